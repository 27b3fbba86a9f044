#pragma once

#include <string>
#include <string_view>

// Every way this program makes text safe for the place it is written to, side by side. Each
// takes UTF-8 and leaves every character it does not name as it is. Pick by where the text goes:
//
//   HTML element text or attribute, text that may already hold "&#233;"   HtmlKeepingReferences
//   HTML double-quoted attribute whose "&" must reach the page as written  HtmlAttribute
//   TMG text whose "<<" and ">>" stand for one bracket                      TmgBrackets
//   XML element text, attribute value                                       XmlText, XmlAttribute
//   XML text that must survive any character (CDATA when needed)            XmlCharacterData
//   a query parameter of a URL                                              Url
//   a JavaScript string literal in double quotes                            JavaScriptString
//   a JavaScript string argument in single quotes inside an HTML attribute
//   ScriptArgumentInAttribute
namespace Escape {

// "<", ">" and '"' as entities, and "&" too unless it begins a character reference ("&#233;",
// "&#xE9;", "&amp;"). Escaping escaped text changes nothing, so a value is never escaped twice.
std::string HtmlKeepingReferences(std::string_view text);

// '"', "<" and ">" as entities; "&" is left, so references and script entities pass.
std::string HtmlAttribute(std::string_view text);

// "<" or "<<" as "&lt;", ">" or ">>" as "&gt;" (TMG doubles a bracket it means as text).
std::string TmgBrackets(std::string_view text);

// Every '"' as "&quot;", nothing else: for values that are otherwise markup already.
std::string Quotes(std::string_view text);

// "&" and '"' as entities, angle brackets left (the site file's static content values).
std::string AmpersandsAndQuotes(std::string_view text);

// "&", "<" and ">" as entities; XmlAttribute adds '"'.
std::string XmlText(std::string_view text);
std::string XmlAttribute(std::string_view text);

// Text for an XML document whatever it holds: controls but tab, line feed and carriage return
// are dropped, tab, DEL and everything beyond ASCII become decimal references, and the result
// is wrapped in CDATA sections when it holds "&", "<", a reference or "]]>".
std::string XmlCharacterData(std::string_view text);
// What a parser reads from XmlCharacterData's result: its characters, and whether they stand in
// a CDATA section (wrap).
std::string XmlCharacterDataContent(std::string_view text, bool& wrap);

// Form encoding: letters, digits and !$()*,-.[^]_{|}~ kept, blank as "+", every other byte of
// the character's UTF-8 as %XX.
std::string Url(std::string_view text);

// Printable ASCII kept but '"' (as \"), "\" and "<" (so "</script>" cannot end the element);
// the rest as \xXX, \uXXXX or a surrogate pair.
std::string JavaScriptString(std::string_view text);

// For a single-quoted script argument inside a double-quoted HTML attribute: both quotes as
// \', backslash, CR and LF as escapes, "<" as \x3C and "&" as "&amp;" (the attribute is HTML).
std::string ScriptArgumentInAttribute(std::string_view text);

// The way back: the references a reader of HTML resolves, decoded in one pass (what a reference
// stands for is not read again): Decimal "&#233;"; Numeric adds "&#xE9;" (a lower-case x);
// NumericAndXml adds
// "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;". A pair of references to a high and a low
// surrogate becomes the one character they stand for; a reference that names no character (a
// lone surrogate, a value beyond U+10FFFF, "&#;") and any other name stay as written.
enum class References { Decimal, Numeric, NumericAndXml };
std::string DecodeReferences(std::string_view text, References which = References::NumericAndXml);

} // namespace Escape
