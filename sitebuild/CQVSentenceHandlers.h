#pragma once

#include "pages/BuildSettings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CQVDFile;
class CQVPeopleFilter;
class CQVVirtualWitnesses;
class CTMGDB;
class CTMGEventLoader;
class CTMGNameLoader;
class CTMGPersonLoader;
class CTMGRepositoryLoader;
class CTMGTagTypes;
class CTMGDate;
class CTMGPlaceLoader;
class CTMGSentenceFormat;
class CTMGSVD;
class CTMGSVHPrinterCodes;
class CTMGTag;
class ITMGPlaceHost;
class ITMGSV;
class CTMGWitnessList;

// Texts of the site's language that the build reads once: the parent sentences of the event
// list, the master index's range word and the born abbreviation. Other texts are read by the
// writers' own settings. They stay until the next build reads them again.
struct SentenceTexts {
    std::string ParentSentence;
    std::string WomanParentSentence; // the parent sentence when the woman's own one is blank
    std::string MasterRangeWord;     // with a blank on each side
    std::string BornAbbreviation;    // followed by a blank

    void Load(const CQVDFile& site);
};

// The date formatters of a build, each prepared with the site's date words and its template.
// Person is the program-wide formatter, which lives for the whole run; Subject stays after the
// build until the next one replaces it; the others go with the build.
struct BuildDates {
    std::shared_ptr<CTMGDate> Subject;
    std::shared_ptr<CTMGDate> Person;
    std::shared_ptr<CTMGDate> Spouse;
    std::shared_ptr<CTMGDate> Parent;
    std::shared_ptr<CTMGDate> Child;
    std::shared_ptr<CTMGDate> Index;
    std::shared_ptr<CTMGDate> ChartBox;
    std::shared_ptr<CTMGDate> ChartTip;
    std::shared_ptr<CTMGDate> SiteActivity;
};

// The sentence-variable machinery of a build: the dispatcher of event, name and memo
// sentences with its handlers, the dispatcher of source texts, the date formatters and the
// language texts. Handlers are registered in a fixed order (age, principal, date, memo, place,
// the program's own variables, printer codes); each handler class plugs in through a factory
// (SetFactory), and a kind without a factory is left out, so the dispatchers know only the
// handlers that exist.
class CQVSentenceHandlers {
public:
    enum class Kind { Age, Principal, Date, Memo, Place, QV, Source };

    // The build's objects the handlers and the witness list read; any may be missing (a
    // handler that needs a missing one is not made).
    struct Parts {
        std::shared_ptr<CTMGDB> DB;
        std::shared_ptr<CTMGPersonLoader> Persons;
        std::shared_ptr<CTMGNameLoader> Names;
        std::shared_ptr<CTMGPlaceLoader> Places;
        std::shared_ptr<CTMGEventLoader> Events;
        std::shared_ptr<CTMGRepositoryLoader> Repositories;
        std::shared_ptr<const CQVPeopleFilter> Filter;
        std::shared_ptr<const CTMGTagTypes> TagTypes;
        std::shared_ptr<CQVVirtualWitnesses> VirtualWitnesses;
    };

    // What a handler's factory is given and may fill in.
    struct Setup {
        CQVDFile& Site;
        const BuildSettings& Settings;
        const Parts& Objects;
        CTMGSentenceFormat& Format;
        // Links, map links and search data of places; may be null.
        ITMGPlaceHost* PlaceHost = nullptr;
        // The build's person date formatter, lifespan layout set.
        std::shared_ptr<CTMGDate> PersonDate;
        // The age handler once made, for the principal handler's ages and lifespans.
        std::shared_ptr<ITMGSV> AgeHandler;
        // Filled in by the principal handler's factory: switches its pronoun substitution.
        std::function<void(int16_t)> SetPronouns;
    };
    using Factory = std::function<std::shared_ptr<ITMGSV>(Setup&)>;
    using WitnessListFactory = std::function<std::shared_ptr<CTMGWitnessList>(Setup&)>;
    using ErrorHandler =
        std::function<void(const CTMGTag* tag, int32_t level, const std::string& description)>;

    void SetFactory(Kind kind, Factory factory) { m_factories[kind] = std::move(factory); }
    void SetWitnessListFactory(WitnessListFactory factory) {
        m_witnessListFactory = std::move(factory);
    }
    // Where the two dispatchers report variables they cannot format.
    void SetErrorHandlers(ErrorHandler sentence, ErrorHandler source) {
        m_sentenceError = std::move(sentence);
        m_sourceError = std::move(source);
    }

    // The set-up of a build: texts, date formatters, dispatchers and handlers. personDate is
    // the program-wide date formatter; it is kept and given the person settings. The place
    // loader of parts gets the place parts the site asks for; placeHost (may be null) links
    // places.
    void HelperObjects_SentenceHandlers(CQVDFile& site, const BuildSettings& settings,
                                        const Parts& parts, CTMGSentenceFormat& format,
                                        std::shared_ptr<CTMGDate> personDate,
                                        ITMGPlaceHost* placeHost = nullptr);
    // Takes the handlers off both dispatchers and lets go of them and of the build's date
    // formatters (the subject's and the person's stay). Never fails.
    void Release();

    // The ten place parts wanted exactly when "Places.<part name>" is "1".
    static void HelperObjects_PlaceParts(const CQVDFile& site, CTMGPlaceLoader& placeLoader);

    SentenceTexts Texts;
    BuildDates Dates;
    std::shared_ptr<CTMGSVD> Dispatcher;
    std::shared_ptr<CTMGSVD> SourceDispatcher;
    std::shared_ptr<ITMGSV> PrincipalHandler;
    std::shared_ptr<ITMGSV> MemoHandler;
    std::shared_ptr<ITMGSV> PlaceHandler;
    std::shared_ptr<ITMGSV> SourceHandler;
    std::shared_ptr<CTMGSVHPrinterCodes> PrinterCodes;
    std::shared_ptr<CTMGWitnessList> WitnessList;
    // Switches the principal handler's pronoun substitution (nothing without that handler).
    std::function<void(int16_t)> SetPronouns;
    // How the site's "Names.Name Link" has the principal's sentence variables link names.
    int32_t SiteNameLinkRule() const { return m_siteNameLinkRule; }

private:
    void PrepareDates(const CQVDFile& site, const BuildSettings& settings,
                      std::shared_ptr<CTMGDate> personDate);
    std::shared_ptr<ITMGSV> Make(Kind kind, Setup& setup);

    std::map<Kind, Factory> m_factories;
    int32_t m_siteNameLinkRule = 0;
    WitnessListFactory m_witnessListFactory;
    ErrorHandler m_sentenceError;
    ErrorHandler m_sourceError;
};
