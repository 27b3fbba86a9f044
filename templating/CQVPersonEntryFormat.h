#pragma once

#include "platform/xml/XsltExtensions.h"
#include "platform/xml/XsltStylesheet.h"
#include "templating/CQVStandardEntryFormat.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CFileChoice;
class CStringBuilder;

// The settings a person-entry format steers through its "qv-" processing instructions. The
// caller fills the values a format without the instruction keeps before the load.
struct PersonEntryFormatSettings {
    int32_t ParentDepth = 1;
    int16_t DetailFormat = 2;
    int16_t OutputFormat = 0;
    int32_t ExhibitFormat = 0;
    bool RemovePrefix = true;
    bool Narrative = false;
    bool GroupByKind = true;
};

// The XSLT person-entry format of a build: chosen by name among the program's and the user's
// formats, checked for its marker, given the import of the shared "common.xsl", compiled once
// per build and run once per person page on that page's person-entry XML, with the site
// document as the extension object "urn:site".
class CQVPersonEntryFormat {
public:
    // Deepest parent generation a format may ask for: each generation doubles the entries and
    // the numbers must stay within five digits.
    static constexpr int32_t MaxParentDepth = 8;

    explicit CQVPersonEntryFormat(std::filesystem::path programFolder);

    // Chooses, loads and compiles the format named formatName (the file choice must be the
    // formats' choice, extension "xsl"), then reads its data file.
    void XML_SetFormat(CFileChoice& formats, const std::string& formatName, bool isXHTML,
                       PersonEntryFormatSettings& settings);
    void XML_LoadXSL(const std::string& path, bool isXHTML, PersonEntryFormatSettings& settings);
    static std::string XML_GetPIValue(std::string_view text);

    // Transforms one page of person-entry XML. A failure dumps the page as "error.xml" into the
    // dump folder and raises error -1.
    std::string XML_Transform_Page(const std::string& pageXml,
                                   const XsltExtensionObject* site) const;
    // The page as its builder holds it: its tree when it builds one, else its text.
    std::string XML_Transform_Page(const CStringBuilder& page,
                                   const XsltExtensionObject* site) const;
    // Writes the page XML as name + ".xml" into the dump folder (replacing the file whole).
    void XML_DumpPage(const std::string& name, const std::string& pageXml) const;
    void SetDumpFolder(std::filesystem::path folder) { m_dumpFolder = std::move(folder); }

    // The format's data file text followed by CR LF (just CR LF without one).
    const std::string& DataText() const { return m_dataText; }
    // The chosen format file, the user data folder's copy when it has one, and the data file
    // beside it (which need not exist); empty until a format is chosen.
    const std::string& FormatPath() const { return m_formatPath; }
    const std::string& DataPath() const { return m_dataPath; }
    // Whether pages are written by the C++ form of the shipped Standard format; turning it off
    // runs the style sheet for every page.
    bool UsesCompiledStandard() const { return m_standard.has_value() && m_useStandard; }
    void UseCompiledStandard(bool use) { m_useStandard = use; }

private:
    // Runs transform with the site's extension functions; a failure dumps the page XML as
    // "error.xml" and raises error -1.
    std::string Transform(const std::function<std::string(const XsltExtensions*)>& transform,
                          const XsltExtensionObject* site,
                          const std::function<std::string()>& pageXml) const;

    std::filesystem::path m_programFolder;
    std::filesystem::path m_dumpFolder;
    std::optional<XsltStylesheet> m_style;
    std::optional<CQVStandardEntryFormat> m_standard;
    bool m_useStandard = true;
    std::string m_dataText = "\r\n";
    std::string m_formatPath, m_dataPath;
    // The site's extension functions, registered at the first page rather than at every page.
    mutable std::optional<XsltExtensions> m_extensions;
    mutable const XsltExtensionObject* m_extensionsSite = nullptr;
};
