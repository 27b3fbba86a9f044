// String built-ins. Positions and lengths count characters, not bytes.
#include "platform/base/Utf8.h"

#include "platform/base/Ascii.h"
#include "platform/base/Windows1252.h"
#include "platform/script/ScriptArray.h"
#include "platform/script/ScriptBuiltinSupport.h"

#include <cstdio>

using namespace ScriptBuiltinSupport;

namespace ScriptBuiltinSupport {

// Maps one code point to its simple capital by range arithmetic, for ASCII, Latin-1, Latin
// Extended-A, basic Greek and Cyrillic. A code point outside the handled ranges comes back
// unchanged. One character in gives one out, so U+00DF (sharp s), whose full capital is two
// letters, stays as it is.
char32_t ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c < 0x80)
        return c;
    // U+00F7 is the division sign. It sits among the small letters, and subtracting 32 would turn
    // it into U+00D7, the multiplication sign.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    // The capital of U+00FF lies outside Latin-1, so the offset of 32 does not work for it.
    if (c == 0xFF)
        return 0x178;
    // The excluded code points have no partner next to them in this block. U+0131, for example, is
    // the dotless i, whose capital is the ASCII I. They fall through to the final return
    // unchanged.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        // Capital and small letters alternate here, normally with the capital on the even code:
        // U+0101 gives U+0100. In these two stretches the capital is on the odd code: U+013A gives
        // U+0139.
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c % 2 == 0) : (c % 2 == 1))
            return c - 1;
        return c;
    }
    // U+03C2 is the final sigma. Minus 32 it would become U+03A2, which is not an assigned
    // character.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    // This Cyrillic row is 80 away from its capitals, not 32: U+0451 gives U+0401.
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    return c;
}

// Mirrors ToUpper range by range, so a pair added to one function must be added to the other.
// Otherwise comparisons that ignore case and UCase would disagree about which letters belong
// together.
char32_t ToLower(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0x80)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    // Must come before the Latin Extended-A block: U+0178 is even and outside the odd-capital
    // stretches, so that block would return U+0179.
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c % 2 == 1) : (c % 2 == 0))
            return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

namespace {
// Applies map to each character of UTF-8 text. ASCII bytes skip the decoder, and longer sequences
// are decoded, mapped and encoded again. The pairs in ToUpper and ToLower keep their encoded
// length, so the reserved size suits well-formed text.
template <typename Map>
std::string MapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            out += static_cast<char>(map(c));
            ++pos;
        } else {
            // Decode moves pos past the whole sequence, which is why this branch has no increment
            // of its own.
            Utf8::Append(out, map(Utf8::Decode(text, pos)));
        }
    }
    return out;
}
} // namespace

std::string UpperText(std::string_view text) {
    return MapCase(text, ToUpper);
}

std::string LowerText(std::string_view text) {
    return MapCase(text, ToLower);
}

} // namespace ScriptBuiltinSupport

namespace {

using Interp = ScriptInterpreter;

std::string Str(const ScriptVariant& v) {
    return v.ToString();
}

// The text of a value without a copy when it is a string already.
class TextOf {
public:
    // For a string the view refers to the variant's own text, so v must outlive this object and
    // stay unchanged. Other values are converted into m_owned first.
    explicit TextOf(const ScriptVariant& v) {
        if (v.IsString()) {
            m_view = v.String();
        } else {
            m_owned = v.ToString();
            m_view = m_owned;
        }
    }
    // A copied m_view would still point into the other object's m_owned, so copying is disabled.
    TextOf(const TextOf&) = delete;
    TextOf& operator=(const TextOf&) = delete;

