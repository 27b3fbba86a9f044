#pragma once

#include "tmg/CTMGNameLoader.h"

// Puts the name loader's middle-initials setting back however a chart ends: box names and
// subject names change it.
class MiddleInitialsKeeper {
public:
    explicit MiddleInitialsKeeper(CTMGNameLoader* names)
        : m_names(names), m_value(names && names->MiddleInitialsOnly) {}
    ~MiddleInitialsKeeper() {
        if (m_names)
            m_names->MiddleInitialsOnly = m_value;
    }
    MiddleInitialsKeeper(const MiddleInitialsKeeper&) = delete;
    MiddleInitialsKeeper& operator=(const MiddleInitialsKeeper&) = delete;

private:
    CTMGNameLoader* m_names;
    bool m_value;
};
