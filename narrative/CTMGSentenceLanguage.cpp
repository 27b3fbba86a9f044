/*
 * Splits one language section of a sentence memo into roles and answers lookups on them.
 * LoadLanguage cuts the section at each "[R=" header and hands every piece to CTMGSentenceRole,
 * which separates the sentence from its header. Lookups walk Roles from the front and ignore
 * letter case. StoreSentence changes the list afterwards, and RolesText joins the roles into memo
 * text again.
 */
#include "narrative/CTMGSentenceLanguage.h"

#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"

using namespace NarrativeText;

void CTMGSentenceLanguage::LoadLanguage(std::string_view name, std::string_view section,
                                        std::string_view roleFilter) {
    // Declared outside the try so that the handler can name the role being read when the error
    // came.
    std::string roleName;
    try {
        Language = std::string(name);
        Roles.clear();
        std::size_t at = FindNoCase(section, "[R=");
        if (at == std::string_view::npos) {
            CTMGSentenceRole role;
            // The header is the name plus the four characters of "[L=" and "]": "[L=ENGLISH]"
            // takes 7 + 4 = 11. The minimum keeps substr within a shorter section. The role filter
            // plays no part for a language without roles.
            std::size_t header = std::min(section.size(), name.size() + 4);
            role.LoadRole("", section.substr(header));
            role.OwnerLanguage = Language;
            Roles.push_back(std::move(role));
            return;
        }
        while (at != std::string_view::npos) {
            std::size_t close = section.find(']', at + 3);
            if (close == std::string_view::npos)
                break;
            // For "[R=Child]" at 0 the bracket is at 8, so 8 - 0 - 3 = 5 characters are taken. An
            // empty name or one holding '[' ends the reading; roles stored before it stay.
            roleName = std::string(section.substr(at + 3, close - at - 3));
            if (roleName.empty() || roleName.find('[') != std::string::npos)
                break;
            std::size_t next = FindNoCase(section, "[R=", close + 1);
            std::string_view roleText = section.substr(
                at, next == std::string_view::npos ? std::string_view::npos : next - at);
            // Moved on before the two skips below, or a skipped role would be read forever.
            at = next;
            if (!roleFilter.empty() && !EqualsNoCase(roleName, roleFilter))
                continue;
            if (HasRole(roleName)) // the first of two equal roles stays
                continue;
            CTMGSentenceRole role;
            role.LoadRole(roleName, roleText);
            role.OwnerLanguage = Language;
            Roles.push_back(std::move(role));
        }
    } catch (QVError& e) {
        std::string source =
            QVError::SourceText("CTMGSentenceLanguage", "LoadLanguage", e.Source());
        if (!roleName.empty())
            source += " Role=" + roleName;
        if (!Language.empty())
            source += " Language=" + Language;
        e.SetSource(source);
        throw;
    }
}

bool CTMGSentenceLanguage::HasRole(std::string_view roleName) const {
    for (const CTMGSentenceRole& role : Roles)
        if (EqualsNoCase(role.Role, roleName))
            return true;
    return false;
}

// The pointer goes straight into Roles, so it holds only until the vector next grows.
CTMGSentenceRole* CTMGSentenceLanguage::FindRole(std::string_view roleName) {
    for (CTMGSentenceRole& role : Roles)
        if (EqualsNoCase(role.Role, roleName))
            return &role;
    return nullptr;
}

std::string CTMGSentenceLanguage::SentenceOf(std::string_view roleName) const {
    for (const CTMGSentenceRole& role : Roles)
        if (EqualsNoCase(role.Role, roleName))
            return role.Sentence;
    return {};
}

void CTMGSentenceLanguage::StoreSentence(std::string_view roleName, const std::string& sentence) {
    if (CTMGSentenceRole* role = FindRole(roleName)) {
        role->Sentence = sentence;
        return;
    }
    CTMGSentenceRole role;
    role.Role = std::string(roleName);
    // RoleText looks at the owner language, so an added role needs it as much as a loaded one.
    role.OwnerLanguage = Language;
    role.Sentence = sentence;
    Roles.push_back(std::move(role));
}

std::string CTMGSentenceLanguage::RolesText() const {
    std::string text;
    for (const CTMGSentenceRole& role : Roles)
        text += role.RoleText();
    return text;
}
