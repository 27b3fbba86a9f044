// Runs the case tables in tests/script/cases/: expressions with their expected value, and
// small programs with their expected output (and error).
#include "TestObjects.h"

#include "platform/script/ScriptArray.h"
#include "platform/script/ScriptHost.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Splits at line feeds and drops one carriage return before each, so both kinds of line ending
// give the same lines: "a\r\nb\n" gives "a" and "b". A final line feed adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A value as the tables write it: strings quoted, dates in #…#, arrays in […].
std::string Render(const ScriptVariant& v) {
    switch (v.Type()) {
    case ScriptType::Empty:
        return "Empty";
    case ScriptType::Null:
        return "Null";
    case ScriptType::String:
        // The quotes tell the text "1" from the number 1 in the tables. Quotes inside the text are
        // not doubled.
        return "\"" + v.String() + "\"";
    case ScriptType::Date:
        return "#" + v.ToString() + "#";
    case ScriptType::Object:
        return "<" + v.TypeName() + ">";
    case ScriptType::Array: {
        std::string out = "[";
        bool first = true;
        // Elements are rendered by the same function, so a nested array comes out as [1, ["a"]].
        for (const auto& e : v.Array()->Values()) {
            out += (first ? "" : ", ") + Render(e);
            first = false;
        }
        return out + "]";
    }
    default:
        return v.ToString();
    }
}

// One host serves a whole table, so Prepare has to run before each case to keep the cases apart.
struct Fixture {
    ScriptHost host;
    std::shared_ptr<TestOutput> out;

    void Prepare() {
        // Reset comes first because AddObject refuses a name that is already taken. The new
        // TestOutput makes each case start with empty output.
        host.Reset();
        host.SetStepLimit(200000); // the runaway-loop cases need not spin for long
        out = std::make_shared<TestOutput>();
        host.AddObject("Out", out, true);
        host.AddObject("Site", std::make_shared<TestSite>(), true);
    }
};

std::string ErrorText(const ScriptHostError& e) {
    return "!" + std::to_string(e.Number) + " " + std::to_string(e.Line) + ":" +
           std::to_string(e.Column);
}

} // namespace

TEST(ScriptCases, Expressions) {
    auto lines = Lines(ReadText(QV_SOURCE_DIR "/tests/script/cases/expressions.vbt"));
    Fixture f;
    int count = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A line starting with # is a comment, so an expression in the table must not begin with a
        // date literal.
        if (line.empty() || line[0] == '#')
            continue;
        // The last arrow splits the line, so the expression may contain one but the expected value
        // may not. The 5 below is the length of the arrow with its blanks.
        std::size_t arrow = line.rfind(" ==> ");
        ASSERT_NE(arrow, std::string::npos) << "line " << i + 1;
        std::string expression = line.substr(0, arrow);
        std::string expected = line.substr(arrow + 5);
        f.Prepare();
        ScriptVariant value = f.host.Eval(expression);
        std::string actual =
            f.host.Error().Number ? "!" + std::to_string(f.host.Error().Number) : Render(value);
        EXPECT_EQ(actual, expected) << "expressions.vbt line " << i + 1 << ": " << expression;
        ++count;
    }
    // A table without cases must not pass.
    EXPECT_GT(count, 0);
}

TEST(ScriptCases, Programs) {
    auto lines = Lines(ReadText(QV_SOURCE_DIR "/tests/script/cases/programs.vbt"));
    Fixture f;
    int count = 0;
    // The loop has no step of its own: the body moves i past the lines it reads.
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i].rfind("@@@", 0) != 0) {
            ++i;
            continue;
        }
        // i counts from 0, so i + 1 is the title's line number in the file.
        std::size_t start = i + 1;
        std::string title = lines[i].substr(3);
        std::string code, expected;
        ++i;
        while (i < lines.size() && lines[i] != "---")
            code += lines[i++] + "\n";
        ++i;
        // Without a "---" line the code took everything and i is now past the end; the bounds test
        // then leaves expected empty.
        while (i < lines.size() && lines[i].rfind("@@@", 0) != 0)
            expected += lines[i++] + "\n";
        // Blank lines between cases are not part of the output: "a\n\n\n" becomes "a\n".
        while (expected.size() >= 2 && expected.substr(expected.size() - 2) == "\n\n")
            expected.pop_back();
        f.Prepare();
        std::string actual;
        // The error line goes after whatever the program printed before it failed.
        if (!f.host.AddCode(code))
            f.out->text += ErrorText(f.host.Error()) + "\n";
        actual = f.out->text;
        EXPECT_EQ(actual, expected) << "programs.vbt line " << start << ":" << title;
        ++count;
    }
    EXPECT_GT(count, 0);
}
