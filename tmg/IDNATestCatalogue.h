#pragma once

#include <string>

// The program's catalogue of DNA tests as the DNA loader sees it: the identifier of the test
// that a name, as TMG records it, stands for.
class IDNATestCatalogue {
public:
    virtual ~IDNATestCatalogue() = default;
    // "" when no test of the catalogue has that key.
    virtual std::string GetIdByKey(const std::string& key) const = 0;
};
