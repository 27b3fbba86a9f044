#include "sitebuild/SentenceHandlerFactories.h"

#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSVAge.h"
#include "narrative/CTMGSVDate.h"
#include "narrative/CTMGSVHMemo.h"
#include "narrative/CTMGSVHPrincipal.h"
#include "narrative/CTMGSVHQV.h"
#include "narrative/CTMGSVPlace.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGWitnessList.h"
#include "platform/base/QVError.h"
#include "sitebuild/CQVSentenceHandlers.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGRepositoryLoader.h"

namespace SentenceHandlerFactories {

namespace {

using Kind = CQVSentenceHandlers::Kind;
using Setup = CQVSentenceHandlers::Setup;

std::shared_ptr<ITMGSV> MakeAge(Setup& setup) {
    auto people = setup.Objects.Persons;
    if (!people || !setup.PersonDate) {
        return nullptr;
    }
    std::shared_ptr<const CQVPeopleFilter> filter = setup.Objects.Filter;
    return std::make_shared<CTMGSVAge>(
        setup.Site, *setup.PersonDate, *people,
        [filter](int32_t person) { return filter && filter->IsLimited(person); });
}

std::shared_ptr<ITMGSV> MakeDate(Setup& setup) {
    if (!setup.PersonDate) {
        return nullptr;
    }
    return std::make_shared<CTMGSVDate>(setup.Site, *setup.PersonDate);
}

std::shared_ptr<ITMGSV> MakeMemo(Setup& setup) {
    auto db = setup.Objects.DB;
    return std::make_shared<CTMGSVHMemo>(CTMGSVHMemo::ReadSettings(setup.Site),
                                         db ? db->Text.MemoMode : 0);
}

std::shared_ptr<ITMGSV> MakePlace(Setup& setup) {
    auto db = setup.Objects.DB;
    auto places = setup.Objects.Places;
    if (!db || !places) {
        return nullptr;
    }
    return std::make_shared<CTMGSVPlace>(db, places, CTMGSVPlace::ReadSettings(setup.Site),
                                         setup.PlaceHost);
}

// The person handler answers names, pronouns, relatives and roles; it asks the people filter
// what may be shown of each person and takes its ages from the age handler.
std::shared_ptr<ITMGSV> MakePrincipal(Setup& setup) {
    auto db = setup.Objects.DB;
    auto names = setup.Objects.Names;
    auto people = setup.Objects.Persons;
    if (!db || !names || !people) {
        return nullptr;
    }
    std::shared_ptr<const CQVPeopleFilter> filter = setup.Objects.Filter;
    auto principal =
        std::make_shared<CTMGSVHPrincipal>(setup.Site, db->VersionMajor, names, people, filter);
    if (auto age = std::dynamic_pointer_cast<CTMGSVAge>(setup.AgeHandler)) {
        principal->SetAgeHandler(age);
    }
    std::array<std::string, CTMGSVHPrincipal::NameTemplateCount> templates;
    for (size_t i = 0; i < templates.size() && i < setup.Settings.NamePartTemplates.size(); ++i) {
        templates[i] = setup.Settings.NamePartTemplates[i];
    }
    principal->SetNameTemplates(templates);
    setup.SetPronouns = [weak = std::weak_ptr<CTMGSVHPrincipal>(principal)](int16_t rule) {
        if (auto handler = weak.lock()) {
            handler->SetPronounSubstitution(rule);
        }
    };
    return principal;
}

// The source handler: the source pages and footnotes reach the same object through the
// handler set.
std::shared_ptr<ITMGSV> MakeSource(Setup& setup) {
    auto db = setup.Objects.DB;
    auto names = setup.Objects.Names;
    auto places = setup.Objects.Places;
    auto repositories = setup.Objects.Repositories;
    if (!db || !names || !places || !repositories) {
        return nullptr;
    }
    std::shared_ptr<CTMGSVSource> source;
    try {
        source = std::make_shared<CTMGSVSource>(setup.Site, *db, *names, *places, *repositories,
                                                CTMGSVSource::PersonLink());
    } catch (const QVError&) {
        // A data set that defines no source elements has no source variables to expand; its
        // people and events are still written.
        return nullptr;
    }
    return source;
}

} // namespace

// Each handler class has its factory here; a kind without one is simply not registered.
// The printer-code handler is always there and serves both dispatchers.
void Install(CQVSentenceHandlers& handlers) {
    handlers.SetFactory(Kind::Age, MakeAge);
    handlers.SetFactory(Kind::Principal, MakePrincipal);
    handlers.SetFactory(Kind::Date, MakeDate);
    handlers.SetFactory(Kind::Memo, MakeMemo);
    handlers.SetFactory(Kind::Place, MakePlace);
    handlers.SetFactory(Kind::QV, [](Setup&) { return std::make_shared<CTMGSVHQV>(); });
    handlers.SetFactory(Kind::Source, MakeSource);
    handlers.SetWitnessListFactory([](Setup& setup) {
        const CQVSentenceHandlers::Parts& parts = setup.Objects;
        return std::make_shared<CTMGWitnessList>(parts.Filter, parts.Events, parts.TagTypes,
                                                 parts.VirtualWitnesses);
    });
}

} // namespace SentenceHandlerFactories
