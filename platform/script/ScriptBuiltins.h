#pragma once

#include "platform/script/ScriptVariant.h"

#include <span>
#include <string_view>

class ScriptInterpreter;

// A built-in function. Arguments arrive evaluated; an omitted optional argument is a variant
// of type Error (see IsMissing). maxArgs -1 means any number.
struct ScriptBuiltin {
    const char* name; // lower case
    int minArgs;
    int maxArgs;
    ScriptVariant (*function)(ScriptInterpreter& interpreter, std::span<ScriptVariant> args);
};

namespace ScriptBuiltins {

// The built-in of that (lower-case) name, or null.
const ScriptBuiltin* Find(std::string_view lowerName);

ScriptVariant Missing();
inline bool IsMissing(const ScriptVariant& v) {
    return v.Type() == ScriptType::Error;
}

// The groups of built-ins, each defined in its own file.
std::span<const ScriptBuiltin> StringFunctions();
std::span<const ScriptBuiltin> ConversionFunctions();
std::span<const ScriptBuiltin> MathFunctions();
std::span<const ScriptBuiltin> DateFunctions();
std::span<const ScriptBuiltin> FormatFunctions();
std::span<const ScriptBuiltin> ConstantFunctions();

} // namespace ScriptBuiltins