    std::string_view View() const { return m_view; }

private:
    std::string m_owned;
    std::string_view m_view;
};

// Reads a length argument. Negative values are refused here because callers cast the result to
// size_t, where -1 would become a huge count.
int32_t Count(const ScriptVariant& v) {
    int32_t n = v.ToLong();
    if (n < 0)
        ScriptError::Throw(ScriptError::InvalidCall);
    return n;
}

// Character position (from 0) of needle in haystack at or after character start, or -1.
int64_t FindChars(std::string_view haystack, std::string_view needle, std::size_t start,
                  bool text) {
    std::string lowerHaystack, lowerNeedle;
    std::string_view h = haystack;
    std::string_view n = needle;
    // The lowered strings are declared outside this branch because h and n keep pointing into them
    // during the search.
    if (text) {
        lowerHaystack = LowerText(haystack);
        lowerNeedle = LowerText(needle);
        h = lowerHaystack;
        n = lowerNeedle;
    }
    // The search itself runs on bytes, so the character start is converted to a byte offset in the
    // same string that is searched.
    std::size_t byteStart = Utf8::ByteOffset(h, start);
    std::size_t found = h.find(n, byteStart);
    if (found == std::string_view::npos)
        return -1;
    // Turns the byte offset back into a character position by counting the characters before it.
    // In "äb" the "b" is found at byte 2, and the result is 1.
    return static_cast<int64_t>(Utf8::Length(h.substr(0, found)));
}

ScriptVariant Len(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    return ScriptVariant(static_cast<int32_t>(Utf8::Length(Str(a[0]))));
}

ScriptVariant Left(Interp&, Args a) {
    // The length is checked before the text is tested for Null, so a negative length raises an
    // error even when the text is Null.
    int32_t n = Count(a[1]);
    if (a[0].IsNull())
        return ScriptVariant::Null();
    // The temporary TextOf lives until the end of the full expression, so its view is still valid
    // while the result is built.
    return ScriptVariant(Utf8::Substr(TextOf(a[0]).View(), 0, static_cast<std::size_t>(n)));
}

ScriptVariant Right(Interp&, Args a) {
    int32_t n = Count(a[1]);
    if (a[0].IsNull())
        return ScriptVariant::Null();
    std::string s = Str(a[0]);
    std::size_t length = Utf8::Length(s);
    // Limiting the count to the length keeps length - take from wrapping below zero. For "abc", 2
    // starts at position 1, and 5 takes all three characters from position 0.
    std::size_t take = std::min<std::size_t>(length, static_cast<std::size_t>(n));
    return ScriptVariant(std::string(Utf8::Substr(s, length - take)));
}

ScriptVariant Mid(Interp&, Args a) {
    int32_t start = a[1].ToLong();
    // Script positions start at 1, so the smallest valid start becomes offset 0 in the Substr call
    // below.
    if (start < 1)
        ScriptError::Throw(ScriptError::InvalidCall);
    // Without a third argument npos stands for everything up to the end.
    std::size_t count = std::string_view::npos;
    if (Has(a, 2))
        count = static_cast<std::size_t>(Count(a[2]));
    if (a[0].IsNull())
        return ScriptVariant::Null();
    return ScriptVariant(std::string(Utf8::Substr(Str(a[0]), start - 1, count)));
}

ScriptVariant InStr(Interp&, Args a) {
    // InStr([start,] string1, string2[, compare])
    std::size_t first = 0;
    // With three or more arguments the first one is the start and both strings move up by one,
    // which first accounts for. With two arguments the search starts at 1.
    int32_t start = 1;
    if (a.size() >= 3) {
        if (a[0].IsNull())
            ScriptError::Throw(ScriptError::InvalidUseOfNull);
        start = a[0].ToLong();
        if (start < 1)
            ScriptError::Throw(ScriptError::InvalidCall);
        first = 1;
    }
    // The compare argument can only be given together with a start, so it is looked at only when
    // there are four arguments.
    bool text = a.size() >= 4 && TextCompare(a, 3);
    if (a[first].IsNull() || a[first + 1].IsNull())
        return ScriptVariant::Null();
    const TextOf haystackText(a[first]);
    const TextOf needleText(a[first + 1]);
    const std::string_view haystack = haystackText.View();
    const std::string_view needle = needleText.View();
    std::size_t length = Utf8::Length(haystack);
    // Tested before the empty needle, so searching "" for "" gives 0, while searching "abc" for ""
    // from 2 gives 2.
    if (static_cast<std::size_t>(start) > length)
        return ScriptVariant(0);
    if (needle.empty())
        return ScriptVariant(start);
    int64_t at = FindChars(haystack, needle, start - 1, text);
    // FindChars counts from 0 and reports -1 for no match, so adding 1 gives both the script
    // position and the 0 for not found. Looking for "b" in "abcabc" from 4 finds offset 4 and
    // returns 5.
    return ScriptVariant(static_cast<int32_t>(at + 1));
}

ScriptVariant InStrRev(Interp&, Args a) {
    // InStrRev(string1, string2[, start[, compare]])
    if (a[0].IsNull() || a[1].IsNull())
        return ScriptVariant::Null();
    // In UTF-32 an index is a character position, so the backward search needs no byte conversion.
    std::u32string haystack = Utf8::ToUtf32(Str(a[0]));
    std::u32string needle = Utf8::ToUtf32(Str(a[1]));
    int32_t start = LongOr(a, 2, -1);
    if (start == 0 || start < -1)
        ScriptError::Throw(ScriptError::InvalidCall);
    bool text = TextCompare(a, 3);
    if (text) {
        for (auto& c : haystack)
            c = ToLower(c);
        for (auto& c : needle)
            c = ToLower(c);
    }
    int64_t length = static_cast<int64_t>(haystack.size());
    // A missing start, or -1, means the search begins at the last character.
    if (start == -1)
        start = static_cast<int32_t>(length);
    if (start > length)
        return ScriptVariant(0);
    if (needle.empty())
        return ScriptVariant(start);
    // A match has to end at or before start. With "abab", "ab" and start 3, last is 1: offset 1
    // holds "ba", offset 0 matches and the result is 1. A needle longer than start makes last
    // negative, so the loop is skipped and the result is 0; this needs a signed type.
    int64_t last = static_cast<int64_t>(start) - static_cast<int64_t>(needle.size());
    for (int64_t i = last; i >= 0; --i)
        if (haystack.compare(static_cast<std::size_t>(i), needle.size(), needle) == 0)
            return ScriptVariant(static_cast<int32_t>(i + 1));
    return ScriptVariant(0);
}

ScriptVariant Replace(Interp&, Args a) {
    // Replace(expression, find, replaceWith[, start[, count[, compare]]])
    if (a[0].IsNull() || a[1].IsNull() || a[2].IsNull())
        return ScriptVariant::Null();
    int32_t start = LongOr(a, 3, 1);
    // A count of -1, also the default, means no limit.
    int32_t count = LongOr(a, 4, -1);
    if (start < 1 || count < -1)
        ScriptError::Throw(ScriptError::InvalidCall);
    bool text = TextCompare(a, 5);
    // The result starts at the start position, as the language defines it.
    const TextOf whole(a[0]);
    // This view points into whole, which therefore has to stay alive until the result is built.
    const std::string_view source = Utf8::Substr(whole.View(), static_cast<std::size_t>(start - 1));
    const TextOf find(a[1]);
    const TextOf with(a[2]);
    // An empty search text would match at pos without moving it forward, and the loop below would
    // not end.
    if (find.View().empty() || count == 0)
        return ScriptVariant(source);
    std::string lowerSource, lowerFind;
    std::string_view haystack = source;
    std::string_view needle = find.View();
    if (text) {
        lowerSource = LowerText(source);
        lowerFind = LowerText(find.View());
        needle = lowerFind;
        // When case mapping changed byte lengths, exact matching is the fallback.
        if (lowerSource.size() == source.size())
            haystack = lowerSource;
    }
    // Without a match the source is returned before an output string is built.
    if (haystack.find(needle) == std::string_view::npos)
        return ScriptVariant(source);
    std::string out;
    out.reserve(source.size());
    std::size_t pos = 0;
    int32_t done = 0;
    for (;;) {
        // For "a-b-c" with "-", "+" and count 1, the first pass appends "a+" and sets pos to 2.
        // This test then ends the loop, and the tail "b-c" completes "a+b-c".
        if (count != -1 && done >= count)
            break;
        std::size_t found = haystack.find(needle, pos);
        if (found == std::string::npos)
            break;
        // Offsets found in haystack are used to cut source, so the original letter case survives.
        // This relies on both having the same byte layout.
        out.append(source.substr(pos, found - pos));
        out += with.View();
        // Checked after each replacement, so a short source with a long replacement stops soon
        // after passing the limit.
        if (out.size() > MaxScriptStringBytes)
            ScriptError::Throw(ScriptError::OutOfStringSpace);
        pos = found + needle.size();
        ++done;
    }
    out.append(source.substr(pos));
    return ScriptVariant(std::move(out));
}

ScriptVariant Split(Interp&, Args a) {
    // Split(expression[, delimiter[, limit[, compare]]])
    if (a[0].IsNull())
        return ScriptVariant::Null();
    std::string source = Str(a[0]);
    std::string delimiter = Has(a, 1) ? Str(a[1]) : " ";
    int32_t limit = LongOr(a, 2, -1);
    if (limit < -1)
        ScriptError::Throw(ScriptError::InvalidCall);
    bool text = TextCompare(a, 3);
    std::vector<ScriptVariant> parts;
    // Empty text gives an array without elements, not one holding an empty string.
    if (source.empty() || limit == 0)
        return ScriptVariant::Array(ScriptArray::FromValues({}));
    // An empty delimiter leaves the text whole, as a single element. Searching for it would match
    // at the same pos again and again.
    if (delimiter.empty()) {
        parts.emplace_back(source);
        return ScriptVariant::Array(ScriptArray::FromValues(std::move(parts)));
    }
    std::string haystack = text ? LowerText(source) : source;
    std::string needle = text ? LowerText(delimiter) : delimiter;
    // The parts are cut from source at offsets found in haystack, so a lowered text of another
    // size cannot be used.
    if (text && haystack.size() != source.size())
        haystack = source;
    std::size_t pos = 0;
    for (;;) {
        // Stops one part early, so the last part takes the rest with its delimiters. Splitting
        // "a,b,c" at "," with limit 2 gives "a" and "b,c"; limit 1 gives the whole text.
        if (limit != -1 && static_cast<int32_t>(parts.size()) == limit - 1)
            break;
        std::size_t found = haystack.find(needle, pos);
        if (found == std::string::npos)
            break;
        parts.emplace_back(source.substr(pos, found - pos));
        pos = found + needle.size();
    }
    // The rest is added even when it is empty, so "a," gives "a" and "".
    parts.emplace_back(source.substr(pos));
    return ScriptVariant::Array(ScriptArray::FromValues(std::move(parts)));
}

ScriptVariant Join(Interp&, Args a) {
    if (!a[0].IsArray())
        ScriptError::Throw(ScriptError::TypeMismatch);
    if (a[0].Array()->Dimensions() > 1)
        ScriptError::Throw(ScriptError::SubscriptOutOfRange);
    std::string delimiter = Has(a, 1) ? Str(a[1]) : " ";
    std::string out;
    // A flag is used because testing out for emptiness would lose delimiters after empty elements:
    // "" and "a" joined with "," must give ",a".
    bool first = true;
    for (const auto& v : a[0].Array()->Values()) {
        if (!first)
            out += delimiter;
        first = false;
        // A Null element adds no text but keeps its place, since its delimiter has been written
        // already.
        if (!v.IsNull())
            out += v.ToString();
        if (out.size() > MaxScriptStringBytes)
            ScriptError::Throw(ScriptError::OutOfStringSpace);
    }
    return ScriptVariant(std::move(out));
}

ScriptVariant LCase(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    return ScriptVariant(LowerText(Str(a[0])));
}

ScriptVariant UCase(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    return ScriptVariant(UpperText(Str(a[0])));
}

// Removes only the space character, not tabs or line breaks. Working on bytes is correct because
// no byte of a multi-byte UTF-8 sequence equals a space.
ScriptVariant TrimSides(Args a, bool left, bool right) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    std::string s = Str(a[0]);
    std::size_t begin = 0, end = s.size();
    if (left)
        while (begin < end && s[begin] == ' ')
            ++begin;
    // In a text of nothing but spaces the left pass has already moved begin to end, and the guard
    // then stops this loop at once.
    if (right)
        while (end > begin && s[end - 1] == ' ')
            --end;
    return ScriptVariant(s.substr(begin, end - begin));
}

