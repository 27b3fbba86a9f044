/*
 * Gives page scripts and style sheets one view of the site document and of the current build.
 * Script reads, calls and assignments go by name through a static member table, whose entries
 * check their arguments and pass them to the document or to this object. Style sheets get their
 * functions from RegisterMembers instead, which adds the answers that depend on the build to those
 * of the document. The menu trees exist between LoadUserItems and ReleaseUserItems; outside that
 * span scripts get Nothing for them, and a lookup by url gives an empty node.
 */
#include "templating/CQVSiteObject.h"

#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "platform/script/ScriptMemberTable.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVUserItem.h"

#include <cstdlib>
#include <span>

namespace {

using S = CQVSiteObject;
using V = ScriptVariant;

// The index counts from 0. The check turns an argument the script left out into a script error
// instead of a read past the end, should an entry ask for more than it counted.
std::string Text(ScriptArgs a, std::size_t i) {
    if (i >= a.size())
        ScriptError::Throw(ScriptError::WrongArgumentCount);
    return a[i].ToString();
}

// The count must match exactly, so an extra argument is as much an error as a missing one. Entries
// that take no arguments, such as Title, don't call this and ignore whatever they are given.
void Count(ScriptArgs a, std::size_t n) {
    if (a.size() != n)
        ScriptError::Throw(ScriptError::WrongArgumentCount);
}

// A null pointer becomes Nothing, which a script can test for, rather than an object value with no
// object behind it.
V ItemOrNothing(std::shared_ptr<CQVUserItem> item) {
    return item ? V(std::shared_ptr<IScriptObject>(std::move(item))) : V::Nothing();
}

// Built on the first call and shared by all Site objects. That works because the entries capture
// nothing: the object in use comes in as their first parameter. Methods are Get entries too, even
// those that act, such as SetParam. A new script member needs an entry here, and another in
// RegisterMembers if style sheets are to call it.
const ScriptMemberTable<S>& Members() {
    static const auto table =
        ScriptMemberTable<S>()
            .Get("Item",
                 [](S& s, ScriptArgs a) {
                     // Item is the default member, so a script may write Site("name") for
                     // Site.Item("name"). GetValue reads the same value.
                     Count(a, 1);
                     return V(s.Site().ScriptGetValue(Text(a, 0)));
                 })
            .Let("Item",
                 [](S& s, ScriptArgs a, const V& v) {
                     // The arguments hold the name alone; the assigned value arrives separately in
                     // v, which is why one is expected here and not two.
                     Count(a, 1);
                     s.Site().SetValue(Text(a, 0), v.ToString());
                 })
            .Get("GetPEValue",
                 [](S& s, ScriptArgs a) {
                     Count(a, 2);
                     return V(s.Site().GetPEValue(Text(a, 0), Text(a, 1)));
                 })
            .Get("GetHeadingFormat",
                 [](S& s, ScriptArgs) { return V(s.Site().GetHeadingFormat()); })
            .Get("GetValue",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().ScriptGetValue(Text(a, 0)));
                 })
            .Get("SystemStyleValue",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().SystemStyleValue(Text(a, 0)));
                 })
            .Get("ThemeStyleValue",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().ThemeStyleValue(Text(a, 0)));
                 })
            .Get("CustomStyleValue",
                 [](S& s, ScriptArgs a) {
                     Count(a, 3);
                     return V(s.Site().CustomStyleValue(Text(a, 0), Text(a, 1), Text(a, 2)));
                 })
            .Get("ProgramVersion", [](S& s, ScriptArgs) { return V(s.Site().ProgramVersion()); })
            // The site's title and subtitle are text; page scripts write them into pages.
            .Get("Title", [](S& s, ScriptArgs) { return V(CStrings().HTMLText(s.Site().Title())); })
            .Get("SubTitle",
                 [](S& s, ScriptArgs) { return V(CStrings().HTMLText(s.Site().SubTitle())); })
            .Get("BuildDate", [](S& s, ScriptArgs) { return V(s.Site().BuildDate()); })
            .Get("BuildTime", [](S& s, ScriptArgs) { return V(s.Site().BuildTime()); })
            .Get("BuildCount", [](S& s, ScriptArgs) { return V(s.Site().BuildCount()); })
            .Get("HiddenEMailURL", [](S& s, ScriptArgs) { return V(s.Site().HiddenEMailURL()); })
            .Get("FirstPersonPageHREF",
                 [](S& s, ScriptArgs) {
                     // Calling an unset std::function would throw std::bad_function_call, so each
                     // callback is tested before use.
                     return V(s.FirstPersonPageHREF ? s.FirstPersonPageHREF() : std::string());
                 })
            .Get("CloseBuild",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().CloseBuild(Text(a, 0)));
                 })
            .Get("Capitalize",
                 [](S&, ScriptArgs a) {
                     Count(a, 1);
                     return V(CQVDFile::Capitalize(Text(a, 0)));
                 })
            .Get("GetImageFile",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.GetImageFile ? s.GetImageFile(Text(a, 0)) : std::string());
                 })
            .Get("GetTextOnly",
                 [](S&, ScriptArgs a) {
                     Count(a, 1);
                     return V(CQVDFile::GetTextOnly(Text(a, 0)));
                 })
            .Get("InputFileExists",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().InputFileExists(Text(a, 0)));
                 })
            .Get("IsXHTML", [](S& s, ScriptArgs) { return V(s.Site().IsXHTML()); })
            .Let("IsXHTML", [](S& s, ScriptArgs, const V& v) { s.Site().SetIsXHTML(v.ToBool()); })
            .Get("IsHTML", [](S& s, ScriptArgs) { return V(s.Site().IsHTML()); })
            .Let("IsHTML", [](S& s, ScriptArgs, const V& v) { s.Site().SetIsHTML(v.ToBool()); })
            .Get("IsFramed", [](S& s, ScriptArgs) { return V(s.Site().IsFramed()); })
            .Get("MaxOf",
                 [](S&, ScriptArgs a) {
                     Count(a, 2);
                     // Both arguments are converted to whole numbers before they are compared, so
                     // the result is a whole number too.
                     return V(CQVDFile::MaxOf(a[0].ToLong(), a[1].ToLong()));
                 })
            .Get("MinOf",
                 [](S&, ScriptArgs a) {
                     Count(a, 2);
                     return V(CQVDFile::MinOf(a[0].ToLong(), a[1].ToLong()));
                 })
            .Get("MarkOfTheWeb", [](S& s, ScriptArgs) { return V(s.Site().MarkOfTheWeb()); })
            .Get("OutputFileExists",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().OutputFileExists(Text(a, 0)));
                 })
            .Get("QuoteValue",
                 [](S&, ScriptArgs a) {
                     Count(a, 1);
                     return V(CQVDFile::QuoteValue(Text(a, 0)));
                 })
            .Get("StaticContent",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().StaticContent(Text(a, 0)));
                 })
            .Get("Wrapper",
                 [](S&, ScriptArgs a) {
                     Count(a, 3);
                     auto wrapped = CQVDFile::Wrapper(Text(a, 0), Text(a, 1), Text(a, 2));
                     // The result may be absent. The script then gets a default variant, not a
                     // text.
                     return wrapped ? V(*wrapped) : V();
                 })
            .Get("GetFileDate",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     // Wrapped as a date, so that the script receives a date value and not a bare
                     // number.
                     return V::Date(s.Site().GetFileDate(Text(a, 0)));
                 })
            .Get("GetFileDateString",
                 [](S& s, ScriptArgs a) {
                     Count(a, 2);
                     return V(s.Site().GetFileDateString(Text(a, 0), Text(a, 1)));
                 })
            .Get("Include",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().Include(Text(a, 0)));
                 })
            .Get("IncludeOptional",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().IncludeOptional(Text(a, 0)));
                 })
            .Get("Param",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return V(s.Site().Param(Text(a, 0)));
                 })
            .Get("SetParam",
                 [](S& s, ScriptArgs a) {
                     Count(a, 2);
                     s.Site().SetParam(Text(a, 0), Text(a, 1));
                     // A Get entry has to return something, so a call made for its effect hands
                     // back a default variant.
                     return V();
                 })
            .Get("Transform",
                 [](S& s, ScriptArgs a) {
                     Count(a, 2);
                     // This object goes along as the extension object, so the style sheet can call
                     // the functions that RegisterMembers adds.
                     return V(s.Site().Transform(Text(a, 0), Text(a, 1), &s));
                 })
            .Get("GetImage",
                 [](S& s, ScriptArgs a) {
                     Count(a, 4);
                     return V(s.GetImage
                                  ? s.GetImage(Text(a, 0), Text(a, 1), Text(a, 2), Text(a, 3))
                                  : std::string());
                 })
            .Get("GetThumbNail",
                 [](S& s, ScriptArgs a) {
                     Count(a, 6);
                     return V(s.GetThumbNail(Text(a, 0), Text(a, 1), Text(a, 2), Text(a, 3),
                                             a[4].ToLong(), a[5].ToLong()));
                 })
            .Get("GetUserItems", [](S& s, ScriptArgs) { return ItemOrNothing(s.GetUserItems()); })
            .Get("GetChartItems", [](S& s, ScriptArgs) { return ItemOrNothing(s.GetChartItems()); })
            .Get("GetUserItemByUrl",
                 [](S& s, ScriptArgs a) {
                     Count(a, 1);
                     return ItemOrNothing(s.GetUserItemByUrl(Text(a, 0)));
                 })
            .Default("Item");
    return table;
}

} // namespace

