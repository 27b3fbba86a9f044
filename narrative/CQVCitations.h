#pragma once

#include "foundation/CSetLong.h"
#include "narrative/CitationEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTMGCitationLoader;
class CTMGExtExhibitLoader;
class CTMGSentenceFormat;
class CTMGSVSource;
class ICitationHost;
class ITMGSV;

// The footnote table of one page (or page part): turns the TMG citations of events, names and
// relationships, citations written into text and free-text notes into numbered entries,
// merges repeated citations of one source into one number, gives the superscript markers the
// text carries, and at the end the footnote texts or the whole footnote list.
class CQVCitations {
public:
    // What a table works with; any of them may be absent, then its part does nothing.
    struct Services {
        std::shared_ptr<CTMGCitationLoader> Citations;
        std::shared_ptr<CTMGExtExhibitLoader> Exhibits;
        ICitationHost* Host = nullptr;
        // Footnote texts: the engine, the source-template dispatcher and the source handler.
        CTMGSentenceFormat* Formatter = nullptr;
        ITMGSV* SourceDispatcher = nullptr;
        CTMGSVSource* SourceHandler = nullptr;
        int16_t MemoMode = 0; // the project's memo clean-up mode for templates
    };

    explicit CQVCitations(Services services);
    // The loader's current source as a footnote of the template kind, its template cleaned
    // with the project's memo mode.
    static CitationEntry SourceRecord(CTMGCitationLoader& loader, int16_t kind, int16_t memoMode);
    ~CQVCitations();
    CQVCitations(const CQVCitations&) = delete;
    CQVCitations& operator=(const CQVCitations&) = delete;

    // Empties the table; markers link to "#cN".
    void Reset();
    // Empties the table; markers link to "#c<personID>.N".
    void ResetForID(int32_t personID);
    void ClearMarkers();
    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    const CitationEntry& Entry(int32_t index) const;

    // ownerType: "E" event, "N" name, "F" parent-child relationship; ownerNo its record number.
    void AddCitations(std::string_view ownerType, int32_t ownerNo);
    // A citation written in text (source ID 0: a free text); the marker, not marked.
    std::string EmbeddedMarker(int32_t sourceID, const std::string& detail);
    void AddFreeText(const std::string& text);
    // The entry's exhibits, or none.
    const CSetLongSequence* Exhibits(int32_t index) const;

    // The superscript with a link to each marked entry, in the order first marked.
    std::string MarkerGroup(int32_t personID) const;
    const CSetLong& MarkerNumbers() const { return m_markers; }

    // Footnote texts.
    std::string CitationText(int32_t index);
    // The whole list as markup ("" for no entries); empties the table.
    std::string CitationList(const std::string& heading);
    int32_t CurrentSourceID() const { return m_currentSourceID; }

    bool ShowCitations() const { return m_showCitations; }
    void SetShowCitations(bool value) { m_showCitations = value; }
    void SetScriptEMail(bool value) { m_scriptEMail = value; }
    // The template kind of the first citation of a source and of its later citations.
    int32_t CitationSentenceMode() const { return m_firstKind; }
    void SetCitationSentenceMode(int32_t kind) { m_firstKind = kind; }
    int32_t CitationSentenceMode2() const { return m_repeatKind; }
    void SetCitationSentenceMode2(int32_t kind) { m_repeatKind = kind; }

private:
    struct Scan {
        int32_t Match = -1;
        int16_t Kind = 0;
    };
    Scan FindEntry(int32_t sourceID, const std::string& detail, const std::string* memo,
                   const std::string* reference) const;
    // The current source of the citation loader as a new entry of the kind.
    CitationEntry SourceEntry(int16_t kind);
    void MergeExhibits(CitationEntry& entry, int32_t citationRecNo);
    void Mark(int32_t index);
    static std::string Anchor(int32_t personID);

    Services m_services;
    std::vector<CitationEntry> m_entries;
    CSetLong m_markers;
    int32_t m_anchorPrefix = 0;
    bool m_showCitations = false;
    bool m_scriptEMail = false;
    int32_t m_firstKind = 0;
    int32_t m_repeatKind = 0;
    int32_t m_currentSourceID = 0;
};
