#pragma once

#include "platform/script/IScriptObject.h"
#include "templating/CScriptPageLinkItem.h"
#include "templating/PageServices.h"
#include "templating/PageSets.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CQVDFile;

// The page context of a page writer and the Page object of its layout script. A writer resets
// it, fills in what it knows about the page and lets the page's items add head scripts, style
// sheets, web fonts and once-per-page flags; the layout script reads all of it.
class CScriptPage : public IScriptObject {
public:
    // services: the build's program-wide values and link writers; site: the values document
    // (web fonts, the API key), or none.
    explicit CScriptPage(std::shared_ptr<const PageServices> services,
                         std::shared_ptr<CQVDFile> site = nullptr);

    // ---- script members ----
    void TextOut(std::string_view text);
    void LineOut(std::string_view text);
    std::string GetCanonicalLink() const;
    std::string GetFeed(const std::string& title, const std::string& url, int32_t maximum,
                        const std::string& format, const std::string& userClass);
    std::string GetPageImageScaled(const std::string& name, const std::string& id,
                                   const std::string& alt, const std::string& title);
    std::string GetPageImage(const std::string& name, const std::string& id, const std::string& alt,
                             const std::string& title);
    bool HasPageNumber() const;
    std::string Number() const;
    std::shared_ptr<CScriptPageLinkItem> NextPageItem();
    std::shared_ptr<CScriptPageLinkItem> PreviousPageItem();
    const std::string& SelfClose() const { return m_services->TagClose; }
    std::string Cite(int32_t sourceNumber, const std::string& detail) const;
    std::string CitationList(const std::string& title) const;
    std::string ExhibitHRef(const std::string& name) const;
    std::string PersonHREF(int32_t refId) const;
    std::string PersonLink(int32_t refId, const std::string& caption) const;
    std::string PlaceIndexHREF(const std::string& place) const;
    std::string PlaceInfoHREF(const std::string& place) const;
    std::string FileExtension() const;
    bool BooleanProperty(const std::string& name) const;
    std::string StringProperty(const std::string& name) const;
    std::string PageSetID() const;
    std::string Frame() const;
    std::string ScriptTags() const;
    std::string WebFontCSS() const;

    // ---- the program's members ----
    void Reset();
    void InitPageItems(bool loadImages);
    std::string GetFeedEx(const std::string& title, const std::string& url, int32_t maximum,
                          const std::string& format, const std::string& userClass,
                          const std::string& prefix);
    // A feed box whose entries the build has read: "<div class="feed[ userClass]"
    // id="feedN">", the prefix, the entries, the link to the feed with linkHtml as its text and
    // "</div>"; N counts the page's feed boxes from 0. Needs no script.
    std::string FeedBox(const std::string& url, const std::string& userClass,
                        const std::string& prefix, const std::string& entries,
                        const std::string& linkHtml = "Blog");
    std::string GetPageImageEx(const std::string& name, const std::string& id,
                               const std::string& alt, const std::string& title, bool scaled);
    void SetFileName(const std::string& name);
    void SetFileSpec(const std::string& fileSpec);
    void SetBooleanProperty(const std::string& name, bool value);
    void SetPageSet(const std::string& pageSet);
    // The page set the page is written in: its number, then its name.
    void SetPageSet(::PageSet pageSet);
    void LoadWebFonts();
    void SetPageSetNumber(int32_t number);
    void AddScriptFile(const std::string& source, bool async);
    // The lightbox script "imagebox.js", once a page however many of its pictures, galleries
    // and exhibits open in the lightbox: the page flag "HasLightBox" says it is there.
    void AddLightBoxScript();
    void AddReadyScriptFirst(const std::string& code) { m_readyFirst += code; }
    void AddReadyScript(const std::string& code) { m_ready += code; }
    void AddReadyScriptLast(const std::string& code) { m_readyLast += code; }
    void AddScript(const std::string& code) { m_plainScript += code; }
    // The page-part texts of a user item: head-tags, header, sidebar, extra, footer.
    void AddItemTags(XmlNode item);
    void AddStyleSheet(const std::string& href);
    void AddStyleSheetConditional(const std::string& condition, const std::string& href);
    void AddWebFont(const std::string& request);

    // Where TextOut and LineOut write: the output of the expansion under way.
    void SetOutput(std::shared_ptr<std::string> output) { m_output = std::move(output); }

    // Plain fields.
    int32_t PreviousNumber = 0;
    int32_t PageNumber = 0;
    int32_t NextNumber = 0;
    bool IncludePrevNextLinks = true;
    std::string PreviousFolder, NextFolder;
    bool FirstPageUnnumbered = false;
    std::string PageNumberSeparator;
    std::string BaseName;
    std::string CharacterIndex;
    std::string CanonicalSuffix;
    std::string Title, Description;
    std::string HeadTags, ExtraHeader, ExtraContent, ExtraSideBar, ExtraFooter;
    std::string LayoutName;
    std::string ScriptTagsField; // the script elements added so far, without the ready block
    std::string StyleTags;
    std::string NextTitle, PreviousTitle;
    bool IsMainPage = false, IsErrorPage = false;
    bool SiteIsFramed = false;

    const std::string& FileName() const { return m_fileName; }
    const std::string& FileSpec() const { return m_fileSpec; }
    const std::string& PageSet() const { return m_pageSet; }
    int32_t PageSetNumber() const { return m_pageSetNumber; }
    const PageServices& Services() const { return *m_services; }

    // IScriptObject
    std::string TypeName() const override { return "CScriptPage"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

private:
    std::string LinkElement(const std::string& href) const;

    std::shared_ptr<const PageServices> m_services;
    std::shared_ptr<CQVDFile> m_site;
    std::shared_ptr<std::string> m_output;
    std::string m_fileName;
    std::string m_fileSpec;
    std::string m_pageSet;
    int32_t m_pageSetNumber = 0;
    std::string m_readyFirst, m_ready, m_readyLast, m_plainScript;
    std::map<std::string, std::string> m_flags; // "True"/"False" for flags, or a text
    std::vector<std::string> m_webFonts;
    int32_t m_feedCount = 0;
    std::shared_ptr<CScriptPageLinkItem> m_previousItem, m_nextItem;
    std::unordered_map<std::string, std::string> m_imageTags;
};
