#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/settings/CTagGroupDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TagGroupDialogModel : public DialogModelFixture<CTagGroupDialogModel> {
protected:
    TagGroupDialogModel() {
        context.Flags = [] {
            return std::vector<ItemDialogContext::Flag>{{"Living", "?NY"}, {"Printed", "NY"}};
        };
        context.UserTagTypes = [] {
            return std::vector<std::string>{"Marriage", "Birth", "Death"};
        };
        context.ChoiceList = [](const std::string& name) {
            return name == "Places.Place Format" ? std::string("Full||Short") : std::string();
        };
    }
};

TEST_F(TagGroupDialogModel, NewItemShowsStartingValuesAndNeedsATitle) {
    CTagGroupDialogModel& group = Load("<item t='Tag Group'/>");
    EXPECT_EQ(group.Group().GroupType, "Body");
    EXPECT_EQ(group.TypePage(), CTagGroupDialogModel::BodyPage);
    EXPECT_FALSE(group.PageVisible(CTagGroupDialogModel::PanelOptionsPage));
    EXPECT_EQ(group.FlagChoices(),
              (std::vector<std::string>{"<No Flag Filter>", "Living", "Printed"}));
    EXPECT_EQ(group.TagTypeNames(), (std::vector<std::string>{"Birth", "Death", "Marriage"}));
    EXPECT_EQ(group.PlaceFormatChoices(), (std::vector<std::string>{"Full", "Short", "Inherit"}));
    EXPECT_EQ(group.Group().CellContents, "[QV-TAGLABEL]<[:CR:][D]><[:CR:][WO]>");
    EXPECT_FALSE(group.FlagControlsEnabled());
    EXPECT_FALSE(group.CanOK());
    group.Frame().Title = "   ";
    EXPECT_FALSE(group.CanOK());
    group.Frame().Title = "Events";
    EXPECT_TRUE(group.CanOK());
}

TEST_F(TagGroupDialogModel, GroupTypeChoosesPagesAndCaptions) {
    const struct {
        const char* Type;
        CTagGroupDialogModel::Page Page;
        bool PanelOptions;
        bool ExcludePanel;
        const char* ExcludeBody;
    } cases[] = {
        {"Body", CTagGroupDialogModel::BodyPage, false, false,
         "Exclude from Subsequent Body Groups"},
        {"Narrative Panel", CTagGroupDialogModel::NarrativePage, true, true,
         "Exclude from Body Groups"},
        {"Table Panel", CTagGroupDialogModel::TablePage, true, true, "Exclude from Body Groups"},
        {"Block Panel", CTagGroupDialogModel::BlockPage, true, true, "Exclude from Body Groups"},
        {"No Output", CTagGroupDialogModel::TagFilterPage, false, true, "Exclude from Body Groups"},
    };
    CTagGroupDialogModel& group = Load("<item t='Tag Group'/>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        group.Group().GroupType = c.Type;
        EXPECT_EQ(group.TypePage(), c.Page);
        EXPECT_EQ(group.PageVisible(CTagGroupDialogModel::PanelOptionsPage), c.PanelOptions);
        EXPECT_EQ(group.ExcludePanelEnabled(), c.ExcludePanel);
        EXPECT_EQ(group.ExcludeBodyCaption(), c.ExcludeBody);
        for (int page = CTagGroupDialogModel::BodyPage; page <= CTagGroupDialogModel::BlockPage;
             ++page)
            EXPECT_EQ(group.PageVisible(static_cast<CTagGroupDialogModel::Page>(page)),
                      page == c.Page);
    }
}

TEST_F(TagGroupDialogModel, EnablingRules) {
    CTagGroupDialogModel& group = Load("<item t='Tag Group'><title>A</title></item>");
    CTagGroupDialogModel::TagGroupState& g = group.Group();
    EXPECT_FALSE(group.TagListEnabled());
    g.EventFilter = "Selected";
    EXPECT_TRUE(group.TagListEnabled());
    g.Primary = "Primary Only";
    EXPECT_FALSE(group.WitnessEnabled());
    EXPECT_FALSE(group.VirtualWitnessEnabled());
    g.Primary = "Both";
    g.Witnessed = "Principal Only";
    EXPECT_TRUE(group.WitnessEnabled());
    EXPECT_FALSE(group.VirtualWitnessEnabled());
    g.ShowTitle = true;
    EXPECT_FALSE(group.NewParagraphEnabled());
    group.SetFlagIndex(2);
    EXPECT_TRUE(group.FlagControlsEnabled());
    EXPECT_EQ(group.FlagValuesText(), "NY");
    group.SetFlagValues("yn");
    EXPECT_EQ(g.FlagValues, "YN");
}

