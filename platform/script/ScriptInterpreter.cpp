#include "platform/script/ScriptInterpreter.h"

#include "platform/script/ScriptArray.h"
#include "platform/script/ScriptClassInstance.h"
#include "platform/script/ScriptCompiler.h"
#include "platform/script/ScriptDictionary.h"
#include "platform/script/ScriptErrObject.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptOperators.h"
#include "platform/script/ScriptReleaseQueue.h"

#include <cmath>
#include <utility>

namespace {

// Compiled texts kept; past this the cache starts over (texts built from data never repeat).
constexpr std::size_t MaxCachedUnits = 20000;

// An omitted argument reaches a script procedure as Empty.
ScriptVariant MissingToEmpty(ScriptVariant value) {
    return value.Type() == ScriptType::Error ? ScriptVariant() : std::move(value);
}

} // namespace

ScriptInterpreter::ScriptInterpreter()
    : m_released(std::make_shared<ScriptReleaseQueue>()),
      m_err(std::make_shared<ScriptErrObject>()) {
    m_spareArgs.reserve(MaxSpareArgs);
    m_spareFrames.reserve(MaxSpareArgs);
}

ScriptInterpreter::~ScriptInterpreter() {
    // Script code cannot run in an interpreter that is going; its objects are only freed.
    m_terminatesEnabled = false;
    Reset();
}

// ---- host operations ------------------------------------------------------------------------

void ScriptInterpreter::Reset() {
    ReleaseGlobals();
    // Objects made by scripts may refer to each other; empty them so the cycles are freed.
    // VBScript never terminates such objects, so they go without Class_Terminate.
    bool terminates = m_terminatesEnabled;
    m_terminatesEnabled = false;
    auto instances = std::exchange(m_instances, {});
    auto dictionaries = std::exchange(m_dictionaries, {});
    m_pruneInstancesAt = 64;
    m_globals.clear();
    ++m_resets;
    m_globalMemberObjects.clear();
    for (auto& weak : instances)
        if (auto instance = weak.lock())
            instance->ClearReferences();
    for (auto& weak : dictionaries)
        if (auto dictionary = weak.lock())
            dictionary->ClearReferences();
    instances.clear();
    RunReleased();
    m_terminatesEnabled = terminates;
    m_err->Clear();
    m_locale = 1033;
}

void ScriptInterpreter::AddObject(const std::string& lowerName,
                                  std::shared_ptr<IScriptObject> object, bool globalMembers) {
    if (m_globals.count(lowerName))
        ScriptError::Throw(ScriptError::KeyAlreadyExists);
    if (globalMembers)
        m_globalMemberObjects.push_back(object);
    GlobalEntry entry;
    entry.value = ScriptVariant(std::move(object));
    entry.isConst = true;
    m_globals.emplace(lowerName, std::move(entry));
}

std::shared_ptr<const ScriptUnit> ScriptInterpreter::CompileProgram(std::string_view text) {
    auto it = m_programCache.find(text);
    if (it != m_programCache.end())
        return it->second;
    auto unit = ScriptCompiler::CompileProgram(text);
    if (m_programCache.size() >= MaxCachedUnits)
        m_programCache.clear();
    m_programCache.emplace(std::string(text), unit);
    return unit;
}

std::shared_ptr<const ScriptUnit> ScriptInterpreter::CompileExpression(std::string_view text) {
    auto it = m_expressionCache.find(text);
    if (it != m_expressionCache.end())
        return it->second;
    auto unit = ScriptCompiler::CompileExpression(text);
    if (m_expressionCache.size() >= MaxCachedUnits)
        m_expressionCache.clear();
    m_expressionCache.emplace(std::string(text), unit);
    return unit;
}

void ScriptInterpreter::BeginOperation() {
    m_steps = 0;
    m_location = {};
    RunReleased();
}

void ScriptInterpreter::EndOperation() {
    RunReleased();
    // A terminator that ran away stopped at the step limit; the operation fails with it.
    if (m_steps > m_stepLimit)
        ScriptError::Throw(ScriptError::StepLimitReached);
}

