/*
 * Runs free text through the sentence engine and compares the exact result: hidden parts removed,
 * codes turned into HTML, links built and source templates filled in. The fixture chains two
 * handlers in one dispatcher, a fake that answers P with "John" and the printer codes in HTML
 * mode. The engine reaches both through the dispatcher and has a fake host as well. Settings made
 * on the engine last until they are changed, so the order of checks within a test matters.
 */
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSentenceFormat.h"

#include "FakeHandlers.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class FreeTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept in a member as well as in the dispatcher, so that a test can read how often the
        // handler was given a context.
        values = std::make_shared<FakeHandler>(
            std::vector<std::pair<std::string, std::string>>{{"P", "John"}});
        auto codes = std::make_shared<CTMGSVHPrinterCodes>();
        codes->SetHTMLMode(true);
        codes->LoadCodes(false);
        dispatcher.AddHandler(values);
        dispatcher.AddHandler(codes);
        engine.SetDispatcher(&dispatcher);
        engine.SetHost(&host);
    }
    // The engine is given the addresses of the dispatcher and the host. It is declared after both
    // and so is destroyed before them.
    CTMGSVD dispatcher;
    std::shared_ptr<FakeHandler> values;
    FakeHost host;
    CTMGSentenceFormat engine;
};

TEST_F(FreeTextTest, HiddenText) {
    struct Case {
        const char* text;
        const char* kept;
    };
    // A QV pair inside hidden text shows its part again: A and C vanish and only B is kept. The
    // reversed pair hides what lies between its marks, as D in "x[:QV]D[QV:]y". Page links and
    // link lists survive inside hidden text, and an unclosed brace hides everything to the end.
    // Backslashes before brackets stay, as FormatText is what resolves them.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a[HID:]note[:HID]b", "ab"},
        {"[HID:]A[QV:]B[:QV]C[:HID]", "B"},
        {"x[:QV]D[QV:]y", "xy"},
        {"a[INDEX:]i[:INDEX]b{brace}c", "abc"},
        {"a[QV-HID:]x[:QV-HID]b", "ab"},
        {"[HID:]x[PAGELINK:]12;Mary[:PAGELINK]y[:HID]", "[PAGELINK:]12;Mary[:PAGELINK]"},
        {"[HID:]x[QV-L-LINKS]y[:HID]", "[QV-L-LINKS]"},
        {"a\\[b\\]", "a\\[b\\]"},
        {"a[BOLD:]b[+]\nc", "a[BOLD:]bc"},
        {"a{unclosed", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.RemoveHiddenText(c.text), c.kept) << c.text;
}

