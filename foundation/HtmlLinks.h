#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class IGraphicSource;

// The values in force for links and empty tags: from the site's HTML format and the
// [FileReferences] section of quorvel.ini.
struct LinkSettings {
    // ">" for HTML sites, "/>" for XHTML.
    std::string tagClose = ">";
    std::string urlPrefix;
    // "." and the page file suffix, or "" when the suffix is empty.
    std::string pageSuffix = ".htm";
    // The extensions that links keep as they are, between and around "|".
    std::string linkExtensions = "|doc|gif|htm|html|jpg|jpeg|pdf|php|png|xls|";
};

// Small pieces of HTML built the same way everywhere: image tags, safe attributes, links to
// pages of the site, exhibit captions.
namespace Preferences {

// "<img src="src" alt=""" with the attributes, closed by the settings' tag close. Nothing is
// escaped.
std::string ImgTag(std::string_view src, std::string_view attributes, const LinkSettings& settings);
// The same with an alt text (already text of the page): for an icon that is the only content of
// a link, whose name it then is.
std::string ImgTag(std::string_view src, std::string_view alt, std::string_view attributes,
                   const LinkSettings& settings);
// The text without its leading "&nbsp;", no-break spaces, "&#160;", "<br>" and "<br/>".
std::string TrimLeadingSpace(std::string_view html);
// Whether the markup shows a reader something a link can be named by: a character outside
// tags that is neither a blank nor a no-break space, or a picture.
bool HasVisibleText(std::string_view html);
// The scheme of an address as a browser reads it, in lower case ("http" for " HTTP://x.org"):
// tabs and line breaks anywhere and leading blanks and controls are left out, as browsers leave
// them out; "" for an address without one (a relative address).
std::string AddressScheme(std::string_view address);
// The same for an address written into an HTML attribute as it stands (its "&" not escaped):
// its character references are read first as a browser reads them ("&#106;", "&#x3A",
// "&colon;", "&Tab;"), so that "javascript&colon;x()" has the scheme "javascript".
std::string AttributeAddressScheme(std::string_view value);

} // namespace Preferences

namespace modQuorvel {

// An image tag with the pixel size for a named site graphic; "" when there is no such graphic.
std::string GraphicImgTag(const IGraphicSource& graphics, const LinkSettings& settings,
                          std::string_view graphicName, std::string_view id, std::string_view alt,
                          std::string_view title);
// " name="value"" with line breaks kept as "&#13;", tags removed and brackets and quotes
// escaped (character references in the value pass through). "" for an empty value unless
// always; the bare value when name is empty.
std::string HTMLAttribute(std::string_view name, std::string_view value, bool always);
// The href for a link value the user entered: addresses, anchors, queries, absolute and
// script values unchanged, else the URL prefix and, unless its extension is a link
// extension, the page suffix.
std::string SiteHRef(std::string_view href, const LinkSettings& settings);
std::string PageURL(std::string_view page, std::string_view anchor, const LinkSettings& settings);
// " href="url""
std::string HRefAttribute(std::string_view page, std::string_view anchor,
                          const LinkSettings& settings);
// "<a href="url">"
std::string AnchorOpen(std::string_view page, std::string_view anchor,
                       const LinkSettings& settings);
// The person number appended to a list: "1; 2", or "1;2" when the text ends with ";".
std::string AppendID(int32_t id, std::string_view text);
// A single-quoted script string literal that no text can end early.
std::string ScriptString(std::string_view text);
// The caption block of a gallery picture; showFileName is the item's "show-filename" value
// ("0" when absent).
std::string ExhibitCaption(std::string_view showFileName, std::string_view caption,
                           std::string_view fileName);
// The credit line under an image: the prefix and a blank (when there is a prefix), then the
// creator, both written as text: creators come from the IPTC texts of any image file.
std::string ImageCredit(std::string_view prefix, std::string_view creator);

} // namespace modQuorvel
