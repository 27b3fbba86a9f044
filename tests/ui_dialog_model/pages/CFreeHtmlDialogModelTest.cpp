/*
 * Covers the heading and text dialogs through the base class they share, CFreeHtmlDialogModel.
 * Load picks how the document is built, creates the wanted model, keeps it in the fixture and
 * returns it by its own type, so tests can reach both the shared and the separate parts. After
 * that each test reads Frame() and Block(), or changes them and compares the item in the document
 * after OK or Cancel.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/pages/CHeadingDialogModel.h"
#include "ui/dialogs/pages/CTextDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FreeHtmlDialogModel : public ::testing::Test {
protected:
    // A stored item; a new one (an element without children is taken for one here).
    template <class Model>
    Model& Load(const std::string& itemXml) {
        // The match is on literal text: the item must end in exactly this root-item of 0 and have
        // no title. Something like "<item t='Text'/>" or a root-item of 1 is therefore loaded as a
        // stored item.
        const bool isNew = itemXml.find("<root-item>0</root-item></item>") != std::string::npos &&
                           itemXml.find("<title>") == std::string::npos;
        document = isNew ? NewItemDocument(itemXml) : LinkItemDocument(itemXml);
        auto owned = std::make_unique<Model>(context);
        Model& loaded = *owned;
        // Frees the model of the previous Load, so a reference returned earlier must not be used
        // any more. OkRules leaves heading alone once text has been loaded.
        model = std::move(owned);
        model->SetItem(LinkItem(document));
        return loaded;
    }
    std::string Saved() const { return XmlDoc::OuterXml(LinkItem(document)); }

    ItemDialogContext context;
    XmlDoc document;
    std::unique_ptr<CFreeHtmlDialogModel> model;
};

TEST_F(FreeHtmlDialogModel, LoadsTheStoredValues) {
    const struct {
        const char* Name;
        bool Heading;
        const char* Item;
        bool Enabled;
        int32_t Section;
        const char* Level;
        const char* Clear;
        const char* Text;
    } cases[] = {
        {"new heading", true, "<item t='Heading' id='ui3'><root-item>0</root-item></item>", true, 0,
         "h2", "Both", ""},
        {"new text", false, "<item t='Text' id='ui3'><root-item>0</root-item></item>", true, 0,
         "h2", "None", ""},
        {"stored heading", true,
         "<item t='Heading'><title>T</title><enabled>0</enabled><ps>2</ps><level>H4</level>"
         "<clear>left</clear><text>a\nb</text></item>",
         false, 2, "h4", "Left", "a\r\nb"},
        // A stored item without "clear" has none on its page, and without "enabled" is not
        // shown.
        {"stored heading without clear", true, "<item t='Heading'><title>T</title></item>", false,
         0, "h2", "None", ""},
        // Values the lists do not offer are kept as stored.
        {"values not offered", true,
         "<item t='Heading'><title>T</title><ps>x</ps><level>h1</level><clear>all</clear></item>",
         false, -1, "h1", "all", ""},
        // An item without a title still loads its text.
        {"text without title", false,
         "<item t='Text'><enabled>0</enabled><clear>Right</clear><text>kept</text></item>", false,
         0, "h2", "Right", "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The two branches have different types, so one is cast to the base class to give the
        // conditional a common type. The reference then binds to the loaded model itself.
        const CFreeHtmlDialogModel& block =
            c.Heading ? static_cast<CFreeHtmlDialogModel&>(Load<CHeadingDialogModel>(c.Item))
                      : Load<CTextDialogModel>(c.Item);
        EXPECT_EQ(block.Caption(), c.Heading ? "Edit Heading" : "Edit Text");
        EXPECT_EQ(block.HelpPage(), c.Heading ? "userheading.htm" : "usertext.htm");
        // Five levels are offered for a heading and none for a text, though Level itself reads
        // "h2" for a text as well.
        EXPECT_EQ(block.LevelList().size(), c.Heading ? 5u : 0u);
        EXPECT_EQ(block.Frame().Enabled, c.Enabled);
        // A stored section that the list does not have, such as "x", gives -1. A missing one gives
        // 0.
        EXPECT_EQ(block.Block().PageSection.Index(), c.Section);
        EXPECT_EQ(block.Block().Level, c.Level);
        EXPECT_EQ(block.Block().Clear, c.Clear);
        EXPECT_EQ(block.Block().Text, c.Text);
    }
}

TEST_F(FreeHtmlDialogModel, OkRules) {
    CHeadingDialogModel& heading = Load<CHeadingDialogModel>("<item t='Heading'/>");
    EXPECT_EQ(heading.Missing(), "Enter the heading's text.");
    heading.Frame().Title = " ";
    EXPECT_FALSE(heading.CanOK());
    heading.Frame().Title = "Title";
    // The title is all a heading needs; its Block().Text is still empty here.
    EXPECT_TRUE(heading.CanOK());

    // A text item needs its text as well.
    CTextDialogModel& text = Load<CTextDialogModel>("<item t='Text'/>");
    text.Frame().Title = "Label";
    EXPECT_EQ(text.Missing(), "Enter the text.");
    // Blanks and line breaks alone do not count as text.
    text.Block().Text = " \r\n ";
    EXPECT_FALSE(text.CanOK());
    text.Block().Text = "<p>x</p>";
    EXPECT_TRUE(text.CanOK());
    // The title is checked again after the text is filled in, so neither of the two can stand in
    // for the other.
    text.Frame().Title = "";
    EXPECT_FALSE(text.CanOK());
}

TEST_F(FreeHtmlDialogModel, OkWritesTheValuesInOrder) {
    // The children are stored out of the usual order, with text first. The expected result keeps
    // text, keep and title where they were and adds ps, level and clear after them.
    CHeadingDialogModel& heading =
        Load<CHeadingDialogModel>("<item t='Heading' id='ui3'><text>old</text><keep>k</keep>"
                                  "<title>Old</title><root-item>0</root-item></item>");
    // Holds an ampersand and tags so that the expected XML shows them escaped, not turned into
    // child elements.
    heading.Frame().Title = "A & <b>B</b>";
    // Ticked and unticked again: as it was, so not written.
    heading.Frame().Enabled = true;
    heading.Frame().Enabled = false;
    EXPECT_EQ(heading.Block().Clear, "None");
    heading.Block().PageSection.SetIndex(1);
    heading.Block().Level = "h5";
    heading.Block().Clear = "Right";
    heading.Block().Text = "one\r\ntwo";
    heading.OK();
    EXPECT_EQ(heading.ReturnCode(), CItemDialogModel::ReturnOK);
    EXPECT_EQ(Saved(), "<item t=\"Heading\" id=\"ui3\"><text>one&#13;\ntwo</text><keep>k</keep>"
                       "<title>A &amp; &lt;b&gt;B&lt;/b&gt;</title><ps>1</ps>"
                       "<level>h5</level><clear>Right</clear></item>");

    // A new item gets every value.
    document = NewItemDocument("<item t='Text' id='ui4'><root-item>1</root-item></item>");
    // Built directly instead of through Load, which would take this item for a stored one because
    // its root-item is 1.
    CTextDialogModel text(context);
    text.SetItem(LinkItem(document));
    text.Frame().Title = "Intro";
    text.Block().Text = "<p>Hello</p>";
    text.OK();
    // The values nobody touched are written too: enabled 1, ps 0 and clear None. A text has no
    // level child.
    EXPECT_EQ(Saved(), "<item t=\"Text\" id=\"ui4\"><title>Intro</title><enabled>1</enabled>"
                       "<ps>0</ps><clear>None</clear><text>&lt;p&gt;Hello&lt;/p&gt;</text></item>");
}

TEST_F(FreeHtmlDialogModel, CancelLeavesTheItem) {
    CTextDialogModel& text =
        Load<CTextDialogModel>("<item t='Text'><title>T</title><text>x</text></item>");
    // Taken from the document instead of the literal above, since serialising turns the single
    // quotes into double ones.
    const std::string before = Saved();
    text.Block().Text = "changed";
    text.Cancel();
    EXPECT_EQ(text.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

} // namespace
