#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The checker's report: one line per finding, a label field of 32 characters and a value.
// Every line also carries what it proves, so that a failure can never pass for a success:
// Pass is a check that tried something and saw it work, Fail one that saw it fail (its
// reason follows on an error line), Info a plain fact that tests nothing.
class CheckReport {
public:
    enum class Status { Pass, Fail, Info };

    struct Line {
        std::string label;
        std::string value;
        Status status = Status::Info;
        std::string reason; // why a failed check failed
    };

    static constexpr std::size_t LabelWidth = 32;
    static constexpr const char* Failed = "***FAILED***";
    static constexpr const char* NotFound = "***Not found***";

    void Pass(std::string label, std::string value = "OK");
    // value: what the line shows in place of a result ("***FAILED***" unless given).
    void Fail(std::string label, std::string reason, std::string value = Failed);
    void Info(std::string label, std::string value);

    // The line of that label, or nothing.
    const Line* Find(std::string_view label) const;
    bool AnyFailed() const;
    // The whole report: each line in the fixed-width form, a failed check followed by its
    // error line (an empty label field and the reason).
    std::string Text() const;

    // An error as its error line shows it: "Error 13: Type mismatch".
    static std::string ErrorText(int32_t number, std::string_view description);
    // The label followed by full stops, cut to the label width, then the value and a line end.
    static std::string FormatLine(std::string_view label, std::string_view value);

private:
    std::vector<Line> m_lines;
};