TEST_F(FreeTextTest, CodesAndLineBreaks) {
    struct Case {
        const char* text;
        const char* html;
    };
    // A carriage return, with or without a line feed, gives one break, but none inside an HTML
    // block or right before a centred block. A citation starts with a number if one stands before
    // the separator: "12;page 4" gives 12 and "page 4", whereas "x:2" gives 0 and keeps the whole
    // text. Page links without a usable number give nothing. Some literals are split before "b"
    // because that letter would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"a\\[b\\]", "a[b]"},
        {"café [P] — naïve", "café John — naïve"},
        {"line1\r\nline2", "line1<br>line2"},
        {"[HTML:]a\rb[:HTML]\rc", "a\rb<br>c"},
        {"[BOLD:]x[:BOLD] and [P]", "<b>x</b> and John"},
        {"[CAP:]loud[:CAP] [P]", "LOUD John"},
        {"[FCAP:]abc[:FCAP]", "abc"},
        {"a\tb", "a\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0\xc2\xa0"
                 "b"},
        {"a[:NB:]b", "a\xc2\xa0"
                     "b"},
        {"[[P]", "[John"},
        {"text[unclosed", "textunclosed"},
        {"x\r[CENTER:]y[:CENTER]", "x<div class=\"tmgcenter\">y</div>"},
        {"[PAGELINK:]12;Mary[:PAGELINK]", "<a href=\"r12.htm\">Mary</a>"},
        {"[PAGELINK:]abc;Mary[:PAGELINK]", ""},
        {"[PAGEHREF:]0[:PAGEHREF]", ""},
        {"[PAGEHREF:]5[:PAGEHREF]", "r5.htm"},
        {"[:PAGEHREF:]", "p7.htm"},
        {"[CIT:]12;page 4[:CIT]", "<sup>12:page 4</sup>"},
        {"[CIT:]see the will[:CIT]", "<sup>0:see the will</sup>"},
        {"[CIT:]7[:CIT]", "<sup>7:</sup>"},
        {"[CIT:]3:2[:CIT]", "<sup>3:</sup>"},
        {"[CIT:]x:2[:CIT]", "<sup>0:x:2</sup>"},
        {"[CIT:]abc;p 2[:CIT]", "<sup>0:abc;p 2</sup>"},
        {"[CIT:][:CIT]", ""},
        {"[SIZE:]12;big[:SIZE] [SIZE:]x\"y;z[:SIZE]",
         "<span style=\"font-size:12pt;\">big</span> <span style=\"font-size:x&quot;y;\">z</span>"},
        {"[CIT:]12;p 4", "<sup>12:p 4</sup>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine.FormatText(c.text), c.html) << c.text;
    }
    engine.SetXHTML(true);
    EXPECT_EQ(engine.FormatText("a\rb"), "a<br/>b");
    // When the text is already HTML, line ends are no longer turned into breaks: the pair becomes
    // a single carriage return. The TAB code gives nothing, while variables are still replaced.
    engine.SetTextIsHTML(true);
    EXPECT_EQ(engine.FormatText("a\r\nb"), "a\rb");
    EXPECT_EQ(engine.FormatText("a[:TAB:]b\r[P]"), "ab\rJohn");
}

TEST_F(FreeTextTest, TextForATagGivesTheHandlersItsContext) {
    CTMGWitnessList witnesses;
    witnesses.AddPerson(7, "Witness", true); // left from an earlier tag
    engine.SetWitnessList(&witnesses);
    // Works without a tag, too. The call empties the witness list, so that a person left from an
    // earlier tag cannot appear in this text, and gives the handlers their context once.
    EXPECT_EQ(engine.FormatTextForTag(nullptr, nullptr, "[P] wrote"), "John wrote");
    EXPECT_EQ(witnesses.Count(), 0);
    EXPECT_EQ(values->Contexts, 1);
}

TEST_F(FreeTextTest, LeadInIsTheSameAfterwards) {
    // The prefix is state of the shared dispatcher. Formatting a text has to leave it as it was,
    // or a caller would go on with another lead-in.
    dispatcher.SetPrefix("kept");
    engine.FormatText("[X] and [P]");
    EXPECT_EQ(dispatcher.GetPrefix(), "kept");
}

