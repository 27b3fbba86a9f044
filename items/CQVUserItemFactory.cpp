/*
 * Turns a type and subtype name into a fresh item object. Charts are chosen by subtype in
 * NewChart; other types are looked up in a table that pairs each name with a maker function, where
 * the subtype plays no part. The makers share one signature, so items that need the services and
 * items that do not fit the same table. A custom page is given this factory as its way to make
 * children, so nested items take the same path.
 */
#include "items/CQVUserItemFactory.h"

#include "items/CQVUCalendar.h"
#include "items/CQVUCalendarServices.h"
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
#include "narrative/CQVUPersonSection.h"
#include "platform/base/QVError.h"
#include "sitedef/XmlDoc.h"

#include <array>
#include <string_view>

namespace {

using Maker = std::unique_ptr<IUserItem> (*)(const UserItemServices&);

// Takes the services only to fit the Maker signature and ignores them.
template <typename Item>
std::unique_ptr<IUserItem> Plain(const UserItemServices&) {
    return std::make_unique<Item>();
}

template <typename Item>
std::unique_ptr<IUserItem> WithServices(const UserItemServices& services) {
    return std::make_unique<Item>(services);
}

// A custom page makes its children through the same factory, with the same services.
std::unique_ptr<IUserItem> SubPage(const UserItemServices& services) {
    // The lambda keeps its own copy of the services, because the page calls it long after this
    // function has returned, when the reference may no longer be valid. A custom page nested in
    // this one gets its copy in the same way.
    return std::make_unique<CQVUSubPage>(
        [services](XmlNode child) { return UserItems_NewByNode(child, services); },
        services.ItemGetLink);
}

// During a build a calendar follows the site's "Database.Primary Tags Only".
std::unique_ptr<IUserItem> Calendar(const UserItemServices& services) {
    auto calendar = std::make_unique<CQVUCalendar>(services);
    calendar->PrimaryTagsOnly = services.PrimaryTagsOnly;
    return calendar;
}

std::unique_ptr<IUserItem> IdLookup(const UserItemServices& services) {
    // LookupPeople may be unset, so it is read only after the test; otherwise the item gets an
    // empty IdLookupPeople.
    return std::make_unique<CQVUIdLookup>(services, services.LookupPeople ? *services.LookupPeople
                                                                          : IdLookupPeople{});
}

// Type is matched whole and with regard to case. The views point at string literals, which live as
// long as the program.
struct TypeEntry {
    std::string_view Type;
    Maker Make;
};

// Every type but "Chart", whatever its subtype.
constexpr TypeEntry Types[] = {
    {"Custom Index", WithServices<CQVUCustomIndex>},
    {"DNA", WithServices<CQVUDna>},
    {"Exhibit Gallery", WithServices<CQVUExhibitGallery>},
    {"Flag Event", Plain<CQVUSettingsItem>},
    {"Icon Flag", Plain<CQVUFlagIcon>},
    {"Image Gallery", WithServices<CQVUImageGallery>},
    {"Heading", Plain<CQVUHeading>},
    {"Icon Description", WithServices<CQVUIconDescription>},
    {"ID Lookup", IdLookup},
    {"Link", WithServices<CQVULink>},
    {"LoP", WithServices<CQVULoP>},
    {"List Type", Plain<CQVUListType>},
    {"Calendar", Calendar},
    {"Map", WithServices<CQVUMap>},
    {"Person Section", Plain<CQVUPersonSection>},
    {"Pedigree Link", WithServices<CQVUPedigreeLink>},
    {"Person Link", WithServices<CQVUPersonLink>},
    {"Picture", WithServices<CQVUPicture>},
    {"Place Index", WithServices<CQVUPlaceIndex>},
    {"RSS Feed", WithServices<CQVURssFeed>},
    {"Search", WithServices<CQVUSiteSearch>},
    {"SlideShow", WithServices<CQVUSlideShow>},
    {"SubPage", SubPage},
    {"Row", Plain<CQVUTableRow>},
    {"Tag Group", Plain<CQVUTagGroup>},
    {"Text", Plain<CQVUText>},
    {"Web Font", Plain<CQVUSettingsItem>},
};

std::unique_ptr<IUserItem> NewChart(const std::string& st, const UserItemServices& services) {
    constexpr std::array<std::string_view, 6> plainCharts{"Descendant",       "Indented Descendant",
                                                          "Pedigree (Comp)",  "Pedigree (Wide)",
                                                          "Pedigree (Paged)", "Indented Pedigree"};
    // These kinds share one class, and the object is not told here which of them it was made for.
    for (std::string_view kind : plainCharts)
        if (st == kind)
            return std::make_unique<CQVUChartMultiple>(services);
    // The same class again, but these two kinds also get a folder before the object is handed out:
    // "Scripts/DNA" below the program folder.
    if (st == "DNA" || st == "MultRel") {
        auto chart = std::make_unique<CQVUChartMultiple>(services);
        chart->SetDnaFolder(services.ProgramFolder / "Scripts" / "DNA");
        return chart;
    }
    if (st == "Relationship")
        return std::make_unique<CQVUChartRelationship>(services);
    if (st == "Timeline")
        return std::make_unique<CQVUChartTimeline>(services);
    if (st == "VCF")
        return std::make_unique<CQVUChartVCF>(services);
    // Null instead of an exception: CQVUSubPage and CQVUserItemEditor test for it and raise errors
    // of their own, so a new caller of UserItems_New has to test as well.
    return nullptr;
}

} // namespace

std::unique_ptr<IUserItem> UserItems_New(const std::string& t, const std::string& st,
                                         const UserItemServices& services) {
    // Charts leave before the search, as "Chart" is not in the table and would end in the error
    // below.
    if (t == "Chart")
        return NewChart(st, services);
    for (const TypeEntry& entry : Types)
        if (t == entry.Type)
            return entry.Make(services);
    // A type written in another case ends here too: "text" with an empty subtype raises
    // "Unrecognized type: text.".
    throw QVError(-1, "Unrecognized type: " + t + "." + st, "UserItems_New");
}

std::unique_ptr<IUserItem> UserItems_NewByNode(XmlNode item, const UserItemServices& services) {
    return UserItems_New(XmlDoc::Attr(item, "t"), XmlDoc::Attr(item, "st"), services);
}
