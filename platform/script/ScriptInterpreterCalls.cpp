// Expressions, names, calls and assignments of ScriptInterpreter.
#include "platform/script/ScriptArray.h"
#include "platform/script/ScriptBuiltins.h"
#include "platform/script/ScriptClassInstance.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/ScriptOperators.h"
#include "platform/script/ScriptRegExpObject.h"

#include <algorithm>

namespace {

std::vector<int32_t> Indexes(std::span<const ScriptVariant> args) {
    std::vector<int32_t> indexes;
    indexes.reserve(args.size());
    for (const auto& a : args)
        indexes.push_back(a.ToLong());
    return indexes;
}

IScriptObject& RequireObject(const ScriptVariant& value) {
    if (!value.IsObject())
        ScriptError::Throw(ScriptError::ObjectRequired);
    if (!value.Object())
        ScriptError::Throw(ScriptError::ObjectVariableNotSet);
    return *value.Object();
}

} // namespace

ScriptVariant ScriptInterpreter::Eval(const ScriptExpr& expr, Frame& frame) {
    switch (expr.kind) {
    case ExprKind::Constant:
        return expr.value;
    case ExprKind::Name:
        return EvalName(expr, frame, nullptr);
    case ExprKind::Member:
        return EvalMember(expr, frame, nullptr);
    case ExprKind::Call:
        return EvalCall(expr, frame);
    case ExprKind::Unary:
        return ScriptOperators::Unary(expr.op, Eval(*expr.left, frame));
    case ExprKind::Binary: {
        ScriptVariant left = Eval(*expr.left, frame);
        if (expr.op == ScriptOp::Concat)
            return ScriptOperators::Concat(std::move(left), Eval(*expr.right, frame));
        return ScriptOperators::Binary(expr.op, left, Eval(*expr.right, frame));
    }
    case ExprKind::New:
        return EvalNew(expr, frame);
    case ExprKind::Me:
        if (!frame.me)
            ScriptError::Throw(ScriptError::ObjectRequired);
        return ScriptVariant(std::shared_ptr<IScriptObject>(frame.me));
    }
    ScriptError::Throw(ScriptError::SyntaxError);
}

ScriptInterpreter::Resolved ScriptInterpreter::Resolved::Of(GlobalEntry& entry) {
    Resolved r;
    r.entry = &entry;
    if (entry.procedure) {
        r.kind = Procedure;
    } else if (entry.cls) {
        r.kind = Class;
    } else {
        r.kind = Variable;
        r.variable = &entry.value;
        r.isConst = entry.isConst;
    }
    return r;
}

ScriptInterpreter::Resolved ScriptInterpreter::ResolveDynamic(const ScriptExpr& expr,
                                                              Frame& frame) {
    const std::string& name = expr.name;
    Resolved r;
    if (frame.implicitLocals) {
        auto it = frame.implicitLocals->find(name);
        if (it != frame.implicitLocals->end()) {
            r.kind = Resolved::Variable;
            r.variable = &it->second;
            return r;
        }
    }
    // Names of code compiled apart from the procedure (Eval) may be its locals; the names the
    // procedure's own body left dynamic are none of them.
    if (expr.procedure != frame.procedure || frame.me || frame.definitions)
        if (ScriptVariant* local = ProcedureLocal(name, frame)) {
            r.kind = Resolved::Variable;
            r.variable = local;
            return r;
        }
    if (!frame.me && !frame.definitions) {
        if (GlobalEntry* entry = CachedGlobal(expr))
            return Resolved::Of(*entry);
        return ResolveOutside(expr);
    }
    if (frame.me) {
        // Names of code compiled apart from the class (Eval, Execute) may be members of Me.
        const ScriptClass& cls = frame.me->Class();
        auto field = cls.fieldIndex.find(name);
        if (field != cls.fieldIndex.end() &&
            static_cast<std::size_t>(field->second) < frame.me->Fields().size()) {
            r.kind = Resolved::Variable;
            r.variable = &frame.me->Fields()[field->second];
            return r;
        }
        for (const auto& proc : cls.procedures)
            if (proc->name == name) {
                r.kind = Resolved::Member;
                return r;
            }
    }
    if (GlobalEntry* entry = FindDefined(name, frame))
        return Resolved::Of(*entry);
    return ResolveOutside(expr);
}

