/*
 * Builds the rows of item types offered for one item list and holds the user's answer. AddItems
 * picks the rows by list key, each carrying a type, a subtype and, for fixed links, a preset
 * title, URL and image. Select copies a row into the answer, and OK or Cancel then sets its return
 * code.
 */
#include "ui/dialogs/CUserItemTypeChooser.h"

void CUserItemTypeChooser::AddItems(const std::string& listKey, const SettingValue& setting) {
    // Without a setting callback the fixed links get empty titles.
    auto value = [&setting](const char* name) { return setting ? setting(name) : std::string(); };
    if (listKey == "Person Entry.Sections") {
        m_helpPage = "secpersonentry.htm";
        Add("Tag Group", "Tag Group", "", true);
        Add("Person Entry Text", "Person Section", "lit");
        Add("Person Entry Clear", "Person Section", "clr");
    } else if (listKey == "List of People.Items") {
        m_helpPage = "userlop.htm";
        Add("Person Field", "person-field", "", true);
        Add("Event Field(s)", "events");
        Add("Spacer", "spacer");
    } else if (listKey == "User Items.Items") {
        m_helpPage = "secuseritems.htm";
        Add("Charts - Descendant Chart (Box)", "Chart", "Descendant");
        Add("Charts - Descendant Chart (Indented)", "Chart", "Indented Descendant");
        Add("Charts - DNA Overlay Chart", "Chart", "DNA");
        Add("Charts - Multiple Relationship Chart", "Chart", "MultRel");
        Add("Charts - Pedigree Chart (Compressed)", "Chart", "Pedigree (Comp)");
        Add("Charts - Pedigree Chart (Paged)", "Chart", "Pedigree (Paged)");
        Add("Charts - Pedigree Chart (Wide)", "Chart", "Pedigree (Wide)");
        Add("Charts - Pedigree Chart (Indented)", "Chart", "Indented Pedigree");
        Add("Charts - Relationship Chart", "Chart", "Relationship");
        Add("Charts - Timeline Chart", "Chart", "Timeline");
        Add("Charts - VCF Chart", "Chart", "VCF");
        Add("Indexes - Custom Index", "Custom Index");
        Add("Indexes - Place Index", "Place Index");
        // Preselected although it is not first: the 11 chart and 2 index rows before it make this
        // row 13, counted from 0.
        Add("Links - Link", "Link", "", true);
        AddFixedLink("Links - Main Page", value("Page Strings.Main Page Name"), "index", "home");
        AddFixedLink("Links - Master Index", value("Page Strings.Master Index Name"),
                     "master_index", "masterindex");
        Add("Links - Pedigree Link", "Pedigree Link");
        Add("Links - Person Link", "Person Link");
        AddFixedLink("Links - Surname Index", value("Page Strings.Surname Index Name"),
                     "surname_index", "surnameindex");
        Add("Other - Exhibit Gallery", "Exhibit Gallery");
        Add("Other - Custom Page", "SubPage");
        Add("Content Item - Calendar", "Calendar");
        Add("Content Item - DNA Grid", "DNA");
        Add("Content Item - Heading", "Heading");
        Add("Content Item - Icon Description", "Icon Description");
        Add("Content Item - ID Lookup Form", "ID Lookup");
        Add("Content Item - Image Gallery", "Image Gallery");
        Add("Content Item - List of People", "LoP");
        Add("Content Item - List Type", "List Type");
        Add("Content Item - Map", "Map");
        Add("Content Item - Picture", "Picture");
        Add("Content Item - RSS Feed", "RSS Feed");
        Add("Content Item - Search", "Search");
        Add("Content Item - Slideshow", "SlideShow");
        Add("Content Item - Table Row", "Row");
        Add("Content Item - Text", "Text");
    }
}

void CUserItemTypeChooser::Select(int32_t row) {
    // A row outside the list, such as -1 or any row while the list is empty, leaves the earlier
    // selection and answer in place.
    if (row < 0 || row >= static_cast<int32_t>(m_rows.size()))
        return;
    m_selected = row;
    // The row's values carry a ReturnCode of their own, so the current code is saved and put back
    // around the copy.
    const int16_t code = m_info.ReturnCode;
    m_info = m_rows[static_cast<std::size_t>(row)].Values;
    m_info.ReturnCode = code;
}

void CUserItemTypeChooser::Cancel() {
    m_info.ReturnCode = 2;
    // Only the type is emptied; the selected row and the answer's other values stay as they were.
    m_info.ItemType.clear();
}

void CUserItemTypeChooser::Add(const char* label, const char* t, const char* st, bool preselected) {
    Row row{label, {}};
    row.Values.ItemType = t;
    row.Values.ItemSubType = st;
    m_rows.push_back(std::move(row));
    // The new row is the last one, so with three rows its index is 2. Select copies the values at
    // this moment, so type and subtype have to be set before it.
    if (preselected)
        Select(static_cast<int32_t>(m_rows.size()) - 1);
}

void CUserItemTypeChooser::AddFixedLink(const char* label, const std::string& title,
                                        const char* url, const char* image) {
    // The row is completed after Add, which works because it is not preselected: Select would have
    // copied it without title, URL and image.
    Add(label, "Link", "Locked");
    CQVUserItemTypeInfo& values = m_rows.back().Values;
    values.ItemTitle = title;
    values.ItemURL = url;
    values.ItemImage = image;
}