ScriptVariant Trim(Interp&, Args a) {
    return TrimSides(a, true, true);
}
ScriptVariant LTrim(Interp&, Args a) {
    return TrimSides(a, true, false);
}
ScriptVariant RTrim(Interp&, Args a) {
    return TrimSides(a, false, true);
}

constexpr int64_t MaxBuiltLength = MaxScriptStringBytes;

ScriptVariant Space(Interp&, Args a) {
    int32_t n = Count(a[0]);
    // Checked before the string is allocated. A space is one byte, so the count is also the size.
    if (n > MaxBuiltLength)
        ScriptError::Throw(ScriptError::OutOfStringSpace);
    return ScriptVariant(std::string(static_cast<std::size_t>(n), ' '));
}

ScriptVariant StringFn(Interp&, Args a) {
    int32_t n = Count(a[0]);
    if (a[1].IsNull())
        return ScriptVariant::Null();
    std::string unit;
    if (a[1].IsString()) {
        if (a[1].String().empty())
            ScriptError::Throw(ScriptError::InvalidCall);
        // Only the first character is repeated, and it may take several bytes.
        unit = std::string(Utf8::Substr(a[1].String(), 0, 1));
    } else {
        // The code wraps into 0 to 255. The remainder keeps its sign in C++, hence the correction:
        // 321 gives 65, and -1 gives 255.
        int32_t code = a[1].ToLong() % 256;
        if (code < 0)
            code += 256;
        unit = Windows1252::ToUtf8(std::string(1, static_cast<char>(code)));
    }
    // The limit is in bytes, so the count is multiplied by the unit's size. The product is formed
    // in 64 bits because a large count of multi-byte characters would overflow 32.
    if (static_cast<int64_t>(n) * static_cast<int64_t>(unit.size()) > MaxBuiltLength)
        ScriptError::Throw(ScriptError::OutOfStringSpace);
    std::string out;
    out.reserve(static_cast<std::size_t>(n) * unit.size());
    for (int32_t i = 0; i < n; ++i)
        out += unit;
    return ScriptVariant(std::move(out));
}

