#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSentenceFormat.h"
#include "platform/base/QVError.h"

#include "FakeHandlers.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The engine wired to a fake person/place handler and the real printer codes; the citation
// point shows as "^" in the results.
class SentenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        values = std::make_shared<FakeHandler>(
            std::vector<std::pair<std::string, std::string>>{{"P", "John Smith\x01"},
                                                             {"PO", "Mary Brown\x01"},
                                                             {"L", ""},
                                                             {"D", "1 May 1850"},
                                                             {"X", "he"},
                                                             {"E", ""},
                                                             {"M", "a note"},
                                                             {"W", "Tom"}});
        auto codes = std::make_shared<CTMGSVHPrinterCodes>();
        codes->SetHTMLMode(true);
        codes->LoadCodes(false);
        dispatcher.AddHandler(values);
        dispatcher.AddHandler(codes);
        engine.SetDispatcher(&dispatcher);
        engine.SetHost(&host);
        engine.SetMemoHandler(&hooks);
        engine.SetPlaceHandler(&hooks);
        engine.SetWitnessList(&witnesses);
    }
    std::string Say(const std::string& sentence, bool bothPrincipals = false,
                    bool noFinalPeriod = false) {
        std::string out =
            engine.FormatSentence(nullptr, sentence, bothPrincipals, nullptr, noFinalPeriod);
        for (char& c : out)
            if (c == '\x02')
                c = '^';
        return out;
    }

    CTMGSVD dispatcher;
    std::shared_ptr<FakeHandler> values;
    FakeHost host;
    FakeHooks hooks;
    CTMGWitnessList witnesses;
    CTMGSentenceFormat engine;
};

TEST_F(SentenceTest, Sentences) {
    struct Case {
        const char* place;
        const char* sentence;
        const char* expected;
    };
    const Case cases[] = {
        // Empty templates and empty values give nothing, not even a citation point.
        {"", "", ""},
        {"", "[E]", ""},
        // A group with an empty variable vanishes with the blank before it.
        {"", "[P] was born <in [L]>", "John Smith was born.^"},
        {"Paris\x01", "[P] was born <in [L]>", "John Smith was born in Paris.^"},
        // Abbreviations in values do not start a sentence; the template's full stop does.
        {"Washington D.C.", "In [L] [X] lived", "In Washington D.C. he lived.^"},
        {"", "[P] died. [X] lived", "John Smith died. He lived.^"},
        {"", "[P] died\\. [X] lived", "John Smith died. he lived.^"},
        {"", "[+][X] lived", "he lived.^"},
        // A closing comma becomes the full stop; a full stop before it goes too.
        {"Paris", "[P] was born in [L],", "John Smith was born in Paris.^"},
        {"Washington D.C.", "[P] lived in [L],", "John Smith lived in Washington D.C.^"},
        {"", "[P] lived[:NP:]", "John Smith lived^"},
        {"Paris", "[P] lived in [L],[:QV-NP:]", "John Smith lived in Paris^"},
        {"Rome", "[P] lived in [L],[:QV-NP:]", "John Smith lived in Rome^"}, // again, new value
        {"", "[P] lived[:QV-NP:]", "John Smith lived^"},
        // Links take the full stop after them.
        {"", "[P] see [WEB:]example.com;site[:WEB]",
         "John Smith see <a href=\"http://example.com\">site</a>.^"},
        // Values are HTML already; a link's address is checked all the same.
        {"", "[P] see [WEB:]x.org;[BOLD:]site[:BOLD][:WEB]",
         "John Smith see <a href=\"http://x.org\"><b>site</b></a>.^"},
        {"", "[P] see [WEB:]javascript://x;y[:WEB]", "John Smith see y.^"},
        // A citation mark in the text: full stop and citation point go before it.
        {"", "[P] lived[CIT:]12;p. 4[:CIT]", "John Smith lived.^<sup>12:p. 4</sup>"},
        // Capitals: outside a group until ":CAP"; in a group the rest of it goes.
        {"", "[CAP:][P][:CAP] lived", "JOHN SMITH lived.^"},
        {"", "[P]<[CAP:] lived> here", "John Smith HERE.^"},
        {"", "[FCAP:]the [X][:FCAP] lived", "The he lived.^"},
        // An opening pair code alone yields nothing.
        {"", "[P] lived [CIT:]12", "John Smith lived 12.^"},
        // Leading blanks: one stays, more go.
        {"", " [P] lived", " John Smith lived.^"},
        {"", "   [P] lived", "John Smith lived.^"},
        // A printer code first in a group takes its lead-in.
        {"", "[P]<[BOLD:]brave[:BOLD]> lived", "John Smith <b>brave</b> lived.^"},
        // Dropped codes vanish; size codes become spans.
        {"", "[P] [FONTT:Arial]lived[COLOR:red]", "John Smith lived.^"},
        {"", "[P] [SIZE:]12;big[:SIZE] day",
         "John Smith <span style=\"font-size:12pt;\">big</span> day.^"},
        // Hidden text never reaches the sentence.
        {"", "[P] lived[HID:] secretly[:HID]{ note} here", "John Smith lived here.^"},
        // Comma clean-up of joined values.
        {"", "[P], , lived", "John Smith, lived.^"},
        {"", "[:QV-CS:][P]", " John Smith.^"},
        {"", "[P][:QV-CS:][X]", "John Smith, he.^"},
        {"", "[P] (born [D])", "John Smith (born 1 May 1850).^"},
        {"", "\"[P] lived\"", "\"John Smith lived.\"^"},
        {"", "[P] <with [W]|and [PO]>", "John Smith with Tom.^"},
        // A superscript at the end still gets the full stop and the citation point.
        {"", "[P] was 1[SUP:]st[:SUP]", "John Smith was 1.^<sup>st</sup>"},
        // Characters beyond ASCII in the template.
        {"", "zoë met [W] à l'église", "Zoë met Tom à l'église.^"},
        {"", "él [X]", "Él he.^"},
        // Non-breaking spaces.
        {"", "[P][:NB:]lived", "John Smith\xc2\xa0lived.^"},
    };
    for (const Case& c : cases) {
        values->Set("L", c.place);
        EXPECT_EQ(Say(c.sentence), c.expected) << c.sentence;
    }
}

