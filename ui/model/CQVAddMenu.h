#pragma once

#include <string>
#include <vector>

class CQVDFile;

// One entry of the main window's Add menu: which item it adds and with what starting values.
struct AddMenuEntry {
    // The sub-menu the entry sits in.
    enum class Group { Top, Chart, Link, ContentItem };

    const char* Control; // the control name, "mnuAddCharts(0)" for an entry of an array
    Group Menu;
    const char* Caption; // "&" marks the access key
    const char* ItemType;
    const char* ItemSubType;
    // The property whose value at the moment of the click becomes the title; "" for none.
    const char* TitleProperty;
    const char* URL;
    const char* Image;
};

// What one click of an Add menu entry asks the add routine for.
struct AddItemRequest {
    std::string ListKey;
    std::string ItemType, ItemSubType, Title, URL, Image;
};

// The Add menu: one entry per item type that the user can put into the site's item list, in
// display order, grouped into a chart, a link and a content-item sub-menu. Every entry adds
// to "User Items.Items", inside a selected custom page, just after another selected item, or
// else at the end of the list; the
// entries have no state of their own, and the whole menu is enabled by the window's command
// state (only while a file that names a TMG project is open, never during a build).
class CQVAddMenu {
public:
    static constexpr const char* ListKey = "User Items.Items";
    static constexpr const char* ChartCaption = "&Chart";
    static constexpr const char* LinkCaption = "&Link";
    static constexpr const char* ContentItemCaption = "C&ontent Item";

    static const std::vector<AddMenuEntry>& Entries();
    // The entry of a control name; nullptr when there is none.
    static const AddMenuEntry* Find(const std::string& control);
    // The request of an entry, its title read from the site now (so a locked link carries
    // the site's own wording in its language).
    static AddItemRequest Request(const AddMenuEntry& entry, const CQVDFile& site);
};
