#pragma once

#include "foundation/CStringBuilder.h"
#include "pages/CQVFamilyGroups.h"
#include "pages/CQVNamesAndParents.h"
#include "pages/PageWriterContext.h"
#include "pages/PersonEntryParts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct BuildSettings;
class CQVDFile;

class CQVFamilyExplorerData;
class CQVFlagIcons;
class CQVPersonEntryEvents;
class CQVSharedEvent;
class CQVTagGroupWriter;
class CQVSiteSearch;
class CTMGDate;
class CTMGParentChildLoader;
class CTMGPersonLoader;
class CTMGPersonNumbers;
class CTMGSVHPrincipal;

// Writes the person entry of the current person into the person-entry XML of the open page:
// the "ppe" element with the subject's name, lifespan, parents, the events in the site's tag
// groups, the entry's buttons and footnotes, and, alongside, the person's record of the site
// search data. An error inside one entry closes the elements it opened, is logged, and the
// next person follows.
class CQVPersonEntryWriter {
public:
    // The site's words the entry shows besides those of names and families.
    struct Words {
        std::string Born = "b. ", Died = "d. ";
        std::string PedigreeButtonText, FamExpButtonText;

        static Words From(const BuildSettings& build, const CQVDFile& site);
    };
    struct Options {
        bool PsSectionOn = true;
        int16_t OutputFormat = 0;
        bool PedigreeEnabled = false;
        bool PedigreeShowIcon = false;
        bool PedigreeShowText = false;
        std::string PageSuffix = ".htm";
        int32_t ParentDepth = 1;
        bool FsSectionOn = false;
        bool FamExpShowIcon = false;
        bool FamExpShowText = false;
        // Handed to the names and parents writer and the family groups writer as they are.
        CQVNamesAndParents::Settings Names;
        CQVFamilyGroups::Settings Families;

        // The build's settings with the project's memo mode.
        static Options From(const BuildSettings& build, const CQVDFile& site, int16_t memoMode);
    };
    // The objects an entry is made from; all borrowed. From the page context it reads the
    // subject (the entry's person), the other people named, the loaders of names, places and
    // events, the event list, the tag types, the sentence formatter, the person pages' links
    // and the exhibit entries (none: no exhibits); from the entry's parts the entry XML, the
    // event sentences, the footnote table, the places shown, the people given pages and the
    // site search writer.
    struct Sources {
        PageWriterContext Context;
        PersonEntryParts Entry;
        CQVTagGroupWriter* TagGroups = nullptr;
        const CTMGDate* SubjectDate = nullptr;
        const CTMGDate* ParentDate = nullptr;
        const CTMGDate* SpouseDate = nullptr;
        const CTMGDate* ChildDate = nullptr;
        CTMGPersonNumbers* PersonNumbers = nullptr;
        CTMGParentChildLoader* ParentChild = nullptr;
        CTMGSVHPrincipal* Principal = nullptr;       // the person-variable handler
        const CQVFlagIcons* FlagIcons = nullptr;     // none: no flag icons
        const CQVSharedEvent* SharedEvent = nullptr; // the family-note event type
        // The page's family-explorer records; none: the family explorer is off.
        CQVSiteSearch* FamilyExplorer = nullptr;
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

    // The family explorer data of the page's people (null when the family explorer is off).
    CQVFamilyExplorerData* FamilyExplorerData() { return m_famExp.get(); }

    // A name="value" attribute with the value escaped for XML.
    static std::string Attribute(const std::string& name, const std::string& value);

private:
    void WriteSubjectName();
    void WriteParents();
    // The subject's own exhibits, as "exhibit" elements of the entry.
    void PersonPage_WritePersonExhibits();
    void WriteFamilies();
    void WriteFamilyExplorerButton();

    Sources m_s;
    Words m_words;
    Options m_options;
    std::unique_ptr<CQVPersonEntryEvents> m_events;
    std::unique_ptr<CQVNamesAndParents> m_names;
    std::unique_ptr<CQVFamilyExplorerData> m_famExp;
    std::unique_ptr<CQVFamilyGroups> m_families;
};
