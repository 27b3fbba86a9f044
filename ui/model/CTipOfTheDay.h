#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class UserSettings;

// The tips of "Tips.txt", one a line, and the number of the tip last shown, kept in the
// user's settings so that each opening of the window shows the next tip.
class CTipOfTheDay {
public:
    static constexpr const char* FileName = "Tips.txt";
    static constexpr const char* NotFoundText = "Tips.txt file not found.";

    // Reads the stored number (0 before the first run).
    explicit CTipOfTheDay(UserSettings& settings);

    // Appends every line of the file to the list; false when the path is empty or names no
    // file. The file is ANSI; a file that is already UTF-8 is taken as it is.
    bool LoadTips(const std::filesystem::path& path);
    // Advances to the following tip, wrapping after the last, and shows it.
    void NextTip();
    // Stores the current number; nothing happens while the list is empty.
    void DisplayCurrentTip();

    int32_t Number() const { return m_number; }
    std::size_t Count() const { return m_tips.size(); }
    // The current tip's text; "" while the list is empty or before the first NextTip.
    std::string Text() const;

    // The number after last among count tips: 1 after the last, and also after a number
    // outside 1..count (a stored value changed by hand).
    static int32_t NextNumber(int32_t last, std::size_t count);

private:
    UserSettings& m_settings;
    std::vector<std::string> m_tips;
    int32_t m_number = 0;
};
