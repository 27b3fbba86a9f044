/*
 * Turns a line-based text description into a Project in memory, and a Project into a folder of TMG
 * files. ReadDescription loads the text and ParseDescription fills the Project, with the latest
 * "table" and "columns" lines governing the rows after them. WriteProject adds generated people if
 * asked, puts each row into field order for DbfWriter, and then writes the picture, version and
 * project files. Table suffixes and column names are matched by exact comparison, so the parser
 * converts them to upper case. An unknown table fails while parsing, with its line number, but an
 * unknown column only in WriteProject, where the fields are known.
 */
#include "tools/tmgfixture/TMGFixture.h"

#include "platform/base/Ascii.h"
#include "platform/base/Text.h"
#include "platform/base/WholeFile.h"
#include "tools/tmgfixture/TMGGenerator.h"
#include "tools/tmgfixture/TMGSchema.h"
#include "tools/tmgfixture/TestPicture.h"

#include "platform/base/QVError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace TMGFixture {

namespace {

// Splits at unescaped bars and resolves the escapes of each cell.
std::vector<std::string> SplitRow(std::string_view line) {
    // There is at least one cell: an empty line gives one empty cell, and "a|" gives "a" and an
    // empty one.
    std::vector<std::string> cells;
    std::string raw;
    auto finish = [&]() {
        // Trimming comes before the escapes are resolved, so an escaped blank at the edge of a
        // cell survives: " \sx " becomes " x".
        std::string trimmed = std::string(Text::TrimAny(raw, " \t\r"));
        std::string cell;
        for (size_t i = 0; i < trimmed.size(); ++i) {
            if (trimmed[i] != '\\' || i + 1 == trimmed.size()) {
                cell += trimmed[i];
                continue;
            }
            char next = trimmed[++i];
            cell += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 's' ? ' ' : next;
        }
        cells.push_back(cell);
        raw.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        // Copies the escape as a pair, so that an escaped bar does not split the cell; finish
        // resolves it later. "a\|b|c" gives "a|b" and "c".
        if (line[i] == '\\' && i + 1 < line.size()) {
            raw += line[i];
            raw += line[++i];
        } else if (line[i] == '|') {
            finish();
        } else {
            raw += line[i];
        }
    }
    finish();
    return cells;
}

std::vector<std::string> Words(std::string_view text) {
    std::istringstream stream{std::string(text)};
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps "\r\n" in the text as given on every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file)
        throw QVError(-1, "cannot write " + path.string(), "TMGFixture");
}

} // namespace