CQVSiteObject::CQVSiteObject(std::shared_ptr<CQVDFile> site) : m_site(std::move(site)) {}

// Gives an empty text when no thumbnail maker is set or when it makes nothing. The tag carries the
// size the thumbnail was made at, not the size asked for: a request for 100 by 100 that comes back
// as 100 by 75 writes width 100 and height 75.
std::string CQVSiteObject::GetThumbNail(const std::string& imageCode, const std::string& imageID,
                                        const std::string& imageAlt, const std::string& imageTitle,
                                        int32_t width, int32_t height) const {
    if (!MakeThumbnail)
        return {};
    const std::optional<Thumbnail> thumb = MakeThumbnail(imageCode, width, height);
    if (!thumb)
        return {};
    auto attribute = [](const char* name, const std::string& value) {
        return std::string(" ") + name + "=\"" + value + "\"";
    };
    std::string tag = "<img" + attribute("width", std::to_string(thumb->Width)) +
                      attribute("height", std::to_string(thumb->Height)) +
                      attribute("src", thumb->Src);
    // An empty id leaves the attribute out altogether, since HTML does not allow an id without a
    // character.
    if (!imageID.empty())
        tag += attribute("id", imageID);
    // Alt and title are the script's texts, not markup: made safe for an attribute value.
    tag += modQuorvel::HTMLAttribute("alt", imageAlt, true) +
           modQuorvel::HTMLAttribute("title", imageTitle, false);
    // XHTML is XML, where an element without content must be closed in its own tag.
    return tag + (m_site->IsXHTML() ? "/>" : ">");
}

