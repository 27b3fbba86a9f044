/*
 * Loads a person-entry style sheet, adapts its text, compiles it and then transforms page XML with
 * it. Loading also reads the format's own settings from its processing instructions and decides
 * whether the C++ form of the standard format may stand in for the style sheet. Pages arrive as
 * text, which is parsed, or as a builder's tree, which is used directly when it is faithful; both
 * ways end in Transform, which supplies the extension functions and handles failures. A format
 * must be loaded before a page is transformed.
 */
#include "templating/CQVPersonEntryFormat.h"

#include "foundation/CFileChoice.h"
#include "foundation/CStringBuilder.h"
#include "foundation/TextToolkit.h"
#include "foundation/Utility.h"
#include "foundation/XmlTreeBuilder.h"
#include "platform/base/Ascii.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/QVError.h"
#include "platform/base/TextDecoder.h"
#include "platform/base/TextNoCase.h"
#include "platform/files/PathResolver.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A whole number as VBScript's CLng reads it; anything else is a type mismatch.
int32_t ToNumber(const std::string& text) {
    // from_chars skips no leading blanks and stops at the first foreign character, hence the trim
    // and the check of the end pointer. " 3 " gives 3, while "3x", an empty text and a number too
    // large for 32 bits raise the error.
    const std::string value = std::string(Text::TrimWhitespace(text));
    int32_t number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        throw QVError(13, "Type mismatch", "XML_LoadXSL");
    return number;
}

std::string ReadTextFile(const fs::path& path) {
    return TextDecoder::Decode(WholeFile::ReadOrEmpty(path));
}

std::string ParseDetails(const XmlParseError& error) {
    std::string reason = error.reason;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    return reason + " line: " + std::to_string(error.line) + " col: 0 text: " + error.sourceText;
}

} // namespace

CQVPersonEntryFormat::CQVPersonEntryFormat(fs::path programFolder)
    : m_programFolder(std::move(programFolder)) {}

void CQVPersonEntryFormat::XML_SetFormat(CFileChoice& formats, const std::string& formatName,
                                         bool isXHTML, PersonEntryFormatSettings& settings) {
    // Dropped before any check, so when the new format fails to load, transforming a page raises
    // an error instead of using the previous format.
    m_style.reset();
    m_extensions.reset();
    // A format name is a file name in the formats folder, never a path.
    if (formatName.find_first_of("/\\") != std::string::npos || formatName.find("..") == 0)
        throw QVError(-1, "Person Entry.Format '" + formatName + "' is not a format name.",
                      "XML_SetFormat");
    // The extension and base name must both be set before the paths are asked for.
    formats.SetExtension("xsl");
    formats.SetBaseName(formatName);
    m_formatPath = formats.CurrentFilePath();
    m_dataPath = formats.SiblingFilePath("xml");
    XML_LoadXSL(m_formatPath, isXHTML, settings);
    // With an error code, is_regular_file reports trouble as "no file" instead of throwing, so the
    // data file stays optional.
    std::error_code error;
    m_dataText =
        fs::is_regular_file(m_dataPath, error) ? ReadTextFile(m_dataPath) + "\r\n" : "\r\n";
}

