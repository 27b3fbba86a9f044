#pragma once

#include <array>
#include <string>

// The program root and the user root of named folders (themes, layouts): the list of names
// over both roots and the folder of one name, the user root's winning.
class FolderRoots {
public:
    const std::string& ProgramFolder() const { return m_roots[0]; }
    void SetProgramFolder(const std::string& folder);
    const std::string& UserFolder() const { return m_roots[1]; }
    void SetUserFolder(const std::string& folder);

    // The sub-folder names, the user root's first, a name taken once (case ignored).
    std::string List(const std::string& className, const std::string& procName) const;
    // The folder of the name with a trailing "/", or "" when neither root holds it.
    std::string Find(const std::string& name) const;
    // The first plain file of the roots matching the pattern, user root first.
    std::string FindFile(const std::string& pattern) const;
    const std::string& Root(int side) const { return m_roots[static_cast<std::size_t>(side)]; }

private:
    std::array<std::string, 2> m_roots;
};
