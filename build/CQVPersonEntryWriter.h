#pragma once

#include "foundation/CStringBuilder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CQVBasicEntryEvents;
class CQVBasicSentenceValues;
class CQVCitations;
class CQVFamilyExplorerData;
class CQVFamilyGroups;
class CQVFlagIcons;
class CQVNamesAndParents;
class CQVSharedEvent;
class CQVPersonPageLinks;
class CQVSiteSearch;
class CTMGDate;
class CTMGEventLoader;
class CTMGNameLoader;
class CTMGParentChildLoader;
class CTMGPersonLoader;
class CTMGPersonNumbers;
class CTMGSentenceFormat;
class CTMGTag;
class CTMGTagTypes;
class IPersonPageFilter;

// Writes the person entry of the current person into the person-entry XML of the open page:
// the "ppe" element with the subject's name, lifespan, parents, events as narrative sentences
// and the entry's buttons, and, alongside, the person's record of the site search data. An
// error inside one entry closes the elements it opened, is logged, and the next person
// follows.
class CQVPersonEntryWriter {
public:
    // The site's words the entry shows.
    struct Words {
        std::string Male = "Male", Female = "Female", Unknown = "Unknown";
        std::string Born = "b. ", Died = "d. ";
        std::string Father = "Father", Mother = "Mother";
        std::string Principal = "Principal", Witness = "Witness";
        std::string PedigreeButtonText;
        std::string ChildrenIndicator, PrimaryTagMarker, FamExpButtonText;
    };
    struct Options {
        bool PsSectionOn = true;
        int16_t OutputFormat = 0;
        bool PedigreeEnabled = false;
        bool PedigreeShowIcon = false;
        bool PedigreeShowText = false;
        std::string PageSuffix = ".htm";
        std::string SentenceLanguage = "ENGLISH";
        // Body tag group of the site ("tg1" unless the site names another).
        std::string BodyGroupId = "tg1";
        // Names, parents and families.
        int32_t ParentDepth = 1;
        bool SnSectionOn = false;
        bool ShowPrimaryNameMemo = false;
        std::vector<std::string> NamePartTemplates;
        bool OmitNonPrimaryParents = false;
        bool ShowRelationshipMemo = false;
        int16_t MemoMode = 0;
        bool FsSectionOn = false;
        bool AllSpouses = false;
        int32_t MarriageTagThreshold = 0;
        bool UseHeadingSentence = false;
        std::string HeadingSentence;
        bool FamExpEnabled = false;
        bool FamExpShowIcon = false;
        bool FamExpShowText = false;
    };
    // The objects an entry is made from; all borrowed.
    struct Sources {
        CStringBuilder* Page = nullptr;      // the page's person-entry XML
        CTMGPersonLoader* Subject = nullptr; // the person being written
        CTMGPersonLoader* Others = nullptr;  // parents and other people named
        CTMGNameLoader* Names = nullptr;
        CTMGEventLoader* Events = nullptr;
        CTMGTagTypes* TagTypes = nullptr;
        CTMGSentenceFormat* Sentences = nullptr;
        CQVBasicSentenceValues* BasicValues = nullptr; // told the subject of each entry
        CQVPersonPageLinks* Links = nullptr;
        const IPersonPageFilter* Filter = nullptr;
        CQVSiteSearch* Search = nullptr; // the site search writer (may be disabled)
        const CTMGDate* SubjectDate = nullptr;
        const CTMGDate* ParentDate = nullptr;
        const CTMGDate* SpouseDate = nullptr;
        const CTMGDate* ChildDate = nullptr;
        CTMGPersonNumbers* PersonNumbers = nullptr;
        CTMGParentChildLoader* ParentChild = nullptr;
        const CQVFlagIcons* FlagIcons = nullptr;     // none: no flag icons
        CQVCitations* Citations = nullptr;           // none: no citations
        const CQVSharedEvent* SharedEvent = nullptr; // the family-note event type
        CQVSiteSearch* FamilyExplorer = nullptr;     // the page's family-explorer records
        std::function<int32_t()> PageBeingWritten;   // the person page being written
    };

    CQVPersonEntryWriter(Sources sources, Words words, Options options);
    ~CQVPersonEntryWriter();

    // Build log errors, and where the search writer's text goes after each person.
    std::function<void(const std::string&)> LogError;
    std::function<void(const std::string&)> WriteSearchText;

    // Writes the current person's entry (the subject loader's person); never raises.
    void XML_WritePersonEntry();
    // The same, raising what its parts raise once "ppe" is closed.
    void XML_WritePersonElement();
    void XML_WriteLifespan(CTMGPersonLoader& person, const CTMGDate& date, int32_t nameContext);

    // A name="value" attribute with the value escaped for XML.
    static std::string Attribute(const std::string& name, const std::string& value);
    // The family explorer data of the page's people (null when the family explorer is off).
    CQVFamilyExplorerData* FamilyExplorerData() { return m_famExp.get(); }

    // The tag group word of a TMG tag group ("birth", "marriage", ... "other").
    static std::string TagGroupWord(int32_t group);

private:
    void WriteSubjectName();
    void WriteParents();
    void WriteEvents();
    void WriteFamilies();
    void WriteFamilyExplorerButton();
    void WriteTag(CTMGTag& tag);
    std::string SentenceOf(CTMGTag& tag);

    Sources m_s;
    Words m_words;
    Options m_options;
    // Parsed sentences of each tag type: role (upper case) and sentence.
    std::map<int32_t, std::vector<std::pair<std::string, std::string>>> m_sentences;
    std::vector<std::unique_ptr<CTMGTag>> m_tags; // reused from person to person
    std::unique_ptr<CQVBasicEntryEvents> m_eventList;
    std::unique_ptr<CQVNamesAndParents> m_names;
    std::unique_ptr<CQVFamilyExplorerData> m_famExp;
    std::unique_ptr<CQVFamilyGroups> m_families;
};
