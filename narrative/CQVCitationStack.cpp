/*
 * Hands out footnote tables by nesting depth: m_level counts the open levels, and level n uses
 * slot n - 1. Tables are built on first use and kept after release, so a later writer at the same
 * depth gets the same object, emptied. Each GetContext needs a matching ReleaseContext, or the
 * depth climbs to the limit.
 */
#include "narrative/CQVCitationStack.h"

#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"

CQVCitationStack::CQVCitationStack(int32_t citationSentence, ServiceSource services)
    : m_services(std::move(services)) {
    if (citationSentence == 3) {
        m_firstKind = 0;
        m_repeatKind = 1;
    } else {
        m_firstKind = citationSentence;
        m_repeatKind = citationSentence;
    }
}

int32_t CQVCitationStack::CitationSentenceChoice(const CQVDFile& sdf) {
    return sdf.GetChoiceIndex("Sources.Citation Sentence", 0);
}

CQVCitations& CQVCitationStack::GetContext() {
    if (m_level >= MaxLevels)
        throw QVError(-1, "Too many context levels", "CQVCitationStack.GetContext");
    CQVCitations& table = Table(m_level + 1);
    table.Reset();
    // Raised last, so an error while the table is built leaves the level unchanged.
    ++m_level;
    return table;
}

CQVCitations& CQVCitationStack::Table(int32_t level) {
    if (level < 1 || level > MaxLevels)
        throw QVError(-1, "No such context level", "CQVCitationStack.Table");
    std::unique_ptr<CQVCitations>& slot = m_tables[static_cast<std::size_t>(level - 1)];
    if (!slot) {
        slot = std::make_unique<CQVCitations>(m_services ? m_services() : CQVCitations::Services{});
        slot->SetShowCitations(m_showCitations);
        slot->SetScriptEMail(m_scriptEMail);
        slot->SetCitationSentenceMode(m_firstKind);
        slot->SetCitationSentenceMode2(m_repeatKind);
    }
    return *slot;
}

CQVCitations* CQVCitationStack::ReleaseContext() {
    if (m_level < 1)
        throw QVError(-1, "No context to release", "CQVCitationStack.ReleaseContext");
    --m_level;
    // Falling from level 2 to 1 gives slot 0, which is not reset: the outer writer's entries are
    // still there.
    return m_level == 0 ? nullptr : m_tables[static_cast<std::size_t>(m_level - 1)].get();
}
