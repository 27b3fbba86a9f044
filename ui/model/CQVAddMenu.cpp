/*
 * Holds the Add menu as one constant table and turns a chosen row into the values for a new item.
 * A caller can list the rows with Entries, look one up by control name with Find and pass it to
 * Request, which joins the row's fixed texts with a title read from the site. The table does not
 * change once built, so pointers and references to its rows stay good while the program runs.
 * Nothing is added to the site here: Request only reads it and leaves the adding to its caller.
 */
#include "ui/model/CQVAddMenu.h"

#include "sitedef/CQVDFile.h"

namespace {

using Group = AddMenuEntry::Group;

// The chart entries share one array of controls whose index is the position in this list.
const std::vector<AddMenuEntry> MenuEntries = {
    {"mnuAddCharts(0)", Group::Chart, "&Descendant Chart (Box)...", "Chart", "Descendant", "", "",
     ""},
    {"mnuAddCharts(1)", Group::Chart, "Descendant Chart (&Indented)...", "Chart",
     "Indented Descendant", "", "", ""},
    {"mnuAddCharts(2)", Group::Chart, "D&NA Overlay Chart...", "Chart", "DNA", "", "", ""},
    {"mnuAddCharts(3)", Group::Chart, "&Multiple Relationship...", "Chart", "MultRel", "", "", ""},
    {"mnuAddCharts(4)", Group::Chart, "Pedigree Chart (&Compressed)...", "Chart", "Pedigree (Comp)",
     "", "", ""},
    {"mnuAddCharts(5)", Group::Chart, "P&edigree Chart (Indented)...", "Chart", "Indented Pedigree",
     "", "", ""},
    {"mnuAddCharts(6)", Group::Chart, "Pedigree Chart (&Wide)...", "Chart", "Pedigree (Wide)", "",
     "", ""},
    {"mnuAddCharts(7)", Group::Chart, "Pedigree Chart (&Paged)...", "Chart", "Pedigree (Paged)", "",
     "", ""},
    {"mnuAddCharts(8)", Group::Chart, "&Relationship Chart...", "Chart", "Relationship", "", "",
     ""},
    {"mnuAddCharts(9)", Group::Chart, "&Timeline Chart...", "Chart", "Timeline", "", "", ""},
    {"mnuAddCharts(10)", Group::Chart, "&VCF Chart...", "Chart", "VCF", "", "", ""},
    {"mnuAddCustomIndex", Group::Top, "Custom &Index...", "Custom Index", "", "", "", ""},
    {"mnuAddExhibitGallery", Group::Top, "&Exhibit Gallery...", "Exhibit Gallery", "", "", "", ""},
    {"mnuAddLinks(0)", Group::Link, "&Link...", "Link", "", "", "", ""},
    {"mnuAddLinks(1)", Group::Link, "Master &Index", "Link", "Locked",
     "Page Strings.Master Index Name", "master_index", "masterindex"},
    {"mnuAddLinks(2)", Group::Link, "&Person...", "Person Link", "", "", "", ""},
    {"mnuAddLinks(3)", Group::Link, "Pe&digree Link...", "Pedigree Link", "", "", "", ""},
    {"mnuAddLinks(4)", Group::Link, "&Surname Index", "Link", "Locked",
     "Page Strings.Surname Index Name", "surname_index", "surnameindex"},
    {"mnuAddPlaceIndex", Group::Top, "&Place Index...", "Place Index", "",
     "Place Strings.Place Master Index Name", "", "places"},
    {"mnuAddSubPage", Group::Top, "Custom Pa&ge...", "SubPage", "", "", "", ""},
    {"mnuAddCalendar", Group::ContentItem, "&Calendar...", "Calendar", "", "", "", ""},
    {"mnuAddDNA", Group::ContentItem, "&DNA Grid...", "DNA", "", "", "", ""},
    {"mnuAddHeader", Group::ContentItem, "&Heading...", "Heading", "", "", "", ""},
    {"mnuAddIconDescription", Group::ContentItem, "&Icon Description...", "Icon Description", "",
     "", "", ""},
    {"mnuAddIdLookupForm", Group::ContentItem, "ID Loo&kup Form...", "ID Lookup", "", "", "", ""},
    {"mnuAddImageGallery", Group::ContentItem, "Image &Gallery...", "Image Gallery", "", "", "",
     ""},
    {"mnuAddListOfPeople", Group::ContentItem, "&List of People...", "LoP", "", "", "", ""},
    {"mnuAddListType", Group::ContentItem, "List T&ype...", "List Type", "", "", "", ""},
    {"mnuAddMap", Group::ContentItem, "&Map...", "Map", "", "", "", ""},
    {"mnuAddPicture", Group::ContentItem, "&Picture...", "Picture", "", "", "", ""},
    {"mnuAddRssFeed", Group::ContentItem, "&RSS Feed...", "RSS Feed", "", "", "", ""},
    {"mnuAddSearchForm", Group::ContentItem, "&Search...", "Search", "", "", "", ""},
    {"mnuAddSlideShow", Group::ContentItem, "SlideSh&ow...", "SlideShow", "", "", "", ""},
    {"mnuAddTableRow", Group::ContentItem, "Table Ro&w...", "Row", "", "", "", ""},
    {"mnuAddText", Group::ContentItem, "&Text...", "Text", "", "", "", ""},
};

} // namespace

// Hands out the table itself, not a copy, in the order its rows are written, so moving a row moves
// the menu entry.
const std::vector<AddMenuEntry>& CQVAddMenu::Entries() {
    return MenuEntries;
}

// Compares the whole control name, index and letter case included: "mnuAddLinks(1)" finds the
// Master Index row, while "mnuAddLinks" alone gives nullptr. The first match wins, so a new row
// needs a name of its own.
const AddMenuEntry* CQVAddMenu::Find(const std::string& control) {
    for (const AddMenuEntry& entry : MenuEntries)
        if (control == entry.Control)
            return &entry;
    return nullptr;
}

// For "mnuAddLinks(1)" the request gets type "Link", subtype "Locked", the site's value of "Page
// Strings.Master Index Name" as title, URL "master_index" and image "masterindex".
AddItemRequest CQVAddMenu::Request(const AddMenuEntry& entry, const CQVDFile& site) {
    AddItemRequest request;
    request.ListKey = ListKey;
    request.ItemType = entry.ItemType;
    request.ItemSubType = entry.ItemSubType;
    // Tests for an empty text, not for a null pointer, so a row must hold "" and never nullptr in
    // a field it leaves blank. Without a property the title stays empty.
    if (*entry.TitleProperty)
        request.Title = site.Item(entry.TitleProperty);
    request.URL = entry.URL;
    request.Image = entry.Image;
    return request;
}
