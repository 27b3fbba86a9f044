/*
 * Checks how a CTMGSVD finds the handler that answers a variable name, and what it returns when
 * none does. Most tests share a fixture whose SetUp registers two fake handlers in a fixed order
 * and collects the reported texts. A test asks for names and then reads the dispatcher's prefix
 * and error count, or the calls and counters the fakes recorded. The last two tests build their
 * own dispatcher to reach the limits on variables and handlers.
 */
#include "narrative/CTMGSVD.h"
#include "platform/base/QVError.h"

#include "FakeHandlers.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Reported {
    std::vector<std::string> Descriptions;
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Positions in this list matter: L stands at index 1, which a test checks. The alphabet
        // name has 26 characters, three more than the 23 the dispatcher compares.
        first = std::make_shared<FakeHandler>(
            std::vector<std::pair<std::string, std::string>>{
                {"P", "John"},
                {"L", "Paris"},
                {"R", "role"},
                {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "long"}},
            " in ");
        // L is here a second time so that the lookup has to choose between the handlers, while D
        // can be answered by this one alone.
        second = std::make_shared<FakeHandler>(
            std::vector<std::pair<std::string, std::string>>{{"L", "London"}, {"D", "1850"}});
        second->WantsContext = false;
        dispatcher.AddHandler(first);
        dispatcher.AddHandler(second);
        // The level is checked here, so a report with a level other than 0 fails whichever fixture
        // test caused it.
        dispatcher.OnError = [this](const CTMGTag*, int32_t level, const std::string& text) {
            EXPECT_EQ(level, 0);
            reported.push_back(text);
        };
    }
    std::string Value(const std::string& name, bool conditional = false) {
        return dispatcher.GetValue(nullptr, name, -1, conditional, false);
    }

    CTMGSVD dispatcher;
    std::shared_ptr<FakeHandler> first, second;
    std::vector<std::string> reported;
};

TEST_F(DispatcherTest, RoutesByNameFirstRegisteredWinsAnyCase) {
    EXPECT_EQ(Value("L"), "Paris");
    EXPECT_EQ(Value("l"), "Paris");
    EXPECT_EQ(Value("D"), "1850");
    // The handler receives its own position and the variable as written.
    EXPECT_EQ(first->Calls.back().Variable, "l");
    // Counting from 0 in the first handler's list P, L, R, L has index 1. The request for D in
    // between went to the second handler, so "l" is still the first one's last call.
    EXPECT_EQ(first->Calls.back().Index, 1);
}

TEST_F(DispatcherTest, ColonParameterAndLongNames) {
    // The lookup uses only the part before the colon, R, but the handler still gets the whole text
    // and can read the parameter from it.
    EXPECT_EQ(Value("R:Principal"), "role");
    EXPECT_EQ(first->Calls.back().Variable, "R:Principal");
    // Known by the first 23 characters only.
    EXPECT_EQ(Value("ABCDEFGHIJKLMNOPQRSTUVW-something-else"), "long");
    auto names = dispatcher.GetVariables();
    // Four names of the first handler and two of the second: L is listed twice although only the
    // first can answer it. The fourth name is listed cut to 23 characters, A to W.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[3], "ABCDEFGHIJKLMNOPQRSTUVW");
}

TEST_F(DispatcherTest, LeadInComesFromTheAnsweringHandlerOnlyWhenConditional) {
    // A value no handler supplies shows whether the next call touched the prefix.
    dispatcher.SetPrefix("x");
    Value("L");
    EXPECT_EQ(dispatcher.GetPrefix(), "x");
    Value("L", true);
    EXPECT_EQ(dispatcher.GetPrefix(), " in ");
}

