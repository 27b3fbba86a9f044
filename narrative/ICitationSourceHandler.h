#pragma once

struct CitationEntry;

// The source-variable handler as the footnote table sees it: it is told which entry's source
// template is about to be expanded.
class ICitationSourceHandler {
public:
    virtual ~ICitationSourceHandler() = default;
    virtual void SetSource(const CitationEntry& entry) = 0;
};
