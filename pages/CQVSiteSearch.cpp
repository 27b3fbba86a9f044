#include "pages/CQVSiteSearch.h"

#include "foundation/TextToolkit.h"
#include "foundation/Utility.h"
#include "pages/IPersonPageFilter.h"
#include "platform/base/Utf8.h"
#include "platform/xml/XmlNode.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGPlaceLoader.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool SettingOn(const XmlNode& element, const char* name) {
    auto value = element.Attribute(name);
    return value && *value == "1";
}

} // namespace

void CQVSiteSearch::Init(const std::optional<XmlNode>& settings, const std::string& variableName,
                         CStringBuilder& output, Services services) {
    m_collectRelatives = settings.has_value() && static_cast<bool>(*settings);
    if (m_collectRelatives) {
        m_nonPrimary = SettingOn(*settings, "non-primary");
        m_spouses = SettingOn(*settings, "spouses");
        m_parents = SettingOn(*settings, "parents");
        m_places = SettingOn(*settings, "places");
    } else {
        m_nonPrimary = m_spouses = m_parents = true;
        m_places = false;
    }
    m_enabled = true;
    m_variableName = variableName;
    m_output = &output;
    m_services = std::move(services);
}

void CQVSiteSearch::BeginData() {
    m_stringTable = Table{};
    Number(m_stringTable, "");
    m_links.clear();
    m_linkOrder.clear();
    m_relatives.clear();
    m_spouseList.clear();
    m_placeTable = Table{};
    m_personPlaces.clear();
    m_recordCount = 0;
    m_output->Append(m_variableName + ".people={\r\n");
}

void CQVSiteSearch::EndPeople() {
    m_output->Append("\r\n};\r\n");
}

void CQVSiteSearch::StartPerson(int32_t refId) {
    m_names.clear();
    m_nameCount = 0;
    m_relatives.clear();
    m_spouseList.clear();
    m_personPlaces.clear();
    m_refId = refId;
    m_related.clear();
    m_father = m_mother = 0;
    m_sex.clear();
    m_partnersAndChildren.clear();
    m_siblings.clear();
}

void CQVSiteSearch::Sex(const std::string& code) {
    m_sex = Utility::NormalizeSex(code);
}

int32_t CQVSiteSearch::Number(Table& table, const std::string& key) {
    auto [it, added] = table.first.try_emplace(key, static_cast<int32_t>(table.second.size()));
    if (added)
        table.second.push_back(key);
    return it->second;
}

std::string CQVSiteSearch::NumberText(char table, const std::string& key) {
    if (!m_recorder.NewKey)
        return std::to_string(Number(table == StringTable ? m_stringTable : m_placeTable, key));
    Table& local = table == StringTable ? m_localStrings : m_localPlaces;
    const std::size_t before = local.second.size();
    const int32_t number = Number(local, key);
    if (local.second.size() != before)
        m_recorder.NewKey(table, key);
    return NumberText(table, number);
}

std::string CQVSiteSearch::NumberText(char table, int32_t number) const {
    if (!m_recorder.NewKey)
        return std::to_string(number);
    return std::string(1, NumberMark) + table + std::to_string(number) + NumberEnd;
}

void CQVSiteSearch::ForgetLocalNumbers() {
    m_localStrings = Table{};
    m_localPlaces = Table{};
}

int32_t CQVSiteSearch::NumberOf(char table, const std::string& key) {
    return Number(table == StringTable ? m_stringTable : m_placeTable, key);
}

void CQVSiteSearch::ReplayRecord(const std::string& record, int32_t refId,
                                 const std::vector<int32_t>& relatives) {
    m_refId = refId;
    m_relatives = relatives;
    LinkRelatives();
    m_output->Append(m_recordCount > 0 ? "," + record : record);
    ++m_recordCount;
}

void CQVSiteSearch::AddName(CTMGNameLoader& names, int32_t maxLength, bool first) {
    AddNameParts(SplitName(names, maxLength), first);
}