void CQVPersonEntryFormat::XML_LoadXSL(const std::string& path, bool isXHTML,
                                       PersonEntryFormatSettings& settings) {
    const std::string source = "XML_LoadXSL";
    // Forgets the C++ form first, or a different format loaded next would still be written by it.
    m_standard.reset();
    std::string text;
    try {
        text = Utility::GetFileContents(path);
    } catch (const QVError& error) {
        throw QVError(-1, error.Description() + "\r\n", source);
    }
    // Throws on every call, and the code below counts on that: after the missing-file check,
    // common is used without another test.
    auto fail = [&](const std::string& description, const std::string& details) {
        throw QVError(-1, description + "\r\nError loading XSLT stylesheet: " + details, source);
    };
    // Tested on the raw text before parsing, so a file without the marker gets this message even
    // when its XML is also malformed.
    if (text.find("<?qv-fields-lists ") == std::string::npos)
        fail("Person Entry.Format " + path + " not valid with this version of Quorvel.",
             " line: 0 col: 0 text: ");
    // Kept before the edits below, because the comparison with the standard format needs the text
    // as it is in the file.
    const std::string formatText = text;
    // Only the first method="html" changes, whatever its case. The XML declaration is left out of
    // the output as well.
    if (isXHTML)
        text = Text::ReplaceFirstNoCase(text, "method=\"html\"",
                                        "method=\"xml\" omit-xml-declaration=\"yes\"");

    PathResolver resolver;
    // The shared file is looked up from the program folder, not through the format's file choice,
    // so a user's format imports the program's copy.
    auto common = resolver.Resolve("Scripts/Formats/includes/common.xsl", m_programFolder);
    if (!common)
        fail("The shared format file Scripts/Formats/includes/common.xsl is missing from " +
                 m_programFolder.string() + ".",
             " line: 0 col: 0 text: ");
    // XSLT requires xsl:import ahead of all other top-level elements, so it goes directly before
    // the first xsl:output. This suits formats that begin with that element; a text without it is
    // left unchanged and gets no import.
    text = Text::ReplaceFirstNoCase(text, "<xsl:output ",
                                    "<xsl:import href=\"file://" + common->string() +
                                        "\"/>\r\n<xsl:output ");

    XmlDocument document;
    try {
        // Parse errors carry a line and source text for the message; for compile errors the
        // position is written as zeros.
        document = XmlDocument::LoadText(text);
        m_style = XsltStylesheet::Compile(document);
    } catch (const XmlParseError& error) {
        fail(error.what(), ParseDetails(error));
    } catch (const XsltError& error) {
        fail(error.what(), " line: 0 col: 0 text: ");
    }

    try {
        // Looks only at the document's direct children, so instructions inside the root element
        // are not read. When a name occurs twice the later one wins, and a setting whose
        // instruction is absent keeps the caller's value.
        for (const XmlNode& node : document.Node().Children()) {
            if (node.NodeType() != XmlNode::ProcessingInstructionNode)
                continue;
            const std::string name = node.Name();
            const std::string value = XML_GetPIValue(node.Text());
            // The depth is clamped to 0 through MaxParentDepth, so 12 becomes 8 and -1 becomes 0.
            // The prefix and narrative flags are on for any value but "0", an empty one included,
            // while "1" for the fields lists turns grouping by kind off.
            if (name == "qv-parent-depth")
                settings.ParentDepth = std::clamp(ToNumber(value), 0, MaxParentDepth);
            else if (name == "qv-detail-format")
                settings.DetailFormat = static_cast<int16_t>(ToNumber(value));
            else if (name == "qv-output-format")
                settings.OutputFormat = static_cast<int16_t>(ToNumber(value));
            else if (name == "qv-exhibit-format")
                settings.ExhibitFormat = static_cast<int16_t>(ToNumber(value));
            else if (name == "qv-remove-prefix")
                settings.RemovePrefix = value != "0";
            else if (name == "qv-narrative")
                settings.Narrative = value != "0";
            else if (name == "qv-fields-lists")
                settings.GroupByKind = value != "1";
        }
    } catch (const QVError& error) {
        // The style sheet has compiled by now, so it is dropped again to keep a format with an
        // unreadable setting from being used. Settings read before the bad one stay changed.
        m_style.reset();
        fail(error.Description(), " line: 0 col: 0 text: ");
    }
    // The C++ form is chosen only when the format text and the shared file both pass the match,
    // and not for XHTML, where the output method was switched. It takes its style text from the
    // parsed document.
    if (!isXHTML &&
        CQVStandardEntryFormat::Matches(formatText, Utility::GetFileContents(common->string())))
        m_standard.emplace(document.Root().SelectSingleNode("//style").Text());
}

