#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CTMGTagTypes;

// The project's tag types in the forms the item dialogs list them.
namespace DialogTagTypes {

// The names of the types an events filter may select: every type but those of the Name,
// Father, Mother, History and Parent groups, sorted by name without regard to case.
std::vector<std::string> EventTypeNames(const CTMGTagTypes& types);

// Every type's name with its number, in the list's order.
std::vector<std::pair<std::string, int32_t>> NamesAndNumbers(const CTMGTagTypes& types);

} // namespace DialogTagTypes
