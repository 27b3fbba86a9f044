/*
 * Holds the state of one page at a time and hands it to page scripts as values and finished
 * markup. Reset clears the page's state, the setters and Add methods fill it again, and the member
 * table reads it when a script asks. Links, citations, graphics and feeds come from callbacks in
 * the shared services, where an unset callback gives an empty result. InitPageItems must run
 * before the previous and next items can be had; their addresses are worked out at each request
 * from the current numbers and folders.
 */
#include "templating/CScriptPage.h"

#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "platform/base/Ascii.h"
#include "platform/script/ScriptMemberTable.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "templating/PageText.h"

#include <algorithm>
#include <cctype>

namespace {

// Starts with a space, so calls can be chained straight after a tag name.
std::string Attribute(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + value + "\"";
}

std::string FileNameOnly(const std::string& path) {
    // "C:\site\logo.png" gives "logo.png". A path without a separator comes back whole, and one
    // that ends in a separator gives empty text.
    auto cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Arg(ScriptArgs a, std::size_t i) {
    // A missing argument reads as empty text here and as 0 in ArgLong. The table entries that use
    // these two reject a wrong count first.
    return i < a.size() ? a[i].ToString() : std::string();
}

int32_t ArgLong(ScriptArgs a, std::size_t i) {
    return i < a.size() ? a[i].ToLong() : 0;
}

const ScriptMemberTable<CScriptPage>& Members() {
    using P = CScriptPage;
    using V = ScriptVariant;
    // Methods are entered with Get as well, because a script's call arrives through GetMember;
    // TextOut and LineOut therefore return an empty value. CanonicalSuffix is the one member a
    // script can assign.
    static const auto table =
        ScriptMemberTable<P>()
            .Get("TextOut",
                 [](P& p, ScriptArgs a) {
                     p.TextOut(ScriptArgCount(a, 1).ToString());
                     return V();
                 })
            .Get("LineOut",
                 [](P& p, ScriptArgs a) {
                     p.LineOut(ScriptArgCount(a, 1).ToString());
                     return V();
                 })
            .Get("GetCanonicalLink", [](P& p, ScriptArgs) { return V(p.GetCanonicalLink()); })
            .Get("GetFeed",
                 [](P& p, ScriptArgs a) {
                     if (a.size() != 5)
                         ScriptError::Throw(ScriptError::WrongArgumentCount);
                     return V(p.GetFeed(Arg(a, 0), Arg(a, 1), ArgLong(a, 2), Arg(a, 3), Arg(a, 4)));
                 })
            .Get("GetPageImageScaled",
                 [](P& p, ScriptArgs a) {
                     if (a.size() != 4)
                         ScriptError::Throw(ScriptError::WrongArgumentCount);
                     return V(p.GetPageImageScaled(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3)));
                 })
            .Get("GetPageImage",
                 [](P& p, ScriptArgs a) {
                     if (a.size() != 4)
                         ScriptError::Throw(ScriptError::WrongArgumentCount);
                     return V(p.GetPageImage(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3)));
                 })
            .Get("HasPageNumber", [](P& p, ScriptArgs) { return V(p.HasPageNumber()); })
            .Get("Number", [](P& p, ScriptArgs) { return V(p.Number()); })
            .Get("NextPageItem",
                 [](P& p, ScriptArgs) {
                     return V(std::shared_ptr<IScriptObject>(p.NextPageItem()));
                 })
            .Get("PreviousPageItem",
                 [](P& p, ScriptArgs) {
                     return V(std::shared_ptr<IScriptObject>(p.PreviousPageItem()));
                 })
            .Get("SelfClose", [](P& p, ScriptArgs) { return V(p.SelfClose()); })
            .Get("Cite",
                 [](P& p, ScriptArgs a) {
                     if (a.size() != 2)
                         ScriptError::Throw(ScriptError::WrongArgumentCount);
                     return V(p.Cite(ArgLong(a, 0), Arg(a, 1)));
                 })
            .Get("CitationList",
                 [](P& p, ScriptArgs a) {
                     return V(p.CitationList(ScriptArgCount(a, 1).ToString()));
                 })
            .Get("ExhibitHRef",
                 [](P& p, ScriptArgs a) {
                     return V(p.ExhibitHRef(ScriptArgCount(a, 1).ToString()));
                 })
            .Get("PersonHREF",
                 [](P& p, ScriptArgs a) { return V(p.PersonHREF(ScriptArgCount(a, 1).ToLong())); })
            .Get("PersonLink",
                 [](P& p, ScriptArgs a) {
                     if (a.size() != 2)
                         ScriptError::Throw(ScriptError::WrongArgumentCount);
                     return V(p.PersonLink(ArgLong(a, 0), Arg(a, 1)));
                 })
            .Get("PlaceIndexHREF",
                 [](P& p, ScriptArgs a) {
                     return V(p.PlaceIndexHREF(ScriptArgCount(a, 1).ToString()));
                 })
            .Get("PlaceInfoHREF",
                 [](P& p, ScriptArgs a) {
                     return V(p.PlaceInfoHREF(ScriptArgCount(a, 1).ToString()));
                 })
            .Get("CharacterIndex", [](P& p, ScriptArgs) { return V(p.CharacterIndex); })
            .Get("FileName", [](P& p, ScriptArgs) { return V(p.FileName()); })
            .Get("FileSpec", [](P& p, ScriptArgs) { return V(p.FileSpec()); })
            .Get("FileExtension", [](P& p, ScriptArgs) { return V(p.FileExtension()); })
            .Let("CanonicalSuffix",
                 [](P& p, ScriptArgs, const V& v) { p.CanonicalSuffix = v.ToString(); })
            .Get("CanonicalSuffix", [](P& p, ScriptArgs) { return V(p.CanonicalSuffix); })
            .Get("Title", [](P& p, ScriptArgs) { return V(p.Title); })
            .Get("BooleanProperty",
                 [](P& p, ScriptArgs a) {
                     return V(p.BooleanProperty(ScriptArgCount(a, 1).ToString()));
                 })
            .Get("StringProperty",
                 [](P& p, ScriptArgs a) {
                     return V(p.StringProperty(ScriptArgCount(a, 1).ToString()));
                 })
            .Get("Description", [](P& p, ScriptArgs) { return V(p.Description); })
            .Get("ExtraHeader", [](P& p, ScriptArgs) { return V(p.ExtraHeader); })
            .Get("ExtraContent", [](P& p, ScriptArgs) { return V(p.ExtraContent); })
            .Get("ExtraSideBar", [](P& p, ScriptArgs) { return V(p.ExtraSideBar); })
            .Get("ExtraFooter", [](P& p, ScriptArgs) { return V(p.ExtraFooter); })
            .Get("PageSet", [](P& p, ScriptArgs) { return V(p.PageSet()); })
            .Get("PageSetID", [](P& p, ScriptArgs) { return V(p.PageSetID()); })
            .Get("PageSetNumber", [](P& p, ScriptArgs) { return V(p.PageSetNumber()); })
            .Get("LayoutName", [](P& p, ScriptArgs) { return V(p.LayoutName); })
            .Get("Frame", [](P& p, ScriptArgs) { return V(p.Frame()); })
            .Get("ScriptTags", [](P& p, ScriptArgs) { return V(p.ScriptTags()); })
            .Get("StyleTags", [](P& p, ScriptArgs) { return V(p.StyleTags); })
            .Get("WebFontCSS", [](P& p, ScriptArgs) { return V(p.WebFontCSS()); })
            .Get("HeadTags", [](P& p, ScriptArgs) { return V(p.HeadTags); })
            .Get("PageNumberSeparator", [](P& p, ScriptArgs) { return V(p.PageNumberSeparator); })
            .Get("IsErrorPage", [](P& p, ScriptArgs) { return V(p.IsErrorPage); })
            .Get("IsMainPage", [](P& p, ScriptArgs) { return V(p.IsMainPage); })
            .Get("SiteIsFramed", [](P& p, ScriptArgs) { return V(p.SiteIsFramed); });
    return table;
}

} // namespace

