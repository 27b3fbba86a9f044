#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CQVDFile;
class CTMGDate;
class CTMGSVD;
class CTMGSVHPrinterCodes;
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

// One handler of each kind of sentence variable; any may be missing.
struct SentenceHandlerSet {
    std::shared_ptr<ITMGSV> Age, Principal, Date, Memo, Place, QV, Source;
    // Switches the principal handler's pronoun substitution (nothing without that handler).
    std::function<void(int16_t)> SetPronouns;
};

// The sentence-variable machinery of a build, made by its assembly: the dispatcher of event,
// name and memo sentences with its handlers, the dispatcher of source texts, the date
// formatters and the language texts.
class CQVSentenceHandlers {
public:
    // Takes the handlers off both dispatchers and lets go of them and of the build's date
    // formatters (the subject's and the person's stay). Never fails.
    void Release();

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
    int32_t SiteNameLinkRule = 0;
};
