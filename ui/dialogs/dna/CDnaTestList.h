#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The Y-DNA tests of the DNA test catalogue "dna-tests.xml" as the DNA dialogs list them.
class CDnaTestList {
public:
    struct Test {
        std::string ShortName;
        std::string Id;
    };

    // The catalogue's Y-DNA tests in folder, sorted by short name (equal names keep the
    // catalogue's order), each with its id. A catalogue that cannot be read throws.
    static std::vector<Test> ReadYDna(const std::filesystem::path& folder);
    // The id of the test with that short name; the first test's when none has it, so that a
    // test is chosen whenever there is one; "" for no tests.
    static std::string DefaultId(const std::vector<Test>& tests, std::string_view shortName);
};
