/*
 * Builds an HTML table of people in phases: make the columns, collect the person numbers, sort
 * them if asked, then write the rows. The person and name loaders are shared and hold one current
 * person at a time, so the selection is kept as plain numbers and each later phase loads its
 * people again. Sorting moves positions in the selection, not the selection itself. The columns
 * must be complete before the table is written, because the heading row is gathered while they are
 * added.
 */
#include "items/CQVULoP.h"

#include "foundation/CStrings.h"
#include "foundation/XML_Utilities.h"
#include "foundation/collation/CollationText.h"
#include "items/CQVULoPEventsItem.h"
#include "items/CQVULoPPersonFieldItem.h"
#include "items/CQVULoPSpacerItem.h"
#include "items/PeopleListServices.h"
#include "narrative/CQVFlagFilterFromXML.h"
#include "narrative/CQVPeopleFilter.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// The shared settings a list changes, put back when the list ends, error or not: the name
// loader's middle initials, the sentences' name-link rule, the person date template and the
// person loader's flag field.
class ListSettings {
public:
    // Saves the initials setting and the flag field before anything changes them. The link rule
    // and the date template have no saved value: the destructor sets them to -1 and to the site's
    // own date format. The services and the site are held by reference and must outlive this
    // object.
    ListSettings(const PeopleListServices& s, const CQVDFile& site)
        : m_s(s), m_site(site), m_middleInitials(s.Context.Names->MiddleInitialsOnly),
          m_flagField(s.Context.Persons->CustomFlagField()) {}
    // Sets the list's own; what was set before a failure here is put back as well.
    void Apply(XmlNode item) {
        const std::string option = XML_Utilities::XML_GetText(item, "name-option", "");
        // Any option other than "full name", in whatever letter case, turns the initials on, and
        // so does a missing element.
        m_s.Context.Names->MiddleInitialsOnly = CStrings().LowerCase(option) != "full name";
        if (m_s.SetNameLinkRule)
            m_s.SetNameLinkRule(1);
        if (m_s.PreparePersonDate)
            m_s.PreparePersonDate(XML_Utilities::XML_GetText(item, "date-format", ""));
    }
    ~ListSettings() {
        m_s.Context.Names->MiddleInitialsOnly = m_middleInitials;
        m_s.Context.Persons->SetCustomFlagField(m_flagField);
        try {
            if (m_s.SetNameLinkRule)
                m_s.SetNameLinkRule(-1);
            if (m_s.PreparePersonDate)
                m_s.PreparePersonDate(m_site.GetValue("Dates.Person Date Format"));
        } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw
        }
    }
    // A copy would run the restoring destructor a second time, so copying is ruled out.
    ListSettings(const ListSettings&) = delete;
    ListSettings& operator=(const ListSettings&) = delete;

private:
    const PeopleListServices& m_s;
    const CQVDFile& m_site;
    bool m_middleInitials;
    std::string m_flagField;
};

std::string ErrorText(const std::exception& error) {
    // A QVError also carries a number and a source, so its text reads like "Unknown Item Type x
    // (-1, CQVULoP.InitializeItems)"; the source is dropped when empty.
    if (const auto* qv = dynamic_cast<const QVError*>(&error))
        return qv->Description() + " (" + std::to_string(qv->Number()) +
               (qv->Source().empty() ? "" : ", " + qv->Source()) + ")";
    return error.what();
}

} // namespace

// The pointer is taken from the member, since the parameter has been moved from by then; this
// needs m_services to be declared before m_people.
CQVULoP::CQVULoP(UserItemServices services)
    : m_services(std::move(services)), m_people(m_services.PeopleList.get()) {}

CQVULoP::~CQVULoP() = default;

std::string CQVULoP::GetSubPageContent(XmlNode item, CScriptPage&, const std::string&) {
    // Outside a build there are no people to list.
    if (!m_people || !m_people->Context.Persons || !m_people->Context.Names ||
        !m_people->Context.Filter || !m_services.Site)
        return {};
    try {
        // Living inside the try block, the settings are put back before the handler below logs the
        // error. The object is fully built before Apply runs, so its destructor also covers a
        // failure in Apply.
        ListSettings settings(*m_people, *m_services.Site);
        settings.Apply(item);
        return ListBlock(item);
    } catch (const std::exception& error) {
        if (m_people->LogWarning)
            m_people->LogWarning("List of people " + XmlDoc::Attr(item, "id") + " (" +
                                 XML_Utilities::XML_GetText(item, "title", "") +
                                 ") is left out: " + ErrorText(error));
        return {};
    }
}

std::string CQVULoP::ListBlock(XmlNode item) {
    const std::string classText(CStrings::Trim(XML_Utilities::XML_GetText(item, "class", "")));
    const std::string classes = classText.empty() ? "qv-lop" : "qv-lop " + classText;
    std::string out = "<div class=\"" + classes + "\" id=\"" + XmlDoc::Attr(item, "id") + "\">";
    if (XML_Utilities::XML_GetText(item, "show-title", "0") == "1")
        out +=
            "<div class=\"loptitle\">" + XML_Utilities::XML_GetText(item, "title", "") + "</div>";
    InitializeItems(item);
    SelectPeople(item);
    if (XML_Utilities::XML_GetText(item, "sort-order", "") == "By Name")
        SortByName();
    WriteTable(out, classes);
    return out + "</div>";
}

