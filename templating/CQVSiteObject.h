#pragma once

#include "platform/script/IScriptObject.h"
#include "platform/xml/XsltExtensions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CQVDFile;
class CQVItemLinks;
class CQVUserItem;

// The Site object of page scripts: the Site Definition document's script members, bound for
// the script engine. The host registers it with its members global, so a layout may write
// `Title` for `Site.Title`. Password properties read as empty text. It is also the Site of
// style sheets (the person-entry formats and Transform), with the document's members and those
// whose answers come from the build.
class CQVSiteObject : public IScriptObject, public XsltExtensionObject {
public:
    explicit CQVSiteObject(std::shared_ptr<CQVDFile> site);

    // Members whose answers come from other parts of the build; unset ones give "".
    std::function<std::string()> FirstPersonPageHREF;
    std::function<std::string(const std::string& imageCode)> GetImageFile;
    std::function<std::string(const std::string& code, const std::string& id,
                              const std::string& alt, const std::string& title)>
        GetImage;
    // A thumbnail written for a page: its src (thumbnail folder, "/", file name) and the size
    // it was made at.
    struct Thumbnail {
        std::string Src;
        int32_t Width = 0;
        int32_t Height = 0;
    };
    // Makes a thumbnail of the site graphic of that name fitted into width x height (a side
    // below 1 takes the thumbnail maker's standard size); none when there is no such graphic
    // or no thumbnail could be made.
    std::function<std::optional<Thumbnail>(const std::string& imageCode, int32_t width,
                                           int32_t height)>
        MakeThumbnail;

    // The img tag of a thumbnail of the site graphic; "" when there is none.
    std::string GetThumbNail(const std::string& imageCode, const std::string& imageID,
                             const std::string& imageAlt, const std::string& imageTitle,
                             int32_t width, int32_t height) const;

    CQVDFile& Site() { return *m_site; }

    // The menu model of one build: the tree of the enabled user items and the list of chart
    // pages, with button images unless "Styles.Button Images" is "Ignore". The document's own
    // LoadUserItems gives the build its parameter table.
    void LoadUserItems(std::shared_ptr<const CQVItemLinks> links);
    void ReleaseUserItems();
    // The link writer the trees were made with, for the items and pages of the same build;
    // nullptr outside a build.
    std::shared_ptr<const CQVItemLinks> ItemLinks() const { return m_links; }
    // nullptr outside a build.
    std::shared_ptr<CQVUserItem> GetUserItems() const { return m_userItems; }
    std::shared_ptr<CQVUserItem> GetChartItems() const { return m_chartItems; }
    // A new node for the first enabled item at any depth whose "url" is url; an empty node
    // when there is none.
    std::shared_ptr<CQVUserItem> GetUserItemByUrl(const std::string& url) const;
    // The frame of every node of the user-item tree, for a framed site.
    void Items_SetFrameTargets();

    std::string TypeName() const override { return "CQVDFile"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

    void RegisterMembers(XsltExtensions& extensions,
                         const std::string& namespaceUri) const override;

private:
    bool LoadImages() const;

    std::shared_ptr<CQVDFile> m_site;
    std::shared_ptr<const CQVItemLinks> m_links;
    std::shared_ptr<CQVUserItem> m_userItems;
    std::shared_ptr<CQVUserItem> m_chartItems;
};
