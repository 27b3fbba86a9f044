#include "platform/script/ScriptHost.h"

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptInterpreter.h"

#include <new>

ScriptHost::ScriptHost() : m_interpreter(std::make_shared<ScriptInterpreter>()) {}

ScriptHost::~ScriptHost() {
    // Closing the engine frees the script's variables: their objects' Class_Terminate runs.
    m_interpreter->Reset();
}

void ScriptHost::Reset() {
    m_interpreter->Reset();
    m_error = {};
}

void ScriptHost::AddObject(std::string_view name, std::shared_ptr<IScriptObject> object,
                           bool globalMembers) {
    if (!object)
        ScriptError::Throw(ScriptError::ObjectRequired);
    m_interpreter->AddObject(ScriptText::Lower(name), std::move(object), globalMembers);
}

std::size_t ScriptHost::CompiledTexts() const {
    return m_interpreter->CompiledTexts();
}

void ScriptHost::SetStepLimit(uint64_t steps) {
    m_interpreter->SetStepLimit(steps);
}

template <typename Operation>
bool ScriptHost::Guard(Operation operation) {
    m_error = {};
    try {
        m_interpreter->BeginOperation();
        operation();
        m_interpreter->EndOperation();
        return true;
    } catch (const ScriptCompileError& error) {
        m_error.Number = error.Number();
        m_error.Description = error.Description();
        m_error.Source = error.Source();
        m_error.Line = error.Position().line;
        m_error.Column = error.Position().column;
    } catch (const QVError& error) {
        m_error.Number = error.Number();
        m_error.Description = error.Description();
        m_error.Source = error.Source().empty() ? ScriptError::RuntimeSource : error.Source();
        const ScriptErrorLocation& location = m_interpreter->ErrorLocation();
        m_error.Line = location.line;
        m_error.Column = location.column;
        m_error.Text = location.text;
    } catch (const std::bad_alloc&) {
        m_error.Number = ScriptError::OutOfMemory;
        m_error.Description = ScriptError::Description(ScriptError::OutOfMemory);
        m_error.Source = ScriptError::RuntimeSource;
    } catch (const std::exception&) {
        // A fault in a host object or the engine fails the script, not the program.
        m_error.Number = ScriptError::InternalError;
        m_error.Description = ScriptError::Description(ScriptError::InternalError);
        m_error.Source = ScriptError::RuntimeSource;
    }
    // Objects released by the failed operation terminate now; their errors stay inside. They
    // get steps of their own: an operation that ran out of steps would fail every terminator
    // at its first statement.
    m_interpreter->ResetSteps();
    try {
        m_interpreter->EndOperation();
    } catch (...) {
        // A terminator that ran away, or out of memory (the objects not yet terminated wait for
        // the next operation): the operation has failed already.
    }
    return false;
}

bool ScriptHost::AddCode(std::string_view code) {
    bool ok = Guard([&] { m_interpreter->RunUnit(m_interpreter->CompileProgram(code)); });
    if (!ok && m_error.Text.empty() && ScriptError::IsCompileError(m_error.Number))
        m_error.Text = ScriptText::Line(code, m_error.Line);
    return ok;
}

ScriptVariant ScriptHost::Eval(std::string_view expression) {
    ScriptVariant result;
    bool ok = Guard(
        [&] { result = m_interpreter->EvalUnit(m_interpreter->CompileExpression(expression)); });
    if (!ok && m_error.Text.empty())
        m_error.Text = std::string(expression);
    return ok ? result : ScriptVariant();
}

ScriptVariant ScriptHost::Run(std::string_view procedure, std::vector<ScriptVariant> args) {
    ScriptVariant result;
    bool ok = Guard([&] {
        result = m_interpreter->RunProcedure(ScriptText::Lower(procedure), std::move(args));
    });
    return ok ? result : ScriptVariant();
}
