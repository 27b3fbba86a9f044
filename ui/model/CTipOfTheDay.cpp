/*
 * Steps through the tips of a text file one by one and keeps the 1-based number of the current one
 * in the user's settings. The constructor restores the number and LoadTips fills the list.
 * LoadTips has to come before NextTip, which on an empty list sets the number to 1 and stores
 * nothing.
 */
#include "ui/model/CTipOfTheDay.h"

#include "foundation/UserSettings.h"
#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

#include <fstream>

namespace {

constexpr const char* TipSetting = "Tips\\LastTip";

} // namespace

CTipOfTheDay::CTipOfTheDay(UserSettings& settings) : m_settings(settings) {
    m_number = m_settings.GetSettingLong(ProgramKey, "", TipSetting, 0);
}

bool CTipOfTheDay::LoadTips(const std::filesystem::path& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Each line is judged by itself, so a file may mix both encodings.
        m_tips.push_back(Utf8::IsValid(line) ? line : Windows1252::ToUtf8(line));
    }
    return true;
}

int32_t CTipOfTheDay::NextNumber(int32_t last, std::size_t count) {
    // With 5 tips, 4 gives 5, while 5 and 9 give 1.
    if (last < 0 || static_cast<std::size_t>(last) >= count)
        return 1;
    return last + 1;
}

void CTipOfTheDay::NextTip() {
    m_number = NextNumber(m_number, m_tips.size());
    DisplayCurrentTip();
}

void CTipOfTheDay::DisplayCurrentTip() {
    if (m_tips.empty())
        return;
    m_settings.SetSettingLong(ProgramKey, "", TipSetting, m_number);
}

std::string CTipOfTheDay::Text() const {
    if (m_number < 1 || static_cast<std::size_t>(m_number) > m_tips.size())
        return {};
    return m_tips[static_cast<std::size_t>(m_number) - 1];
}
