/*
 * Tests an exhibit gallery editor model from loading an item to the XML left by OK or Cancel. The
 * fixture's context supplies the project data that the model turns into choice lists: flags, tag
 * types, images and a proposed page name. Tests load a new or stored item, change the frame and
 * gallery state, and compare the saved item as a whole. The central rule is that OK writes what
 * was edited and leaves other stored values alone, even those the lists do not offer.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/exhibits/CExhibitGalleryDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Model = CExhibitGalleryDialogModel;

class ExhibitGalleryDialogModel : public DialogModelFixture<Model> {
protected:
    // The callbacks are in place before a test calls Load or LoadNew, so the model finds them when
    // it fills its lists.
    ExhibitGalleryDialogModel() {
        context.GraphicChoices = [] { return std::string("none||photos"); };
        context.ProposeName = [] { return std::string("ui12"); };
        context.Flags = [] {
            return std::vector<ItemDialogFlag>{{"Living", "?NY"}, {"Adopted", "NY"}};
        };
        // Given out of order and in mixed case on purpose: the expected order Birth, burial,
        // Marriage ignores case, while a plain byte comparison would put burial last.
        context.TagTypes = [] {
            return std::vector<std::pair<std::string, int32_t>>{
                {"Marriage", 4}, {"Birth", 1}, {"burial", 3}};
        };
    }
};

TEST_F(ExhibitGalleryDialogModel, NewItemStartsWithTheDefaults) {
    // The root-item element is a leftover of the new item; it is gone from the XML saved below.
    Model& gallery = LoadNew("<item t='Exhibit Gallery' id='ui5'><root-item>1</root-item></item>");
    EXPECT_TRUE(gallery.Frame().Enabled);
    // The page name is the one proposed by the context, not the item's own ID ui5.
    EXPECT_EQ(gallery.Frame().Url, "ui12");
    EXPECT_EQ(gallery.Frame().Menu, "MenuBar");
    EXPECT_EQ(gallery.Frame().Image, "none");
    // The record type starts as All, which has neither the person filters nor the event filter.
    EXPECT_EQ(gallery.Filter(), Model::FilterFrame::Other);
    EXPECT_FALSE(gallery.FieldChosen());
    EXPECT_FALSE(gallery.FlagChosen());
    // The entry for no flag comes first, then the labels in the order the context gives them.
    EXPECT_EQ(gallery.FlagList(), (std::vector<std::string>{Model::NoFlag, "Living", "Adopted"}));
    // Tag types are sorted by name.
    EXPECT_EQ(gallery.EventTypeList(),
              (std::vector<std::string>{Model::NoEventType, "Birth", "burial", "Marriage"}));
    // The defaults fill everything OK needs except the title.
    EXPECT_FALSE(gallery.CanOK());
    gallery.Frame().Title = "Photos";
    gallery.OK();
    // Filters that are not in use, such as the flag and the event type, leave no element behind.
    EXPECT_EQ(Saved(), "<item t=\"Exhibit Gallery\" id=\"ui5\"><title>Photos</title>"
                       "<enabled>1</enabled><url>ui12</url><menu>MenuBar</menu>"
                       "<image>none</image><box-width>100</box-width>"
                       "<box-height>200</box-height><thumb-width>100</thumb-width>"
                       "<thumb-height>100</thumb-height><show-filename>0</show-filename>"
                       "<enable-lightbox>1</enable-lightbox><record-type>All</record-type>"
                       "<sort-order>None</sort-order></item>");
}

TEST_F(ExhibitGalleryDialogModel, OkRules) {
    Model& gallery = Load("<item t='Exhibit Gallery'><title>G</title><url>g</url></item>");
    EXPECT_TRUE(gallery.CanOK());
    // A text filter needs its text.
    gallery.Gallery().TextField = "Caption";
    EXPECT_FALSE(gallery.CanOK());
    // Blanks count as no text.
    gallery.Gallery().TextContains = " ";
    EXPECT_FALSE(gallery.CanOK());
    // With no field chosen the text is not asked for, although it still holds only a blank.
    gallery.Gallery().TextField = "None";
    EXPECT_TRUE(gallery.CanOK());
    // A flag needs values, but only in a person gallery.
    gallery.Gallery().FlagLabel = "Living";
    // The flag is chosen but has no values yet; this passes only because the record type is not
    // Person.
    EXPECT_TRUE(gallery.CanOK());
    gallery.Gallery().RecordType = "Person";
    EXPECT_FALSE(gallery.CanOK());
    gallery.Gallery().FlagValues = "Y";
    EXPECT_TRUE(gallery.CanOK());
    // The page name is required as well, and blanks do not satisfy it.
    gallery.Frame().Url = " ";
    EXPECT_FALSE(gallery.CanOK());
}

TEST_F(ExhibitGalleryDialogModel, StoredFiltersLoadAndOkWithoutAChangeKeepsThem) {
    // Loading matches names without regard to case and shows the list's spelling: "living" loads
    // as Living and "BURIAL" as burial. OK must still leave the stored spelling in the file.
    const struct {
        const char* Name;
        const char* Item;
        const char* RecordType;
        const char* Primary;
        const char* Flag;
        const char* Include;
        // Holds the no-event entry for person galleries, even in the first row, where an event
        // type is stored.
        const char* EventType;
    } cases[] = {
        {"person with flag",
         "<record-type>person</record-type><sort-order>exhibit topic</sort-order>"
         "<primary>Primary Only</primary><flag-label>living</flag-label>"
         "<flag-include>0</flag-include><flag-values> N </flag-values><event-type>Birth"
         "</event-type>",
         "Person", "Primary Only", "Living", "0", Model::NoEventType},
        // The gallery writer takes both and excludes the flag's values when they are not said.
        {"person without primary",
         "<record-type>Person</record-type><flag-label>Adopted</flag-label>"
         "<flag-values>Y</flag-values>",
         "Person", "Both", "Adopted", "0", Model::NoEventType},
        {"event",
         "<record-type>Event</record-type><event-type>BURIAL</event-type>"
         "<event-no>99</event-no>",
         "Event", "Both", Model::NoFlag, "1", "burial"},
        // A tag type the project no longer has is kept with its number.
        {"event type gone",
         "<record-type>Event</record-type><event-type>Census</event-type><event-no>7</event-no>",
         "Event", "Both", Model::NoFlag, "1", "Census"},
        {"unknown values kept",
         "<record-type>Person</record-type><primary>Mostly</primary><flag-label>Gone</flag-label>"
         "<flag-include>2</flag-include><flag-values>X</flag-values>",
         "Person", "Mostly", "Gone", "2", Model::NoEventType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string stored = std::string("<item t=\"Exhibit Gallery\"><title>G</title>"
                                               "<url>g</url>") +
                                   c.Item + "</item>";
        // No edit follows, so whatever differs between the stored and the shown value must not be
        // written back. The event row keeps its number 99, although the context gives burial the
        // number 3.
        Model& gallery = Load(stored);
        const auto& loaded = gallery.Gallery();
        EXPECT_EQ(loaded.RecordType, c.RecordType);
        EXPECT_EQ(loaded.Primary, c.Primary);
        EXPECT_EQ(loaded.FlagLabel, c.Flag);
        EXPECT_EQ(loaded.FlagInclude, c.Include);
        EXPECT_EQ(loaded.EventType, c.EventType);
        gallery.OK();
        EXPECT_EQ(gallery.ReturnCode(), CItemDialogModel::ReturnOK);
        // The stored text goes through the same parser and writer as the result, so that only
        // content can differ, not formatting.
        EXPECT_EQ(Saved(), XmlDoc::OuterXml(LinkItem(LinkItemDocument(stored))));
    }
}

TEST_F(ExhibitGalleryDialogModel, OkWritesEditedValuesAndKeepsOthers) {
    Model& gallery = Load("<item t='Exhibit Gallery' id='ui2'><title>Old</title><url>old</url>"
                          "<per-page>0</per-page><keep>x</keep><header>Top</header>"
                          "<item t='Text'/><root-item>0</root-item></item>");
    // A stored page size of 0 is shown as an empty box.
    EXPECT_EQ(gallery.Gallery().PerPage, "");
    gallery.Frame().Title = "Graves";
    gallery.Frame().Url = "graves";
    gallery.Frame().Menu = "SubMenu";
    gallery.Frame().Image = "photos";
    gallery.Frame().Enabled = true;
    gallery.Gallery().PerPage = "24";
    // Clearing the box is an edit like any other: it is saved as an empty element, not left out or
    // replaced by the default 100.
    gallery.Gallery().Box.Width = "";
    gallery.Gallery().Box.Height = "150";
    gallery.Gallery().Thumb.Width = "80";
    gallery.Gallery().Thumb.Height = "90";
    gallery.Gallery().ShowFilename = true;
    gallery.Gallery().Lightbox = false;
    gallery.Gallery().RecordType = "Event";
    // Sets the name along with its number from the context's tag types, so the XML gets both
    // Marriage and 4.
    gallery.SetEventType("Marriage");
    // The row is selected first because StorePart puts the text into the selected row; row 0 is
    // the description, as the saved XML shows.
    gallery.PageProperties().SelectRow(0);
    // The carriage return is saved as a character reference, since an XML parser would otherwise
    // turn CR LF into a single line feed on the next load.
    gallery.PageProperties().StorePart("About\r\nthe graves");
    gallery.OK();
    // Each changed value in the place of the stored one, or after the value the dialog
    // writes before it; the rest as it was.
    EXPECT_EQ(Saved(), "<item t=\"Exhibit Gallery\" id=\"ui2\"><title>Graves</title>"
                       "<enabled>1</enabled><url>graves</url><menu>SubMenu</menu>"
                       "<image>photos</image><per-page>24</per-page><box-width/>"
                       "<box-height>150</box-height><thumb-width>80</thumb-width>"
                       "<thumb-height>90</thumb-height>"
                       "<description>About&#13;\nthe graves</description><keep>x</keep>"
                       "<header>Top</header><show-filename>1</show-filename>"
                       "<enable-lightbox>0</enable-lightbox><record-type>Event</record-type>"
                       "<event-type>Marriage</event-type><event-no>4</event-no>"
                       "<item t=\"Text\"/></item>");
}

TEST_F(ExhibitGalleryDialogModel, CancelLeavesTheItem) {
    Model& gallery = Load("<item t='Exhibit Gallery'><title>G</title><url>g</url></item>");
    // Taken after loading, so the comparison also accounts for the form in which the fixture
    // writes XML.
    const std::string before = Saved();
    gallery.Frame().Title = "Changed";
    gallery.Cancel();
    EXPECT_EQ(gallery.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

} // namespace
