#pragma once

#include "platform/xbase/TagDefinition.h"

#include <string_view>
#include <vector>

// The tables of a TMG project by suffix: their titles, which of them must have TMG's index
// file before a project is opened, and which get the program's own index set instead of
// TMG's tags (from TMG 5 on, and before).
namespace TMGTableCatalogue {

struct Entry {
    const char* Suffix;
    const char* Title;
    bool IndexFileRequired;
    bool OwnIndexFrom5;
    bool OwnIndexBefore5;
};

const std::vector<Entry>& Entries();
// The entry of a suffix (upper case), or nullptr.
const Entry* Find(std::string_view suffix);

// TMG's own tags of a table. TMG's ".cdx" files are never read (their keys use functions
// compiled into TMG); these definitions give the same orders from the table's fields, built
// in memory. Deleted records stay in them: readers test the deleted mark themselves.
std::vector<TagDefinition> TMGTags(std::string_view suffix);

} // namespace TMGTableCatalogue