Project ParseDescription(std::string_view text, const std::string& sourceName) {
    Project project;
    Table* table = nullptr;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    // Holds lineNumber by reference, so the message names the line being read. It always throws,
    // and the null checks on table below rely on that: the code after them uses the pointer.
    auto fail = [&](const std::string& what) {
        throw QVError(-1, sourceName + " line " + std::to_string(lineNumber) + ": " + what,
                      "TMGFixture.ParseDescription");
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string trimmed = std::string(Text::TrimAny(line, " \t\r"));
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        std::vector<std::string> words = Words(trimmed);
        const std::string keyword = words[0];
        std::string rest =
            std::string(Text::TrimAny(std::string_view(trimmed).substr(keyword.size()), " \t\r"));
        // Where a branch tests the word count, a line with another count falls through to the last
        // branch and is taken as a row.
        if (keyword == "project" && words.size() == 2) {
            project.Name = words[1];
        } else if (keyword == "version" && words.size() == 2) {
            project.Version = words[1];
        } else if (keyword == "format" && words.size() == 2) {
            if (words[1] != "vfp" && words[1] != "foxpro2")
                fail("format is vfp or foxpro2");
            project.Format =
                words[1] == "vfp" ? DbfWriter::Format::VisualFoxPro : DbfWriter::Format::FoxPro2;
        } else if (keyword == "names" && words.size() == 2) {
            project.UpperCaseNames = words[1] == "upper";
        } else if (keyword == "pjc" && words.size() >= 3) {
            // The entry is the rest of the line after the section name, inner blanks included:
            // "pjc Sec Key=a b" stores "Sec" and "Key=a b".
            project.PjcEntries.emplace_back(
                words[1], std::string(Text::TrimAny(rest.substr(words[1].size()), " \t\r")));
        } else if (keyword == "flag" && words.size() == 3) {
            project.PersonFlags.push_back(
                {Ascii::Upper(words[1]), 'C', static_cast<uint32_t>(std::stoul(words[2])), 0});
        } else if (keyword == "generate" &&
                   (words.size() == 3 || (words.size() == 4 && words[3] == "coordinates"))) {
            project.GeneratePeople = std::stoi(words[1]);
            project.GenerateSeed = static_cast<uint32_t>(std::stoul(words[2]));
            project.GenerateCoordinates = words.size() == 4;
        } else if (keyword == "picture" && words.size() == 4) {
            project.Pictures.push_back({words[1], std::stoi(words[2]), std::stoi(words[3])});
        } else if (keyword == "tmgversion" && words.size() >= 2) {
            project.TmgVersionLine = rest;
        } else if (keyword == "layout" && words.size() >= 3) {
            std::string suffix = Ascii::Upper(words[1]);
            const auto& all = TMGSchema::Suffixes();
            if (std::find(all.begin(), all.end(), suffix) == all.end())
                fail("unknown table " + words[1]);
            project.Layouts[suffix] =
                Ascii::Upper(std::string(Text::TrimAny(rest.substr(words[1].size()), " \t\r")));
        } else if (keyword == "omit-cdx" || keyword == "omit-table") {
            for (size_t i = 1; i < words.size(); ++i)
                (keyword == "omit-cdx" ? project.OmitIndexFiles : project.OmitTables)
                    .insert(Ascii::Upper(words[i]));
        } else if (keyword == "table" && words.size() == 2) {
            std::string suffix = Ascii::Upper(words[1]);
            const auto& all = TMGSchema::Suffixes();
            if (std::find(all.begin(), all.end(), suffix) == all.end())
                fail("unknown table " + words[1]);
            // Naming a table again returns to the same entry, so its further rows are appended.
            table = &project.Tables[suffix];
        } else if (keyword == "columns") {
            if (!table)
                fail("columns before any table");
            table->Columns.clear();
            for (const std::string& column : SplitRow(rest))
                table->Columns.push_back(Ascii::Upper(column));
        } else {
            if (!table || table->Columns.empty())
                fail("a row outside a table with columns: " + trimmed);
            DbfWriter::Row row;
            std::string_view body = trimmed;
            // Only an unescaped star at the start marks a deleted row: "*5|Ann" is a deleted row
            // with the values "5" and "Ann", while "\*5|Ann" is a live row whose first value is
            // "*5".
            if (body[0] == '*') {
                row.Deleted = true;
                body.remove_prefix(1);
            }
            row.Values = SplitRow(body);
            // WriteProject indexes the values by column position, so a row must have exactly one
            // cell for each column.
            if (row.Values.size() != table->Columns.size())
                fail("the row has " + std::to_string(row.Values.size()) + " values for " +
                     std::to_string(table->Columns.size()) + " columns");
            table->Rows.push_back(std::move(row));
        }
    }
    return project;
}

Project ReadDescription(const std::string& path) {
    const std::optional<std::string> text = WholeFile::Read(path);
    if (!text)
        throw QVError(-1, "cannot read " + path, "TMGFixture.ReadDescription");
    return ParseDescription(*text, path);
}

// An overlay replaces each table it describes as a whole, columns and rows, and a later overlay
// wins over an earlier one. Its other settings are ignored.
Project ReadDescription(const std::string& path, const std::vector<std::string>& overlayPaths) {
    Project project = ReadDescription(path);
    for (const std::string& overlayPath : overlayPaths)
        for (auto& [suffix, table] : ReadDescription(overlayPath).Tables)
            project.Tables[suffix] = std::move(table);
    return project;
}

// The case change covers the project name too: "Demo" with suffix "X" and ".cdx" gives
// "demo_x.cdx" or "DEMO_X.CDX".
std::string TableFileName(const Project& project, const std::string& suffix,
                          const std::string& extension) {
    std::string name = project.Name + "_" + suffix + extension;
    return project.UpperCaseNames ? Ascii::Upper(name) : Ascii::Lower(name);
}