CQVSiteSearch::NameParts CQVSiteSearch::SplitName(CTMGNameLoader& names, int32_t maxLength) const {
    std::string text = names.FormatName(2);
    if (maxLength >= 1 && static_cast<int32_t>(Utf8::Length(text)) > maxLength) {
        const bool remembered = names.MiddleInitialsOnly;
        names.MiddleInitialsOnly = true;
        text = names.FormatName(2);
        names.MiddleInitialsOnly = remembered;
    }
    const std::size_t surnameLength = Utf8::Length(names.FormattedSurnamePart());
    NameParts parts;
    std::string rest;
    if (surnameLength > 0) {
        parts.Surname = std::string(Text::TrimBlanks(Utf8::Substr(text, 0, surnameLength)));
        rest = std::string(Utf8::Substr(text, surnameLength + 1));
    } else {
        rest = text;
        if (!rest.empty() && rest.front() == ',')
            rest.erase(0, 1);
    }
    auto format = [&](const std::string& part) {
        return m_services.FormatMemo ? m_services.FormatMemo(part) : part;
    };
    parts.Given = std::string(Text::TrimBlanks(rest));
    if (!parts.Surname.empty())
        parts.Surname = format(parts.Surname);
    if (!parts.Given.empty()) {
        parts.Given = format(parts.Given);
        std::size_t at = parts.Given.find(", (");
        if (at == std::string::npos)
            at = parts.Given.find('(');
        if (at != std::string::npos && at >= 1) {
            parts.Parenthesised =
                std::string(Text::TrimBlanks(std::string_view(parts.Given).substr(at)));
            parts.Given =
                std::string(Text::TrimBlanks(std::string_view(parts.Given).substr(0, at)));
        }
    }
    return parts;
}

void CQVSiteSearch::AddNameParts(const NameParts& parts, bool first) {
    auto numberOf = [&](const std::string& part) {
        return part.empty() ? std::string("0") : NumberText(StringTable, part);
    };
    std::string name = "[" + numberOf(parts.Surname) + "," + numberOf(parts.Given);
    if (!parts.Parenthesised.empty())
        name += "," + numberOf(parts.Parenthesised);
    name += "]";
    if (m_nameCount == 0)
        m_names = name;
    else if (first)
        m_names = name + "," + m_names;
    else
        m_names += "," + name;
    ++m_nameCount;
}

int32_t CQVSiteSearch::RefID(int32_t perNo) const {
    return m_services.PersonNumbers->RefIDFromPerNo(perNo);
}

bool CQVSiteSearch::HasPage(int32_t perNo) const {
    return m_services.Filter->PersonPage(perNo) >= 1;
}

void CQVSiteSearch::AddUnique(std::vector<int32_t>& set, int32_t value) {
    if (std::find(set.begin(), set.end(), value) == set.end())
        set.push_back(value);
}

void CQVSiteSearch::AddSpouse(int32_t perNo) {
    const int32_t refId = RefID(perNo);
    AddUnique(m_spouseList, refId);
    if (!HasPage(perNo))
        AddUnique(m_relatives, -refId);
}

void CQVSiteSearch::AddChild(int32_t perNo) {
    if (!HasPage(perNo))
        AddRelative(perNo);
}

void CQVSiteSearch::AddParent(bool isMother, int32_t perNo) {
    const int32_t refId = RefID(perNo);
    (isMother ? m_mother : m_father) = refId;
    if (!HasPage(perNo) && m_collectRelatives)
        AddRelative(perNo);
}

void CQVSiteSearch::AddPlace(CTMGPlaceLoader& places) {
    AddPlaceText(places.FormatPlace());
}

void CQVSiteSearch::AddPlaceText(const std::string& place) {
    if (place.empty())
        return;
    if (m_recorder.NewKey) {
        const std::size_t before = m_localPlaces.second.size();
        const int32_t number = Number(m_localPlaces, place);
        if (m_localPlaces.second.size() != before)
            m_recorder.NewKey(PlaceTable, place);
        AddUnique(m_personPlaces, number);
        return;
    }
    AddUnique(m_personPlaces, Number(m_placeTable, place));
}

void CQVSiteSearch::AddRelative(int32_t perNo) {
    AddUnique(m_relatives, RefID(perNo));
}

void CQVSiteSearch::LinkRelatives() {
    for (int32_t entry : m_relatives) {
        const int32_t key = std::abs(entry);
        auto [it, added] = m_links.try_emplace(key);
        if (added)
            m_linkOrder.push_back(key);
        AddUnique(it->second, entry < 0 ? -m_refId : m_refId);
    }
}

