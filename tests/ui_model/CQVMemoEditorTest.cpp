/*
 * Checks the memo editor without its window, and the choice of the editor that opens for a box.
 * CQVMemoEditor keeps the macros and the text: ApplyMacro turns a text and selection into a new
 * text and selection, and the closing calls decide whether the caller gets a changed text.
 * CQVMemoOpener comes before it, picking no editor, the memo editor, the HTML editor or the colour
 * picker and collecting the macros that suit the field. It reads macro settings through a
 * function, so the tests can supply them from a map.
 */
#include "ui/model/CQVMemoEditor.h"
#include "ui/model/CQVMemoOpener.h"

#include "tests/ui_model/SampleSiteDocument.h"

#include <gtest/gtest.h>

#include <map>

TEST(MemoEditor, MacrosWrapTheSelection) {
    struct Case {
        const char* macro;
        std::u16string text;
        // Counted in UTF-16 units, as in the text: the emoji takes two and the blank one, so the
        // word after them starts at 3.
        int start, length;
        std::u16string result;
        int selStart, selLength;
    };
    // The new start is the old one plus the length of the part put in front. In the first case the
    // six selected characters shrink to the four of the word, and 2 plus the three of <b> gives 5.
    const Case cases[] = {
        // Trailing blanks stay outside; the word is selected again.
        {"<b>|</b>", u"a word  here", 2, 6, u"a <b>word</b>  here", 5, 4},
        // No "|": all of it before the selection.
        {"<br>", u"one two", 4, 3, u"one <br>two", 8, 3},
        // No selection: both parts, the caret between them.
        {"<i>|</i>", u"xy", 1, 0, u"x<i></i>y", 4, 0},
        // Text after a second "|" is ignored; positions count UTF-16 units.
        {"<p>|</p>|junk", u"\U0001F600 ok", 3, 2, u"\U0001F600 <p>ok</p>", 6, 2},
    };
    // A new editor for each case makes its macro number 0 and starts without a change.
    for (const Case& c : cases) {
        CQVMemoEditor editor;
        editor.AddMacro("Macro", "", c.macro);
        const MemoEdit edit = editor.ApplyMacro(0, c.text, c.start, c.length);
        EXPECT_EQ(edit.Text, c.result) << c.macro;
        EXPECT_EQ(edit.Start, c.selStart) << c.macro;
        EXPECT_EQ(edit.Length, c.selLength) << c.macro;
        EXPECT_TRUE(editor.Changed());
    }
}

TEST(MemoEditor, MacroKeysAndCaptions) {
    CQVMemoEditor editor;
    editor.AddMacro("&Bold", "q", "<b>|</b>");
    editor.AddMacro("&Plain", "", "x");
    editor.AddMacro("&Other", "Q", "y");
    editor.AddMacro("&Heading", "F5", "<h2>|</h2>");
    editor.AddMacro("&Dash", "-", "z");
    // The caption shows the key as it was entered, small letter included, after a tab.
    EXPECT_EQ(editor.Macros()[0].MenuCaption(), "&Bold\tCtrl+q");
    EXPECT_EQ(editor.Macros()[1].MenuCaption(), "&Plain");
    // A key that gives no shortcut still appears in the caption, although its key code is 0.
    EXPECT_EQ(editor.Macros()[4].MenuCaption(), "&Dash\tCtrl+-");
    // Keys are matched by their codes: the first macro of a letter in either case, a function
    // key; a name that is no key gives its macro no shortcut.
    EXPECT_EQ(editor.MacroForKey('Q'), 0);
    // 116 is the key code of F5, and the answer is the position of the macro in the list.
    EXPECT_EQ(editor.MacroForKey(116), 3);
    // Code 0 marks a macro without a shortcut, so it must not match one, or an unknown key would
    // run the Dash macro.
    EXPECT_EQ(editor.MacroForKey(0), -1);
    EXPECT_EQ(editor.MacroForKey('Z'), -1);
    EXPECT_EQ(editor.Macros()[4].KeyCode, 0);
    editor.Reset();
    EXPECT_TRUE(editor.Macros().empty());
}

