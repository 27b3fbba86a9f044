/*
 * Gives script tests host objects whose members are reached by name. GetMember compares the name
 * with lower-case literals, converts the arguments and returns a value, while HasMember looks at
 * the name alone. TestSite makes a new TestCollection for each read of people, and a name that
 * matches nothing ends in NoSuchMember.
 */
#include "TestObjects.h"

#include "platform/script/ScriptError.h"

#include <memory>

ScriptVariant TestOutput::GetMember(std::string_view name, ScriptArgs args) {
    if (name == "print") {
        // Arguments are joined by single blanks and closed by a line end, so "a" and "b" add "a
        // b", and no arguments add an empty line. A value that will not convert still prints, as
        // Null or as its type name in angle brackets.
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string piece;
            if (!args[i].TryToString(piece))
                piece = args[i].IsNull() ? "Null" : "<" + args[i].TypeName() + ">";
            text += (i ? " " : "") + piece;
        }
        text += "\n";
        return {};
    }
    ScriptError::Throw(ScriptError::NoSuchMember);
}

bool TestOutput::HasMember(std::string_view name) const {
    return name == "print";
}

TestSite::TestSite() = default;

ScriptVariant TestSite::GetMember(std::string_view name, ScriptArgs args) {
    if (name == "title")
        return ScriptVariant(title);
    if (name == "param") {
        if (args.size() != 1)
            ScriptError::Throw(ScriptError::WrongArgumentCount);
        // The index stays signed until it is checked, since a negative one cast to size_t would
        // become huge. With the two starting params, 0 and 1 pass while -1 and 2 throw.
        int32_t i = args[0].ToLong();
        if (i < 0 || i >= static_cast<int32_t>(params.size()))
            ScriptError::Throw(ScriptError::SubscriptOutOfRange);
        return ScriptVariant(params[static_cast<std::size_t>(i)]);
    }
    if (name.empty() || name == "item") {
        if (args.size() != 1)
            ScriptError::Throw(ScriptError::WrongArgumentCount);
        return ScriptVariant("item" + args[0].ToString());
    }
    if (name == "add") {
        if (args.size() != 2)
            ScriptError::Throw(ScriptError::WrongArgumentCount);
        return ScriptVariant(args[0].ToDouble() + args[1].ToDouble());
    }
    if (name == "people" && args.empty())
        return ScriptVariant(
            std::make_shared<TestCollection>(std::vector<std::string>{"Ann", "Bob", "Cy"}));
    if (name == "people")
        ScriptError::Throw(ScriptError::WrongArgumentCount);
    if (name == "fail")
        throw QVError(1234, "Host failure", "TestSite");
    ScriptError::Throw(ScriptError::NoSuchMember);
}

void TestSite::SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) {
    if (name == "title" && args.empty()) {
        title = value.ToString();
        return;
    }
    // A different argument count falls through to NoSuchMember here, where the read reports
    // WrongArgumentCount. Assignment replaces an existing entry and never extends params.
    if (name == "param" && args.size() == 1) {
        int32_t i = args[0].ToLong();
        if (i < 0 || i >= static_cast<int32_t>(params.size()))
            ScriptError::Throw(ScriptError::SubscriptOutOfRange);
        params[static_cast<std::size_t>(i)] = value.ToString();
        return;
    }
    ScriptError::Throw(ScriptError::NoSuchMember);
}

bool TestSite::HasMember(std::string_view name) const {
    return name == "title" || name == "param" || name == "item" || name == "add" ||
           name == "people" || name == "fail";
}

ScriptVariant TestCollection::GetMember(std::string_view name, ScriptArgs args) {
    if (name == "count")
        return ScriptVariant(static_cast<int32_t>(m_items.size()));
    if (name.empty() || name == "item") {
        if (args.size() != 1)
            ScriptError::Throw(ScriptError::WrongArgumentCount);
        int32_t i = args[0].ToLong();
        // Three items allow 0 to 2; an empty collection rejects every index.
        if (i < 0 || i >= static_cast<int32_t>(m_items.size()))
            ScriptError::Throw(ScriptError::SubscriptOutOfRange);
        return ScriptVariant(m_items[static_cast<std::size_t>(i)]);
    }
    ScriptError::Throw(ScriptError::NoSuchMember);
}
