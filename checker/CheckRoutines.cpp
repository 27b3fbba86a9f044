/*
 * Probes the machine and the program's own parts, one routine per subject, and writes what each
 * finds to the caller's CheckReport. A check that tries something ends in Pass or Fail, while
 * versions, sizes, paths and timings go in as Info because they prove nothing. The routines share
 * no state and can run in any order, except that CheckRecentFiles needs the settings tree
 * CheckSettingsFile returns. Where a probe is expected to raise an error, the routine catches it
 * and reports it as a failed line, so that the later checks still run.
 */
#include "checker/CheckRoutines.h"

#include "foundation/CFileVersionInfo.h"
#include "foundation/CFloatNoLocale.h"
#include "foundation/CStrings.h"
#include "foundation/CTimingPC.h"
#include "foundation/ProgramFolders.h"
#include "foundation/collation/CTranslateAscii.h"
#include "foundation/collation/CollationText.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "platform/base/WholeFile.h"
#include "platform/files/XdgFolders.h"
#include "platform/image/ImageInfoReader.h"
#include "platform/image/ImageMetadataReader.h"
#include "platform/net/HttpGet.h"
#include "platform/script/IScriptObject.h"
#include "platform/script/RegExp.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptHost.h"
#include "platform/settings/SettingsFileFormat.h"
#include "platform/settings/SettingsStore.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XsltStylesheet.h"
#include "platform/zip/ZipWriter.h"

#include "checker/RecentFileList.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <sys/utsname.h>

