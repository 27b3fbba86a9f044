/*
 * Reads the language texts at the start of a build's use of them and takes the sentence machinery
 * apart at its end. Release leaves Texts alone, so they remain readable afterwards.
 */
#include "sitebuild/CQVSentenceHandlers.h"

#include "foundation/CStrings.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGWitnessList.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDate.h"

void SentenceTexts::Load(const CQVDFile& site) {
    ParentSentence = site.GetValue("People Strings.Parent Sentence");
    WomanParentSentence =
        std::string(CStrings::Trim(site.GetValue("People Strings.Parent of Woman Sentence")));
    // The value was trimmed first, so one of blanks alone also falls back to the general parent
    // sentence.
    if (WomanParentSentence.empty()) {
        WomanParentSentence = ParentSentence;
    }
    MasterRangeWord = " " + site.GetValue("Index Strings.Master Index Range Word") + " ";
    BornAbbreviation = site.GetValue("Date Strings 1.Born Abbreviation") + " ";
}

void CQVSentenceHandlers::Release() {
    // The dispatcher is shared and may outlive this reset, so its handlers and error callback are
    // taken off first.
    if (SourceDispatcher) {
        SourceDispatcher->RemoveHandlers();
        SourceDispatcher->OnError = nullptr;
    }
    SourceHandler.reset();
    SourceDispatcher.reset();
    PlaceHandler.reset();
    PrincipalHandler.reset();
    MemoHandler.reset();
    // Emptied along with the handler it switches; calling it from here on would throw
    // std::bad_function_call.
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
