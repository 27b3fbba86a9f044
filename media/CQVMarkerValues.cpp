/*
 * Builds a table of marker values and derives further rows and HTML pieces from it. AddRow takes a
 * result from the loader as XML, has ReadResultValues convert it when it belongs to another test,
 * and stores the texts through Append, which gives the row one value per marker. AddModalRow and
 * CompareRows work on these stored texts and append their results to the same m_rows. The display
 * methods read the rows by index, and ReadNumber decides throughout what counts as a number.
 */
#include "media/CQVMarkerValues.h"

#include "foundation/CStrings.h"
#include "foundation/TextToolkit.h"
#include "media/CDNATests.h"
#include "platform/base/QVError.h"
#include "platform/xml/XmlDocument.h"
#include "tmg/CTMGDNALoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

constexpr std::size_t RowGrowth = 128;
// Shared by SetParts and GetValueText; further parts of a set are ignored.
constexpr std::size_t MaxSetParts = 128;
constexpr std::size_t MaxModalNumbers = 256;
// The position is the marker number: 0 shows as "_", 1 as "a", 26 as "z", 27 as "A" and 52 as "Z".
constexpr std::string_view Letters = "_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool IsSet(std::string_view text) {
    return !text.empty() && text.front() == '{';
}

// The blank-separated parts of a set text (braces and commas taken as blanks), at most 128.
std::vector<std::string> SetParts(std::string_view text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '{' || c == '}' || c == ',' || c == ' ') {
            if (!part.empty() && parts.size() < MaxSetParts)
                parts.push_back(std::move(part));
            // The string may just have been moved from, so it is cleared before it collects the
            // next part.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty() && parts.size() < MaxSetParts)
        parts.push_back(std::move(part));
    return parts;
}

// "{13,14}" for several numbers, "13" for one.
std::string NumbersText(const std::vector<int64_t>& numbers) {
    if (numbers.size() == 1)
        return std::to_string(numbers.front());
    std::string text = "{";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i ? "," : "") + std::to_string(numbers[i]);
    return text + "}";
}

// The most frequent of the tallied numbers, ascending when several tie.
std::vector<int64_t> MostFrequent(const std::map<int64_t, int32_t>& counts) {
    // The map is ordered by number, so ties come out ascending, as a set text requires. Without
    // counts the list is empty, and callers check for that before they call NumbersText.
    int32_t highest = 0;
    for (const auto& [number, count] : counts)
        highest = std::max(highest, count);
    std::vector<int64_t> numbers;
    for (const auto& [number, count] : counts)
        if (count == highest)
            numbers.push_back(number);
    return numbers;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    const CStrings strings;
    return strings.LowerCase(text).find(strings.LowerCase(part)) != std::string::npos;
}

} // namespace

