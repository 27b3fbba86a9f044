// CTMGDate: lifespans ("b. 5 March 1900, d. 1950", "(1900 - 1950)") and lists of dates.
#include "tmg/CTMGDate.h"

#include "platform/base/QVError.h"
#include "tmg/TMGDateText.h"

#include <vector>

using namespace TMGDateText;

namespace {

// Option 3 puts each date on its own line; format 0 writes labels ("b. ", "d. ").
constexpr int DatesOnSeparateLines = 3;
constexpr int LabelledFormat = 0;

} // namespace

void CTMGDate::SetLifespanOption(int option) {
    m_lifespanOption = option;
    ApplyLifespanSeparators();
}

void CTMGDate::SetLifespanFormat(int format) {
    m_lifespanFormat = format;
    ApplyLifespanSeparators();
}

// Both setters call this, so option and format may be set in either order. Option 3 overrides the
// format's brackets and dash, yet labels still follow the format: option 3 with format 0 writes
// "b. 1900", a line break, then "d. 1950".
void CTMGDate::ApplyLifespanSeparators() {
    m_lifespanOpen.clear();
    m_lifespanBetween.clear();
    m_lifespanMiddle.clear();
    m_lifespanClose.clear();
    if (m_lifespanOption == DatesOnSeparateLines) {
        // The line break is taken over at this moment, so a changed m_lineBreak needs another run
        // of this method to show.
        m_lifespanBetween = m_lineBreak;
        return;
    }
    switch (m_lifespanFormat) {
    case 0:
        m_lifespanBetween = ", ";
        break;
    case 1:
    case 2:
        m_lifespanOpen = "(";
        m_lifespanMiddle = m_lifespanFormat == 1 ? " - " : "-";
        m_lifespanClose = ")";
        break;
    default:
        break;
    }
}

// An empty result stands for an unknown date, and the methods below test for that. FormatTemplate
// relies on CompileDateTemplate having succeeded before.
std::string CTMGDate::LifespanValue(std::string_view value) const {
    return IsEmpty(value) ? std::string() : CleanMemoText(FormatTemplate(value), m_memoMode);
}

std::string CTMGDate::LifespanDate(std::string_view label, std::string_view value) const {
    std::string s = LifespanValue(value);
    // The label goes on last and just on a written date, so an unknown date leaves no lone "b. "
    // behind.
    if (m_lifespanFormat == LabelledFormat && !s.empty())
        s = std::string(label) + s;
    return s;
}

std::string CTMGDate::FormatLifespan(std::string_view label1, std::string_view value1,
                                     std::string_view label2, std::string_view value2) const {
    std::string s1 = LifespanDate(label1, value1);
    std::string s2 = LifespanDate(label2, value2);
    // Without this exit, format 1 would write "( - )" for two unknown dates.
    if (s1.empty() && s2.empty())
        return {};
    // The text between needs both dates, while the middle is written even beside an empty one:
    // format 0 gives "b. 1900" for a lone birth, format 1 gives "(1900 - )".
    if (!s1.empty() && !s2.empty())
        s1 += m_lifespanBetween;
    return m_lifespanOpen + s1 + m_lifespanMiddle + s2 + m_lifespanClose;
}

std::string CTMGDate::FormatLifespanWithEvent(std::string_view label1, std::string_view value1,
                                              std::string_view eventLabel,
                                              std::string_view eventValue, std::string_view label2,
                                              std::string_view value2) const {
    std::string event = LifespanValue(eventValue);
    if (event.empty())
        return FormatLifespan(label1, value1, label2, value2);
    // The event label is written in every format, unlike the other two labels, which need format
    // 0.
    event = std::string(eventLabel) + event;
    const std::string birth = LifespanDate(label1, value1);
    const std::string death = LifespanDate(label2, value2);
    // Forms that mark each place ("(b - m - d)") keep an unknown date's place empty; forms that
    // only separate the dates leave it out, the labels telling the dates apart.
    if (!m_lifespanMiddle.empty())
        return m_lifespanOpen + birth + m_lifespanMiddle + event + m_lifespanMiddle + death +
               m_lifespanClose;
    std::string result = m_lifespanOpen;
    // The cast gives all three pointers one type, which the initializer list needs to be deduced.
    for (const std::string* part : {&birth, static_cast<const std::string*>(&event), &death}) {
        if (part->empty())
            continue;
        // A result longer than the opening text already holds a date, so the separator falls
        // between dates and not before the first.
        if (result.size() > m_lifespanOpen.size())
            result += m_lifespanBetween;
        result += *part;
    }
    return result + m_lifespanClose;
}

std::string CTMGDate::FormatDateList(std::span<const std::string> labels,
                                     std::span<const std::string> values, std::size_t count) const {
    // Labels are read in format 0 alone, so with another format the label list may be shorter than
    // count, or empty.
    if (count > values.size() || (m_lifespanFormat == LabelledFormat && count > labels.size()))
        throw QVError(9, "Subscript out of range",
                      QVError::SourceText("CTMGDate", "FormatDateList", ""));
    std::vector<std::string> parts;
    for (std::size_t j = 0; j < count; ++j) {
        // Skipping by index keeps labels[j] paired with values[j] when an earlier date is left
        // out.
        if (IsEmpty(values[j]))
            continue;
        std::string part = CleanMemoText(FormatTemplate(values[j]), m_memoMode);
        if (part.empty())
            continue;
        if (m_lifespanFormat == LabelledFormat)
            part = labels[j] + part;
        parts.push_back(std::move(part));
    }
    if (parts.empty())
        return {};
    std::string result = m_lifespanOpen;
    for (std::size_t j = 0; j < parts.size(); ++j) {
        result += parts[j];
        // At most one of the two strings is set, so the sum is a single separator. Unknown dates
        // leave no gap here: 1900, unknown, 1950 in format 2 gives "(1900-1950)".
        if (j + 1 < parts.size())
            result += m_lifespanBetween + m_lifespanMiddle;
    }
    return result + m_lifespanClose;
}
