/*
 * Turns the exhibit held by the shared loader into script values and into finished image markup.
 * Scripts reach it through GetMember and a static member table, and each read goes to the loader
 * at that moment, so the values change as soon as another exhibit is loaded. The credit settings
 * and the tag ending, by contrast, are fixed in the constructor. Both image tags come from
 * ImageTagEx and differ only in its scaled flag.
 */
#include "templating/CScriptExhibit.h"

#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/TextToolkit.h"
#include "platform/script/ScriptMemberTable.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <algorithm>
#include <cctype>

namespace {

// The leading space lets attributes be chained directly behind a tag name or one another.
std::string Attribute(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + value + "\"";
}

const ScriptMemberTable<CScriptExhibit>& Members() {
    using E = CScriptExhibit;
    using V = ScriptVariant;
    // The descriptive texts are trimmed on each read, while MapHTML, MapName and Text are passed
    // on as the loader holds them.
    static const auto table =
        ScriptMemberTable<E>()
            .Get("Writer",
                 [](E& e, ScriptArgs) {
                     return V(std::string(Text::TrimBlanks(e.Loader().ImageWriter)));
                 })
            .Get("Creator",
                 [](E& e, ScriptArgs) {
                     return V(std::string(Text::TrimBlanks(e.Loader().ImageCreator)));
                 })
            .Get("Caption",
                 [](E& e, ScriptArgs) {
                     return V(std::string(Text::TrimBlanks(e.Loader().Caption)));
                 })
            .Get("Copyright",
                 [](E& e, ScriptArgs) {
                     return V(std::string(Text::TrimBlanks(e.Loader().ImageCopyright)));
                 })
            .Get("Description",
                 [](E& e, ScriptArgs) {
                     return V(std::string(Text::TrimBlanks(e.Loader().Descript)));
                 })
            .Get("Height", [](E& e, ScriptArgs) { return V(e.Loader().Height); })
            .Get("ImageDate",
                 [](E& e, ScriptArgs) {
                     return V(std::string(Text::TrimBlanks(e.Loader().ImageDate)));
                 })
            .Get("IsHTML", [](E& e, ScriptArgs) { return V(e.Loader().IsHTML ? "True" : "False"); })
            .Get("ImageTag", [](E& e, ScriptArgs) { return V(e.ImageTag()); })
            .Get("ScaledImageTag", [](E& e, ScriptArgs) { return V(e.ScaledImageTag()); })
            .Get(
                "Name",
                [](E& e, ScriptArgs) { return V(std::string(Text::TrimBlanks(e.Loader().XName))); })
            .Get("GetBackLinks",
                 [](E& e, ScriptArgs) {
                     return V(e.BackLinks ? e.BackLinks(e.Loader()) : std::string());
                 })
            .Get("SpecialInstructions",
                 [](E& e, ScriptArgs) {
                     return V(std::string(Text::TrimBlanks(e.Loader().ImageSpecialInstructions)));
                 })
            .Get("MapHTML", [](E& e, ScriptArgs) { return V(e.Loader().MapHTML); })
            .Get("MapName", [](E& e, ScriptArgs) { return V(e.Loader().MapName); })
            .Get("Text", [](E& e, ScriptArgs) { return V(e.Loader().Text); })
            .Get("Width", [](E& e, ScriptArgs) { return V(e.Width()); });
    return table;
}

} // namespace

CScriptExhibit::CScriptExhibit(std::shared_ptr<CTMGExtExhibitLoader> loader, const CQVDFile& site,
                               std::string tagClose)
    : m_loader(std::move(loader)), m_tagClose(std::move(tagClose)) {
    // Just the value "1" turns the credit on. The site is read here and not kept, so later changes
    // to it have no effect on this object.
    m_includeAuthorCredit = site.GetValue("Exhibits.Include Author Credit") == "1";
    m_authorPrefix = site.GetValue("Image Exhibit Strings.Author Prefix");
}

int32_t CScriptExhibit::Width() const {
    // With a picture 300 wide and a minimum of 400 this gives 400. The width attribute in the
    // image tag uses the picture's own 300.
    return std::max(m_loader->Width, m_loader->MinWidth);
}

// Puts the parts out in a fixed order: map markup, opening link, image, author credit, closing
// link.
std::string CScriptExhibit::ImageTagEx(bool scaled) const {
    const CTMGExtExhibitLoader& ex = *m_loader;
    std::string out;
    bool hasMap = !ex.MapHTML.empty();
    if (hasMap) {
        // A picture with clickable areas must keep its own size for the areas to fit.
        scaled = false;
        if (ImageMap) {
            out += ImageMap(ex);
        }
    }
    std::string file = ex.FilePath;
    // Cuts at the last colon, slash or backslash, so "C:\pics\House.JPG" leaves "House.JPG".
    auto cut = file.find_last_of(":/\\");
    if (cut != std::string::npos) {
        file = file.substr(cut + 1);
    }
    // The address is in lower case, so on a server that tells case apart the published file needs
    // a lower-case name too. The unsigned char matters because tolower is undefined for negative
    // values.
    std::transform(file.begin(), file.end(), file.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string src = FolderURL + CStrings().EscapeBlanksAndPercents(file);
    // A scaled picture links to its own file, where the reader sees it in full size. The flag does
    // not change from here on, so the closing tag below matches.
    if (scaled) {
        out += "<a" + Attribute("href", src) + ">";
    }
    out += "<img" + modQuorvel::HTMLAttribute("alt", ex.AltText, true) + Attribute("src", src);
    // A width of 0 means no size attributes at all. A scaled tag leaves out the height, so the
    // browser can keep the proportions when the picture is shown narrower.
    if (ex.Width > 0) {
        out += Attribute("width", std::to_string(ex.Width));
        if (!scaled) {
            out += Attribute("height", std::to_string(ex.Height));
        }
    }
    if (hasMap) {
        // The "#" makes this a reference to the map's name, so MapName must equal the name in the
        // map markup.
        out += Attribute("usemap", "#" + ex.MapName);
    }
    if (!TitleText.empty()) {
        out += Attribute("title", TitleText);
    }
    out += m_tagClose;
    // Comes before the closing link, so in a scaled tag the credit is part of the link.
    if (m_includeAuthorCredit && !ex.ImageCreator.empty())
        out += modQuorvel::ImageCredit(m_authorPrefix, ex.ImageCreator);
    if (scaled) {
        out += "</a>";
    }
    return out;
}

ScriptVariant CScriptExhibit::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

bool CScriptExhibit::HasMember(std::string_view name) const {
    return Members().Has(name);
}
