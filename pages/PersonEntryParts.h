#pragma once

class CQVCitations;
class CQVEventSentences;
class CQVSiteSearch;
class CQVTagGroups;
class CSetLong;
class CStringBuilder;
class IPersonPageFilter;
struct PageBeingWritten;

// What the writers of the person pages share besides the page context: the page's person-entry
// XML, the event sentences, the footnote table, the places shown so far, the people given
// pages, the site search data and the site's tag groups. All borrowed; the footnote table and
// the tag groups may be absent.
struct PersonEntryParts {
    CStringBuilder* Page = nullptr;
    CQVEventSentences* Sentences = nullptr;
    // The footnote table of the pages; reset for each person.
    CQVCitations* Citations = nullptr;
    CSetLong* PlacesShown = nullptr;
    const IPersonPageFilter* Filter = nullptr;
    CQVSiteSearch* Search = nullptr; // may be disabled
    CQVTagGroups* Groups = nullptr;
    // Told what is written while an entry and its footnotes are, so that sentence errors name
    // the person; may be absent.
    PageBeingWritten* Writing = nullptr;
};
