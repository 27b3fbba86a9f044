#pragma once

#include "platform/base/TextHash.h"
#include "platform/script/IScriptObject.h"
#include "platform/script/ScriptArray.h"
#include "platform/script/ScriptAst.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

class ScriptClassInstance;
class ScriptErrObject;
class ScriptDictionary;
class ScriptReleaseQueue;
struct ScriptBuiltin;

// Where the last error happened: line and column in the text that failed, and that line.
struct ScriptErrorLocation {
    bool known = false;
    int line = 0;
    int column = 0;
    std::string text;
};

// A global name of an interpreter: a variable or constant (a registered object is one), a
// procedure or a class.
struct ScriptGlobal {
    ScriptVariant value;
    ProcPtr procedure;
    ClassPtr cls;
    std::shared_ptr<const ScriptUnit> unit; // keeps a procedure's or class's tree alive
    bool isConst = false;
};

// Runs compiled units: holds the global names (variables, procedures, classes, registered
// objects), executes statements and evaluates expressions over the syntax tree.
class ScriptInterpreter : public std::enable_shared_from_this<ScriptInterpreter> {
public:
    ScriptInterpreter();
    ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    // ---- host operations (see ScriptHost) ----
    void Reset();
    void AddObject(const std::string& lowerName, std::shared_ptr<IScriptObject> object,
                   bool globalMembers);
    void RunUnit(const std::shared_ptr<const ScriptUnit>& unit);
    ScriptVariant EvalUnit(const std::shared_ptr<const ScriptUnit>& unit);
    ScriptVariant RunProcedure(const std::string& lowerName, std::vector<ScriptVariant> args);
    // Compiles with the cache: a text is compiled once for the life of the interpreter.
    std::shared_ptr<const ScriptUnit> CompileProgram(std::string_view text);
    std::shared_ptr<const ScriptUnit> CompileExpression(std::string_view text);
    // Starts a host operation: resets the step count and the error location.
    void BeginOperation();
    // Ends a host operation: objects released by it (or by the host since) terminate now.
    void EndOperation();
    // Starts the step count again (for the terminators run after an operation has failed).
    void ResetSteps() { m_steps = 0; }
    const ScriptErrorLocation& ErrorLocation() const { return m_location; }
    void SetStepLimit(uint64_t steps) { m_stepLimit = steps; }
    std::size_t CompiledTexts() const { return m_programCache.size() + m_expressionCache.size(); }

    // ---- services for built-ins and engine objects ----
    std::shared_ptr<ScriptErrObject> ErrObject() const { return m_err; }
    int32_t Locale() const { return m_locale; }
    void SetLocale(int32_t locale) { m_locale = locale; }
    float NextRandom(bool repeatLast, bool reseed, double seed);
    void Randomize(double seed);
    ScriptVariant EvalText(std::string_view expression);
    std::shared_ptr<IScriptObject> CreateObject(const std::string& progId);
    void ExecuteGlobal(std::string_view code);
    // Runs statements where the calling code runs: inside a procedure among its locals (what
    // they declare stays with that call), at the top level as ExecuteGlobal does.
    void Execute(std::string_view code);

    // ---- class members (used by ScriptClassInstance) ----
    struct CallArgs {
        std::vector<ScriptVariant> values;
        std::vector<ScriptVariant*> refs;     // ByRef targets, null where passed by value
        std::vector<ScriptArray::Lock> locks; // arrays whose elements are ByRef targets
    };
    ScriptVariant CallClassMember(const std::shared_ptr<ScriptClassInstance>& me,
                                  std::string_view name, CallArgs& args, bool allowPrivate);
    void AssignClassMember(const std::shared_ptr<ScriptClassInstance>& me, std::string_view name,
                           std::vector<ScriptVariant> args, const ScriptVariant& value, bool isSet,
                           bool allowPrivate);

private:
    using GlobalEntry = ScriptGlobal;

