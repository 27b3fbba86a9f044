/*
 * Collects citations into a vector whose order is the footnote numbering: index 0 is footnote 1.
 * AddCitations, EmbeddedMarker and AddFreeText add entries, the first two after FindEntry has
 * looked for one to share. AddCitations and AddFreeText also mark the entry for MarkerGroup, while
 * EmbeddedMarker returns its own link at once. CitationText formats an entry when asked, and
 * CitationList formats them all and then empties the vector, so entries and exhibits must be read
 * before it.
 */
#include "narrative/CQVCitations.h"

#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/ICitationHost.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGCitationLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/TMG_Utilities.h"

using NarrativeText::Upper;

namespace {

// Citation texts are compared without regard to case.
bool SameText(const std::string& a, const std::string& b) {
    return a == b || Upper(a) == Upper(b);
}

} // namespace

CQVCitations::CQVCitations(Services services) : m_services(std::move(services)) {
    // Saves early reallocations; the table can still grow past 256 entries.
    m_entries.reserve(256);
}

CQVCitations::~CQVCitations() = default;

void CQVCitations::Reset() {
    ResetForID(0);
}

// Display settings, template kinds and the current source ID survive a reset; entries, markers and
// the anchor prefix do not.
void CQVCitations::ResetForID(int32_t personID) {
    m_entries.clear();
    m_anchorPrefix = personID;
    m_markers = CSetLong();
}

void CQVCitations::ClearMarkers() {
    m_markers = CSetLong();
}

const CitationEntry& CQVCitations::Entry(int32_t index) const {
    if (index < 0 || index >= Count())
        throw QVError(9, "Subscript out of range", "CQVCitations.Entry");
    return m_entries[static_cast<std::size_t>(index)];
}

void CQVCitations::Mark(int32_t index) {
    m_markers.AddUnique(index);
}

std::string CQVCitations::Anchor(int32_t personID) {
    return personID < 1 ? "#c" : "#c" + std::to_string(personID) + ".";
}

// The first entry of the source that the citation may share: an entry whose template shows
// the citation detail ("[CD"), memo ("[CM") or reference ("[CREF") only matches a citation with
// the same text there. Any entry of the source makes a new entry take the repeat kind.
CQVCitations::Scan CQVCitations::FindEntry(int32_t sourceID, const std::string& detail,
                                           const std::string* memo,
                                           const std::string* reference) const {
    // Match stays -1 when nothing can be shared. With kinds 0 and 1 and one entry of the source
    // showing "[CD" with detail "p. 4", a citation of "p. 5" gives Match -1 and Kind 1: a new
    // footnote in the repeat form. A null memo or reference skips that comparison, as for embedded
    // citations, which carry neither.
    Scan scan;
    scan.Kind = static_cast<int16_t>(m_firstKind);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const CitationEntry& entry = m_entries[i];
        if (entry.SourceID != sourceID)
            continue;
        scan.Kind = static_cast<int16_t>(m_repeatKind);
        const std::string& shape = entry.Template;
        if (shape.find("[CD") != std::string::npos && !SameText(detail, entry.Detail))
            continue;
        if (memo && shape.find("[CM") != std::string::npos && !SameText(*memo, entry.Memo))
            continue;
        if (reference && shape.find("[CREF") != std::string::npos &&
            !SameText(*reference, entry.Reference))
            continue;
        scan.Match = static_cast<int32_t>(i);
        break;
    }
    return scan;
}

CitationEntry CQVCitations::SourceRecord(CTMGCitationLoader& loader, int16_t kind,
                                         int16_t memoMode) {
    // Copies what the loader holds now, so the wanted citation or source must be loaded first.
    // Detail, reference and memo belong to the single citation and are left to the caller.
    CitationEntry entry;
    entry.SourceNumber = loader.MajNum;
    entry.SourceID = loader.Ref_ID;
    std::string shape = loader.GetTemplate(kind);
    entry.Template = TMG_Utilities::CleanMemoText(shape, memoMode);
    entry.Kind = kind;
    entry.Title = loader.Title;
    entry.Info = loader.Info;
    entry.Text = loader.Text;
    loader.GetSourcePeople(entry.People);
    return entry;
}