CScriptPage::CScriptPage(std::shared_ptr<const PageServices> services,
                         std::shared_ptr<CQVDFile> site)
    : m_services(services ? std::move(services) : std::make_shared<PageServices>()),
      m_site(std::move(site)) {
    Reset();
}

ScriptVariant CScriptPage::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

void CScriptPage::SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) {
    Members().Assign(*this, name, args, value);
}

bool CScriptPage::HasMember(std::string_view name) const {
    return Members().Has(name);
}

// Makes the object ready for the next page. Members not cleared here carry over, among them the
// image tag cache and the previous and next items, whose addresses are renewed whenever they are
// asked for.
void CScriptPage::Reset() {
    PreviousNumber = PageNumber = NextNumber = 0;
    IncludePrevNextLinks = true;
    PreviousFolder.clear();
    NextFolder.clear();
    FirstPageUnnumbered = false;
    PageNumberSeparator.clear();
    BaseName.clear();
    CharacterIndex.clear();
    m_fileName.clear();
    Title.clear();
    Description.clear();
    HeadTags.clear();
    ExtraHeader.clear();
    ExtraContent.clear();
    ExtraSideBar.clear();
    ExtraFooter.clear();
    m_pageSet.clear();
    m_pageSetNumber = 0;
    LayoutName.clear();
    ScriptTagsField.clear();
    StyleTags.clear();
    m_readyFirst.clear();
    m_ready.clear();
    m_readyLast.clear();
    m_plainScript.clear();
    IsMainPage = IsErrorPage = false;
    // Must go together with ScriptTagsField: if the light box flag outlived the script tags,
    // AddLightBoxScript would add nothing on the next page.
    m_flags.clear();
    m_webFonts.clear();
    m_webFonts.reserve(8);
    // Feed ids need to be unique only within a page, so each page starts again at "feed0".
    m_feedCount = 0;
}

