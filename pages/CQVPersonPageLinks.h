#pragma once

#include "narrative/ITMGSentenceHost.h"
#include "tmg/CTMGNameLoader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BuildSettings;

class CTMGPersonLoader;
class CTMGPersonNumbers;
class CTMGSentenceFormat;
class IPersonPageFilter;

// Turns a person into the address of and the link to his entry on the person pages, following
// the person-page file names ("p" + page + suffix, in group folders "g" + group when asked)
// and the pages the people filter gave. Also the person pages' shared state that links depend
// on: the page being written (links to its people become same-page anchors) and the current
// person.
class CQVPersonPageLinks : public ITMGSentenceHost {
public:
    struct Settings {
        int32_t PeoplePerPage = 1;
        bool UsePersonPageGroups = false;
        int32_t PersonPagesPerGroup = 100;
        int16_t OutputFormat = 0;
        bool SiteIsFramed = false;
        std::string URLPrefix;
        std::string PageSuffix = ".htm"; // with its full stop
        std::vector<std::string> NamePartTemplates = std::vector<std::string>(10);
        // The caption of a link whose own caption shows nothing.
        std::string MissingPerson;

        static Settings From(const BuildSettings& build);
    };

    // The loaders are borrowed: persons and names must not be the loaders of the entry being
    // written, since lookups move them.
    CQVPersonPageLinks(Settings settings, const IPersonPageFilter& filter,
                       CTMGPersonNumbers& personNumbers, CTMGPersonLoader& persons,
                       CTMGNameLoader& names);

    // Where "Invalid ID# " errors go (the build log).
    std::function<void(const std::string&)> LogError;
    // Free texts of names pass through the sentence engine when one is given.
    CTMGSentenceFormat* SentenceFormat = nullptr;

    // ---- file names
    static std::string PersonPage_FileBase(int32_t page) { return "p" + std::to_string(page); }
    int32_t PersonPage_GroupIndex(int32_t page) const;
    std::string PersonPage_GroupFolder(int32_t page) const;
    const Settings& GetSettings() const { return m_settings; }

    // ---- state of the person pages
    int32_t CurrentPerson = -1;
    int32_t CurrentRefID = -1;
    int32_t PageBeingWritten = -1;
    // Set while the name and custom indexes are written: links then open in the main frame.
    bool IndexFrameLinkMode = false;

    // ---- links
    int32_t PersonPage_CurrentPerson() override { return CurrentPerson; }
    std::string PersonPage_HREF(int32_t person) override;
    std::string PersonPage_HREF_by_RefID(int32_t refId) override;
    std::string PersonPage_Link(int32_t person, const std::string& caption);
    std::string PersonPage_PageLink(int32_t refId, const std::string& caption) override;
    std::string PersonPage_PageLink_Current() override;
    std::string FirstPersonPageHREF() const;
    std::string PersonPage_GetUrlParametersForSearch(int32_t refId, bool leaveIdOut);
    // Citation marks come with the page citations; until then a source gives no mark.
    std::string EmbeddedMarker(int32_t sourceNumber, const std::string& detail) override;

private:
    std::string PageHref(int32_t page, int32_t refId) const;

    Settings m_settings;
    const IPersonPageFilter& m_filter;
    CTMGPersonNumbers& m_personNumbers;
    CTMGPersonLoader& m_persons;
    CTMGNameLoader& m_names;
    CTMGNameLoader::Parts m_nameWraps; // formed once from the settings' templates
};
