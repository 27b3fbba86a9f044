#pragma once

#include "items/CQVUItemBase.h"
#include "items/IListOfPeopleItem.h"
#include "items/UserItemServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PeopleListServices;

// The "LoP" user item: a table of the people the site shows in full and the item's flag
// filter keeps, in name or person-number order, with the columns of its "lop-item" elements
// (a person field, events or a spacer). It has no page of its own; a custom page places it.
//
// For the length of a list it sets the shared name loader's middle initials, the sentences'
// name-link rule and the person date template to its own, and puts them back afterwards
// whatever happens. A list that fails is logged with the item's id and title and places
// nothing.
class CQVULoP : public CQVUItemBase {
public:
    explicit CQVULoP(UserItemServices services);
    ~CQVULoP() override;

    int32_t ContentType(XmlNode) override { return FreeHtml; }
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    // The list block; raises the error of a column or of the flag filter.
    std::string ListBlock(XmlNode item);
    // Makes the columns of the item's "subitems/lop-item" elements, numbering their cells
    // across the table from 1; an unknown kind raises error -1.
    void InitializeItems(XmlNode item);

private:
    void AddColumn(std::unique_ptr<IListOfPeopleItem> column);
    void SelectPeople(XmlNode item);
    void SortByName();
    void WriteTable(std::string& out, const std::string& classes);

    UserItemServices m_services;
    const PeopleListServices* m_people = nullptr;
    std::vector<std::unique_ptr<IListOfPeopleItem>> m_columns;
    int32_t m_cellCount = 0;
    std::string m_heading;
    std::vector<int32_t> m_selected; // person numbers
    std::vector<int32_t> m_order;    // positions in m_selected, in writing order
};
