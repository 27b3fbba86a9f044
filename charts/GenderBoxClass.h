#pragma once

#include <string>
#include <string_view>

// The chart box class of a person's sex: "cfb" female, "cmb" male, "cub" neither or unknown.
inline std::string GenderBoxClass(std::string_view sex) {
    return sex == "F" ? "cfb" : sex == "M" ? "cmb" : "cub";
}

inline std::string GenderBoxClass(char sex) {
    return GenderBoxClass(std::string_view(&sex, 1));
}
