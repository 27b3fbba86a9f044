#include "sitebuild/CQVSentenceHandlers.h"

#include "foundation/CStrings.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/CTMGWitnessList.h"
#include "narrative/ITMGSentenceHooks.h"
#include "sitebuild/DateWords.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPlaceLoader.h"

#include <array>
#include <utility>

void SentenceTexts::Load(const CQVDFile& site) {
    ParentSentence = site.GetValue("People Strings.Parent Sentence");
    WomanParentSentence =
        std::string(CStrings::Trim(site.GetValue("People Strings.Parent of Woman Sentence")));
    if (WomanParentSentence.empty()) {
        WomanParentSentence = ParentSentence;
    }
    MasterRangeWord = " " + site.GetValue("Index Strings.Master Index Range Word") + " ";
    BornAbbreviation = site.GetValue("Date Strings 1.Born Abbreviation") + " ";
}

void CQVSentenceHandlers::PrepareDates(const CQVDFile& site, const BuildSettings& settings,
                                       std::shared_ptr<CTMGDate> personDate) {
    auto lifespan = [&](CTMGDate& date, const std::string& kind) {
        date.SetLifespanOption(site.GetChoiceIndex("Dates." + kind + " Lifespan Option", 0));
        date.SetLifespanFormat(site.GetChoiceIndex("Dates." + kind + " Lifespan Format", 0));
    };
    auto prepare = [&](CTMGDate& date, const char* templateProperty) {
        DateWords::Date_Prepare(date, site, site.GetValue(templateProperty), settings.LineBreak);
    };
    Dates.Subject = std::make_shared<CTMGDate>();
    lifespan(*Dates.Subject, "Subject");
    prepare(*Dates.Subject, "Dates.Subject Date Format");
    // Persons have no lifespan settings of their own: they take the subject's.
    Dates.Person = personDate ? std::move(personDate) : std::make_shared<CTMGDate>();
    lifespan(*Dates.Person, "Subject");
    prepare(*Dates.Person, "Dates.Person Date Format");
    const std::array<std::pair<std::shared_ptr<CTMGDate>*, const char*>, 4> kinds = {{
        {&Dates.Spouse, "Spouse"},
        {&Dates.Parent, "Parent"},
        {&Dates.Child, "Child"},
        {&Dates.Index, "Index"},
    }};
    for (const auto& [date, kind] : kinds) {
        *date = std::make_shared<CTMGDate>();
        lifespan(**date, kind);
        prepare(**date, ("Dates." + std::string(kind) + " Date Format").c_str());
    }
    // The chart items set the lifespans of their own formatters.
    Dates.ChartBox = std::make_shared<CTMGDate>();
    Dates.ChartTip = std::make_shared<CTMGDate>();
    prepare(*Dates.ChartBox, "Dates.Index Date Format");
    prepare(*Dates.ChartTip, "Dates.Index Date Format");
    Dates.SiteActivity = std::make_shared<CTMGDate>();
    prepare(*Dates.SiteActivity, "Dates.Site Activity Date Format");
}

std::shared_ptr<ITMGSV> CQVSentenceHandlers::Make(Kind kind, Setup& setup) {
    auto factory = m_factories.find(kind);
    if (factory == m_factories.end() || !factory->second) {
        return nullptr;
    }
    return factory->second(setup);
}

void CQVSentenceHandlers::HelperObjects_SentenceHandlers(
    CQVDFile& site, const BuildSettings& settings, const Parts& parts, CTMGSentenceFormat& format,
    std::shared_ptr<CTMGDate> personDate, ITMGPlaceHost* placeHost) {
    Texts.Load(site);
    m_siteNameLinkRule = site.GetChoiceIndex("Names.Name Link", 0);
    PrepareDates(site, settings, std::move(personDate));
    Setup setup{site, settings, parts, format, placeHost, Dates.Person, nullptr, {}};

    if (m_witnessListFactory) {
        WitnessList = m_witnessListFactory(setup);
        format.SetWitnessList(WitnessList.get());
    }

    Dispatcher = std::make_shared<CTMGSVD>();
    if (m_sentenceError) {
        Dispatcher->OnError = m_sentenceError;
    }
    auto add = [&](const std::shared_ptr<ITMGSV>& handler) {
        if (handler) {
            Dispatcher->AddHandler(handler);
        }
    };
    setup.AgeHandler = Make(Kind::Age, setup);
    add(setup.AgeHandler);
    PrincipalHandler = Make(Kind::Principal, setup);
    add(PrincipalHandler);
    SetPronouns = setup.SetPronouns;
    add(Make(Kind::Date, setup));
    MemoHandler = Make(Kind::Memo, setup);
    add(MemoHandler);
    format.SetMemoHandler(dynamic_cast<ITMGSentenceHooks*>(MemoHandler.get()));
    PlaceHandler = Make(Kind::Place, setup);
    add(PlaceHandler);
    format.SetPlaceHandler(dynamic_cast<ITMGSentenceHooks*>(PlaceHandler.get()));
    if (parts.Places) {
        HelperObjects_PlaceParts(site, *parts.Places);
    }
    add(Make(Kind::QV, setup));
    PrinterCodes = std::make_shared<CTMGSVHPrinterCodes>();
    PrinterCodes->SetHTMLMode(settings.OutputFormat == 0);
    PrinterCodes->LoadCodes(settings.IsXHTML);
    add(PrinterCodes);

    format.SetDispatcher(Dispatcher.get());
    format.SetScriptEMail(settings.ScriptEMail);
    format.SetXHTML(settings.IsXHTML);

    SourceDispatcher = std::make_shared<CTMGSVD>();
    if (m_sourceError) {
        SourceDispatcher->OnError = m_sourceError;
    }
    SourceHandler = Make(Kind::Source, setup);
    if (SourceHandler) {
        SourceDispatcher->AddHandler(SourceHandler);
    }
    SourceDispatcher->AddHandler(PrinterCodes);
}

void CQVSentenceHandlers::Release() {
    if (SourceDispatcher) {
        SourceDispatcher->RemoveHandlers();
        SourceDispatcher->OnError = nullptr;
    }
    SourceHandler.reset();
    SourceDispatcher.reset();
    PlaceHandler.reset();
    PrincipalHandler.reset();
    MemoHandler.reset();
    SetPronouns = nullptr;
    if (Dispatcher) {
        Dispatcher->RemoveHandlers();
        Dispatcher->OnError = nullptr;
    }
    Dispatcher.reset();
    PrinterCodes.reset();
    WitnessList.reset();
    Dates.Spouse.reset();
    Dates.Parent.reset();
    Dates.Child.reset();
    Dates.Index.reset();
    Dates.ChartBox.reset();
    Dates.ChartTip.reset();
    Dates.SiteActivity.reset();
}

void CQVSentenceHandlers::HelperObjects_PlaceParts(const CQVDFile& site,
                                                   CTMGPlaceLoader& placeLoader) {
    static const std::array<const char*, 10> parts = {
        "L1 - Addressee", "L2 - Detail", "L3 - City",  "L4 - County",  "L5 - State",
        "L6 - Country",   "L7 - Zip",    "L8 - Phone", "L9 - LatLong", "L10 - Temple"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        bool wanted = site.GetValue(std::string("Places.") + parts[i]) == "1";
        placeLoader.SetPartWanted(static_cast<int>(i), wanted ? 1 : 0);
    }
}