ScriptVariant StrComp(Interp&, Args a) {
    if (a[0].IsNull() || a[1].IsNull())
        return ScriptVariant::Null();
    bool text = TextCompare(a, 2);
    std::string x = Str(a[0]), y = Str(a[1]);
    if (text) {
        x = LowerText(x);
        y = LowerText(y);
    }
    // Bytes are compared as unsigned values, and for UTF-8 that gives the order of the code
    // points. No language's sorting rules are applied.
    int c = x.compare(y);
    // Only the sign of compare's result is defined, so it is reduced to -1, 0 or 1.
    return ScriptVariant::Integer(static_cast<int16_t>(c < 0 ? -1 : c > 0 ? 1 : 0));
}

ScriptVariant StrReverse(Interp&, Args a) {
    // Null raises an error here, whereas LCase, UCase and the trim functions return Null.
    if (a[0].IsNull())
        ScriptError::Throw(ScriptError::InvalidUseOfNull);
    // Reversing the bytes would break multi-byte sequences, so whole code points are reversed. A
    // combining mark therefore ends up before its base letter.
    std::u32string s = Utf8::ToUtf32(Str(a[0]));
    return ScriptVariant(Utf8::FromUtf32(std::u32string(s.rbegin(), s.rend())));
}

ScriptVariant Chr(Interp&, Args a) {
    int32_t code = a[0].ToLong();
    if (code < 0 || code > 255)
        ScriptError::Throw(ScriptError::InvalidCall);
    // The code is a Windows-1252 byte, not a code point: 128 gives the euro sign, U+20AC.
    return ScriptVariant(Windows1252::ToUtf8(std::string(1, static_cast<char>(code))));
}

