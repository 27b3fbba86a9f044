#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The key that orders the boxes of a pedigree from top to bottom: the subject is "10"; a
// parent at generation g takes the first g - 2 characters of its child's key and "01" for a
// father or "21" for a mother. Compared character by character, every father's line comes
// above its child and every mother's line below.
class CTMGTreeSortKey {
public:
    static constexpr int32_t Father = 0;
    static constexpr int32_t Subject = 1;
    static constexpr int32_t Mother = 2;

    // No key for any other relation.
    static std::optional<std::string> MakeKey(int32_t generation, int32_t relation,
                                              std::string_view parentKey);
};
