/*
 * Turns the project's tag types into lists for the item dialogs. Both functions walk the slots
 * from 1 and look up each slot's type number, by which name and group are then found.
 * EventTypeNames also filters by group and sorts.
 */
#include "ui/model/DialogTagTypes.h"

#include "platform/base/Ascii.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>

namespace {

bool IsEventGroup(int32_t group) {
    switch (group) {
    case CTMGTagTypes::GroupName:
    case CTMGTagTypes::GroupFather:
    case CTMGTagTypes::GroupMother:
    case CTMGTagTypes::GroupHistory:
    case CTMGTagTypes::GroupParent:
        return false;
    // A group not named above counts as an event group, so a new one shows up in the filter by
    // default.
    default:
        return true;
    }
}

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned, so bytes above 127 sort after the ASCII letters whether or not
        // char is signed.
        return static_cast<unsigned char>(Ascii::Lower(x)) <
               static_cast<unsigned char>(Ascii::Lower(y));
    });
}

} // namespace

namespace DialogTagTypes {

// Slot 0 of the list never holds a type.
std::vector<std::string> EventTypeNames(const CTMGTagTypes& types) {
    std::vector<std::string> names;
    for (int slot = 1; slot < types.GetCount(); ++slot) {
        const int32_t type = types.GetTypeByIndex(slot);
        if (IsEventGroup(types.GetGroup(type)))
            names.push_back(types.GetName(type));
    }
    // Stable, so names differing only in case keep their list order.
    std::stable_sort(names.begin(), names.end(), LessNoCase);
    return names;
}

std::vector<std::pair<std::string, int32_t>> NamesAndNumbers(const CTMGTagTypes& types) {
    std::vector<std::pair<std::string, int32_t>> list;
    for (int slot = 1; slot < types.GetCount(); ++slot) {
        const int32_t type = types.GetTypeByIndex(slot);
        list.emplace_back(types.GetName(type), type);
    }
    return list;
}

} // namespace DialogTagTypes
