/*
 * Writes one cell per person from a single field chosen in the column's settings. SetPerson works
 * out the finished content, any link included, and DataCells only wraps it, so the two must be
 * called in that order for the same person. A name passes through MayShowName, which both asks the
 * people filter and loads it into the shared name loader; the formatting calls must follow
 * directly, before another name is loaded.
 */
#include "items/CQVULoPPersonFieldItem.h"

#include "foundation/CStrings.h"
#include "foundation/XML_Utilities.h"
#include "narrative/CQVPeopleFilter.h"
#include "platform/base/Ascii.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"

// The three gender words are looked up once here and reused for every person.
CQVULoPPersonFieldItem::CQVULoPPersonFieldItem(const PeopleListServices& services,
                                               const CQVDFile& site)
    : m_s(services), m_female(site.GetValue("Gender Strings.Female")),
      m_male(site.GetValue("Gender Strings.Male")),
      m_unknown(site.GetValue("Gender Strings.Unknown")) {}

void CQVULoPPersonFieldItem::Init(XmlNode userItem, int32_t firstColumn) {
    m_firstColumn = firstColumn;
    m_heading = "<th class=\"lop-c" + std::to_string(firstColumn) + "\">" +
                XML_Utilities::XML_GetText(userItem, "title", "") + "</th>";
    m_field = CStrings().LowerCase(XML_Utilities::XML_GetText(userItem, "field", ""));
    // The list item is the parent of the "subitems" element that holds the column.
    XmlNode list = userItem.Parent() ? userItem.Parent().Parent() : XmlNode();
    const std::string nameFormat = list ? XML_Utilities::XML_GetText(list, "name-format", "") : "";
    // Only the exact text "Given Surname" gives 0; another text, a missing setting or a column
    // without a list above it gives 2.
    m_subStyle = nameFormat == "Given Surname" ? 0 : 2;
}

// A person with an empty value still gets a cell, as this column never drops anyone from the list.
bool CQVULoPPersonFieldItem::SetPerson(CTMGPersonLoader& persons) {
    m_value = Value(persons);
    return true;
}

// Init has lower-cased the field name, so the names compared here must be lower case too. An
// unknown field ends in an empty value, not an error.
std::string CQVULoPPersonFieldItem::Value(const CTMGPersonLoader& persons) {
    const CTMGDate* date = m_s.PersonDate.get();
    if (m_field == "name")
        return NameLink(persons.Per_No, CQVPeopleFilter::DnaName);
    if (m_field == "given name")
        return NamePartLink(persons.Per_No, CQVPeopleFilter::DnaName, CTMGNameLoader::PartGiven);
    if (m_field == "surname")
        return NamePartLink(persons.Per_No, CQVPeopleFilter::DnaName, CTMGNameLoader::PartSurname);
    if (m_field == "gender") {
        if (Ascii::EqualsNoCase(persons.Sex, "M"))
            return m_male;
        // Whatever is neither M nor F, an empty value included, gets the unknown word.
        return Ascii::EqualsNoCase(persons.Sex, "F") ? m_female : m_unknown;
    }
    // Parents are looked up by their own numbers and checked under the ParentName context, not the
    // one used for the listed person.
    if (m_field == "father")
        return NameLink(persons.Father, CQVPeopleFilter::ParentName);
    if (m_field == "mother")
        return NameLink(persons.Mother, CQVPeopleFilter::ParentName);
    // The project's texts (the reference, free-text dates) are text on the page.
    if (m_field == "reference")
        return CStrings().HTMLText(CStrings::Trim(persons.Reference));
    if (m_field == "birth date")
        return date ? CStrings().HTMLText(date->FormatTemplate(persons.PBirth)) : std::string();
    if (m_field == "birth year")
        return date ? CStrings().HTMLText(date->FormatTemplateYear(persons.PBirth)) : std::string();
    if (m_field == "death date")
        return date ? CStrings().HTMLText(date->FormatTemplate(persons.PDeath)) : std::string();
    if (m_field == "death year")
        return date ? CStrings().HTMLText(date->FormatTemplateYear(persons.PDeath)) : std::string();
    if (m_field == "last edited")
        return m_s.FormatLastEdited ? m_s.FormatLastEdited(persons.Last_Edit) : std::string();
    return {};
}

std::string CQVULoPPersonFieldItem::DataCells(int32_t currentRow, int32_t rowCount) {
    // The cell of row 0 covers the later ones: with three rows it spans 3 and rows 1 and 2 add
    // nothing.
    if (currentRow != 0)
        return {};
    std::string cell = "<td class=\"lop-c" + std::to_string(m_firstColumn) + "\"";
    if (rowCount >= 2)
        cell += " rowspan=\"" + std::to_string(rowCount) + "\"";
    return cell + ">" + m_value + "</td>";
}

bool CQVULoPPersonFieldItem::MayShowName(int32_t person, int32_t context) const {
    // Person 0 (no parent) has no name; the filter answers for the numbers of its table.
    if (person <= 0 || !m_s.Context.Filter || person > m_s.Context.Filter->HighValue)
        return false;
    // The name is loaded only once the filter allows it. A true result means the loader now holds
    // this person's primary name, which FormatName and PartValue then read.
    return m_s.Context.Filter->ShowName(person, context) &&
           m_s.Context.Names->LoadPrimaryName(person);
}

// The caption must already be escaped for HTML, because it is returned as it is when there is no
// link service.
std::string CQVULoPPersonFieldItem::Link(int32_t person, const std::string& caption) const {
    return m_s.PersonPageLink ? m_s.PersonPageLink(person, caption) : caption;
}

std::string CQVULoPPersonFieldItem::NameLink(int32_t person, int32_t context) {
    if (!MayShowName(person, context))
        return {};
    return Link(person, CStrings().HTMLText(m_s.Context.Names->FormatName(m_subStyle)));
}

std::string CQVULoPPersonFieldItem::NamePartLink(int32_t person, int32_t context, int part) {
    if (!MayShowName(person, context))
        return {};
    return Link(person, CStrings().HTMLText(m_s.Context.Names->PartValue(part)));
}
