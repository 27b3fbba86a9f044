/*
 * Collects findings in the order they are added and prints them as a two-column text. Pass, Fail
 * and Info append a line with its status, and the status decides whether Text adds a reason line
 * and whether AnyFailed is true.
 */
#include "checker/CheckReport.h"

#include "platform/base/Utf8.h"

#include <algorithm>

void CheckReport::Pass(std::string label, std::string value) {
    m_lines.push_back({std::move(label), std::move(value), Status::Pass, {}});
}

void CheckReport::Fail(std::string label, std::string reason, std::string value) {
    // A failure always has a reason, so its error line is never blank.
    if (reason.empty())
        reason = "Error: no reason given";
    m_lines.push_back({std::move(label), std::move(value), Status::Fail, std::move(reason)});
}

void CheckReport::Info(std::string label, std::string value) {
    m_lines.push_back({std::move(label), std::move(value), Status::Info, {}});
}

// The first line wins when a label occurs twice. The pointer leads into the vector and is invalid
// once another line is added.
const CheckReport::Line* CheckReport::Find(std::string_view label) const {
    auto found = std::find_if(m_lines.begin(), m_lines.end(),
                              [&](const Line& line) { return line.label == label; });
    return found == m_lines.end() ? nullptr : &*found;
}

bool CheckReport::AnyFailed() const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [](const Line& line) { return line.status == Status::Fail; });
}

std::string CheckReport::Text() const {
    std::string text;
    for (const Line& line : m_lines) {
        text += FormatLine(line.label, line.value);
        if (line.status == Status::Fail)
            text += FormatLine({}, line.reason);
    }
    return text;
}

std::string CheckReport::ErrorText(int32_t number, std::string_view description) {
    return "Error " + std::to_string(number) + ": " + std::string(description);
}

std::string CheckReport::FormatLine(std::string_view label, std::string_view value) {
    std::string field;
    // An empty label gives blanks, not full stops, which puts a reason right under the value it
    // explains; "OS" gets 30 full stops.
    if (label.empty())
        field.assign(LabelWidth, ' ');
    else
        field = std::string(
            Utf8::Substr(std::string(label) + std::string(LabelWidth, '.'), 0, LabelWidth));
    field += value;
    field += '\n';
    return field;
}
