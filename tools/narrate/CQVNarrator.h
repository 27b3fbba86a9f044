#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

class CQVDFile;

// A developer's look at the narrative of a site: opens a Site Definition File and its TMG
// project the way a build does (settings, helper objects, sentence handlers, people filter,
// witness list, citations, tag groups) and writes one person's entry as the site's tag groups
// arrange it: for each enabled tag group of "Person Entry.Sections" its title and kind, then
// the person's tags the group chose, in the group's order and form (body text and narrative
// panels as paragraphs of sentences, lists one line per tag, tables one row of cells per tag,
// block panels their cells), with citation markers; then the entry's footnotes, their source
// templates filled by the source variable handler.
//
// Only what the person's page could show is written: an excluded person has no events, a
// limited one no events either, and an event is the person's only when every other principal
// of it is shown with full details. Settings of a tag group that cannot be used are reported
// in the messages and replaced by their defaults.
class CQVNarrator {
public:
    // programFolder holds pd.xml and the program's data; messages get the file commands' and
    // the build's notices and the tag groups' reports.
    CQVNarrator(std::filesystem::path programFolder, std::ostream& messages);
    ~CQVNarrator();
    CQVNarrator(const CQVNarrator&) = delete;
    CQVNarrator& operator=(const CQVNarrator&) = delete;

    // Opens the site file; false when it cannot be opened.
    bool OpenSite(const std::filesystem::path& sdfPath);
    // The open site file, for settings a caller changes before OpenProject.
    CQVDFile& Site();
    // Reads the build settings and opens the site's TMG project with the build's helper
    // objects and the site's tag groups; false (with the reason in the messages) when that
    // fails.
    bool OpenProject();
    void CloseProject();

    // The highest person number of the data set (0 before OpenProject).
    int32_t HighPerson() const;
    // The person's entry as text; "" for a number that holds nobody.
    std::string PersonNarrative(int32_t person);
    // Sentences written since the project was opened.
    int64_t SentenceCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
