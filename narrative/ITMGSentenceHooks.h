#pragma once

#include "tmg/TMG_Utilities.h"

#include <cstdint>
#include <string>
#include <vector>

// What the sentence engine asks of the memo and place handlers around one sentence.
class ITMGSentenceHooks {
public:
    virtual ~ITMGSentenceHooks() = default;
    // True when the tag's memo has not been written by the template and is to be appended.
    virtual bool MemoPending() const { return false; }
    // The template's tokens, before evaluation.
    virtual void PreparePlace(const std::vector<Token>& /*tokens*/, int32_t /*first*/,
                              int32_t /*last*/) {}
    // Evaluation is over.
    virtual void FinishPlace() {}
};
