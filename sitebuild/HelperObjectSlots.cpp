#include "sitebuild/HelperObjectSlots.h"

#include "charts/CQVChartBuild.h"
#include "foundation/CFileChoice.h"
#include "foundation/CLogHTML.h"
#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CQVFlagFilterFromXML.h"
#include "narrative/CQVTagGroups.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CFlagIcons.h"
#include "pages/CQVEventList.h"
#include "pages/CQVEventSentences.h"
#include "pages/CQVExhibitList.h"
#include "pages/CQVFlagIcons.h"
#include "pages/CQVNameLifespan.h"
#include "pages/CQVPersonEntryMapLinks.h"
#include "pages/CQVPersonPageLinks.h"
#include "pages/CQVPlaceLinks.h"
#include "pages/CQVRelationshipSubjects.h"
#include "pages/CQVSourceLinks.h"
#include "sitebuild/CQVBuild.h"
#include "sitebuild/CQVHelperObjects.h"
#include "sitebuild/CQVPersonPagesBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVFactory.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVStyleSheet.h"
#include "templating/CQVStyles.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace HelperObjectSlots {

namespace {

// The source links of the build's footnotes; footnote texts from free text go through the
// build's memo formatter, made later in the set-up.
void SourceLinks(CQVHelperObjects& helpers) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    const BuildSettings& settings = *context.Settings;
    if (settings.ShowSources && settings.SourcesPerPage < 1 && context.Log)
        context.Log(1, "Page Sizes.Sources per Page is " + std::to_string(settings.SourcesPerPage) +
                           "; 1 is used");
    CQVSourceLinks::Services services;
    services.LogError = [log = context.Log](const std::string& text) {
        if (log)
            log(2, text);
    };
    services.FormatMemo = [&helpers](const std::string& text) {
        return helpers.MemoFormatter ? helpers.MemoFormatter->FormatMemo(text) : text;
    };
    helpers.SourceLinks = std::make_shared<CQVSourceLinks>(CQVSourceLinks::Settings::From(settings),
                                                           std::move(services));
}

void CitationStack(CQVHelperObjects& helpers) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    SourceLinks(helpers);
    // A table asks for its collaborators when its level is first used, after the set-up has
    // made them all.
    std::shared_ptr<CQVCitationStack> stack =
        NewCitationStack(*context.Site, [&helpers] { return CitationServices(helpers); });
    context.Factory->Set(stack);
}

// The sentences of every tag type, parsed once for the site's sentence language.
void TagSentences(CQVHelperObjects& helpers) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    const std::string& language = context.Settings->SentenceLanguage;
    if (context.Status)
        context.Status("Loading sentences", true);
    const bool defaultToEnglish =
        std::atoi(context.Site->GetValue("Language.Default to English (U.S.)").c_str()) == 1 &&
        CaseMap::Instance().Upper(language) != "ENGLISH";
    if (context.StartupStage)
        *context.StartupStage = 15;
    CQVEventSentences::Tags_GetSentences(*helpers.TagTypes, language, defaultToEnglish);
}

// The "Tag Group" items of the person entry's sections, each with the site's flag test.
void TagGroups(CQVHelperObjects& helpers) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    auto groups = std::make_shared<CQVTagGroups>();
    if (XmlNode sections = context.Site->Documents().FindValueNode("Person Entry.Sections"))
        LoadTagGroups(*groups, sections, helpers, helpers.Loaders.EntryPersonLoader.get(),
                      helpers.EventSentences.get(),
                      [log = context.Log](int32_t level, const std::string& text) {
                          if (log)
                              log(level, text);
                      });
    helpers.TagGroups = std::move(groups);
}

} // namespace

CQVTagGroups::Settings TagGroupSettings(const CQVHelperObjects& helpers,
                                        const BuildSettings& settings) {
    CQVTagGroups::Settings groupSettings;
    groupSettings.OutputFormat = settings.OutputFormat;
    groupSettings.NarrativeFormat = settings.Narrative;
    groupSettings.SitePlaceFormat = settings.PlaceFormat;
    groupSettings.SitePlaceStyle =
        helpers.Loaders.PlaceLoader && helpers.Loaders.PlaceLoader->UsePlaceStyles;
    groupSettings.ParagraphIndent = settings.ParagraphIndent;
    groupSettings.ParagraphTwoIndent = settings.ParagraphTwoIndent;
    return groupSettings;
}

