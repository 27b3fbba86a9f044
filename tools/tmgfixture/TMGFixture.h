#pragma once

#include "platform/xbase/DbfWriter.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// TMG-style test projects: a readable text description and the writer that turns it into a
// project folder (the ".pjc", every table with its ".fpt" memos, and empty ".cdx" files).
//
// Description format (one statement per line, "#" starts a comment line):
//   project <name>            file names are <name>_<suffix>.dbf and <name>__.pjc
//   version <text>            [Stamp] PjcVersion of the .pjc ("none": no .pjc at all)
//   format vfp|foxpro2        Visual FoxPro (type I integers) or FoxPro 2 (N 10)
//   names lower|upper         letter case of the file names
//   pjc <Section> <Key>=<Value>
//   flag <NAME> <width>       a custom flag field of the person table
//   omit-cdx <suffix>...      leave these TMG index files out
//   omit-table <suffix>...    leave these tables out
//   generate <people> <seed> [coordinates]  fill the tables with a generated family of that
//                             size ("coordinates": its places have a latitude and longitude)
//   picture <path> <w> <h>    writes a generated picture (JPEG, PNG or GIF by its extension)
//                             of that size at path, relative to the project folder
//   tmgversion <text>         writes the old version file <name>__.tmg with that first line
//                             (TMG before 5 keeps its version there; use with "version none")
//   layout <suffix> <NAME:TYPE[:WIDTH]>...  the table's fields in place of the TMG 9 layout
//                             (older projects: e.g. the packed name memo NAME of table N)
//   table <suffix>            the rows that follow belong to this table
//   columns <A> | <B> | ...   the fields the following rows give, in this order
//   <value> | <value> | ...   a row; a leading "*" marks it deleted; fields not named are blank
// Values are trimmed; "\|" is a bar, "\n" a line feed, "\r" a carriage return, "\\" a backslash,
// "\s" a blank kept at either end.
namespace TMGFixture {

struct Table {
    std::vector<std::string> Columns;
    std::vector<DbfWriter::Row> Rows; // values in Columns order
};

struct Project {
    std::string Name = "family";
    std::string Version = "9.05";
    DbfWriter::Format Format = DbfWriter::Format::VisualFoxPro;
    bool UpperCaseNames = false;
    std::vector<std::pair<std::string, std::string>> PjcEntries; // section, "Key=Value"
    std::vector<DbfWriter::Field> PersonFlags;
    std::set<std::string> OmitIndexFiles;
    std::set<std::string> OmitTables;
    std::map<std::string, Table> Tables; // by upper-case suffix
    int GeneratePeople = 0;              // > 0: WriteProject generates the tables first
    std::string TmgVersionLine;          // not empty: written as the first line of <name>__.tmg
    std::map<std::string, std::string> Layouts; // by upper-case suffix: field layout text
    uint32_t GenerateSeed = 1;
    bool GenerateCoordinates = false; // generated places get a latitude and longitude
    struct Picture {
        std::string Path; // relative to the project folder, "/" or "\\" separated
        int Width = 0;
        int Height = 0;
    };
    std::vector<Picture> Pictures;
};

// Throws QVError naming the source and line for a statement it does not understand.
Project ParseDescription(std::string_view text, const std::string& sourceName);
Project ReadDescription(const std::string& path);
// The description at path with the tables of each overlay description, in order, in place of
// its tables of the same suffix.
Project ReadDescription(const std::string& path, const std::vector<std::string>& overlayPaths);

// Writes the project into folder (created when missing); returns the path of the .pjc (or of
// where it would be when the version is "none").
std::string WriteProject(const Project& project, const std::string& folder);

// The file name of a table of the project, e.g. "family_$.dbf".
std::string TableFileName(const Project& project, const std::string& suffix,
                          const std::string& extension = ".dbf");

} // namespace TMGFixture
