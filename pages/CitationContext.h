#pragma once

#include "narrative/CQVCitationStack.h"

class CQVCitations;

// A citation context taken from the citation stack for the pages of one writer, given back
// however the writer ends. Without a stack there is no context.
class CitationContext {
public:
    explicit CitationContext(CQVCitationStack* stack)
        : m_stack(stack), m_table(stack ? &stack->GetContext() : nullptr) {}
    ~CitationContext() {
        if (m_stack)
            m_stack->ReleaseContext();
    }
    CitationContext(const CitationContext&) = delete;
    CitationContext& operator=(const CitationContext&) = delete;
    CQVCitations* Table() const { return m_table; }

private:
    CQVCitationStack* m_stack;
    CQVCitations* m_table;
};
