#pragma once

#include "foundation/CStringBuilder.h"

#include <cstdint>
#include <functional>
#include <string>

class CQVCitations;
class CQVEventList;
class CQVEventSentences;
class CQVTagGroupWriter;
class CSetLong;
class CQVPersonPageLinks;
class CQVSiteSearch;
class CTMGDate;
class CTMGNameLoader;
class CTMGPersonLoader;
class CTMGPlaceLoader;
class IPersonPageFilter;

// Writes the person entry of the current person into the person-entry XML of the open page:
// the "ppe" element with the subject's name, lifespan, parents, the events in the site's tag
// groups, the entry's buttons and footnotes, and, alongside, the person's record of the site
// search data. An error inside one entry closes the elements it opened, is logged, and the
// next person follows.
class CQVPersonEntryWriter {
public:
    // The site's words the entry shows.
    struct Words {
        std::string Male = "Male", Female = "Female", Unknown = "Unknown";
        std::string Born = "b. ", Died = "d. ";
        std::string Father = "Father", Mother = "Mother";
        std::string PedigreeButtonText;
    };
    struct Options {
        bool PsSectionOn = true;
        int16_t OutputFormat = 0;
        bool PedigreeEnabled = false;
        bool PedigreeShowIcon = false;
        bool PedigreeShowText = false;
        std::string PageSuffix = ".htm";
    };
    // The objects an entry is made from; all borrowed.
    struct Sources {
        CStringBuilder* Page = nullptr;      // the page's person-entry XML
        CTMGPersonLoader* Subject = nullptr; // the person being written
        CTMGPersonLoader* Others = nullptr;  // parents and other people named
        CTMGNameLoader* Names = nullptr;
        CTMGPlaceLoader* Places = nullptr;
        CQVEventList* EventList = nullptr;
        CQVEventSentences* Sentences = nullptr;
        CQVTagGroupWriter* TagGroups = nullptr;
        CSetLong* PlacesShown = nullptr;
        // The page's footnote table; reset for each person.
        CQVCitations* Citations = nullptr;
        CQVPersonPageLinks* Links = nullptr;
        const IPersonPageFilter* Filter = nullptr;
        CQVSiteSearch* Search = nullptr; // the site search writer (may be disabled)
        const CTMGDate* SubjectDate = nullptr;
        const CTMGDate* ParentDate = nullptr;
    };

    CQVPersonEntryWriter(Sources sources, Words words, Options options);
    ~CQVPersonEntryWriter();

    // Build log errors, and where the search writer's text goes after each person.
    std::function<void(const std::string&)> LogError;
    std::function<void(const std::string&)> WriteSearchText;
    // The person-entry sections, written first inside "ppe" (PersonEntry_WriteSections).
    std::function<void()> WriteSections;

    // Writes the current person's entry (the subject loader's person); never raises.
    void XML_WritePersonEntry();
    // The same, raising what its parts raise once "ppe" is closed.
    void XML_WritePersonElement();
    void XML_WriteLifespan(CTMGPersonLoader& person, const CTMGDate& date, int32_t nameContext);
    // The footnotes of the entry.
    void XML_WriteCitations();

    // A name="value" attribute with the value escaped for XML.
    static std::string Attribute(const std::string& name, const std::string& value);

    // What is being formatted (1 an entry, 2 its footnotes), for formatter error texts.
    int16_t FormatContext = 0;

private:
    void WriteSubjectName();
    void WriteParents();
    void WriteParent(int32_t perNo, const char* ahnentafel, const std::string& label);
    std::string Gender(const std::string& sex) const;
    std::string FormattedName(int32_t perNo);

    Sources m_s;
    Words m_words;
    Options m_options;
};
