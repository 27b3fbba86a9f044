#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

class CQVDFile;

// A developer's look at the narrative of a site: opens a Site Definition File and its TMG
// project the way a build does (settings, helper objects, sentence handlers, people filter,
// witness list, citations) and writes, for one person, every event of the person's page with
// the sentence of each role of the event (principals and witnesses) and the page's footnotes.
//
// Only what the person's page could show is written: an excluded person has no events, a
// limited one no events either, and another person's row of an event is written only when
// that person's page would show the event.
class CQVNarrator {
public:
    // programFolder holds pd.xml and the program's data; messages get the file commands' and
    // the build's notices.
    CQVNarrator(std::filesystem::path programFolder, std::ostream& messages);
    ~CQVNarrator();
    CQVNarrator(const CQVNarrator&) = delete;
    CQVNarrator& operator=(const CQVNarrator&) = delete;

    // Opens the site file; false when it cannot be opened.
    bool OpenSite(const std::filesystem::path& sdfPath);
    // The open site file, for settings a caller changes before OpenProject.
    CQVDFile& Site();
    // Reads the build settings and opens the site's TMG project with the build's helper
    // objects; false (with the reason in the messages) when that fails.
    bool OpenProject();
    void CloseProject();

    // The highest person number of the data set (0 before OpenProject).
    int32_t HighPerson() const;
    // The narrative of the person as text; "" for a number that holds nobody.
    std::string PersonNarrative(int32_t person);
    // Sentences written since the project was opened.
    int64_t SentenceCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
