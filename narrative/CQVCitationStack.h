#pragma once

#include "narrative/CQVCitations.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CQVDFile;

// The footnote tables of a build, one per nesting level (a page, a page part with footnotes
// of its own inside it, ...), at most eight deep. A page writer takes a table before it
// writes and gives it back afterwards; the table of the enclosing level is current again.
class CQVCitationStack {
public:
    static constexpr int32_t MaxLevels = 8;

    // The collaborators of a new table, asked for when a level is first used.
    using ServiceSource = std::function<CQVCitations::Services()>;

    // citationSentence: the choice index of the citation template setting; 3 means the full
    // footnote first and the short footnote for later citations of a source.
    CQVCitationStack(int32_t citationSentence, ServiceSource services);
    static int32_t CitationSentenceChoice(const CQVDFile& sdf);

    // The table of the next level, emptied; the level grows by one. More than eight levels
    // raise QVError -1.
    CQVCitations& GetContext();
    // The table of a level (1 the outermost), made when first asked for: GetContext at that
    // level hands out the same table, so a writer can be given its table before it writes.
    // A level outside 1 to 8 raises QVError -1.
    CQVCitations& Table(int32_t level);
    // The level falls by one; the table of the level now current, or none at level 0.
    // Releasing at level 0 raises QVError -1.
    CQVCitations* ReleaseContext();
    int32_t Level() const { return m_level; }

    // Copied into a table when its level is first used.
    bool ShowCitations() const { return m_showCitations; }
    void SetShowCitations(bool value) { m_showCitations = value; }
    void SetScriptEMail(bool value) { m_scriptEMail = value; }
    int32_t CitationSentenceMode() const { return m_firstKind; }
    int32_t CitationSentenceMode2() const { return m_repeatKind; }

private:
    ServiceSource m_services;
    std::array<std::unique_ptr<CQVCitations>, MaxLevels> m_tables;
    int32_t m_level = 0;
    bool m_showCitations = false;
    bool m_scriptEMail = false;
    int32_t m_firstKind = 0;
    int32_t m_repeatKind = 0;
};
