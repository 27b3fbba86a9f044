#pragma once

#include "templating/FolderRoots.h"

#include <string>

// The page layouts: one folder per layout under the program's and the user's Layouts folders,
// each holding the page frame "layout.htm" and its style-sheet script.
class CQVLayout {
public:
    std::string GetLayouts() const { return m_roots.List("CQVLayout", "GetLayouts"); }
    std::string FindFile(const std::string& pattern) const { return m_roots.FindFile(pattern); }
    // Selects the layout; raises error -1 when neither root holds it.
    void SetName(const std::string& name);
    const std::string& ProgramFolder() const { return m_roots.ProgramFolder(); }
    void SetProgramFolder(const std::string& folder) { m_roots.SetProgramFolder(folder); }
    const std::string& UserFolder() const { return m_roots.UserFolder(); }
    void SetUserFolder(const std::string& folder) { m_roots.SetUserFolder(folder); }
    const std::string& LayoutFolder() const { return m_layoutFolder; }
    void SetFolder();

private:
    FolderRoots m_roots;
    std::string m_name;
    std::string m_layoutFolder;
};
