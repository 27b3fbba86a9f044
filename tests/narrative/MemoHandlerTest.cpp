/*
 * Checks which memo texts end up in a sentence and when an unused memo is appended to it. Wire
 * builds the chain of a fake for P, the memo handler and the QV handler, and it has to run before
 * Say, which formats the fixture's tag. The engine also gets the memo handler directly, besides
 * reaching it through the dispatcher. Other checks ask a handler for its values without an engine.
 */
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHMemo.h"
#include "narrative/CTMGSVHQV.h"
#include "narrative/CTMGSentenceFormat.h"
#include "tmg/CTMGTag.h"

#include "FakeHandlers.h"

#include <gtest/gtest.h>

namespace {

std::string Visible(std::string text) {
    // Drops the control characters 0 to 6, such as the one in the fake's value "Anna\x01", so that
    // only readable text is compared. The cast matters where char is signed: bytes of UTF-8
    // letters would be negative there and would be removed as well.
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) <= 6; });
    return text;
}

class MemoTest : public testing::Test {
protected:
    // Call it once in a test, as each call adds three more handlers to the dispatcher.
    void Wire(CTMGSVHMemo::Settings settings = {"(no memo)", false, false}) {
        memo = std::make_shared<CTMGSVHMemo>(settings, 0);
        dispatcher.AddHandler(std::make_shared<FakeHandler>(
            std::vector<std::pair<std::string, std::string>>{{"P", "Anna\x01"}}));
        dispatcher.AddHandler(memo);
        dispatcher.AddHandler(std::make_shared<CTMGSVHQV>());
        engine.SetDispatcher(&dispatcher);
        engine.SetMemoHandler(memo.get());
    }
    std::string Say(const std::string& sentence) {
        return Visible(engine.FormatSentence(&tag, sentence, false, nullptr, false));
    }

    // The engine is handed a plain pointer to this handler, so it is held here, ahead of the
    // engine, and outlives it.
    std::shared_ptr<CTMGSVHMemo> memo;
    CTMGSVD dispatcher;
    CTMGSentenceFormat engine;
    CTMGTag tag;
};

TEST_F(MemoTest, VariablesInOrder) {
    Wire();
    const std::vector<std::string> names = memo->GetVariables();
    // Three families of eleven names, each from the bare name to the one ending in 0, and MORWM at
    // the end: 3 * 11 + 1 = 34.
    ASSERT_EQ(names.size(), 34u);
    EXPECT_EQ(names[0], "M");
    EXPECT_EQ(names[10], "M0");
    EXPECT_EQ(names[11], "MEMO");
    EXPECT_EQ(names[21], "MEMO0");
    EXPECT_EQ(names[22], "WM");
    EXPECT_EQ(names[32], "WM0");
    EXPECT_EQ(names[33], "MORWM");
}

TEST_F(MemoTest, SentencesWithMemoParts) {
    Wire();
    struct Case {
        const char* memo;
        const char* witnessMemo;
        bool witness;
        const char* sentence;
        const char* expected;
    };
    // The memo is split at "||", and only its first part is ever appended: "farmer || in Lund"
    // adds "; farmer". An M variable in the sentence, even M0, counts as use and stops this; WM2
    // and MORWM do not. A first part of only a tab gives the missing-memo text for a plain [M] and
    // nothing when appended. A memo with a leading hyphen is not appended either.
    const Case cases[] = {
        // A part used by the template: the memo is not appended.
        {"farmer || in Lund", "", false, "[P] worked <as [M2]>", "Anna worked as in Lund."},
        // Only the witness memo is used: the memo is appended.
        {"farmer || in Lund", "helper||at the mill", false, "[P] worked <as [WM2]>",
         "Anna worked as at the mill; farmer."},
        {"farmer", "", false, "[P] worked", "Anna worked; farmer."},
        // M0 never gives text, but uses the memo.
        {"farmer", "", false, "[P] worked [M0]", "Anna worked  (no memo)."},
        {"farmer", "", false, "[P] worked <[M0]>", "Anna worked."},
        {"\t||second", "", false, "[P] worked [M]", "Anna worked  (no memo)."},
        {"\t||second", "", false, "[P] worked", "Anna worked."},
        // MORWM leaves the memo to be appended.
        {"farmer", "as a guest", false, "[P] came <[MORWM]>", "Anna came farmer; farmer."},
        {"farmer", "as a guest", true, "[P] came <[MORWM]>", "Anna came as a guest; farmer."},
        {"a||b||c||d||e||f||g||h||i||j", "", false, "[P] [M9] [M1]", "Anna i a."},
        {"-hidden", "", false, "[P] worked", "Anna worked."},
    };
    for (const Case& c : cases) {
        tag.Memo = c.memo;
        tag.WitMemo = c.witnessMemo;
        tag.Witness = c.witness;
        EXPECT_EQ(Say(c.sentence), c.expected) << c.memo << " / " << c.sentence;
    }
}

TEST_F(MemoTest, AddingOffAndSuppressed) {
    // With adding off an unused memo is left out, but a sentence that asks for a part still gets
    // it.
    Wire({"(no memo)", true, false});
    tag.Memo = "farmer||b";
    EXPECT_EQ(Say("[P] worked"), "Anna worked.");
    EXPECT_EQ(Say("[P] worked as [M2]"), "Anna worked as b.");
    EXPECT_FALSE(memo->MemoPending());

    CTMGSVHMemo suppressed({"(no memo)", false, true}, 0);
    // This handler is in no dispatcher, so the test has to give it the tag itself.
    suppressed.SetContext(&tag, nullptr, nullptr);
    EXPECT_FALSE(suppressed.MemoPending());
    EXPECT_EQ(suppressed.GetValue(&tag, "M", 0, false, false), " (no memo)");
    // The fourth argument decides what a missing memo gives: the replacement text with a leading
    // blank when false, nothing when true.
    EXPECT_EQ(suppressed.GetValue(&tag, "M", 0, true, false), "");
}

TEST(QVHandler, RoleAndLabelTexts) {
    CTMGSVHQV qv;
    CTMGTag tag;
    tag.RoleLabel = "Godparent";
    tag.Label = "Baptism & Co";
    tag.Abbr = "Bapt";
    struct Case {
        bool witness;
        bool isVirtual;
        const char* variable;
        const char* expected;
    };
    // The witness role is empty unless the tag is a witness's. QV-LABELORROLE gives the role only
    // for a witness tag that is not virtual, and the label otherwise. Labels are escaped for HTML,
    // and a variable name in small letters is not recognised.
    const Case cases[] = {
        {false, false, "QV-ROLENAME", "Godparent"},
        {false, false, "QV-WITNESSROLE", ""},
        {true, false, "QV-WITNESSROLE", "Godparent"},
        {false, false, "QV-LABELORROLE", "Baptism &amp; Co"},
        {true, false, "QV-LABELORROLE", "Godparent"},
        {true, true, "QV-LABELORROLE", "Baptism &amp; Co"},
        {false, false, "QV-TAGLABEL", "Baptism &amp; Co"},
        {false, false, "QV-TAGABBR", "Bapt"},
        {false, false, "qv-taglabel", ""},
    };
    for (const Case& c : cases) {
        tag.Witness = c.witness;
        tag.IsVirtual = c.isVirtual;
        EXPECT_EQ(qv.GetValue(&tag, c.variable, 0, false, false), c.expected) << c.variable;
    }
}

} // namespace
