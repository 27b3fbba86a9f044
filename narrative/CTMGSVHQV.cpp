#include "narrative/CTMGSVHQV.h"

#include "narrative/NarrativeText.h"
#include "tmg/CTMGTag.h"

std::vector<std::string> CTMGSVHQV::GetVariables() const {
    return {"QV-ROLENAME", "QV-WITNESSROLE", "QV-LABELORROLE", "QV-TAGLABEL", "QV-TAGABBR"};
}

std::string CTMGSVHQV::GetValue(const CTMGTag* tag, const std::string& variable, int16_t, bool,
                                bool) {
    if (tag == nullptr)
        return {};
    // The names are matched as written: the dispatcher also routes other letter cases here,
    // and those give nothing.
    std::string value;
    if (variable == "QV-ROLENAME")
        value = tag->RoleLabel;
    else if (variable == "QV-WITNESSROLE")
        value = tag->Witness ? tag->RoleLabel : "";
    else if (variable == "QV-LABELORROLE")
        value = tag->Witness && !tag->IsVirtual ? tag->RoleLabel : tag->Label;
    else if (variable == "QV-TAGLABEL")
        value = tag->Label;
    else if (variable == "QV-TAGABBR")
        value = tag->Abbr;
    return NarrativeText::EscapeText(value);
}
