#pragma once

#include "platform/base/TextHash.h"
#include "platform/script/IScriptObject.h"
#include "platform/script/ScriptError.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// A member table for a host class, so an IScriptObject is a few lines:
//
//   const ScriptMemberTable<Site>& Site::Members() {
//       static const auto table = ScriptMemberTable<Site>()
//           .Get("Title", [](Site& s, ScriptArgs) { return ScriptVariant(s.Title()); })
//           .Let("Title", [](Site& s, ScriptArgs, const ScriptVariant& v) {
//           s.SetTitle(v.ToString()); }) .Get("Item", [](Site& s, ScriptArgs a) { return
//           s.Item(ScriptArgCount(a, 1)); }) .Default("Item");
//       return table;
//   }
//   ScriptVariant Site::GetMember(std::string_view n, ScriptArgs a) { return Members().Call(*this,
//   n, a); }
//
// Names are matched without regard to case. Get covers properties and methods alike.
template <typename T>
class ScriptMemberTable {
public:
    using Getter = std::function<ScriptVariant(T&, ScriptArgs)>;
    using Setter = std::function<void(T&, ScriptArgs, const ScriptVariant&)>;

    ScriptMemberTable& Get(std::string_view name, Getter getter) {
        m_getters[ScriptText::Lower(name)] = std::move(getter);
        return *this;
    }
    ScriptMemberTable& Let(std::string_view name, Setter setter) {
        m_setters[ScriptText::Lower(name)] = std::move(setter);
        return *this;
    }
    // The member that `object(args)` and the object's value stand for.
    ScriptMemberTable& Default(std::string_view name) {
        m_default = ScriptText::Lower(name);
        return *this;
    }

    ScriptVariant Call(T& self, std::string_view name, ScriptArgs args) const {
        auto it = m_getters.find(name.empty() ? std::string_view(m_default) : name);
        if (it == m_getters.end())
            ScriptError::Throw(ScriptError::NoSuchMember);
        return it->second(self, args);
    }
    void Assign(T& self, std::string_view name, ScriptArgs args, const ScriptVariant& value) const {
        auto it = m_setters.find(name.empty() ? std::string_view(m_default) : name);
        if (it == m_setters.end())
            ScriptError::Throw(ScriptError::NoSuchMember);
        it->second(self, args, value);
    }
    bool Has(std::string_view name) const {
        return m_getters.find(name) != m_getters.end() || m_setters.find(name) != m_setters.end();
    }

private:
    // Looked up by string_view, so a member call allocates no key.
    template <typename Function>
    using Table = std::unordered_map<std::string, Function, TextHash, std::equal_to<>>;
    Table<Getter> m_getters;
    Table<Setter> m_setters;
    std::string m_default;
};

// Checks that a member got `count` arguments (Wrong number of arguments, 450, otherwise) and
// returns the first one, or Empty when count is 0.
inline ScriptVariant ScriptArgCount(ScriptArgs args, std::size_t count) {
    if (args.size() != count)
        ScriptError::Throw(ScriptError::WrongArgumentCount);
    return count ? args[0] : ScriptVariant();
}
