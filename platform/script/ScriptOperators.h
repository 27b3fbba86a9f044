#pragma once

#include "platform/script/ScriptAst.h"
#include "platform/script/ScriptVariant.h"

// The operators with the language's coercions: Null propagates, Empty is 0 or "", integer
// results widen (Integer to Long to Double) instead of overflowing, `+` joins two strings,
// comparisons of a number with a string put the number first.
namespace ScriptOperators {

ScriptVariant Binary(ScriptOp op, const ScriptVariant& left, const ScriptVariant& right);
ScriptVariant Unary(ScriptOp op, const ScriptVariant& operand);
// left & right where left is a value of its own: a string left grows in place, so a chain of
// & copies the text built so far once.
ScriptVariant Concat(ScriptVariant left, const ScriptVariant& right);

enum class Order { Less, Equal, Greater, Null };
// Compares two values (objects by their default value); textCompare ignores case.
Order Compare(const ScriptVariant& left, const ScriptVariant& right, bool textCompare = false);

} // namespace ScriptOperators