CQVCitations::Services CitationServices(const CQVHelperObjects& helpers) {
    CQVCitations::Services services;
    services.Citations = helpers.Loaders.CitationLoader;
    services.Exhibits = helpers.Loaders.ExhibitLoader;
    services.Host = helpers.SourceLinks.get();
    services.Formatter = helpers.SentenceFormat.get();
    services.SourceDispatcher = helpers.Handlers.SourceDispatcher.get();
    // The footnotes' source templates are filled from the source each footnote names.
    services.SourceHandler = dynamic_cast<CTMGSVSource*>(helpers.Handlers.SourceHandler.get());
    if (helpers.Ctx().DB)
        services.MemoMode = helpers.Ctx().DB->Text.MemoMode;
    return services;
}

std::unique_ptr<CQVCitationStack> NewCitationStack(const CQVDFile& site,
                                                   CQVCitationStack::ServiceSource services) {
    auto stack = std::make_unique<CQVCitationStack>(CQVCitationStack::CitationSentenceChoice(site),
                                                    std::move(services));
    stack->SetShowCitations(site.GetValue("Sources.Show Citations") == "1");
    stack->SetScriptEMail(site.GetValue("Sources.Script EMail Addresses") == "1");
    return stack;
}

void LoadTagGroups(CQVTagGroups& groups, XmlNode sections, const CQVHelperObjects& helpers,
                   CTMGPersonLoader* persons, ITagSentenceFormatter* formatter,
                   TagGroupReport report) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    TagGroupContext groupContext;
    groupContext.Sdf = context.Site.get();
    groupContext.TagTypes = helpers.UserTagTypes.get();
    groupContext.Formatter = formatter;
    groupContext.Report = std::move(report);
    std::shared_ptr<CTMGDB> db = context.DB;
    groups.Load(sections, persons, TagGroupSettings(helpers, *context.Settings), groupContext,
                [db] { return std::make_unique<CQVFlagFilterFromXML>(*db); });
}

void FlagIcons(CQVHelperObjects& helpers, CLogHTML* log, IMessageSink* messages,
               const std::string& inputFolder) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    CQVFlagIcons::Services services;
    services.Site = context.Site.get();
    services.DB = context.DB.get();
    services.EntryPersonLoader = helpers.Loaders.EntryPersonLoader.get();
    services.PersonLoader = helpers.Loaders.PersonLoader.get();
    services.InputFolder = inputFolder;
    if (context.Settings) {
        services.OutputFormat = context.Settings->OutputFormat;
        services.SiteIsFramed = context.Settings->SiteIsFramed;
    }
    // The site file outlives the build's helper objects.
    const XmlDoc* values = &context.Site->Documents().Values();
    const std::string tagClose = context.Settings ? context.Settings->TagClose : ">";
    services.MakeRule = [values, tagClose]() -> std::unique_ptr<IFlagIconRule> {
        return std::make_unique<CFlagIcons>(values, tagClose);
    };
    if (log) {
        services.LogLine = [log](const std::string& text) { log->LogLine(text); };
        // Icon titles and file names are text; Write takes markup.
        services.LogWrite = [log](const std::string& text) {
            log->Write(CStrings().HTMLText(text));
        };
        services.LogWarning = [log](const std::string& text) { log->LogWarning(text); };
        services.BlankLine = [log] { log->BlankLine(); };
    }
    services.Messages = messages;
    auto icons = std::make_shared<CQVFlagIcons>(std::move(services));
    icons->FlagIcons_SetIcons();
    context.Factory->Set(icons);
}

namespace {

// A names-and-dates writer over the build's loaders, links and flag icons; a chart's box
// and tooltip dates are formatted by the chart state's formatters, when there is one.
std::unique_ptr<CQVNameLifespan> NewNameLifespan(CQVHelperObjects& helpers, CQVBuild& build,
                                                 const CQVChartBuild* charts = nullptr) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    CQVNameLifespan::Services services;
    services.Persons = helpers.Loaders.PersonLoader.get();
    services.Filter = helpers.PeopleFilter.get();
    // The build outlives its helper objects; the person pages and the flag icons may not
    // exist yet, or any more.
    services.PersonPageLink = [&build](int32_t person, const std::string& caption) {
        CQVPersonPagesBuild* pages = build.PersonPages();
        return pages ? pages->Links().PersonPage_Link(person, caption) : caption;
    };
    services.FlagIcons = [&build](std::array<std::string, 2>& parts, int16_t location) {
        std::shared_ptr<CQVFlagIcons> icons = build.Factory().Peek<CQVFlagIcons>();
        return icons && icons->FlagIcons_GetIcons(parts, location);
    };
    services.LineBreak = context.Settings->LineBreak;
    // For chart boxes.
    services.Names = helpers.Loaders.NameLoader.get();
    services.FormatMemo = [&helpers](const std::string& text) {
        return helpers.MemoFormatter ? helpers.MemoFormatter->FormatMemo(text) : text;
    };
    if (charts) {
        services.ChartBoxDate = charts->ChartBoxDate;
        services.ChartTipDate = charts->ChartTipDate;
    }
    const CQVDFile& site = *context.Site;
    return std::make_unique<CQVNameLifespan>(
        std::move(services), site.GetValue("Date Strings 1.Born Abbreviation") + " ",
        site.GetValue("Date Strings 1.Died Abbreviation") + " ");
}

} // namespace