TEST_F(DispatcherTest, UnknownNamesComeBackInBracketsAndLikelyOnesAreReported) {
    struct Case {
        const char* variable;
        bool reported;
    };
    // A single letter is reported, also with a colon before or after it. A longer name with an
    // inner colon, lower-case words, digits, blanks, punctuation and a name of 30 characters are
    // not.
    const Case cases[] = {{"X", true},      {"x:", true},
                          {":X", true},     {"AB:CD", false},
                          {"sic", false},   {"123", false},
                          {"a b", false},   {"a,b", false},
                          {"what?", false}, {"XBCDEFGHIJKLMNOPQRSTUVWXYZ0123", false}};
    for (const Case& c : cases) {
        reported.clear();
        EXPECT_EQ(Value(c.variable), std::string("[") + c.variable + "]\x01") << c.variable;
        EXPECT_EQ(reported.size(), c.reported ? 1u : 0u) << c.variable;
        // An unknown name sets the prefix to one blank even though this call is not conditional.
        EXPECT_EQ(dispatcher.GetPrefix(), " ");
    }
    ASSERT_EQ(Value("Q"), "[Q]\x01");
    EXPECT_EQ(reported.back(), "Possible variable reference \"[Q]\"");
}

TEST_F(DispatcherTest, UnknownNameIsWrittenAsText) {
    EXPECT_EQ(Value("<b>"), "[&lt;b&gt;]\x01");
}

TEST_F(DispatcherTest, ErrorCountSumsAndOnlyZeroResets) {
    // The sum is 2 from the handler plus 1 for the unknown Z, which the dispatcher counts itself.
    // Setting 5 changes nothing; setting 0 clears the handler's count as well.
    first->Errors = 2;
    Value("Z");
    EXPECT_EQ(dispatcher.ErrorCount(), 3);
    dispatcher.SetErrorCount(5);
    EXPECT_EQ(dispatcher.ErrorCount(), 3);
    dispatcher.SetErrorCount(0);
    EXPECT_EQ(dispatcher.ErrorCount(), 0);
    EXPECT_EQ(first->Errors, 0);
}

TEST_F(DispatcherTest, ContextGoesOnlyToHandlersThatAskedResetToAll) {
    dispatcher.SetContext(nullptr, nullptr, nullptr);
    dispatcher.Reset();
    EXPECT_EQ(first->Contexts, 1);
    EXPECT_EQ(second->Contexts, 0);
    EXPECT_EQ(first->Resets, 1);
    EXPECT_EQ(second->Resets, 1);
}

// Names asked for before the handlers change are looked up again afterwards.
TEST_F(DispatcherTest, RemovedHandlersAreNeverReached) {
    // One name that is found and one that is not are asked for first, so an answer remembered from
    // before the change would show up below as "John" or "[Z]".
    EXPECT_EQ(Value("P"), "John");
    EXPECT_EQ(Value("Z"), "[Z]\x01");
    dispatcher.RemoveHandlers();
    EXPECT_EQ(Value("P"), "[P]\x01");
    EXPECT_TRUE(dispatcher.GetVariables().empty());
    dispatcher.AddHandler(std::make_shared<FakeHandler>(
        std::vector<std::pair<std::string, std::string>>{{"Z", "zed"}}));
    EXPECT_EQ(Value("Z"), "zed");
}

// Of V0 to V1029 the first 1024 fit, so V1023 is the last name known and V1024 the first one lost.
// AddHandler throws, yet the handler stays reachable for the names that were entered before the
// limit.
TEST(DispatcherLimits, TooManyVariablesKeepsTheEarlierNames) {
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < 1030; ++i)
        many.emplace_back("V" + std::to_string(i), "v" + std::to_string(i));
    CTMGSVD dispatcher;
    try {
        dispatcher.AddHandler(std::make_shared<FakeHandler>(many));
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -1);
        EXPECT_EQ(e.Description(), "Too many variables");
    }
    EXPECT_EQ(dispatcher.GetValue(nullptr, "V1023", -1, false, false), "v1023");
    EXPECT_EQ(dispatcher.GetValue(nullptr, "V1024", -1, false, false), "[V1024]\x01");
}

TEST(DispatcherLimits, AHandlerBeyondTheTableIsRefused) {
    CTMGSVD dispatcher;
    // Handlers without variables fill the handler table without coming near the limit on
    // variables, so the error below can only come from the handler count.
    for (int i = 0; i < CTMGSVD::MaxHandlers; ++i)
        dispatcher.AddHandler(
            std::make_shared<FakeHandler>(std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_THROW(dispatcher.AddHandler(std::make_shared<FakeHandler>(
                     std::vector<std::pair<std::string, std::string>>{})),
                 QVError);
}

} // namespace
