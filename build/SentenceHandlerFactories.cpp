#include "build/SentenceHandlerFactories.h"

#include "build/CQVSentenceHandlers.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSVAge.h"
#include "narrative/CTMGSVDate.h"
#include "narrative/CTMGSVHMemo.h"
#include "narrative/CTMGSVHQV.h"
#include "narrative/CTMGSVPlace.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGWitnessList.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVFactory.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGRepositoryLoader.h"

#include <tuple>

namespace SentenceHandlerFactories {

namespace {

using Setup = CQVSentenceHandlers::Setup;

// A handler that holds references to shared objects keeps them alive as long as itself.
template <typename Handler, typename... Kept>
std::shared_ptr<ITMGSV> Keeping(std::shared_ptr<Handler> handler, std::shared_ptr<Kept>... kept) {
    auto all = std::make_shared<std::tuple<std::shared_ptr<Handler>, std::shared_ptr<Kept>...>>(
        handler, std::move(kept)...);
    return std::shared_ptr<ITMGSV>(all, handler.get());
}

std::shared_ptr<ITMGSV> MakeAge(Setup& setup) {
    // A limited person's ages and lifespans are withheld; without a filter nobody is limited.
    std::shared_ptr<const CQVPeopleFilter> filter = setup.Factory.Peek<CQVPeopleFilter>();
    CTMGSVAge::LimitTest isLimited;
    if (filter)
        isLimited = [filter](int32_t person) { return filter->IsLimited(person); };
    // The handler keeps references: the date and the loader stay alive with the handler.
    auto date = setup.PersonDate;
    auto people = setup.Factory.Get<CTMGPersonLoader>();
    return Keeping(std::make_shared<CTMGSVAge>(setup.Site, *date, *people, std::move(isLimited)),
                   date, people);
}

std::shared_ptr<ITMGSV> MakeDate(Setup& setup) {
    auto date = setup.PersonDate;
    return Keeping(std::make_shared<CTMGSVDate>(setup.Site, *date), date);
}

std::shared_ptr<ITMGSV> MakeMemo(Setup& setup) {
    auto db = setup.Factory.Get<CTMGDB>();
    return std::make_shared<CTMGSVHMemo>(CTMGSVHMemo::ReadSettings(setup.Site), db->Text.MemoMode);
}

std::shared_ptr<ITMGSV> MakePlace(Setup& setup) {
    if (!setup.Factory.Peek<CTMGPlaceLoader>())
        return nullptr;
    return std::make_shared<CTMGSVPlace>(setup.Factory.Get<CTMGDB>(),
                                         setup.Factory.Peek<CTMGPlaceLoader>(),
                                         CTMGSVPlace::ReadSettings(setup.Site));
}

std::shared_ptr<ITMGSV> MakeSource(Setup& setup) {
    auto db = setup.Factory.Get<CTMGDB>();
    auto names = setup.Factory.Peek<CTMGNameLoader>();
    auto places = setup.Factory.Peek<CTMGPlaceLoader>();
    auto repositories = setup.Factory.Get<CTMGRepositoryLoader>();
    if (!names || !places)
        return nullptr;
    std::shared_ptr<CTMGSVSource> handler;
    try {
        handler = std::make_shared<CTMGSVSource>(setup.Site, *db, *names, *places, *repositories,
                                                 CTMGSVSource::PersonLink{});
    } catch (const QVError&) {
        // A data set that defines no source elements has no source variables to expand; its
        // people and events are still written.
        return nullptr;
    }
    setup.Factory.Set(handler);
    return Keeping(handler, db, names, places, repositories);
}

} // namespace

// What each factory is expected to do besides making its handler:
//  - Age: nothing more; the set-up hands it to the principal handler (Setup::AgeHandler).
//  - Principal: take Setup::AgeHandler as its age handler, Settings.NamePartTemplates as its
//    name templates, and fill Setup::SetPronouns with the switch of its pronoun substitution.
//  - Date: nothing more.
//  - Memo and Place: also implement ITMGSentenceHooks; the set-up makes them the sentence
//    formatter's memo and place hooks (and chooses the place parts of Setup::PlaceLoader).
//  - QV: nothing more.
//  - Source: the locator's source-variable handler (Setup::Factory).
// The printer-code handler is always there and serves both dispatchers. The loaders and the
// people filter come from the build's locator, where the per-build set-up has put them.
void Install(CQVSentenceHandlers& handlers) {
    using Kind = CQVSentenceHandlers::Kind;
    handlers.SetFactory(Kind::Age, MakeAge);
    handlers.SetFactory(Kind::Date, MakeDate);
    handlers.SetFactory(Kind::Memo, MakeMemo);
    handlers.SetFactory(Kind::Place, MakePlace);
    handlers.SetFactory(Kind::QV, [](Setup&) { return std::make_shared<CTMGSVHQV>(); });
    handlers.SetFactory(Kind::Source, MakeSource);
    handlers.SetWitnessListFactory(
        [](Setup& setup) { return std::make_shared<CTMGWitnessList>(setup.Factory); });
}

} // namespace SentenceHandlerFactories
