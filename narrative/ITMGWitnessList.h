#pragma once

// The witness list of the tag being formatted, as the sentence engine sees it: reset before
// every sentence and handed to the handlers with the tag's context.
class ITMGWitnessList {
public:
    virtual ~ITMGWitnessList() = default;
    virtual void Reset() = 0;
};
