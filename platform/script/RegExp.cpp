#include "platform/script/RegExp.h"

#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// Limits that make a pattern with runaway backtracking fail instead of hanging the build.
constexpr uint32_t MatchLimit = 10'000'000;
constexpr uint32_t DepthLimit = 1'000'000;
constexpr uint32_t HeapLimitKiB = 64 * 1024;

const char* ErrorText(int32_t number) {
    switch (number) {
    case RegExp::UnexpectedQuantifier:
        return "Unexpected quantifier";
    case RegExp::ExpectedBracket:
        return "Expected ']' in regular expression";
    case RegExp::ExpectedParen:
        return "Expected ')' in regular expression";
    case RegExp::InvalidRange:
        return "Invalid range in character set";
    case RegExp::OutOfStackSpace:
        return "Out of stack space";
    case RegExp::OutOfMemory:
        return "Out of memory";
    default:
        return "Syntax error in regular expression";
    }
}

[[noreturn]] void Fail(int32_t number) {
    throw QVError(number, ErrorText(number), "RegExp");
}

int32_t CompileErrorNumber(int pcreError) {
    switch (pcreError) {
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
        return RegExp::ExpectedBracket;
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
        return RegExp::ExpectedParen;
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
    case PCRE2_ERROR_CLASS_INVALID_RANGE:
        return RegExp::InvalidRange;
    case PCRE2_ERROR_QUANTIFIER_INVALID:
        return RegExp::UnexpectedQuantifier;
    default:
        return RegExp::SyntaxError;
    }
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Rewrites a pattern in the script language's syntax into PCRE2 syntax with the same meaning.
// The two mostly agree; the differences handled here are those a user can meet:
// - a backslash before a letter without a meaning of its own is that letter ("\y" is "y"),
//   which also keeps PCRE-only escapes (\K, \Q, \C, \p, \R ...) out of reach;
// - "\v" is the vertical tab alone;
// - "[" inside a class is a plain bracket (no POSIX "[:alpha:]" classes);
// - groups are only "(", "(?:", "(?=" and "(?!"; possessive quantifiers and PCRE verbs "(*"
//   are errors, as they are in the script language.
// emptyClass selects how "[]" and "[^]" read: false keeps a "]" right after "[" or "[^" as a
// member (so "[^]]" is "not ]"), true makes "[]" match nothing and "[^]" match anything.
class PatternTranslator {
public:
    PatternTranslator(std::string_view pattern, bool emptyClass)
        : m_in(pattern), m_emptyClass(emptyClass) {}

    std::string Translate() {
        m_out.reserve(m_in.size() + 8);
        while (m_pos < m_in.size()) {
            char c = m_in[m_pos++];
            if (c == '\\')
                Escape();
            else if (m_inClass)
                ClassChar(c);
            else if (c == '[')
                OpenClass();
            else if (c == '(')
                OpenGroup();
            else
                Plain(c);
        }
        return std::move(m_out);
    }

private:
    char Peek(std::size_t ahead = 0) const {
        return m_pos + ahead < m_in.size() ? m_in[m_pos + ahead] : '\0';
    }

    void Escape() {
        if (m_pos >= m_in.size()) {
            m_out += '\\'; // PCRE2 reports the trailing backslash
            return;
        }
        char c = m_in[m_pos++];
        std::string_view meaningful = m_inClass ? "dDwWsSbnrtfvxuc" : "dDwWsSbBnrtfvxuc";
        if (c == 'v') {
            m_out += "\\x0B";
        } else if (c == 'c' && !IsAsciiLetter(Peek())) {
            m_out += "\\\\c"; // "\c" without a control letter is literal
        } else if (IsAsciiLetter(c) && meaningful.find(c) == std::string_view::npos) {
            m_out += c;
        } else {
            m_out += '\\';
            m_out += c;
        }
    }

    void OpenClass() {
        m_out += '[';
        m_inClass = true;
        if (Peek() == '^')
            m_out += m_in[m_pos++];
        if (Peek() == ']') {
            m_out += m_in[m_pos++];
            if (m_emptyClass)
                m_inClass = false;
        }
    }

    void ClassChar(char c) {
        if (c == ']')
            m_inClass = false;
        if (c == '[')
            m_out += '\\';
        m_out += c;
    }

    void OpenGroup() {
        m_out += '(';
        if (Peek() == '*')
            Fail(RegExp::UnexpectedQuantifier);
        if (Peek() != '?')
            return;
        char kind = Peek(1);
        if (kind != ':' && kind != '=' && kind != '!')
            Fail(RegExp::SyntaxError);
        m_out += m_in.substr(m_pos, 2);
        m_pos += 2;
    }

    void Plain(char c) {
        m_out += c;
        if ((c == '*' || c == '+' || c == '?') && Peek() == '+')
            Fail(RegExp::UnexpectedQuantifier);
    }

    std::string_view m_in;
    bool m_emptyClass;
    std::size_t m_pos = 0;
    bool m_inClass = false;
    std::string m_out;
};

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct CompileContextDeleter {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};
using CodePtr = std::unique_ptr<pcre2_code, CodeDeleter>;

// Compiles pattern; returns null and sets errorCode when PCRE2 refuses it.
CodePtr TryCompile(const std::string& pattern, uint32_t options, int& errorCode) {
    std::unique_ptr<pcre2_compile_context, CompileContextDeleter> context(
        pcre2_compile_context_create(nullptr));
    if (!context)
        Fail(RegExp::OutOfMemory);
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    PCRE2_SIZE errorOffset = 0;
    CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                               options, &errorCode, &errorOffset, context.get()));
    return code;
}

