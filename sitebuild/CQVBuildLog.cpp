/*
 * Writes the frame of the HTML build log and passes messages into it. Log_Open makes the log
 * object, then writes the program's heading, an optional link to the site, the options in force
 * and the start time. Messages follow through SubComponent_Error, which picks warning, error or
 * note by level. Log_Close adds the error summary, the finish time and the caller's footer.
 * Log_Open reads the build settings, the output folder and the person entry format, so these must
 * be set before it runs, and Log_Close needs a log that is already open.
 */
#include "sitebuild/CQVBuild.h"

#include "foundation/CLogHTML.h"
#include "foundation/CStrings.h"
#include "foundation/ProgramInfo.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVPersonEntryFormat.h"

#include <cctype>
#include <ctime>
#include <fstream>
#include <sys/utsname.h>

namespace fs = std::filesystem;

namespace {

// Each name serves twice: as a heading in the log and as the first part of a property key, as in
// "Main Page.Layout". A changed spelling would therefore look up a different property.
const char* const PageSetNames[] = {
    "Default Layout", "Main Page",   "Surname Index", "Person Indexes", "Person Pages",
    "Source Pages",   "Chart Pages", "List Pages",    "Image Pages",    "User Pages",
    "Place Indexes",  "Custom 1",    "Custom 2"};

// Gives local time in the form "14:05:09 on 7 Mar 2024". The day has no leading zero.
std::string NowText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char time[32];
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    // A fixed table keeps the months in English whatever the locale; tm_mon counts from 0, so it
    // indexes the table directly.
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::string(time) + " on " + std::to_string(local.tm_mday) + " " + months[local.tm_mon] +
           " " + std::to_string(local.tm_year + 1900);
}

// The operating system's name and release, where the log of a Windows build named Windows's.
std::string OsProductName() {
    // When the file can't be opened the first getline fails, and the result is an empty string.
    std::ifstream release("/etc/os-release");
    std::string line;
    while (std::getline(release, line))
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string value = line.substr(12);
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one. A value of "Some Linux" with its quotes has 12 characters, and substr(1, 10)
            // leaves the 10 between them.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
    return {};
}

std::string OsVersion() {
    utsname name{};
    // uname returns 0 on success; on failure the log item simply has no value.
    return uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : std::string();
}

// Values in the log are text: a name or path holding "<" or "&" shows as written.
std::string Text(const std::string& value) {
    return CStrings().HTMLText(value);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    // The lengths are equal here, so i is valid for both strings. The casts matter because tolower
    // is undefined for negative char values, which bytes above 127 can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The text goes out as markup, which lets callers pass line breaks and var elements. Values from
// the site file must therefore go through Text first.
void LogOptionItem(CLogHTML& log, const std::string& text) {
    log.Write("<li>" + text + "</li>\r\n");
}

// Just the exact value "1" reads as checked; any other value reads as unchecked.
std::string CheckedText(const CQVDFile& site, const std::string& property) {
    return Text(property) + (site.GetValue(property) == "1" ? " checked" : " unchecked");
}

// label, op and values are property keys whose values are looked up and escaped here, while title
// and br are written as they come.
std::string FlagRuleText(const CQVDFile& site, const std::string& br, const std::string& title,
                         const std::string& label, const std::string& op,
                         const std::string& values) {
    return title + br + "Flag: " + Text(site.GetValue(label)) + br +
           "Operator: " + Text(site.GetValue(op)) + br + "Value(s): " + Text(site.GetValue(values));
}

} // namespace

