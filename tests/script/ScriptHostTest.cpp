// The host operations as the template expansion uses them: errors with their position and
// source text, Reset, registration, Run with arguments, the step limit.
#include "TestObjects.h"

#include "platform/base/QVError.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptHost.h"
#include "platform/script/ScriptMemberTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Site is registered with global members and Page without, a difference several tests rely on.
// Page is the output object, so what scripts print is found in out->text. GoogleTest builds a new
// fixture, and so a new host, for each test.
struct Host : ::testing::Test {
    ScriptHost host;
    std::shared_ptr<TestOutput> out = std::make_shared<TestOutput>();
    std::shared_ptr<TestSite> site = std::make_shared<TestSite>();

    void SetUp() override {
        host.AddObject("Site", site, true);
        host.AddObject("Page", out, false);
    }
};

} // namespace

TEST_F(Host, SyntaxErrorReportsNumberPositionAndLine) {
    EXPECT_FALSE(host.AddCode("Sub Main\r\n  x = (1 + \r\nEnd Sub"));
    const ScriptHostError& e = host.Error();
    EXPECT_EQ(e.Number, 1023);
    EXPECT_EQ(e.Description, "Expected expression");
    EXPECT_EQ(e.Source, "Microsoft VBScript compilation error");
    EXPECT_EQ(e.Line, 2);
    // The line is 11 characters long with its two leading blanks and the trailing one, so column
    // 12 is the end of the line, where the expression is missing. Text holds the line without the
    // outer blanks.
    EXPECT_EQ(e.Column, 12);
    EXPECT_EQ(e.Text, "x = (1 +");
}

TEST_F(Host, RuntimeErrorInRunNamesTheFailingLine) {
    // The misspelt member compiles, because members are looked up when the line runs. Hence
    // AddCode succeeds and Run reports the error.
    ASSERT_TRUE(host.AddCode("Sub Main\r\n  Page.Print \"a\"\r\n  Page.Titel\r\nEnd Sub"));
    host.Run("Main");
    const ScriptHostError& e = host.Error();
    EXPECT_EQ(e.Number, 438);
    EXPECT_EQ(e.Description, "Object doesn't support this property or method");
    EXPECT_EQ(e.Source, "Microsoft VBScript runtime error");
    EXPECT_EQ(e.Line, 3);
    EXPECT_EQ(e.Text, "Page.Titel");
    // Output from before the failing line is kept.
    EXPECT_EQ(out->text, "a\n");
}

TEST_F(Host, EvalErrorTextIsTheExpression) {
    // A failed Eval does not throw: it returns Empty and leaves the details in Error().
    ScriptVariant v = host.Eval("Page.Title");
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_EQ(host.Error().Number, 438);
    EXPECT_EQ(host.Error().Text, "Page.Title");
    // The next operation starts with a clean error.
    EXPECT_EQ(host.Eval("1 + 1").ToString(), "2");
    EXPECT_EQ(host.Error().Number, 0);
}

TEST_F(Host, GlobalMembersAnswerForTheirNamesOnlyWhenRegisteredSo) {
    EXPECT_EQ(host.Eval("Title").ToString(), "My Family");
    EXPECT_EQ(host.Eval("Site.Title").ToString(), "My Family");
    // Page's members are not global: Print alone is an unknown (empty) name.
    EXPECT_TRUE(host.Eval("Print").IsEmpty());
    EXPECT_EQ(host.Error().Number, 0);
}

// Run passes its arguments to the function and returns its result. After Reset the variable, the
// function and the registered objects are gone: calling the function gives error 35, and the plain
// names read as Empty.
TEST_F(Host, ResetForgetsObjectsAndCodeButCodeStillRunsAfterwards) {
    ASSERT_TRUE(
        host.AddCode("Dim g\r\ng = 5\r\nFunction Twice(x)\r\nTwice = x * 2\r\nEnd Function"));
    EXPECT_EQ(host.Run("Twice", {ScriptVariant(21)}).ToLong(), 42);
    EXPECT_EQ(host.Eval("g").ToLong(), 5);
    host.Reset();
    EXPECT_TRUE(host.Eval("g").IsEmpty());
    host.Run("Twice", {ScriptVariant(1)});
    EXPECT_EQ(host.Error().Number, 35);
    EXPECT_TRUE(host.Eval("Site").IsEmpty());
    // The same text again, compiled once before, runs in the fresh state.
    ASSERT_TRUE(
        host.AddCode("Dim g\r\ng = 5\r\nFunction Twice(x)\r\nTwice = x * 2\r\nEnd Function"));
    // Procedure names are matched without regard to letter case.
    EXPECT_EQ(host.Run("TWICE", {ScriptVariant(4)}).ToLong(), 8);
}