TEST(MemoEditor, EndingTheEditDecidesTheResult) {
    using Answer = CQVMemoEditor::CloseAnswer;
    // One editor goes through all the stages, and each SetText begins a new edit with its own
    // original text.
    CQVMemoEditor editor;
    // Save and Close without an edit leaves the caller's field alone.
    editor.SetText("old");
    editor.SaveAndClose("old");
    EXPECT_EQ(editor.Result(), CQVMemoEditor::ResultUnchanged);

    editor.SetText("old");
    editor.MarkChanged();
    // Cancel means that the window stays open: the call returns false and the change is kept, so
    // it can still be saved below.
    EXPECT_FALSE(editor.CloseWith("new", Answer::Cancel));
    EXPECT_TRUE(editor.Changed());
    editor.SaveAndClose("new");
    EXPECT_EQ(editor.Result(), CQVMemoEditor::ResultSaved);
    EXPECT_EQ(editor.Text(), "new");
    EXPECT_FALSE(editor.Changed());

    editor.SetText("old");
    editor.MarkChanged();
    // Puts back the text given to SetText, so a caller that reads Text afterwards gets the
    // original.
    editor.CancelChanges();
    EXPECT_EQ(editor.Result(), CQVMemoEditor::ResultUnchanged);
    EXPECT_EQ(editor.Text(), "old");

    // Both answers close the editor, but Yes hands back the typed text as saved while No reports
    // it as unchanged.
    for (auto [answer, result] : {std::pair{Answer::Yes, CQVMemoEditor::ResultSaved},
                                  std::pair{Answer::No, CQVMemoEditor::ResultUnchanged}}) {
        editor.SetText("old");
        editor.MarkChanged();
        bool asked = false;
        // The question is passed as a function, so it is put only when there is a change to lose.
        EXPECT_TRUE(editor.Close("typed", [&] {
            asked = true;
            return answer;
        }));
        EXPECT_TRUE(asked);
        EXPECT_EQ(editor.Result(), result);
    }
    // An unchanged text closes without a question.
    editor.SetText("old");
    EXPECT_TRUE(editor.Close("old", [] {
        ADD_FAILURE() << "asked";
        return Answer::Cancel;
    }));
}

TEST(MemoOpener, ChoosesTheEditorAndNeverShowsAPassword) {
    using Editor = CQVMemoOpener::Editor;
    // An entry holds the field types, caption, key and text, split at the first three commas, so
    // the text a,b|c stays whole. One shared type letter is enough, and blanks and case in the
    // types do not matter. The broken entry is skipped, but the missing MacroText6 ends the
    // reading, so MacroText7 is not reached.
    const std::map<std::string, std::string> ini = {
        {"MacroText1", "TS,&Bold,B,<b>|</b>"}, {"MacroText2", "S,Site &title,T,<%=Site.Title%>"},
        {"MacroText3", "X,&Other,O,<o>|</o>"}, {"MacroText4", "broken"},
        {"MacroText5", " ts ,&Comma,C,a,b|c"}, {"MacroText7", "TS,&Unreached,U,u"},
    };
    // An empty string stands for a missing entry, which is how the reader knows where the list
    // ends.
    const CQVMemoOpener::MacroRead read = [&ini](const std::string& key) {
        auto found = ini.find(key);
        return found == ini.end() ? std::string() : found->second;
    };
    struct Case {
        MemoBox box;
        // The first asks for the other editor; the second says that the property is a password
        // even if the box does not show it.
        bool alternate, secret;
        Editor expected;
    };
    // In a box the second value locks it and the fourth marks a password. Neither opens an editor,
    // and asking for the alternate one does not get round that.
    const Case cases[] = {
        {{"Site.Title", false, 0, false}, false, false, Editor::Memo},
        {{"Site.Title", true, 0, false}, false, false, Editor::None},
        {{"Site.Count", false, 5, false}, false, false, Editor::None},
        {{"Site.Long", false, 11, false}, false, false, Editor::Memo},
        {{"Publish.Password", false, 0, true}, false, false, Editor::None},
        {{"Publish.Password", false, 0, true}, true, false, Editor::None},
        // A box that shows a password's property under another name.
        {{"Site.Alias", false, 0, false}, false, true, Editor::None},
        {{"Colours.Link-Color", false, 0, false}, false, false, Editor::ColorPicker},
        {{"Colours.Link-Color", false, 0, false}, true, false, Editor::Memo},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVMemoOpener::ForBox(c.box, "TS", c.alternate, c.secret, 1, read).Kind,
                  c.expected)
            << c.box.ToolTip;

    const CQVMemoOpener::Request memo =
        CQVMemoOpener::ForBox({"Site.Title", false, 0, false}, "TS", false, false, 1, read);
    EXPECT_EQ(memo.Caption, "Editing \"Site.Title\"");
    // Entries 1, 2 and 5 suit the types TS. Entry 3 has another type, 4 is broken and 7 lies
    // behind the gap.
    ASSERT_EQ(memo.Macros.size(), 3u);
    EXPECT_EQ(memo.Macros[0].Key, "B");
    EXPECT_EQ(memo.Macros[1].Text, "<%=Site.Title%>");
    EXPECT_EQ(memo.Macros[2].Text, "a,b|c");
    // A field without macro types gets no macros, whatever the settings hold.
    EXPECT_TRUE(CQVMemoOpener::Macros("", read).empty());
    // Without a property name to show, the caption falls back to a general one.
    EXPECT_EQ(CQVMemoOpener::Caption(""), "Edit Memo");
}

