#include "foundation/CSetString.h"

#include <algorithm>

namespace {
constexpr std::size_t InitialCapacity = 8;
}

CSetString::CSetString() {
    m_items.reserve(InitialCapacity);
}

int32_t CSetString::IndexOf(std::string_view text) const {
    const auto found = std::find(m_items.begin(), m_items.end(), text);
    return found == m_items.end() ? -1 : static_cast<int32_t>(found - m_items.begin());
}

int32_t CSetString::Add(std::string text) {
    m_items.push_back(std::move(text));
    return Count() - 1;
}

int32_t CSetString::AddUnique(std::string_view text) {
    const int32_t index = IndexOf(text);
    return index >= 0 ? index : Add(std::string(text));
}
