#pragma once

#include "foundation/CFileChoice.h"
#include "foundation/ProgramIniSettings.h"
#include "tests/support/ScratchFolder.h"

#include <string>

// quorvel.ini of a program folder in folder and, when userText is given, of a user data folder.
inline CFileChoice ProgramIniChoice(ScratchFolder& folder, const std::string& programText,
                                    const std::string& userText = "") {
    folder.Write("program/quorvel.ini", programText);
    CFileChoice ini;
    ini.SetProgramFolder((folder.Path() / "program").string());
    if (!userText.empty())
        ini.SetUserFolder(folder.Write("user/quorvel.ini", userText).parent_path().string());
    ini.SetFileName(ProgramIniSettings::FileName);
    return ini;
}
