#pragma once

#include "narrative/CTMGSVBase.h"

#include <cstdint>
#include <string>
#include <vector>

// Answers the TMG printer codes that the sentence engine does not handle itself ("BOLD:",
// ":CR:", ...) with a fixed HTML fragment, or a plain-text fragment when the output is not
// HTML.
class CTMGSVHPrinterCodes : public CTMGSVBase {
public:
    static constexpr int32_t MaxCodes = 64;
    static constexpr std::size_t CodeWidth = 12;

    bool HTMLMode() const { return m_htmlMode; }
    void SetHTMLMode(bool htmlMode) { m_htmlMode = htmlMode; }
    // Empties the table and adds the standard codes for the current mode.
    void LoadCodes(bool isXHTML);
    void AddCode(const std::string& code, const std::string& htmlText, const std::string& plainText,
                 const std::string& leadIn);

    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "Printer Codes Handler"; }
    bool NeedsContext() const override { return false; }
    void Reset() override {}
    void SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) override {}

private:
    struct Code {
        std::string Name; // as stored: cut to CodeWidth characters
        std::string Replacement;
        std::string LeadIn;
    };
    std::vector<Code> m_codes;
    bool m_htmlMode = false;
};
