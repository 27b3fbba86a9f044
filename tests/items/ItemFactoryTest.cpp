#include "tests/items/ItemTestSupport.h"

#include "items/CQVUCalendar.h"
#include "items/CQVUChartMultiple.h"
#include "items/CQVUChartRelationship.h"
#include "items/CQVUChartTimeline.h"
#include "items/CQVUChartVCF.h"
#include "items/CQVUCustomIndex.h"
#include "items/CQVUDna.h"
#include "items/CQVUExhibitGallery.h"
#include "items/CQVUFlagIcon.h"
#include "items/CQVUHeading.h"
#include "items/CQVUIconDescription.h"
#include "items/CQVUIdLookup.h"
#include "items/CQVUImageGallery.h"
#include "items/CQVULink.h"
#include "items/CQVUListType.h"
#include "items/CQVULoP.h"
#include "items/CQVUMap.h"
#include "items/CQVUPedigreeLink.h"
#include "items/CQVUPersonLink.h"
#include "items/CQVUPicture.h"
#include "items/CQVUPlaceIndex.h"
#include "items/CQVURssFeed.h"
#include "items/CQVUSettingsItem.h"
#include "items/CQVUSiteSearch.h"
#include "items/CQVUSlideShow.h"
#include "items/CQVUSubPage.h"
#include "items/CQVUTableRow.h"
#include "items/CQVUTagGroup.h"
#include "items/CQVUText.h"
#include "items/CQVUserItemFactory.h"
#include "narrative/CQVUPersonSection.h"
#include "platform/base/QVError.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace {

struct TypeCase {
    const char* T;
    const char* St;
    std::type_index Class;
    int32_t ContentType;
    bool IgnoreEmpty;
};

// Every type of the item-type table, with the content type of an item without "item-class".
const TypeCase TypeCases[] = {
    {"Calendar", "", typeid(CQVUCalendar), 1, true},
    {"Chart", "Descendant", typeid(CQVUChartMultiple), 7, true},
    {"Chart", "Indented Descendant", typeid(CQVUChartMultiple), 7, true},
    {"Chart", "Pedigree (Comp)", typeid(CQVUChartMultiple), 7, true},
    {"Chart", "Pedigree (Wide)", typeid(CQVUChartMultiple), 7, true},
    {"Chart", "Pedigree (Paged)", typeid(CQVUChartMultiple), 7, true},
    {"Chart", "Indented Pedigree", typeid(CQVUChartMultiple), 7, true},
    {"Chart", "DNA", typeid(CQVUChartMultiple), 7, true},
    {"Chart", "MultRel", typeid(CQVUChartMultiple), 7, true},
    {"Chart", "Relationship", typeid(CQVUChartRelationship), 7, true},
    {"Chart", "Timeline", typeid(CQVUChartTimeline), 7, true},
    {"Chart", "VCF", typeid(CQVUChartVCF), 7, true},
    {"Custom Index", "2", typeid(CQVUCustomIndex), 7, true},
    {"DNA", "", typeid(CQVUDna), 15, true},
    {"Exhibit Gallery", "", typeid(CQVUExhibitGallery), 7, true},
    {"Flag Event", "", typeid(CQVUSettingsItem), 0, false},
    {"Heading", "", typeid(CQVUHeading), 15, true},
    {"Icon Description", "", typeid(CQVUIconDescription), 6, true},
    {"Icon Flag", "", typeid(CQVUFlagIcon), 0, false},
    {"ID Lookup", "", typeid(CQVUIdLookup), 15, true},
    {"Image Gallery", "", typeid(CQVUImageGallery), 4, true},
    {"Link", "Locked", typeid(CQVULink), 7, true},
    {"Link", "", typeid(CQVULink), 7, true},
    {"List Type", "", typeid(CQVUListType), 8, false},
    {"LoP", "", typeid(CQVULoP), 15, true},
    {"Map", "", typeid(CQVUMap), 9, true},
    {"Pedigree Link", "", typeid(CQVUPedigreeLink), 7, true},
    {"Person Link", "", typeid(CQVUPersonLink), 7, true},
    {"Person Section", "lit", typeid(CQVUPersonSection), 0, false},
    {"Picture", "", typeid(CQVUPicture), 10, true},
    {"Place Index", "", typeid(CQVUPlaceIndex), 7, true},
    {"Row", "", typeid(CQVUTableRow), 13, true},
    {"RSS Feed", "", typeid(CQVURssFeed), 11, true},
    {"Search", "", typeid(CQVUSiteSearch), 15, true},
    {"SlideShow", "", typeid(CQVUSlideShow), 12, true},
    {"SubPage", "Main Page", typeid(CQVUSubPage), 7, true},
    {"Tag Group", "", typeid(CQVUTagGroup), 0, false},
    {"Text", "", typeid(CQVUText), 15, true},
    {"Web Font", "", typeid(CQVUSettingsItem), 0, false},
};