std::string WriteProject(const Project& given, const std::string& folder) {
    namespace fs = std::filesystem;
    // Generated people go into a copy, which leaves the caller's project unchanged. The copy's own
    // count is cleared, so it no longer asks for generation.
    Project generated;
    if (given.GeneratePeople > 0) {
        generated = given;
        generated.GeneratePeople = 0;
        TMGGenerator::GeneratePeople(generated, given.GeneratePeople, given.GenerateSeed);
    }
    const Project& project = given.GeneratePeople > 0 ? generated : given;
    fs::create_directories(folder);
    for (const std::string& suffix : TMGSchema::Suffixes()) {
        if (project.OmitTables.count(suffix))
            continue;
        // A layout from the description takes the place of the schema's fields, and the person
        // flags are then not passed on for that table.
        auto layout = project.Layouts.find(suffix);
        std::vector<DbfWriter::Field> fields = layout != project.Layouts.end()
                                                   ? TMGSchema::FieldsFromLayout(layout->second)
                                                   : TMGSchema::Fields(suffix, project.PersonFlags);
        DbfWriter writer(project.Format, fields);
        auto it = project.Tables.find(suffix);
        if (it != project.Tables.end()) {
            const Table& table = it->second;
            std::vector<int> positions;
            // Columns may come in any order and leave fields out. With fields A, B, C and columns
            // C, A the positions are 2 and 0, so the row "x|y" is stored as "y", blank, "x".
            for (const std::string& column : table.Columns) {
                auto field = std::find_if(fields.begin(), fields.end(),
                                          [&](const auto& f) { return f.Name == column; });
                if (field == fields.end())
                    throw QVError(-1, "table " + suffix + " has no field " + column,
                                  "TMGFixture.WriteProject");
                positions.push_back(static_cast<int>(field - fields.begin()));
            }
            for (const DbfWriter::Row& given : table.Rows) {
                DbfWriter::Row row;
                row.Deleted = given.Deleted;
                row.Values.assign(fields.size(), std::string());
                for (size_t i = 0; i < positions.size(); ++i)
                    row.Values[static_cast<size_t>(positions[i])] = given.Values[i];
                writer.AddRow(std::move(row));
            }
        }
        // Also reached for tables the description does not mention, which are written without
        // rows.
        writer.Write((fs::path(folder) / TableFileName(project, suffix)).string());
        if (!project.OmitIndexFiles.count(suffix))
            WriteText(fs::path(folder) / TableFileName(project, suffix, ".cdx"), "");
    }
    for (const Project::Picture& picture : project.Pictures)
        TestPicture::Write(fs::path(folder) / TestPicture::RelativePath(picture.Path),
                           picture.Width, picture.Height);
    if (!project.TmgVersionLine.empty()) {
        std::string tmgName = project.Name + "__.tmg";
        // Unlike the table files, the .tmg and .pjc files keep the project name's own case unless
        // upper case is asked for: "Demo" gives "Demo__.tmg" or "DEMO__.TMG".
        WriteText(fs::path(folder) / (project.UpperCaseNames ? Ascii::Upper(tmgName) : tmgName),
                  project.TmgVersionLine + "\r\n");
    }
    std::string pjcName = project.Name + "__.pjc";
    if (project.UpperCaseNames)
        pjcName = Ascii::Upper(pjcName);
    fs::path pjc = fs::path(folder) / pjcName;
    // Version "none" leaves the project file out, but its path is still returned.
    if (project.Version != "none") {
        std::string text = "[Stamp]\r\nPjcVersion=" + project.Version + "\r\n";
        std::string section;
        for (const auto& [name, entry] : project.PjcEntries) {
            // A heading is written when the section name changes, so entries of one section should
            // stand together: A, A, B gives two headings, but A, B, A gives three.
            if (name != section) {
                text += "[" + name + "]\r\n";
                section = name;
            }
            text += entry + "\r\n";
        }
        WriteText(pjc, text);
    }
    return pjc.string();
}

} // namespace TMGFixture