ScriptVariant* ScriptInterpreter::ProcedureLocal(const std::string& name, Frame& frame) {
    if (!frame.procedure)
        return nullptr;
    auto it = frame.procedure->localIndex.find(name);
    return it == frame.procedure->localIndex.end() ? nullptr : frame.slots[it->second];
}

ScriptInterpreter::GlobalEntry* ScriptInterpreter::CachedGlobal(const ScriptExpr& expr) {
    ScriptNameCache& cache = expr.cache;
    if (cache.interpreter == this && cache.resets == m_resets && cache.globals == m_globals.size())
        return cache.global;
    auto it = m_globals.find(expr.name);
    cache.interpreter = this;
    cache.resets = m_resets;
    cache.globals = m_globals.size();
    cache.global = it == m_globals.end() ? nullptr : &it->second;
    return cache.global;
}

ScriptInterpreter::Resolved ScriptInterpreter::ResolveOutside(const ScriptExpr& expr) {
    Resolved r;
    if (expr.builtin) {
        r.kind = Resolved::Builtin;
        return r;
    }
    for (const auto& object : m_globalMemberObjects)
        if (object->HasMember(expr.name)) {
            r.kind = Resolved::GlobalMember;
            r.owner = object.get();
            return r;
        }
    return r;
}

ScriptInterpreter::GlobalEntry* ScriptInterpreter::FindDefined(const std::string& name,
                                                               Frame& frame, bool classOnly) {
    if (frame.definitions) {
        auto it = frame.definitions->find(name);
        if (it != frame.definitions->end() && (!classOnly || it->second.cls))
            return &it->second;
    }
    auto it = m_globals.find(name);
    if (it != m_globals.end() && (!classOnly || it->second.cls))
        return &it->second;
    return nullptr;
}

// VBScript passes an array element ByRef as it passes a variable: `Inc a(2)` changes a(2).
// The element is taken after the indexes ran, from the variable as it is then; its array is
// locked for the call. Properties, members and default members (`Inc obj.Count`,
// `Inc dict(k)`) pass a value, as does anything in parentheses.
ScriptVariant ScriptInterpreter::IndexVariable(ScriptVariant& variable, CallArgs& args,
                                               ElementTarget* element) {
    if (!element || !variable.IsArray())
        return Index(variable, args);
    // The element must belong to this variable alone before the callee writes through it.
    ScriptVariant& item = variable.MutableArray().At(Indexes(args.values));
    element->locks->emplace_back(variable.Array());
    element->ref = &item;
    return item;
}

ScriptVariant ScriptInterpreter::EvalName(const ScriptExpr& expr, Frame& frame, CallArgs* args,
                                          ElementTarget* element) {
    CallArgs none;
    CallArgs& callArgs = args ? *args : none;
    switch (expr.scope) {
    case NameScope::Local:
        if (expr.isResult && !callArgs.values.empty())
            return CallProcedure(*frame.procedure, *frame.unit, frame.me, callArgs); // recursion
        if (callArgs.values.empty())
            return *frame.slots[expr.slot];
        return IndexVariable(*frame.slots[expr.slot], callArgs, element);
    case NameScope::ClassField:
        if (!frame.me)
            ScriptError::Throw(ScriptError::ObjectRequired);
        if (callArgs.values.empty())
            return frame.me->Fields().at(expr.slot);
        return IndexVariable(frame.me->Fields().at(expr.slot), callArgs, element);
    case NameScope::ClassMember:
        if (!frame.me)
            ScriptError::Throw(ScriptError::ObjectRequired);
        return CallClassMember(frame.me, expr.name, callArgs, true);
    case NameScope::Dynamic:
        break;
    }
    Resolved r = ResolveDynamic(expr, frame);
    switch (r.kind) {
    case Resolved::Variable:
        if (callArgs.values.empty())
            return *r.variable;
        // A constant (a registered object) is no variable to pass ByRef.
        return IndexVariable(*r.variable, callArgs, r.isConst ? nullptr : element);
    case Resolved::Procedure: {
        ProcPtr proc = r.entry->procedure;
        auto unit = r.entry->unit;
        return CallProcedure(*proc, *unit, nullptr, callArgs);
    }
    case Resolved::Class:
        ScriptError::Throw(ScriptError::TypeMismatch);
    case Resolved::Builtin:
        return CallBuiltin(*expr.builtin, callArgs);
    case Resolved::GlobalMember:
        return r.owner->GetMember(expr.name, callArgs.values);
    case Resolved::Member:
        return CallClassMember(frame.me, expr.name, callArgs, true);
    case Resolved::None:
        break;
    }
    if (frame.optionExplicit)
        ScriptError::Throw(ScriptError::VariableUndefined);
    if (!callArgs.values.empty())
        ScriptError::Throw(ScriptError::TypeMismatch);
    return {};
}