TEST(ItemFactory, EveryTypeGivesItsClassContentTypeAndEmptyRule) {
    ItemMarkup markup;
    const UserItemServices services;
    for (const TypeCase& c : TypeCases) {
        SCOPED_TRACE(std::string(c.T) + "." + c.St);
        std::unique_ptr<IUserItem> item = UserItems_New(c.T, c.St, services);
        ASSERT_NE(item, nullptr);
        const IUserItem& object = *item;
        EXPECT_EQ(std::type_index(typeid(object)), c.Class);
        EXPECT_EQ(item->ContentType(markup.Item("<item/>")), c.ContentType);
        EXPECT_EQ(item->IgnoreEmptyContent(), c.IgnoreEmpty);
        // No dialogs without the window: an edit is cancelled, an addition may go ahead
        // (except the imported chart, which has no import to run).
        EXPECT_EQ(item->ShowDialog(markup.Item("<item/>")), IUserItem::DialogCancel);
        const int32_t preAdd = std::string(c.St) == "VCF" ? IUserItem::DialogCancel : 0;
        EXPECT_EQ(item->PreAddDialog(markup.Item("<item/>")), preAdd);
    }
}

TEST(ItemFactory, UnknownTypeRaisesWithTypeAndSubtype) {
    const UserItemServices services;
    const struct {
        const char* T;
        const char* St;
        const char* Description;
    } cases[] = {
        {"Nonsense", "x", "Unrecognized type: Nonsense.x"},
        // Types are compared with their letter case.
        {"chart", "", "Unrecognized type: chart."},
        {"text", "", "Unrecognized type: text."},
        {"", "", "Unrecognized type: ."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        try {
            UserItems_New(c.T, c.St, services);
            ADD_FAILURE() << "no error";
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), -1);
            EXPECT_EQ(error.Description(), c.Description);
            EXPECT_EQ(error.Source(), "UserItems_New");
        }
    }
}

// Adding a Visual Chartform chart runs the window's import on the new item; the addition goes
// ahead only when the import succeeded.
TEST(ItemFactory, VcfChartIsAddedOnlyAfterItsImport) {
    ItemMarkup markup;
    UserItemServices services;
    bool imports = false;
    std::vector<std::string> importedInto;
    services.ImportVcfChart = [&](XmlNode item) {
        importedInto.push_back(XmlDoc::Attr(item, "id"));
        return imports;
    };
    auto chart = UserItems_New("Chart", "VCF", services);
    EXPECT_EQ(chart->PreAddDialog(markup.Item("<item id=\"ui7\"/>")), IUserItem::DialogCancel);
    imports = true;
    EXPECT_EQ(chart->PreAddDialog(markup.Item("<item id=\"ui8\"/>")), IUserItem::DialogOK);
    EXPECT_EQ(importedInto, (std::vector<std::string>{"ui7", "ui8"}));
}

