/*
 * Tests the dialog model for an icon's legend row, where a single title element names either a
 * graphic or a button, depending on the type. The fixture base supplies Load, LoadNew and Saved,
 * and the constructor here adds the list of graphics. The tests load an item, look at or change
 * Icon() and Frame(), and compare the item's XML after OK or Cancel. Two further tests check the
 * button's character and the caption with the image size, which write nothing.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/pages/CIconDescriptionDialogModel.h"
#include "ui/model/CPrivateTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

class IconDescriptionDialogModel : public DialogModelFixture<CIconDescriptionDialogModel> {
protected:
    IconDescriptionDialogModel() {
        // The names are parted by "||". "none" is an entry of the list like the others and is what
        // a new item starts with.
        context.GraphicChoices = [] { return std::string("none||home||star"); };
    }
};

TEST_F(IconDescriptionDialogModel, LoadsTheStoredValues) {
    // The title goes to the list that the type selects, and the other list keeps its start value,
    // "none" or "Previous". A type of "Button" is neither of the two offered, and its title is
    // still taken as a button. Names that differ in case from the list are shown in the list's
    // spelling: "STAR" becomes "star".
    const struct {
        const char* Name;
        const char* Item;
        const char* Type;
        const char* Graphic;
        const char* Button;
        bool Enabled;
        int32_t PageSection;
        const char* Description;
    } cases[] = {
        {"new item", "<item t='Icon Description'><root-item>0</root-item></item>", "Image", "none",
         "Previous", true, 0, ""},
        {"graphic in another case",
         "<item t='Icon Description'><type>image</type><title>STAR</title><enabled>0</enabled>"
         "<ps>2</ps><description>a\nb</description></item>",
         "Image", "star", "Previous", false, 2, "a\r\nb"},
        {"type missing means a graphic", "<item t='Icon Description'><title>home</title></item>",
         "Image", "home", "Previous", false, 0, ""},
        {"button",
         "<item t='Icon Description'><type>Button Image</type><title>fast forward"
         "</title><ps>1</ps></item>",
         "Button Image", "none", "Fast Forward", false, 1, ""},
        // Values the lists do not offer are kept, not dropped.
        {"graphic that is gone", "<item t='Icon Description'><title>gone</title></item>", "Image",
         "gone", "Previous", false, 0, ""},
        {"button the list does not offer",
         "<item t='Icon Description'><type>Button Image</type><title>Record</title>"
         "<ps>7</ps></item>",
         "Button Image", "none", "Record", false, -1, ""},
        {"other type", "<item t='Icon Description'><type>Button</type><title>Up</title></item>",
         "Button", "none", "Up", false, 0, ""},
    };
    // A stored item without "enabled" is not shown on its page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The choice hangs on the case's name, so renaming "new item" in the table would load it
        // as a stored item and change what is expected.
        const CIconDescriptionDialogModel& icon =
            std::string(c.Name) == "new item" ? LoadNew(c.Item) : Load(c.Item);
        EXPECT_EQ(icon.Icon().Type, c.Type);
        EXPECT_EQ(icon.Icon().Graphic, c.Graphic);
        EXPECT_EQ(icon.Icon().Button, c.Button);
        EXPECT_EQ(icon.Frame().Enabled, c.Enabled);
        // A section of 7 is not in the list and gives -1, while a missing one gives 0.
        EXPECT_EQ(icon.Icon().PageSection.Index(), c.PageSection);
        EXPECT_EQ(icon.Icon().Description, c.Description);
    }
}

TEST_F(IconDescriptionDialogModel, OkNeedsAGraphicThatShowsAnIconOnlyForTheImageType) {
    const struct {
        const char* Type;
        const char* Graphic;
        const char* Reason;
    } cases[] = {
        {"Image", "home", ""},
        {"Image", " ", "Choose a graphic."},
        // "none" is the list's first entry, so a new item starts on it: the legend row would
        // show no icon.
        {"Image", "none", "Choose a graphic: \"none\" shows no icon."},
        {"Image", "NONE", "Choose a graphic: \"none\" shows no icon."},
        // A button needs nothing else, not even a description.
        {"Button Image", " ", ""},
        {"Button Image", "none", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + "/" + c.Graphic);
        // Loaded anew on each pass, so no type or graphic is left over from the case before.
        CIconDescriptionDialogModel& icon = Load("<item t='Icon Description'/>");
        icon.Icon().Type = c.Type;
        icon.Icon().Graphic = c.Graphic;
        EXPECT_EQ(icon.Missing(), c.Reason);
        // CanOK and Missing have to agree: OK is allowed exactly when there is no reason to show.
        EXPECT_EQ(icon.CanOK(), std::string(c.Reason).empty());
    }
    CIconDescriptionDialogModel& fresh = LoadNew("<item t='Icon Description'/>");
    EXPECT_EQ(fresh.Icon().Graphic, "none");
    const std::string before = Saved();
    // OK is pressed although the graphic is still "none". The call must do nothing: the return
    // code stays at ReturnCancel and the item keeps its text.
    fresh.OK();
    EXPECT_EQ(fresh.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

TEST_F(IconDescriptionDialogModel, OkWritesTheValuesInOrder) {
    const struct {
        const char* Name;
        const char* Item;
        // A plain function pointer, which works because the lambdas in the table capture nothing.
        void (*Edit)(CIconDescriptionDialogModel&);
        const char* Expected;
    } cases[] = {
        // Unchanged, the item stays as it was.
        {"unchanged button the list does not offer",
         "<item t='Icon Description' id='ui2'><keep>x</keep><title>Record</title>"
         "<type>Button Image</type><ps>9</ps><root-item>0</root-item></item>",
         [](CIconDescriptionDialogModel&) {},
         "<item t=\"Icon Description\" id=\"ui2\"><keep>x</keep><title>Record</title>"
         "<type>Button Image</type><ps>9</ps></item>"},
        {"every field changed",
         "<item t='Icon Description'><title>home</title><description>old</description></item>",
         [](CIconDescriptionDialogModel& icon) {
             // The item held the graphic "home". With the button type the same title element takes
             // the button's name, so the graphic's name is gone after OK.
             icon.Icon().Type = CIconDescriptionDialogModel::ButtonType;
             icon.Icon().Button = "List Close";
             icon.Frame().Enabled = false; // as it was: not written
             icon.Icon().PageSection.SetIndex(1);
             icon.Icon().Description = "<b>one</b>\r\ntwo";
         },
         "<item t=\"Icon Description\"><type>Button Image</type><title>List Close</title>"
         "<ps>1</ps><description>&lt;b&gt;one&lt;/b&gt;&#13;\ntwo</description></item>"},
        // The graphic list's text is written for an image, whatever the button list holds.
        {"graphic chosen",
         "<item t='Icon Description'><type>Button Image</type><title>Up</title></item>",
         [](CIconDescriptionDialogModel& icon) {
             // The type decides at OK which list is written. The button list still holds "Up" from
             // loading, but the title becomes "star".
             icon.Icon().Type = CIconDescriptionDialogModel::ImageType;
             icon.Icon().Graphic = "star";
         },
         "<item t=\"Icon Description\"><type>Image</type><title>star</title></item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CIconDescriptionDialogModel& icon = Load(c.Item);
        c.Edit(icon);
        icon.OK();
        EXPECT_EQ(icon.ReturnCode(), CItemDialogModel::ReturnOK);
        // A child that is new to the item is put in its place among the stored ones: type lands
        // before the title, and ps between title and description. In the unchanged case the
        // section 9, which the list does not have, survives as stored.
        EXPECT_EQ(Saved(), c.Expected);
    }
}

TEST_F(IconDescriptionDialogModel, CancelLeavesTheItem) {
    CIconDescriptionDialogModel& icon =
        Load("<item t='Icon Description'><title>home</title><root-item>1</root-item></item>");
    // Read back after loading, because the serialised form differs from the literal in its quotes.
    const std::string before = Saved();
    icon.Icon().Graphic = "star";
    icon.Cancel();
    EXPECT_EQ(icon.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

TEST_F(IconDescriptionDialogModel, ButtonGlyphIsTheCharacterTheSiteDraws) {
    // The lookup ignores case, as "fast forward" shows.
    const struct {
        const char* Button;
        const char* Glyph;
    } cases[] = {
        {"Previous", "\u25C0"},
        {"fast forward", "\u23E9"},
        {"Plus", "+"},
        {"Link", "\U0001F517"},
        {"List Close", "\u25B4"},
        // Drawn by the site though the list does not offer it.
        {"Record", "\u25CF"},
        // An unknown name is an empty button on the site too.
        {"Bogus", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        // The name goes into the XML as it is, so a case added to the table must not contain
        // markup characters such as "<" or "&".
        CIconDescriptionDialogModel& icon =
            Load(std::string("<item t='Icon Description'><type>Button Image</type><title>") +
                 c.Button + "</title></item>");
        EXPECT_EQ(icon.ButtonGlyph(), c.Glyph);
    }
}

TEST_F(IconDescriptionDialogModel, SizeCaptionSaysWhetherTheImageIsScaled) {
    // The first two numbers are the image's size, the last two the space it is shown in. An image
    // counts as unscaled when both sides fit, with equality allowed: 96x96 in 96x96 gets "(as
    // shown)". One side too long is enough to lose it, by width with 97x10 and by height with
    // 10x200.
    EXPECT_EQ(CIconDescriptionDialogModel::SizeCaption(16, 16, 96, 96),
              "Actual Size: 16x16 (as shown)");
    EXPECT_EQ(CIconDescriptionDialogModel::SizeCaption(96, 96, 96, 96),
              "Actual Size: 96x96 (as shown)");
    EXPECT_EQ(CIconDescriptionDialogModel::SizeCaption(97, 10, 96, 96), "Actual Size: 97x10");
    EXPECT_EQ(CIconDescriptionDialogModel::SizeCaption(10, 200, 96, 96), "Actual Size: 10x200");
}

} // namespace