// The syntax is checked by hand before strtod runs, because strtod alone would also take
// hexadecimal, "inf" and "nan" and would stop quietly at trailing text. "13", "-1.5" and "1e2"
// pass; ".", "1e" and "13a" do not.
std::optional<int64_t> CQVMarkerValues::ReadNumber(std::string_view text) {
    const std::string number = std::string(Text::TrimBlanks(text));
    // Digits with an optional sign, decimal point and exponent; nothing else.
    std::size_t pos = 0;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
        ++pos;
    std::size_t digits = 0;
    while (pos < number.size() && std::isdigit(static_cast<unsigned char>(number[pos])))
        ++pos, ++digits;
    if (pos < number.size() && number[pos] == '.') {
        ++pos;
        while (pos < number.size() && std::isdigit(static_cast<unsigned char>(number[pos])))
            ++pos, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (pos < number.size() && (number[pos] == 'e' || number[pos] == 'E')) {
        ++pos;
        if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
            ++pos;
        std::size_t exponent = 0;
        while (pos < number.size() && std::isdigit(static_cast<unsigned char>(number[pos])))
            ++pos, ++exponent;
        if (exponent == 0)
            return std::nullopt;
    }
    if (pos != number.size())
        return std::nullopt;
    const double value = std::strtod(number.c_str(), nullptr);
    // Below this bound a double still holds whole numbers exactly and the cast to int64_t cannot
    // overflow. An exponent such as "1e400" becomes infinite and is refused too.
    if (!std::isfinite(value) || std::fabs(value) > 9e15)
        return std::nullopt;
    return static_cast<int64_t>(std::nearbyint(value)); // the default rounding: half to even
}

// Needs the catalogue to be set, else the marker count is 0. Rows already added are not resized,
// so call it before the first row. If MarkerCount throws, the former test and count both stay.
void CQVMarkerValues::SetTest(const std::string& testId) {
    m_markerCount = m_tests ? m_tests->MarkerCount(testId) : 0;
    m_testId = testId;
}

const std::string& CQVMarkerValues::Value(int32_t row, int32_t marker) const {
    // Both lookups use at(), so a wrong row or marker throws std::out_of_range; a negative index
    // becomes a huge one and throws as well.
    return At(row).Values.at(static_cast<std::size_t>(marker));
}

// Makes the row exactly m_markerCount long, which the unchecked indexing elsewhere relies on;
// missing values become empty texts. Growing m_rows can move the rows, so references into them do
// not survive this call.
int32_t CQVMarkerValues::Append(Row row) {
    row.Values.resize(static_cast<std::size_t>(m_markerCount));
    if (m_rows.size() == m_rows.capacity())
        m_rows.reserve(m_rows.size() + RowGrowth);
    m_rows.push_back(std::move(row));
    return RowCount() - 1;
}

std::vector<std::string> CQVMarkerValues::ReadResultValues(XmlDocument& work,
                                                           const std::string& testId) const {
    if (testId != m_testId) {
        // Names the table's test as the target for the style sheet, so it must be set before
        // Transform.
        work.Root().FirstChildElement("test-result").SetAttribute("to", m_testId);
        const XsltStylesheet* convert = m_tests ? m_tests->ConvertTemplate() : nullptr;
        if (!convert)
            throw QVError(-1,
                          "Error creating XSL processor: the DNA test catalogue has no "
                          "convert.xsl to show a result of test \"" +
                              testId + "\" as test \"" + m_testId + "\"",
                          "CQVMarkerValues.AddRow");
        std::string output;
        try {
            output = convert->Transform(work);
        } catch (const XsltError& error) {
            throw QVError(-1, std::string("Error creating XSL processor: ") + error.what(),
                          "CQVMarkerValues.AddRow");
        }
        try {
            work = XmlDocument::LoadText(output);
        } catch (const XmlParseError&) {
            work = XmlDocument(); // output that does not parse holds no values
        }
    }
    std::vector<std::string> values;
    for (XmlNode value : work.Node().SelectNodes("//mv")) {
        const std::string text = std::string(Text::TrimBlanks(value.Text()));
        // Blank elements become "0", the text for no value, so that positions still match the
        // markers.
        values.push_back(text.empty() ? "0" : text);
    }
    return values;
}

int32_t CQVMarkerValues::AddRow(int32_t personNo, const std::string& testId, bool descendant) {
    // FindTest must succeed first: the XML and the loader fields copied further down are read from
    // the loader after this call.
    if (!m_loader || !m_tests || !m_loader->FindTest(*m_tests, personNo, testId))
        return -1;
    XmlDocument work;
    m_loader->WriteTestResultXML(work.Node().AddElement("document"), 1, testId, 0);
    Row row;
    // The extra fields as the result holds them, names matched ignoring case.
    const CStrings strings;
    // Read before ReadResultValues, which may replace the whole document with the converted one.
    // The first non-empty field of each name wins.
    for (XmlNode field : work.Node().SelectNodes("/document/test-result/field")) {
        const std::string name = strings.LowerCase(field.Attribute("name").value_or(""));
        if (name == "predicted haplogroup" && row.Predicted.empty())
            row.Predicted = field.Text();
        else if (name == "confirmed haplogroup" && row.Confirmed.empty())
            row.Confirmed = field.Text();
    }
    std::vector<std::string> values = ReadResultValues(work, testId);
    if (values.empty())
        return -1;
    row.PersonNo = personNo;
    row.Descendant = descendant;
    row.ShowName = m_loader->ShowName;
    row.KitNumber = m_loader->KitNumber;
    row.NameRec = m_loader->NameRec;
    row.Comments = m_loader->Comments;
    // Values beyond the table's markers are cut here, and Append fills up a shorter result.
    values.resize(std::min(values.size(), static_cast<std::size_t>(m_markerCount)));
    row.Values = std::move(values);
    return Append(std::move(row));
}

CSetLong CQVMarkerValues::GetAllMarkers() const {
    CSetLong markers;
    for (int32_t marker = 0; marker < m_markerCount; ++marker)
        markers.Add(marker);
    return markers;
}

CSetLong CQVMarkerValues::GetVaryingMarkers() const {
    CSetLong markers;
    for (int32_t marker = 0; marker < m_markerCount; ++marker) {
        // The first known value of a descendant is the yardstick; one different text is enough to
        // mark the marker. Values are compared as texts, so "13" and "13.0" count as different.
        const std::string* first = nullptr;
        for (const Row& row : m_rows) {
            const std::string& value = row.Values[static_cast<std::size_t>(marker)];
            if (!row.Descendant || value == "0")
                continue;
            if (!first) {
                first = &value;
            } else if (*first != value) {
                markers.Add(marker);
                break;
            }
        }
    }
    return markers;
}

int32_t CQVMarkerValues::AddModalRow(const std::optional<CSetLong>& rows) {
    // The rows are chosen before the modal row is appended. That row is not marked as a
    // descendant, so later modal rows and GetVaryingMarkers pass over it.
    std::vector<int32_t> considered;
    for (int32_t row = 0; row < RowCount(); ++row)
        if (m_rows[static_cast<std::size_t>(row)].Descendant && (!rows || rows->Contains(row)))
            considered.push_back(row);
    Row modal;
    modal.Values.resize(static_cast<std::size_t>(m_markerCount));
    for (int32_t marker = 0; marker < m_markerCount; ++marker) {
        std::map<int64_t, int32_t> counts;
        for (int32_t row : considered) {
            const std::string& value = Value(row, marker);
            const std::optional<int64_t> number = value == "0" ? std::nullopt : ReadNumber(value);
            // A stored set such as "{13,14}" is not a number and is skipped. Once 256 different
            // numbers are tallied, new ones are ignored while known ones still count.
            if (!number || (counts.size() == MaxModalNumbers && !counts.contains(*number)))
                continue;
            ++counts[*number];
        }
        // Values 13, 13 and 14 give "13"; 13 and 14 alone tie and give "{13,14}".
        modal.Values[static_cast<std::size_t>(marker)] =
            counts.empty() ? "0" : NumbersText(MostFrequent(counts));
    }
    return Append(std::move(modal));
}

int32_t CQVMarkerValues::CompareRows(int32_t a, int32_t b, bool inPlace, int32_t mode) {
    // A new row is appended before references are taken below, as Append may move the rows. In
    // place, row a is overwritten.
    const int32_t result = inPlace ? a : Append(Row{});
    for (int32_t marker = 0; marker < m_markerCount; ++marker) {
        const std::string x = Value(a, marker);
        const std::string y = Value(b, marker);
        std::string& target = m_rows[static_cast<std::size_t>(result)].Values[marker];
        // For a mode other than 0 and 1, differing markers keep what the target holds: a's value
        // in place, an empty text in a new row.
        if (x == y)
            target = x;
        else if (mode == 0)
            target = MergeValues(x, y);
        else if (mode == 1)
            target = ResolveValue(y, x);
    }
    return result;
}

std::string CQVMarkerValues::MergeValues(const std::string& x, const std::string& y) {
    if (x == "0")
        return y;
    if (y == "0")
        return x;
    if (IsSet(x) || IsSet(y))
        return MergeValueSets(x, y);
    const std::optional<int64_t> nx = ReadNumber(x);
    const std::optional<int64_t> ny = ReadNumber(y);
    // Ordered as numbers: 9 and 10 give "{9,10}", where a text comparison would put 10 first.
    // Equal texts do not get here from CompareRows, which copies them directly.
    if (nx && ny)
        return *nx < *ny ? "{" + x + "," + y + "}" : "{" + y + "," + x + "}";
    return x < y ? "{" + x + "," + y + "}" : "{" + y + "," + x + "}";
}

std::string CQVMarkerValues::MergeValueSets(const std::string& x, const std::string& y) {
    std::map<int64_t, int32_t> counts;
    // Numbers found on both sides outvote the others: "{13,14}" with "14" counts 14 twice and
    // gives "14", while "{13,14}" with "15" is a tie and gives "{13,14,15}".
    for (const std::string& part : SetParts(x + " " + y))
        if (std::optional<int64_t> number = ReadNumber(part))
            ++counts[*number];
    // Two texts without a number have nothing to merge: the first stands.
    return counts.empty() ? x : NumbersText(MostFrequent(counts));
}

std::string CQVMarkerValues::ResolveValue(const std::string& y, const std::string& x) {
    if (y == "0")
        return x;
    if (x == "0")
        return y;
    // A single value picks its member out of the set: "{13,14}" with y "14" becomes "14". With y
    // "15", or y itself a set, x stays.
    if (IsSet(x) && !IsSet(y) && SetContainsValue(y, x))
        return y;
    return x;
}

bool CQVMarkerValues::SetContainsValue(const std::string& y, const std::string& x) {
    const std::optional<int64_t> wanted = ReadNumber(y);
    if (!wanted)
        return false;
    for (const std::string& part : SetParts(x))
        if (ReadNumber(part) == wanted)
            return true;
    return false;
}

std::string CQVMarkerValues::GetValueText(int32_t row, int32_t marker) const {
    const std::string text = std::string(Text::TrimBlanks(Value(row, marker)));
    // A missing value (a result shorter than its test) stays blank in either form.
    if (!AlphabeticDisplay || text.empty())
        return text;
    std::vector<std::string> parts;
    if (IsSet(text)) {
        std::string inner;
        for (char c : text)
            if (c != '{' && c != '}')
                inner += c;
        std::size_t start = 0;
        // Splits at commas alone, unlike SetParts, so blanks inside a part and empty parts are
        // kept.
        while (parts.size() < MaxSetParts) {
            const std::size_t comma = inner.find(',', start);
            parts.push_back(std::string(Text::TrimBlanks(inner.substr(start, comma - start))));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    } else {
        parts.push_back(text);
    }
    std::string shown;
    for (const std::string& part : parts) {
        const std::optional<int64_t> number = ReadNumber(part);
        // Numbers without a letter stay readable in braces: 13 shows as "m", but 60 as "{60}". The
        // set "{13,14}" becomes "{mn}".
        if (number && *number >= 0 && *number < static_cast<int64_t>(Letters.size()))
            shown += Letters[static_cast<std::size_t>(*number)];
        else
            shown += "{" + (number ? std::to_string(*number) : part) + "}";
    }
    return parts.size() > 1 ? "{" + shown + "}" : shown;
}

bool CQVMarkerValues::MatchesModal(const CSetString& modalTexts, int32_t row,
                                   int32_t marker) const {
    // Without modal texts there is nothing to differ from, so the value counts as matching.
    if (modalTexts.Count() == 0)
        return true;
    const std::string shown = GetValueText(row, marker);
    const std::string modal = marker < modalTexts.Count() ? modalTexts.Item(marker) : "";
    // "_" and "0" are how a missing value shows in the two display forms; it is not reported as a
    // difference.
    if (shown == modal || shown == "_" || shown == "0")
        return true;
    if (!IsSet(modal))
        return false;
    if (AlphabeticDisplay)
        return ContainsIgnoringCase(modal, shown);
    // Blanks on both sides make whole numbers match: "{13,14}" becomes " 13 14 ", which holds " 13
    // " but not " 3 ".
    std::string blanks = modal;
    std::replace_if(
        blanks.begin(), blanks.end(), [](char c) { return c == '{' || c == '}' || c == ','; }, ' ');
    return ContainsIgnoringCase(blanks, " " + shown + " ");
}

int32_t CQVMarkerValues::TestedMarkerCount(int32_t row) const {
    const std::vector<std::string>& values = At(row).Values;
    // Searches from the end: for "13", "0", "14", "0", "0" it stops at index 2 and returns 3. Sets
    // and other non-numbers count as tested.
    for (int32_t marker = m_markerCount - 1; marker >= 0; --marker) {
        const std::optional<int64_t> number = ReadNumber(values[static_cast<std::size_t>(marker)]);
        if (!number || *number > 0)
            return marker + 1;
    }
    // A row holding nothing but zeros shows the full marker count, not 0.
    return m_markerCount;
}

std::string CQVMarkerValues::HeadingVertical(int32_t marker, const std::string& tag,
                                             bool highlight) const {
    const XmlNode test = m_tests ? m_tests->FindById(m_testId) : XmlNode();
    if (!test)
        return "";
    // The catalogue numbers markers from 1, the table from 0.
    const std::string seq = std::to_string(marker + 1);
    XmlNode definition = test.FirstChildElement("mr");
    while (definition && definition.Attribute("seq").value_or("") != seq)
        definition = definition.NextSiblingElement("mr");
    const std::string markerId = definition ? definition.Attribute("mkid").value_or("") : "";
    if (markerId.empty())
        return "";
    const XmlNode presentation = m_tests->FindPresentation(markerId);
    if (!presentation)
        throw QVError(-1, "mp element for mkid=\"" + markerId + "\" not found",
                      "CQVMarkerValues.HeadingVertical");

    const CStrings strings;
    std::string text;
    // Line texts are escaped, but the line break goes in as markup.
    for (XmlNode line = presentation.FirstChildElement("c"); line;
         line = line.NextSiblingElement("c"))
        text += (text.empty() ? "" : m_lineBreak) + strings.HTMLText(line.Text());
    if (text.empty())
        text = seq;
    // An empty tag asks for the bare heading, without a surrounding element or classes.
    if (tag.empty())
        return text;
    std::string classes = "mi";
    if (!presentation.Attribute("volatile").value_or("").empty())
        classes += " vv";
    if (highlight)
        classes += " vm";
    return "<" + tag + " class=\"" + classes + "\" title=\"" + strings.HTMLText(markerId) + "\">" +
           text + "</" + tag + ">";
}

std::string CQVMarkerValues::HaplogroupCell(int32_t row, const std::string& tag,
                                            const std::string& mode) const {
    const CStrings strings;
    // "both" is matched in any case, the other modes in capitals only. The two inner calls pass
    // fixed modes, so the recursion ends there.
    if (strings.LowerCase(mode) == "both")
        return HaplogroupCell(row, tag, "CONFIRMED") + HaplogroupCell(row, tag, "PREDICTED");
    const Row& values = At(row);
    std::string haplogroup, suffix;
    // BEST prefers the confirmed haplogroup and falls back to the predicted one. An unknown mode
    // leaves the text empty and gives no cell.
    if (mode == "CONFIRMED" || (mode == "BEST" && !values.Confirmed.empty())) {
        haplogroup = values.Confirmed;
        suffix = "con";
    } else if (mode == "PREDICTED" || mode == "BEST") {
        haplogroup = values.Predicted;
        suffix = "pre";
    }
    if (haplogroup.empty())
        return "";
    // The project's text, shown as text.
    return "<" + tag + " class=\"dnahap" + suffix + "\">" + strings.HTMLText(haplogroup) + "</" +
           tag + ">";
}
