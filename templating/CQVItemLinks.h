#pragma once

#include "foundation/HtmlLinks.h"
#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CQVDFile;
class CQVUserItem;
class IGraphicSource;

// Turns user item elements into the links the site's menus and custom pages show: an item's
// address by its type, its list entry, its button image, the frame targets of a framed site
// and a free page name for a new page item.
class CQVItemLinks {
public:
    // The href of a person's page by TMG ID; "" when the person has no page.
    using PersonPageHRef = std::function<std::string(int32_t refId)>;
    // A person's full name by TMG ID; nullopt when no such person can be loaded.
    using PersonName = std::function<std::optional<std::string>(int32_t refId)>;

    CQVItemLinks(LinkSettings settings, bool siteIsFramed, PersonPageHRef personPageHRef);

    // Where site graphics are found; without one no item has an image.
    void SetGraphics(std::shared_ptr<const IGraphicSource> graphics) {
        m_graphics = std::move(graphics);
    }
    // Names for "[P]" in titles; without it titles keep "[P]".
    void SetPersonName(PersonName personName) { m_personName = std::move(personName); }

    // The address of a page item by type from its propertyName value; "" for content items,
    // items without a value and values that would leave the site.
    std::string Item_GetURL(XmlNode item, const std::string& propertyName) const;
    // The list entry ("li", or "dt" and "dd" for a "dl" list) that links to the item; nullopt
    // when the item has no address.
    std::optional<std::string> Item_GetLink(XmlNode item, const std::string& listTag,
                                            const std::string& target) const;
    // The site graphic named imageCode and its pixel size; false (and empty values) when
    // there is none or it cannot be measured.
    bool Item_LoadImage(const std::string& imageCode, std::string& imageFile, int32_t& imageWidth,
                        int32_t& imageHeight, bool getFullPath) const;
    // The frame of every entry below node on a framed site.
    void Items_SetFrameTargets(CQVUserItem& node, const CQVDFile& site) const;
    // "ui" and a number of at least two digits that no user item's "url" uses.
    static std::string Items_ProposeName(const CQVDFile& site);

    // The title with every "[P]" (any case) replaced by the subject's full name, or by
    // "unknown person" when the subject cannot be loaded; unchanged without a subject number.
    // The title with every "[P]" (any letter case) replaced by name.
    static std::string ReplacePersonPlaceholder(const std::string& title, const std::string& name);
    std::string FixSubjectReference(const std::string& title, const std::string& subjectId) const;

private:
    std::string SubPageURL(const std::string& value) const;

    LinkSettings m_settings;
    bool m_framed;
    PersonPageHRef m_personPageHRef;
    PersonName m_personName;
    std::shared_ptr<const IGraphicSource> m_graphics;
};
