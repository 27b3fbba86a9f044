/*
 * Turns script text into a ScriptUnit in which names are bound to slots and members as far as the
 * text allows. A program is parsed, its classes and procedures are declared, and then its
 * top-level statements are resolved; a lone expression is only parsed and resolved. The locals of
 * a procedure are collected before its body is resolved, so a use that comes ahead of its Dim
 * still finds the slot. Resolving writes into the syntax tree in place, while a Scope carries the
 * current procedure, class and loop depths downwards. Name clashes and misplaced Exit statements
 * throw ScriptCompileError.
 */
#include "platform/script/ScriptCompiler.h"

#include "platform/script/ScriptBuiltins.h"
#include "platform/script/ScriptParser.h"

#include <unordered_set>

std::shared_ptr<const ScriptUnit> ScriptCompiler::CompileProgram(std::string_view text) {
    ScriptParser parser(text);
    std::shared_ptr<ScriptUnit> unit = parser.ParseProgram();
    unit->source = std::string(text);
    // Classes and procedures share this one set, so a Sub cannot have the name of a class. Global
    // variables and constants are checked against it below.
    std::unordered_set<std::string> names;
    for (auto& cls : unit->classes) {
        DeclareClass(*cls);
        if (!names.insert(cls->name).second)
            throw ScriptCompileError(ScriptError::NameRedefined, cls->position);
    }
    for (auto& proc : unit->procedures) {
        DeclareProcedure(*proc, nullptr);
        if (!names.insert(proc->name).second)
            throw ScriptCompileError(ScriptError::NameRedefined, proc->position);
    }
    // With neither a procedure nor a class in the scope, names at the top level get no slot here.
    Scope scope;
    ResolveBlock(unit->topLevel, scope);
    for (const auto& stmt : unit->topLevel)
        if (stmt->kind == StmtKind::Dim || stmt->kind == StmtKind::Const)
            for (const auto& item : stmt->dims) {
                if (names.count(item.target->name))
                    throw ScriptCompileError(ScriptError::NameRedefined, stmt->position);
                unit->globals.push_back(item.target->name);
            }
    return unit;
}

std::shared_ptr<const ScriptUnit> ScriptCompiler::CompileExpression(std::string_view text) {
    ScriptParser parser(text);
    std::shared_ptr<ScriptUnit> unit = parser.ParseExpressionUnit();
    unit->source = std::string(text);
    Scope scope;
    ResolveExpr(unit->expression.get(), scope);
    return unit;
}

// The slot number is the size of locals before the name is added, which keeps localIndex and
// locals in step. A repeated name throws before locals changes.
void ScriptCompiler::AddLocal(ScriptProcedure& proc, const std::string& name,
                              ScriptPosition position) {
    if (!proc.localIndex.emplace(name, static_cast<int>(proc.locals.size())).second)
        throw ScriptCompileError(ScriptError::NameRedefined, position);
    proc.locals.push_back(name);
}

// Slots are given out in a fixed order: parameters, then the result of a Function or Property Get,
// then the body's declarations. Function f(a, b) with Dim c has a in 0, b in 1, f in 2 and c in 3.
// A parameter or local named like its function is therefore a duplicate.
void ScriptCompiler::DeclareProcedure(ScriptProcedure& proc, ScriptClass* cls) {
    for (const auto& param : proc.params)
        AddLocal(proc, param.name, proc.position);
    if (proc.kind == ProcKind::Function || proc.kind == ProcKind::PropertyGet) {
        proc.resultSlot = static_cast<int>(proc.locals.size());
        AddLocal(proc, proc.name, proc.position);
    }
    CollectLocals(proc.body, proc);
    // Covers procedures without declarations, where CollectLocals has not sized the list.
    proc.localIsConst.resize(proc.locals.size());
    Scope scope;
    scope.procedure = &proc;
    scope.cls = cls;
    ResolveBlock(proc.body, scope);
}

// Dim, Const and ReDim anywhere in the body declare a local for the whole procedure.
void ScriptCompiler::CollectLocals(const ScriptBlock& block, ScriptProcedure& proc) {
    for (const auto& stmt : block) {
        if (stmt->kind == StmtKind::Dim || stmt->kind == StmtKind::Const) {
            for (const auto& item : stmt->dims) {
                AddLocal(proc, item.target->name, stmt->position);
                // Growing the list first also fills the slots of parameters and the result, so
                // back() is the entry of the local just added.
                proc.localIsConst.resize(proc.locals.size());
                proc.localIsConst.back() = stmt->kind == StmtKind::Const;
            }
        }
        // Nested blocks add to the same procedure, so a Dim of one name in both branches of an If
        // is a duplicate.
        for (const auto& inner : stmt->blocks)
            CollectLocals(inner, proc);
        for (const auto& clause : stmt->cases)
            CollectLocals(clause.body, proc);
    }
}

