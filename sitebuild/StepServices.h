#pragma once

#include "items/UserItemServices.h"
#include "pages/CQVCustomIndexes.h"
#include "pages/CQVCustomPages.h"
#include "pages/PageWriterContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CImageUtility;
class CQVExhibitMarkup;
class CQVChartBuild;
class CQVDFile;
class CQVEventList;
class CQVEventSentences;
class CQVFlagIcons;
class CQVMemoFormatter;
class CQVNameIndex;
class CQVPeopleFilter;
class CQVSentenceHandlers;
class CQVThumbnail;
class CTMGSentenceFormat;
class CQVImageMap;
class CQVItemLinks;
class CQVPersonPageLinks;
class CTMGDate;
class CTMGDB;
class IBuildContext;
class IGraphicSource;

// What the steps' writers take besides the build's page context, made once a build as the
// last part of its assembly. The functions hold the objects they work on (links, filter,
// loaders, sentence handlers, the log through IBuildContext), never the driver, so a writer
// calling them never comes back into the build.
struct StepServices {
    // The user items of custom pages and custom indexes; the custom pages step adds its
    // templates.
    UserItemServices Items;
    // The custom pages and the frames page; the custom pages step adds its items.
    CQVCustomPages::Services Pages;
    CQVCustomIndexes::Services Indexes;
    // Person links and flag icon links of index pages open in the main frame of a framed site
    // while this is on.
    std::function<void(bool)> IndexPageMode;
    // Forgets the sentence state of the page before.
    std::function<void()> ResetSentenceVariables;
    // Names in the build's sentences link to the people's pages while this is on.
    std::function<void(bool)> SentenceLinks;

    // What the services are made of; the functions hold the objects themselves.
    struct Parts {
        // The build's log, settings, site and folders.
        IBuildContext& Build;
        std::shared_ptr<CQVDFile> Site;
        PageWriterContext Context;
        std::shared_ptr<CTMGDB> DB;
        // The sentence engine: the handlers of names and sources, the date formatters, the
        // formatter, the sentences of events and names and the event list.
        const CQVSentenceHandlers& Handlers;
        std::shared_ptr<CTMGSentenceFormat> SentenceFormat;
        CQVEventSentences* EventSentences = nullptr;
        CQVEventList* EventList = nullptr;
        std::shared_ptr<CQVMemoFormatter> MemoFormatter;
        // The people given pages, the name index's sort keys, the flag icons of index pages,
        // and whether the project's places are loaded.
        std::shared_ptr<CQVPeopleFilter> PeopleFilter;
        const CQVNameIndex* NameIndex = nullptr;
        std::shared_ptr<CQVFlagIcons> FlagIcons;
        bool Places = false;
        // The chart state, the thumbnails and news feeds of page items.
        std::shared_ptr<CQVChartBuild> Charts;
        std::shared_ptr<CQVThumbnail> Thumbnail;
        std::function<std::optional<std::string>(const std::string& url, std::string& error)>
            FetchFeed;
        // The person pages' links; none when the project has no person pages.
        CQVPersonPageLinks* Links = nullptr;
        // The exhibit writer's markup and image maps, which pictures use.
        CQVExhibitMarkup* Markup = nullptr;
        const CQVImageMap* ImageMap = nullptr;
        std::shared_ptr<CImageUtility> Images;
        std::shared_ptr<const IGraphicSource> Graphics;
        // The program-wide person date formatter, when the handlers have none.
        std::shared_ptr<CTMGDate> PersonDate;
        // The item link writer of the build's menus and page items.
        std::shared_ptr<const CQVItemLinks> ItemLinks;
    };
    static StepServices Make(const Parts& parts);
};
