#pragma once

#include "narrative/CTMGWitnessList.h"
#include "narrative/ITMGSV.h"
#include "narrative/ITMGSentenceHooks.h"
#include "narrative/ITMGSentenceHost.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// A handler that answers a fixed table of names; "" for names it lists without a value.
class FakeHandler : public ITMGSV {
public:
    explicit FakeHandler(std::vector<std::pair<std::string, std::string>> values,
                         std::string leadIn = "")
        : m_values(std::move(values)), m_leadIn(std::move(leadIn)) {}

    struct Call {
        std::string Variable;
        int16_t Index;
        bool Conditional;
        bool Pronoun;
    };
    std::vector<Call> Calls;
    int32_t Errors = 0;
    int32_t Resets = 0;
    int32_t Contexts = 0;
    bool WantsContext = true;

    void Set(const std::string& name, const std::string& value) {
        for (auto& entry : m_values)
            if (entry.first == name)
                entry.second = value;
    }

    int32_t ErrorCount() const override { return Errors; }
    void SetErrorCount(int32_t count) override { Errors = count; }
    std::string GetPrefix() const override { return m_prefix; }
    void SetPrefix(const std::string& prefix) override { m_prefix = prefix; }
    std::string GetValue(const CTMGTag*, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override {
        Calls.push_back({variable, index, conditional, pronoun});
        std::string value;
        if (index >= 0)
            value = m_values[static_cast<std::size_t>(index)].second;
        else // called directly, not through a dispatcher
            for (const auto& entry : m_values)
                if (entry.first == variable)
                    value = entry.second;
        m_prefix = value.empty() ? "" : m_leadIn;
        return value;
    }
    std::vector<std::string> GetVariables() const override {
        std::vector<std::string> names;
        for (const auto& entry : m_values)
            names.push_back(entry.first);
        return names;
    }
    std::string Name() const override { return "Fake"; }
    bool NeedsContext() const override { return WantsContext; }
    void Reset() override { ++Resets; }
    void SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) override { ++Contexts; }

private:
    std::vector<std::pair<std::string, std::string>> m_values;
    std::string m_leadIn;
    std::string m_prefix;
};

class FakeHost : public ITMGSentenceHost {
public:
    int32_t PersonPage_CurrentPerson() override { return 7; }
    std::string PersonPage_HREF(int32_t person) override {
        return "p" + std::to_string(person) + ".htm";
    }
    std::string PersonPage_HREF_by_RefID(int32_t refId) override {
        return "r" + std::to_string(refId) + ".htm";
    }
    std::string PersonPage_PageLink(int32_t refId, const std::string& caption) override {
        return "<a href=\"r" + std::to_string(refId) + ".htm\">" +
               (caption.empty() ? "Name" : caption) + "</a>";
    }
    std::string PersonPage_PageLink_Current() override { return "<a href=\"p7.htm\">Me</a>"; }
    std::string EmbeddedMarker(int32_t number, const std::string& detail) override {
        return "<sup>" + std::to_string(number) + ":" + detail + "</sup>";
    }
};

class FakeHooks : public ITMGSentenceHooks {
public:
    bool Pending = false;
    int32_t Prepared = 0;
    int32_t Finished = 0;
    bool MemoPending() const override { return Pending; }
    void PreparePlace(const std::vector<Token>&, int32_t, int32_t) override { ++Prepared; }
    void FinishPlace() override { ++Finished; }
};
