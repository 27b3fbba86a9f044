#pragma once

#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CTMGNameLoader;
class CTMGPersonLoader;
class CTMGPersonNumbers;
class CTMGPlaceLoader;
class IPersonPageFilter;
class XmlNode;

// Writes person records as JavaScript object literals: the site search data
// ("qvsearch_data.js": one record per person with a page and per relative without one, then
// the table of name strings and, when asked, of places) and the family-explorer block of a
// person page. Name parts and places are numbered in the order they first occur, so records
// carry only numbers.
class CQVSiteSearch {
public:
    // What the writer asks of the build.
    struct Services {
        const IPersonPageFilter* Filter = nullptr;
        CTMGPersonNumbers* PersonNumbers = nullptr;
        // Loaders for the relatives without a page (not the loaders of the entry under way).
        CTMGPersonLoader* PersonLoader = nullptr;
        CTMGNameLoader* NameLoader = nullptr;
        // Group, page and reference ID of a person ("" when he has no page).
        std::function<std::string(int32_t refId)> UrlParameters;
        // Page text of a name part (memo formatting); unchanged when not set.
        std::function<std::string(const std::string&)> FormatMemo;
    };

    // settings: the search-index element of the site (or none).
    void Init(const std::optional<XmlNode>& settings, const std::string& variableName,
              CStringBuilder& output, Services services);

    void BeginData();
    void EndPeople();
    // A name as the records carry it: surname, given names and a part in parentheses, each
    // as the page shows it ("" when missing).
    struct NameParts {
        std::string Surname, Given, Parenthesised;
    };

    void StartPerson(int32_t refId);
    void Sex(const std::string& code);
    void AddName(CTMGNameLoader& names, int32_t maxLength, bool first);
    // The name the loader stands on as AddName records it; at most maxLength characters
    // before middle names become initials (0: any length).
    NameParts SplitName(CTMGNameLoader& names, int32_t maxLength) const;
    void AddNameParts(const NameParts& parts, bool first);
    void AddSpouse(int32_t perNo);
    void AddChild(int32_t perNo);
    void AddParent(bool isMother, int32_t perNo);
    void AddPlace(CTMGPlaceLoader& places);
    void AddPlaceText(const std::string& place);
    void AddRelative(int32_t perNo);
    void LinkRelatives();
    void WriteRelativeRecords();
    void PartnersAndChildren(const std::string& text) { m_partnersAndChildren = text; }
    void Siblings(const std::string& text) { m_siblings = text; }
    void WriteRecord(CTMGPersonLoader& person, int32_t nameContext);
    // A person's record apart from what changes from one writing to the next (names,
    // partners and children, siblings, places, related people), so that a person recorded on
    // many pages is made once: each block numbers name parts afresh.
    struct Record {
        std::string Start;   // the quoted reference ID and u up to the years
        std::string Years;   // the birth and death values, written when the name may show
        std::string Members; // s, g, f and m
    };
    // The record of the person the loader stands on, with the spouses, sex and parents given.
    Record MakeRecord(CTMGPersonLoader& person) const;
    // Writes the record with the current person's names and the members of this writing.
    void WriteRecord(const Record& record, bool showYears);
    void WriteStrings();
    void WritePlaces();

    // A writer with a recorder (in a process that writes pages for the build's main process)
    // numbers name parts and places in tables of its own, which ForgetLocalNumbers empties;
    // such a number stands in a record as NumberMark, the table, the number and NumberEnd. Each
    // key new to those tables and each person's record (without the separator before it) go to
    // the recorder, nothing to the output; the main process numbers the keys (NumberOf) and
    // takes the records in (ReplayRecord) in the order one process makes them.
    static constexpr char NumberMark = '\x01';
    static constexpr char NumberEnd = '\x02';
    static constexpr char StringTable = 's';
    static constexpr char PlaceTable = 'p';
    struct Recorder {
        std::function<void(char table, const std::string& key)> NewKey;
        std::function<void(const std::string& record, int32_t refId,
                           const std::vector<int32_t>& relatives)>
            Record;
    };
    void SetRecorder(Recorder recorder) { m_recorder = std::move(recorder); }
    void ForgetLocalNumbers();
    int32_t NumberOf(char table, const std::string& key);
    void ReplayRecord(const std::string& record, int32_t refId,
                      const std::vector<int32_t>& relatives);

    bool Enabled() const { return m_enabled; }
    CStringBuilder& Output() { return *m_output; }
    bool NonPrimaryNames() const { return m_enabled && m_nonPrimary; }
    bool Spouses() const { return m_enabled && m_spouses; }
    bool Parents() const { return m_enabled && m_parents; }
    void SetParents(bool on) { m_parents = on; }
    bool Places() const { return m_enabled && m_places; }

private:
    using Table = std::pair<std::unordered_map<std::string, int32_t>, std::vector<std::string>>;

    int32_t RefID(int32_t perNo) const;
    bool HasPage(int32_t perNo) const;
    static int32_t Number(Table& table, const std::string& key);
    // The number of a key as a record carries it (a mark while recording).
    std::string NumberText(char table, const std::string& key);
    std::string NumberText(char table, int32_t number) const;
    void WriteTable(const Table& table, const std::string& name);
    std::string ListMember(const std::string& key, const std::vector<int32_t>& values,
                           char table = 0) const;
    static void AddUnique(std::vector<int32_t>& set, int32_t value);

    Services m_services;
    CStrings m_strings;
    CStringBuilder* m_output = nullptr;
    std::string m_variableName;
    int32_t m_recordCount = 0;
    std::string m_names;
    int32_t m_nameCount = 0;
    Table m_stringTable;
    bool m_collectRelatives = false;
    std::unordered_map<int32_t, std::vector<int32_t>> m_links;
    std::vector<int32_t> m_linkOrder;
    std::vector<int32_t> m_relatives;
    std::vector<int32_t> m_spouseList;
    Table m_placeTable;
    std::vector<int32_t> m_personPlaces;
    bool m_nonPrimary = true, m_parents = true, m_spouses = true, m_places = false;
    bool m_enabled = false;
    int32_t m_refId = 0;
    std::string m_related;
    int32_t m_father = 0, m_mother = 0;
    std::string m_sex;
    std::string m_partnersAndChildren;
    std::string m_siblings;
    Recorder m_recorder;
    Table m_localStrings, m_localPlaces;
    std::string m_record;
};