ScriptVariant ScriptInterpreter::ObjectOf(const ScriptExpr* expr, Frame& frame) {
    if (expr)
        return Eval(*expr, frame);
    if (frame.with.empty())
        ScriptError::Throw(ScriptError::ObjectRequired);
    return frame.with.back();
}

ScriptVariant ScriptInterpreter::EvalMember(const ScriptExpr& expr, Frame& frame, CallArgs* args) {
    ScriptVariant object = ObjectOf(expr.left.get(), frame);
    IScriptObject& target = RequireObject(object);
    CallArgs none;
    CallArgs& callArgs = args ? *args : none;
    if (target.IsScriptClass()) {
        auto self = std::static_pointer_cast<ScriptClassInstance>(object.Object());
        return CallClassMember(self, expr.name, callArgs, self == frame.me);
    }
    if (callArgs.values.empty())
        return target.GetMember(expr.name, {});
    try {
        return target.GetMember(expr.name, callArgs.values);
    } catch (const QVError& error) {
        // `o.Items(1)` where Items takes no arguments: index what Items returns.
        if (error.Number() != ScriptError::WrongArgumentCount)
            throw;
    }
    ScriptVariant value = target.GetMember(expr.name, {});
    return Index(value, callArgs);
}

class ScriptInterpreter::ArgsLease {
public:
    explicit ArgsLease(ScriptInterpreter& owner) : m_owner(owner) {
        if (!owner.m_spareArgs.empty()) {
            m_args = std::move(owner.m_spareArgs.back());
            owner.m_spareArgs.pop_back();
        }
    }
    ~ArgsLease() {
        // Emptied in the order the list's own destructor would take them: the values last.
        m_args.locks.clear();
        m_args.refs.clear();
        m_args.values.clear();
        if (m_owner.m_spareArgs.size() < MaxSpareArgs)
            m_owner.m_spareArgs.push_back(std::move(m_args));
    }
    ArgsLease(const ArgsLease&) = delete;
    ArgsLease& operator=(const ArgsLease&) = delete;

    CallArgs& Args() { return m_args; }

private:
    ScriptInterpreter& m_owner;
    CallArgs m_args;
};

void ScriptInterpreter::EvalArgs(const std::vector<ExprPtr>& exprs, Frame& frame, bool byRef,
                                 CallArgs& args) {
    args.values.reserve(exprs.size());
    args.refs.reserve(exprs.size());
    for (const auto& e : exprs) {
        ScriptVariant* ref = nullptr;
        if (!e) {
            args.values.push_back(ScriptBuiltins::Missing());
        } else if (byRef && e->kind == ExprKind::Name && !e->parenthesized &&
                   (ref = Reference(*e, frame, false)) != nullptr) {
            args.values.push_back(*ref);
        } else if (byRef && !e->parenthesized && e->kind == ExprKind::Call &&
                   e->left->kind == ExprKind::Name && !e->left->parenthesized &&
                   !e->left->isResult) {
            ref = PushElementArgument(*e, frame, args);
        } else {
            args.values.push_back(Eval(*e, frame));
        }
        args.refs.push_back(ref);
    }
}

// `a(i)` as a ByRef argument: an element of an array variable passes ByRef, a call its value.
ScriptVariant* ScriptInterpreter::PushElementArgument(const ScriptExpr& expr, Frame& frame,
                                                      CallArgs& args) {
    ElementTarget element{nullptr, &args.locks};
    args.values.push_back(EvalCall(expr, frame, &element));
    return element.ref;
}

