#pragma once

#include "pages/PageWriterContext.h"
#include "pages/PlaceIndexSettings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CTMGDB;
class CTMGPlaceIndex;
class CTMGPlaceLoader;
class CTMGPlaceReference;
class CTMGStyleFormatter;
class IBuildContext;
class WireWriter;

// The data of the site's place index: every TMG place with its index text, the entries that
// merge places whose texts differ only in letter case, the places the site's people refer to,
// one or two references per person and entry, and the page each entry starts on. It lives from
// the place index step to the end of the build, so person entries and page scripts written
// later link into the place pages. The work tables stay in memory.
class CQVPlaceIndexData {
public:
    // What the data takes besides the build's page context (its project, place, name and
    // entry person loaders, event list, people filter, name index, sentence formatter and
    // exhibit loader).
    struct Services {
        // The style formatter a second place loader for the index texts is made with.
        std::shared_ptr<CTMGStyleFormatter> StyleFormatter;
        // Finds the references of the people in parts, each part through
        // References_Find; left empty, one part here holds them all.
        std::function<void(CQVPlaceIndexData& data, const std::vector<int32_t>& people)>
            FindReferencesAcross;
    };
    struct Links {
        std::string URLPrefix;
        std::string PageSuffix = ".htm";
    };

    // Sets the project's memo mode for a scope and gives back the one before however it ends:
    // place texts are cleaned as they are loaded, with the mode of that moment.
    class MemoScope {
    public:
        MemoScope(CTMGDB* db, int16_t mode);
        ~MemoScope();
        MemoScope(const MemoScope&) = delete;
        MemoScope& operator=(const MemoScope&) = delete;

    private:
        CTMGDB* m_db;
        int16_t m_saved = 0;
    };

    CQVPlaceIndexData(IBuildContext& build, PageWriterContext page, Services services,
                      PlaceIndexSettings settings, Links links);
    ~CQVPlaceIndexData();
    CQVPlaceIndexData(const CQVPlaceIndexData&) = delete;
    CQVPlaceIndexData& operator=(const CQVPlaceIndexData&) = delete;

    // Reads the places, finds the references of the site's people and assigns the pages.
    void Make();

    // The index text of the loader's current place: its wanted parts that are not empty, the
    // largest unit first, joined by the character of code 1 (a detail cut at its "||").
    static std::string IndexText(const CTMGPlaceLoader& places);

    // The link to the entry ("pd" page and anchor) or, with info, to the information page of a
    // place given as its parts separated by ";", largest unit first; "" for a place the index
    // does not show.
    std::string GetPlaceHREF(const std::string& place, bool info);

    const PlaceIndexSettings& Settings() const { return m_settings; }
    CTMGPlaceIndex& Index() { return *m_index; }
    CTMGPlaceReference& References() { return *m_references; }
    // The loader of the index texts (the index's own part choice and memo mode).
    CTMGPlaceLoader& IndexPlaces() { return *m_indexPlaces; }
    IBuildContext& Build() { return m_build; }
    const PageWriterContext& Context() const { return m_page; }
    // "Place Strings.Place Continuation" (with a blank after it) and the information link text.
    const std::string& Continuation() const { return m_continuation; }
    const std::string& InfoLinkText() const { return m_infoLinkText; }
    // The memo mode of the build and the one the index texts are read with ("show-excluded").
    int16_t BuildMemoMode() const { return m_buildMemoMode; }
    int16_t IndexMemoMode() const { return m_settings.ShowExcluded ? 1 : 0; }
    // The place's comment cleaned with the build's memo mode and formatted.
    std::string PlaceComment(const CTMGPlaceLoader& places) const;

    // Finds the references of people[first, end) (a part of the people with a person page,
    // in order). With a journal, what they change (the entries they select and the
    // reference rows) goes there instead, for References_Replay in the process that keeps
    // the data.
    void References_Find(const std::vector<int32_t>& people, std::size_t first, std::size_t end,
                         WireWriter* journal);
    void References_Replay(std::string_view journal);

private:
    void ReadPlaces();
    bool PlaceHasInfo();
    void FindReferences();
    void PersonReferences_Find(int32_t person, std::unordered_set<int32_t>* selected);
    void AddReferences(int32_t indexId);
    int32_t ReadPageSize();

    IBuildContext& m_build;
    PageWriterContext m_page;
    Services m_s;
    PlaceIndexSettings m_settings;
    Links m_links;
    std::unique_ptr<CTMGPlaceLoader> m_indexPlaces;
    std::unique_ptr<CTMGPlaceIndex> m_index;
    std::unique_ptr<CTMGPlaceReference> m_references;
    std::string m_continuation, m_infoLinkText;
    bool m_ignoreSortNames = false;
    int16_t m_buildMemoMode = 0;
};
