#pragma once

#include "platform/files/PathResolver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CFileChoice;

// What the program reads from its settings file, quorvel.ini, when it starts and again before
// each build: how pages are named and linked, the mark of the web that page scripts write, and
// the site languages. The reads go through the settings file's file choice, so a copy in the
// user data folder wins key by key.
class ProgramIniSettings {
public:
    static constexpr const char* FileName = "quorvel.ini";
    // The mark of the web of the local-machine zone: a page saved from this machine.
    static constexpr const char* DefaultMarkOfTheWeb = "saved from url=(0016)http://localhost";
    static constexpr int MaxLanguages = 32;
    static constexpr int32_t DefaultForceSubjectRoleVersion = 999;

    // FileReferences_Load, MarkOfTheWeb_Load, Credit_Load, Drives_Load, TMGVersion_Load and
    // LoadLanguages; raises error -1 when the file lists no language.
    void IniSettings_Load(CFileChoice& ini);
    // [Drives]: which folder of this machine stands for each drive of the Windows paths that
    // TMG records for exhibit files ("C=/home/me/windows-c").
    void Drives_Load(CFileChoice& ini);
    void FileReferences_Load(CFileChoice& ini);
    void MarkOfTheWeb_Load(CFileChoice& ini);
    // The addresses the credit line links its author and product to; none by default.
    void Credit_Load(CFileChoice& ini);
    // [TMGVersion] ForceSubjectRoleVersion: from this TMG major version on, a site's subject
    // role rule is not applied.
    void TMGVersion_Load(CFileChoice& ini);
    void LoadLanguages(CFileChoice& ini);

    // The window's reads, in the order it makes them at start-up: web resources, external
    // commands, languages, character sets, date formats, file references, the mark of the web
    // (and the credit addresses, drives and TMG version rule the build reads beside them).
    // Raises error -1 when the file lists no language or no date format.
    using DateTemplateCheck = std::function<bool(std::string_view dateTemplate)>;
    using MessageShow = std::function<void(const std::string& text)>;
    void WindowSettings_Load(CFileChoice& ini, const DateTemplateCheck& compiles,
                             const MessageShow& showMessage);
    // "Name1", "Name2", ... of [External Commands] up to the first empty one.
    void ExternalCommands_Load(CFileChoice& ini);
    // "Name0" to "Name9" of [Web Resources] up to the first empty one.
    void WebResources_Load(CFileChoice& ini);
    void CharacterSets_Load(CFileChoice& ini);
    // The date templates of [DateFormatChoices] that compile; each one that does not is
    // announced through showMessage and left out. Raises error -1 when the list is empty.
    void LoadDateFormats(CFileChoice& ini, const DateTemplateCheck& compiles,
                         const MessageShow& showMessage);

    static constexpr int MaxWebResources = 10;
    static constexpr int MaxDateFormats = 256;

    // Before every link to a page of the site; quotes around the value removed.
    std::string URLPrefix;
    // "." and the page file suffix, or "" when the file asks for none.
    std::string PageSuffix = ".htm";
    // The extensions of links that keep their own, each between bars: "|doc|gif|...|".
    std::string LinkExtensions = "|doc|gif|htm|html|jpg|jpeg|pdf|php|png|xls|";
    // The mark of the web as the HTML comment pages carry: " <!-- " text " -->".
    std::string MarkOfTheWeb;
    std::string CreditAuthorURL, CreditProductURL;
    int32_t ForceSubjectRoleVersion = DefaultForceSubjectRoleVersion;
    // Drive letter (lower case) -> folder; no drive is mapped unless the file says so.
    PathResolver::DriveMap Drives;
    // Three parallel "||" lists: the TMG language keys, their names in the property editor and
    // the culture codes of the pages.
    std::string LanguageKeys, LanguageNames, LanguageCodes;
    // The captions of the Utilities menu's external commands and the Help menu's web pages.
    std::vector<std::string> ExternalCommandNames;
    std::vector<std::string> WebResourceNames;
    // Choice lists ("||") of the property editor: character sets in lower case, and the date
    // templates that compile.
    std::string CharacterSets;
    std::string DateFormats;
};
