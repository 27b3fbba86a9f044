#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the program makes of HTML that another application put on the clipboard. The window
// layer reads the clipboard; this part names its formats and cuts the pasted fragment out of
// the data.
namespace ClipboardHtml {

// The fixed name of a standard clipboard format (1 "Text" ... 15 "File List", 16 and 17 "");
// nothing for other identifiers, whose names come from the system.
std::optional<std::string> StandardFormatName(uint32_t formatId);

// The format under which HTML is offered: "HTML Format", else "HTML" (names compared exactly),
// else "".
std::string HtmlFormatName(const std::vector<std::string>& offeredFormats);
bool ClipboardHasHTML(const std::vector<std::string>& offeredFormats);

// The HTML fragment inside clipboard data (UTF-8, as "HTML Format" is defined): the text
// between the StartFragment and EndFragment comments, else between "<BODY >" and "</BODY >",
// else the whole text.
std::string GetClipboardHTML(std::string_view data);

} // namespace ClipboardHtml
