#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// Hashes std::string keys so that unordered maps declared with std::equal_to<> look them up
// by string_view: a lookup allocates nothing.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>()(text);
    }
};
