#pragma once

#include "pages/IExhibitEntries.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct BuildSettings;
class CQVDFile;
class CQVExhibitMarkup;
class CQVPeopleFilter;
class CStringBuilder;
class CTMGEventLoader;
class CTMGExtExhibitLoader;
class CTMGNameLoader;
class CTMGSentenceFormat;
class ISharedWork;

// Which exhibits of a person, event, source, citation or place a page shows and in which form
// (hidden, linked or embedded, by the site's switch table and the exhibit's own code), with the
// markup of each from CQVExhibitMarkup; the link to an exhibit's page by exhibit name; and the
// list of the pages that use an exhibit. Works on the build's exhibit loader.
class CQVExhibits : public IExhibitEntries {
public:
    struct Settings {
        // The site's switch table: row (owner kind, 0 for a person's primary image) * 6 + type.
        std::vector<int32_t> Switches = std::vector<int32_t>(42);
        bool IncludeBackLinks = false;
        bool LinkedForWitnesses = false;
        std::string BackLinkPrefix;
        std::string LineBreak = "<br>";
        std::string PageSuffix = ".htm";
        // The detail of the person entry's exhibit elements.
        int32_t ExhibitFormat = 0;

        static Settings From(const BuildSettings& build, const CQVDFile& site);
    };

    struct Services {
        std::shared_ptr<CTMGExtExhibitLoader> Loader;
        CQVExhibitMarkup* Markup = nullptr;
        // Copies the loaded exhibit's file into the exhibit folder and sets its file path to
        // the copy.
        std::function<void(CTMGExtExhibitLoader&)> CopyFile;
        CTMGSentenceFormat* Formatter = nullptr;
        const CQVPeopleFilter* PeopleFilter = nullptr;
        // The person entry being built, which takes exhibits as elements.
        CStringBuilder* PageText = nullptr;
        // The back-links read events and the names borne in them with loaders of their own,
        // so that an exhibit page never moves the page writers' loaders.
        CTMGEventLoader* Events = nullptr;
        CTMGNameLoader* Names = nullptr;
        // The person whose page is being written.
        std::function<int32_t()> PagePerson;
        // A link to a person's page that always names the page file.
        std::function<std::string(int32_t person, const std::string& caption)> PersonLink;
        // A person's name as lists show it.
        std::function<std::string(int32_t person)> PersonName;
        // The link of a source's entry on the source pages, by source number.
        std::function<std::string(int32_t sourceNumber)> SourceLink;
        // The source number of a citation, by its record number; 0 when it does not load.
        std::function<int32_t(int32_t citationRecNo)> CitationSource;
        std::function<std::string(const std::string&)> FormatMemo;
        // The image map of an exhibit for the page; eventRecNo is the exhibit's event, or 0.
        std::function<std::string(const std::string& mapHTML, const std::string& mapName,
                                  int32_t eventRecNo)>
            ImageMap;
        // A message for the build log: 1 warning, 2 error.
        std::function<void(int32_t level, const std::string& text)> Log;
    };

    CQVExhibits(Settings settings, Services services);
    ~CQVExhibits() override;

    // Set in a process that writes pages for the build's main process: the missing exhibit
    // files it reports first are announced there (kind 'M', the record number).
    ISharedWork* Share = nullptr;
    // In the main process: first tells whether no page before reported the missing file of
    // an announced record.
    bool Agrees(int32_t recNo, bool& first) const;
    void Adopt(int32_t recNo) { m_reportedMissing.insert(recNo); }

    std::string Exhibits_GetForEntry(int32_t ownerKind, int32_t ownerNumber, bool forWitness,
                                     bool asXML) override;
    std::string Exhibits_Markup(int32_t ownerKind, const CSetLongSequence& exhibits,
                                bool forWitness, bool asXML) override;
    bool TakeLightbox() override;
    // "e", the ID of the exhibit of that name and the page suffix; "" when none bears it.
    std::string Exh_HRef(const std::string& name) const;
    // The list of the pages that use the exhibit the loader holds; "" when off or none.
    std::string Exh_GetBackLinks(const CTMGExtExhibitLoader& exhibit) const;

private:
    // The form an exhibit takes: 0 hidden, 1 linked, 2 embedded.
    int32_t Mode(int32_t ownerKind, bool forWitness) const;
    void ExhibitMarkup(int32_t ownerKind, int32_t mode, std::string& out,
                       std::string& trailingBreak);
    std::string SubjectName(int32_t ownerKind) const;
    void WriteXML(int32_t mode, const std::string& markup);
    void ReportMissing(int32_t recNo);
    void EventBackLinks(int32_t event, std::vector<std::string>& entries) const;
    std::string NamedLink(int32_t person, int32_t event) const;

    Settings m_settings;
    Services m_services;
    std::set<int32_t> m_reportedMissing;
    std::set<int32_t> m_announced; // reported by this process
};