void ScriptCompiler::DeclareClass(ScriptClass& cls) {
    for (std::size_t i = 0; i < cls.fields.size(); ++i)
        if (!cls.fieldIndex.emplace(cls.fields[i].name, static_cast<int>(i)).second)
            throw ScriptCompileError(ScriptError::NameRedefined, cls.position);
    // Array bounds of fields are evaluated outside any procedure, with the global names.
    Scope outside;
    for (auto& field : cls.fields)
        for (auto& bound : field.bounds)
            ResolveExpr(bound.get(), outside);
    // A name is one procedure, or one property with up to a Get, a Let and a Set part.
    std::unordered_map<std::string, bool> isProperty;
    std::unordered_set<std::string> propertyParts;
    for (const auto& proc : cls.procedures) {
        if (cls.fieldIndex.count(proc->name))
            throw ScriptCompileError(ScriptError::NameRedefined, proc->position);
        bool property = proc->kind == ProcKind::PropertyGet ||
                        proc->kind == ProcKind::PropertyLet || proc->kind == ProcKind::PropertySet;
        // The first procedure of a name decides what the name is. A Get followed by a Let passes,
        // but a Sub and a Get of the same name fail in either order.
        auto [it, inserted] = isProperty.emplace(proc->name, property);
        if (!inserted && (!property || !it->second))
            throw ScriptCompileError(ScriptError::NameRedefined, proc->position);
        // The key joins the name and the kind, so a second Get for the same property is refused
        // while its Let is still accepted.
        if (property &&
            !propertyParts.insert(proc->name + "/" + std::to_string(static_cast<int>(proc->kind)))
                 .second)
            throw ScriptCompileError(ScriptError::NameRedefined, proc->position);
        if (proc->isDefault) {
            // At most one procedure may be marked as default, so marking both the Get and the Let
            // of one property is also an error.
            if (!cls.defaultMember.empty())
                throw ScriptCompileError(ScriptError::MultipleDefaults, proc->position);
            cls.defaultMember = proc->name;
        }
    }
    // Bodies are resolved in a second pass, after all member names have been checked. The
    // initialize and terminate pointers do not own their procedures, which must stay in
    // cls.procedures. Only a Sub qualifies for either role.
    for (const auto& proc : cls.procedures) {
        DeclareProcedure(*proc, &cls);
        if (proc->kind == ProcKind::Sub && proc->name == "class_initialize")
            cls.initialize = proc.get();
        else if (proc->kind == ProcKind::Sub && proc->name == "class_terminate")
            cls.terminate = proc.get();
    }
}

void ScriptCompiler::ResolveBlock(ScriptBlock& block, Scope& scope) {
    for (auto& stmt : block)
        ResolveStmt(*stmt, scope);
}

void ScriptCompiler::ResolveStmt(ScriptStmt& stmt, Scope& scope) {
    ResolveExpr(stmt.target.get(), scope);
    ResolveExpr(stmt.value.get(), scope);
    ResolveExpr(stmt.from.get(), scope);
    ResolveExpr(stmt.to.get(), scope);
    ResolveExpr(stmt.step.get(), scope);
    for (auto& c : stmt.conditions)
        ResolveExpr(c.get(), scope);
    for (auto& item : stmt.dims) {
        ResolveExpr(item.target.get(), scope);
        for (auto& b : item.bounds)
            ResolveExpr(b.get(), scope);
    }
    // For and Do loops are counted apart, so Exit For is valid inside a Do that is itself within a
    // For.
    if (stmt.kind == StmtKind::Exit) {
        bool valid = stmt.exit == ExitKind::Procedure ? scope.procedure != nullptr
                     : stmt.exit == ExitKind::For     ? scope.loopDepthFor > 0
                                                      : scope.loopDepthDo > 0;
        if (!valid)
            throw ScriptCompileError(ScriptError::InvalidExit, stmt.position);
    }
    // For a statement that is no loop the reference is bound to the Do counter but left untouched.
    int& depth = stmt.kind == StmtKind::For || stmt.kind == StmtKind::ForEach ? scope.loopDepthFor
                                                                              : scope.loopDepthDo;
    bool isLoop =
        stmt.kind == StmtKind::For || stmt.kind == StmtKind::ForEach || stmt.kind == StmtKind::Do;
    if (isLoop)
        ++depth;
    for (auto& block : stmt.blocks)
        ResolveBlock(block, scope);
    // Lowered again so that statements after the loop are not taken to be inside it.
    if (isLoop)
        --depth;
    for (auto& clause : stmt.cases) {
        for (auto& v : clause.values)
            ResolveExpr(v.get(), scope);
        ResolveBlock(clause.body, scope);
    }
}

// Visits the operands and arguments first, then binds the expression itself if it is a name. Parts
// a statement lacks arrive as null and are skipped.
void ScriptCompiler::ResolveExpr(ScriptExpr* expr, Scope& scope) {
    if (!expr)
        return;
    ResolveExpr(expr->left.get(), scope);
    ResolveExpr(expr->right.get(), scope);
    for (auto& arg : expr->args)
        ResolveExpr(arg.get(), scope);
    if (expr->kind != ExprKind::Name)
        return;
    // The order of the lookups sets what hides what: a local hides a class field, and both hide a
    // built-in function. The first hit returns.
    if (scope.procedure) {
        auto it = scope.procedure->localIndex.find(expr->name);
        if (it != scope.procedure->localIndex.end()) {
            expr->scope = NameScope::Local;
            expr->slot = it->second;
            // Marks uses of the function's own name, which stand for its result variable.
            expr->isResult = it->second == scope.procedure->resultSlot;
            return;
        }
    }
    if (scope.cls) {
        auto field = scope.cls->fieldIndex.find(expr->name);
        if (field != scope.cls->fieldIndex.end()) {
            expr->scope = NameScope::ClassField;
            expr->slot = field->second;
            return;
        }
        // Only the name is compared, so private procedures are found too, as code inside the class
        // may use them.
        for (const auto& proc : scope.cls->procedures)
            if (proc->name == expr->name) {
                expr->scope = NameScope::ClassMember;
                return;
            }
    }
    // A procedure the scripts define may still take the name when it runs.
    expr->builtin = ScriptBuiltins::Find(expr->name);
    // None of that procedure's locals, so the locals need not be searched when it runs there.
    expr->procedure = scope.procedure;
}
