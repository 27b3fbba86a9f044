/*
 * Copies settings out of the file choice into plain public fields and "||" lists. Two entry points
 * run the section loaders: WindowSettings_Load takes every section, IniSettings_Load the subset
 * without menu captions, character sets and date formats. Each loader replaces its own fields, so
 * it can run again on the same object. The language and date format loaders raise their errors
 * before they touch those fields, and such an error ends the entry point with the later sections
 * still at their earlier values.
 */
#include "foundation/ProgramIniSettings.h"

#include "foundation/CFileChoice.h"
#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/Utility.h"
#include "platform/base/QVError.h"

namespace {

// The entries of a "||" list, at most limit of them.
std::vector<std::string> SplitChoices(std::string_view list, int limit) {
    std::vector<std::string> entries;
    if (list.empty())
        return entries;
    std::size_t at = 0;
    // The limit is tested before an entry is taken, so the rest of a longer list is dropped.
    // "a||b" takes "a", moves to position 3 and takes "b"; a list ending in "||" yields a last,
    // empty entry.
    while (static_cast<int>(entries.size()) < limit) {
        const std::size_t next = list.find("||", at);
        entries.emplace_back(list.substr(at, next == std::string_view::npos ? next : next - at));
        if (next == std::string_view::npos)
            break;
        at = next + 2;
    }
    return entries;
}

} // namespace

void ProgramIniSettings::WindowSettings_Load(CFileChoice& ini, const DateTemplateCheck& compiles,
                                             const MessageShow& showMessage) {
    WebResources_Load(ini);
    ExternalCommands_Load(ini);
    LoadLanguages(ini);
    CharacterSets_Load(ini);
    LoadDateFormats(ini, compiles, showMessage);
    FileReferences_Load(ini);
    MarkOfTheWeb_Load(ini);
    Credit_Load(ini);
    Drives_Load(ini);
    TMGVersion_Load(ini);
}

void ProgramIniSettings::ExternalCommands_Load(CFileChoice& ini) {
    ExternalCommandNames.clear();
    // A gap ends the list: with Name1 and Name3 but no Name2, Name1 alone is kept. Name1 lands at
    // index 0, one below its number.
    for (int number = 1;; ++number) {
        std::string name = ini.GetString("External Commands", "Name" + std::to_string(number), "");
        if (name.empty())
            break;
        ExternalCommandNames.push_back(std::move(name));
    }
}

void ProgramIniSettings::WebResources_Load(CFileChoice& ini) {
    WebResourceNames.clear();
    // Numbering starts at 0 here, so an entry's index in the list equals the number in its key.
    for (int number = 0; number < MaxWebResources; ++number) {
        std::string name = ini.GetString("Web Resources", "Name" + std::to_string(number), "");
        if (name.empty())
            break;
        WebResourceNames.push_back(std::move(name));
    }
}

void ProgramIniSettings::CharacterSets_Load(CFileChoice& ini) {
    CharacterSets = CaseMap::Instance().Lower(ini.GetChoices("CharacterSet"));
}

void ProgramIniSettings::LoadDateFormats(CFileChoice& ini, const DateTemplateCheck& compiles,
                                         const MessageShow& showMessage) {
    const std::string list = ini.GetChoices("DateFormat");
    if (list.empty())
        throw QVError(-1, std::string("No DateFormatChoices entries in ") + FileName + " file.",
                      "LoadDateFormats");
    // Cleared after the empty check, so a failed load keeps the previous formats. The result can
    // still be empty when no template compiles.
    DateFormats.clear();
    int number = 0;
    for (const std::string& entry : SplitChoices(list, MaxDateFormats)) {
        // Rejected entries are counted too, so the number in the message is the entry's place in
        // the settings list.
        ++number;
        // showMessage may be empty, and a bad template is then dropped silently; compiles is
        // called without a test and must be set.
        if (compiles(entry)) {
            DateFormats += (DateFormats.empty() ? "" : "||") + entry;
        } else if (showMessage) {
            showMessage("DateFormat" + std::to_string(number) + " is invalid: \"" + entry + "\"");
        }
    }
}