CitationEntry CQVCitations::SourceEntry(int16_t kind) {
    // Dereferences the loader unchecked: both callers make sure it is there before they come here.
    return SourceRecord(*m_services.Citations, kind, m_services.MemoMode);
}

void CQVCitations::MergeExhibits(CitationEntry& entry, int32_t citationRecNo) {
    CTMGExtExhibitLoader* exhibits = m_services.Exhibits.get();
    if (!exhibits || !exhibits->SeekOwner(CTMGExtExhibitLoader::OwnerCitation, citationRecNo))
        return;
    CSetLongSequence found =
        exhibits->GetExhibits(CTMGExtExhibitLoader::OwnerCitation, citationRecNo, 0, false);
    // The first exhibits found become the entry's set. Those of later citations sharing the
    // footnote are added without duplicates, and the whole set is sorted again because they arrive
    // behind the existing ones. An entry without exhibits keeps no set at all, which Exhibits
    // reports as null.
    if (!entry.Exhibits) {
        entry.Exhibits = std::move(found);
        return;
    }
    for (int32_t i = 0; i < found.Count(); ++i)
        entry.Exhibits->AddUnique(found.Item(i), found.Sequence(i));
    entry.Exhibits->SortBySequence();
}

void CQVCitations::AddCitations(std::string_view ownerType, int32_t ownerNo) {
    if (!m_showCitations || ownerNo == 0 || !m_services.Citations)
        return;
    CTMGCitationLoader& loader = *m_services.Citations;
    const CSetLongSequence citations = loader.GetCitations(ownerType, ownerNo);
    for (int32_t c = 0; c < citations.Count(); ++c) {
        const int32_t recNo = citations.Item(c);
        if (!loader.LoadCitation(recNo))
            continue;
        const Scan scan =
            FindEntry(loader.Ref_ID, loader.SubSource, &loader.CitMemo, &loader.CitRef);
        int32_t index = scan.Match;
        if (index < 0) {
            CitationEntry entry = SourceEntry(scan.Kind);
            // A source without a template of the kind gets no footnote.
            if (entry.Template.empty())
                continue;
            entry.Detail = loader.SubSource;
            entry.Reference = loader.CitRef;
            entry.Memo = loader.CitMemo;
            m_entries.push_back(std::move(entry));
            index = Count() - 1;
        }
        // Runs for shared entries as well as new ones. AddUnique keeps a footnote cited twice by
        // the same owner from showing its number twice.
        Mark(index);
        // The entry is looked up by index here because push_back may have moved the vector's
        // elements.
        MergeExhibits(m_entries[static_cast<std::size_t>(index)], recNo);
    }
}

std::string CQVCitations::EmbeddedMarker(int32_t sourceID, const std::string& detail) {
    if (!m_showCitations || sourceID < 0)
        return {};
    // Loads the source as well as checking it: SourceEntry below reads the loader's current
    // source. ID 0 needs no loader; an ID that cannot be loaded is logged, if there is a host, and
    // leaves neither entry nor marker.
    if (sourceID > 0 &&
        !(m_services.Citations && m_services.Citations->LoadSourceByRefID(sourceID))) {
        if (m_services.Host) {
            std::string text =
                "Unknown source " + std::to_string(sourceID) + " in embedded citation";
            if (m_anchorPrefix != 0)
                text += " for ID #" + std::to_string(m_anchorPrefix);
            m_services.Host->LogError(text);
        }
        return {};
    }
    const Scan scan = FindEntry(sourceID, detail, nullptr, nullptr);
    int32_t index = scan.Match;
    if (index < 0) {
        CitationEntry entry;
        if (sourceID > 0) {
            entry = SourceEntry(scan.Kind);
        } else {
            // The template consists of the detail alone, so FindEntry shares such an entry between
            // equal texts and keeps different ones apart.
            entry.Template = "[CD]";
        }
        entry.Detail = detail;
        m_entries.push_back(std::move(entry));
        index = Count() - 1;
    }
    // Index 4 becomes number 5, linked to "#c5", or to "#c12.5" when the table was reset for
    // person 12.
    const std::string number = std::to_string(index + 1);
    return "<sup><a href=\"" + Anchor(m_anchorPrefix) + number + "\">" + number + "</a></sup>";
}