ScriptVariant ChrW(Interp&, Args a) {
    int32_t code = a[0].ToLong();
    if (code < -32768 || code > 65535)
        ScriptError::Throw(ScriptError::InvalidCall);
    // Negative codes are the signed 16-bit form that AscW returns: -3 becomes 65533, U+FFFD.
    if (code < 0)
        code += 65536;
    // UTF-8 cannot hold a surrogate on its own, so two ChrW calls cannot be joined to form a
    // character above U+FFFF.
    if (code >= 0xD800 && code <= 0xDFFF)
        return ScriptVariant(Utf8::Encode(Utf8::ReplacementChar));
    return ScriptVariant(Utf8::Encode(static_cast<char32_t>(code)));
}

// Shared by Asc and AscW. Null and empty text raise different errors, as neither has a first
// character to return.
char32_t FirstChar(const ScriptVariant& v) {
    if (v.IsNull())
        ScriptError::Throw(ScriptError::InvalidUseOfNull);
    std::string s = v.ToString();
    if (s.empty())
        ScriptError::Throw(ScriptError::InvalidCall);
    std::size_t pos = 0;
    return Utf8::Decode(s, pos);
}

ScriptVariant Asc(Interp&, Args a) {
    int code = Windows1252::FromCodePoint(FirstChar(a[0]));
    // A negative result marks a character without a Windows-1252 code, and the script gets a
    // question mark's code for it.
    return ScriptVariant::Integer(static_cast<int16_t>(code < 0 ? '?' : code));
}

