#pragma once

#include "items/CQVUFormItem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The "ID Lookup" user item: a form on a custom page that leads from a person's reference ID
// to the person's page. Its part of the page is the form from the program folder's
// "Scripts/Search/idlookup.htm" in a division named by the item's id; each item adds a ready
// script that makes its lookup object ("qv.o" + id) with the table from reference ID to
// person page of everyone on the site. The table travels inside the page.
class CQVUIdLookup : public CQVUFormItem {
public:
    static constexpr const char* TemplatePath = "Scripts/Search/idlookup.htm";

    // The people of the site as the lookup table needs them.
    using People = IdLookupPeople;

    CQVUIdLookup(UserItemServices services, People people);

    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    // Links the search style sheet (once per page) and adds the item's ready script.
    void AddLookupScript(XmlNode item, CScriptPage& page);
    // The ready script of the item: its object with its table.
    std::string LookupScript(XmlNode item);
    // "\"refId\":[group,page]" for every person on the site, separated by ","; made on first
    // use, as every item of every page carries the same table.
    const std::string& LookupTable();
    // True for a name that may follow "." in a script (letters, digits, "_" and "$", not first
    // a digit).
    static bool IsIdentifier(std::string_view text);

private:
    People m_people;
};
