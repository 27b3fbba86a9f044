#include "build/HelperObjectSlots.h"

#include "build/CQVHelperObjects.h"
#include "build/CQVRelationshipSubjects.h"
#include "narrative/CQVCitationStack.h"
#include "narrative/CTMGSVD.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVFactory.h"
#include "tmg/CTMGDB.h"

namespace HelperObjectSlots {

namespace {

void CitationStack(CQVHelperObjects& helpers) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    // A table asks for its collaborators when its level is first used, after the set-up has
    // made them all.
    auto services = [&helpers] {
        CQVCitations::Services services;
        services.Citations = helpers.CitationLoader;
        services.Exhibits = helpers.ExhibitLoader;
        services.Formatter = helpers.SentenceFormat.get();
        services.SourceDispatcher = helpers.Handlers.SourceDispatcher.get();
        if (helpers.Ctx().DB)
            services.MemoMode = helpers.Ctx().DB->Text.MemoMode;
        return services;
    };
    auto stack = std::make_shared<CQVCitationStack>(
        CQVCitationStack::CitationSentenceChoice(*context.Site), services);
    stack->SetShowCitations(context.Site->GetValue("Sources.Show Citations") == "1");
    stack->SetScriptEMail(context.Site->GetValue("Sources.Script EMail Addresses") == "1");
    context.Factory->Set(stack);
}

} // namespace

void Install(CQVHelperObjects& helpers) {
    using Slot = CQVHelperObjects::Slot;
    helpers.SetSlot(Slot::CitationStack, CitationStack);
    helpers.SetSlot(Slot::Relationships, CQVRelationshipSubjects::HelperObjects_Slot);
}

} // namespace HelperObjectSlots
