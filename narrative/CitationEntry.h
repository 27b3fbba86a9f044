#pragma once

#include "foundation/CSetLongSequence.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// One footnote of a page: a source with the citation detail, reference and memo it was cited
// with, or a free text (source number 0, template "[CD]", the text as detail).
struct CitationEntry {
    int32_t SourceNumber = 0; // the source's record number (MajNum)
    int32_t SourceID = 0;     // the number users see (Ref_ID)
    std::string Template;     // the source's template of Kind, memo clean-up applied
    int16_t Kind = 0;         // 0 footnote, 1 short footnote, 2 bibliography
    std::string Title;
    std::string Text;
    std::string Info; // the source's data groups, separated by "$!&"
    std::string Detail;
    std::string Reference;
    std::string Memo;
    // SPerNo, SubjectID, CompilerID, EditorID, SPerNo2 of the source.
    std::array<int32_t, 5> People{};
    // The exhibits of the citations merged into this entry, with their sort values.
    std::optional<CSetLongSequence> Exhibits;
};
