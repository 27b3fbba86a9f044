/*
 * Checks the model behind the icon flag dialog, which joins three sources: the project's flags,
 * the icon files in the input folder and a values document holding the icons' titles and links.
 * The flag's label gives a file name prefix, and the files found under it become the icon rows. OK
 * writes the flag, location and position into the item and the icon edits into the values
 * document, while Cancel leaves the icon list as it was. The fixture owns all these sources, so
 * tests can inspect them after the model has finished.
 */
#include "tests/support/ScratchFolder.h"
#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/flags/CFlagIconDialogModel.h"

#include <gtest/gtest.h>

namespace {

// Icon Flag items over two flags and an input folder with the icons of Adopted.
class FlagIconDialogModel : public ::testing::Test {
protected:
    // Adopted has the values ?, N and Y but icon files only for ? and Y, and BIRTHORDER has a file
    // for 01 but none for 02. The keep element is a child the model does not know and must
    // preserve.
    FlagIconDialogModel()
        : values(XmlDoc::FromString(
              "<values><s><n>Icons</n><p><n>Icon Flags</n><v/></p><p><n>Icons</n><v/>"
              "<item t=\"Icon\"><url>adoptedy.gif</url><title>Adopted</title><href/></item>"
              "<keep/></p></s></values>",
              "test")) {
        folder.Write("adoptedy.gif", "GIF89a");
        folder.Write("adoptedqm.png", "png");
        folder.Write("birthorder01.gif", "GIF89a");
    }
    // The model works on the fixture's own values document through a pointer, so icon edits
    // confirmed by one model are visible to the next one loaded in the same test.
    CFlagIconDialogModel& Load(const std::string& itemXml, bool isNew = false) {
        document = isNew ? NewItemDocument(itemXml) : LinkItemDocument(itemXml);
        model = std::make_unique<CFlagIconDialogModel>(
            context,
            std::vector<CFlagIconDialogModel::Flag>{{"Adopted", "?NY"}, {"BIRTHORDER", "01,02"}},
            folder.Path(), &values);
        model->SetItem(LinkItem(document));
        return *model;
    }
    std::string Saved() const { return XmlDoc::OuterXml(LinkItem(document)); }
    // Both lists sit in one section, so the path tests the name of the p element itself to avoid
    // picking Icon Flags.
    std::string IconsList() const {
        return XmlDoc::InnerXml(values.SelectFirst(values.Root(), "//s/p[n='Icons']"));
    }

    // The folder and the values document are declared before the model and therefore outlive it.
    ScratchFolder folder;
    XmlDoc values;
    ItemDialogContext context;
    XmlDoc document;
    std::unique_ptr<CFlagIconDialogModel> model;
};

} // namespace

TEST_F(FlagIconDialogModel, ANewItemTakesTheFirstFlagAndWritesItsTitle) {
    CFlagIconDialogModel& m =
        Load("<item t='Icon Flag' id='f1'><root-item>1</root-item></item>", true);
    // Flag indexes start at 0 here, and -1 means that no flag matches.
    EXPECT_EQ(m.FlagIndex, 0);
    EXPECT_EQ(m.Location, "Person Name");
    EXPECT_EQ(m.Position, "Before Name");
    EXPECT_TRUE(m.CanOK());
    EXPECT_EQ(m.FilePrefix(), "adopted");
    // One row per icon file found: the one for ? and the one for Y. N has no file and gets no row.
    ASSERT_EQ(m.Icons().size(), 2u);
    m.OK();
    // The title is put together from the choices: Before from the position, then the location
    // Person Name, then via and the flag's label.
    EXPECT_EQ(Saved(),
              "<item t=\"Icon Flag\" id=\"f1\"><title>Before Person Name via Adopted</title>"
              "<enabled>1</enabled><flag-label>Adopted</flag-label>"
              "<location>Person Name</location><position>Before Name</position></item>");
}

