#pragma once

#include <string>
#include <string_view>

// One role of a sentence memo language: its sentence template and TMG's consistency group.
class CTMGSentenceRole {
public:
    std::string Role; // as written; "" when the language has no roles
    std::string Sentence;
    std::string Consistency; // with its brackets, or ""
    std::string OwnerLanguage;

    // roleText starts with the role's "[R=name]" header (no header when name is "").
    void LoadRole(std::string_view roleName, std::string_view roleText);
    // The role as memo text again; the consistency group is kept only for English.
    std::string RoleText() const;
};