namespace {

namespace fs = std::filesystem;

std::string PathText(const fs::path& path) {
    return path.string();
}

// The object the check script reaches as "Test"; its one method records that it was called.
class ScriptCallback : public IScriptObject {
public:
    std::string TypeName() const override { return "Form1"; }
    // The script writes ScriptOK, but the name is compared in lower case, here and in HasMember,
    // so both rely on the host passing names in lower case. Another name raises the script error
    // for an unknown member.
    ScriptVariant GetMember(std::string_view name, ScriptArgs) override {
        if (name != "scriptok")
            throw ScriptError::Make(ScriptError::NoSuchMember);
        m_called = true;
        return {};
    }
    bool HasMember(std::string_view name) const override { return name == "scriptok"; }
    bool Called() const { return m_called; }

private:
    bool m_called = false;
};

// The file's whole text; nothing (with the reason) when it cannot be read.
std::optional<std::string> ReadWholeFile(const fs::path& path, std::string& reason) {
    std::optional<std::string> text = WholeFile::Read(path);
    if (!text)
        reason = "Cannot read " + PathText(path) + ": " + std::strerror(errno);
    return text;
}

// The value of a KEY="value" line of /etc/os-release.
std::optional<std::string> OsReleaseValue(const std::string& key) {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        // The key must start the line and be followed by the equals sign, so asking for NAME does
        // not stop at PRETTY_NAME.
        if (line.rfind(key + "=", 0) != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        // Values may stand in double quotes, single quotes or none. A quote at the front means the
        // first and last characters are dropped; the size test keeps a lone quote from being cut.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

bool IsFolder(const fs::path& path, std::error_code& error) {
    return fs::is_directory(path, error);
}

} // namespace

namespace CheckRoutines {

// Gives 0 for anything but a plain number, so 0 also means that the version is unknown. The limit
// of nine digits keeps the value at 999999999 or less, which fits int32_t, so stoi cannot throw
// for a long run of digits.
int32_t MajorVersion(const std::string& versionText) {
    const std::string token = CStrings().TokenAt(versionText, 1);
    if (token.empty() || token.size() > 9 ||
        token.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(token);
}

int32_t CheckFile(CheckReport& report, const fs::path& folder, const std::string& name) {
    // With no folder the name stands alone and is looked up from the working directory.
    const fs::path path = folder.empty() ? fs::path(name) : folder / name;
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // Any failure to get the size is reported as error 53, not just an absent file. The 0 returned
    // is the same as for a file without a numeric version; only the report tells the two apart.
    if (error) {
        report.Fail(name, CheckReport::ErrorText(53, "File not found: " + PathText(path)),
                    std::string("GetFile ") + CheckReport::Failed);
        return 0;
    }
    CFileVersionInfo info;
    info.SetFullPathName(path.string());
    report.Info(name + " Version", info.FileVersion());
    report.Info(name + " Size",
                CFloatNoLocale().FormatDouble(static_cast<double>(size), "#,##0") + " bytes");
    return MajorVersion(info.FileVersion());
}

void CheckOperatingSystem(CheckReport& report) {
    utsname names{};
    if (uname(&names) == 0) {
        report.Info("OS", std::string(names.sysname) + " " + names.release);
        report.Info("OS Version", names.version);
    } else {
        report.Fail("OS", std::string("uname: ") + std::strerror(errno),
                    "***Could not read value***");
    }
    // The product name comes from a source of its own, so it is reported even when uname fails,
    // and the other way round.
    if (std::optional<std::string> name = OsReleaseValue("PRETTY_NAME"))
        report.Info("OS Product Name", *name);
    else
        report.Fail("OS Product Name", "PRETTY_NAME not found in /etc/os-release",
                    "***Could not read value***");
}

std::string CheckEnvironment(CheckReport& report, const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // getenv returns null for an unset variable, which must not reach the string constructor.
    // Unset and empty variables therefore look alike in the report and in the result.
    std::string text = value ? value : "";
    report.Info(name, text);
    return text;
}

void CheckProgramDataFolder(CheckReport& report, const fs::path& folder) {
    const std::string label = "Program Data Folder";
    std::error_code error;
    if (folder.empty() || !IsFolder(folder, error)) {
        report.Fail(label, CheckReport::ErrorText(76, "Path not found: " + PathText(folder)),
                    CheckReport::NotFound);
        return;
    }
    // The program ends at start-up without these.
    for (const char* required : {"Themes", "Layouts", "Defaults", "pd.xml"}) {
        // The first absent entry ends the check, so the report holds one line for the folder. The
        // reason names the entry and the value column the folder searched.
        if (!ProgramFolders::FindEntry(folder.string(), required)) {
            report.Fail(label,
                        CheckReport::ErrorText(76, std::string("Path not found: ") +
                                                       PathText(folder / required)),
                        PathText(folder));
            return;
        }
    }
    report.Pass(label, PathText(folder));
}

void CheckUserDataFolder(CheckReport& report, const fs::path& folder) {
    const std::string label = "User Data Folder";
    std::error_code error;
    // An absent folder is no failure, because user data is optional. A false result with an error
    // set means the question could not be answered, for example when a parent folder may not be
    // searched; that case goes on to the failure below.
    if (!fs::exists(folder, error) && !error) {
        report.Info(label, PathText(folder) + " (not present; nothing overlays the program data)");
        return;
    }
    if (error || !IsFolder(folder, error)) {
        report.Fail(label, "Not a folder: " + PathText(folder), PathText(folder));
        return;
    }
    // Opening the folder tests the right to list it, which is_directory does not: a folder can be
    // recognised and still refuse to show its entries.
    fs::directory_iterator entries(folder, error);
    if (error) {
        report.Fail(label, "Cannot read " + PathText(folder) + ": " + error.message(),
                    PathText(folder));
        return;
    }
    report.Pass(label, PathText(folder));
}

void CheckUserFolders(CheckReport& report) {
    report.Info("Documents Folder Path", PathText(XdgFolders::Documents()));
    report.Info("Temporary Folder Path", PathText(XdgFolders::Temp()));
}

void CheckLibraries(CheckReport& report,
                    const std::vector<std::pair<std::string, std::string>>& extraLibraries) {
    std::vector<std::pair<std::string, std::string>> libraries = {
        {"libxml2", XmlDocument::Version()},
        {"libxslt", XsltStylesheet::Version()},
        {"PCRE2", RegExp::Version()},
        {"libcurl", HttpGet::Version()},
        {"libzip", ZipWriter::Version()},
        {"libvips", ImageInfoReader::Version()},
        {"exiv2", ImageMetadataReader::Version()},
    };
    // The caller's libraries go after the built-in ones and pass through the same test, so an
    // empty version counts as a failure for them too.
    libraries.insert(libraries.end(), extraLibraries.begin(), extraLibraries.end());
    for (const auto& [name, version] : libraries) {
        if (version.empty())
            report.Fail(name + " Version", "The library reported no version");
        else
            report.Info(name + " Version", version);
    }
}

void CheckRegExp(CheckReport& report) {
    const std::string label = "RegExp Object";
    const std::string sample =
        "[L=ENGLISH][R=Principal][P] "
        "<was|and [PO] were> adopted <[D]><[L]>"
        "[R=Witness][W] witnessed the adoption of [P] <and [PO]> <[D]> <[L]>";
    try {
        RegExp expression;
        // In PCRE2 a closing bracket right after [^ is an ordinary member of the set, so the
        // pattern reads: "[L=", then one or more characters other than "]", then "]". The bare [L]
        // tags in the sample have no equals sign and must not match.
        expression.SetPattern("\\[L=[^]]+\\]");
        // Without the global setting the search would stop at the first match, and a wrong second
        // one would go unnoticed.
        expression.SetGlobal(true);
        RegExpMatches matches = expression.Execute(sample);
        std::string list;
        for (std::size_t i = 0; i < matches.Count(); ++i) {
            const RegExpMatch& match = matches.Item(i);
            // The first match is listed with its text, later ones by position alone. An extra
            // match at 40 would make the list "'[L=ENGLISH]' at 0, 40", which fails the comparison
            // below and shows where the engine went wrong.
            if (i == 0)
                list = "'" + match.Value() + "' at " + std::to_string(match.FirstIndex());
            else
                list += ", " + std::to_string(match.FirstIndex());
        }
        // The sample holds exactly one language tag, at its start.
        if (list == "'[L=ENGLISH]' at 0")
            report.Pass(label, "OK (" + list + ")");
        else
            report.Fail(label, "Expected one match '[L=ENGLISH]' at 0, found " +
                                   (list.empty() ? std::string("none") : list));
    } catch (const QVError& error) {
        report.Fail(label, CheckReport::ErrorText(error.Number(), error.Description()));
    }
}

void CheckScriptEngine(CheckReport& report) {
    const std::string label = "Script Engine";
    // Shared with the host, so the flag can still be read here after the script has run.
    auto callback = std::make_shared<ScriptCallback>();
    ScriptHost host;
    host.AddObject("Test", callback, true);
    // Main runs only if the code was accepted. The error is read once afterwards and covers both
    // steps.
    if (host.AddCode("Sub Main\r\nTest.ScriptOK\r\nEnd Sub"))
        host.Run("Main");
    const ScriptHostError& error = host.Error();
    if (error.Number != 0)
        report.Fail(label, CheckReport::ErrorText(error.Number, error.Description));
    else if (!callback->Called())
        report.Fail(label, "The script ran but did not call back");
    else
        report.Pass(label);
}

void CheckCollation(CheckReport& report) {
    const std::string label = "Collation Tables";
    CTranslateAscii table;
    table.AddCodes('A', 'Z');
    table.AddOtherCodes();
    const std::u16string upper = CollationText::Upper(CollationText::ToUtf16("ärger és"));
    // By character code "a" (97) comes after "A" (65), so a plain comparison would put abc behind
    // ABD. The expected -1 shows that the table's order is used and that case does not count; the
    // swapped call catches a comparison that gives the same answer for any pair.
    if (table.Compare(u"abc", u"ABD", true) != -1 || table.Compare(u"ABD", u"abc", true) != 1)
        report.Fail(label, "A table of A to Z does not sort ABC before ABD");
    else if (CollationText::ToUtf8(upper) != "ÄRGER ÉS")
        report.Fail(label, "Upper-casing for sort keys gave " + CollationText::ToUtf8(upper));
    else
        report.Pass(label);
}

// The result has three forms: an empty key when there is no file yet, the parsed tree, or nothing
// when the file cannot be read or parsed. CheckRecentFiles treats the empty key as a list without
// entries and nothing as a failure.
std::optional<SettingsKey> CheckSettingsFile(CheckReport& report, const fs::path& settingsFolder) {
    const std::string label = "Settings File";
    const fs::path path = settingsFolder / SettingsStore::FileName;
    std::error_code error;
    // If the existence test itself fails, the code goes on to the read, whose failure supplies a
    // reason for the report.
    if (!fs::exists(path, error) && !error) {
        report.Info(label, PathText(path) + " (not created yet)");
        return SettingsKey{};
    }
    std::string reason;
    std::optional<std::string> text = ReadWholeFile(path, reason);
    if (!text) {
        report.Fail(label, reason, PathText(path));
        return std::nullopt;
    }
    try {
        SettingsKey root = SettingsFileFormat::Read(*text);
        report.Pass(label, "OK (" + PathText(path) + ")");
        return root;
    } catch (const SettingsFileFormat::ParseError& parseError) {
        report.Fail(label,
                    "Cannot parse " + PathText(path) + ", line " + std::to_string(parseError.line) +
                        ": " + parseError.what(),
                    PathText(path));
        return std::nullopt;
    }
}

void CheckRecentFiles(CheckReport& report, const std::optional<SettingsKey>& settings,
                      const std::string& programKey) {
    const std::string label = "Recent File List";
    if (!settings) {
        report.Fail(label, "The settings file that holds the list cannot be read");
        return;
    }
    try {
        RecentFileList list;
        list.SetMaxEntries(9);
        list.SetMaxLength(36);
        // The list lies under the program's own key: a programKey of "Demo" is read from
        // "Demo\File List".
        list.Load(*settings, programKey + "\\File List");
        // An empty list is a fact, not a success, since no entry was there to prove that loading
        // works.
        if (list.Count() == 0)
            report.Info(label, "No recent files saved yet");
        else
            report.Pass(label, "OK (" + std::to_string(list.Count()) + " entries, " +
                                   std::to_string(list.MaxEntries()) + " at most)");
    } catch (const QVError& error) {
        report.Fail(label, CheckReport::ErrorText(error.Number(), error.Description()));
    }
}

std::string DescribeChar(const std::string& text) {
    if (text.empty())
        return "none";
    // The apostrophe is itself a thousands separator in some locales, so it is put in double
    // quotes to stay readable.
    const char* quote = text == "'" ? "\"" : "'";
    std::size_t position = 0;
    // The code number tells apart characters that look the same in print: a blank gives 32, a
    // no-break space 160. Only the first character is decoded, though the whole text is shown.
    const char32_t first = Utf8::Decode(text, position);
    return quote + text + quote + " (" + std::to_string(static_cast<uint32_t>(first)) + ")";
}

void CheckLocale(CheckReport& report) {
    try {
        // The empty name asks for the locale set in the environment, and the constructor throws
        // when that one is not installed. It is caught here so that the number checks below still
        // run.
        report.Info("Locale", std::locale("").name());
    } catch (const std::exception& error) {
        report.Fail("Locale",
                    std::string("The locale that LANG and LC_* name is not installed: ") +
                        error.what(),
                    CheckReport::Failed);
    }
    const CFloatNoLocale numbers;
    report.Info("CFloatNoLocale", "LCID=" + numbers.ThreadLCID() +
                                      ", Decimal=" + DescribeChar(numbers.ThreadDecimal()) +
                                      ", Thousand=" + DescribeChar(numbers.ThreadThousand()));
    report.Info(" Convert", numbers.ConvertToUS() ? "True" : "False");
    try {
        const double parsed = numbers.ParseDouble("12.345678");
        std::array<char, 64> local{};
        // snprintf uses the decimal mark of the C locale in force, so the value shown may have a
        // comma although the parsed number is right. The verdict therefore rests on comparing the
        // numbers, not the text.
        std::snprintf(local.data(), local.size(), "%.15g", parsed);
        // An exact comparison is meant: a parser that rounds to the nearest double gives the same
        // bits as the literal.
        if (parsed == 12.345678)
            report.Pass(" Parse 12.345678", local.data());
        else
            report.Fail(" Parse 12.345678", "Read as " + std::string(local.data()), local.data());
    } catch (const QVError& error) {
        report.Fail(" Parse 12.345678",
                    CheckReport::ErrorText(error.Number(), error.Description()));
    }
    // The pattern asks for one to eight decimals, so the six here must come out without trailing
    // zeros and with a full stop, whatever the locale.
    const std::string formatted = numbers.FormatDouble(12.345678, "#0.0#######");
    if (formatted == "12.345678")
        report.Pass(" Format 12.345678", formatted);
    else
        report.Fail(" Format 12.345678", "Formatted as " + formatted, formatted);
}

void CheckTiming(CheckReport& report) {
    CTimingPC timing;
    timing.Start();
    std::string text;
    // Both ends are included, so 1001 characters are appended, running from A to Z and round
    // again. The time is given as Info because no limit is set for it.
    for (int i = 0; i <= 1000; ++i)
        text += static_cast<char>('A' + i % 26);
    std::array<char, 64> elapsed{};
    std::snprintf(elapsed.data(), elapsed.size(), "%.4f ms for %zu characters", timing.ElapsedMs(),
                  text.size());
    report.Info("Timing", elapsed.data());
}

} // namespace CheckRoutines
