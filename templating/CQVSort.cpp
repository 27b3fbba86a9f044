/*
 * Lets scripts fill a character sort table through method calls. GetMember finds the entry by name
 * in a static table; the entry checks the argument count, turns characters into Windows-1252 codes
 * and calls the method of that name on the shared CTranslateAscii. A wrong count or an empty
 * character raises a script error, while a code or weight out of range is skipped without one. The
 * calls reach the table in the order the script makes them.
 */
#include "templating/CQVSort.h"

#include "foundation/collation/CTranslateAscii.h"
#include "foundation/collation/CollationText.h"
#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"
#include "platform/script/ScriptMemberTable.h"

namespace {

void RequireArgs(ScriptArgs args, std::size_t count) {
    if (args.size() != count)
        ScriptError::Throw(ScriptError::WrongArgumentCount);
}

// The Windows-1252 code of the argument's first character; -1 when it has none.
int32_t CodeOf(const ScriptVariant& value) {
    // Characters after the first are ignored. An e with an acute accent gives 233 and the euro
    // sign gives 128. Empty text is refused before decoding, which needs at least one byte.
    const std::string text = value.ToString();
    if (text.empty())
        ScriptError::Throw(ScriptError::InvalidCall);
    std::size_t pos = 0;
    return Windows1252::FromCodePoint(Utf8::Decode(text, pos));
}

// The -1 of a character outside Windows-1252 fails for both lower bounds in use, 0 and 1, so such
// a character changes nothing.
bool IsCode(int32_t code, int32_t lowest) {
    return code >= lowest && code <= 255;
}

using Args = ScriptArgs;

const ScriptMemberTable<CQVSort>& Members() {
    static const auto table =
        ScriptMemberTable<CQVSort>()
            .Get("AddAsMultiple",
                 [](CQVSort& s, Args a) {
                     RequireArgs(a, 2);
                     const int32_t code = CodeOf(a[0]);
                     // Code 0 is accepted here, unlike in the other entries that take a character.
                     if (IsCode(code, 0))
                         s.Table().AddAsMultiple(code, CollationText::ToUtf16(a[1].ToString()));
                     return ScriptVariant();
                 })
            .Get("AddCodes",
                 [](CQVSort& s, Args a) {
                     RequireArgs(a, 2);
                     // Takes numbers, not characters: 65 and 90 stand for A and Z. A range is not
                     // clipped, so 200 to 300 or a reversed pair adds nothing at all.
                     const int32_t first = a[0].ToLong();
                     const int32_t last = a[1].ToLong();
                     if (first >= 0 && first <= last && last <= 255)
                         s.Table().AddCodes(first, last);
                     return ScriptVariant();
                 })
            .Get("AddChar",
                 [](CQVSort& s, Args a) {
                     RequireArgs(a, 1);
                     const int32_t code = CodeOf(a[0]);
                     if (IsCode(code, 1))
                         s.Table().AddChar(code);
                     return ScriptVariant();
                 })
            .Get("AddSame",
                 [](CQVSort& s, Args a) {
                     RequireArgs(a, 1);
                     const int32_t code = CodeOf(a[0]);
                     if (IsCode(code, 1))
                         s.Table().AddSame(code);
                     return ScriptVariant();
                 })
            .Get("AddOtherCodes",
                 [](CQVSort& s, Args a) {
                     RequireArgs(a, 0);
                     s.Table().AddOtherCodes();
                     return ScriptVariant();
                 })
            .Get("AddReplacement",
                 [](CQVSort& s, Args a) {
                     RequireArgs(a, 2);
                     // Both arguments are whole texts here, so they are not limited to one
                     // character or to Windows-1252.
                     s.Table().AddReplacement(CollationText::ToUtf16(a[0].ToString()),
                                              CollationText::ToUtf16(a[1].ToString()));
                     return ScriptVariant();
                 })
            .Get("SetSame",
                 [](CQVSort& s, Args a) {
                     RequireArgs(a, 2);
                     const int32_t code = CodeOf(a[0]);
                     // Both characters are converted before either is checked, so an empty second
                     // one raises an error even when the first would be skipped.
                     const int32_t asCode = CodeOf(a[1]);
                     if (IsCode(code, 1) && IsCode(asCode, 1))
                         s.Table().SetSame(code, asCode);
                     return ScriptVariant();
                 })
            .Get("SetSameOne",
                 [](CQVSort& s, Args a) {
                     RequireArgs(a, 2);
                     const int32_t code = CodeOf(a[0]);
                     const int32_t asCode = CodeOf(a[1]);
                     if (IsCode(code, 1) && IsCode(asCode, 1))
                         s.Table().SetSameOne(code, asCode);
                     return ScriptVariant();
                 })
            .Get("SetWeight", [](CQVSort& s, Args a) {
                RequireArgs(a, 2);
                const int32_t code = CodeOf(a[0]);
                const int32_t weight = a[1].ToLong();
                // Weights run from 0 to 9; a 10 leaves the character's weight as it was.
                if (IsCode(code, 1) && weight >= 0 && weight <= 9)
                    s.Table().SetWeight(code, weight);
                return ScriptVariant();
            });
    return table;
}

} // namespace

// The table is shared, not copied, so its other holders see what the script changes.
CQVSort::CQVSort(std::shared_ptr<CTranslateAscii> table) : m_table(std::move(table)) {}

ScriptVariant CQVSort::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

bool CQVSort::HasMember(std::string_view name) const {
    return Members().Has(name);
}
