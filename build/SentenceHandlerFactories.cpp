#include "build/SentenceHandlerFactories.h"

#include "build/CQVSentenceHandlers.h"

namespace SentenceHandlerFactories {

// Each handler class adds its factory here when it joins the program; a kind without one is
// simply not registered. What each factory is expected to do besides making its handler:
//  - Age: nothing more; the set-up hands it to the principal handler (Setup::AgeHandler).
//  - Principal: take Setup::AgeHandler as its age handler, Settings.NamePartTemplates as its
//    name templates, and fill Setup::SetPronouns with the switch of its pronoun substitution.
//  - Date: nothing more.
//  - Memo and Place: also implement ITMGSentenceHooks; the set-up makes them the sentence
//    formatter's memo and place hooks (and chooses the place parts of Setup::PlaceLoader).
//  - QV: nothing more.
//  - Source: the locator's source-variable handler (Setup::Factory).
// The printer-code handler is always there and serves both dispatchers.
void Install(CQVSentenceHandlers& handlers) {
    (void)handlers;
}

} // namespace SentenceHandlerFactories