std::shared_ptr<const ScriptUnit> ScriptInterpreter::CompileAtRunTime(std::string_view text,
                                                                      bool expression) {
    try {
        return expression ? CompileExpression(text) : CompileProgram(text);
    } catch (const ScriptCompileError& error) {
        // A syntax error in text compiled while a statement runs is a run-time error of that
        // statement, with the compile error's number, that On Error Resume Next catches.
        throw QVError(error.Number(), error.Description(), error.Source());
    }
}

std::unordered_map<std::string, ScriptInterpreter::GlobalEntry>&
ScriptInterpreter::Definitions(Frame& frame) {
    if (!frame.definitions)
        frame.definitions = std::make_unique<std::unordered_map<std::string, GlobalEntry>>();
    return *frame.definitions;
}

void ScriptInterpreter::DeclareUnit(const std::shared_ptr<const ScriptUnit>& unit,
                                    std::unordered_map<std::string, GlobalEntry>& names) {
    for (const auto& cls : unit->classes) {
        GlobalEntry& entry = names[cls->name];
        entry = {};
        entry.cls = cls;
        entry.unit = unit;
    }
    for (const auto& proc : unit->procedures) {
        GlobalEntry& entry = names[proc->name];
        entry = {};
        entry.procedure = proc;
        entry.unit = unit;
    }
}

void ScriptInterpreter::RunUnit(const std::shared_ptr<const ScriptUnit>& unit) {
    DeclareUnit(unit, m_globals);
    // Variables declared at the top level exist from the start, as procedures do.
    for (const auto& name : unit->globals)
        m_globals.try_emplace(name);
    Frame frame;
    frame.unit = unit.get();
    frame.optionExplicit = unit->optionExplicit;
    Frame* saved = m_currentFrame;
    m_currentFrame = &frame;
    try {
        ExecBlock(unit->topLevel, frame);
    } catch (...) {
        m_currentFrame = saved;
        throw;
    }
    m_currentFrame = saved;
}

ScriptVariant ScriptInterpreter::EvalUnit(const std::shared_ptr<const ScriptUnit>& unit) {
    Frame frame;
    frame.unit = unit.get();
    Frame* saved = m_currentFrame;
    m_currentFrame = &frame;
    try {
        ScriptVariant value = Eval(*unit->expression, frame);
        m_currentFrame = saved;
        return value;
    } catch (const QVError&) {
        m_currentFrame = saved;
        RecordLocation(unit.get(), unit->expression->position);
        throw;
    }
}

ScriptVariant ScriptInterpreter::RunProcedure(const std::string& lowerName,
                                              std::vector<ScriptVariant> args) {
    auto it = m_globals.find(lowerName);
    if (it == m_globals.end() || !it->second.procedure)
        ScriptError::Throw(ScriptError::SubNotDefined);
    GlobalEntry& entry = it->second;
    ProcPtr proc = entry.procedure;
    auto unit = entry.unit;
    CallArgs callArgs;
    callArgs.values = std::move(args);
    callArgs.refs.assign(callArgs.values.size(), nullptr);
    return CallProcedure(*proc, *unit, nullptr, callArgs);
}

void ScriptInterpreter::RecordLocation(const ScriptUnit* unit, ScriptPosition position) {
    if (m_location.known || !unit)
        return;
    m_location.known = true;
    m_location.line = position.line;
    m_location.column = position.column;
    m_location.text =
        unit->expression ? unit->source : ScriptText::Line(unit->source, position.line);
}

bool ScriptInterpreter::IsFatal(const QVError& error) {
    return error.Number() == ScriptError::StepLimitReached ||
           error.Number() == ScriptError::OutOfStackSpace;
}

void ScriptInterpreter::Step() {
    if (++m_steps > m_stepLimit)
        ScriptError::Throw(ScriptError::StepLimitReached);
}

// ---- services -------------------------------------------------------------------------------

