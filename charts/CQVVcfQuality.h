#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// What the chart's JPEG-quality dialog holds: ten entries from " 1 - Lowest" (10) to
// "10 - Highest" (100), the selected one and the quality. Setting a quality selects the entry
// of that value, or none when no entry has it (the quality is kept as set).
class CQVVcfQuality {
public:
    struct Entry {
        std::string_view Label;
        int32_t Value;
    };
    static constexpr std::array<Entry, 10> Entries = {{{" 1 - Lowest", 10},
                                                       {" 2 - Low", 20},
                                                       {" 3 - Low", 30},
                                                       {" 4 - Medium", 40},
                                                       {" 5 - Medium", 50},
                                                       {" 6 - Medium", 60},
                                                       {" 7 - High", 70},
                                                       {" 8 - High", 80},
                                                       {" 9 - High", 90},
                                                       {"10 - Highest", 100}}};
    static constexpr int NoEntry = -1;
    enum Result : int16_t { Open = 0, OK = 1, Cancel = 2 };

    int32_t Quality() const { return m_quality; }
    void SetQuality(int32_t quality);
    // The selected entry's index; NoEntry when none is selected.
    int Selected() const { return m_selected; }
    // The user chose an entry: its value becomes the quality.
    void Choose(int index);

    Result Outcome = Open;

private:
    int32_t m_quality = 80;
    int m_selected = 7;
};