void CScriptPage::TextOut(std::string_view text) {
    // Without an output text to append to, what the script writes is dropped without an error.
    if (m_output) {
        m_output->append(text);
    }
}

void CScriptPage::LineOut(std::string_view text) {
    TextOut(text);
    TextOut("\r\n");
}

std::string CScriptPage::GetCanonicalLink() const {
    // The suffix normally follows the file spec, but a script may have put its own in its place.
    std::string url = PageText::GetCanonicalUrl(m_services->CanonicalBaseURL, CanonicalSuffix);
    if (url.empty()) {
        return {};
    }
    // The base URL is the user's text: a quote in it must not end the attribute.
    return " <link rel=\"canonical\" href=\"" + CStrings().HTMLText(url) + "\" />\r\n";
}

std::string CScriptPage::GetFeed(const std::string& title, const std::string& url, int32_t maximum,
                                 const std::string& format, const std::string& userClass) {
    return GetFeedEx(title, url, maximum, format, userClass, {});
}

std::string CScriptPage::GetFeedEx(const std::string& title, const std::string& url,
                                   int32_t maximum, const std::string&,
                                   const std::string& userClass, const std::string& prefix) {
    // The hosted feed script that once filled the box in the browser is gone: the build reads
    // the feed, and every display format shows the same plain list of entries.
    const std::string entries =
        m_services->FeedEntries ? m_services->FeedEntries(url, maximum) : std::string();
    // The title becomes the content of the link that closes the box, so it follows the entries.
    return FeedBox(url, userClass, prefix, entries, title);
}

std::string CScriptPage::FeedBox(const std::string& url, const std::string& userClass,
                                 const std::string& prefix, const std::string& entries,
                                 const std::string& linkHtml) {
    // The address and class are the user's text: a quote in them must not end the attribute.
    const CStrings strings;
    // The user's class is added behind the fixed one: "news" gives "feed news", and an empty class
    // gives just "feed".
    const std::string cls = userClass.empty() ? "feed" : "feed " + userClass;
    // Takes the number before raising it, so the first box on a page is "feed0" and the second
    // "feed1".
    const std::string n = std::to_string(m_feedCount++);
    // Address and class are escaped here, while prefix, entries and linkHtml go in as markup.
    return "<div" + Attribute("class", strings.HTMLText(cls)) + Attribute("id", "feed" + n) + ">" +
           prefix + entries + "<a" + Attribute("class", "feed-link ext") +
           Attribute("href", strings.HTMLText(url)) + ">" + linkHtml + "</a></div>";
}

std::string CScriptPage::GetPageImageScaled(const std::string& name, const std::string& id,
                                            const std::string& alt, const std::string& title) {
    return GetPageImageEx(name, id, alt, title, true);
}

std::string CScriptPage::GetPageImage(const std::string& name, const std::string& id,
                                      const std::string& alt, const std::string& title) {
    return GetPageImageEx(name, id, alt, title, false);
}