void NameLifespan(CQVHelperObjects& helpers, CQVBuild& build) {
    std::shared_ptr<CQVNameLifespan> lifespan = NewNameLifespan(helpers, build);
    // Index entries show their dates as the index date settings ask, without a tooltip.
    lifespan->BoxDateFormatter = helpers.Handlers.Dates.Index;
    lifespan->TipDateFormatter = helpers.Handlers.Dates.Index;
    lifespan->ShowTip = false;
    lifespan->DateClass.clear();
    helpers.NameLifespan = std::move(lifespan);
}

namespace {

// A person's events for a timeline chart: the person page's event list in its order, each
// with its sentence for him. Pronouns are off, so every sentence names him; the site's choice
// comes back however the list ends.
std::optional<std::vector<CQVChartBuild::PersonEvent>> TimelineEvents(CQVHelperObjects& helpers,
                                                                      int32_t refId) {
    CTMGPersonLoader* person = helpers.Loaders.EntryPersonLoader
                                   ? helpers.Loaders.EntryPersonLoader.get()
                                   : helpers.Loaders.PersonLoader.get();
    if (!person || !person->LoadPersonByID(refId))
        return std::nullopt;
    std::vector<CQVChartBuild::PersonEvent> events;
    CQVEventList* list = helpers.EventList.get();
    CQVEventSentences* sentences = helpers.EventSentences.get();
    if (!list || !sentences)
        return events;
    auto* principal = dynamic_cast<CTMGSVHPrincipal*>(helpers.Handlers.PrincipalHandler.get());
    struct Restore {
        CTMGSVHPrincipal* principal;
        int16_t pronouns;
        CQVEventList& list;
        ~Restore() {
            if (principal)
                principal->SetPronounSubstitution(pronouns);
            list.Events_Clear();
        }
    } restore{principal, principal ? principal->PronounSubstitution() : int16_t{0}, *list};
    if (principal)
        principal->SetPronounSubstitution(0);
    if (helpers.Handlers.Dispatcher)
        helpers.Handlers.Dispatcher->Reset();
    sentences->CurrentPerson = person->Per_No;
    sentences->CurrentRefID = person->Ref_ID;
    list->Events_Clear();
    list->Events_LoadForPerson(*person, CQVEventList::AllEvents, person->Per_No, 0);
    list->Events_Sort();
    for (const int32_t position : list->Order()) {
        CTMGTag& tag = list->Tag(position);
        events.push_back(
            {tag.TagDate, sentences->FormatSentence(tag, person, false, false, false, 0)});
    }
    return events;
}

} // namespace

void Charts(CQVHelperObjects& helpers, CQVBuild& build) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    CQVChartBuild::Services services;
    services.DB = context.DB.get();
    services.Persons = helpers.Loaders.PersonLoader.get();
    services.Names = helpers.Loaders.NameLoader.get();
    services.PersonNumbers = helpers.Loaders.PersonNumbers.get();
    services.Filter = helpers.PeopleFilter.get();
    services.Events = helpers.Loaders.EventLoader.get();
    services.TagTypes = helpers.TagTypes.get();
    services.Page = helpers.PageContext();
    services.PageFile = helpers.PageFile;
    services.Citations = context.Factory->Peek<CQVCitationStack>().get();
    // The memo formatter and the sentence formatter are made later in the set-up.
    services.FormatUserText = [&helpers](const std::string& text) {
        return helpers.MemoFormatter ? helpers.MemoFormatter->FormatUserText(text) : text;
    };
    services.FormatMemo = [&helpers](const std::string& text) {
        return helpers.MemoFormatter ? helpers.MemoFormatter->FormatMemo(text) : text;
    };
    services.FormatEventMemo = [&helpers](int32_t person, CTMGEventLoader& events,
                                          const std::string& memo) {
        return helpers.MemoFormatter ? helpers.MemoFormatter->FormatEventMemo(person, events, memo)
                                     : memo;
    };
    services.FormatText = [&helpers](const std::string& text) {
        return helpers.SentenceFormat ? helpers.SentenceFormat->FormatText(text) : text;
    };
    services.NewNameLifespan = [&helpers, &build] {
        return NewNameLifespan(helpers, build, helpers.Charts.get());
    };
    services.Links = context.Settings->Links();
    services.PersonPage_HREF = [&build](int32_t person) {
        CQVPersonPagesBuild* pages = build.PersonPages();
        return pages ? pages->Links().PersonPage_HREF(person) : std::string();
    };
    services.PersonEvents = [&helpers](int32_t refId) { return TimelineEvents(helpers, refId); };
    // Colour settings may name theme values; without the styles (no theme loaded) they are
    // used as written.
    if (CQVStyles* styles = build.Env().Styles)
        services.GetColor = [styles](const std::string& text) {
            return CQVStyleSheet::NormalizeColor(styles->StyleSheet().ResolveValue(text));
        };
    helpers.Charts = std::make_shared<CQVChartBuild>(build, std::move(services));
    // The chart formatters carry the site's date words; each chart sets its own templates.
    if (helpers.Handlers.Dates.ChartBox && helpers.Handlers.Dates.ChartTip) {
        helpers.Charts->ChartBoxDate = helpers.Handlers.Dates.ChartBox;
        helpers.Charts->ChartTipDate = helpers.Handlers.Dates.ChartTip;
    }
}

