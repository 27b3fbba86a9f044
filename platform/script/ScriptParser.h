/*
 * Declares a recursive-descent parser over one lexer, with a current token and one token of
 * lookahead. Each entry point returns a unit that the caller owns. Statement and expression
 * methods advance the same token state, so each must stop where the next one is to start.
 */
#pragma once

#include "platform/script/ScriptAst.h"
#include "platform/script/ScriptLexer.h"

#include <memory>
#include <string_view>

// Builds the syntax tree of a script text (statements) or of one expression. Throws
// ScriptCompileError with the position of the first error.
class ScriptParser {
public:
    explicit ScriptParser(std::string_view text);

    std::unique_ptr<ScriptUnit> ParseProgram();
    std::unique_ptr<ScriptUnit> ParseExpressionUnit();

private:
    // Tokens
    void Advance();
    // Not const, unlike the tests below, because looking ahead can pull a token from the lexer
    // into m_next.
    const ScriptToken& Peek();
    bool IsName(std::string_view lower) const;
    bool IsOperator(std::string_view op) const;
    bool AtEndOfStatement() const;
    bool AcceptName(std::string_view lower);
    bool AcceptOperator(std::string_view op);
    void ExpectName(std::string_view lower, int32_t error);
    void ExpectOperator(std::string_view op, int32_t error);
    std::string ExpectIdentifier();
    void ExpectEndOfStatement();
    void SkipNewLines();
    [[noreturn]] void Fail(int32_t error) const;
    void Enter();
    // Has no check for zero, so each call must pair with an earlier Enter; an extra one makes the
    // depth negative.
    void Leave() { --m_depth; }

    // Statements
    bool IsBlockEnd() const;
    void ParseBlock(ScriptBlock& block, bool topLevel);
    void ParseStatementLine(ScriptBlock& block, bool topLevel);
    StmtPtr ParseStatement(bool topLevel);
    StmtPtr ParseStatementBody(bool topLevel);
    StmtPtr NewStmt(StmtKind kind);
    StmtPtr ParseDim(bool allowBounds);
    StmtPtr ParseReDim();
    StmtPtr ParseConst();
    StmtPtr ParseIf();
    StmtPtr ParseSelect();
    StmtPtr ParseFor();
    StmtPtr ParseDo();
    StmtPtr ParseWhile();
    StmtPtr ParseWith();
    StmtPtr ParseExit();
    StmtPtr ParseOnError();
    StmtPtr ParseAssignOrCall(bool isSet);
    ProcPtr ParseProcedure(bool isPublic, bool isDefault);
    void ParseParams(ScriptProcedure& proc);
    ClassPtr ParseClass();
    void ParseEnd(std::string_view what, int32_t error);

    // Expressions
    ExprPtr ParseExpression();
    // The operator levels run from loosest to tightest binding, so in 2 + 3 * 4 the product
    // becomes the right operand of the sum.
    ExprPtr ParseImp();
    ExprPtr ParseEqv();
    ExprPtr ParseXor();
    ExprPtr ParseOr();
    ExprPtr ParseAnd();
    ExprPtr ParseNot();
    ExprPtr ParseCompare();
    ExprPtr ParseConcat();
    ExprPtr ParseAdditive();
    ExprPtr ParseMod();
    ExprPtr ParseIntDiv();
    ExprPtr ParseMultiplicative();
    ExprPtr ParseUnary();
    ExprPtr ParsePower();
    ExprPtr ParsePostfix(bool statementHead);
    ExprPtr ParsePrimary();
    void ParseArguments(std::vector<ExprPtr>& args, std::string_view close);
    ExprPtr NewExpr(ExprKind kind);
    void SetHeight(ScriptExpr& expr) const;
    // The position is passed in because m_token has moved past the operator once the right operand
    // is parsed.
    ExprPtr MakeBinary(ScriptOp op, ExprPtr left, ExprPtr right, ScriptPosition position);

    ScriptLexer m_lexer;
    ScriptToken m_token;
    ScriptToken m_next;
    // While true, m_next is the token after m_token and must be consumed before the lexer is read
    // again, or it would be lost.
    bool m_hasNext = false;
    int m_depth = 0;
    // Non-owning, so it must not be used after the finished unit has been handed to the caller.
    ScriptUnit* m_unit = nullptr;
    ScriptClass* m_class = nullptr;
    bool m_inProcedure = false;
};
