/*
 * Reads the Y-DNA tests of the catalogue into a sorted list of names and ids, and picks a default
 * from it.
 */
#include "ui/dialogs/dna/CDnaTestList.h"

#include "media/CDNATests.h"

#include <algorithm>

std::vector<CDnaTestList::Test> CDnaTestList::ReadYDna(const std::filesystem::path& folder) {
    CDNATests catalogue;
    const XmlDocument& document = catalogue.Load(folder / "dna-tests.xml");
    std::vector<Test> tests;
    for (XmlNode test : document.Root().SelectNodes("//test-definition[@type='Y-DNA']")) {
        // A definition without a short name stays in the list with an empty one, which sorts
        // first.
        const XmlNode name = test.FirstChildElement("shortname");
        tests.push_back({name ? name.Text() : std::string(), {}});
    }
    std::stable_sort(tests.begin(), tests.end(),
                     [](const Test& a, const Test& b) { return a.ShortName < b.ShortName; });
    for (Test& test : tests)
        test.Id = catalogue.GetIdByShortName(test.ShortName);
    return tests;
}

// The first match in list order wins. For tests A and B, "B" gives B's id and "C" gives A's.
std::string CDnaTestList::DefaultId(const std::vector<Test>& tests, std::string_view shortName) {
    for (const Test& test : tests)
        if (test.ShortName == shortName)
            return test.Id;
    return tests.empty() ? std::string() : tests.front().Id;
}