// The comparison is exact, so an empty value or one spelled "ignore" keeps the images on.
bool CQVSiteObject::LoadImages() const {
    return m_site->GetValue("Styles.Button Images") != "Ignore";
}

// The links must not be null: both loads below dereference m_links, which is also why it is set
// first. A second call replaces both trees with new ones, while nodes handed out earlier live on
// with whoever holds them.
void CQVSiteObject::LoadUserItems(std::shared_ptr<const CQVItemLinks> links) {
    m_links = std::move(links);
    m_userItems = std::make_shared<CQVUserItem>();
    m_userItems->LoadNode(m_site->UserItemsElement(), 0, LoadImages(), *m_links);
    m_chartItems = std::make_shared<CQVUserItem>();
    m_chartItems->ChartList = true;
    // In XPath, menu!='None' is false for an item that has no menu element at all, so such an item
    // stays out of the list just like one whose menu is None. The same goes for item-class.
    m_chartItems->LoadList(m_site->SelectUserItems("Chart", true, false,
                                                   "menu!='None' and item-class!='Content Item'"),
                           false, *m_links);
}

// The links go together with the trees made from them. Afterwards Items_SetFrameTargets does
// nothing until LoadUserItems has run again.
void CQVSiteObject::ReleaseUserItems() {
    m_userItems.reset();
    m_chartItems.reset();
    m_links.reset();
}

