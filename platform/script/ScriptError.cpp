#include "platform/script/ScriptError.h"

namespace ScriptError {

std::string Description(int32_t number) {
    switch (number) {
    case InvalidCall:
        return "Invalid procedure call or argument";
    case Overflow:
        return "Overflow";
    case OutOfMemory:
        return "Out of memory";
    case SubscriptOutOfRange:
        return "Subscript out of range";
    case ArrayFixedOrLocked:
        return "This array is fixed or temporarily locked";
    case DivisionByZero:
        return "Division by zero";
    case TypeMismatch:
        return "Type mismatch";
    case OutOfStringSpace:
        return "Out of string space";
    case OutOfStackSpace:
        return "Out of stack space";
    case SubNotDefined:
        return "Sub or Function not defined";
    case ObjectVariableNotSet:
        return "Object variable not set";
    case ForLoopNotInitialized:
        return "For loop not initialized";
    case InvalidUseOfNull:
        return "Invalid use of Null";
    case ObjectRequired:
        return "Object required";
    case CannotCreateObject:
        return "ActiveX component can't create object";
    case NoSuchMember:
        return "Object doesn't support this property or method";
    case WrongArgumentCount:
        return "Wrong number of arguments or invalid property assignment";
    case NotEnumerable:
        return "Object not a collection";
    case KeyAlreadyExists:
        return "This key is already associated with an element of this collection";
    case VariableUndefined:
        return "Variable is undefined";
    case IllegalAssignment:
        return "Illegal assignment";
    case ClassNotDefined:
        return "Class not defined";
    case ElementNotFound:
        return "Element not found";
    case StepLimitReached:
        return "Script ran too long";
    case SyntaxError:
        return "Syntax error";
    case ExpectedOpenParen:
        return "Expected '('";
    case ExpectedCloseParen:
        return "Expected ')'";
    case ExpectedIdentifier:
        return "Expected identifier";
    case ExpectedEqual:
        return "Expected '='";
    case ExpectedIf:
        return "Expected 'If'";
    case ExpectedTo:
        return "Expected 'To'";
    case ExpectedEnd:
        return "Expected 'End'";
    case ExpectedFunction:
        return "Expected 'Function'";
    case ExpectedSub:
        return "Expected 'Sub'";
    case ExpectedThen:
        return "Expected 'Then'";
    case ExpectedWend:
        return "Expected 'Wend'";
    case ExpectedLoop:
        return "Expected 'Loop'";
    case ExpectedNext:
        return "Expected 'Next'";
    case ExpectedCase:
        return "Expected 'Case'";
    case ExpectedSelect:
        return "Expected 'Select'";
    case ExpectedExpression:
        return "Expected expression";
    case ExpectedStatement:
        return "Expected statement";
    case ExpectedEndOfStatement:
        return "Expected end of statement";
    case ExpectedInteger:
        return "Expected integer constant";
    case ExpectedWhileOrUntil:
        return "Expected 'While', 'Until' or end of statement";
    case UnterminatedString:
        return "Unterminated string constant";
    case InvalidNumber:
        return "Invalid number";
    case InvalidCharacter:
        return "Invalid character";
    case InvalidExit:
        return "Invalid 'exit' statement";
    case NameRedefined:
        return "Name redefined";
    case MustBeFirstStatement:
        return "Must be first statement on the line";
    case ExpectedLiteralConstant:
        return "Expected literal constant";
    case ExpectedClass:
        return "Expected 'Class'";
    case ExpectedProperty:
        return "Expected 'Property'";
    case ClassNotFound:
        return "Class not defined";
    case MultipleDefaults:
        return "Cannot have multiple default property/method in a Class";
    default:
        return IsCompileError(number) ? "Syntax error" : "Unknown runtime error";
    }
}

bool IsCompileError(int32_t number) {
    return number >= 1001 && number <= 1099;
}

QVError Make(int32_t number) {
    return QVError(number, Description(number),
                   IsCompileError(number) ? CompileSource : RuntimeSource);
}

void Throw(int32_t number) {
    throw Make(number);
}

} // namespace ScriptError
