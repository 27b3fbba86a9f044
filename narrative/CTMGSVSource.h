#pragma once

#include "narrative/CTMGSVBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CitationEntry;
class CQVDFile;
class CTMGDB;
class CTMGNameLoader;
class CTMGPlaceLoader;
class CTMGRepositoryLoader;

// Answers the variables of TMG source templates. Every source element of the data set (its
// text is the variable name in square brackets) stands for one element group; the value of a
// variable is the value of its group for the source being formatted, prepared by SetSource.
class CTMGSVSource : public CTMGSVBase {
public:
    static constexpr int GroupCount = 48;
    static constexpr int PeopleCount = 5;

    // Link markup to a person's page around the caption; an empty function gives the caption.
    using PersonLink = std::function<std::string(int32_t person, const std::string& caption)>;

    // Reads the words and name formats from the site and the element list from the open data
    // set ("No elements defined for dataset" when it has none). The loaders must be open and
    // outlive the handler.
    CTMGSVSource(const CQVDFile& sdf, CTMGDB& db, CTMGNameLoader& names, CTMGPlaceLoader& places,
                 CTMGRepositoryLoader& repositories, PersonLink personLink);

    void LoadElements();
    // The person pages' links, while they are being written; an empty function gives names
    // without links.
    void SetPersonLink(PersonLink personLink) { m_personLink = std::move(personLink); }
    // 0 given names first, 1 "surname, given names", 2 surname only, from the setting's text.
    void SetNameFormat(int16_t kind, const std::string& setting);
    // Prepares the group values of the entry's source and citation.
    void SetSource(const CitationEntry& entry);

    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "Source Variable Handler"; }
    bool NeedsContext() const override { return false; }
    void Reset() override {}
    void SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) override {}

    // The people of a group (6 to 10): the source's person when set, else the names of the
    // text ("surname, given names" separated by ";") in the current kind's name format.
    std::string NamesValue(const std::string& text, int group);

private:
    struct Element {
        std::string Variable;
        int Group = 0;
    };
    // The value slot of a group; nothing for group 0 (and any group without a slot).
    const std::string* GroupValue(int group) const;
    std::string Clean(std::string text) const;
    std::string Link(int32_t person, const std::string& caption) const;
    void LoadRepository(int32_t sourceNumber);

    CTMGDB& m_db;
    CTMGNameLoader& m_names;
    CTMGPlaceLoader& m_places;
    CTMGRepositoryLoader& m_repositories;
    PersonLink m_personLink;

    std::vector<Element> m_elements;
    std::array<std::string, GroupCount> m_values;
    std::array<std::string, GroupCount> m_defaults;
    std::array<int32_t, PeopleCount> m_people{};
    int16_t m_kind = 0;
    std::array<int16_t, 3> m_nameFormats{};
    std::string m_missing;
    std::string m_conjunction;
};
