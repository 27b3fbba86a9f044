/*
 * Turns the search settings into one regular expression and runs searches and replacements with
 * it. The setters for the pattern, whole word and pattern matching rebuild the expression at once,
 * so they may be called in any order. Errors raised by a search go through RaiseAgain, which names
 * the pattern when it is invalid.
 */
#include "foundation/FindAndReplace.h"

#include "platform/base/QVError.h"

FindAndReplace::FindAndReplace() {
    m_regExp.SetIgnoreCase(false);
}

void FindAndReplace::SetUsePatternMatching(bool value) {
    m_usePatternMatching = value;
    BuildPattern();
}

void FindAndReplace::SetWholeWord(bool value) {
    m_wholeWord = value;
    BuildPattern();
}

void FindAndReplace::SetPattern(std::string_view value) {
    m_pattern = value;
    BuildPattern();
}

std::string FindAndReplace::EscapePattern(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (std::string_view("\\^$*+?.()|{}[]").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// Pattern matching outranks whole word, which then has no effect. Plain "a.b" as a whole word
// becomes "\ba\.b\b".
void FindAndReplace::BuildPattern() {
    if (m_usePatternMatching)
        m_regExp.SetPattern(m_pattern);
    else if (m_wholeWord)
        m_regExp.SetPattern("\\b" + EscapePattern(m_pattern) + "\\b");
    else
        m_regExp.SetPattern(EscapePattern(m_pattern));
}

void FindAndReplace::RaiseAgain(QVError& error) const {
    int32_t n = error.Number();
    if (n == RegExp::SyntaxError || n == RegExp::UnexpectedQuantifier ||
        n == RegExp::ExpectedBracket)
        throw QVError(n, "Invalid Pattern: " + m_pattern, error.Source());
    // Rethrows the exception being handled, so RaiseAgain may be called only from within a catch
    // block.
    throw;
}

RegExpMatches FindAndReplace::Execute(std::string_view text) {
    try {
        // Set on every call because ExecuteAll and ReplaceAll switch it on in the same expression.
        m_regExp.SetGlobal(false);
        return m_regExp.Execute(text);
    } catch (QVError& e) {
        RaiseAgain(e);
    }
}

RegExpMatches FindAndReplace::ExecuteAll(std::string_view text) {
    try {
        m_regExp.SetGlobal(true);
        return m_regExp.Execute(text);
    } catch (QVError& e) {
        RaiseAgain(e);
    }
}

std::string FindAndReplace::ReplaceAll(std::string_view text, std::string_view replacement) {
    try {
        m_regExp.SetGlobal(true);
        return m_regExp.Replace(text, replacement);
    } catch (QVError& e) {
        RaiseAgain(e);
    }
}
