#pragma once

#include "platform/base/QVError.h"
#include "platform/script/RegExp.h"

#include <string>
#include <string_view>

// Search and replace with a regular expression or with plain text of any characters, as a
// whole word or not, with or without regard to case. An invalid pattern surfaces on the next
// search as its error (5017-5019) with the description "Invalid Pattern: " and the pattern.
class FindAndReplace {
public:
    FindAndReplace();

    // At most the first match.
    RegExpMatches Execute(std::string_view text);
    // Every match.
    RegExpMatches ExecuteAll(std::string_view text);
    // Text with every match replaced; "$1", "$&" and the other "$" forms are expanded.
    std::string ReplaceAll(std::string_view text, std::string_view replacement);

    bool UsePatternMatching() const { return m_usePatternMatching; }
    void SetUsePatternMatching(bool value);
    bool MatchCase() const { return !m_regExp.IgnoreCase(); }
    void SetMatchCase(bool value) { m_regExp.SetIgnoreCase(!value); }
    bool WholeWord() const { return m_wholeWord; }
    void SetWholeWord(bool value);
    const std::string& Pattern() const { return m_pattern; }
    void SetPattern(std::string_view value);

    // The text with a backslash before every character that has a meaning in a pattern.
    static std::string EscapePattern(std::string_view text);

private:
    void BuildPattern();
    [[noreturn]] void RaiseAgain(QVError& error) const;

    std::string m_pattern;
    bool m_usePatternMatching = false;
    bool m_wholeWord = false;
    RegExp m_regExp;
};