// Takes what follows the first equals sign and strips its quotes: depth="3" gives 3, and so does
// depth=3. Text without an equals sign gives an empty string.
std::string CQVPersonEntryFormat::XML_GetPIValue(std::string_view text) {
    const std::string trimmed = std::string(Text::TrimWhitespace(text));
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return {};
    std::string value = trimmed.substr(equals + 1);
    const std::size_t next = value.find('=');
    if (next != std::string::npos)
        value.resize(next);
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
        const char quote = value.front();
        value.erase(0, 1);
        // The opening quote is already gone, so a value that was a single quote mark is empty here
        // and must not be asked for its last character.
        if (!value.empty() && value.back() == quote)
            value.pop_back();
    }
    return value;
}

std::string CQVPersonEntryFormat::XML_Transform_Page(const std::string& pageXml,
                                                     const XsltExtensionObject* site) const {
    const std::string source = "XML_Transform_Page";
    if (!m_style)
        throw QVError(-1, "No person-entry format is loaded.", source);
    std::optional<XmlDocument> input;
    try {
        input = XmlDocument::LoadText(pageXml);
    } catch (const XmlParseError& error) {
        // Parsing happens outside Transform, so this failure has to write its own dump.
        XML_DumpPage("error", pageXml);
        throw QVError(-1,
                      std::string(error.what()) + "\r\nError loading data: " + ParseDetails(error),
                      source);
    }
    return Transform(
        [&](const XsltExtensions* extensions) {
            // The C++ form handles only documents whose root is "page"; any other root goes to the
            // style sheet.
            if (UsesCompiledStandard() && input->Root().IsElement("page"))
                return m_standard->Transform(*input, extensions);
            return m_style->Transform(*input, extensions);
        },
        site, [&] { return pageXml; });
}

std::string CQVPersonEntryFormat::XML_Transform_Page(const CStringBuilder& page,
                                                     const XsltExtensionObject* site) const {
    // With a faithful tree the page is neither printed nor parsed again. Otherwise its text takes
    // the string overload, which makes its own check for a loaded format.
    const XmlTreeBuilder* builder = page.Tree();
    // A page the tree cannot hold as a parser reads it goes through the parser, which passes
    // or fails it as it always did.
    if (builder == nullptr || !builder->Faithful())
        return XML_Transform_Page(page.Text(), site);
    if (!m_style)
        throw QVError(-1, "No person-entry format is loaded.", "XML_Transform_Page");
    const XmlTree& tree = builder->Tree();
    return Transform(
        [&](const XsltExtensions* extensions) {
            if (UsesCompiledStandard() && tree.Root().IsElement("page"))
                return m_standard->Transform(tree, extensions);
            // The tree is converted to a document only when the style sheet has to run.
            return m_style->Transform(tree.ToDocument(), extensions);
        },
        site, [&] { return builder->Print(); });
}

std::string
CQVPersonEntryFormat::Transform(const std::function<std::string(const XsltExtensions*)>& transform,
                                const XsltExtensionObject* site,
                                const std::function<std::string()>& pageXml) const {
    try {
        // Registers again only when no set exists or the site pointer differs from the last one; a
        // null site gives an empty set. This writes members in a const method, so calls on one
        // instance must not overlap across threads.
        if (!m_extensions || m_extensionsSite != site) {
            m_extensions.emplace();
            m_extensionsSite = site;
            if (site)
                site->RegisterMembers(*m_extensions, "urn:site");
        }
        return transform(&*m_extensions);
    } catch (const std::exception& error) {
        // The page XML is asked for only here, so a tree is printed just for a failed page.
        // XML_DumpPage swallows a write error, so the transform's own error is the one reported.
        XML_DumpPage("error", pageXml());
        throw QVError(
            -1, std::string(error.what()) + "\r\nError executing transform:  line: 0 col: 0 text: ",
            "XML_Transform_Page");
    }
}

void CQVPersonEntryFormat::XML_DumpPage(const std::string& name, const std::string& pageXml) const {
    if (m_dumpFolder.empty())
        return;
    // A missing or unreadable folder counts as no folder, and the dump is skipped without creating
    // it.
    std::error_code error;
    if (!fs::is_directory(m_dumpFolder, error))
        return;
    try {
        AtomicFile::Write(m_dumpFolder / (name + ".xml"), pageXml);
    } catch (const QVError&) {
        // A dump is a diagnostic aid; failing to write it must not stop the pages.
    }
}
