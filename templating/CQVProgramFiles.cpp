/*
 * Sets up the lookup of program files by sub-folder, each with a program side and a user side. The
 * constructor checks the required folders, fills the program sides and extensions, and then calls
 * SetUserDataFolder for the user sides. That method can be called again later to move all user
 * sides to another folder while the program sides stay.
 */
#include "templating/CQVProgramFiles.h"

#include "foundation/ProgramFolders.h"
#include "platform/base/QVError.h"
#include "platform/files/PathResolver.h"

namespace {
std::string ModuleFolder(const char* module) {
    // Relative on purpose, "Menu" gives "Scripts/Menu", so that the program and user sides use the
    // same sub-path.
    return std::string("Scripts/") + module;
}
} // namespace

CQVProgramFiles::CQVProgramFiles(const std::string& programFolder,
                                 const std::string& userDataFolder)
    : m_programFolder(ProgramFolders::WithSlash(programFolder)) {
    // The program folder already ends in a slash here, so a sub-folder name can be appended
    // directly.
    for (const char* required : {"Defaults", "Themes", "Layouts"}) {
        if (ProgramFolders::ExistingFolder(m_programFolder + required).empty()) {
            throw QVError(
                -1, "The program folder " + m_programFolder + " has no " + required + " folder.",
                "CQVProgramFiles");
        }
    }
    LanguageIni = CFileChoice::DefaultsIni(m_programFolder, userDataFolder);
    Defaults.SetProgramFolder(m_programFolder + "Defaults");
    ProgramFile.SetProgramFolder(m_programFolder);
    Formats.SetProgramFolder(m_programFolder + "Scripts/Formats");
    Formats.SetExtension("xsl");
    MenuStyles.SetProgramFolder(m_programFolder + "Menus");
    MenuStyles.SetExtension("qvs");
    // One index joins a module name to its file choice; CQVPageSetLoader reads the two arrays in
    // the same way.
    for (std::size_t i = 0; i < ScriptModules.size(); ++i) {
        ScriptModuleChoices[i].SetProgramFolder(m_programFolder + ModuleFolder(ScriptModules[i]));
        ScriptModuleChoices[i].SetExtension("qvi");
    }
    SiteScripts.SetProgramFolder(m_programFolder + "Scripts");
    TimelineScripts.SetProgramFolder(m_programFolder + "Scripts/Timeline");
    Theme.SetProgramFolder(m_programFolder + "Themes");
    Layout.SetProgramFolder(m_programFolder + "Layouts");
    // Comes last: it supplies the user sides, and it is also where IniChoice is first set up.
    SetUserDataFolder(userDataFolder);
}

void CQVProgramFiles::SetUserDataFolder(const std::string& userDataFolder) {
    // Stored as ExistingFolder returns it, so the sides below start from that result and not from
    // the raw argument.
    m_userDataFolder = ProgramFolders::ExistingFolder(userDataFolder);
    // An empty sub-folder stands for the user data folder itself, as needed for the single files
    // of the program folder.
    auto side = [&](const std::string& sub) {
        return sub.empty() ? m_userDataFolder : ProgramFolders::UserSide(m_userDataFolder, sub);
    };
    // Replaced as a whole, so earlier changes to this choice are lost, while the choices below
    // only get a new user folder.
    IniChoice = CFileChoice::ProgramIni(m_programFolder, m_userDataFolder);
    LanguageIni.SetUserFolder(side("Defaults"));
    Defaults.SetUserFolder(side("Defaults"));
    ProgramFile.SetUserFolder(side(""));
    Formats.SetUserFolder(side("Scripts/Formats"));
    MenuStyles.SetUserFolder(side("Menus"));
    for (std::size_t i = 0; i < ScriptModules.size(); ++i) {
        ScriptModuleChoices[i].SetUserFolder(side(ModuleFolder(ScriptModules[i])));
    }
    SiteScripts.SetUserFolder(side("Scripts"));
    TimelineScripts.SetUserFolder(side("Scripts/Timeline"));
    Theme.SetUserFolder(side("Themes"));
    Layout.SetUserFolder(side("Layouts"));
}
