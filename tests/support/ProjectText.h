#pragma once

#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

// Texts of TMG project descriptions (tools/tmgfixture) for tests that vary a fixture project.

// The family project's description, tests/fixtures/family.tmgdesc.
inline std::string FamilyDescriptionText() {
    return ReadText(std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures/family.tmgdesc");
}

// Adds rows to a table of a project description, right after the table's column line. A table
// that is missing fails the test and leaves the text as it is.
inline std::string AddRows(std::string text, const std::string& table, const std::string& rows) {
    const size_t start = text.find("\ntable " + table + "\n");
    EXPECT_NE(start, std::string::npos) << table;
    if (start == std::string::npos)
        return text;
    const size_t columns = text.find('\n', text.find("columns", start));
    text.insert(columns + 1, rows);
    return text;
}

// The description with one person, name style and tag type numbered 2,147,483,647, the highest
// number a TMG table holds: tables read by number must follow the records that exist.
inline std::string AddFarNumbers(std::string text) {
    text = AddRows(std::move(text), "$",
                   "2147483647 | 2147483647 | 0 | 0 | F | N | | | 1 | N | | 0 | 0 | 20240101\n");
    text = AddRows(std::move(text), "ST",
                   "2147483647 | Far style | N | N | [SURNAME] ([GIVENNAME]) | | | | | 0 | Title, "
                   "Prefix, GivenName, SurnamePrefix, Surname, Suffix, OtherName, SortSurname, "
                   "SortGiven\n");
    return AddRows(std::move(text), "T",
                   "2147483647 | 99 | Far | Far | far | 0 | [L=ENGLISH][R=00001][P] went far\n");
}
