#pragma once

#include "narrative/CTMGSVBase.h"
#include "narrative/ITMGSentenceHooks.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQVDFile;

// The sentence-variable handler of a tag's memo and of the memo of the witness the tag is
// written for: whole or one of the "||"-separated parts. It also tells the sentence engine
// whether the tag's memo is still to be appended to the sentence (no memo variable used it).
class CTMGSVHMemo : public CTMGSVBase, public ITMGSentenceHooks {
public:
    static constexpr std::size_t SlotCount = 10;

    struct Settings {
        std::string MissingMemo;
        bool AddingOff = false;  // never append the memo to a sentence
        bool Suppressed = false; // memos are never shown
    };
    static Settings ReadSettings(const CQVDFile& sdf);

    // memoMode: the project's memo clean-up mode (TMG_Utilities::CleanMemoText).
    CTMGSVHMemo(Settings settings, int16_t memoMode);

    bool MemoPending() const override { return m_memoPending; }

    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "Memo Handler"; }
    bool NeedsContext() const override { return true; }
    void Reset() override {}
    void SetContext(const CTMGTag* tag, CTMGPersonLoader* person,
                    CTMGWitnessList* witnesses) override;

private:
    using Slots = std::array<std::string, SlotCount>;
    static void Split(const std::string& memo, Slots& slots);
    std::string Clean(const std::string& text) const;

    Settings m_settings;
    int16_t m_memoMode;
    Slots m_memo;
    Slots m_witnessMemo;
    bool m_witnessSentence = false;
    bool m_memoPending = false;
};
