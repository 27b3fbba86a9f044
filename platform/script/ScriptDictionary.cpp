#include "platform/script/ScriptDictionary.h"

#include "platform/script/ScriptArray.h"
#include "platform/script/ScriptError.h"

#include <cstdio>

namespace {
const ScriptVariant& Arg(ScriptArgs args, std::size_t i) {
    if (i >= args.size())
        ScriptError::Throw(ScriptError::WrongArgumentCount);
    return args[i];
}
} // namespace

std::string ScriptDictionary::KeyOf(const ScriptVariant& keyIn) const {
    const ScriptVariant& key = keyIn;
    switch (key.Type()) {
    case ScriptType::Empty:
        return "e";
    case ScriptType::Null:
        return "z";
    case ScriptType::String:
        return "s" + (m_compareMode != 0 ? ScriptText::Lower(key.String()) : key.String());
    case ScriptType::Boolean:
        return key.RawInt() ? "b1" : "b0";
    case ScriptType::Date:
        return "d" + ScriptText::FormatDouble(key.RawDouble());
    case ScriptType::Object: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "o%p", static_cast<const void*>(key.Object().get()));
        return buffer;
    }
    case ScriptType::Array:
        ScriptError::Throw(ScriptError::TypeMismatch);
    default:
        return "n" + ScriptText::FormatDouble(key.ToDouble());
    }
}

std::size_t ScriptDictionary::Find(const ScriptVariant& key) const {
    auto it = m_index.find(KeyOf(key));
    return it == m_index.end() ? std::string::npos : it->second;
}

void ScriptDictionary::Add(const ScriptVariant& key, const ScriptVariant& item) {
    std::string k = KeyOf(key);
    if (m_index.count(k))
        ScriptError::Throw(ScriptError::KeyAlreadyExists);
    m_index.emplace(std::move(k), m_entries.size());
    m_entries.emplace_back(key, item);
}

void ScriptDictionary::Remove(const ScriptVariant& key) {
    std::size_t at = Find(key);
    if (at == std::string::npos)
        ScriptError::Throw(ScriptError::ElementNotFound);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
    Reindex();
}

void ScriptDictionary::Reindex() {
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(KeyOf(m_entries[i].first), i);
}

void ScriptDictionary::ClearReferences() {
    auto entries = std::move(m_entries);
    m_entries.clear();
    m_index.clear();
}

bool ScriptDictionary::HasMember(std::string_view name) const {
    for (const char* member : {"add", "exists", "item", "items", "keys", "remove", "removeall",
                               "count", "key", "comparemode"})
        if (name == member)
            return true;
    return false;
}

std::vector<ScriptVariant> ScriptDictionary::Enumerate() {
    std::vector<ScriptVariant> keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.push_back(entry.first);
    return keys;
}

ScriptVariant ScriptDictionary::GetMember(std::string_view name, ScriptArgs args) {
    if (name.empty() || name == "item") {
        const ScriptVariant& key = Arg(args, 0);
        std::size_t at = Find(key);
        if (at == std::string::npos) {
            // Reading a missing key adds it with an empty item.
            Add(key, ScriptVariant());
            return {};
        }
        return m_entries[at].second;
    }
    if (name == "count")
        return ScriptVariant(static_cast<int32_t>(m_entries.size()));
    if (name == "add") {
        Add(Arg(args, 0), Arg(args, 1));
        return {};
    }
    if (name == "exists")
        return ScriptVariant(Find(Arg(args, 0)) != std::string::npos);
    if (name == "keys")
        return ScriptVariant::Array(ScriptArray::FromValues(Enumerate()));
    if (name == "items") {
        std::vector<ScriptVariant> items;
        items.reserve(m_entries.size());
        for (const auto& entry : m_entries)
            items.push_back(entry.second);
        return ScriptVariant::Array(ScriptArray::FromValues(std::move(items)));
    }
    if (name == "remove") {
        Remove(Arg(args, 0));
        return {};
    }
    if (name == "removeall") {
        ClearReferences();
        return {};
    }
    if (name == "comparemode")
        return ScriptVariant(m_compareMode);
    ScriptError::Throw(ScriptError::NoSuchMember);
}

void ScriptDictionary::SetMember(std::string_view name, ScriptArgs args,
                                 const ScriptVariant& value) {
    if (name.empty() || name == "item") {
        const ScriptVariant& key = Arg(args, 0);
        std::size_t at = Find(key);
        if (at == std::string::npos)
            Add(key, value);
        else
            m_entries[at].second = value;
        return;
    }
    if (name == "key") {
        std::size_t at = Find(Arg(args, 0));
        if (at == std::string::npos)
            ScriptError::Throw(ScriptError::ElementNotFound);
        if (Find(value) != std::string::npos)
            ScriptError::Throw(ScriptError::KeyAlreadyExists);
        m_entries[at].first = value;
        Reindex();
        return;
    }
    if (name == "comparemode") {
        if (!m_entries.empty())
            ScriptError::Throw(ScriptError::InvalidCall);
        m_compareMode = value.ToLong();
        return;
    }
    ScriptError::Throw(ScriptError::NoSuchMember);
}