    struct Frame {
        const ScriptUnit* unit = nullptr;
        const ScriptProcedure* procedure = nullptr; // null at top level
        std::vector<ScriptVariant> values;
        std::vector<ScriptVariant*> slots;
        std::unique_ptr<std::unordered_map<std::string, ScriptVariant>> implicitLocals;
        // Procedures, classes and constants that Execute declared during this call.
        std::unique_ptr<std::unordered_map<std::string, GlobalEntry>> definitions;
        std::shared_ptr<ScriptClassInstance> me;
        std::vector<ScriptVariant> with;
        bool resumeNext = false;
        bool optionExplicit = false;
    };

    // Deeper procedure calls than this fail with Out of stack space.
    static constexpr int MaxCallDepth = 120;

    enum class Flow { Normal, ExitDo, ExitFor, ExitProcedure };

    // What a dynamic name refers to.
    struct Resolved {
        // Member: a procedure or property of Me, named by code compiled apart from its class.
        enum Kind { None, Variable, Procedure, Class, Builtin, GlobalMember, Member } kind = None;
        ScriptVariant* variable = nullptr;
        GlobalEntry* entry = nullptr;
        IScriptObject* owner = nullptr; // the object with global members
        bool isConst = false;

        // What a name defined in a script (procedure, class or variable) stands for.
        static Resolved Of(GlobalEntry& entry);
    };

    // Statements (ScriptInterpreter.cpp)
    Flow ExecBlock(const ScriptBlock& block, Frame& frame);
    Flow ExecStmt(const ScriptStmt& stmt, Frame& frame);
    void ExecDim(const ScriptStmt& stmt, Frame& frame);
    void ExecReDim(const ScriptStmt& stmt, Frame& frame);
    Flow ExecIf(const ScriptStmt& stmt, Frame& frame);
    Flow ExecSelect(const ScriptStmt& stmt, Frame& frame);
    Flow ExecFor(const ScriptStmt& stmt, Frame& frame);
    Flow ExecForEach(const ScriptStmt& stmt, Frame& frame);
    Flow ExecDo(const ScriptStmt& stmt, Frame& frame);
    void Step();
    void RecordLocation(const ScriptUnit* unit, ScriptPosition position);
    static bool IsFatal(const QVError& error);
    // Declares the unit's procedures and classes in names: the globals, or a frame's own.
    void DeclareUnit(const std::shared_ptr<const ScriptUnit>& unit,
                     std::unordered_map<std::string, GlobalEntry>& names);
    // What Execute declared in the frame, made when first needed.
    static std::unordered_map<std::string, GlobalEntry>& Definitions(Frame& frame);
    // Compiles text that a running statement hands over (Execute, ExecuteGlobal, Eval).
    std::shared_ptr<const ScriptUnit> CompileAtRunTime(std::string_view text, bool expression);
    ScriptVariant CallProcedure(const ScriptProcedure& proc, const ScriptUnit& unit,
                                const std::shared_ptr<ScriptClassInstance>& me, CallArgs& args);
    ScriptVariant RunFrame(const ScriptProcedure& proc, const ScriptUnit& unit,
                           const std::shared_ptr<ScriptClassInstance>& me, CallArgs& args);
    ScriptVariant* DeclareLocal(const ScriptExpr& target, Frame& frame);

    // Class_Terminate (ScriptInterpreterTerminate.cpp)
    void RunReleased();
    void Terminate(std::unique_ptr<ScriptClassInstance> instance);
    void ReleaseGlobals();
    std::shared_ptr<ScriptClassInstance> NewInstance(const std::shared_ptr<const ScriptUnit>& unit,
                                                     const ScriptClass& cls);
    std::vector<int32_t> Bounds(const std::vector<ExprPtr>& bounds, Frame& frame);

