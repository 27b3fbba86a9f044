/*
 * Makes the citation stack and the flag icons and puts them into the build's factory, where other
 * code gets them by type. Install only registers the maker of the citation stack for its slot,
 * while FlagIcons does its work when called.
 */
#include "build/HelperObjectSlots.h"

#include "build/CQVFlagIcons.h"
#include "build/CQVHelperObjects.h"
#include "foundation/CLogHTML.h"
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
        // Filled anew on each call from the helpers, held by reference, so they must outlive the
        // stack.
        CQVCitations::Services services;
        services.Citations = helpers.CitationLoader;
        services.Exhibits = helpers.ExhibitLoader;
        services.Formatter = helpers.SentenceFormat.get();
        services.SourceDispatcher = helpers.Handlers.SourceDispatcher.get();
        // Without a database the memo mode keeps its default.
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

// Takes its loaders from the helpers; the person pages later switch the icons to their own through
// UseLoaders.
void FlagIcons(CQVHelperObjects& helpers, CLogHTML* log, IMessageSink* messages,
               const std::string& inputFolder) {
    const CQVHelperObjects::Context& context = helpers.Ctx();
    CQVFlagIcons::Services services;
    services.Site = context.Site.get();
    services.DB = context.DB.get();
    services.EntryPersonLoader = helpers.EntryPersonLoader.get();
    services.PersonLoader = helpers.PersonLoader.get();
    services.InputFolder = inputFolder;
    if (context.Settings) {
        services.OutputFormat = context.Settings->OutputFormat;
        services.SiteIsFramed = context.Settings->SiteIsFramed;
    }
    // The callbacks hold the plain log pointer, so the log must live as long as they are called.
    // Without a log they stay empty.
    if (log) {
        services.LogLine = [log](const std::string& text) { log->LogLine(text); };
        services.LogWrite = [log](const std::string& text) { log->Write(text); };
        services.LogWarning = [log](const std::string& text) { log->LogWarning(text); };
        services.BlankLine = [log] { log->BlankLine(); };
    }
    services.Messages = messages;
    auto icons = std::make_shared<CQVFlagIcons>(std::move(services));
    // Done before the icons enter the factory, so nobody finds them there half set up.
    icons->FlagIcons_SetIcons();
    context.Factory->Set(icons);
}

void Install(CQVHelperObjects& helpers) {
    using Slot = CQVHelperObjects::Slot;
    // Stores the function without running it; the stack is made when the slot is called.
    helpers.SetSlot(Slot::CitationStack, CitationStack);
}

} // namespace HelperObjectSlots
