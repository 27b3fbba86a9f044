#pragma once

#include "platform/base/QVError.h"

#include <cstdint>
#include <string>

// The engine's error numbers and their standard descriptions. Numbers and texts are those that
// scripts written for the language expect to see in Err.Number and Err.Description.
namespace ScriptError {

inline constexpr int32_t InvalidCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t ArrayFixedOrLocked = 10;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t OutOfStringSpace = 14;
inline constexpr int32_t OutOfStackSpace = 28;
inline constexpr int32_t SubNotDefined = 35;
inline constexpr int32_t InternalError = 51;
inline constexpr int32_t ObjectVariableNotSet = 91;
inline constexpr int32_t ForLoopNotInitialized = 92;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t CannotCreateObject = 429;
inline constexpr int32_t NoSuchMember = 438;
inline constexpr int32_t WrongArgumentCount = 450;
inline constexpr int32_t NotEnumerable = 451;
inline constexpr int32_t KeyAlreadyExists = 457;
inline constexpr int32_t VariableUndefined = 500;
inline constexpr int32_t IllegalAssignment = 501;
inline constexpr int32_t ClassNotDefined = 506;
inline constexpr int32_t ElementNotFound = 32811;
// A run that executed more statements than the host allows (a runaway loop).
inline constexpr int32_t StepLimitReached = 1500;

inline constexpr int32_t SyntaxError = 1002;
inline constexpr int32_t ExpectedOpenParen = 1005;
inline constexpr int32_t ExpectedCloseParen = 1006;
inline constexpr int32_t ExpectedIdentifier = 1010;
inline constexpr int32_t ExpectedEqual = 1011;
inline constexpr int32_t ExpectedIf = 1012;
inline constexpr int32_t ExpectedTo = 1013;
inline constexpr int32_t ExpectedEnd = 1014;
inline constexpr int32_t ExpectedFunction = 1015;
inline constexpr int32_t ExpectedSub = 1016;
inline constexpr int32_t ExpectedThen = 1017;
inline constexpr int32_t ExpectedWend = 1018;
inline constexpr int32_t ExpectedLoop = 1019;
inline constexpr int32_t ExpectedNext = 1020;
inline constexpr int32_t ExpectedCase = 1021;
inline constexpr int32_t ExpectedSelect = 1022;
inline constexpr int32_t ExpectedExpression = 1023;
inline constexpr int32_t ExpectedStatement = 1024;
inline constexpr int32_t ExpectedEndOfStatement = 1025;
inline constexpr int32_t ExpectedInteger = 1026;
inline constexpr int32_t ExpectedWhileOrUntil = 1028;
inline constexpr int32_t UnterminatedString = 1033;
inline constexpr int32_t InvalidNumber = 1031;
inline constexpr int32_t InvalidCharacter = 1032;
inline constexpr int32_t InvalidExit = 1039;
inline constexpr int32_t NameRedefined = 1041;
inline constexpr int32_t MustBeFirstStatement = 1042;
inline constexpr int32_t ExpectedLiteralConstant = 1045;
inline constexpr int32_t ExpectedClass = 1047;
inline constexpr int32_t ExpectedProperty = 1050;
inline constexpr int32_t ClassNotFound = 1051;
inline constexpr int32_t MultipleDefaults = 1052;

inline constexpr const char* RuntimeSource = "Microsoft VBScript runtime error";
inline constexpr const char* CompileSource = "Microsoft VBScript compilation error";

// The standard description of an error number ("Unknown runtime error" for others).
std::string Description(int32_t number);
bool IsCompileError(int32_t number);

// A QVError with the number's standard description and the matching source.
QVError Make(int32_t number);
[[noreturn]] void Throw(int32_t number);

} // namespace ScriptError

// Where in a script text something is: line and column count from 1 (columns in characters).
struct ScriptPosition {
    int line = 0;
    int column = 0;
};

// A compile error (lexer, parser, declaration pass) with the place it was found.
class ScriptCompileError : public QVError {
public:
    ScriptCompileError(int32_t number, ScriptPosition position)
        : QVError(ScriptError::Make(number)), m_position(position) {}
    ScriptPosition Position() const { return m_position; }

private:
    ScriptPosition m_position;
};
