#pragma once

#include "platform/script/RegExpMatches.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A regular expression with the script language's rules: ECMAScript-style syntax, "." matches
// anything but a line feed, Multiline makes ^ and $ match at line feeds, positions count
// characters. The pattern is compiled on first use and kept until Pattern, IgnoreCase or
// Multiline changes; setting them never fails, a bad pattern is reported by the next Test,
// Execute or Replace as QVError 5017-5021 with source "RegExp".
class RegExp {
public:
    RegExp();
    ~RegExp();
    RegExp(RegExp&&) noexcept;
    RegExp& operator=(RegExp&&) noexcept;
    RegExp(const RegExp&) = delete;
    RegExp& operator=(const RegExp&) = delete;

    const std::string& Pattern() const { return m_pattern; }
    void SetPattern(std::string_view pattern);
    bool Global() const { return m_global; }
    void SetGlobal(bool global) { m_global = global; }
    bool IgnoreCase() const { return m_ignoreCase; }
    void SetIgnoreCase(bool ignoreCase);
    bool Multiline() const { return m_multiline; }
    void SetMultiline(bool multiline);

    // The version of the regular-expression library in use, e.g. "10.42 2022-12-11".
    static std::string Version();

    // True when the pattern matches anywhere in text.
    bool Test(std::string_view text);
    // Every match when Global is set, otherwise at most the first.
    RegExpMatches Execute(std::string_view text);
    // Text with every match (Global) or the first match replaced by replacement, in which
    // $1..$99, $&, $`, $' and $$ are expanded; a $ form naming no group stays literal.
    std::string Replace(std::string_view text, std::string_view replacement);

    // Error numbers of bad patterns.
    static constexpr int32_t SyntaxError = 5017;
    static constexpr int32_t UnexpectedQuantifier = 5018;
    static constexpr int32_t ExpectedBracket = 5019;
    static constexpr int32_t ExpectedParen = 5020;
    static constexpr int32_t InvalidRange = 5021;
    // A match that needs more backtracking or memory than the limits allow.
    static constexpr int32_t OutOfStackSpace = 28;
    static constexpr int32_t OutOfMemory = 7;

private:
    class Compiled;

    Compiled& Compile();
    template <typename OnMatch>
    void ForEachMatch(std::string_view text, bool all, OnMatch&& onMatch);

    std::string m_pattern;
    bool m_global = false;
    bool m_ignoreCase = false;
    bool m_multiline = false;
    std::unique_ptr<Compiled> m_compiled;
};