std::string CScriptPage::GetPageImageEx(const std::string& name, const std::string& id,
                                        const std::string& alt, const std::string& title,
                                        bool scaled) {
    // A graphic made for the page set goes before the general one. For "banner" on page set 4 the
    // search is for "banner4" first and then for "banner".
    std::string lookup = name + std::to_string(m_pageSetNumber);
    // Scaled and unscaled tags have different attributes, so each has its own entry, such as
    // "banner4|1" and "banner4|0".
    std::string key = lookup + (scaled ? "|1" : "|0");
    auto cached = m_imageTags.find(key);
    if (cached == m_imageTags.end()) {
        std::string start;
        if (m_services->FindGraphic) {
            auto found = m_services->FindGraphic(lookup);
            if (!found) {
                found = m_services->FindGraphic(name);
            }
            if (found) {
                // The scaled form gives no height, so the browser can keep the proportions when
                // max-width narrows the picture.
                start = "<img" + Attribute("class", "qv-pageimage") +
                        Attribute("width", std::to_string(found->Width)) +
                        (scaled ? Attribute("style", "max-width:100%")
                                : Attribute("height", std::to_string(found->Height))) +
                        Attribute("src", FileNameOnly(found->FilePath));
            }
        }
        // A graphic that was not found is stored as empty text, so later calls return at once
        // without another search. Only the start of the tag is stored, without its ending.
        cached = m_imageTags.emplace(key, start).first;
    }
    if (cached->second.empty()) {
        return {};
    }
    // Works on a copy, because id, alt and title differ from call to call and must not get into
    // the cached start.
    std::string tag = cached->second;
    if (!id.empty()) {
        tag += Attribute("id", id);
    }
    // Alt and title are the script's texts, not markup: made safe for an attribute value.
    tag += modQuorvel::HTMLAttribute("alt", alt, true);
    tag += modQuorvel::HTMLAttribute("title", title, false);
    return tag + m_services->TagClose;
}

bool CScriptPage::HasPageNumber() const {
    // The first of several pages has a next number but no previous one, so either is enough. A
    // page that stands alone has neither, and IncludePrevNextLinks can turn the links off for any
    // page.
    return (NextNumber != 0 || PreviousNumber != 0) && IncludePrevNextLinks;
}

std::string CScriptPage::Number() const {
    // Number 0 stands for a page without a number.
    return PageNumber == 0 ? std::string() : std::to_string(PageNumber);
}

void CScriptPage::InitPageItems(bool loadImages) {
    // Builds one link item. If images are not wanted or none is found, the item keeps the image
    // fields it was created with.
    auto make = [&](const std::string& title, const char* image) {
        auto item = std::make_shared<CScriptPageLinkItem>();
        item->Title = title;
        if (loadImages && m_services->LoadItemImage) {
            if (auto found = m_services->LoadItemImage(image)) {
                item->ImageFile = found->FilePath;
                item->ImageWidth = found->Width;
                item->ImageHeight = found->Height;
            }
        }
        return item;
    };
    // The titles are taken over now, so a later change to PreviousTitle or NextTitle shows only
    // after another call.
    m_previousItem = make(PreviousTitle, "previous");
    m_nextItem = make(NextTitle, "next");
}

std::shared_ptr<CScriptPageLinkItem> CScriptPage::NextPageItem() {
    // There is no item until InitPageItems has run.
    if (!m_nextItem) {
        return nullptr;
    }
    m_nextItem->Target = Frame();
    // On the last page the next number is 0 and the address is empty. Otherwise, with an empty
    // prefix, folder "b/", base name "p", separator "-", next number 3 and suffix ".htm", it is
    // "b/p-3.htm". The same item is returned each time, so one fetched earlier changes too.
    m_nextItem->HRef = NextNumber == 0
                           ? std::string()
                           : m_services->URLPrefix + NextFolder + BaseName + PageNumberSeparator +
                                 std::to_string(NextNumber) + m_services->PageSuffix;
    return m_nextItem;
}

std::shared_ptr<CScriptPageLinkItem> CScriptPage::PreviousPageItem() {
    if (!m_previousItem) {
        return nullptr;
    }
    m_previousItem->Target = Frame();
    // When the first page carries no number in its file name, the link back to it must leave out
    // separator and number: "p.htm", not "p-1.htm".
    if (PreviousNumber == 1 && FirstPageUnnumbered) {
        m_previousItem->HRef =
            m_services->URLPrefix + PreviousFolder + BaseName + m_services->PageSuffix;
    } else if (PreviousNumber != 0) {
        m_previousItem->HRef = m_services->URLPrefix + PreviousFolder + BaseName +
                               PageNumberSeparator + std::to_string(PreviousNumber) +
                               m_services->PageSuffix;
    } else {
        // The item is reused, so the address of an earlier page has to be wiped.
        m_previousItem->HRef.clear();
    }
    return m_previousItem;
}

std::string CScriptPage::Cite(int32_t sourceNumber, const std::string& detail) const {
    return m_services->Cite ? m_services->Cite(sourceNumber, detail) : std::string();
}

