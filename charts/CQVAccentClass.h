#pragma once

#include "platform/xml/XmlNode.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The accent classes of a chart: each "accent" element of the chart item names the flag values
// it stands for ("v") and, optionally, a legend label ("n"). A person's accent-flag value maps
// to the number of the first accent that lists it; renderers write it as a class of the box
// (" accent" and the number), and the legend lists the named accents.
class CQVAccentClass {
public:
    static constexpr std::size_t MaxFlagValues = 256;
    static constexpr std::size_t MaxNamedAccents = 24;
    using LogError = std::function<void(const std::string&)>;

    // Reads the node's "accent" children. Flag values past the 256th character and named
    // accents past the 24th are left out, each with a message to logError when given.
    void Load(XmlNode chartItem, const LogError& logError = {});
    // prefix and the accent number of the flag value; "" when it is empty or no accent lists it.
    std::string GetClass(std::string_view prefix, std::string_view flagValue) const;
    int32_t NamedCount() const;
    // The label and the accent number (as text) of the i-th named accent, from 1.
    std::string AccentName(int32_t i) const;
    std::string AccentNumber(int32_t i) const;

private:
    std::string m_joinedValues;
    std::vector<uint8_t> m_accentAt; // accent number of each character of m_joinedValues
    std::vector<std::pair<std::string, int32_t>> m_named;
};
