#pragma once

#include "tests/support/ScratchFolder.h"
#include "tmg/CTMGDB.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <filesystem>
#include <string>

// A TMG project written at test time into a temporary folder from a description.
class TestProject {
public:
    explicit TestProject(const TMGFixture::Project& project) : m_project(project) {
        m_pjc = TMGFixture::WriteProject(project, m_folder.Path().string());
    }
    static TMGFixture::Project Family() {
        return TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) +
                                           "/tests/fixtures/family.tmgdesc");
    }
    static TMGFixture::Project Parse(const std::string& text) {
        return TMGFixture::ParseDescription(text, "test");
    }

    // Points db at the project the way the window does: folder and project file base name.
    void Attach(CTMGDB& db) const {
        std::filesystem::path pjc(m_pjc);
        db.SetDataFolder(pjc.parent_path().string());
        db.SetFilePrefix(pjc.stem().string());
    }
    std::string File(const std::string& suffix, const std::string& extension = ".dbf") const {
        return m_folder.Path() / TMGFixture::TableFileName(m_project, suffix, extension);
    }
    const ScratchFolder& Folder() const { return m_folder; }
    const std::string& Pjc() const { return m_pjc; }

private:
    ScratchFolder m_folder;
    TMGFixture::Project m_project;
    std::string m_pjc;
};
