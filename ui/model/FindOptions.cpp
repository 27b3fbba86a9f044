/*
 * Hands the search text and its three matching options over to a finder.
 */
#include "ui/model/FindOptions.h"

#include "foundation/FindAndReplace.h"

void FindOptions::ApplyTo(FindAndReplace& finder) const {
    finder.SetPattern(Text);
    finder.SetUsePatternMatching(UsePattern);
    finder.SetWholeWord(WholeWord);
    finder.SetMatchCase(MatchCase);
}
