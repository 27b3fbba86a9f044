#pragma once

#include "narrative/CTMGSentenceRole.h"

#include <string>
#include <string_view>
#include <vector>

// One language of a sentence memo with its roles in memo order.
class CTMGSentenceLanguage {
public:
    std::string Language; // as written in the memo
    std::vector<CTMGSentenceRole> Roles;

    // section starts with the language's "[L=name]" header; roleFilter "" keeps every role.
    void LoadLanguage(std::string_view name, std::string_view section, std::string_view roleFilter);
    bool HasRole(std::string_view roleName) const;
    // The sentence of a role ("" when there is no such role).
    std::string SentenceOf(std::string_view roleName) const;
    // Sets the sentence of a role, adding the role when it is missing.
    void StoreSentence(std::string_view roleName, const std::string& sentence);
    std::string RolesText() const;

private:
    CTMGSentenceRole* FindRole(std::string_view roleName);
};