TEST(MemoOpener, TheHtmlEditorSettingChoosesTheEditorOfFieldsWithMacroTypes) {
    using Editor = CQVMemoOpener::Editor;
    // One entry is enough here, since this test is about the kind of editor and not the macros.
    const CQVMemoOpener::MacroRead read = [](const std::string& key) {
        return key == "MacroText1" ? std::string("TS,&Bold,B,<b>|</b>") : std::string();
    };
    constexpr int32_t Html = CQVMemoOpener::SettingHtmlEditor;
    constexpr int32_t Memo = CQVMemoOpener::SettingMemoEditor;
    struct Case {
        std::string toolTip, macroTypes;
        int32_t setting;
        // For a field with macro types this swaps the two text editors, whichever the setting
        // prefers. For a colour field it gives the memo editor under both settings.
        bool alternate;
        Editor expected;
    };
    const Case cases[] = {
        {"Site.Text", "TS", Html, false, Editor::Html},
        {"Site.Text", "TS", Html, true, Editor::Memo},
        {"Site.Text", "TS", Memo, false, Editor::Memo},
        {"Site.Text", "TS", Memo, true, Editor::Html},
        // A field that takes plain text always gets the memo editor.
        {"Site.Title", "", Html, false, Editor::Memo},
        {"Site.Title", "", Html, true, Editor::Memo},
        {"Site.Title", "", Memo, true, Editor::Memo},
        // Colour fields keep the colour picker, alternate the memo editor.
        {"Theme.Body-color", "TS", Html, false, Editor::ColorPicker},
        {"Theme.Body-color", "TS", Memo, true, Editor::Memo},
        {"Theme.Body-color", "TS", Html, true, Editor::Memo},
    };
    // The macro types decide first whether the setting counts at all: with none, four combinations
    // of setting and alternate could differ, yet those tried all give the memo editor.
    for (const Case& c : cases) {
        const CQVMemoOpener::Request request = CQVMemoOpener::ForBox(
            {c.toolTip, false, 0, false}, c.macroTypes, c.alternate, false, c.setting, read);
        EXPECT_EQ(request.Kind, c.expected)
            << c.toolTip << " setting " << c.setting << " alternate " << c.alternate;
        // The HTML editor carries the same caption as the memo editor.
        if (request.Kind == Editor::Html) {
            EXPECT_EQ(request.Caption, "Editing \"" + c.toolTip + "\"");
        }
    }
    // A password or a locked box opens no editor, the HTML editor included.
    for (bool alternate : {false, true}) {
        // Three separate refusals are tried, each with and without the alternate: a password box,
        // a property passed as secret, and a locked box. They have to win over the setting and the
        // macro types.
        EXPECT_EQ(CQVMemoOpener::ForBox({"Publish.Password", false, 0, true}, "TS", alternate,
                                        false, Html, read)
                      .Kind,
                  Editor::None);
        EXPECT_EQ(
            CQVMemoOpener::ForBox({"Site.Text", false, 0, false}, "TS", alternate, true, Html, read)
                .Kind,
            Editor::None);
        EXPECT_EQ(
            CQVMemoOpener::ForBox({"Site.Text", true, 0, false}, "TS", alternate, false, Memo, read)
                .Kind,
            Editor::None);
    }
}

TEST(MemoOpener, KnowsThePasswordPropertiesOfTheDefinitions) {
    // The sample site supplies the property definitions that the check is given along with the
    // name.
    SampleSiteDocument sample;
    EXPECT_TRUE(CQVMemoOpener::IsSecretProperty(sample.Site, "Publish.Password"));
    EXPECT_FALSE(CQVMemoOpener::IsSecretProperty(sample.Site, "Publish.User Name"));
    // An unknown property counts as not secret and raises no error.
    EXPECT_FALSE(CQVMemoOpener::IsSecretProperty(sample.Site, "No.Such"));
}
