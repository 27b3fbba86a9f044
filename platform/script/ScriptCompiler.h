#pragma once

#include "platform/script/ScriptAst.h"

#include <memory>
#include <string_view>

// Turns script text into a resolved syntax tree: parses it, then runs the declaration pass,
// which gives every procedure its local slots (parameters, result, Dim, Const, ReDim — VBScript
// declares them for the whole procedure wherever they are written), binds names inside classes
// to fields and members, marks built-in functions, and checks declarations (duplicate names,
// misplaced Exit, several defaults).
class ScriptCompiler {
public:
    static std::shared_ptr<const ScriptUnit> CompileProgram(std::string_view text);
    static std::shared_ptr<const ScriptUnit> CompileExpression(std::string_view text);

private:
    struct Scope {
        ScriptProcedure* procedure = nullptr; // null at top level
        ScriptClass* cls = nullptr;
        int loopDepthFor = 0;
        int loopDepthDo = 0;
    };

    static void DeclareProcedure(ScriptProcedure& proc, ScriptClass* cls);
    static void CollectLocals(const ScriptBlock& block, ScriptProcedure& proc);
    static void AddLocal(ScriptProcedure& proc, const std::string& name, ScriptPosition position);
    static void ResolveBlock(ScriptBlock& block, Scope& scope);
    static void ResolveStmt(ScriptStmt& stmt, Scope& scope);
    static void ResolveExpr(ScriptExpr* expr, Scope& scope);
    static void DeclareClass(ScriptClass& cls);
};
