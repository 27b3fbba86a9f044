#include "pages/IndexNames.h"

#include "foundation/CaseMap.h"
#include "foundation/TextToolkit.h"

namespace IndexNames {

std::string WithoutLeadingComma(std::string name) {
    if (name.starts_with(","))
        name = std::string(Text::TrimBlanks(name.substr(1)));
    return name;
}

std::string WithoutSurname(std::string name, std::string_view surname) {
    const std::size_t head = surname.size() + 1;
    if (name.size() < head || name[surname.size()] != ',' ||
        !CaseMap::Instance().EqualsIgnoreCase(std::string_view(name).substr(0, surname.size()),
                                              surname))
        return name;
    return std::string(Text::TrimBlanks(name.substr(head)));
}

std::string FullName(const std::string& name, const std::string& noName) {
    std::string text = WithoutLeadingComma(std::string(Text::TrimBlanks(name)));
    if (text.empty())
        return noName;
    if (text.back() == ',')
        text += " " + noName;
    return text;
}

} // namespace IndexNames
