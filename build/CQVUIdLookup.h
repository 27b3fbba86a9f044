#pragma once

#include "build/UserItemServices.h"
#include "sitedef/IUserItem.h"

#include <cstdint>
#include <functional>
#include <string>

// The "ID Lookup" user item: a form on a custom page that leads from a person's reference ID
// to the person's page. Its part of the page is the form from the program folder's
// "Scripts/Search/idlookup.htm" in a division named by the item's id; each item adds a ready
// script that makes its lookup object ("qv.o" + id) with the table from reference ID to
// person page of everyone on the site. The table travels inside the page.
class CQVUIdLookup : public IUserItem {
public:
    static constexpr const char* TemplatePath = "Scripts/Search/idlookup.htm";

    // The people of the site as the lookup table needs them.
    struct People {
        int32_t HighValue = 0; // the highest person number
        std::function<bool(int32_t perNo)> IsIncluded;
        std::function<int32_t(int32_t perNo)> RefID;
        // Group and page separated by "," (the group empty without group folders); "" when
        // the person has no page.
        std::function<std::string(int32_t perNo)> PageParameters;
    };

    CQVUIdLookup(UserItemServices services, People people);

    int32_t ContentType(XmlNode) override { return FreeHtml; }
    std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;
    bool IgnoreEmptyContent() override { return true; }
    // The dialog comes with the window; without one, editing is cancelled.
    int32_t ShowDialog(XmlNode) override { return DialogCancel; }
    int32_t PreAddDialog(XmlNode) override { return 0; }

    // Links the search style sheet (once per page) and adds the item's ready script.
    void AddLookupScript(XmlNode item, CScriptPage& page);
    // The ready script of the item: its object with its table.
    std::string LookupScript(XmlNode item);
    // "\"refId\":[group,page]" for every person on the site, separated by ",".
    std::string LookupTable() const;

private:
    UserItemServices m_services;
    People m_people;
};