TEST_F(SentenceTest, AlternativesFollowTheNumberOfPrincipals) {
    const std::string sentence = "[P] <met|joined> [W]";
    EXPECT_EQ(Say(sentence, false), "John Smith met Tom.^");
    EXPECT_EQ(Say(sentence, true), "John Smith joined Tom.^");
    EXPECT_EQ(Say("[P] <met> [W]", true), "John Smith met Tom.^");
}

TEST_F(SentenceTest, PeriodBeforeAClosingParenthesis) {
    engine.SetSentenceEndingParenthesis(" Period Before ");
    EXPECT_EQ(Say("[P] (born [D])"), "John Smith (born 1 May 1850.)^");
    engine.SetSentenceEndingParenthesis("Period After");
    EXPECT_EQ(Say("[P] (born [D])"), "John Smith (born 1 May 1850).^");
}

TEST_F(SentenceTest, PendingMemoIsAppendedAndHooksAreCalled) {
    hooks.Pending = true;
    witnesses.AddPerson(7, "Witness", true); // left from an earlier tag
    EXPECT_EQ(Say("[P] lived"), "John Smith lived; a note.^");
    EXPECT_EQ(hooks.Prepared, 1);
    EXPECT_EQ(hooks.Finished, 1);
    EXPECT_EQ(witnesses.Count(), 0);
    EXPECT_EQ(values->Contexts, 1);
    EXPECT_TRUE(values->Calls.back().Conditional);
}

TEST_F(SentenceTest, PronounAndConditionalFlags) {
    Say("[P] and <[PO]>");
    ASSERT_EQ(values->Calls.size(), 2u);
    EXPECT_TRUE(values->Calls[0].Pronoun);
    EXPECT_FALSE(values->Calls[0].Conditional);
    EXPECT_FALSE(values->Calls[1].Pronoun);
    EXPECT_TRUE(values->Calls[1].Conditional);
}

