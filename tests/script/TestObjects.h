#pragma once

#include "platform/script/IScriptObject.h"

#include <string>
#include <vector>

// Host objects for the script tests.

// "Out": Print appends a line of text (registered with global members, so `Print x` works).
class TestOutput : public IScriptObject {
public:
    std::string TypeName() const override { return "TestOutput"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    bool HasMember(std::string_view name) const override;

    std::string text;
};

// "Site": a Title property (get and let), a parameterised property Param(name), a default
// member Item(i), a method Add(a, b), a collection People with Count and Item(i), and Child
// returning another object.
class TestSite : public IScriptObject {
public:
    TestSite();
    std::string TypeName() const override { return "TestSite"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

    std::string title = "My Family";
    std::vector<std::string> params = {"a", "b"};
};

// A collection: Count, Item(i) from 0, enumerated by the default Count/Item walk.
class TestCollection : public IScriptObject {
public:
    explicit TestCollection(std::vector<std::string> items) : m_items(std::move(items)) {}
    std::string TypeName() const override { return "TestCollection"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    bool HasMember(std::string_view name) const override {
        return name == "count" || name == "item";
    }

private:
    std::vector<std::string> m_items;
};
