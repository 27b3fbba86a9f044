/*
 * Tests the model of the place index dialog, which holds ten place levels, nine options and a list
 * of map sites. Items are loaded from XML through the fixture, and the ticks are compared as
 * strings of 0 and 1. One group of tests checks what a new item starts with and what a stored item
 * shows for missing elements; another sets the options that enable others. The rest compares the
 * saved XML: a stored item receives only the changed values, a new one the full set, and Cancel
 * writes nothing.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/lists/CPlaceIndexDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Model = CPlaceIndexDialogModel;

// Offers three graphics and three map sites. Their order matters: the tick strings for sites
// follow Google, Bing, OpenStreetMap.
class PlaceIndexDialogModel : public DialogModelFixture<Model> {
protected:
    PlaceIndexDialogModel() {
        context.GraphicChoices = [] { return std::string("none||home||places"); };
        context.MapSiteChoices = [] { return std::string("Google||Bing||OpenStreetMap"); };
        context.ProposeName = [] { return std::string("ui07"); };
    }
    // One character per level, starting with level 0, so "0010110000" means that levels 2, 4 and 5
    // are ticked.
    static std::string Levels(const Model& model) {
        std::string ticks;
        for (bool level : model.PlaceIndex().Levels)
            ticks += level ? '1' : '0';
        return ticks;
    }
    // One character per option in the order in which the elements are written, from
    // "static-indent" to "use-icon-for-links". "110010111" therefore has info-only, show-excluded
    // and index-page-map-links off.
    static std::string Options(const Model& model) {
        std::string ticks;
        for (bool option : model.PlaceIndex().Options)
            ticks += option ? '1' : '0';
        return ticks;
    }
    // The position is that of the offered site, not of the stored choice: an item that stores
    // OpenStreetMap before Google still gives "101".
    static std::string Sites(const Model& model) {
        std::string ticks;
        for (const auto& site : model.PlaceIndex().Sites)
            ticks += site.Ticked ? '1' : '0';
        return ticks;
    }
};

TEST_F(PlaceIndexDialogModel, LoadsLevelsAndOptions) {
    // The two new items differ in "root-item" only, and with it in the menu: a top item starts in
    // "MenuBar", a nested one with "None". In stored items a level counts only when its value is
    // "1", so "yes" in the last row gives 0. That row also sets every option to 0, since the last
    // five count as on when they are missing.
    const struct {
        const char* Name;
        bool New;
        const char* Item;
        const char* Url;
        const char* Menu;
        const char* Image;
        const char* Levels;
        const char* Format;
        const char* Options;
        const char* Sites;
    } cases[] = {
        {"new top item", true,
         "<item t='Place Index'><title>Places</title><root-item>1</root-item></item>", "ui07",
         "MenuBar", "places", "0010110000", "By Places", "110010111", "000"},
        {"new nested item", true, "<item t='Place Index'><root-item>0</root-item></item>", "ui07",
         "None", "places", "0010110000", "By Places", "110010111", "000"},
        // What the index writer reads of a stored item: no level, no format and the first
        // four options off when they are not said.
        {"older item", false,
         "<item t='Place Index'><title>P</title><url>places</url><menu>Top</menu>"
         "<image>home</image><static-indent>0</static-indent><sites><choice>Bing</choice>"
         "</sites><root-item>1</root-item></item>",
         "places", "Top", "home", "0000000000", "", "000011111", "010"},
        {"saved item, options missing", false,
         "<item t='Place Index'><title>P</title><url>p</url><l0>1</l0><l9>1</l9>"
         "<master-format>by subfields</master-format><sites><choice>OpenStreetMap</choice>"
         "<choice>Google</choice></sites></item>",
         "p", "None", "none", "1000000001", "By Subfields", "000011111", "101"},
        {"saved item, every option off", false,
         "<item t='Place Index'><title>P</title><url>p</url><l0>0</l0><l2>yes</l2>"
         "<master-format>Alphabetical</master-format><static-indent>0</static-indent>"
         "<show-info>0</show-info><info-only>0</info-only><show-excluded>0</show-excluded>"
         "<use-place-style>0</use-place-style><index-page-map-links>0</index-page-map-links>"
         "<info-page-map-links>0</info-page-map-links><only-with-latlong>0</only-with-latlong>"
         "<use-icon-for-links>0</use-icon-for-links></item>",
         "p", "None", "none", "0000000000", "Alphabetical", "000000000", "000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // LoadNew and Load must not be swapped: the same missing elements give the starting values
        // in one case and in the other what the index writer reads.
        const Model& index = c.New ? LoadNew(c.Item) : Load(c.Item);
        EXPECT_EQ(index.Frame().Url, c.Url);
        EXPECT_EQ(index.Frame().Menu, c.Menu);
        EXPECT_EQ(index.Frame().Image, c.Image);
        EXPECT_EQ(Levels(index), c.Levels);
        EXPECT_EQ(index.PlaceIndex().MasterFormat, c.Format);
        EXPECT_EQ(Options(index), c.Options);
        EXPECT_EQ(Sites(index), c.Sites);
    }
}

TEST_F(PlaceIndexDialogModel, ItemWithoutTitleStillLoads) {
    Model& index = Load("<item t='Place Index'><url>places</url><enabled>0</enabled>"
                        "<description>a\nb</description><root-item>1</root-item></item>");
    EXPECT_EQ(index.Frame().Url, "places");
    EXPECT_FALSE(index.Frame().Enabled);
    // Line ends are turned into CR LF for the edit field when the description is loaded.
    EXPECT_EQ(index.PlaceIndex().Description, "a\r\nb");
    EXPECT_FALSE(index.CanOK());
    index.Frame().Title = "Places";
    EXPECT_TRUE(index.CanOK());
    // The file name follows the same rule as the title: blanks alone do not count, and OK is
    // blocked.
    index.Frame().Url = "  ";
    EXPECT_FALSE(index.CanOK());
}

TEST_F(PlaceIndexDialogModel, OptionsThatDependOnOthers) {
    // The first three values are set, the last three expected. InfoOnly and the info page links
    // depend on ShowInfo. The map options need links on some page that is really made: IndexLinks,
    // or ShowInfo together with InfoLinks. So false, false, true leaves them disabled, because a
    // ticked InfoLinks has no effect without info pages.
    const struct {
        bool ShowInfo, IndexLinks, InfoLinks;
        bool InfoOnly, InfoLinksEnabled, MapOptions;
    } cases[] = {
        {true, false, true, true, true, true},     {true, false, false, true, true, false},
        {false, false, true, false, false, false}, {false, true, false, false, false, true},
        {true, true, false, true, true, true},
    };
    // One model serves all rows, which works because each row sets all three options that the
    // results depend on.
    Model& index = Load("<item t='Place Index'><title>P</title></item>");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ShowInfo << c.IndexLinks << c.InfoLinks);
        index.PlaceIndex().Options[Model::ShowInfo] = c.ShowInfo;
        index.PlaceIndex().Options[Model::IndexPageMapLinks] = c.IndexLinks;
        index.PlaceIndex().Options[Model::InfoPageMapLinks] = c.InfoLinks;
        EXPECT_EQ(index.OptionEnabled(Model::InfoOnly), c.InfoOnly);
        EXPECT_EQ(index.OptionEnabled(Model::InfoPageMapLinks), c.InfoLinksEnabled);
        EXPECT_EQ(index.OptionEnabled(Model::OnlyWithLatLong), c.MapOptions);
        EXPECT_EQ(index.OptionEnabled(Model::UseIconForLinks), c.MapOptions);
        EXPECT_EQ(index.SitesEnabled(), c.MapOptions);
        // The links on the index page depend on no other option, so this one stays enabled in
        // every row.
        EXPECT_TRUE(index.OptionEnabled(Model::IndexPageMapLinks));
    }
}

TEST_F(PlaceIndexDialogModel, OkWritesEveryValueInOrder) {
    // The item mixes a ticked level, an unknown element and a site that is no longer offered, to
    // show which of them OK changes, keeps or moves.
    Model& index = Load("<item t='Place Index' id='ui3'><item t='Text'/><title>Old</title>"
                        "<url>places</url><l0>1</l0><keep>x</keep><sites><choice>Retired</choice>"
                        "<choice>Bing</choice></sites><root-item>1</root-item></item>");
    index.Frame().Title = "Where they lived";
    index.Frame().Url = "where";
    index.Frame().Menu = "SideBar";
    index.Frame().Image = "home";
    index.Frame().Enabled = false;
    index.PlaceIndex().Description = "one\r\ntwo";
    // Clears the loaded level 0 before level 5 is ticked. Only these two differ from the stored
    // state, so the result has "l0" as 0 and "l5" as 1 and no element for the other levels.
    index.PlaceIndex().Levels = {};
    index.PlaceIndex().Levels[5] = true;
    index.PlaceIndex().MasterFormat = "By Subfields";
    // Turns all options off. The first four count as off when missing, so they need no element,
    // but the last five count as on, and each of them must be written as 0 to take effect.
    index.PlaceIndex().Options = {};
    // Disabled options keep their ticks.
    index.PlaceIndex().Options[Model::InfoOnly] = true;
    // Site 0 is Google. Bing was ticked on loading, so both are written in the offered order,
    // whatever their order in the stored item.
    index.PlaceIndex().Sites[0].Ticked = true;
    index.OK();
    EXPECT_EQ(index.ReturnCode(), CItemDialogModel::ReturnOK);
    // The changed values only, each in its place; a site quorvel.ini no longer names is kept
    // after the offered ones.
    EXPECT_EQ(Saved(), "<item t=\"Place Index\" id=\"ui3\"><item t=\"Text\"/>"
                       "<title>Where they lived</title><url>where</url><menu>SideBar</menu>"
                       "<image>home</image><description>one&#13;\ntwo</description><l0>0</l0>"
                       "<l5>1</l5><master-format>By Subfields</master-format>"
                       "<info-only>1</info-only><use-place-style>0</use-place-style>"
                       "<index-page-map-links>0</index-page-map-links>"
                       "<info-page-map-links>0</info-page-map-links>"
                       "<only-with-latlong>0</only-with-latlong>"
                       "<use-icon-for-links>0</use-icon-for-links><keep>x</keep>"
                       "<sites><choice>Google</choice><choice>Bing</choice>"
                       "<choice>Retired</choice></sites></item>");
}

TEST_F(PlaceIndexDialogModel, NewItemAndCancel) {
    Model& index =
        LoadNew("<item t='Place Index'><title>Places</title><root-item>1</root-item></item>");
    index.OK();
    // A new item has no stored values to compare with, so everything is written, including levels
    // and options that are 0 and the empty description and sites. The values match the tick
    // strings "0010110000" and "110010111" of the loading test.
    EXPECT_EQ(Saved(), "<item t=\"Place Index\"><title>Places</title><enabled>1</enabled>"
                       "<url>ui07</url><menu>MenuBar</menu><image>places</image><description/>"
                       "<l0>0</l0><l1>0</l1><l2>1</l2><l3>0</l3><l4>1</l4><l5>1</l5><l6>0</l6>"
                       "<l7>0</l7><l8>0</l8><l9>0</l9><master-format>By Places</master-format>"
                       "<static-indent>1</static-indent><show-info>1</show-info>"
                       "<info-only>0</info-only><show-excluded>0</show-excluded>"
                       "<use-place-style>1</use-place-style>"
                       "<index-page-map-links>0</index-page-map-links>"
                       "<info-page-map-links>1</info-page-map-links>"
                       "<only-with-latlong>1</only-with-latlong>"
                       "<use-icon-for-links>1</use-icon-for-links><sites/></item>");

    Model& other = Load("<item t='Place Index'><title>P</title><url>p</url></item>");
    // The text is taken after loading and before the edit, so it shows that neither loading nor
    // Cancel changes the item.
    const std::string before = Saved();
    other.Frame().Title = "Changed";
    other.Cancel();
    EXPECT_EQ(other.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

} // namespace
