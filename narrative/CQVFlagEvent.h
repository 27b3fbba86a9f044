#pragma once

#include "narrative/CQVFlagFilterFromXML.h"
#include "narrative/CTMGFlagDefinition.h"
#include "tmg/CTMGTag.h"

#include <cstdint>
#include <string>
#include <vector>

class CQVDFile;
class CTMGDB;
class CTMGPersonLoader;
class CTMGTagTypes;
class XmlNode;

// One "Flag Event" item of the site, loaded once per build: when the flag of the person being
// written passes the item's test, the item becomes one more event of that person. Its role,
// memo and sentence templates may quote the flag's value ("[:FLAG-VALUE:]") or translate it
// with value tables ("[FLAG-VALUE:]Y,Yes,N,No[:FLAG-VALUE]").
class CQVFlagEvent {
public:
    static constexpr int MaxTables = 16;

    explicit CQVFlagEvent(CTMGDB& db) : m_filter(db) {}

    std::string Title;
    std::string Label;
    int32_t EType = 0; // the tag type whose label or TMG name is Label, 0 for none
    // Evaluated for the current person by Evaluate.
    std::string Role, Memo, Sentence;
    std::string TagDate, SortDate;

    // Reads the item; a flag label that is neither a flag nor a person-table field raises
    // -210.
    void Load(XmlNode item, CTMGPersonLoader& persons, const CTMGTagTypes& tagTypes);
    // Tests the loader's current person; when the flag passes, fills Role, Memo and Sentence
    // and gives true. An item without a flag label passes nobody.
    bool Evaluate();
    // The fields a tag takes from the event (CTMGTag::FieldsFromFlagEvent).
    CTMGTag::FlagEvent TagFields() const;

private:
    std::string ExtractTables(std::string text);
    std::string Fill(const std::string& text) const;

    CQVFlagFilterFromXML m_filter;
    std::string m_roleTemplate, m_memoTemplate, m_sentenceTemplate;
    std::vector<CTMGFlagDefinition> m_tables;
};