// The build's settings and the program's folders at the head of the log.
static void LogOptions(CLogHTML& log, CQVDFile& sdf, const BuildSettings& settings,
                       const CQVBuild::Environment& env, const CQVPersonEntryFormat& format,
                       const fs::path& inputFolder, const fs::path& outputFolder) {
    log.Write("<h2>Options and Properties</h2>\r\n"
              "<ul style=\"margin-top:0px;margin-bottom:0px;\">\r\n");
    LogOptionItem(log, "SDF File=" + Text(sdf.FileSpec()));
    LogOptionItem(log, "TMG Project=" + Text(sdf.GetValue("Database.Database")));
    LogOptionItem(log, "Log File=" + Text(log.FileName()));
    // Joining an empty path appends the trailing separator.
    LogOptionItem(log, "Program Path=" + Text((env.ProgramFolder / "").string()));
    if (!env.UserDataFolder.empty())
        LogOptionItem(log, "User Data Folder=" + Text(env.UserDataFolder));
    LogOptionItem(log, "Theme Path=" + Text((env.ProgramFolder / "Themes" / "").string() +
                                            sdf.GetValue("Styles.Theme") + "/"));
    // The format the build chose: the user data folder's copy when there is one.
    LogOptionItem(log, "Format Path=" + Text(format.FormatPath()));
    // With an error_code, is_regular_file returns false instead of throwing when the path can't be
    // examined, so the item is left out and the log goes on.
    std::error_code error;
    if (fs::is_regular_file(format.DataPath(), error))
        LogOptionItem(log, "Format Data File=" + Text(format.DataPath()));
    LogOptionItem(log, "Input folder=" + Text(inputFolder.string()));
    LogOptionItem(log, "Output folder=" + Text(outputFolder.string()));
    LogOptionItem(log, "Exhibit folder=" + Text(settings.ExhibitFolderPath));
    LogOptionItem(log, "OS ProductName=" + Text(OsProductName()));
    LogOptionItem(log, "OS CurrentVersion=" + Text(OsVersion()));
    LogOptionItem(log, "OS CSDVersion=");
    LogOptionItem(log, CheckedText(sdf, "People.Exclude Living"));
    if (sdf.GetValue("People.Flag Label") != "<none>")
        LogOptionItem(log, FlagRuleText(sdf, settings.LineBreak, "Include Based on Flag",
                                        "People.Flag Label", "People.Flag Operator",
                                        "People.Flag Values"));
    LogOptionItem(log, CheckedText(sdf, "People.Limit Details for Living People"));
    if (sdf.GetValue("People.Limit Label") != "<none>")
        LogOptionItem(log, FlagRuleText(sdf, settings.LineBreak, "Limit Details Based on Flag",
                                        "People.Limit Label", "People.Limit Operator",
                                        "People.Limit Values"));
    // The name stored in the site file comes first, then in brackets the language the build
    // settings hold, so a mismatch can be seen.
    LogOptionItem(log, "Language.Site Language=" + Text(sdf.GetValue("Language.Site Language")) +
                           " (" + Text(settings.SiteLanguage) + ")");
    LogOptionItem(log,
                  "Language.Sentence Language=" + Text(sdf.GetValue("Language.Sentence Language")) +
                      " (" + Text(settings.SentenceLanguage) + ")");
    LogOptionItem(log, "Language.Default to English (U.S.)=" +
                           Text(sdf.GetValue("Language.Default to English (U.S.)")));
    LogOptionItem(log, "Language.Sort Sequence=" + Text(sdf.GetValue("Language.Sort Sequence")));

    log.Write("<li>Person Entry Sections:<ul style=\"font-size:small\">\r\n");
    // The items of a tree property sit beside its "v" element, or inside it in older files.
    XmlNode sections = sdf.Documents().FindValueNode("Person Entry.Sections");
    // Stepping up from "v" to its parent gives both layouts the same starting point: items beside
    // "v" are collected first, then those inside it.
    if (XmlDoc::Name(sections) == "v")
        sections = XmlDoc::Parent(sections);
    std::vector<XmlNode> items = XmlDoc::Children(sections, "item");
    for (const XmlNode& item : XmlDoc::Children(XmlDoc::FirstChild(sections, "v"), "item"))
        items.push_back(item);
    for (const XmlNode& item : items) {
        std::string subtype = XmlDoc::Attr(item, "st", "");
        // The enabled value becomes part of the class name, so "1" gives the class "enable1".
        LogOptionItem(log, "<var class=\"enable" + Text(XmlDoc::ChildText(item, "enabled")) +
                               "\">" + Text(XmlDoc::ChildText(item, "title")) + "</var> (" +
                               Text(XmlDoc::Attr(item, "t", "")) +
                               (subtype.empty() ? "" : ", " + Text(subtype)) + ")");
    }
    log.Write("</ul></li>\r\n");

    for (const char* pageSet : PageSetNames) {
        const std::string name = pageSet;
        log.Write("<li>Page Set: " + name + "<ul style=\"font-size:small\">\r\n");
        LogOptionItem(log, "Layout=" + Text(sdf.GetValue(name + ".Layout")));
        for (const char* module :
             {"Menu", "Header", "Content", "Footer", "Compiler", "Common", "Head"}) {
            std::string script = sdf.GetValue(name + "." + module + " Script");
            // Scripts set to "Inherit", in any letter case, are left out, so the list shows just
            // what a page set states for itself. An empty value differs from "Inherit" and is
            // listed.
            if (!EqualsNoCase(script, "Inherit"))
                LogOptionItem(log, std::string(module) + " Script=" + Text(script));
        }
        log.Write("</ul></li>\r\n");
    }
    // Closes the outer list opened at the top of this function and leaves the heading under which
    // later messages appear.
    log.Write("</ul>\r\n<h2>Messages</h2>");
}