// A chart of an unknown kind has no object and is no error of the factory: its callers log
// and skip it.
TEST(ItemFactory, ChartOfUnknownKindGivesNoObject) {
    const UserItemServices services;
    for (const char* st : {"", "descendant", "Fan", "Pedigree"}) {
        SCOPED_TRACE(st);
        EXPECT_EQ(UserItems_New("Chart", st, services), nullptr);
    }
}

TEST(ItemFactory, NewByNodeReadsTypeAndSubtype) {
    ItemMarkup markup;
    const UserItemServices services;
    auto row = UserItems_NewByNode(markup.Item("<item t=\"Row\" id=\"ui1\"/>"), services);
    EXPECT_NE(dynamic_cast<CQVUTableRow*>(row.get()), nullptr);
    auto chart = UserItems_NewByNode(markup.Item("<item t=\"Chart\" st=\"VCF\"/>"), services);
    EXPECT_NE(dynamic_cast<CQVUChartVCF*>(chart.get()), nullptr);
    EXPECT_THROW(UserItems_NewByNode(markup.Item("<item/>"), services), QVError);
}

TEST(ItemFactory, DnaAndMultipleRelationshipChartsGetTheDnaFolder) {
    UserItemServices services;
    services.ProgramFolder = "/opt/quorvel";
    const struct {
        const char* St;
        const char* Folder;
    } cases[] = {
        {"DNA", "/opt/quorvel/Scripts/DNA"},
        {"MultRel", "/opt/quorvel/Scripts/DNA"},
        {"Pedigree (Paged)", ""},
        {"Descendant", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.St);
        auto item = UserItems_New("Chart", c.St, services);
        auto* chart = dynamic_cast<CQVUChartMultiple*>(item.get());
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->DnaFolder().string(), c.Folder);
    }
    auto table = UserItems_New("DNA", "", services);
    EXPECT_EQ(dynamic_cast<CQVUDna&>(*table).DnaFolder().string(), "/opt/quorvel/Scripts/DNA");
}

TEST(ItemFactory, ChartContentTypeFollowsItemClass) {
    ItemMarkup markup;
    const UserItemServices services;
    const struct {
        const char* St;
        const char* Children;
        int32_t ContentType;
    } cases[] = {
        {"Descendant", "", 7},
        {"Descendant", "<item-class>Page Item</item-class>", 7},
        {"Descendant", "<item-class>Content Item</item-class>", 2},
        {"Relationship", "<item-class>Anything</item-class>", 2},
        {"VCF", "<item-class></item-class>", 2},
        // A timeline is always a page of its own.
        {"Timeline", "<item-class>Content Item</item-class>", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.St) + " " + c.Children);
        auto item = UserItems_New("Chart", c.St, services);
        EXPECT_EQ(item->ContentType(markup.Item(std::string("<item>") + c.Children + "</item>")),
                  c.ContentType);
    }
}

// Every ID lookup item of a build carries the same table of the whole site: the factory's
// fresh objects make it once.
TEST(ItemFactory, IdLookupItemsOfOneBuildShareTheirTable) {
    int32_t asked = 0;
    auto people = std::make_shared<IdLookupPeople>();
    people->Numbers = {1, 2};
    people->IsIncluded = [](int32_t) { return true; };
    people->RefID = [&asked](int32_t perNo) {
        ++asked;
        return perNo * 10;
    };
    people->PageParameters = [](int32_t perNo) { return "," + std::to_string(perNo); };
    UserItemServices services;
    services.LookupPeople = people;
    for (int pass = 0; pass < 3; ++pass) {
        auto item = UserItems_New("ID Lookup", "", services);
        auto* lookup = dynamic_cast<CQVUIdLookup*>(item.get());
        ASSERT_NE(lookup, nullptr);
        EXPECT_EQ(lookup->LookupTable(), "\"10\":[,1],\"20\":[,2]");
    }
    EXPECT_EQ(asked, 2);
}

} // namespace
