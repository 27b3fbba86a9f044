// Arbitrary bytes through every variant of the escaping module and the decoders: nothing may
// crash, the escapers that feed XML, URLs and JavaScript must give valid UTF-8 that cannot break
// out of their context, and text for HTML holds no markup.
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "platform/base/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const CStrings strings;

    std::string xml = Escape::XmlCharacterData(text);
    if (!Utf8::IsValid(xml))
        std::abort();
    if (xml.starts_with("<![CDATA[")) {
        // Only the section boundaries may hold "]]>".
        std::string_view body(xml);
        body.remove_prefix(9);
        body.remove_suffix(3);
        for (std::size_t at = body.find("]]>"); at != std::string_view::npos;
             at = body.find("]]>", at + 1))
            if (body.substr(at, 12) != "]]><![CDATA[")
                std::abort();
    }
    // Text for HTML: no markup and no quote left, every "&" starts a reference, and escaping
    // again changes nothing (so no value is ever escaped twice).
    std::string html = Escape::HtmlKeepingReferences(text);
    if (html.find_first_of("<>\"") != std::string::npos ||
        Escape::HtmlKeepingReferences(html) != html)
        std::abort();
    for (std::size_t at = html.find('&'); at != std::string::npos; at = html.find('&', at + 1))
        if (html.find(';', at) == std::string::npos)
            std::abort();
    std::string js = Escape::JavaScriptString(text);
    if (!Utf8::IsAscii(js) || js.find("</") != std::string::npos)
        std::abort();
    if (!Utf8::IsAscii(Escape::Url(text)))
        std::abort();
    // Attribute values: nothing that ends the attribute or opens a tag survives.
    for (const std::string& value :
         {Escape::HtmlAttribute(text), Escape::XmlAttribute(text), Escape::XmlText(text),
          Escape::TmgBrackets(text), Escape::ScriptArgumentInAttribute(text)})
        if (value.find('<') != std::string::npos)
            std::abort();
    for (const std::string& value :
         {Escape::HtmlAttribute(text), Escape::XmlAttribute(text), Escape::Quotes(text),
          Escape::AmpersandsAndQuotes(text), Escape::ScriptArgumentInAttribute(text)})
        if (value.find('"') != std::string::npos)
            std::abort();
    // Where "&" is escaped, every "&" left starts an entity the escaper wrote.
    for (const std::string& value :
         {Escape::XmlAttribute(text), Escape::XmlText(text), Escape::AmpersandsAndQuotes(text)})
        for (std::size_t at = value.find('&'); at != std::string::npos;
             at = value.find('&', at + 1))
            if (value.compare(at, 5, "&amp;") != 0 && value.compare(at, 4, "&lt;") != 0 &&
                value.compare(at, 4, "&gt;") != 0 && value.compare(at, 6, "&quot;") != 0)
                std::abort();

    std::string valid = Utf8::Sanitize(text);
    if (!Utf8::IsValid(strings.DecodeCharReferences(valid)) ||
        !Utf8::IsValid(strings.DecodeDecimalReferences(valid)) ||
        !Utf8::IsValid(strings.LowerCase(valid)))
        std::abort();
    strings.Replace(text, text.substr(0, size / 3), "xy", 2, CStrings::AllMatches, true);
    strings.RemoveBracesEscaped(text);
    strings.RemoveSupNumbers(text);
    strings.TruncateVisible(text, 5);
    strings.MemoToHTML(text, false, ">");
    strings.BodyContent(text);
    strings.CharClassRunAt(text, 2);
    strings.FolderPath(text);

    CStringBuilder builder;
    builder.Indent(true);
    builder.OpenElement("a");
    builder.Element("b", text);
    builder.CloseElement("a");
    return 0;
}
