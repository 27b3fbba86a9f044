#pragma once

#include "ui/dialogs/frame/ItemDialogContext.h"

#include <cstdint>
#include <string>
#include <vector>

// The flag drop-down of a dialog that keeps the chosen flag by its label ("" for none):
// "<No Flag Filter>" and then the project's flags, each with the values it may have.
class CFlagLabelChoice {
public:
    static constexpr const char* NoFlag = "<No Flag Filter>";

    explicit CFlagLabelChoice(const ItemDialogContext& context);

    const std::vector<std::string>& Choices() const { return m_choices; }
    // The entry of a label: 0 for none, -1 for a label the project does not have.
    int32_t Index(const std::string& label) const;
    // Puts the entry's label into label ("" for NoFlag); an index outside the list changes
    // nothing.
    void Choose(int32_t index, std::string& label) const;
    // The values the flag of a label may have; "" without one.
    std::string ValuesOf(const std::string& label) const;

private:
    std::vector<ItemDialogContext::Flag> m_flags;
    std::vector<std::string> m_choices;
};
