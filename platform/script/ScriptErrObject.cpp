#include "platform/script/ScriptErrObject.h"

#include "platform/script/ScriptError.h"

namespace {
bool Missing(ScriptArgs args, std::size_t i) {
    return i >= args.size() || args[i].Type() == ScriptType::Error;
}
} // namespace

void ScriptErrObject::Set(const QVError& error) {
    m_number = error.Number();
    m_description = error.Description();
    m_source = error.Source();
}

void ScriptErrObject::Clear() {
    m_number = 0;
    m_description.clear();
    m_source.clear();
    m_helpFile.clear();
    m_helpContext = 0;
}

bool ScriptErrObject::HasMember(std::string_view name) const {
    return name == "number" || name == "description" || name == "source" || name == "clear" ||
           name == "raise" || name == "helpfile" || name == "helpcontext";
}

ScriptVariant ScriptErrObject::GetMember(std::string_view name, ScriptArgs args) {
    if (name.empty() || name == "number")
        return ScriptVariant(m_number);
    if (name == "description")
        return ScriptVariant(m_description);
    if (name == "source")
        return ScriptVariant(m_source);
    if (name == "helpfile")
        return ScriptVariant(m_helpFile);
    if (name == "helpcontext")
        return ScriptVariant(m_helpContext);
    if (name == "clear") {
        Clear();
        return {};
    }
    if (name == "raise") {
        if (args.empty())
            ScriptError::Throw(ScriptError::WrongArgumentCount);
        int32_t number = args[0].ToLong();
        if (number == 0)
            ScriptError::Throw(ScriptError::InvalidCall);
        std::string source = Missing(args, 1) ? ScriptError::RuntimeSource : args[1].ToString();
        std::string description =
            Missing(args, 2) ? ScriptError::Description(number) : args[2].ToString();
        throw QVError(number, description, source);
    }
    ScriptError::Throw(ScriptError::NoSuchMember);
}

void ScriptErrObject::SetMember(std::string_view name, ScriptArgs, const ScriptVariant& value) {
    if (name.empty() || name == "number")
        m_number = value.ToLong();
    else if (name == "description")
        m_description = value.ToString();
    else if (name == "source")
        m_source = value.ToString();
    else if (name == "helpfile")
        m_helpFile = value.ToString();
    else if (name == "helpcontext")
        m_helpContext = value.ToLong();
    else
        ScriptError::Throw(ScriptError::NoSuchMember);
}