ScriptVariant ScriptInterpreter::EvalCall(const ScriptExpr& expr, Frame& frame,
                                          ElementTarget* element) {
    const ScriptExpr& target = *expr.left;
    if (target.kind == ExprKind::Name) {
        // Indexes of a local or field array are values; arguments of calls may be ByRef.
        bool byRef = (target.scope != NameScope::Local && target.scope != NameScope::ClassField) ||
                     target.isResult;
        ArgsLease args(*this);
        EvalArgs(expr.args, frame, byRef, args.Args());
        return EvalName(target, frame, &args.Args(), element);
    }
    if (target.kind == ExprKind::Member) {
        ArgsLease args(*this);
        EvalArgs(expr.args, frame, true, args.Args());
        return EvalMember(target, frame, &args.Args());
    }
    ScriptVariant value = Eval(target, frame);
    ArgsLease args(*this);
    EvalArgs(expr.args, frame, false, args.Args());
    return Index(value, args.Args());
}

ScriptVariant ScriptInterpreter::Index(const ScriptVariant& value, CallArgs& args) {
    if (value.IsArray())
        return value.Array()->At(Indexes(args.values));
    if (value.IsObject())
        return RequireObject(value).GetMember("", args.values);
    if (args.values.empty())
        return value;
    ScriptError::Throw(ScriptError::TypeMismatch);
}

ScriptVariant ScriptInterpreter::CallBuiltin(const ScriptBuiltin& builtin, CallArgs& args) {
    int count = static_cast<int>(args.values.size());
    if (count < builtin.minArgs || (builtin.maxArgs >= 0 && count > builtin.maxArgs))
        ScriptError::Throw(ScriptError::WrongArgumentCount);
    return builtin.function(*this, args.values);
}

ScriptVariant ScriptInterpreter::EvalNew(const ScriptExpr& expr, Frame& caller) {
    const GlobalEntry* entry = FindDefined(expr.name, caller, true);
    if (!entry && expr.name == "regexp")
        return ScriptVariant(std::make_shared<ScriptRegExpObject>());
    if (!entry)
        ScriptError::Throw(ScriptError::ClassNotDefined);
    ClassPtr cls = entry->cls;
    auto unit = entry->unit;
    std::shared_ptr<ScriptClassInstance> instance = NewInstance(unit, *cls);
    Frame frame;
    frame.unit = unit.get();
    for (std::size_t i = 0; i < cls->fields.size(); ++i) {
        const ScriptClassField& field = cls->fields[i];
        if (!field.isArray)
            continue;
        instance->Fields()[i] = field.bounds.empty()
                                    ? ScriptVariant::Array(std::make_shared<ScriptArray>())
                                    : ScriptVariant::Array(std::make_shared<ScriptArray>(
                                          Bounds(field.bounds, frame), true));
    }
    if (cls->initialize) {
        CallArgs none;
        CallProcedure(*cls->initialize, *unit, instance, none);
    }
    return ScriptVariant(std::shared_ptr<IScriptObject>(std::move(instance)));
}

// ---- references and assignment --------------------------------------------------------------

ScriptVariant* ScriptInterpreter::Reference(const ScriptExpr& expr, Frame& frame, bool create,
                                            bool declaring) {
    if (expr.kind != ExprKind::Name)
        return nullptr;
    switch (expr.scope) {
    case NameScope::Local:
        return frame.slots[expr.slot];
    case NameScope::ClassField:
        if (!frame.me)
            ScriptError::Throw(ScriptError::ObjectRequired);
        return &frame.me->Fields().at(expr.slot);
    case NameScope::ClassMember:
        return nullptr;
    case NameScope::Dynamic:
        break;
    }
    Resolved r = ResolveDynamic(expr, frame);
    if (r.kind == Resolved::Variable)
        return r.isConst ? nullptr : r.variable;
    if (r.kind != Resolved::None || !create)
        return nullptr;
    if (frame.optionExplicit && !declaring)
        ScriptError::Throw(ScriptError::VariableUndefined);
    if (frame.procedure || frame.me) {
        if (!frame.implicitLocals)
            frame.implicitLocals =
                std::make_unique<std::unordered_map<std::string, ScriptVariant>>();
        return &(*frame.implicitLocals)[expr.name];
    }
    return &m_globals[expr.name].value;
}