// The result is never null, so a script can read its members without testing for Nothing first.
// The node is loaded afresh from the document on each call and is not the one in the m_userItems
// tree.
std::shared_ptr<CQVUserItem> CQVSiteObject::GetUserItemByUrl(const std::string& url) const {
    auto node = std::make_shared<CQVUserItem>();
    XmlNode items = m_site->UserItemsElement();
    if (!m_links || !items)
        return node;
    // The test looks at the item's own enabled element only, so an enabled item below a disabled
    // one is found as well.
    for (XmlNode item : items.SelectNodes(".//item[enabled='1']")) {
        // The whole text must match, including case. An item without a url element is passed over,
        // even when the url asked for is empty.
        if (XmlNode value = XmlDoc::FirstChild(item, "url"); value && value.Text() == url) {
            node->Load(item, 0, LoadImages(), *m_links);
            break;
        }
    }
    return node;
}

// Has an effect only after LoadUserItems, because it works on the tree that call builds.
void CQVSiteObject::Items_SetFrameTargets() {
    if (m_links && m_userItems)
        m_links->Items_SetFrameTargets(*m_userItems, *m_site);
}

ScriptVariant CQVSiteObject::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

// The table has Let entries for Item, IsXHTML and IsHTML; the other members are there for reading
// or calling.
void CQVSiteObject::SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) {
    Members().Assign(*this, name, args, value);
}

bool CQVSiteObject::HasMember(std::string_view name) const {
    return Members().Has(name);
}

// The registered functions keep a plain pointer to this object, so it must outlive their use. They
// test the callbacks when called, not now, so a callback set after registration still takes
// effect.
void CQVSiteObject::RegisterMembers(XsltExtensions& extensions,
                                    const std::string& namespaceUri) const {
    m_site->RegisterMembers(extensions, namespaceUri);
    const CQVSiteObject* self = this;
    // Reads a leading number and drops the fraction: "12.9" gives 12, "12px" gives 12, and "abc"
    // or an empty text gives 0.
    auto whole = [](std::span<const XsltValue> a, std::size_t i) {
        // Kept in a local because end points into its buffer and is compared with it below.
        const std::string value = XsltText(a, i);
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        return end == value.c_str() ? 0 : static_cast<int32_t>(number);
    };
    auto add = [&](const char* name, XsltFunction function) {
        extensions.Register(namespaceUri, name, std::move(function));
    };
    add("FirstPersonPageHREF", [self](auto) -> XsltValue {
        return self->FirstPersonPageHREF ? self->FirstPersonPageHREF() : std::string();
    });
    add("GetImageFile", [self](auto a) -> XsltValue {
        return self->GetImageFile ? self->GetImageFile(XsltText(a, 0)) : std::string();
    });
    add("GetImage", [self](auto a) -> XsltValue {
        return self->GetImage
                   ? self->GetImage(XsltText(a, 0), XsltText(a, 1), XsltText(a, 2), XsltText(a, 3))
                   : std::string();
    });
    // The converter is captured by value, since the registered function is called after this
    // method has returned.
    add("GetThumbNail", [self, whole](auto a) -> XsltValue {
        return self->GetThumbNail(XsltText(a, 0), XsltText(a, 1), XsltText(a, 2), XsltText(a, 3),
                                  whole(a, 4), whole(a, 5));
    });
    // A transform inside a style sheet sees the same members.
    add("Transform", [self](auto a) -> XsltValue {
        return self->m_site->Transform(XsltText(a, 0), XsltText(a, 1), self);
    });
}