TEST_F(TagGroupDialogModel, SavesTheElementsOfEachGroupType) {
    const struct {
        const char* Name;
        const char* Item;
        const char* Expected;
    } cases[] = {
        // Unchanged, a group stays as it was, panel options of a Body group too.
        {"body",
         "<item t='Tag Group'><title>Life</title><group-type>Body</group-type>"
         "<alignment>Left</alignment><class>x</class><width>5</width></item>",
         nullptr},
        {"table, flag, selected",
         "<item t='Tag Group'><title>T</title><group-type>Table Panel</group-type>"
         "<flag-label>Printed</flag-label><flag-include>0</flag-include>"
         "<flag-values>Y</flag-values><enabled>0</enabled><show-title>1</show-title>"
         "<sort>By Tag Group and Date</sort><place-format>Short</place-format>"
         "<place-style>Inherit</place-style><exclude-body>1</exclude-body>"
         "<alignment>Right</alignment><width>300</width><height>0</height>"
         "<content1>Date</content1><class1>Grid Column 1</class1><heading1>When</heading1>"
         "<content2>Place</content2><class2>Table Panel Cell</class2>"
         "<content3>Use sentence</content3><class3>Table Panel Cell</class3>"
         "<primary>Primary Only</primary><witnessed>Both</witnessed>"
         "<vwitnessed>Both</vwitnessed><min-tags>2</min-tags><max-tags>9</max-tags>"
         "<event-filter>Selected</event-filter><event-types><v>Birth</v><v>Gone</v>"
         "</event-types><extra>kept</extra></item>",
         nullptr},
        // An item without a title still loads its values.
        {"block, untitled",
         "<item t='Tag Group'><group-type>Block Panel</group-type><spread-by>Decade</spread-by>"
         "<show-exhibits>0</show-exhibits><event-filter>Selected</event-filter></item>",
         "<item t=\"Tag Group\"><title>B</title><group-type>Block Panel</group-type>"
         "<spread-by>Decade</spread-by><show-exhibits>0</show-exhibits>"
         "<event-filter>Selected</event-filter></item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CTagGroupDialogModel& group = Load(c.Item);
        if (group.Frame().Title.empty())
            group.Frame().Title = "B";
        group.OK();
        EXPECT_EQ(group.ReturnCode(), CItemDialogModel::ReturnOK);
        EXPECT_EQ(Saved(),
                  c.Expected ? c.Expected : XmlDoc::OuterXml(LinkItem(LinkItemDocument(c.Item))));
    }
}

TEST_F(TagGroupDialogModel, TableToListDropsTheColumns) {
    CTagGroupDialogModel& group =
        Load("<item t='Tag Group'><title>T</title><group-type>Table Panel</group-type>"
             "<content1>Date</content1><class1>Grid Column 1</class1><heading2>H</heading2>"
             "<list-output-type>Person Entry List</list-output-type>"
             "<remove-white-space>0</remove-white-space></item>");
    group.Group().GroupType = "List Panel";
    group.Group().ListContent = "Use sentence";
    group.OK();
    const std::string saved = Saved();
    EXPECT_NE(saved.find("<content1>Use sentence</content1><list-output-type>Simple List"
                         "</list-output-type><remove-white-space>1</remove-white-space>"),
              std::string::npos)
        << saved;
    for (const char* gone : {"class1", "heading2", "content2"})
        EXPECT_EQ(saved.find(gone), std::string::npos) << gone;
}

TEST_F(TagGroupDialogModel, ReopeningShowsTheSavedValues) {
    CTagGroupDialogModel& group = Load("<item t='Tag Group'><title>L</title></item>");
    CTagGroupDialogModel::TagGroupState& g = group.Group();
    g.GroupType = "List Panel";
    g.ListRemoveWhiteSpace = false;
    g.ShowTitle = false;
    g.ExcludePanel = true;
    g.EventFilter = "Selected";
    group.SelectAllTagTypes(true);
    group.SetTagTypeSelected("Death", false);
    group.OK();
    const std::string first = Saved();
    CTagGroupDialogModel& again = Load(first);
    EXPECT_FALSE(again.Group().ListRemoveWhiteSpace);
    EXPECT_FALSE(again.Group().ShowTitle);
    EXPECT_TRUE(again.Group().ExcludePanel);
    EXPECT_TRUE(again.TagTypeSelected("Birth"));
    EXPECT_FALSE(again.TagTypeSelected("Death"));
    EXPECT_EQ(again.SelectedTagTypesText(), "Birth, Marriage");
    again.OK();
    EXPECT_EQ(Saved(), first);
}

TEST_F(TagGroupDialogModel, CancelLeavesTheItem) {
    const std::string item = "<item t=\"Tag Group\"><title>A</title><odd>1</odd></item>";
    CTagGroupDialogModel& group = Load(item);
    group.Group().GroupType = "Block Panel";
    group.Cancel();
    EXPECT_EQ(group.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), item);
}

} // namespace