TEST_F(FlagIconDialogModel, EditsGoIntoTheItemAndUnknownChildrenStay) {
    CFlagIconDialogModel& m =
        Load("<item t='Icon Flag'><title>old</title><enabled>0</enabled>"
             "<flag-label>adopted</flag-label><location>Elsewhere</location>"
             "<position>After Name</position><extra>kept</extra><root-item>1</root-item></item>");
    EXPECT_FALSE(m.Frame().Enabled);
    // adopted matches the flag Adopted regardless of letter case, and the stored spelling is kept
    // on saving.
    EXPECT_EQ(m.FlagIndex, 0);
    EXPECT_EQ(m.Location, "Elsewhere"); // not offered: kept
    m.OK();
    EXPECT_EQ(Saved(), "<item t=\"Icon Flag\"><title>old</title><enabled>0</enabled>"
                       "<flag-label>adopted</flag-label><location>Elsewhere</location>"
                       "<position>After Name</position><extra>kept</extra></item>");

    // This Load destroys the model that m refers to, so the lines below go through model.
    Load("<item t='Icon Flag'><flag-label>Adopted</flag-label><root-item>1</root-item></item>");
    model->Location = "Index Name";
    model->Position = "After Name";
    model->Frame().Enabled = true;
    model->OK();
    EXPECT_NE(Saved().find("<title>After Index Name via Adopted</title>"), std::string::npos);
}

TEST_F(FlagIconDialogModel, AFlagTheProjectLacksKeepsOKOff) {
    CFlagIconDialogModel& m =
        Load("<item t='Icon Flag'><flag-label>Gone</flag-label><root-item>1</root-item></item>");
    EXPECT_EQ(m.FlagIndex, -1);
    EXPECT_FALSE(m.CanOK());
    EXPECT_TRUE(m.Icons().empty());
    // Choosing a flag the project has is enough to make OK available again.
    m.SelectFlag(1);
    EXPECT_TRUE(m.CanOK());
}

TEST_F(FlagIconDialogModel, IconTitlesAndLinksAreWrittenOnOKOnly) {
    const std::string before = IconsList();
    CFlagIconDialogModel& m = Load("<item t='Icon Flag'><root-item>1</root-item></item>", true);
    // Row 0 is adoptedqm.png, the icon for ?, so the title set below belongs to Y and the link to
    // ?.
    ASSERT_EQ(m.Icons()[1].File, "adoptedy.gif");
    EXPECT_EQ(m.Icons()[1].Title, "Adopted");
    m.SetIconTitle(1, "Was adopted");
    m.SetIconHRef(0, "about.htm");
    m.Cancel();
    EXPECT_EQ(IconsList(), before);

    Load("<item t='Icon Flag'><root-item>1</root-item></item>", true);
    model->SetIconTitle(1, "Was adopted");
    model->SetIconHRef(0, "about.htm");
    model->ReloadIcons(); // edits survive a new listing
    EXPECT_EQ(model->Icons()[1].Title, "Was adopted");
    model->OK();
    EXPECT_TRUE(model->ValuesChanged());
    // The known icon is updated where it stands, ahead of keep. The icon without an entry gets a
    // new one at the end, with an empty title because only its link was set.
    EXPECT_EQ(IconsList(), "<n>Icons</n><v/>"
                           "<item t=\"Icon\"><url>adoptedy.gif</url><title>Was adopted</title>"
                           "<href/></item><keep/>"
                           "<item t=\"Icon\"><url>adoptedqm.png</url><title/>"
                           "<href>about.htm</href></item>");
}

TEST_F(FlagIconDialogModel, FileNamesAndValues) {
    CFlagIconDialogModel& m = Load("<item t='Icon Flag'><root-item>1</root-item></item>", true);
    EXPECT_EQ(m.ValueFromFileName("adoptedy.gif"), "Y");
    // The letters qm stand for the value ?, a character that Windows does not allow in file names.
    EXPECT_EQ(m.ValueFromFileName("adoptedqm.png"), "?");
    // Nothing follows the prefix, so there is no value to read.
    EXPECT_EQ(m.ValueFromFileName("adopted.png"), "");
    const struct {
        const char *Value, *Input, *Output;
    } cases[] = {
        {"Y", "adopted_y.PNG", "adoptedy.png"},
        {"?", "x.GIF", "adoptedqm.gif"},
        {"n", "adoptedn.gif", "adoptedn.gif"},
        {"", "x.gif", ""},
        {"yy", "x.gif", ""},
        {"*", "x.gif", ""},
    };
    // The name is built from the prefix, the value and the input's extension, both of the latter
    // in lower case: ? with x.GIF gives adoptedqm.gif, and the x is dropped. An empty value, yy
    // and * give no name at all.
    for (const auto& c : cases)
        EXPECT_EQ(CFlagIconDialogModel::IconFileName("adopted", c.Value, c.Input), c.Output)
            << c.Value;
    m.SelectFlag(1); // BIRTHORDER icons carry two characters
    // Of the values 01 and 02 only the first has a file in the folder.
    ASSERT_EQ(m.Icons().size(), 1u);
    EXPECT_EQ(m.Icons()[0].File, "birthorder01.gif");
}
