#include "narrative/CTMGSVHPrinterCodes.h"

#include "foundation/Utility.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"

using namespace NarrativeText;

void CTMGSVHPrinterCodes::LoadCodes(bool isXHTML) {
    m_codes.clear();
    const std::string nameEnd(1, NameEnd);
    const std::string skipEnd(1, SkipEnd);
    // Both ends of a superscript or subscript carry a skip marker, opening with skip-start
    // and closing with skip-end, so the full-stop search passes over the raised text as a
    // whole: a sentence that ends with one still gets its full stop and citation point.
    const std::string skipStart(1, SkipStart);
    AddCode(":CR:", isXHTML ? "<br/>" : "<br>", "\r", "");
    AddCode(":NB:", "<NBSP>", std::string(NonBreakingSpace), "");
    AddCode(":NP:", "", "", "");
    AddCode(":TAB:", "<NBSP><NBSP><NBSP><NBSP><NBSP>", "\t", "");
    AddCode("BOLD:", "<b>", "", " ");
    AddCode(":BOLD", "</b>", "", "");
    AddCode("ITAL:", "<i>", "_", " ");
    AddCode(":ITAL", "</i>", "_", "");
    AddCode("UND:", "<u>", "", " ");
    AddCode(":UND", "</u>", "", "");
    AddCode("SUP:", skipStart + "<sup>", "", "");
    AddCode(":SUP", "</sup>" + skipEnd, "", "");
    AddCode("SUB:", skipStart + "<sub>", "", "");
    AddCode(":SUB", "</sub>" + skipEnd, "", "");
    AddCode("CENTER:", "<div class=\"tmgcenter\">", "", "");
    AddCode(":CENTER", "</div>", "", "");
    AddCode("LIND:", "<div class=\"tmglind\">", "", "");
    AddCode(":LIND", "</div>", "", "");
    AddCode("SCAP:", "<span style=\"font-variant: small-caps\">", "", " ");
    AddCode(":SCAP", "</span>" + nameEnd, "", "");
    AddCode("FONTG:", "<span class=\"ng\">", "", " ");
    AddCode(":FONTG", "</span>" + nameEnd, "", "");
    AddCode("FONTI:", "<span class=\"nt\">", "", " ");
    AddCode(":FONTI", "</span>" + nameEnd, "", "");
    AddCode("FONTS:", "<span class=\"ns\">", "", " ");
    AddCode(":FONTS", "</span>" + nameEnd, "", "");
}

void CTMGSVHPrinterCodes::AddCode(const std::string& code, const std::string& htmlText,
                                  const std::string& plainText, const std::string& leadIn) {
    if (static_cast<int32_t>(m_codes.size()) >= MaxCodes)
        throw QVError(-1, "Too many printer codes",
                      Utility::ErrorSourceText("CTMGSVHPrinterCodes", "AddCode", ""));
    m_codes.push_back({FixedWidth(code, CodeWidth), m_htmlMode ? htmlText : plainText, leadIn});
}

std::string CTMGSVHPrinterCodes::GetValue(const CTMGTag* /*tag*/, const std::string& variable,
                                          int16_t index, bool conditional, bool /*pronoun*/) {
    const Code* code = nullptr;
    if (index >= 0 && index < static_cast<int16_t>(m_codes.size())) {
        code = &m_codes[static_cast<std::size_t>(index)];
    } else {
        // Called without the dispatcher's position: find the code by name.
        std::string key = Upper(FixedWidth(variable, CodeWidth));
        for (const Code& candidate : m_codes)
            if (candidate.Name == key)
                code = &candidate;
    }
    if (code == nullptr) {
        m_prefix.clear();
        return {};
    }
    m_prefix = (!code->Replacement.empty() && conditional) ? code->LeadIn : std::string();
    return code->Replacement;
}

std::vector<std::string> CTMGSVHPrinterCodes::GetVariables() const {
    std::vector<std::string> names;
    for (const Code& code : m_codes) {
        std::string name;
        for (char c : code.Name)
            if (c != ' ')
                name += c;
        names.push_back(name);
    }
    return names;
}