float ScriptInterpreter::NextRandom(bool repeatLast, bool reseed, double seed) {
    if (repeatLast)
        return m_lastRandom;
    if (reseed)
        Randomize(seed);
    m_lastRandom = static_cast<float>(m_random() - m_random.min()) /
                   static_cast<float>(m_random.max() - m_random.min() + 1.0);
    if (m_lastRandom >= 1.0f)
        m_lastRandom = 0.0f;
    return m_lastRandom;
}

void ScriptInterpreter::Randomize(double seed) {
    m_random.seed(static_cast<uint32_t>(std::fmod(std::fabs(seed) * 1000, 2147483646.0)) + 1);
}

ScriptVariant ScriptInterpreter::EvalText(std::string_view expression) {
    auto unit = CompileAtRunTime(expression, true);
    // Eval sees the names of its caller: locals, Me and the globals.
    if (m_currentFrame)
        return Eval(*unit->expression, *m_currentFrame);
    Frame frame;
    frame.unit = unit.get();
    return Eval(*unit->expression, frame);
}

void ScriptInterpreter::ExecuteGlobal(std::string_view code) {
    RunUnit(CompileAtRunTime(code, false));
}

void ScriptInterpreter::Execute(std::string_view code) {
    auto unit = CompileAtRunTime(code, false);
    Frame* frame = m_currentFrame;
    if (!frame || !frame->procedure) {
        RunUnit(unit);
        return;
    }
    // The statements run in the caller's frame, so its locals, Me and its fields are theirs
    // and what they declare stays in the frame; errors inside leave the executed text (its
    // own On Error state starts off) and reach the caller at its Execute statement.
    if (!unit->procedures.empty() || !unit->classes.empty())
        DeclareUnit(unit, Definitions(*frame));
    struct Restore {
        Frame& frame;
        const ScriptUnit* unit;
        bool resumeNext;
        bool optionExplicit;
        ~Restore() {
            frame.unit = unit;
            frame.resumeNext = resumeNext;
            frame.optionExplicit = optionExplicit;
        }
    } restore{*frame, frame->unit, frame->resumeNext, frame->optionExplicit};
    frame->unit = unit.get();
    frame->resumeNext = false;
    frame->optionExplicit = frame->optionExplicit || unit->optionExplicit;
    ExecBlock(unit->topLevel, *frame);
}

std::shared_ptr<IScriptObject> ScriptInterpreter::CreateObject(const std::string& progId) {
    if (ScriptText::EqualsIgnoreCase(progId, "Scripting.Dictionary")) {
        auto dictionary = std::make_shared<ScriptDictionary>();
        m_dictionaries.push_back(dictionary);
        return dictionary;
    }
    ScriptError::Throw(ScriptError::CannotCreateObject);
}

// ---- statements -----------------------------------------------------------------------------

