#pragma once

#include "narrative/CTMGSVBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The sentence-variable dispatcher: holds the registered handlers, finds the handler of each
// variable by its name (the first registered wins), forwards the tag's context to the
// handlers that want it, and reports names that no handler knows through OnError.
class CTMGSVD : public CTMGSVBase {
public:
    static constexpr int32_t MaxHandlers = 256;
    static constexpr int32_t MaxNames = 1024;
    static constexpr std::size_t NameWidth = 23;

    // Level is always 0 here.
    using ErrorHandler =
        std::function<void(const CTMGTag* tag, int32_t level, const std::string& description)>;
    ErrorHandler OnError;

    void AddHandler(std::shared_ptr<ITMGSV> handler);
    // Releases every handler, last first. The dispatcher then knows no name at all.
    void RemoveHandlers();

    int32_t ErrorCount() const override;
    void SetErrorCount(int32_t count) override;
    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "Sentence Variable Dispatcher"; }
    bool NeedsContext() const override { return true; }
    void Reset() override;
    void SetContext(const CTMGTag* tag, CTMGPersonLoader* person,
                    CTMGWitnessList* witnesses) override;

private:
    struct HandlerSlot {
        std::shared_ptr<ITMGSV> Handler;
        bool NeedsContext = false;
    };
    struct NameEntry {
        int32_t Handler = 0;  // position in m_handlers
        int16_t Position = 0; // position in the handler's own list
    };

    // A name as the table keys it: padded or cut to NameWidth characters.
    static std::string Key(const std::string& name);
    static bool LooksLikeVariable(const std::string& variable);
    const NameEntry* Find(const std::string& variable) const;
    const NameEntry* Look(const std::string& variable) const; // Find without the memory

    std::vector<HandlerSlot> m_handlers;
    std::vector<std::string> m_names; // registration order, as the handlers gave them
    std::unordered_map<std::string, NameEntry> m_byKey;
    // Find's answers by the variable as the template writes it (none: no handler has it): the
    // same few variables stand in thousands of sentences. Forgotten when the handlers change.
    static constexpr std::size_t MaxFound = 4096;
    mutable std::unordered_map<std::string, const NameEntry*> m_found;
};
