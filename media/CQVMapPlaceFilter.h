#pragma once

#include "platform/xml/XmlNode.h"

#include <functional>
#include <string>
#include <vector>

// The place filter of a map's events entry: every "place-filter" row (a place part, an
// operator and values separated by "||") must hold for a place to show. The rows are read
// once per entry and tested in C++ against the place's part texts, so no text of the project
// or the site file is ever run as script.
class CQVMapPlaceFilter {
public:
    static constexpr std::size_t MaxValues = 64;

    explicit CQVMapPlaceFilter(XmlNode entry);

    bool Empty() const { return m_rows.empty(); }
    // The rows as a line for the build log.
    std::string Describe() const;
    // partText gives the place's text of a place template such as "[L3]". Each template is
    // asked once per call.
    bool Passes(const std::function<std::string(const std::string& placeTemplate)>& partText) const;

private:
    enum class Op {
        Equals,
        NotEqual,
        Contains,
        NotContain,
        StartsWith,
        EndsWith,
        Empty,
        NotEmpty,
        Unknown
    };
    struct Row {
        std::string Token;
        std::string OpText;
        Op Operator = Op::Unknown;
        std::vector<std::string> Values;
    };
    static bool Holds(const Row& row, const std::string& text);

    std::vector<Row> m_rows;
};
