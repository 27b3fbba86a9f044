#pragma once

#include <string>

class CQVProgram;

// The Database property's "Set" button: the project the user chose is opened for its data set
// (the build's project connection picks it) and only when that works are its path, data set
// number and data set name stored and its tag list and flags read.
class CQVDatabaseButton {
public:
    explicit CQVDatabaseButton(CQVProgram& program) : m_program(program) {}

    // True for the one property the button acts for: a Button row of subtype "Database".
    bool ActsFor(const std::string& key) const;
    // Opens the chosen project; false leaves the stored settings as they were. The document
    // is marked changed either way by the caller.
    bool Apply(const std::string& projectPath);
    // What the box under the button shows: the project path and the data set's name.
    std::string BoxText() const;
    // The box's text for a project path as the file stores it (in this system's form, with
    // "/" between folders, whatever form the file holds) and a data set's name.
    static std::string BoxText(const std::string& projectPath, const std::string& dataSetName);

private:
    CQVProgram& m_program;
};
