#pragma once

#include <cstdint>
#include <string>

class CQVCitations;

// What a step is writing at the moment, as far as the exhibit galleries link back to it and
// sentence errors name it: a place information page, a source's entry on the source pages, a
// name index entry, a person's entry or its footnotes. The step that writes one says so for as
// long as it does.
struct PageBeingWritten {
    enum class Kind { Other, Source, IndexEntry, PersonEntry, Footnotes };
    Kind What = Kind::Other;
    // The source being written (Kind::Source).
    int32_t SourceNumber = 0;
    // The TMG ID of the person whose entry or footnotes are written, and the footnote table
    // whose source is being formatted (Kind::PersonEntry, Kind::Footnotes).
    int32_t PersonID = 0;
    const CQVCitations* Citations = nullptr;
    // While a place information page shows its exhibits: the page's file name with its
    // suffix.
    std::string PlaceInfoPage;
};
