#include "platform/script/ScriptRegExpObject.h"

#include "platform/script/ScriptCollection.h"
#include "platform/script/ScriptError.h"

#include <memory>

namespace {

// One match of Execute.
class ScriptMatchObject : public IScriptObject {
public:
    explicit ScriptMatchObject(const RegExpMatch& match) : m_match(match) {}
    std::string TypeName() const override { return "IMatch2"; }

    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override {
        if (!args.empty())
            ScriptError::Throw(ScriptError::WrongArgumentCount);
        if (name.empty() || name == "value")
            return ScriptVariant(m_match.Value());
        if (name == "firstindex")
            return ScriptVariant(static_cast<int32_t>(m_match.FirstIndex()));
        if (name == "length")
            return ScriptVariant(static_cast<int32_t>(m_match.Length()));
        if (name == "submatches") {
            std::vector<ScriptVariant> items;
            for (const auto& sub : m_match.SubMatches())
                items.push_back(sub ? ScriptVariant(*sub) : ScriptVariant());
            return ScriptVariant(
                std::make_shared<ScriptCollection>("ISubMatches", std::move(items)));
        }
        ScriptError::Throw(ScriptError::NoSuchMember);
    }
    bool HasMember(std::string_view name) const override {
        return name == "value" || name == "firstindex" || name == "length" || name == "submatches";
    }

private:
    RegExpMatch m_match;
};

std::string Text(ScriptArgs args, std::size_t i) {
    if (i >= args.size())
        ScriptError::Throw(ScriptError::WrongArgumentCount);
    return args[i].IsNull() ? std::string() : args[i].ToString();
}

} // namespace

ScriptVariant ScriptRegExpObject::GetMember(std::string_view name, ScriptArgs args) {
    if (name == "pattern")
        return ScriptVariant(m_regExp.Pattern());
    if (name == "global")
        return ScriptVariant(m_regExp.Global());
    if (name == "ignorecase")
        return ScriptVariant(m_regExp.IgnoreCase());
    if (name == "multiline")
        return ScriptVariant(m_regExp.Multiline());
    if (name == "test")
        return ScriptVariant(m_regExp.Test(Text(args, 0)));
    if (name == "replace")
        return ScriptVariant(m_regExp.Replace(Text(args, 0), Text(args, 1)));
    if (name == "execute") {
        std::vector<ScriptVariant> matches;
        for (const RegExpMatch& match : m_regExp.Execute(Text(args, 0)))
            matches.emplace_back(std::make_shared<ScriptMatchObject>(match));
        return ScriptVariant(
            std::make_shared<ScriptCollection>("IMatchCollection2", std::move(matches)));
    }
    ScriptError::Throw(ScriptError::NoSuchMember);
}

void ScriptRegExpObject::SetMember(std::string_view name, ScriptArgs args,
                                   const ScriptVariant& value) {
    if (!args.empty())
        ScriptError::Throw(ScriptError::WrongArgumentCount);
    if (name == "pattern")
        m_regExp.SetPattern(value.ToString());
    else if (name == "global")
        m_regExp.SetGlobal(value.ToBool());
    else if (name == "ignorecase")
        m_regExp.SetIgnoreCase(value.ToBool());
    else if (name == "multiline")
        m_regExp.SetMultiline(value.ToBool());
    else
        ScriptError::Throw(ScriptError::NoSuchMember);
}

bool ScriptRegExpObject::HasMember(std::string_view name) const {
    return name == "pattern" || name == "global" || name == "ignorecase" || name == "multiline" ||
           name == "test" || name == "replace" || name == "execute";
}