TEST_F(Host, AddObjectRefusesATakenName) {
    // "site" clashes with the "Site" registered in SetUp, since object names ignore letter case
    // too.
    EXPECT_THROW(host.AddObject("site", std::make_shared<TestSite>()), QVError);
}

// Adding a block does not clear the earlier ones: counter starts Empty and the three runs of Bump
// bring it to 3. The variable declared inside Main ends with its call, so reading it afterwards
// gives Empty.
TEST_F(Host, ModuleCodeIsSharedBetweenBlocksButBlockLocalsAreNot) {
    ASSERT_TRUE(host.AddCode(
        "Option Explicit\r\nDim counter\r\nSub Bump\r\ncounter = counter + 1\r\nEnd Sub"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(host.AddCode("Sub Main\r\nDim local\r\nlocal = 1\r\nBump\r\nEnd Sub"));
        host.Run("Main");
        ASSERT_EQ(host.Error().Number, 0);
    }
    EXPECT_EQ(host.Eval("counter").ToLong(), 3);
    EXPECT_TRUE(host.Eval("local").IsEmpty());
}

TEST_F(Host, RedefiningMainReplacesTheEarlierBlock) {
    ASSERT_TRUE(host.AddCode("Sub Main\r\nPage.Print \"one\"\r\nEnd Sub"));
    ASSERT_TRUE(host.AddCode("Sub Main\r\nPage.Print \"two\"\r\nEnd Sub"));
    host.Run("Main");
    // Only "two" appears, which also shows that adding a Sub does not run it.
    EXPECT_EQ(out->text, "two\n");
}

// AddCode runs the statements outside procedures, so the limit can stop it and make it return
// false. The steps are counted afresh for each operation: the loop of 100 succeeds although the
// one before used up its 1000.
TEST_F(Host, StepLimitIsConfigurable) {
    host.SetStepLimit(1000);
    EXPECT_FALSE(host.AddCode("For i = 1 To 2000\r\nNext"));
    EXPECT_EQ(host.Error().Number, 1500);
    EXPECT_TRUE(host.AddCode("For i = 1 To 100\r\nNext"));
}

TEST_F(Host, ObjectsMadeByScriptsOutliveTheirHostSafely) {
    // Declared outside the block so that it still holds the object after the host is gone.
    ScriptVariant kept;
    {
        ScriptHost other;
        ASSERT_TRUE(other.AddCode("Class C\r\nPublic V\r\nEnd Class\r\nSet o = New C\r\no.V = 1"));
        kept = other.Eval("o");
        ASSERT_TRUE(kept.IsObject());
        EXPECT_EQ(kept.Object()->GetMember("v", {}).ToLong(), 1);
        // Reset empties the fields of objects still held outside, but they stay usable.
        other.Reset();
        EXPECT_TRUE(kept.Object()->GetMember("v", {}).IsEmpty());
    }
    // With its host destroyed, the object answers with an exception instead of reaching into the
    // host.
    EXPECT_THROW(kept.Object()->GetMember("v", {}), QVError);
}

TEST_F(Host, ReferenceCyclesAreFreedOnReset) {
    // Checked by the leak sanitizer: objects that refer to each other.
    ASSERT_TRUE(
        host.AddCode("Class N\r\nPublic Other\r\nEnd Class\r\nSet a = New N\r\nSet b = New N\r\n"
                     "Set a.Other = b\r\nSet b.Other = a\r\n"
                     "Set d = CreateObject(\"Scripting.Dictionary\")\r\nd.Add \"self\", d"));
    // Nothing is compared here. The dictionary contains itself, so a cycle of a single object is
    // covered along with the pair a and b.
    host.Reset();
}

// TryToString returns false, without throwing, for values that have no text: Null, an array, and
// an object whose default member gives none. A date at midnight is written without a time, month
// first and without leading zeros.
TEST_F(Host, ValuesTurnIntoTextAsTheHostConvertsThem) {
    std::string text;
    EXPECT_TRUE(host.Eval("1.5").TryToString(text));
    EXPECT_EQ(text, "1.5");
    EXPECT_TRUE(host.Eval("True").TryToString(text));
    EXPECT_EQ(text, "True");
    EXPECT_TRUE(host.Eval("#2/3/2004#").TryToString(text));
    EXPECT_EQ(text, "2/3/2004");
    EXPECT_FALSE(host.Eval("Null").TryToString(text));
    EXPECT_FALSE(host.Eval("Array(1)").TryToString(text));
    // An object converts through its default member.
    EXPECT_FALSE(host.Eval("Page").TryToString(text));
}

namespace {

// A host class bound through a member table.
class TablePerson : public IScriptObject {
public:
    std::string name = "Ann";
    std::vector<std::string> events = {"Birth", "Marriage"};

    ScriptVariant GetMember(std::string_view n, ScriptArgs a) override {
        return Members().Call(*this, n, a);
    }
    void SetMember(std::string_view n, ScriptArgs a, const ScriptVariant& v) override {
        Members().Assign(*this, n, a, v);
    }
    bool HasMember(std::string_view n) const override { return Members().Has(n); }

private:
    // The table is built on first use and shared by all TablePerson objects. That is why the
    // lambdas receive the object as a parameter and capture nothing.
    static const ScriptMemberTable<TablePerson>& Members() {
        static const auto table =
            ScriptMemberTable<TablePerson>()
                .Get("Name", [](TablePerson& p, ScriptArgs) { return ScriptVariant(p.name); })
                .Let("Name", [](TablePerson& p, ScriptArgs,
                                const ScriptVariant& v) { p.name = v.ToString(); })
                .Get("Event",
                     [](TablePerson& p, ScriptArgs a) {
                         // ScriptArgCount checks the number of arguments before the value is read,
                         // so "Person.Event()" ends with error 450.
                         int32_t i = ScriptArgCount(a, 1).ToLong();
                         // Both bounds are tested while i is still signed: -1 cast to size_t would
                         // become a huge index.
                         if (i < 0 || i >= static_cast<int32_t>(p.events.size()))
                             ScriptError::Throw(ScriptError::SubscriptOutOfRange);
                         return ScriptVariant(p.events[static_cast<std::size_t>(i)]);
                     })
                .Default("Name");
        return table;
    }
};

} // namespace

TEST(ScriptMemberTable, BindsPropertiesParameterisedPropertiesAndTheDefault) {
    ScriptHost host;
    auto person = std::make_shared<TablePerson>();
    host.AddObject("Person", person);
    // Covers three lookups at once: a name in other letter case, an index that counts from 0, so
    // that 1 is "Marriage", and the object by itself, which stands for its default member Name.
    EXPECT_EQ(host.Eval("Person.NAME & \"/\" & Person.Event(1) & \"/\" & Person").ToString(),
              "Ann/Marriage/Ann");
    ASSERT_TRUE(host.AddCode("Person.Name = \"Bea\""));
    EXPECT_EQ(person->name, "Bea");
    host.Eval("Person.Event()");
    EXPECT_EQ(host.Error().Number, 450);
    host.Eval("Person.Age");
    EXPECT_EQ(host.Error().Number, 438);
    // Event has a Get but no Let, so assigning to it gives 438, the same number as for the unknown
    // member Age.
    EXPECT_FALSE(host.AddCode("Person.Event(0) = 1"));
    EXPECT_EQ(host.Error().Number, 438);
}

TEST_F(Host, CodeMayStartWithAByteOrderMarkAndUseNonAsciiText) {
    // The three-byte mark at the start is skipped. Len counts characters, so "Zoë" is 3 although
    // it takes 4 bytes in UTF-8.
    ASSERT_TRUE(host.AddCode("\xEF\xBB\xBFPage.Print Len(\"Zo\xC3\xAB\") & \" Zo\xC3\xAB\""));
    EXPECT_EQ(out->text, "3 Zo\xC3\xAB\n");
    // Columns count characters: the error is at the 'x' after two 2-byte letters.
    EXPECT_FALSE(host.AddCode("a = \"\xC3\xAB\xC3\xAB\" x"));
    EXPECT_EQ(host.Error().Number, 1025);
    // The two letters stand in columns 6 and 7, the closing quote in 8 and the x in 10. Counted in
    // bytes it would be 12.
    EXPECT_EQ(host.Error().Column, 10);
}

// Line breaks around an expression are ignored, but Eval takes a single expression, so a colon
// with more behind it is error 1025.
TEST_F(Host, ExpressionMayStandOnLinesOfItsOwn) {
    EXPECT_EQ(host.Eval("\r\n  Title\r\n").ToString(), "My Family");
    host.Eval("Title : Title");
    EXPECT_EQ(host.Error().Number, 1025);
}

TEST_F(Host, EachTextIsCompiledOnceAcrossPagesAndResets) {
    const std::size_t before = host.CompiledTexts();
    for (int page = 0; page < 200; ++page) {
        host.Reset();
        host.AddObject("Site", site, true);
        host.AddObject("Page", out, false);
        ASSERT_TRUE(host.AddCode("Sub Main\r\nPage.Print Title\r\nEnd Sub"));
        host.Run("Main");
        EXPECT_EQ(host.Eval("Site.Title & \"!\"").ToString(), "My Family!");
    }
    // Two new texts in 200 rounds: the block given to AddCode and the expression given to Eval.
    // Reset must therefore keep the compiled texts, though it forgets what they defined.
    EXPECT_EQ(host.CompiledTexts(), before + 2);
}

// Compiled code outlives Reset, so it must not hold on to objects of an earlier page or to the
// order they were registered in. Each round has its own output and title, so a stale link would
// show in the text.
TEST_F(Host, CompiledTextSeesTheObjectsRegisteredSinceTheLastReset) {
    for (int page = 0; page < 4; ++page) {
        host.Reset();
        auto pageOut = std::make_shared<TestOutput>();
        auto pageSite = std::make_shared<TestSite>();
        pageSite->title = "Page " + std::to_string(page);
        // The same names each time, registered in a different order every other page.
        if (page % 2) {
            host.AddObject("Page", pageOut, false);
            host.AddObject("Site", pageSite, true);
        } else {
            host.AddObject("Site", pageSite, true);
            host.AddObject("Page", pageOut, false);
        }
        ASSERT_TRUE(host.AddCode("Sub Main\r\nPage.Print Site.Title & Len(Title)\r\nEnd Sub"));
        host.Run("Main");
        EXPECT_EQ(host.Error().Number, 0);
        // The title "Page 0" has 6 characters, so the first round prints "Page 06".
        EXPECT_EQ(pageOut->text, "Page " + std::to_string(page) + "6\n");
        // The same objects must be found from Eval. The call returns an empty text and adds a
        // second line, this time without the length.
        EXPECT_EQ(host.Eval("Page.Print(Title)").ToString(), "");
        EXPECT_EQ(pageOut->text,
                  "Page " + std::to_string(page) + "6\nPage " + std::to_string(page) + "\n");
    }
}

namespace {

// The terminator prints through Page, so a host that uses this class needs an object of that name.
// Other lets two objects refer to each other.
const char* const TerminatingClass = "Class T\r\n"
                                     "Public Name, Other\r\n"
                                     "Sub Class_Terminate\r\n"
                                     "Page.Print \"bye \" & Name\r\n"
                                     "End Sub\r\n"
                                     "End Class\r\n";

} // namespace

TEST_F(Host, ResetTerminatesTheObjectsOfTheVariablesButNotCycles) {
    ASSERT_TRUE(host.AddCode(std::string(TerminatingClass) +
                             "Set a = New T : a.Name = \"a\"\r\n"
                             "Set b = New T : b.Name = \"in array\"\r\n"
                             "list = Array(b) : Set b = Nothing\r\n"
                             "Set c = New T : c.Name = \"c\"\r\n"
                             "Set d = New T : d.Name = \"d\"\r\n"
                             "Set c.Other = d : Set d.Other = c\r\n"
                             "Set d = Nothing : Set c = Nothing\r\n"));
    // c and d were already let go by their variables, but each still holds the other, so no
    // terminator has run yet. The object from b lives on in the array.
    EXPECT_EQ(out->text, "");
    // Terminators still reach Page during Reset, so they have to run before the registered objects
    // are forgotten.
    host.Reset();
    // The order among variables is not fixed; the cycle c-d is freed without terminators.
    EXPECT_TRUE(out->text == "bye a\nbye in array\n" || out->text == "bye in array\nbye a\n")
        << out->text;
}

// The terminator stores its own object in a variable while Reset is clearing them. One "k" shows
// that the object is not terminated a second time.
TEST_F(Host, TerminatorsRunOnceAtResetEvenWhenTheyStoreObjectsAgain) {
    ASSERT_TRUE(host.AddCode(std::string(TerminatingClass) + "Dim keep\r\n"
                                                             "Class K\r\n"
                                                             "Sub Class_Terminate\r\n"
                                                             "Page.Print \"k\"\r\n"
                                                             "Set keep = Me\r\n"
                                                             "End Sub\r\n"
                                                             "End Class\r\n"
                                                             "Set x = New K\r\n"));
    host.Reset();
    EXPECT_EQ(out->text, "k\n");
}

// Destroying a host terminates objects as Reset does. The output object is also held by the test,
// so its text can be read after the host is gone.
TEST_F(Host, ClosingTheHostTerminatesTheObjectsOfTheVariables) {
    auto page = std::make_shared<TestOutput>();
    {
        ScriptHost other;
        other.AddObject("Page", page);
        ASSERT_TRUE(other.AddCode(std::string(TerminatingClass) + "Set a = New T : a.Name = 1"));
    }
    EXPECT_EQ(page->text, "bye 1\n");
}

TEST_F(Host, ObjectsTheHostReleasesTerminateAtTheNextOperation) {
    ASSERT_TRUE(host.AddCode(TerminatingClass));
    ScriptVariant held = host.Eval("New T");
    ASSERT_TRUE(held.IsObject());
    EXPECT_EQ(out->text, "");
    // Drops the last reference from C++ code, outside any script operation. The terminator has run
    // by the end of the next Eval; Name was never set, so nothing follows "bye ".
    held = ScriptVariant();
    EXPECT_EQ(host.Eval("1").ToLong(), 1);
    EXPECT_EQ(out->text, "bye \n");
}

TEST_F(Host, ObjectsReleasedByAnOperationThatRanOutOfStepsStillTerminate) {
    host.SetStepLimit(1000);
    ASSERT_TRUE(host.AddCode(std::string(TerminatingClass) + "Sub Main\r\n"
                                                             "Dim t : Set t = New T\r\n"
                                                             "t.Name = \"local\"\r\n"
                                                             "Do : Loop\r\n"
                                                             "End Sub\r\n"));
    // The endless loop uses up the 1000 steps while t is still alive. Its terminator runs all the
    // same, and the error stays 1500.
    host.Run("Main");
    EXPECT_EQ(host.Error().Number, 1500);
    EXPECT_EQ(out->text, "bye local\n");
}

TEST_F(Host, LongChainsOfObjectsAreFreedWithoutDeepRecursion) {
    // Each node holds the next: freeing the head must not recurse once per node.
    host.SetStepLimit(1'000'000);
    // The variable n also holds the newest node, so the chain is freed when both n and head are
    // cleared, in the last statement. One nested call for each of the 100000 nodes could exhaust
    // the stack. The limit is raised above because each round of the loop runs several statements.
    ASSERT_TRUE(host.AddCode("Class Node\r\nPublic NextNode\r\nEnd Class\r\n"
                             "Set head = Nothing\r\n"
                             "For i = 1 To 100000\r\n"
                             "Set n = New Node : Set n.NextNode = head : Set head = n\r\n"
                             "Next\r\n"
                             "Set n = Nothing : Set head = Nothing"))
        << host.Error().Number << " " << host.Error().Description;
}

TEST_F(Host, ExecutedTextIsCompiledOnceAndItsSyntaxErrorsPointAtTheExecuteStatement) {
    const std::size_t before = host.CompiledTexts();
    ASSERT_TRUE(host.AddCode("For i = 1 To 50\r\nExecute \"n = n + 1\"\r\nNext"));
    EXPECT_EQ(host.Eval("n").ToLong(), 50);
    // Three new texts: the block, the executed string, compiled once for its 50 rounds, and the
    // "n" given to Eval.
    EXPECT_EQ(host.CompiledTexts(), before + 3);
    EXPECT_FALSE(host.AddCode("x = 1\r\nExecute \"y = (\""));
    const ScriptHostError& e = host.Error();
    EXPECT_EQ(e.Number, 1023);
    EXPECT_EQ(e.Source, "Microsoft VBScript compilation error");
    // The number describes the fault inside the executed string, but line and text are those of
    // the Execute statement in the outer code.
    EXPECT_EQ(e.Line, 2);
    EXPECT_EQ(e.Text, "Execute \"y = (\"");
}
