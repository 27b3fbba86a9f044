/*
 * Stands in for the program around the site commands: fixed choice lists, a scripted host, paths
 * to the data folders, and a values document created from the real definitions.
 */
#include "SdfTestSupport.h"

#include "platform/base/QVError.h"

#include <fstream>
#include <iterator>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace SdfTest {

fs::path DataFolder() {
    return fs::path(QV_SOURCE_DIR) / "data";
}
fs::path TestDataFolder() {
    return fs::path(QV_SOURCE_DIR) / "tests" / "sitedef" / "data";
}

// Replaces a file that exists, in binary mode so that line ends stay as given; the parent folder
// must be there already.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string FakeChoiceLists::IniList(const std::string& name) {
    if (name == "DateFormat") {
        return "Aaaa d Mmmm yyyy||Aaaa yyyy||d Mmmm yyyy";
    }
    if (name == "CharacterSet") {
        return "utf-8||windows-1252||iso-8859-1";
    }
    if (name == "Language") {
        return "English (U.S.)||English (UK)";
    }
    return {};
}

std::string FakeChoiceLists::FileList(const std::string&) {
    return "Standard";
}
std::string FakeChoiceLists::FolderList(const std::string&) {
    return "Standard||Simple Blue";
}

// Records the question first, then uses up one scripted answer; an empty script agrees.
CQVSdfHost::Answer RecordingHost::Ask(const std::string& text, Buttons buttons) {
    Questions.push_back(text);
    if (!Answers.empty()) {
        Answer answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }
    return buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

void RecordingHost::ReportError(const QVError& error) {
    Errors.push_back(error.Description());
}

// Leaves info untouched when no project is available.
bool RecordingHost::Project_LoadTagList(const std::string&, int, CQVProjectInfo& info) {
    if (ProjectAvailable) {
        info = Project;
    }
    return ProjectAvailable;
}

// The definitions are loaded before the values document is created.
LoadedDocuments::LoadedDocuments() {
    FakeChoiceLists lists;
    Docs.Properties_Load(DataFolder() / "pd.xml", lists);
    Docs.Values_Create();
}

} // namespace SdfTest