ScriptVariant ScriptInterpreter::LetValue(const ScriptVariant& value) {
    return value.IsObject() ? value.ToValue() : value;
}

void ScriptInterpreter::Assign(const ScriptExpr& target, Frame& frame, ScriptVariant value,
                               bool isSet) {
    if (isSet) {
        if (!value.IsObject())
            ScriptError::Throw(ScriptError::ObjectRequired);
    } else if (value.IsObject()) {
        value = LetValue(value);
    }
    if (target.kind == ExprKind::Call) {
        AssignIndexed(target, frame, value, isSet);
        return;
    }
    if (target.kind == ExprKind::Member) {
        ScriptVariant object = ObjectOf(target.left.get(), frame);
        IScriptObject& o = RequireObject(object);
        if (o.IsScriptClass()) {
            auto self = std::static_pointer_cast<ScriptClassInstance>(object.Object());
            AssignClassMember(self, target.name, {}, value, isSet, self == frame.me);
        } else {
            o.SetMember(target.name, {}, value);
        }
        return;
    }
    if (target.kind != ExprKind::Name)
        ScriptError::Throw(ScriptError::IllegalAssignment);
    if (target.scope == NameScope::ClassMember) {
        AssignClassMember(frame.me, target.name, {}, value, isSet, true);
        return;
    }
    if (target.scope == NameScope::Local && frame.procedure->localIsConst[target.slot])
        ScriptError::Throw(ScriptError::IllegalAssignment);
    if (target.scope == NameScope::Dynamic) {
        Resolved r = ResolveDynamic(target, frame);
        if (r.kind == Resolved::GlobalMember) {
            r.owner->SetMember(target.name, {}, value);
            return;
        }
        if (r.kind == Resolved::Member) {
            AssignClassMember(frame.me, target.name, {}, value, isSet, true);
            return;
        }
        if ((r.kind == Resolved::Variable && r.isConst) || r.kind == Resolved::Procedure ||
            r.kind == Resolved::Class || r.kind == Resolved::Builtin)
            ScriptError::Throw(ScriptError::IllegalAssignment);
    }
    ScriptVariant* ref = Reference(target, frame, true);
    if (!ref)
        ScriptError::Throw(ScriptError::IllegalAssignment);
    *ref = std::move(value);
}

void ScriptInterpreter::StoreElement(ScriptVariant& holder,
                                     const std::vector<ScriptVariant>& indexes,
                                     const ScriptVariant& value, bool) {
    if (holder.IsArray()) {
        ScriptArray& array = holder.MutableArray();
        array.At(Indexes(indexes)) = value;
        return;
    }
    if (holder.IsObject()) {
        RequireObject(holder).SetMember("", indexes, value);
        return;
    }
    ScriptError::Throw(ScriptError::TypeMismatch);
}

void ScriptInterpreter::AssignIndexed(const ScriptExpr& target, Frame& frame,
                                      const ScriptVariant& value, bool isSet) {
    CallArgs evaluated;
    EvalArgs(target.args, frame, false, evaluated);
    std::vector<ScriptVariant> args = std::move(evaluated.values);
    const ScriptExpr& holder = *target.left;
    if (holder.kind == ExprKind::Member) {
        ScriptVariant object = ObjectOf(holder.left.get(), frame);
        IScriptObject& o = RequireObject(object);
        if (o.IsScriptClass()) {
            auto self = std::static_pointer_cast<ScriptClassInstance>(object.Object());
            AssignClassMember(self, holder.name, std::move(args), value, isSet, self == frame.me);
        } else {
            o.SetMember(holder.name, args, value);
        }
        return;
    }
    if (holder.kind != ExprKind::Name)
        ScriptError::Throw(ScriptError::IllegalAssignment);
    if (holder.scope == NameScope::ClassMember) {
        AssignClassMember(frame.me, holder.name, std::move(args), value, isSet, true);
        return;
    }
    if (holder.scope == NameScope::Dynamic) {
        Resolved r = ResolveDynamic(holder, frame);
        if (r.kind == Resolved::GlobalMember) {
            r.owner->SetMember(holder.name, args, value);
            return;
        }
        if (r.kind == Resolved::Member) {
            AssignClassMember(frame.me, holder.name, std::move(args), value, isSet, true);
            return;
        }
        if (r.kind == Resolved::None) {
            if (frame.optionExplicit)
                ScriptError::Throw(ScriptError::VariableUndefined);
            ScriptError::Throw(ScriptError::TypeMismatch);
        }
        if (r.kind != Resolved::Variable)
            ScriptError::Throw(ScriptError::IllegalAssignment);
        StoreElement(*r.variable, args, value, isSet);
        return;
    }
    ScriptVariant* ref = Reference(holder, frame, false);
    if (!ref)
        ScriptError::Throw(ScriptError::IllegalAssignment);
    StoreElement(*ref, args, value, isSet);
}