fs::path CQVBuild::LogPath() const {
    // A site file titled "family" gets "family-log.htm" in its own folder, not in the output
    // folder.
    return fs::path(m_sdf->Folder()) / (m_sdf->FileTitle() + "-log.htm");
}

void CQVBuild::Log_Open() {
    // Assigning a new object destroys the log of an earlier build, so pointers from Log_Get don't
    // outlive this call.
    m_log = std::make_unique<CLogHTML>();
    m_log->OpenLog(LogPath().string());
    m_log->SetTitle(m_sdf->FileTitle() + " - Log");
    m_log->Write("<h2>" + std::string(ProgramInfo::Title) + " v" +
                 std::to_string(ProgramInfo::VersionMajor) + "." +
                 std::to_string(ProgramInfo::VersionMinor) + "." +
                 std::to_string(ProgramInfo::VersionRevision) + "</h2>\r\n");
    m_log->Write("<div><em>" + std::string("Copyright Harvelin. All rights reserved."));
    m_log->Write("</em></div>\r\n<p>");
    // With an empty prefix and the suffix ".htm", a site titled "family" is linked as
    // "family-o/index.htm", which a browser resolves relative to the log.
    if (m_settings.OutputFormat == 0)
        m_log->Write(
            "<a href=\"" +
            Text(m_settings.URLPrefix + m_sdf->FileTitle() + "-o/index" + m_settings.PageSuffix) +
            "\">" + "Browse the site</a><br>");
    m_log->Write(m_log->FirstErrorLink());
    m_log->Write("</p>\r\n");
    LogOptions(*m_log, *m_sdf, m_settings, m_env, *m_format, m_inputFolder, m_output.Path());
    m_log->LogRaw("Started at " + NowText());
    m_log->BlankLine();
}

// The log object is kept afterwards, so Log_Get still returns it.
void CQVBuild::Log_Close(const std::string& footer) {
    m_log->BlankLine();
    m_log->LogErrorSummary();
    m_log->LogRaw("Finished at " + NowText());
    m_log->LogRaw(footer);
    std::string breaks;
    // The empty space at the end lets a browser scroll even a late entry to the top of its window.
    for (int i = 0; i < 59; ++i)
        breaks += "<br>";
    m_log->LogRaw(breaks);
}

void CQVBuild::SubComponent_Error(int32_t level, const std::string& description) {
    // Messages that arrive before a log exists are dropped silently, as are empty ones. Levels
    // other than 1 and 2, including 0 and negative ones, become notes.
    if (!m_log || description.empty())
        return;
    // Messages are text and may quote names and places of the project; the log escapes them.
    if (level == 1)
        m_log->LogWarning(description);
    else if (level == 2)
        m_log->LogError(description);
    else
        m_log->LogNote(description);
}
