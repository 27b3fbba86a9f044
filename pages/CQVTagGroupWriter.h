#pragma once

#include "pages/CQVTagGroupWalk.h"
#include "pages/PageWriterContext.h"
#include "pages/PersonEntryParts.h"
#include "tmg/CTMGNameLoader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct BuildSettings;
class CQVDFile;

class CTMGDate;
class CTMGSVPlace;
class CTMGTag;
class ITMGPlaceHost;
class ITMGSV;

// Writes the events of a person entry into the person-entry XML: loads the subject's names,
// events, virtual witness events and flag events into the event list, lets every tag group of
// the site choose its tags, and writes the "tag-groups" and "tag-group" elements with one
// "tag", "item" or block cell per chosen tag. XML_WriteTag writes the single "tag" element of
// one event, name or relationship (the family groups use it for the family's events).
//
// Every element opened here is closed when an error passes through; the event list is emptied
// at the end of XML_WriteTagGroups, error or not.
class CQVTagGroupWriter {
public:
    struct Settings {
        bool Narrative = false;
        bool RemovePrefix = false;
        int16_t DetailFormat = 2; // 0: field form; else the sentence form
        int16_t PlaceFormat = 0;  // 0 full, 1 short, 2+ full first and short after
        bool PeSectionOff = false;
        bool AddParentSentence = false;
        int32_t ShowTagLabel = 0;        // 0 always, 1 birth/death/marriage/burial only, 2 never
        int32_t ShowRoleOfPrincipal = 0; // the same choices
        int32_t ShowRoleOfWitness = 0;
        std::string PrimaryTagMarker;
        bool HideMemos = false;
        std::vector<std::string> NamePartTemplates;
        std::string CoParentLabel; // "Tag Strings.CoParent Tag"
        int16_t MemoMode = 0;      // the project's memo clean-up mode

        // The build's settings with the project's memo mode.
        static Settings From(const BuildSettings& build, const CQVDFile& site, int16_t memoMode);
    };
    // The objects the writer works with; all borrowed. The hooks may be absent. From the page
    // context it reads the entry's person, the loaders of events, names and places, the event
    // list, the sentence formatter, the people filter and the exhibit entries (none: tags have
    // no exhibits); from the entry's parts the entry XML, the event sentences, the places shown
    // and the tag groups (none: the entry has no tag groups).
    struct Sources {
        PageWriterContext Context;
        PersonEntryParts Entry;
        ITMGSV* Dispatcher = nullptr; // reset before each run of sentences
        CTMGSVPlace* PlaceHandler = nullptr;
        ITMGPlaceHost* PlaceLinks = nullptr;
        const CTMGDate* PersonDate = nullptr; // formats tag dates
    };

    CQVTagGroupWriter(Sources sources, Settings settings);
    // The walk points at this writer's place format.
    CQVTagGroupWriter(const CQVTagGroupWriter&) = delete;
    CQVTagGroupWriter& operator=(const CQVTagGroupWriter&) = delete;

    // ---- hooks of other parts of the entry
    // A "pref" element of another person named by an event (person, event record number,
    // tag type, primary).
    std::function<void(int32_t person, int32_t recNo, int32_t tagType, bool primary)>
        XML_WritePersonRef;
    // A memo or indent text formatted for the page.
    std::function<std::string(const std::string&)> FormatMemo;
    // Whether any virtual witness kind is on.
    bool VirtualWitnessesActive = false;
    // Flag events of the build.
    int32_t FlagEventCount = 0;

    // The subject's events of the last XML_WriteTagGroups (the family writer reads it).
    int32_t SubjectEventCount = 0;

    void XML_WriteTagGroups();
    void XML_WriteTag(CTMGTag& tag, bool continued, bool firstTag);
    void XML_WriteTagSentence(const CTMGTag& tag, const std::string& text);
    static std::string XML_TagGroupWord(const CTMGTag& tag);
    // The word of a TMG tag group ("birth", "marriage", ... "other").
    static std::string TagGroupWord(int32_t group);
    void XML_WriteWitnesses(int32_t recNo);
    // One empty "cref" per citation marked since the citations' last ClearMarkers; the
    // footnote table and the subject's Ref_ID (the "p" of "cref") are the sentences'.
    void XML_WriteCitationRefs();

private:
    // The walk of the groups, with this writer's sentences, place settings and indents; made
    // at the first entry, once the hooks are set.
    CQVTagGroupWalk& Walk();
    std::string TagAttributes(const CTMGTag& tag) const;
    bool RoleShown(const CTMGTag& tag) const;
    std::string LabelOf(const CTMGTag& tag) const;
    void WriteSentenceForm(CTMGTag& tag, const std::string& date, bool firstTag, bool continued);
    void WriteFieldForm(CTMGTag& tag, const std::string& date);

    Sources m_s;
    Settings m_settings;
    int16_t m_placeFormat = 0;         // the place format of the group being written
    CTMGNameLoader::Parts m_nameWraps; // formed once from the settings' templates
    std::optional<CQVTagGroupWalk> m_walk;
};
