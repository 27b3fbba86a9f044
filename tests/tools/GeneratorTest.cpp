#include "tmg/CTMGLatLong.h"
#include "tools/tmgfixture/TMGFixture.h"
#include "tools/tmgfixture/TMGGenerator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

TMGFixture::Project Generated(bool coordinates) {
    TMGFixture::Project project;
    project.GenerateCoordinates = coordinates;
    TMGGenerator::GeneratePeople(project, 400, 7);
    return project;
}

std::vector<std::vector<std::string>> Values(const TMGFixture::Table& table) {
    std::vector<std::vector<std::string>> values;
    for (const auto& row : table.Rows)
        values.push_back(row.Values);
    return values;
}

// The place parts of a project as texts: dictionary numbers are replaced by the dictionary's
// text, since the coordinates take numbers of their own among the other parts' values.
std::vector<std::vector<std::string>> PlaceParts(const TMGFixture::Project& project,
                                                 bool withCoordinates) {
    std::map<std::string, std::string> dictionary;
    for (const auto& row : project.Tables.at("PD").Rows)
        dictionary[row.Values[0]] = row.Values[1];
    std::vector<std::vector<std::string>> parts;
    for (std::vector<std::string> values : Values(project.Tables.at("PPV"))) {
        if (values[2] == "9" && !withCoordinates)
            continue;
        values[1] = dictionary.at(values[1]);
        parts.push_back(values);
    }
    return parts;
}

} // namespace

// Coordinates are added without disturbing the rest: every other table, and every place part
// already there, stays as a project without them has it, so existing fixtures keep their output.
TEST(GeneratorTest, CoordinatesLeaveTheRestOfTheProjectAsItWas) {
    const TMGFixture::Project plain = Generated(false);
    const TMGFixture::Project located = Generated(true);
    ASSERT_EQ(plain.Tables.size(), located.Tables.size());
    for (const auto& [suffix, table] : plain.Tables) {
        if (suffix == "PPV" || suffix == "PD")
            continue;
        EXPECT_EQ(Values(table), Values(located.Tables.at(suffix))) << suffix;
    }
    EXPECT_EQ(PlaceParts(located, false), PlaceParts(plain, true));
}

// Every place has one latitude and longitude, readable as a position on the globe.
TEST(GeneratorTest, EveryPlaceHasAReadablePosition) {
    const TMGFixture::Project project = Generated(true);
    std::map<std::string, std::string> dictionary;
    for (const auto& row : project.Tables.at("PD").Rows)
        dictionary[row.Values[0]] = row.Values[1];
    std::set<std::string> located;
    for (const auto& row : project.Tables.at("PPV").Rows) {
        if (row.Values[2] != "9")
            continue;
        EXPECT_TRUE(located.insert(row.Values[0]).second) << "place " << row.Values[0];
        CTMGLatLong position;
        EXPECT_TRUE(position.Parse(dictionary.at(row.Values[1]))) << dictionary[row.Values[1]];
    }
    EXPECT_EQ(located.size(), project.Tables.at("P").Rows.size());
}
