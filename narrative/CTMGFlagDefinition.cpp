#include "narrative/CTMGFlagDefinition.h"

#include "foundation/CStrings.h"
#include "platform/base/Utf8.h"

void CTMGFlagDefinition::Load(std::string_view text) {
    static const CStrings strings;
    m_keys.clear();
    m_texts.clear();
    std::vector<std::string> parts(2 * MaxPairs);
    const int count = strings.SplitUnescaped(text, parts, ",", 2 * MaxPairs);
    for (int i = 0; i < count; i += 2) {
        const std::string_view value = CStrings::Trim(parts[static_cast<std::size_t>(i)]);
        std::size_t pos = 0;
        // An empty value keeps its place with a key no flag can hold.
        m_keys += value.empty() ? char32_t(0xFFFF) : Utf8::Decode(value, pos);
        m_texts.emplace_back(i + 1 < count ? CStrings::Trim(parts[static_cast<std::size_t>(i + 1)])
                                           : "");
    }
}

std::string CTMGFlagDefinition::Lookup(std::string_view value) const {
    // The whole value is searched among the keys, as a text in a text; an empty value
    // therefore has no entry.
    if (!value.empty()) {
        const std::u32string wanted = Utf8::ToUtf32(value);
        const std::size_t at = m_keys.find(wanted);
        if (at != std::u32string::npos)
            return m_texts[at];
    }
    return std::string(value);
}