    // Expressions and references (ScriptInterpreterCalls.cpp)
    ScriptVariant Eval(const ScriptExpr& expr, Frame& frame);
    // An array element a ByRef argument names: where it is, and the locks of the call.
    struct ElementTarget {
        ScriptVariant* ref = nullptr;
        std::vector<ScriptArray::Lock>* locks = nullptr;
    };
    ScriptVariant EvalName(const ScriptExpr& expr, Frame& frame, CallArgs* args,
                           ElementTarget* element = nullptr);
    ScriptVariant EvalCall(const ScriptExpr& expr, Frame& frame, ElementTarget* element = nullptr);
    ScriptVariant IndexVariable(ScriptVariant& variable, CallArgs& args, ElementTarget* element);
    ScriptVariant* PushElementArgument(const ScriptExpr& expr, Frame& frame, CallArgs& args);
    ScriptVariant EvalMember(const ScriptExpr& expr, Frame& frame, CallArgs* args);
    ScriptVariant EvalNew(const ScriptExpr& expr, Frame& frame);
    ScriptVariant ObjectOf(const ScriptExpr* expr, Frame& frame);
    ScriptVariant Index(const ScriptVariant& value, CallArgs& args);
    ScriptVariant CallBuiltin(const ScriptBuiltin& builtin, CallArgs& args);
    // Appends the values (and ByRef targets) of exprs to args.
    void EvalArgs(const std::vector<ExprPtr>& exprs, Frame& frame, bool byRef, CallArgs& args);
    // An argument list of the spare ones, given back (emptied) when the lease ends.
    class ArgsLease;
    // The locals of a procedure frame from the spare ones, given back when the call ends.
    class FrameLease;
    Resolved ResolveDynamic(const ScriptExpr& expr, Frame& frame);
    // The local of that name of the frame's procedure (null: none, or no procedure).
    static ScriptVariant* ProcedureLocal(const std::string& name, Frame& frame);
    // The global a Dynamic name stands for (null: none), remembered in the expression while
    // the globals stay the same.
    GlobalEntry* CachedGlobal(const ScriptExpr& expr);
    // A name that is no script's: a built-in function or a member of a global-members object.
    Resolved ResolveOutside(const ScriptExpr& expr);
    // A name the scripts defined: first what Execute declared in the frame, then the globals.
    // With classOnly, a name that is no class is passed over.
    GlobalEntry* FindDefined(const std::string& name, Frame& frame, bool classOnly = false);
    // create: make an undeclared variable (fails under Option Explicit unless declaring).
    ScriptVariant* Reference(const ScriptExpr& expr, Frame& frame, bool create,
                             bool declaring = false);
    void Assign(const ScriptExpr& target, Frame& frame, ScriptVariant value, bool isSet);
    void AssignIndexed(const ScriptExpr& target, Frame& frame, const ScriptVariant& value,
                       bool isSet);
    static void StoreElement(ScriptVariant& holder, const std::vector<ScriptVariant>& indexes,
                             const ScriptVariant& value, bool isSet);
    static ScriptVariant LetValue(const ScriptVariant& value);

    // First, so it is the last member to go: objects freed with the others still queue.
    std::shared_ptr<ScriptReleaseQueue> m_released;
    bool m_terminatesEnabled = true;
    std::unordered_map<std::string, GlobalEntry> m_globals;
    // How often the globals were emptied (see ScriptNameCache).
    uint64_t m_resets = 0;
    std::vector<std::shared_ptr<IScriptObject>> m_globalMemberObjects;
    // Emptied argument lists kept for the next calls, so that a call allocates none once a
    // few exist (at most MaxSpareArgs; reserved, so giving one back never allocates).
    static constexpr std::size_t MaxSpareArgs = 32;
    std::vector<CallArgs> m_spareArgs;
    // The same for the locals of procedure frames.
    struct SpareFrame {
        std::vector<ScriptVariant> values;
        std::vector<ScriptVariant*> slots;
    };
    std::vector<SpareFrame> m_spareFrames;
    std::vector<std::weak_ptr<ScriptClassInstance>> m_instances;
    std::size_t m_pruneInstancesAt = 64;
    std::vector<std::weak_ptr<ScriptDictionary>> m_dictionaries;
    std::shared_ptr<ScriptErrObject> m_err;
    // Looked up by string_view, so a cache hit allocates nothing.
    using UnitCache = std::unordered_map<std::string, std::shared_ptr<const ScriptUnit>, TextHash,
                                         std::equal_to<>>;
    UnitCache m_programCache;
    UnitCache m_expressionCache;
    ScriptErrorLocation m_location;
    uint64_t m_steps = 0;
    uint64_t m_stepLimit = 20'000'000;
    int m_depth = 0;
    int32_t m_locale = 1033;
    std::minstd_rand m_random{327680};
    float m_lastRandom = 0.0f;
    Frame* m_currentFrame = nullptr;
};
