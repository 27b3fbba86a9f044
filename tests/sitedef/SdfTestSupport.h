#pragma once

#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "tests/support/TestText.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace SdfTest {

std::filesystem::path DataFolder();     // the program's data folder (pd.xml, Defaults)
std::filesystem::path TestDataFolder(); // tests/sitedef/data

void WriteFile(const std::filesystem::path& path, const std::string& text);

// Choice lists as quorvel.ini and the program folders would give them.
class FakeChoiceLists : public IChoiceLists {
public:
    std::string IniList(const std::string& name) override;
    std::string FileList(const std::string& folder) override;
    std::string FolderList(const std::string& folder) override;
};

// Records every message and answers questions from a script (default: the first button).
class RecordingHost : public CQVSdfHost {
public:
    RecordingHost() : CQVSdfHost(m_sink), m_sink(m_log) {}
    Answer Ask(const std::string& text, Buttons buttons) override;
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    void ReportError(const QVError& error) override;
    void Status(const std::string& text) override { LastStatus = text; }
    void Fatal(const std::string& text) override { Messages.push_back(text); }
    bool Project_LoadTagList(const std::string& path, int dataSetId, CQVProjectInfo& info) override;

    std::vector<std::string> Messages;
    std::vector<std::string> Questions;
    std::vector<std::string> Errors;
    std::vector<Answer> Answers; // taken in order; when empty, Yes or Ok
    std::string LastStatus;
    bool ProjectAvailable = false;
    CQVProjectInfo Project;

private:
    std::ostringstream m_log;
    CUnattendedMessageSink m_sink;
};

// The definitions of the program's pd.xml with a fresh values document.
struct LoadedDocuments {
    LoadedDocuments();
    CQVSiteDocuments Docs;
    CQVDFile Sdf{Docs};
};

} // namespace SdfTest