// ---- class members --------------------------------------------------------------------------

ScriptVariant ScriptInterpreter::CallClassMember(const std::shared_ptr<ScriptClassInstance>& me,
                                                 std::string_view nameIn, CallArgs& args,
                                                 bool allowPrivate) {
    const ScriptClass& cls = me->Class();
    std::string name(nameIn.empty() ? std::string_view(cls.defaultMember) : nameIn);
    if (name.empty())
        ScriptError::Throw(ScriptError::NoSuchMember);
    auto field = cls.fieldIndex.find(name);
    if (field != cls.fieldIndex.end()) {
        if (!cls.fields[field->second].isPublic && !allowPrivate)
            ScriptError::Throw(ScriptError::NoSuchMember);
        ScriptVariant value = me->Fields().at(field->second);
        return args.values.empty() ? value : Index(value, args);
    }
    for (const auto& proc : cls.procedures) {
        if (proc->name != name || proc->kind == ProcKind::PropertyLet ||
            proc->kind == ProcKind::PropertySet)
            continue;
        if (!proc->isPublic && !allowPrivate)
            ScriptError::Throw(ScriptError::NoSuchMember);
        ProcPtr keep = proc;
        if (keep->params.empty() && !args.values.empty()) {
            // A member without parameters given arguments: index what it returns.
            CallArgs none;
            ScriptVariant value = CallProcedure(*keep, me->Unit(), me, none);
            return Index(value, args);
        }
        return CallProcedure(*keep, me->Unit(), me, args);
    }
    ScriptError::Throw(ScriptError::NoSuchMember);
}

void ScriptInterpreter::AssignClassMember(const std::shared_ptr<ScriptClassInstance>& me,
                                          std::string_view nameIn, std::vector<ScriptVariant> args,
                                          const ScriptVariant& value, bool isSet,
                                          bool allowPrivate) {
    const ScriptClass& cls = me->Class();
    std::string name(nameIn.empty() ? std::string_view(cls.defaultMember) : nameIn);
    auto field = cls.fieldIndex.find(name);
    if (field != cls.fieldIndex.end()) {
        if (!cls.fields[field->second].isPublic && !allowPrivate)
            ScriptError::Throw(ScriptError::NoSuchMember);
        ScriptVariant& slot = me->Fields().at(field->second);
        if (args.empty())
            slot = value;
        else
            StoreElement(slot, args, value, isSet);
        return;
    }
    ProcKind wanted = isSet ? ProcKind::PropertySet : ProcKind::PropertyLet;
    for (const auto& proc : cls.procedures) {
        if (proc->name != name || proc->kind != wanted)
            continue;
        if (!proc->isPublic && !allowPrivate)
            ScriptError::Throw(ScriptError::NoSuchMember);
        CallArgs callArgs;
        callArgs.values = std::move(args);
        callArgs.values.push_back(value);
        callArgs.refs.assign(callArgs.values.size(), nullptr);
        ProcPtr keep = proc;
        CallProcedure(*keep, me->Unit(), me, callArgs);
        return;
    }
    ScriptError::Throw(ScriptError::NoSuchMember);
}
