#pragma once

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptVariant.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The syntax tree of a compiled script. The parser builds it; the declaration pass
// (ScriptCompiler) hoists procedures and classes and resolves names to slots (names it cannot
// place are looked up when they run: it notes the built-in of the name, and the interpreter
// remembers the global it found, see ScriptNameCache); the evaluator (ScriptInterpreter) walks
// it. Names are kept in lower case.

enum class ExprKind : uint8_t {
    Constant, // a literal: number, string, date, True, False, Empty, Null, Nothing
    Name,     // a bare name: variable, constant, procedure, registered object or global member
    Member,   // object.name; object is null for `.name` inside With
    Call,     // target(args): procedure call, array element, default member or member call
    Unary,    // op operand (Neg, Not, Plus)
    Binary,   // left op right
    New,      // New ClassName
    Me,       // the class instance whose procedure runs
};

enum class ScriptOp : uint8_t {
    Add,    // +  numbers add; two strings join
    Sub,    // -
    Mul,    // *
    Div,    // /  always a Double
    IntDiv, // \  operands rounded to integers
    Mod,    // Mod
    Pow,    // ^
    Concat, // &  texts of both sides
    Eq,     // =
    Ne,     // <>
    Lt,     // <
    Gt,     // >
    Le,     // <=
    Ge,     // >=
    Is,     // Is  the same object
    And,    // And (bitwise on numbers)
    Or,     // Or
    Xor,    // Xor
    Eqv,    // Eqv
    Imp,    // Imp
    Neg,    // unary -
    Not,    // Not
    Plus,   // unary +
};

// Where a Name refers to, decided by the declaration pass.
enum class NameScope : uint8_t {
    Dynamic,     // looked up at run time: globals, registered objects, built-ins, global members
    Local,       // a slot of the procedure frame (parameter, Dim, Const, the function result)
    ClassField,  // a field slot of Me
    ClassMember, // a procedure or property of Me
};

struct ScriptBuiltin;
struct ScriptGlobal;
struct ScriptProcedure;

// Where a Dynamic name was last found among the interpreter's globals (global null: it is
// none of them). The globals only grow between resets, so the answer holds while the same
// interpreter has had no reset and no new global since.
struct ScriptNameCache {
    const void* interpreter = nullptr;
    uint64_t resets = 0;
    std::size_t globals = 0;
    ScriptGlobal* global = nullptr;
};

struct ScriptExpr {
    ExprKind kind = ExprKind::Constant;
    ScriptOp op = ScriptOp::Add;
    NameScope scope = NameScope::Dynamic;
    bool parenthesized = false; // written in its own parentheses: an argument passed by value
    bool isResult = false;      // Local slot that is the function's own result variable
    uint16_t height = 1;        // levels of the subtree (bounded, so evaluation cannot overflow)
    int slot = -1;
    ScriptPosition position;
    ScriptVariant value;                           // Constant
    std::string name;                              // Name, Member, New (lower case)
    std::unique_ptr<ScriptExpr> left, right;       // Member: object; Call: target; Unary; Binary
    std::vector<std::unique_ptr<ScriptExpr>> args; // Call (a null entry is an omitted argument)
    const ScriptBuiltin* builtin = nullptr;        // Dynamic Name: the built-in of that name
    const ScriptProcedure* procedure = nullptr;    // Dynamic Name: the procedure it is in
    mutable ScriptNameCache cache;                 // Dynamic Name: filled as it runs
};
using ExprPtr = std::unique_ptr<ScriptExpr>;

enum class StmtKind : uint8_t {
    Assign,  // target = value
    Set,     // Set target = value
    Call,    // a procedure call used as a statement: expr
    Dim,     // Dim/Public/Private names [ (bounds) ]
    ReDim,   // ReDim [Preserve] name(bounds) {, name(bounds)}
    Const,   // Const name = value {, name = value}
    If,      // If cond Then block {ElseIf cond Then block} [Else block] End If
    Select,  // Select Case expr {Case values block} [Case Else block] End Select
    For,     // For var = from To to [Step step] block Next
    ForEach, // For Each var In expr block Next
    Do,      // Do [While|Until cond] block Loop [While|Until cond]; While cond block Wend
    With,    // With expr block End With
    Exit,    // Exit Do / For / Sub / Function / Property
    OnError, // On Error Resume Next / On Error GoTo 0
    Erase,   // Erase name
};

enum class ExitKind : uint8_t { Do, For, Procedure };

struct ScriptStmt;
using StmtPtr = std::unique_ptr<ScriptStmt>;
using ScriptBlock = std::vector<StmtPtr>;

struct ScriptDimItem {
    ExprPtr target;              // the name (a Name expression)
    std::vector<ExprPtr> bounds; // upper bounds; empty for a scalar
    bool isArray = false;        // `Dim a()` has no bounds but is an array
};

struct ScriptCaseClause {
    std::vector<ExprPtr> values; // empty for Case Else
    ScriptBlock body;
};

struct ScriptStmt {
    StmtKind kind = StmtKind::Call;
    ScriptPosition position;
    int line = 0;                          // line in the source (for the error text)
    ExprPtr target, value, from, to, step; // per kind: see StmtKind
    std::vector<ExprPtr> conditions;       // If: one per branch
    std::vector<ScriptBlock> blocks;       // If: one per branch (+ Else); loops and With: [0]
    std::vector<ScriptDimItem> dims;       // Dim, ReDim, Const (bounds[0] is the value), Erase
    std::vector<ScriptCaseClause> cases;   // Select
    bool flag = false;  // ReDim: Preserve; OnError: Resume Next; Do: condition after body
    bool until = false; // Do: Until rather than While
    ExitKind exit = ExitKind::Do;
};

enum class ProcKind : uint8_t { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct ScriptParam {
    std::string name;
    bool byRef = true;
};

struct ScriptProcedure {
    ProcKind kind = ProcKind::Sub;
    std::string name; // lower case
    bool isPublic = true;
    bool isDefault = false;
    ScriptPosition position;
    std::vector<ScriptParam> params;
    ScriptBlock body;
    // Filled by the declaration pass: every local (parameters first, then the function
    // result for functions and Property Get, then Dim/Const/ReDim names).
    std::vector<std::string> locals;
    std::unordered_map<std::string, int> localIndex;
    std::vector<bool> localIsConst;
    int resultSlot = -1;
};
using ProcPtr = std::shared_ptr<ScriptProcedure>;

struct ScriptClassField {
    std::string name;
    bool isPublic = true;
    std::vector<ExprPtr> bounds; // an array field
    bool isArray = false;
};

struct ScriptClass {
    std::string name;        // lower case
    std::string displayName; // as written (TypeName)
    ScriptPosition position;
    std::vector<ScriptClassField> fields;
    std::unordered_map<std::string, int> fieldIndex;
    // Procedures by name; a property may have Get, Let and Set parts.
    std::vector<ProcPtr> procedures;
    std::string defaultMember; // empty when the class has none
    // The Class_Initialize and Class_Terminate subs, when the class has them.
    const ScriptProcedure* initialize = nullptr;
    const ScriptProcedure* terminate = nullptr;
};
using ClassPtr = std::shared_ptr<ScriptClass>;

// One compiled text: its top-level statements and the procedures and classes it declares.
struct ScriptUnit {
    std::string source;
    bool optionExplicit = false;
    ScriptBlock topLevel;
    std::vector<ProcPtr> procedures;
    std::vector<ClassPtr> classes;
    std::vector<std::string> globals; // names declared at top level (Dim, Const, ReDim)
    ExprPtr expression;               // set for a unit compiled from an expression (Eval)
};