void CQVSiteSearch::WriteRelativeRecords() {
    CTMGPersonLoader& persons = *m_services.PersonLoader;
    for (int32_t refId : m_linkOrder) {
        if (!persons.LoadPersonByID(refId))
            continue;
        StartPerson(refId);
        if (m_services.NameLoader->LoadPrimaryName(persons.Per_No))
            AddName(*m_services.NameLoader, 0, true);
        const std::vector<int32_t>& links = m_links[refId];
        std::string related;
        for (int32_t link : links) {
            if (link < 0)
                AddUnique(m_spouseList, -link);
            else
                related += (related.empty() ? "" : ",") + std::to_string(link);
        }
        m_related = related;
        WriteRecord(persons, IPersonPageFilter::PrincipalBdb);
    }
}

std::string CQVSiteSearch::ListMember(const std::string& key, const std::vector<int32_t>& values,
                                      char table) const {
    std::string text = "\"" + key + "\":[";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + (table ? NumberText(table, values[i]) : std::to_string(values[i]));
    return text + "]";
}

void CQVSiteSearch::WriteRecord(CTMGPersonLoader& person, int32_t nameContext) {
    WriteRecord(MakeRecord(person), m_services.Filter->ShowName(person.Per_No, nameContext));
}

CQVSiteSearch::Record CQVSiteSearch::MakeRecord(CTMGPersonLoader& person) const {
    Record record;
    const int32_t refId = person.Ref_ID;
    record.Start = "\"" + std::to_string(refId) + "\":{u:[";
    const std::string location = m_services.UrlParameters ? m_services.UrlParameters(refId) : "";
    record.Start += location.empty() ? ",," + std::to_string(refId) : location;
    const int birth = CTMGDate::GetYear(person.PBirth);
    const int death = CTMGDate::GetYear(person.PDeath);
    record.Years = "," + (birth != 0 ? std::to_string(2100 - birth) : std::string());
    if (death != 0)
        record.Years += "," + std::to_string(2100 - death);
    if (!m_spouseList.empty() && m_spouses)
        record.Members += "," + ListMember("s", m_spouseList);
    if (!m_sex.empty())
        record.Members += ",g:\"" + m_sex + "\"";
    if (m_parents && m_father != 0)
        record.Members += ",f:" + std::to_string(m_father);
    if (m_parents && m_mother != 0)
        record.Members += ",m:" + std::to_string(m_mother);
    return record;
}

void CQVSiteSearch::WriteRecord(const Record& made, bool showYears) {
    const bool recording = static_cast<bool>(m_recorder.Record);
    if (!recording)
        LinkRelatives();
    // One buffer for every record: its room is kept from one record to the next.
    std::string& record = m_record;
    record.assign(m_recordCount > 0 && !recording ? "," : "");
    record += made.Start;
    if (showYears)
        record += made.Years;
    record += "],n:[";
    record += m_names;
    record += "]";
    record += made.Members;
    if (!m_partnersAndChildren.empty()) {
        record += ",pc:[";
        record += m_partnersAndChildren;
        record += "]";
    }
    if (!m_siblings.empty()) {
        record += ",sib:[";
        record += m_siblings;
        record += "]";
    }
    if (!m_personPlaces.empty()) {
        record += ",";
        record += ListMember("p", m_personPlaces, PlaceTable);
    }
    if (!m_related.empty()) {
        record += ",\"r\":[";
        record += m_related;
        record += "]";
    }
    record += "}";
    if (recording) {
        m_recorder.Record(record, m_refId, m_relatives);
        return;
    }
    m_output->Append(record);
    ++m_recordCount;
}

void CQVSiteSearch::WriteTable(const Table& table, const std::string& name) {
    std::string text = "\r\n" + m_variableName + "." + name + "=[\r\n";
    for (std::size_t i = 0; i < table.second.size(); ++i)
        text += (i ? ",\"" : "\"") + m_strings.JSEscape(table.second[i]) + "\"";
    text += "\r\n];";
    m_output->Append(text);
}

void CQVSiteSearch::WriteStrings() {
    WriteTable(m_stringTable, "strings");
}

void CQVSiteSearch::WritePlaces() {
    if (m_places)
        WriteTable(m_placeTable, "places");
}
