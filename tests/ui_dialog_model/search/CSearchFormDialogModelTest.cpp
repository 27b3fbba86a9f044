#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/search/CSearchFormDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SearchFormDialogModel : public ::testing::Test {
protected:
    SearchFormDialogModel() {
        context.SharedSettings = [this](const std::string& path) {
            EXPECT_EQ(path, "/values/misc/search-index");
            return site.Root().FirstChildElement("misc").FirstChildElement("search-index");
        };
        context.SaveSharedSettings = [this](const std::string&,
                                            const std::map<std::string, std::string>& values) {
            saved = values;
        };
    }
    CSearchFormDialogModel& Load(const std::string& itemXml, const std::string& siteXml,
                                 bool isNew = false) {
        site = XmlDoc::FromString(siteXml, "site");
        document = isNew ? NewItemDocument(itemXml) : LinkItemDocument(itemXml);
        model = std::make_unique<CSearchFormDialogModel>(context);
        model->SetItem(LinkItem(document));
        return *model;
    }
    std::string Saved() const { return XmlDoc::OuterXml(LinkItem(document)); }

    ItemDialogContext context;
    XmlDoc site;
    std::map<std::string, std::string> saved;
    XmlDoc document;
    std::unique_ptr<CSearchFormDialogModel> model;
};

TEST_F(SearchFormDialogModel, NewItemShowsStartingValues) {
    CSearchFormDialogModel& search = Load("<item t='Search'/>", "<values/>", true);
    EXPECT_TRUE(search.Frame().Enabled);
    EXPECT_EQ(search.Search().MaxPages, "10");
    EXPECT_EQ(search.Search().PerPage, "50");
    EXPECT_EQ(search.Search().Method, "Basic");
    EXPECT_TRUE(search.Search().ShowMethod);
    EXPECT_FALSE(search.Search().MatchDiacritics);
    EXPECT_TRUE(search.Shared().NonPrimary);
    EXPECT_FALSE(search.Shared().ShowExcludedPlaces);
    EXPECT_FALSE(search.CanOK());
    search.Frame().Title = " ";
    EXPECT_TRUE(search.CanOK());
}

TEST_F(SearchFormDialogModel, EditThenOkKeepsTheUserClass) {
    CSearchFormDialogModel& search =
        Load("<item t='Search' id='ui7'><title>Find</title><user-class>wide</user-class>"
             "<method>Odd</method></item>",
             "<values><misc><search-index non-primary='0' spouses='1' parents='0' places='0' "
             "show-excluded-places='1'/></misc></values>");
    EXPECT_EQ(search.Search().Method, "Odd");
    EXPECT_FALSE(search.Shared().NonPrimary);
    EXPECT_FALSE(search.Shared().Places);
    EXPECT_FALSE(search.PlaceOptionsEnabled());
    // The search page matches diacritics unless the form says otherwise.
    EXPECT_TRUE(search.Search().MatchDiacritics);
    search.Frame().Enabled = false;
    search.Search().PerPage = "25";
    search.Search().MatchDiacritics = false;
    search.Search().HelpText = "Type\r\na name";
    search.Shared().Places = true;
    search.OK();
    EXPECT_EQ(Saved(), "<item t=\"Search\" id=\"ui7\"><title>Find</title><per-page>25</per-page>"
                       "<user-class>wide</user-class><method>Odd</method>"
                       "<match-diacritics>0</match-diacritics>"
                       "<help-text>Type&#13;\na name</help-text></item>");
    EXPECT_EQ(saved, (std::map<std::string, std::string>{{"non-primary", "0"},
                                                         {"spouses", "1"},
                                                         {"parents", "0"},
                                                         {"places", "1"},
                                                         {"show-excluded-places", "1"}}));
}

TEST_F(SearchFormDialogModel, CancelAndOkWithoutAChangeWriteNothing) {
    const std::string item = "<item t=\"Search\"><title>Find</title></item>";
    CSearchFormDialogModel& search = Load(item, "<values/>");
    search.Shared().Spouses = false;
    search.Cancel();
    EXPECT_EQ(Saved(), item);
    EXPECT_TRUE(saved.empty());

    // Before this was fixed OK wrote the shared settings into a site that had none.
    Load(item, "<values><misc/></values>").OK();
    EXPECT_EQ(Saved(), item);
    EXPECT_TRUE(saved.empty());
}

} // namespace
