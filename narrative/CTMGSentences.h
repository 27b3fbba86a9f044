#pragma once

#include "narrative/CTMGSentenceLanguage.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A TMG sentence memo: the sentence templates of a tag type (or the own sentence of a witness
// or a name) per language and per role.
class CTMGSentences {
public:
    // Role name (upper case) and its sentence, in role order.
    using SentencesByRole = std::vector<std::pair<std::string, std::string>>;

    std::vector<CTMGSentenceLanguage> Languages; // memo order
    bool Changed = false;

    void SetDefaultToEnglish(bool value) { m_defaultToEnglish = value; }

    // Filters "" keep every language and role.
    void LoadSentences(std::string_view memo, std::string_view languageFilter,
                       std::string_view roleFilter);
    SentencesByRole GetSentencesByRole(std::string_view language) const;
    std::string GetRolesText(std::string_view language) const;
    // Makes sure the language exists; with DefaultToEnglish its missing sentences are taken
    // from English.
    void EnsureLanguage(std::string_view language);

private:
    int FindLanguage(std::string_view language) const;
    bool m_defaultToEnglish = false;
};