TEST_F(SentenceTest, CurrentPersonCodes) {
    EXPECT_EQ(Say("[P] at [:PAGEHREF:]"), "John Smith at p7.htm.^");
    EXPECT_EQ(Say("[:PAGELINK:] lived"), "<a href=\"p7.htm\">Me</a> lived.^");
    EXPECT_EQ(Say("See [PAGELINK:]12;Ann[:PAGELINK]"), "See <a href=\"r12.htm\">Ann</a>.^");
}

TEST_F(SentenceTest, TokenLimit) {
    std::string accepted;
    for (int i = 0; i < CTMGSentenceFormat::MaxTokens - 1; ++i)
        accepted += "[E]";
    EXPECT_EQ(Say(accepted), "");
    EXPECT_EQ(engine.TemplateTokenCount(), CTMGSentenceFormat::MaxTokens);
    try {
        Say(accepted + "[E]");
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -1);
        EXPECT_EQ(e.Description(), "Token limit exceeded 6144");
        EXPECT_EQ(e.Source(), "Tokens_Add");
    }
}

TEST_F(SentenceTest, TokenisingGroupsAndBars) {
    engine.TokenizeTemplate("a <b [L]|c>d|e", false);
    const auto& t = engine.TemplateTokens();
    using K = CTMGSentenceFormat::TokenKind;
    struct Expect {
        int32_t kind;
        const char* text;
        int32_t end;
    };
    const Expect expected[] = {
        {K::KindText, "a", 0},          {K::KindGroupStart, "", 9},  {K::KindGroupText, " b ", 0},
        {K::KindGroupVariable, "L", 7}, {K::KindGroupEnd, "", 7},    {K::KindGroupText, " c", 0},
        {K::KindGroupEnd, "", 0},       {K::KindGroupText, " d", 0}, {K::KindGroupEnd, "", -1},
        {K::KindText, "e", 0},          {K::KindEnd, "", 0}};
    ASSERT_EQ(engine.TemplateTokenCount(), static_cast<int32_t>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(t[i].Kind, expected[i].kind) << i;
        EXPECT_EQ(t[i].Text, expected[i].text) << i;
        EXPECT_EQ(t[i].EndIndex, expected[i].end) << i;
    }
}

TEST_F(SentenceTest, SentenceStartRules) {
    struct Case {
        const char* text;
        bool start;
    };
    const Case cases[] = {{"", true},           {"a<br", true},       {"a\x05", true},
                          {"a\x05 \"", true},   {"a!", true},         {"St.", false},
                          {"a,", false},        {"name\x01", false},  {"a\x05<b>", true},
                          {"x<b>y</b>", false}, {"a?\xc2\xa0", true}, {"word", false}};
    for (const Case& c : cases)
        EXPECT_EQ(engine.IsSentenceStart(c.text), c.start) << c.text;
}

TEST_F(SentenceTest, CitationPointKeepsOnlyTheLast) {
    std::string text = "a\x02"
                       "b\x02"
                       "c";
    EXPECT_TRUE(CTMGSentenceFormat::KeepLastCitationPoint(text));
    EXPECT_EQ(text, "ab\x02"
                    "c");
    text = "a\x02"
           "b\x03";
    EXPECT_FALSE(CTMGSentenceFormat::KeepLastCitationPoint(text));
    EXPECT_EQ(text, "ab\x03");
}

TEST_F(SentenceTest, ReplacementList) {
    EXPECT_EQ(engine.ApplyReplacements("a,. b, ; c, ) d.; e;. f, , g,: h.</a>."),
              "a. b; c) d; e. f, g: h.</a>");
    EXPECT_EQ(engine.ApplyReplacements("a, b. c; <a href=\"p.htm\">d</a>"),
              "a, b. c; <a href=\"p.htm\">d</a>");
    EXPECT_EQ(engine.ApplyReplacements("end,."), "end.");
    // A linked name as pages hold it, its parts in spans.
    EXPECT_EQ(engine.ApplyReplacements("married <a href=\"p2.htm\"><span class=\"ng\">Paul</span> "
                                       "<span class=\"nu\">Jr.</span></a>."),
              "married <a href=\"p2.htm\"><span class=\"ng\">Paul</span> "
              "<span class=\"nu\">Jr.</span></a>");
}

} // namespace