// Byte offsets to character positions, for offsets asked in increasing order.
class CharCursor {
public:
    explicit CharCursor(std::string_view text) : m_text(text), m_ascii(Utf8::IsAscii(text)) {}

    std::size_t CharIndex(std::size_t byteOffset) {
        if (m_ascii)
            return byteOffset;
        while (m_byte < byteOffset) {
            Utf8::Decode(m_text, m_byte);
            ++m_char;
        }
        return m_char;
    }

private:
    std::string_view m_text;
    bool m_ascii;
    std::size_t m_byte = 0;
    std::size_t m_char = 0;
};

} // namespace

class RegExp::Compiled {
public:
    explicit Compiled(CodePtr code) : m_code(std::move(code)) {
        pcre2_jit_compile(m_code.get(), PCRE2_JIT_COMPLETE); // the interpreter runs if JIT fails
        pcre2_pattern_info(m_code.get(), PCRE2_INFO_CAPTURECOUNT, &m_captureCount);
        m_matchData.reset(pcre2_match_data_create_from_pattern(m_code.get(), nullptr));
        m_context.reset(pcre2_match_context_create(nullptr));
        if (!m_matchData || !m_context)
            Fail(OutOfMemory);
        pcre2_set_match_limit(m_context.get(), MatchLimit);
        pcre2_set_depth_limit(m_context.get(), DepthLimit);
        pcre2_set_heap_limit(m_context.get(), HeapLimitKiB);
    }

    // Searches text from byte offset start; true when a match was found.
    bool Match(std::string_view text, std::size_t start) {
        auto subject = reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : "");
        int rc = pcre2_match(m_code.get(), subject, text.size(), start, 0, m_matchData.get(),
                             m_context.get());
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) // the interpreter keeps its stack on the heap
            rc = pcre2_match(m_code.get(), subject, text.size(), start, PCRE2_NO_JIT,
                             m_matchData.get(), m_context.get());
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        if (rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_NOMEMORY)
            Fail(OutOfMemory);
        if (rc < 0)
            Fail(OutOfStackSpace);
        m_setPairs = rc == 0 ? pcre2_get_ovector_count(m_matchData.get()) : uint32_t(rc);
        return true;
    }

    uint32_t CaptureCount() const { return m_captureCount; }
    std::size_t Start() const { return Ovector()[0]; }
    std::size_t End() const { return std::max(Ovector()[0], Ovector()[1]); }

    // Group n (1-based) of the last match; nullopt when it took no part in the match.
    std::optional<std::string_view> Group(std::string_view text, uint32_t n) const {
        if (n >= m_setPairs)
            return std::nullopt;
        const PCRE2_SIZE* ovector = Ovector();
        if (ovector[2 * n] == PCRE2_UNSET)
            return std::nullopt;
        return text.substr(ovector[2 * n], ovector[2 * n + 1] - ovector[2 * n]);
    }

private:
    const PCRE2_SIZE* Ovector() const { return pcre2_get_ovector_pointer(m_matchData.get()); }

    CodePtr m_code;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> m_matchData;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> m_context;
    uint32_t m_captureCount = 0;
    uint32_t m_setPairs = 0;
};

RegExp::RegExp() = default;
RegExp::~RegExp() = default;
RegExp::RegExp(RegExp&&) noexcept = default;
RegExp& RegExp::operator=(RegExp&&) noexcept = default;

void RegExp::SetPattern(std::string_view pattern) {
    m_pattern = Utf8::Sanitize(pattern);
    m_compiled.reset();
}

void RegExp::SetIgnoreCase(bool ignoreCase) {
    if (ignoreCase != m_ignoreCase)
        m_compiled.reset();
    m_ignoreCase = ignoreCase;
}

void RegExp::SetMultiline(bool multiline) {
    if (multiline != m_multiline)
        m_compiled.reset();
    m_multiline = multiline;
}