void ProgramIniSettings::IniSettings_Load(CFileChoice& ini) {
    // Raises before the other loaders have run, so a file without languages leaves the remaining
    // settings untouched.
    LoadLanguages(ini);
    FileReferences_Load(ini);
    MarkOfTheWeb_Load(ini);
    Credit_Load(ini);
    Drives_Load(ini);
    TMGVersion_Load(ini);
}

void ProgramIniSettings::Drives_Load(CFileChoice& ini) {
    Drives.clear();
    // The key is asked for in upper case and stored in lower: "C" in the file becomes 'c' in the
    // map. A drive without a folder gets no entry rather than an empty one.
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
        const std::string folder =
            Utility::UnQuote(ini.GetString("Drives", std::string(1, drive), ""));
        if (!folder.empty())
            Drives[static_cast<char>(drive - 'A' + 'a')] = folder;
    }
}

void ProgramIniSettings::Credit_Load(CFileChoice& ini) {
    CreditAuthorURL = ini.GetString("Credit", "AuthorURL", "");
    CreditProductURL = ini.GetString("Credit", "ProductURL", "");
}

void ProgramIniSettings::TMGVersion_Load(CFileChoice& ini) {
    ForceSubjectRoleVersion =
        ini.GetLong("TMGVersion", "ForceSubjectRoleVersion", DefaultForceSubjectRoleVersion);
}

void ProgramIniSettings::FileReferences_Load(CFileChoice& ini) {
    const char* const section = "FileReferences";
    URLPrefix = Utility::UnQuote(ini.GetString(section, "HTMLURLPrefix", "\"\""));
    // The suffix is written without its dot, which is added below: "htm" gives ".htm". An
    // explicitly empty suffix gives "" instead of a lone dot.
    const std::string suffix =
        Utility::UnQuote(ini.GetString(section, "HTMLFileSuffix", "\"htm\""));
    PageSuffix = suffix.empty() ? "" : "." + suffix;
    // The outer bars give the first and last extension the same form as the others, so a search
    // for "|htm|" matches that extension and not "html".
    LinkExtensions = "|" +
                     Utility::UnQuote(ini.GetString(section, "FileExtensions",
                                                    "doc|gif|htm|html|jpg|jpeg|pdf|php|png|xls")) +
                     "|";
}

void ProgramIniSettings::MarkOfTheWeb_Load(CFileChoice& ini) {
    const std::string text = ini.GetString("Misc", "MarkOfTheWeb", DefaultMarkOfTheWeb);
    // Trimming keeps a single blank between the text and each comment marker; the leading blank is
    // part of the value.
    MarkOfTheWeb = " <!-- " + std::string(CStrings::Trim(text)) + " -->";
}

void ProgramIniSettings::LoadLanguages(CFileChoice& ini) {
    const std::string keys = ini.GetChoices("Language");
    if (keys.empty())
        throw QVError(-1, std::string("No LanguageChoices entries in ") + FileName + " file.",
                      "LoadLanguages");
    LanguageKeys.clear();
    LanguageNames.clear();
    LanguageCodes.clear();
    std::size_t at = 0;
    // Takes at most MaxLanguages keys and stops once at is npos after the last one.
    // "ENGLISH||FRENCH" finds the bars at 7, takes "ENGLISH" and goes on from 9.
    for (int number = 1; number <= MaxLanguages && at != std::string::npos; ++number) {
        const std::size_t next = keys.find("||", at);
        const std::string key = keys.substr(at, next == std::string::npos ? next : next - at);
        at = next == std::string::npos ? next : next + 2;
        // Chosen by number, not by whether a list is still empty, so the three lists keep equal
        // entry counts even when a name or code is blank.
        const std::string separator = number > 1 ? "||" : "";
        const std::string entry = "Language" + std::to_string(number);
        LanguageKeys += separator + key;
        LanguageNames += separator + ini.GetString("LanguageChoices", entry + "Name", key);
        LanguageCodes += separator + ini.GetString("LanguageChoices", entry + "Code", "en-US");
    }
}
