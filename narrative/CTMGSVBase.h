#pragma once

#include "narrative/ITMGSV.h"

#include <cstdint>
#include <string>
#include <utility>

// What every sentence-variable handler keeps the same way: the count of errors it reported
// since the dispatcher last cleared it, and the lead-in offered for its last value. A handler
// counts into m_errorCount and sets m_prefix as it resolves a variable.
class CTMGSVBase : public ITMGSV {
public:
    int32_t ErrorCount() const override { return m_errorCount; }
    void SetErrorCount(int32_t count) override { m_errorCount = count; }
    std::string GetPrefix() const override { return m_prefix; }
    void SetPrefix(const std::string& prefix) override { m_prefix = prefix; }

protected:
    explicit CTMGSVBase(std::string prefix = {}) : m_prefix(std::move(prefix)) {}

    int32_t m_errorCount = 0;
    std::string m_prefix;
};