ScriptVariant AscW(Interp&, Args a) {
    char32_t c = FirstChar(a[0]);
    // A character above U+FFFF does not fit the 16-bit result, so it is reported as U+FFFD.
    if (c > 0xFFFF)
        c = 0xFFFD;
    // The 16 bits are kept and read as signed, so codes from 0x8000 up come out negative: 0xFFFD
    // gives -3.
    return ScriptVariant::Integer(static_cast<int16_t>(static_cast<uint16_t>(c)));
}

// The characters Escape leaves alone. All are ASCII, which makes the narrowing to char in Escape
// lossless.
bool EscapeKeeps(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@' ||
           c == '*' || c == '_' || c == '+' || c == '-' || c == '.' || c == '/';
}

ScriptVariant Escape(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    std::string s = Str(a[0]);
    std::string out;
    // The longest output is two %uXXXX groups, 12 characters and the terminator.
    char buffer[16];
    for (std::size_t pos = 0; pos < s.size();) {
        char32_t c = Utf8::Decode(s, pos);
        if (EscapeKeeps(c)) {
            out += static_cast<char>(c);
        } else if (c < 256) {
            // Below 256 the code point itself is written, not its UTF-8 bytes: U+00E9 gives %E9.
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned>(c));
            out += buffer;
        } else if (c <= 0xFFFF) {
            std::snprintf(buffer, sizeof buffer, "%%u%04X", static_cast<unsigned>(c));
            out += buffer;
        } else {
            // Splits the character into a UTF-16 surrogate pair. For U+1F600, v is 0xF600; its
            // upper bits give 0xD83D and its low ten bits 0xDE00, written as %uD83D%uDE00.
            char32_t v = c - 0x10000;
            std::snprintf(buffer, sizeof buffer, "%%u%04X%%u%04X",
                          static_cast<unsigned>(0xD800 + (v >> 10)),
                          static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
            out += buffer;
        }
    }
    return ScriptVariant(std::move(out));
}