std::string CScriptPage::CitationList(const std::string& title) const {
    return m_services->CitationList ? m_services->CitationList(title) : std::string();
}

std::string CScriptPage::ExhibitHRef(const std::string& name) const {
    return m_services->ExhibitHRef ? m_services->ExhibitHRef(name) : std::string();
}

std::string CScriptPage::PersonHREF(int32_t refId) const {
    return m_services->PersonHREF ? m_services->PersonHREF(refId) : std::string();
}

std::string CScriptPage::PersonLink(int32_t refId, const std::string& caption) const {
    return m_services->PersonPageLink ? m_services->PersonPageLink(refId, caption) : std::string();
}

std::string CScriptPage::PlaceIndexHREF(const std::string& place) const {
    // Index and information addresses come from the same callback; its flag is false here and true
    // in PlaceInfoHREF.
    return m_services->PlaceHREF ? m_services->PlaceHREF(place, false) : std::string();
}

std::string CScriptPage::PlaceInfoHREF(const std::string& place) const {
    return m_services->PlaceHREF ? m_services->PlaceHREF(place, true) : std::string();
}

std::string CScriptPage::FileExtension() const {
    auto dot = m_fileSpec.rfind('.');
    // A name without a dot, or with its only dot in front, has no extension. "Page.HTM" gives
    // "htm".
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    return Ascii::Lower(m_fileSpec.substr(dot + 1));
}

bool CScriptPage::BooleanProperty(const std::string& name) const {
    auto it = m_flags.find(name);
    // Flags are stored as the words "True" and "False", and a flag that was never set counts as
    // false.
    return it != m_flags.end() && it->second == "True";
}

std::string CScriptPage::StringProperty(const std::string& name) const {
    auto it = m_flags.find(name);
    // Gives the stored word itself, and "False" for an unset flag, so it agrees with
    // BooleanProperty.
    return it == m_flags.end() ? std::string("False") : it->second;
}

void CScriptPage::SetBooleanProperty(const std::string& name, bool value) {
    m_flags[name] = value ? "True" : "False";
}