void CQVULoP::InitializeItems(XmlNode item) {
    // One object may write several lists, so the columns, cell count and heading of the previous
    // one are dropped first.
    m_columns.clear();
    m_cellCount = 0;
    m_heading.clear();
    for (XmlNode element : item.SelectNodes("subitems/lop-item")) {
        const std::string kind = CStrings().LowerCase(XmlDoc::Attr(element, "t"));
        std::unique_ptr<IListOfPeopleItem> column;
        if (kind == "person-field")
            column = std::make_unique<CQVULoPPersonFieldItem>(*m_people, *m_services.Site);
        else if (kind == "events")
            column = std::make_unique<CQVULoPEventsItem>(*m_people);
        else if (kind == "spacer")
            column = std::make_unique<CQVULoPSpacerItem>();
        else
            throw QVError(-1, "Unknown Item Type " + kind, "CQVULoP.InitializeItems");
        // Init has to come before AddColumn, which asks the column for its cell count and heading.
        // After a first column of two cells the next one starts at 3.
        column->Init(element, m_cellCount + 1);
        AddColumn(std::move(column));
    }
}

void CQVULoP::AddColumn(std::unique_ptr<IListOfPeopleItem> column) {
    m_cellCount += column->ColCount();
    m_heading += column->HeadingCells();
    m_columns.push_back(std::move(column));
}

void CQVULoP::SelectPeople(XmlNode item) {
    const CQVPeopleFilter& filter = *m_people->Context.Filter;
    CTMGPersonLoader& persons = *m_people->Context.Persons;
    m_selected.clear();
    m_order.clear();
    // A negative HighValue turned into size_t would ask for a vast reservation, so it is raised to
    // 0 first.
    m_selected.reserve(static_cast<size_t>(std::max(filter.HighValue, 0)) + 1);
    m_order.reserve(m_selected.capacity());

    std::optional<CQVFlagFilterFromXML> flag;
    if (m_people->Context.DB) {
        flag.emplace(*m_people->Context.DB);
        // The loader must know the filter's flag field before the scan starts, because the test
        // below reads CustomFlag of each person. When GetFlagFilter returns false the filter is
        // dropped and no flag test is made.
        if (flag->GetFlagFilter(item, persons))
            persons.SetCustomFlagField(flag->FlagField());
        else
            flag.reset();
    }
    if (!persons.MoveFirst())
        return;
    while (persons.MoveNextQuick()) {
        const int32_t person = persons.Per_No;
        if (!filter.IsIncluded(person) || !filter.HasFullDetails(person))
            continue;
        if (flag && !flag->TestValue(persons.CustomFlag))
            continue;
        // The order starts as 0, 1, 2 and so on, so a list that is not sorted is written in the
        // sequence of the scan.
        m_order.push_back(static_cast<int32_t>(m_selected.size()));
        m_selected.push_back(person);
    }
}

void CQVULoP::SortByName() {
    CTMGPersonLoader& persons = *m_people->Context.Persons;
    CTMGNameLoader& names = *m_people->Context.Names;
    // Keys are indexed by position in m_selected, so they stay valid while the sort rearranges
    // m_order.
    std::vector<std::u16string> keys(m_selected.size());
    for (size_t i = 0; i < m_selected.size(); ++i) {
        const int32_t person = m_selected[i];
        // A person without a primary name keeps the empty key and comes first.
        if (!names.LoadPrimaryName(person))
            continue;
        persons.LoadPerson(person);
        const std::string name = names.FormatName(2);
        const std::string birth = persons.PBirth.substr(0, 14);
        // Without a sort key service the name and the first 14 characters of the birth date are
        // joined and compared as UTF-16 text, so people of the same name are ordered by that birth
        // text.
        keys[i] = m_people->NameSortKey ? m_people->NameSortKey(name, birth)
                                        : CollationText::ToUtf16(name + birth);
    }
    // Equal keys keep person-number order.
    std::stable_sort(m_order.begin(), m_order.end(), [&keys](int32_t a, int32_t b) {
        return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
    });
}

void CQVULoP::WriteTable(std::string& out, const std::string& classes) {
    CTMGPersonLoader& persons = *m_people->Context.Persons;
    out += "<table class=\"" + classes + "\"><thead><tr>" + m_heading + "</tr></thead><tbody>";
    for (const int32_t position : m_order) {
        if (!persons.LoadPerson(m_selected[static_cast<size_t>(position)]))
            continue;
        int32_t rows = 0;
        bool listed = true;
        // Every column must take in the person before a cell is written, because the largest row
        // count goes to all of them for their row spans. The first column to return false drops
        // the person, and the columns after it are not asked.
        for (const auto& column : m_columns) {
            if (!column->SetPerson(persons)) {
                listed = false;
                break;
            }
            rows = std::max(rows, column->RowCount());
        }
        if (!listed)
            continue;
        // Columns answering 1 and 3 give the person three rows, of which the first alone has the
        // "lop-np" class. If all columns answer 0, nothing is written for the person.
        for (int32_t row = 0; row < rows; ++row) {
            out += row == 0 ? "<tr class=\"lop-np\">" : "<tr>";
            for (const auto& column : m_columns)
                out += column->DataCells(row, rows);
            out += "</tr>\r\n";
        }
    }
    out += "</tbody></table>";
}