TEST_F(FreeTextTest, Links) {
    struct Case {
        bool script;
        const char* text;
        const char* html;
    };
    const Case cases[] = {
        {false, "[EMAIL:]Write;me@example.com[:EMAIL]",
         "<a href=\"mailto:me@example.com\">Write</a>"},
        {false, "[EMAIL:]mailto:me@example.com[:EMAIL]",
         "<a href=\"mailto:me@example.com\">mailto:me@example.com</a>"},
        {true, "[EMAIL:]Write;mailto:me@example.com[:EMAIL]",
         "<a href=\"javascript:hemlink('me','example.com')\">Write</a>"},
        {true, "[EMAIL:]me@example.com[:EMAIL]",
         "<a href=\"javascript:hemlink('me','example.com')\">e-mail address</a>"},
        {false, "[WEB:]example.com[:WEB]", "<a href=\"http://example.com\">example.com</a>"},
        {false, "[WEB:]https://x.org/a;X[:WEB]", "<a href=\"https://x.org/a\">X</a>"},
        {false, "[WEB:]//x.org/a;X[:WEB]", "<a href=\"//x.org/a\">X</a>"},
        {false, "[WEB:][:WEB]", ""},
        // Data never becomes markup or a script address.
        {false, "[WEB:]javascript://%0aalert(1);click[:WEB]", "click"},
        {false, "[WEB:] JavaScript:alert(1)//;c[:WEB]", "c"},
        {false, "[WEB:]java\tscript:alert(1)//;c[:WEB]", "c"},
        {false, "[WEB:]data:text/html,//x;c[:WEB]", "c"},
        {false, "[WEB:]javascript:alert(1)[:WEB]",
         "<a href=\"http://javascript:alert(1)\">javascript:alert(1)</a>"},
        {false, "[WEB:]http://x.org/\"onclick=\"a;<b>[:WEB]",
         "<a href=\"http://x.org/&quot;onclick=&quot;a\">&lt;b&gt;</a>"},
        {false, "[WEB:]http://x.org/?a=1&b=2;A & B[:WEB]",
         "<a href=\"http://x.org/?a=1&amp;b=2\">A &amp; B</a>"},
        {false, "[EMAIL:]x;javascript:alert('mailto:')[:EMAIL]",
         "<a href=\"mailto:javascript:alert('mailto:')\">x</a>"},
        {false, "[EMAIL:]<i>me</i>;a@b.c[:EMAIL]",
         "<a href=\"mailto:a@b.c\">&lt;i&gt;me&lt;/i&gt;</a>"},
        {true, "[EMAIL:]x;a'),alert(1),('\"@b.c[:EMAIL]",
         "<a "
         "href=\"javascript:hemlink('a\\x27\\x29\\x2Calert\\x281\\x29\\x2C\\x28\\x27\\x22','b.c')"
         "\">x</a>"},
    };
    for (const Case& c : cases) {
        // Set for each case, because the engine would keep the mode of the case before.
        engine.SetScriptEMail(c.script);
        EXPECT_EQ(engine.FormatText(c.text), c.html) << c.text;
    }
}

TEST_F(FreeTextTest, SourceTemplates) {
    FakeHandler source({{"AUTHOR", "Smith"},
                        {"TITLE", ""},
                        {"PAGE", "p. 4"},
                        {"URL", "HTTP://X.org"},
                        {"SHOUT", "Wow!"},
                        {"NOTE", "in [ITAL:]Notes[:ITAL]"}},
                       ", ");
    struct Case {
        const char* title;
        const char* sourceTemplate;
        const char* footnote;
    };
    const Case cases[] = {
        {"", "[AUTHOR]<, [TITLE]>.", "Smith."},
        {"Deeds", "[AUTHOR]<, [TITLE]>.", "Smith, Deeds."},
        {"", "[AUTHOR], [PAGE]", "Smith, p. 4."},
        {"", "[AUTHOR]: [SHOUT]", "Smith: Wow!"},
        {"", "See [URL]", "See http://X.org."},
        {"", "[AUTHOR] [NOTE]", "Smith in <i>Notes.</i>"},
        // The blank before a group stays in source templates.
        {"", "[AUTHOR] <([PAGE])>", "Smith  (p. 4)."},
        {"", "[AUTHOR] <[TITLE],>", "Smith. "},
        {"", "[AUTHOR][HID:]secret[:HID]", "Smith."},
        // Alternatives: the first one, written once.
        {"", "[AUTHOR]<, [PAGE]|, [TITLE]>", "Smith, p. 4."},
    };
    for (const Case& c : cases) {
        // All cases share one source, so the title is replaced each time, also by an empty one.
        source.Set("TITLE", c.title);
        EXPECT_EQ(engine.FormatSourceTemplate(source, c.sourceTemplate), c.footnote)
            << c.sourceTemplate;
    }
}

} // namespace