// Makes the page set's name into one lower-case word by dropping its spaces: "Name Index" becomes
// "nameindex". Other characters stay.
std::string CScriptPage::PageSetID() const {
    std::string id;
    for (char c : m_pageSet) {
        if (c != ' ') {
            id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return id;
}

std::string CScriptPage::Frame() const {
    // Without frames there is no target, so the previous and next items get an empty one.
    if (!SiteIsFramed) {
        return {};
    }
    // Page sets 2 and 3 are shown in the index frame, all others in the main one.
    return m_pageSetNumber == 2 || m_pageSetNumber == 3 ? "qvindex" : "qvmain";
}

std::string CScriptPage::ScriptTags() const {
    std::string tags = ScriptTagsField;
    // The three parts share one ready handler and run as first, normal, last, in whatever order
    // they were added. The block stands behind ScriptTagsField, so the tags of script files come
    // before the code that may use them.
    if (!m_readyFirst.empty() || !m_ready.empty() || !m_readyLast.empty()) {
        tags += "<script>$(document).ready(function(){" + m_readyFirst + m_ready + m_readyLast +
                "});</script>\r\n";
    }
    // This code runs as soon as the browser reaches it and does not wait for the document to be
    // ready.
    if (!m_plainScript.empty()) {
        tags += "<script>" + m_plainScript + "</script>\r\n";
    }
    return tags;
}

std::string CScriptPage::WebFontCSS() const {
    if (m_webFonts.empty()) {
        return {};
    }
    // All requests go into one style sheet address, parted by "|": "Lora" and "Arvo:700" give
    // "family=Lora|Arvo:700". The address is escaped as a whole, once it is complete.
    std::string families;
    for (const auto& request : m_webFonts) {
        if (!families.empty()) {
            families += '|';
        }
        families += request;
    }
    return " " +
           LinkElement(CStrings().HTMLText(m_services->WebFontHost + "/css?family=" + families)) +
           "\r\n";
}

void CScriptPage::SetFileName(const std::string& name) {
    m_fileName = name;
    // "index" with the suffix ".htm" gives the spec "index.htm", which also becomes the canonical
    // suffix.
    SetFileSpec(name + m_services->PageSuffix);
}

void CScriptPage::SetFileSpec(const std::string& fileSpec) {
    m_fileSpec = fileSpec;
    // Overwrites the canonical suffix, so one that differs from the file spec must be set after
    // this call.
    CanonicalSuffix = fileSpec;
}

// Also loads the fonts of the page set anew, which discards font requests added before it.
void CScriptPage::SetPageSet(const std::string& pageSet) {
    m_pageSet = pageSet;
    LoadWebFonts();
}

void CScriptPage::LoadWebFonts() {
    m_webFonts.clear();
    // Without a site or a font callback the list simply stays empty.
    if (!m_site || !m_services->AddWebFontItem) {
        return;
    }
    // The items found are kept in the services under the page set's name, so the site is searched
    // once per name. An empty result is kept as well and not searched for again.
    auto [items, added] = m_services->WebFontItemsByPageSet.try_emplace(m_pageSet);
    if (added) {
        // Page-set names come from the program's own list, so they hold no quote. Sections
        // are children of the document element: a path from there, not a search of the whole
        // site file.
        const XmlDoc& values = m_site->Documents().Values();
        // An item counts if it is enabled and at least one of its page-set elements is "All" or
        // this page set.
        items->second = values.Select(
            {}, "/*/s[n='Web Fonts']/p[n='Fonts']/item[enabled='1' and (page-set='All' or "
                "page-set='" +
                    m_pageSet + "')]");
    }
    for (XmlNode item : items->second) {
        // The callback is handed this page, so it can put its requests in through AddWebFont.
        m_services->AddWebFontItem(item, *this);
    }
}

// The "::" is needed because PageSet alone would mean the member function here. The number goes
// first, so number and layout name are in place when setting the name runs the font callback.
void CScriptPage::SetPageSet(::PageSet pageSet) {
    SetPageSetNumber(PageSets::Number(pageSet));
    SetPageSet(PageSets::Name(pageSet));
}

void CScriptPage::SetPageSetNumber(int32_t number) {
    m_pageSetNumber = number;
    // The layout name follows the number, so a layout name of one's own must be set afterwards.
    LayoutName =
        m_services->PageSetLayoutName ? m_services->PageSetLayoutName(number) : std::string();
}

// Tags are written in the order of the calls, and a file added twice gets two tags. With async the
// browser may run the file out of order, so no other script should count on it.
void CScriptPage::AddScriptFile(const std::string& source, bool async) {
    ScriptTagsField +=
        " <script src=\"" + source + "\"" + (async ? " async defer" : "") + "></script>\r\n";
}

void CScriptPage::AddLightBoxScript() {
    // The flag keeps the script from being added twice to a page. Scripts can read it too, through
    // BooleanProperty.
    if (BooleanProperty("HasLightBox"))
        return;
    AddScriptFile("imagebox.js", false);
    SetBooleanProperty("HasLightBox", true);
}

// Used for style sheets and web fonts alike. The address is written as given, which is why
// WebFontCSS escapes its own beforehand.
std::string CScriptPage::LinkElement(const std::string& href) const {
    return "<link" + Attribute("type", "text/css") + Attribute("rel", "stylesheet") +
           Attribute("href", href) + m_services->TagClose;
}

void CScriptPage::AddStyleSheet(const std::string& href) {
    // Sheets stay in the order of the calls, and where rules are otherwise equal the later sheet
    // wins.
    StyleTags += " " + LinkElement(href) + "\r\n";
}

void CScriptPage::AddStyleSheetConditional(const std::string& condition, const std::string& href) {
    // A browser that does not know conditional comments takes the whole line for a comment and
    // does not load the sheet.
    StyleTags += " <!--[if " + condition + "]> " + LinkElement(href) + " <![endif]-->\r\n";
}

void CScriptPage::AddWebFont(const std::string& request) {
    // Only collected here; WebFontCSS joins the requests when the page asks for the tag.
    m_webFonts.push_back(request);
}

// Adds one item's fragments to the head, header, sidebar, content and footer texts. Each is
// appended, so several items add up in the order of the calls until Reset.
void CScriptPage::AddItemTags(XmlNode item) {
    auto part = [&](const char* name) {
        std::string text = XmlDoc::ChildText(item, name);
        std::string crlf;
        for (char c : text) {
            // XML parsing turns line ends into a bare line feed, so the carriage return is put
            // back to match the "\r\n" of the other generated lines.
            if (c == '\n') {
                crlf += "\r\n";
            } else {
                crlf += c;
            }
        }
        return PageText::FormatUserText(crlf, m_services->TagClose);
    };
    HeadTags += part("head-tags");
    ExtraHeader += part("header");
    ExtraSideBar += part("sidebar");
    ExtraContent += part("extra");
    ExtraFooter += part("footer");
}