RegExp::Compiled& RegExp::Compile() {
    if (m_compiled)
        return *m_compiled;
    // Subjects are searched as UTF-8; a stray invalid byte never matches and never faults.
    // "$" without Multiline matches only at the very end, not before a final line feed.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX |
                       PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_BACKSLASH_C;
    options |= m_ignoreCase ? PCRE2_CASELESS : 0;
    options |= m_multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;

    int errorCode = 0;
    CodePtr code = TryCompile(PatternTranslator(m_pattern, false).Translate(), options, errorCode);
    // "[]" and "[^]" read as a member "]" leave the class open; read them as the empty and
    // the any-character class instead.
    bool emptyClassSyntax =
        m_pattern.find("[]") != std::string::npos || m_pattern.find("[^]") != std::string::npos;
    if (!code && errorCode == PCRE2_ERROR_MISSING_SQUARE_BRACKET && emptyClassSyntax) {
        int retryError = 0;
        code = TryCompile(PatternTranslator(m_pattern, true).Translate(),
                          options | PCRE2_ALLOW_EMPTY_CLASS, retryError);
    }
    if (!code)
        Fail(CompileErrorNumber(errorCode));
    m_compiled = std::make_unique<Compiled>(std::move(code));
    return *m_compiled;
}

template <typename OnMatch>
void RegExp::ForEachMatch(std::string_view text, bool all, OnMatch&& onMatch) {
    Compiled& compiled = Compile();
    std::size_t start = 0;
    while (start <= text.size() && compiled.Match(text, start)) {
        onMatch(compiled);
        if (!all)
            return;
        start = compiled.End();
        if (start == compiled.Start()) {
            // An empty match: go on one character further, as the script language does.
            if (start >= text.size())
                return;
            Utf8::Decode(text, start);
        }
    }
}

std::string RegExp::Version() {
    std::array<char, 64> buffer{};
    if (pcre2_config(PCRE2_CONFIG_VERSION, buffer.data()) < 0)
        return {};
    return buffer.data();
}

bool RegExp::Test(std::string_view text) {
    bool found = false;
    ForEachMatch(text, false, [&](Compiled&) { found = true; });
    return found;
}

RegExpMatches RegExp::Execute(std::string_view text) {
    std::vector<RegExpMatch> matches;
    CharCursor cursor(text);
    ForEachMatch(text, m_global, [&](Compiled& compiled) {
        std::size_t firstIndex = cursor.CharIndex(compiled.Start());
        std::size_t length = cursor.CharIndex(compiled.End()) - firstIndex;
        std::vector<std::optional<std::string>> subMatches;
        subMatches.reserve(compiled.CaptureCount());
        for (uint32_t n = 1; n <= compiled.CaptureCount(); ++n) {
            auto group = compiled.Group(text, n);
            subMatches.push_back(group ? std::optional<std::string>(*group) : std::nullopt);
        }
        matches.emplace_back(
            std::string(text.substr(compiled.Start(), compiled.End() - compiled.Start())),
            firstIndex, length, std::move(subMatches));
    });
    return RegExpMatches(std::move(matches));
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Appends the expansion of replacement for the current match of compiled. "$nn" takes two
// digits when they name a group, else "$n" one digit; a "$" form naming no group is kept as
// written, so "$0" and "$5" with fewer groups stay literal.
template <typename Compiled>
void AppendExpansion(std::string& out, std::string_view replacement, std::string_view text,
                     const Compiled& compiled) {
    std::size_t start = compiled.Start();
    std::size_t end = compiled.End();
    uint32_t groups = compiled.CaptureCount();
    std::size_t pos = 0;
    while (pos < replacement.size()) {
        std::size_t dollar = replacement.find('$', pos);
        out.append(replacement.substr(pos, dollar - pos));
        if (dollar == std::string_view::npos)
            return;
        pos = dollar + 1;
        char next = pos < replacement.size() ? replacement[pos] : '\0';
        if (next == '$') {
            out += '$';
            ++pos;
        } else if (next == '&') {
            out.append(text.substr(start, end - start));
            ++pos;
        } else if (next == '`') {
            out.append(text.substr(0, start));
            ++pos;
        } else if (next == '\'') {
            out.append(text.substr(end));
            ++pos;
        } else if (IsDigit(next)) {
            uint32_t group = uint32_t(next - '0');
            std::size_t used = 1;
            if (pos + 1 < replacement.size() && IsDigit(replacement[pos + 1])) {
                uint32_t twoDigits = group * 10 + uint32_t(replacement[pos + 1] - '0');
                if (twoDigits >= 1 && twoDigits <= groups) {
                    group = twoDigits;
                    used = 2;
                }
            }
            if (group >= 1 && group <= groups) {
                out.append(compiled.Group(text, group).value_or(std::string_view()));
                pos += used;
            } else {
                out += '$';
            }
        } else {
            out += '$';
        }
    }
}

} // namespace

std::string RegExp::Replace(std::string_view text, std::string_view replacement) {
    std::string out;
    std::size_t copied = 0;
    ForEachMatch(text, m_global, [&](Compiled& compiled) {
        out.append(text.substr(copied, compiled.Start() - copied));
        AppendExpansion(out, replacement, text, compiled);
        copied = compiled.End();
    });
    out.append(text.substr(copied));
    return out;
}