ScriptVariant Unescape(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    std::string s = Str(a[0]);
    // Units are collected first and joined in a second pass, because the two halves of a pair come
    // from separate %u groups.
    std::u32string units;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '%' && i + 5 < s.size() + 0 && s[i + 1] == 'u') {
            int v = 0;
            bool ok = i + 6 <= s.size();
            for (int k = 0; ok && k < 4; ++k) {
                int h = Ascii::HexDigitValue(s[i + 2 + k]);
                // A character that is not a hex digit ends the loop. By then v is meaningless, but
                // it is used only when ok holds.
                ok = h >= 0;
                v = v * 16 + h;
            }
            if (ok) {
                units.push_back(static_cast<char32_t>(v));
                i += 6;
                continue;
            }
        }
        // Also reached after a failed %u group, where the "u" is no hex digit, so the percent sign
        // is then copied as plain text.
        if (s[i] == '%' && i + 2 < s.size() + 0 && Ascii::HexDigitValue(s[i + 1]) >= 0 &&
            Ascii::HexDigitValue(s[i + 2]) >= 0) {
            // The two digits name a code point, not a UTF-8 byte, so %C3%A9 gives two characters,
            // not one.
            units.push_back(static_cast<char32_t>(Ascii::HexDigitValue(s[i + 1]) * 16 +
                                                  Ascii::HexDigitValue(s[i + 2])));
            i += 3;
            continue;
        }
        units.push_back(Utf8::Decode(s, i));
    }
    // Join surrogate pairs; a lone surrogate becomes U+FFFD.
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Reverses the split made in Escape: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200,
            // which is 0x1F600. The extra increment skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Utf8::ReplacementChar;
        }
        Utf8::Append(out, c);
    }
    return ScriptVariant(std::move(out));
}

ScriptVariant Filter(Interp&, Args a) {
    // Filter(array, match[, include[, compare]])
    if (!a[0].IsArray())
        ScriptError::Throw(ScriptError::TypeMismatch);
    std::string match = Str(a[1]);
    bool include = Has(a, 2) ? a[2].ToBool() : true;
    bool text = TextCompare(a, 3);
    std::vector<ScriptVariant> out;
    for (const auto& v : a[0].Array()->Values()) {
        // Null elements take part as empty text, and kept elements are returned as strings
        // whatever their type was.
        std::string s = v.IsNull() ? std::string() : v.ToString();
        // An empty match is found in every element, so it keeps all of them, or none when include
        // is False.
        bool found = FindChars(s, match, 0, text) >= 0;
        if (found == include)
            out.emplace_back(s);
    }
    return ScriptVariant::Array(ScriptArray::FromValues(std::move(out)));
}

// Each entry holds the name in lower case, the least and most arguments, and the function. The
// functions read arguments up to the least count without testing for them, so lowering that number
// needs a change in the function too.
constexpr ScriptBuiltin Functions[] = {
    {"len", 1, 1, Len},         {"left", 2, 2, Left},       {"right", 2, 2, Right},
    {"mid", 2, 3, Mid},         {"instr", 2, 4, InStr},     {"instrrev", 2, 4, InStrRev},
    {"replace", 3, 6, Replace}, {"split", 1, 4, Split},     {"join", 1, 2, Join},
    {"lcase", 1, 1, LCase},     {"ucase", 1, 1, UCase},     {"trim", 1, 1, Trim},
    {"ltrim", 1, 1, LTrim},     {"rtrim", 1, 1, RTrim},     {"space", 1, 1, Space},
    {"string", 2, 2, StringFn}, {"strcomp", 2, 3, StrComp}, {"strreverse", 1, 1, StrReverse},
    {"chr", 1, 1, Chr},         {"chrw", 1, 1, ChrW},       {"asc", 1, 1, Asc},
    {"ascw", 1, 1, AscW},       {"escape", 1, 1, Escape},   {"unescape", 1, 1, Unescape},
    {"filter", 2, 4, Filter},
};

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const ScriptBuiltin> ScriptBuiltins::StringFunctions() {
    return Functions;
}
