/*
 * Reads the place-filter rows of an entry into memory and tests places against them. The
 * constructor fills m_rows, and no method changes them afterwards; Describe turns the same rows
 * back into text. Passes joins the rows with "and", while Holds joins the values inside one row
 * with "or", except that the negated operators want no value to match. The caller supplies the
 * place's texts through a callback, keyed by the token that PartToken built.
 */
#include "media/CQVMapPlaceFilter.h"

#include "foundation/TextToolkit.h"
#include "sitedef/XmlDoc.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// "L3 - City" gives "[L3]", "L10 - Temple" gives "[L10]".
std::string PartToken(const std::string& field) {
    // Three characters cover one-digit and two-digit parts: "L3 - City" leaves "L3 ", which trims
    // to "L3".
    std::string token = std::string(Text::TrimBlanks(field.substr(0, 3)));
    for (char& c : token)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return "[" + token + "]";
}

// With most above 0 there is at least one value, as an empty text gives one empty value. Text
// after the last permitted value is dropped.
std::vector<std::string> SplitValues(const std::string& text, std::size_t most) {
    std::vector<std::string> values;
    std::size_t start = 0;
    while (values.size() < most) {
        const std::size_t bar = text.find("||", start);
        values.push_back(text.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 2;
    }
    return values;
}

} // namespace

CQVMapPlaceFilter::CQVMapPlaceFilter(XmlNode entry) {
    static const std::pair<const char*, Op> Operators[] = {
        {"Equals", Op::Equals},          {"Does Not Equal", Op::NotEqual},
        {"Contains", Op::Contains},      {"Does Not Contain", Op::NotContain},
        {"Starts With", Op::StartsWith}, {"Ends With", Op::EndsWith},
        {"Is Empty", Op::Empty},         {"Is Not Empty", Op::NotEmpty}};
    for (XmlNode filter : XmlDoc::Children(entry, "place-filter")) {
        Row row;
        row.Token = PartToken(XmlDoc::ChildText(filter, "f"));
        row.OpText = XmlDoc::ChildText(filter, "o");
        // Names are compared exactly, so another spelling or case leaves Operator at Unknown, and
        // Holds then fails the row.
        for (const auto& [name, op] : Operators)
            if (row.OpText == name)
                row.Operator = op;
        row.Values = SplitValues(XmlDoc::ChildText(filter, "v"), MaxValues);
        m_rows.push_back(std::move(row));
    }
}

std::string CQVMapPlaceFilter::Describe() const {
    std::string text;
    for (const Row& row : m_rows) {
        if (!text.empty())
            text += " And ";
        text += "(" + row.Token + " " + row.OpText;
        if (row.Operator != Op::Empty && row.Operator != Op::NotEmpty) {
            std::string values;
            // The first value brings the opening quote: Rome and Oslo give "Rome||Oslo" inside one
            // pair of quotes.
            for (const std::string& value : row.Values)
                values += (values.empty() ? "\"" : "||") + value;
            text += " " + values + "\"";
        }
        text += ")";
    }
    return text;
}

bool CQVMapPlaceFilter::Holds(const Row& row, const std::string& text) {
    const auto any = [&](auto test) {
        return std::any_of(row.Values.begin(), row.Values.end(), test);
    };
    // As a search in a text: an empty value is found in any text but the empty one.
    const auto contains = [&](const std::string& v) {
        return !text.empty() && text.find(v) != std::string::npos;
    };
    switch (row.Operator) {
    case Op::Equals:
        return any([&](const std::string& v) { return text == v; });
    case Op::NotEqual:
        return !any([&](const std::string& v) { return text == v; });
    case Op::Contains:
        return any(contains);
    case Op::NotContain:
        return !any(contains);
    case Op::StartsWith:
        // Unlike contains above, an empty value matches here even when the text is empty.
        return any([&](const std::string& v) { return text.starts_with(v); });
    case Op::EndsWith:
        return any([&](const std::string& v) { return text.ends_with(v); });
    case Op::Empty:
        return text.empty();
    case Op::NotEmpty:
        return !text.empty();
    case Op::Unknown:
        break;
    }
    // An operator this program does not know cannot be met: the row shows no place.
    return false;
}

bool CQVMapPlaceFilter::Passes(
    const std::function<std::string(const std::string& placeTemplate)>& partText) const {
    // A text is fetched when a row first needs it, so rows after a failing one ask for nothing.
    // Without rows the place passes.
    std::map<std::string, std::string> texts;
    for (const Row& row : m_rows) {
        auto found = texts.find(row.Token);
        if (found == texts.end())
            found = texts.emplace(row.Token, partText(row.Token)).first;
        if (!Holds(row, found->second))
            return false;
    }
    return true;
}
