#pragma once

#include <cstdint>
#include <string>

// One of the File menu's preferences chosen from a short list: its value in the program key,
// the prompt and the choices of the "Choose" window, and how a stored value maps to a list
// position (the source category counts from 1, the others from 0).
struct CQVPreferenceChoice {
    const char* ValueName;
    const char* Prompt;
    const char* Choices; // "||"-separated
    int32_t FirstValue;  // the value stored for the first choice

    int PositionOf(int32_t value) const { return static_cast<int>(value - FirstValue); }
    int32_t ValueAt(int position) const { return position + FirstValue; }

    static const CQVPreferenceChoice SourceCategory;
    static const CQVPreferenceChoice DefaultEditor;
    static const CQVPreferenceChoice UserItemList;
};

inline constexpr CQVPreferenceChoice CQVPreferenceChoice::SourceCategory = {
    "Source Category", "Choose Source Category for TMG v4 datasets:", "Standard||Evidence!||Custom",
    1};
inline constexpr CQVPreferenceChoice CQVPreferenceChoice::DefaultEditor = {
    "HTML Editor", "Choose default editor for HTML properties:", "HTML Editor||Text Editor", 0};
inline constexpr CQVPreferenceChoice CQVPreferenceChoice::UserItemList = {
    "User Item List State",
    "Expand or collapse User Item List when opening User Item section:", "Expand||Collapse", 0};
