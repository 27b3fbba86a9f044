#pragma once

// Helpers shared by the files that define built-in functions.

#include "platform/script/ScriptBuiltins.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptInterpreter.h"

#include <span>

namespace ScriptBuiltinSupport {

using Args = std::span<ScriptVariant>;

inline bool Has(Args args, std::size_t i) {
    return i < args.size() && !ScriptBuiltins::IsMissing(args[i]);
}

// Optional argument as a Long, or the fallback when omitted.
inline int32_t LongOr(Args args, std::size_t i, int32_t fallback) {
    return Has(args, i) ? args[i].ToLong() : fallback;
}

// VBScript's compare argument: 0 binary, 1 text.
inline bool TextCompare(Args args, std::size_t i) {
    int32_t mode = LongOr(args, i, 0);
    if (mode < 0 || mode > 2)
        ScriptError::Throw(ScriptError::InvalidCall);
    return mode != 0;
}

// Upper and lower case of a code point for the Latin, Greek and Cyrillic letters.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);

} // namespace ScriptBuiltinSupport