ScriptInterpreter::Flow ScriptInterpreter::ExecBlock(const ScriptBlock& block, Frame& frame) {
    for (const auto& stmt : block) {
        Flow flow;
        try {
            Step();
            flow = ExecStmt(*stmt, frame);
        } catch (const QVError& error) {
            if (!frame.resumeNext || IsFatal(error)) {
                RecordLocation(frame.unit, stmt->position);
                throw;
            }
            m_err->Set(error);
            m_location = {};
            flow = Flow::Normal;
        }
        // What the statement released terminates before the next statement, as in VBScript.
        if (!m_released->Empty())
            RunReleased();
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

ScriptInterpreter::Flow ScriptInterpreter::ExecStmt(const ScriptStmt& stmt, Frame& frame) {
    switch (stmt.kind) {
    case StmtKind::Assign:
        Assign(*stmt.target, frame, Eval(*stmt.value, frame), false);
        break;
    case StmtKind::Set:
        Assign(*stmt.target, frame, Eval(*stmt.value, frame), true);
        break;
    case StmtKind::Call:
        Eval(*stmt.target, frame);
        break;
    case StmtKind::Dim:
        ExecDim(stmt, frame);
        break;
    case StmtKind::ReDim:
        ExecReDim(stmt, frame);
        break;
    case StmtKind::Const:
        for (const auto& item : stmt.dims) {
            ScriptVariant value = Eval(*item.bounds[0], frame);
            if (frame.procedure && item.target->scope == NameScope::Local) {
                *frame.slots[item.target->slot] = std::move(value);
            } else if (frame.procedure) {
                // A constant that Execute declares in a procedure belongs to that call.
                GlobalEntry& entry = Definitions(frame)[item.target->name];
                entry = {};
                entry.value = std::move(value);
                entry.isConst = true;
            } else {
                GlobalEntry& entry = m_globals[item.target->name];
                entry.value = std::move(value);
                entry.isConst = true;
            }
        }
        break;
    case StmtKind::If:
        return ExecIf(stmt, frame);
    case StmtKind::Select:
        return ExecSelect(stmt, frame);
    case StmtKind::For:
        return ExecFor(stmt, frame);
    case StmtKind::ForEach:
        return ExecForEach(stmt, frame);
    case StmtKind::Do:
        return ExecDo(stmt, frame);
    case StmtKind::With: {
        ScriptVariant object = Eval(*stmt.value, frame);
        if (!object.IsObject())
            ScriptError::Throw(ScriptError::ObjectRequired);
        frame.with.push_back(std::move(object));
        Flow flow;
        try {
            flow = ExecBlock(stmt.blocks[0], frame);
        } catch (...) {
            frame.with.pop_back();
            throw;
        }
        frame.with.pop_back();
        return flow;
    }
    case StmtKind::Exit:
        return stmt.exit == ExitKind::Do    ? Flow::ExitDo
               : stmt.exit == ExitKind::For ? Flow::ExitFor
                                            : Flow::ExitProcedure;
    case StmtKind::OnError:
        frame.resumeNext = stmt.flag;
        m_err->Clear();
        break;
    case StmtKind::Erase: {
        ScriptVariant* ref = Reference(*stmt.dims[0].target, frame, false);
        if (!ref || !ref->IsArray())
            ScriptError::Throw(ScriptError::TypeMismatch);
        ref->MutableArray().Erase();
        break;
    }
    }
    return Flow::Normal;
}

std::vector<int32_t> ScriptInterpreter::Bounds(const std::vector<ExprPtr>& bounds, Frame& frame) {
    std::vector<int32_t> upper;
    upper.reserve(bounds.size());
    for (const auto& b : bounds)
        upper.push_back(Eval(*b, frame).ToLong());
    return upper;
}

void ScriptInterpreter::ExecDim(const ScriptStmt& stmt, Frame& frame) {
    for (const auto& item : stmt.dims) {
        ScriptVariant* ref;
        if (frame.procedure) {
            ref = DeclareLocal(*item.target, frame);
        } else {
            GlobalEntry& entry = m_globals[item.target->name];
            if (entry.procedure || entry.cls || entry.isConst)
                ScriptError::Throw(ScriptError::NameRedefined);
            ref = &entry.value;
        }
        if (!item.isArray)
            continue;
        if (item.bounds.empty())
            *ref = ScriptVariant::Array(std::make_shared<ScriptArray>());
        else
            *ref = ScriptVariant::Array(
                std::make_shared<ScriptArray>(Bounds(item.bounds, frame), true));
    }
}

void ScriptInterpreter::ExecReDim(const ScriptStmt& stmt, Frame& frame) {
    for (const auto& item : stmt.dims) {
        std::vector<int32_t> upper = Bounds(item.bounds, frame);
        // ReDim declares the name when nothing else does, Option Explicit or not.
        ScriptVariant* ref = Reference(*item.target, frame, true, true);
        if (!ref)
            ScriptError::Throw(ScriptError::TypeMismatch);
        if (ref->IsArray())
            ref->MutableArray().Redim(std::move(upper), stmt.flag);
        else
            *ref = ScriptVariant::Array(std::make_shared<ScriptArray>(std::move(upper)));
    }
}

ScriptInterpreter::Flow ScriptInterpreter::ExecIf(const ScriptStmt& stmt, Frame& frame) {
    for (std::size_t i = 0; i < stmt.conditions.size(); ++i) {
        ScriptVariant condition = Eval(*stmt.conditions[i], frame);
        if (!condition.IsNull() && condition.ToBool())
            return ExecBlock(stmt.blocks[i], frame);
    }
    if (stmt.blocks.size() > stmt.conditions.size())
        return ExecBlock(stmt.blocks.back(), frame);
    return Flow::Normal;
}

ScriptInterpreter::Flow ScriptInterpreter::ExecSelect(const ScriptStmt& stmt, Frame& frame) {
    ScriptVariant selector = Eval(*stmt.value, frame);
    for (const auto& clause : stmt.cases) {
        if (clause.values.empty())
            return ExecBlock(clause.body, frame);
        for (const auto& v : clause.values) {
            if (ScriptOperators::Compare(selector, Eval(*v, frame)) ==
                ScriptOperators::Order::Equal)
                return ExecBlock(clause.body, frame);
        }
    }
    return Flow::Normal;
}

ScriptInterpreter::Flow ScriptInterpreter::ExecFor(const ScriptStmt& stmt, Frame& frame) {
    ScriptVariant from = Eval(*stmt.from, frame);
    ScriptVariant to = Eval(*stmt.to, frame);
    ScriptVariant step = stmt.step ? Eval(*stmt.step, frame) : ScriptVariant::Integer(1);
    if (from.IsObject())
        from = from.ToValue();
    // Checks the types now: a bound that is not a number fails before the loop runs.
    double toValue = to.ToDouble();
    double stepValue = step.ToDouble();
    from.ToDouble();
    ScriptVariant* counter = Reference(*stmt.target, frame, true);
    if (!counter)
        ScriptError::Throw(ScriptError::IllegalAssignment);
    *counter = from.IsString() ? ScriptVariant(from.ToDouble()) : from;
    for (;;) {
        counter = Reference(*stmt.target, frame, true);
        double current = counter->ToDouble();
        if (stepValue >= 0 ? current > toValue : current < toValue)
            break;
        Step();
        Flow flow = ExecBlock(stmt.blocks[0], frame);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
        counter = Reference(*stmt.target, frame, true);
        *counter = ScriptOperators::Binary(ScriptOp::Add, *counter, step);
    }
    return Flow::Normal;
}

ScriptInterpreter::Flow ScriptInterpreter::ExecForEach(const ScriptStmt& stmt, Frame& frame) {
    ScriptVariant group = Eval(*stmt.value, frame);
    std::vector<ScriptVariant> items;
    if (group.IsArray()) {
        items = group.Array()->Values();
    } else if (group.IsObject() && group.Object()) {
        items = group.Object()->Enumerate();
    } else {
        ScriptError::Throw(group.IsNothing() ? ScriptError::ObjectVariableNotSet
                                             : ScriptError::NotEnumerable);
    }
    for (auto& item : items) {
        Step();
        ScriptVariant* ref = Reference(*stmt.target, frame, true);
        if (!ref)
            ScriptError::Throw(ScriptError::IllegalAssignment);
        *ref = std::move(item);
        Flow flow = ExecBlock(stmt.blocks[0], frame);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

ScriptInterpreter::Flow ScriptInterpreter::ExecDo(const ScriptStmt& stmt, Frame& frame) {
    auto holds = [&]() {
        if (!stmt.value)
            return true;
        ScriptVariant c = Eval(*stmt.value, frame);
        bool value = !c.IsNull() && c.ToBool();
        return stmt.until ? !value : value;
    };
    bool testAfter = stmt.flag;
    for (;;) {
        if (!testAfter && !holds())
            break;
        Step();
        Flow flow = ExecBlock(stmt.blocks[0], frame);
        if (flow == Flow::ExitDo)
            break;
        if (flow != Flow::Normal)
            return flow;
        if (testAfter && !holds())
            break;
    }
    return Flow::Normal;
}

// ---- procedures -----------------------------------------------------------------------------

ScriptVariant* ScriptInterpreter::DeclareLocal(const ScriptExpr& target, Frame& frame) {
    if (target.scope == NameScope::Local)
        return frame.slots[target.slot];
    // A name declared by code that Execute runs in the procedure: a local of this call, even
    // when a global or a field of Me has that name.
    auto it = frame.procedure->localIndex.find(target.name);
    if (it != frame.procedure->localIndex.end())
        return frame.slots[it->second];
    if (!frame.implicitLocals)
        frame.implicitLocals = std::make_unique<std::unordered_map<std::string, ScriptVariant>>();
    return &(*frame.implicitLocals)[target.name];
}

ScriptVariant ScriptInterpreter::CallProcedure(const ScriptProcedure& proc, const ScriptUnit& unit,
                                               const std::shared_ptr<ScriptClassInstance>& me,
                                               CallArgs& args) {
    ScriptVariant result = RunFrame(proc, unit, me, args);
    // The procedure's locals are gone: their objects terminate before the caller goes on.
    if (!m_released->Empty())
        RunReleased();
    return result;
}

class ScriptInterpreter::FrameLease {
public:
    FrameLease(ScriptInterpreter& owner, Frame& frame, std::size_t locals)
        : m_owner(owner), m_frame(frame) {
        if (!owner.m_spareFrames.empty()) {
            frame.values = std::move(owner.m_spareFrames.back().values);
            frame.slots = std::move(owner.m_spareFrames.back().slots);
            owner.m_spareFrames.pop_back();
        }
        frame.values.resize(locals);
        frame.slots.resize(locals);
    }
    ~FrameLease() {
        // The frame's parts go in the order its own destructor would take them: the locals
        // last, so objects are released (and terminate) as they always were.
        m_frame.with.clear();
        m_frame.me.reset();
        m_frame.definitions.reset();
        m_frame.implicitLocals.reset();
        m_frame.slots.clear();
        m_frame.values.clear();
        if (m_owner.m_spareFrames.size() < MaxSpareArgs)
            m_owner.m_spareFrames.push_back({std::move(m_frame.values), std::move(m_frame.slots)});
    }
    FrameLease(const FrameLease&) = delete;
    FrameLease& operator=(const FrameLease&) = delete;

private:
    ScriptInterpreter& m_owner;
    Frame& m_frame;
};

ScriptVariant ScriptInterpreter::RunFrame(const ScriptProcedure& proc, const ScriptUnit& unit,
                                          const std::shared_ptr<ScriptClassInstance>& me,
                                          CallArgs& args) {
    if (args.values.size() != proc.params.size())
        ScriptError::Throw(ScriptError::WrongArgumentCount);
    if (m_depth >= MaxCallDepth)
        ScriptError::Throw(ScriptError::OutOfStackSpace);
    Frame frame;
    frame.unit = &unit;
    frame.procedure = &proc;
    frame.me = me;
    frame.optionExplicit = unit.optionExplicit;
    FrameLease locals(*this, frame, proc.locals.size());
    for (std::size_t i = 0; i < frame.values.size(); ++i)
        frame.slots[i] = &frame.values[i];
    for (std::size_t i = 0; i < proc.params.size(); ++i) {
        if (proc.params[i].byRef && i < args.refs.size() && args.refs[i])
            frame.slots[i] = args.refs[i];
        else
            frame.values[i] = MissingToEmpty(std::move(args.values[i]));
    }
    struct DepthGuard {
        ScriptInterpreter& self;
        Frame* saved;
        ~DepthGuard() {
            --self.m_depth;
            self.m_currentFrame = saved;
        }
    } guard{*this, m_currentFrame};
    ++m_depth;
    m_currentFrame = &frame;
    ExecBlock(proc.body, frame);
    if (proc.resultSlot >= 0)
        return std::move(*frame.slots[proc.resultSlot]);
    return {};
}
