/*
 * Checks the table behind the Add menu and the requests made from it. Each entry ties a control
 * name to a submenu, a caption and an item type with its subtype; Find looks an entry up by
 * control name, and Request combines it with the current wording of a site. The item types are
 * also run through the item factory, so table and factory have to be changed together.
 */
#include "ui/model/CQVAddMenu.h"

#include "items/CQVUserItemFactory.h"
#include "ui/model/CQVUserItemCommands.h"

#include "tests/ui_model/SampleSiteDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

TEST(AddMenu, HoldsOneEntryPerItemTypeInItsSubMenus) {
    const auto& entries = CQVAddMenu::Entries();
    ASSERT_EQ(entries.size(), 35u);
    std::set<std::string> controls;
    std::map<AddMenuEntry::Group, int> perGroup;
    for (const AddMenuEntry& entry : entries) {
        // insert reports false for a name already present. Find goes by this name, so a duplicate
        // would make the lookup ambiguous.
        EXPECT_TRUE(controls.insert(entry.Control).second) << entry.Control;
        ++perGroup[entry.Menu];
    }
    // The four groups add up to the whole table: 11 + 5 + 15 + 4 = 35. A new entry changes one of
    // these counts and the total above.
    EXPECT_EQ(perGroup[AddMenuEntry::Group::Chart], 11);
    EXPECT_EQ(perGroup[AddMenuEntry::Group::Link], 5);
    EXPECT_EQ(perGroup[AddMenuEntry::Group::ContentItem], 15);
    EXPECT_EQ(perGroup[AddMenuEntry::Group::Top], 4);
    // Index i of the chart array gives subtype i, whatever the caption looks like.
    const char* const charts[] = {"Descendant",
                                  "Indented Descendant",
                                  "DNA",
                                  "MultRel",
                                  "Pedigree (Comp)",
                                  "Indented Pedigree",
                                  "Pedigree (Wide)",
                                  "Pedigree (Paged)",
                                  "Relationship",
                                  "Timeline",
                                  "VCF"};
    for (int index = 0; index < 11; ++index) {
        // The index is part of the control name, as in "mnuAddCharts(5)".
        const AddMenuEntry* entry = CQVAddMenu::Find("mnuAddCharts(" + std::to_string(index) + ")");
        ASSERT_TRUE(entry) << index;
        EXPECT_STREQ(entry->ItemType, "Chart");
        EXPECT_STREQ(entry->ItemSubType, charts[index]);
    }
    // Caption and subtype are worded differently: entry 5 reads "Pedigree Chart (Indented)" in the
    // menu but has the subtype "Indented Pedigree".
    EXPECT_STREQ(CQVAddMenu::Find("mnuAddCharts(5)")->Caption, "P&edigree Chart (Indented)...");
    EXPECT_EQ(CQVAddMenu::Find("mnuAddNothing"), nullptr);
}

TEST(AddMenu, EveryEntryNamesAnItemTheFactoryMakes) {
    SampleSiteDocument sample;
    UserItemServices services;
    // The site is a member of sample, so the shared pointer gets a deleter that does nothing; a
    // normal one would delete memory it does not own. sample is declared first and therefore
    // outlives services.
    services.Site = std::shared_ptr<CQVDFile>(&sample.Site, [](CQVDFile*) {});
    for (const AddMenuEntry& entry : CQVAddMenu::Entries())
        EXPECT_TRUE(UserItems_New(entry.ItemType, entry.ItemSubType, services)) << entry.Control;
}

TEST(AddMenu, RequestsTakeTheirTitleFromTheSiteAtTheClick) {
    SampleSiteDocument sample;
    CQVDFile& site = sample.Site;
    site.SetValue("Page Strings.Master Index Name", "Register");
    site.SetValue("Place Strings.Place Master Index Name", "Places");

    struct Case {
        const char* control;
        AddItemRequest expected;
    };
    // Only some entries take a title from the site. "mnuAddLinks(1)" picks up "Register" set above
    // and has a fixed address and graphic, the place index has a graphic but no address, and the
    // last two leave title, address and graphic empty.
    const Case cases[] = {
        {"mnuAddLinks(1)",
         {"User Items.Items", "Link", "Locked", "Register", "master_index", "masterindex"}},
        {"mnuAddPlaceIndex", {"User Items.Items", "Place Index", "", "Places", "", "places"}},
        {"mnuAddLinks(2)", {"User Items.Items", "Person Link", "", "", "", ""}},
        {"mnuAddText", {"User Items.Items", "Text", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        const AddItemRequest request = CQVAddMenu::Request(*CQVAddMenu::Find(c.control), site);
        EXPECT_EQ(request.ListKey, c.expected.ListKey) << c.control;
        EXPECT_EQ(request.ItemType, c.expected.ItemType) << c.control;
        EXPECT_EQ(request.ItemSubType, c.expected.ItemSubType) << c.control;
        EXPECT_EQ(request.Title, c.expected.Title) << c.control;
        EXPECT_EQ(request.URL, c.expected.URL) << c.control;
        EXPECT_EQ(request.Image, c.expected.Image) << c.control;
    }
    // An empty wording gives no title; the address and the graphic stay.
    site.SetValue("Page Strings.Surname Index Name", "");
    // The request is made after the change and must show it, so a title may not be kept from an
    // earlier read.
    const AddItemRequest surnames = CQVAddMenu::Request(*CQVAddMenu::Find("mnuAddLinks(4)"), site);
    EXPECT_EQ(surnames.Title, "");
    EXPECT_EQ(surnames.URL, "surname_index");
    EXPECT_EQ(surnames.Image, "surnameindex");
}