void CQVCitations::AddFreeText(const std::string& text) {
    CitationEntry entry;
    entry.Template = "[CD]";
    entry.Detail = text;
    m_entries.push_back(std::move(entry));
    // Adds without looking for an equal text, so the same note given twice takes two numbers.
    Mark(Count() - 1);
}

const CSetLongSequence* CQVCitations::Exhibits(int32_t index) const {
    const CitationEntry& entry = Entry(index);
    return entry.Exhibits ? &*entry.Exhibits : nullptr;
}

std::string CQVCitations::MarkerGroup(int32_t personID) const {
    if (m_markers.Count() == 0)
        return {};
    // The prefix comes from the argument, not from m_anchorPrefix, so callers must pass the ID the
    // footnotes are anchored under. Marked indexes 0 and 2 with ID 0 show as "1,3", linked to
    // "#c1" and "#c3".
    const std::string anchor = Anchor(personID);
    std::string group = "<sup>";
    for (int32_t i = 0; i < m_markers.Count(); ++i) {
        const std::string number = std::to_string(m_markers.Item(i) + 1);
        if (i > 0)
            group += ",";
        group += "<a href=\"" + anchor + number + "\">" + number + "</a>";
    }
    return group + "</sup>";
}

std::string CQVCitations::CitationText(int32_t index) {
    const CitationEntry& entry = Entry(index);
    ICitationHost* host = m_services.Host;
    std::string text;
    if (entry.SourceNumber != 0) {
        // Set before the template is formatted, so the current source ID and the handler already
        // name this entry while it runs. Entries without a source number leave both as they were.
        m_currentSourceID = entry.SourceID;
        if (m_services.SourceHandler)
            m_services.SourceHandler->SetSource(entry);
        // Without a formatter or dispatcher the template itself is returned, its codes unfilled.
        text = m_services.Formatter && m_services.SourceDispatcher
                   ? m_services.Formatter->FormatSourceTemplate(*m_services.SourceDispatcher,
                                                                entry.Template)
                   : entry.Template;
        if (host) {
            text = host->Source_FixURL(text);
            const std::string link = host->Source_Link(entry.SourceID);
            if (!link.empty())
                text = "[" + link + "] " + text;
        }
    } else if (host) {
        text = host->Source_FixURL(host->FormatMemo(entry.Detail));
    } else {
        text = NarrativeText::EscapeText(entry.Detail);
    }
    // Comes last so that it also covers the source link put in front of the text. Without a host
    // the setting has no effect.
    if (m_scriptEMail && host)
        text = host->Source_SuppressEMail(text);
    return text;
}

std::string CQVCitations::CitationList(const std::string& heading) {
    if (m_entries.empty())
        return {};
    std::string list = "<div class=\"cits\">";
    if (!heading.empty())
        list += "<h3>" + heading + "</h3>";
    list += "<ol>";
    // The ids carry no person prefix, so they are the targets of the "#cN" links made with ID 0.
    for (int32_t i = 0; i < Count(); ++i)
        list += "<li id=\"c" + std::to_string(i + 1) + "\">" + CitationText(i) + "</li>";
    list += "</ol></div>";
    // The markers and the anchor prefix stay for the text around the list.
    m_entries.clear();
    return list;
}
