#pragma once

#include "build/CQVBuild.h"
#include "build/IBuildHost.h"
#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A build host that records the status line and lets a test stop the build.
class RecordingBuildHost : public IBuildHost {
public:
    void Status_Show(const std::string& text) override { Statuses.push_back(text); }
    bool PumpEvents() override { return StopNow; }
    std::vector<std::string> Statuses;
    bool StopNow = false;
};

// A site in a temporary folder: the family TMG project in "proj", the sample site file as
// "site.sdf" pointing at it, opened the way the program opens it, and a build of it.
class BuildSite {
public:
    // databaseValue and dsid replace the site file's "Database.Database" and "Database.DSID".
    explicit BuildSite(const std::string& databaseValue = "proj\\family__.pjc",
                       const std::string& dsid = "1");

    std::filesystem::path Folder() const { return m_scratch.Path(); }
    std::filesystem::path Sdf() const { return Folder() / "site.sdf"; }
    std::filesystem::path Output() const { return Folder() / "site-o"; }
    std::filesystem::path Input() const { return Folder() / "site-i"; }
    std::filesystem::path ProjectTable(const std::string& fileName) const {
        return Folder() / "proj" / fileName;
    }
    std::string Log() const;
    std::string Out() const { return m_out.str(); }

    // Opens the site file (built with host, or the recording host); false when it cannot be
    // opened.
    bool Open(IBuildHost* host = nullptr);
    CQVBuild& Build() { return *m_build; }
    CQVDFile& Site() { return m_sdf; }
    RecordingBuildHost& Host() { return m_host; }
    CUnattendedMessageSink& Messages() { return m_messages; }

private:
    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages{m_out};
    RecordingBuildHost m_host;
    CQVSiteDocuments m_docs;
    CQVDFile m_sdf{m_docs};
    std::unique_ptr<CQVBuild> m_build;
    std::unique_ptr<CQVSdfHost> m_sdfHost;
    std::unique_ptr<IChoiceLists> m_lists;
    std::unique_ptr<CQVSdfCommands> m_commands;
};

std::string ReadText(const std::filesystem::path& path);

// Adds rows to a table of a project description, right after the table's column line.
std::string AddRows(std::string text, const std::string& table, const std::string& rows);
