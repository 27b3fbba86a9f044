#include "sitebuild/StepServices.h"

#include "charts/CQVChartBuild.h"
#include "charts/CQVCharts.h"
#include "foundation/IGraphicSource.h"
#include "items/CQVUCalendarServices.h"
#include "items/CQVUMapServices.h"
#include "items/PeopleListServices.h"
#include "media/CImageUtility.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVExhibitMarkup.h"
#include "pages/CQVFlagIcons.h"
#include "pages/CQVImageMap.h"
#include "pages/CQVNameIndex.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVPersonSections.h"
#include "pages/IBuildContext.h"
#include "sitebuild/CQVSentenceHandlers.h"
#include "sitebuild/DateWords.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVItemLinks.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGCrossIndex.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPersonLoader.h"

#include <optional>

namespace {

using Parts = StepServices::Parts;

// How sentences link names: 1 at every mention, -1 the site's rule.
std::function<void(int32_t)> NameLinkRule(const CQVSentenceHandlers& handlers) {
    std::shared_ptr<CTMGSVHPrincipal> principal =
        std::dynamic_pointer_cast<CTMGSVHPrincipal>(handlers.PrincipalHandler);
    return [principal, site = handlers.SiteNameLinkRule](int32_t rule) {
        if (principal)
            principal->SetNameLinkRule(static_cast<int16_t>(rule == -1 ? site : rule));
    };
}

// Names in sentences link to the people's pages while on: the sentence formatter's, the
// person handler's and the source handler's.
std::function<void(bool)> SentenceLinkSwitch(const Parts& parts) {
    std::shared_ptr<CTMGSentenceFormat> format = parts.SentenceFormat;
    std::shared_ptr<CTMGSVHPrincipal> principal =
        std::dynamic_pointer_cast<CTMGSVHPrincipal>(parts.Handlers.PrincipalHandler);
    std::shared_ptr<CTMGSVSource> source =
        std::dynamic_pointer_cast<CTMGSVSource>(parts.Handlers.SourceHandler);
    CQVPersonPageLinks* links = parts.Links;
    return [format, principal, source, links](bool on) {
        CQVPersonPageLinks* host = on ? links : nullptr;
        if (format)
            format->SetHost(host);
        if (principal)
            principal->SetHost(host);
        CTMGSVSource::PersonLink personLink;
        if (host)
            personLink = [host](int32_t person, const std::string& caption) {
                return host->PersonPage_Link(person, caption);
            };
        if (source)
            source->SetPersonLink(std::move(personLink));
    };
}

// Person links and flag icon links of index pages open in the main frame of a framed site.
std::function<void(bool)> FrameLinkMode(const Parts& parts) {
    return [links = parts.Links, icons = parts.FlagIcons](bool on) {
        if (links)
            links->IndexFrameLinkMode = on;
        if (icons)
            icons->IndexFrameLinkMode = on;
    };
}

// Gives a date formatter the site's date words and compiles a template.
std::function<void(const std::string&)> DatePreparer(const Parts& parts,
                                                     std::shared_ptr<CTMGDate> date) {
    return [date, site = &parts.Build.Site(),
            lineBreak = parts.Build.Settings().LineBreak](const std::string& dateTemplate) {
        if (date)
            DateWords::Date_Prepare(*date, *site, dateTemplate, lineBreak);
    };
}

// The people the ID lookup item can find: those with a person page.
IdLookupPeople LookupPeople(const Parts& parts) {
    IdLookupPeople people;
    std::shared_ptr<CQVPeopleFilter> filter =
        parts.PeopleFilter ? parts.PeopleFilter : std::make_shared<CQVPeopleFilter>();
    people.Numbers = filter->PersonNumbers();
    people.IsIncluded = [filter](int32_t perNo) { return filter->IsIncluded(perNo); };
    // The reference IDs are read in one pass over the person table when the item first asks,
    // not sought person by person; projects before TMG 5 have none but the person numbers.
    auto refIds = std::make_shared<std::optional<CTMGCrossIndex>>();
    people.RefID = [db = parts.DB, refIds](int32_t perNo) {
        if (!db)
            return 0;
        if (db->VersionMajor < 5)
            return perNo;
        if (!*refIds)
            refIds->emplace().BuildPersonRefIDs(*db);
        int32_t refId = 0;
        (*refIds)->Lookup(perNo, refId);
        return refId;
    };
    people.PageParameters = [filter, links = parts.Links](int32_t perNo) -> std::string {
        const int32_t page = filter->PersonPage(perNo);
        if (page <= 0 || !links)
            return {};
        const std::string group = links->GetSettings().UsePersonPageGroups
                                      ? std::to_string(links->PersonPage_GroupIndex(page))
                                      : std::string();
        return group + "," + std::to_string(page);
    };
    return people;
}

// The page context and the writers of the lists of people; none without the loaders and the
// people filter.
std::shared_ptr<const PeopleListServices> PeopleList(const Parts& parts,
                                                     std::function<void(int32_t)> nameLinkRule) {
    if (!parts.Context.Persons || !parts.Context.Names || !parts.PeopleFilter)
        return nullptr;
    const BuildDates& dates = parts.Handlers.Dates;
    auto s = std::make_shared<PeopleListServices>();
    s->Context = parts.Context;
    s->PersonDate = dates.Person ? dates.Person : parts.PersonDate;
    if (const CTMGDB* db = s->Context.DB) {
        s->PrincipalWord = db->Text.RoleWordPrincipal;
        s->WitnessWord = db->Text.RoleWordWitness;
    }
    s->PreparePersonDate = DatePreparer(parts, s->PersonDate);
    s->SetNameLinkRule = std::move(nameLinkRule);
    s->FormatLastEdited = [date = dates.SiteActivity](std::string_view value) {
        return date ? CQVPersonSections::Date_FormatLastEdited(*date, value) : std::string();
    };
    s->PersonPageLink = [links = parts.Links](int32_t person, const std::string& caption) {
        return links ? links->PersonPage_Link(person, caption) : caption;
    };
    if (const CQVNameIndex* index = parts.NameIndex)
        s->NameSortKey = [index](std::string_view name, std::string_view suffix) {
            return index->GetNameSortKey(name, "", suffix);
        };
    if (CQVEventList* events = parts.EventList)
        s->IncludeEvent = [events](int32_t person) { return events->IncludeEvent(person); };
    if (CQVEventSentences* sentences = parts.EventSentences) {
        s->SentenceForEvent = [sentences](CTMGPersonLoader& person) {
            return sentences->GetSentenceForEvent(person);
        };
        s->FormatSentence = [sentences](CTMGTag& tag, CTMGPersonLoader& person) {
            return sentences->FormatSentence(tag, &person, false, false, false, 0);
        };
    }
    s->LogWarning = [&build = parts.Build](const std::string& text) {
        build.SubComponent_Error(1, text);
    };
    return s;
}

// What pictures and image galleries ask of the build: its image facts, thumbnails, site
// graphics, and the image maps and image pages of its exhibit writer.
void ImageServices(const Parts& parts, UserItemServices& services) {
    const BuildSettings& settings = parts.Build.Settings();
    services.Images = parts.Images;
    services.Thumbnails = parts.Thumbnail;
    services.InputFolder = parts.Build.InputFolder().string();
    if (!services.InputFolder.empty() && services.InputFolder.back() != '/')
        services.InputFolder += '/';
    services.TagClose = settings.TagClose;
    services.SiteIsFramed = settings.SiteIsFramed;
    if (std::shared_ptr<const IGraphicSource> graphics = parts.Graphics)
        services.GraphicPath = [graphics](const std::string& name) {
            return graphics->GetFilePath(name);
        };
    if (const CQVImageMap* map = parts.ImageMap)
        services.ImageMap = [map](const std::string& html, const std::string& name) {
            return map->Exh_ImageMap(html, name, nullptr);
        };
    if (CQVExhibitMarkup* markup = parts.Markup)
        services.MakeImagePage = [markup](CImageUtility& image) {
            return markup->MakeImagePage(image);
        };
}

// What calendars take from the build: the date object of chart boxes, which calendars share,
// with the site's date words.
std::shared_ptr<const CQVUCalendarServices> CalendarServices(const Parts& parts) {
    auto s = std::make_shared<CQVUCalendarServices>();
    s->ItemDate = parts.Handlers.Dates.ChartBox;
    s->PrepareItemDate = DatePreparer(parts, s->ItemDate);
    return s;
}

// What the custom indexes take besides the page context.
CQVCustomIndexes::Services IndexServices(const StepServices& steps, const Parts& parts,
                                         std::function<void(int32_t)> nameLinkRule) {
    CQVCustomIndexes::Services services;
    if (CQVEventSentences* sentences = parts.EventSentences)
        services.NameSentence = [sentences](CTMGPersonLoader& person) {
            return sentences->GetSentenceForName(person);
        };
    services.IndexPageMode = steps.IndexPageMode;
    services.SetNameLinkRule = std::move(nameLinkRule);
    // The person pages' links serve the sentences of the index pages as well.
    services.SentenceLinks = steps.SentenceLinks;
    services.ResetSentenceVariables = steps.ResetSentenceVariables;
    return services;
}

// What the user items of one build ask of it: the site, the people of the ID lookup, the link
// writer of page items, the lists of people, charts, calendars, maps and the build log.
UserItemServices ItemServices(const Parts& parts, const StepServices& steps,
                              const std::function<void(int32_t)>& nameLinkRule) {
    const BuildSettings& settings = parts.Build.Settings();
    UserItemServices services;
    services.Site = parts.Site;
    services.PageSuffix = settings.PageSuffix;
    services.ProgramFolder = parts.Build.ProgramFolder();
    services.LookupPeople = std::make_shared<const IdLookupPeople>(LookupPeople(parts));
    services.LogLine = [&build = parts.Build](const std::string& text) { build.LogLine(text); };
    services.ReportError = [&build = parts.Build](int32_t level, const std::string& text) {
        build.SubComponent_Error(level, text);
    };
    ImageServices(parts, services);
    services.FetchFeed = parts.FetchFeed;
    services.PeopleList = PeopleList(parts, nameLinkRule);
    services.PrimaryTagsOnly = settings.PrimaryTagsOnly;
    services.Calendar = CalendarServices(parts);
    // The map items take the site language's culture code besides the people list.
    if (parts.Places)
        services.Maps =
            std::make_shared<const CQVUMapServices>(CQVUMapServices{settings.SiteCultureCode});
    if (std::shared_ptr<CQVMemoFormatter> memos = parts.MemoFormatter)
        services.FormatMemo = [memos](const std::string& text) { return memos->FormatMemo(text); };
    // Charts placed on custom pages continue the box anchors of their page.
    if (std::shared_ptr<CQVChartBuild> charts = parts.Charts)
        services.MakeChart = [charts](XmlNode item, CScriptPage&) {
            return CQVCharts(*charts).Chart_MakeContent(item);
        };
    services.CustomIndexes =
        std::make_shared<CQVCustomIndexes>(parts.Build, parts.Context, steps.Indexes);
    if (std::shared_ptr<const CQVItemLinks> links = parts.ItemLinks) {
        services.ItemGetLink = [links](XmlNode item, const std::string& listTag,
                                       const std::string& target) {
            return links->Item_GetLink(item, listTag, target);
        };
        services.ItemGetURL = [links](XmlNode item, const std::string& propertyName) {
            return links->Item_GetURL(item, propertyName);
        };
    }
    return services;
}

// What the custom pages and the frames page take besides the page context and their items.
CQVCustomPages::Services CustomPageServices(const Parts& parts, const StepServices& steps) {
    CQVCustomPages::Services services;
    services.ResetSentenceVariables = steps.ResetSentenceVariables;
    // The box anchors of the charts a custom page places start at 1 on each page.
    if (std::shared_ptr<CQVChartBuild> charts = parts.Charts)
        services.StartChartAnchors = [charts] { charts->ChartAnchorNumber = 1; };
    if (std::shared_ptr<const CQVItemLinks> links = parts.ItemLinks)
        services.FixSubjectReference = [links](XmlNode item, const std::string& title) {
            return links->FixSubjectReference(title, XmlDoc::ChildText(item, "subjectid"));
        };
    return services;
}

} // namespace

StepServices StepServices::Make(const Parts& parts) {
    StepServices steps;
    steps.ResetSentenceVariables = [dispatcher = parts.Handlers.Dispatcher] {
        if (dispatcher)
            dispatcher->Reset();
    };
    steps.SentenceLinks = SentenceLinkSwitch(parts);
    steps.IndexPageMode = FrameLinkMode(parts);
    const std::function<void(int32_t)> nameLinkRule = NameLinkRule(parts.Handlers);
    steps.Indexes = IndexServices(steps, parts, nameLinkRule);
    steps.Items = ItemServices(parts, steps, nameLinkRule);
    steps.Pages = CustomPageServices(parts, steps);
    return steps;
}
