/*
 * Does the work behind several utility commands and leaves showing the result to the caller. Some
 * methods return a path or a message text, and the removal changes the values document itself and
 * returns its counts. External commands take two steps: ExternalCommand_Resolve reads an ini entry
 * into a command, and ExternalCommand_Start launches it if it is a program.
 */
#include "ui/model/CQVUtilityCommands.h"

#include "ui/model/CQVMakeSiteDone.h"
#include "ui/model/CQVMemoOpener.h"

#include "foundation/CFileChoice.h"
#include "foundation/CFloatNoLocale.h"
#include "platform/base/Utf8.h"
#include "platform/process/ChildProcess.h"
#include "platform/process/CommandLine.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& path) {
    // With an error code the test does not throw: a path that is missing or cannot be read counts
    // as no file.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The length is tested first because std::equal reads as many characters of text as prefix has.
// The casts are needed because std::tolower must not get a negative value.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string CQVUtilityCommands::BrowseSiteTarget(const fs::path& outputFolder,
                                                 const std::string& pageSuffix) {
    // The home page, else "p1.txt", whatever the site's output format.
    return CQVMakeSiteDone::SitePage(outputFolder, pageSuffix, 0).string();
}

std::string CQVUtilityCommands::PublishLogTarget(const CQVDFile& file) {
    // Without this test an empty folder would make the log name relative to the working directory.
    if (file.Folder().empty())
        return {};
    const fs::path log = fs::path(file.Folder()) / PublishLogName;
    return IsFile(log) ? log.string() : std::string();
}

CQVUtilityCommands::Removal CQVUtilityCommands::RemoveUnusedProperties(CQVDFile& file) {
    Removal removal;
    XmlDoc& values = file.Documents().Values();
    // The theme the file names is the one whose sections stay.
    const std::string prefix = "Theme-" + file.GetValue("Styles.Theme") + "-";
    // Measured on the whole document as text, before and after, so the saving includes the markup
    // of the removed sections.
    const std::size_t lengthBefore = Utf8::Length(values.ToString());
    for (XmlNode section : values.Select(values.Root(), "/*/s[substring(n,1,6)='Theme-']")) {
        // The hyphen that ends the prefix matters: for the theme "Blue", "Theme-blue-x" stays
        // while "Theme-Blue2-x" goes.
        if (StartsWithNoCase(XmlDoc::ChildText(section, "n"), prefix))
            continue;
        // Counted while the section is still in the document, before it is removed below.
        removal.Properties += static_cast<int>(XmlDoc::Children(section, "p").size());
        ++removal.Sections;
        XmlDoc::Remove(section);
    }
    removal.SavedCharacters = static_cast<long long>(lengthBefore) -
                              static_cast<long long>(Utf8::Length(values.ToString()));
    removal.StatusText =
        "Removed " + std::to_string(removal.Properties) + " properties (" +
        CFloatNoLocale().FormatDouble(static_cast<double>(removal.SavedCharacters), "#,##0") +
        " bytes)";
    // A run that finds nothing to remove leaves the changed flag as it was.
    if (removal.Sections > 0)
        file.SetChanged(true);
    return removal;
}

// Climbs from the property towards the root and puts each "n" text in front, so "Theme" inside
// "Styles" becomes "Styles.Theme". The first node without a name ends the climb.
std::string CQVUtilityCommands::Properties_NodeName(XmlNode property) {
    std::string name;
    for (XmlNode node = property; node; node = node.Parent()) {
        const std::string part = XmlDoc::ChildText(node, "n");
        if (part.empty())
            break;
        name = name.empty() ? part : part + "." + name;
    }
    return name;
}

std::string CQVUtilityCommands::Properties_Search(CQVDFile& file, std::string term, bool byName) {
    // The term goes into an XPath literal: the quote that delimits it cannot be in it.
    const char quote = term.find('"') != std::string::npos ? '\'' : '"';
    // Removes something only when the term holds both kinds of quote: say "it's" is searched as
    // say "its". A term with apostrophes alone is delimited by double quotes and stays whole.
    term.erase(std::remove(term.begin(), term.end(), quote), term.end());
    const XmlDoc& values = file.Documents().Values();
    // XPath's contains respects case, and an empty term matches every property.
    const std::string xpath =
        std::string("//s/p[contains(") + (byName ? "n" : "v") + "," + quote + term + quote + ")]";
    // A password is never shown: a name search lists it with its value hidden, and a value
    // search leaves it out, so that the search cannot be used to guess it.
    std::vector<std::pair<std::string, std::string>> listed;
    for (XmlNode property : values.Select(values.Root(), xpath)) {
        const std::string name = Properties_NodeName(property);
        // Needs the full dotted name, which is why the name is built before the value is read.
        const bool secret = CQVMemoOpener::IsSecretProperty(file.Documents(), name);
        if (secret && !byName)
            continue;
        listed.emplace_back(name, secret ? HiddenValue : XmlDoc::ChildText(property, "v"));
    }
    std::string message = listed.empty() ? std::string("No matching properties")
                                         : std::to_string(listed.size()) + " properties:";
    for (const auto& [name, value] : listed)
        message += "\r\n\r\nProperty: " + name + ", Value: " + value;
    return message;
}

CQVUtilityCommands::ExternalCommand
CQVUtilityCommands::ExternalCommand_Resolve(CFileChoice& ini, int number,
                                            const std::string& userDataFolder) {
    ExternalCommand command;
    const std::string suffix = std::to_string(number);
    // The Doc entry goes first: for number 3, Cmd3 is read only when Doc3 is empty.
    const std::string document = ini.GetString(ExternalSection, "Doc" + suffix, "");
    if (!document.empty()) {
        command.What = ExternalCommand::OpenDocument;
        command.Document = document;
        if (!userDataFolder.empty()) {
            // Slashes are changed in a copy used for the lookup; when the user data folder has no
            // such file, the document keeps the text of the ini entry.
            std::string relative = document;
            std::replace(relative.begin(), relative.end(), '\\', '/');
            const fs::path own = fs::path(userDataFolder) / relative;
            if (IsFile(own))
                command.Document = own.string();
        }
        return command;
    }
    const std::string line = ini.GetString(ExternalSection, "Cmd" + suffix, "");
    if (line.empty())
        return command;
    command.What = ExternalCommand::StartProgram;
    command.Arguments = CommandLine::Split(line);
    // A line that splits into no arguments gives nothing to start, so the command goes back to
    // None.
    if (command.Arguments.empty())
        command.What = ExternalCommand::None;
    return command;
}

bool CQVUtilityCommands::ExternalCommand_Start(const ExternalCommand& command) {
    // A document command also gives false here; opening it is left to the caller. True means that
    // the program was started, not that it has ended.
    if (command.What != ExternalCommand::StartProgram)
        return false;
    // The child runs on by itself; its ChildProcess reaps it when it ends.
    return ChildProcess::Start(command.Arguments).has_value();
}