// The relationship subjects prepared from the build's objects, handed to the build's locator.
void Relationships(CQVHelperObjects& helpers) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    CQVRelationshipSubjects::Services services;
    services.Site = context.Site.get();
    services.DB = context.DB.get();
    services.PersonNumbers = helpers.Loaders.PersonNumbers.get();
    services.Names = helpers.Loaders.NameLoader.get();
    services.Format = helpers.SentenceFormat.get();
    services.ProgramFolder = context.ProgramFolder;
    services.UserDataFolder = context.UserDataFolder;
    services.LogError = [log = context.Log](const std::string& text) {
        if (log)
            log(2, text);
    };
    services.Status = context.Status;
    auto subjects = std::make_shared<CQVRelationshipSubjects>();
    subjects->HelperObjects_ParseRelationships(services);
    context.Factory->Set(subjects);
}

// The map links after place names in person entries, with the services of the program's
// settings file that the site switches on; unreadable positions are logged as warnings.
void MapLinks(CQVHelperObjects& helpers) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    if (!helpers.PlaceLinks || !context.Site)
        return;
    const CQVDFile& site = *context.Site;
    CFileChoice settings = CFileChoice::ProgramIni(context.ProgramFolder, context.UserDataFolder);
    auto links = std::make_shared<CQVPersonEntryMapLinks>(
        [&site](const std::string& name) { return site.GetValue(name); }, settings);
    links->Links().Warn = [log = context.Log](const std::string& text) {
        if (log)
            log(1, text);
    };
    helpers.PlaceLinks->MapLinks = [links](CTMGPlaceLoader& places) {
        return links->GetMapLinks(places);
    };
}

// The list of exhibits the pages show, which the exhibit galleries are made from; only a site
// with an enabled gallery item keeps one.
void ExhibitList(CQVHelperObjects& helpers) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    if (!context.Settings || !context.Settings->ExhibitGalleryEnabled || !context.Site)
        return;
    CQVExhibitList::Services services;
    services.DB = context.DB.get();
    services.Exhibits = helpers.Loaders.ExhibitLoader;
    services.Persons = helpers.Loaders.PersonLoader;
    services.Events = helpers.Loaders.EventLoader;
    services.Thumbnail = helpers.Thumbnail;
    services.OutputFolder = context.OutputFolder;
    services.TagClose = context.Settings->TagClose;
    services.OpenImageTooltip = context.Site->GetValue("Image Exhibit Strings.Open Image Tooltip");
    services.GoToPageTooltip = context.Site->GetValue("Image Exhibit Strings.Go to Page Tooltip");
    helpers.ExhibitList = std::make_shared<CQVExhibitList>(std::move(services));
}

void Install(CQVHelperObjects& helpers) {
    using Slot = CQVHelperObjects::Slot;
    helpers.SetSlot(Slot::TagSentences, TagSentences);
    helpers.SetSlot(Slot::CitationStack, CitationStack);
    helpers.SetSlot(Slot::TagGroups, TagGroups);
    helpers.SetSlot(Slot::Relationships, Relationships);
    helpers.SetSlot(Slot::MapLinks, MapLinks);
    helpers.SetSlot(Slot::ExhibitList, ExhibitList);
}

} // namespace HelperObjectSlots
