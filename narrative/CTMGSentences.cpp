/*
 * Reads a whole sentence memo into languages and serves sentences by language and role.
 * LoadSentences finds the "[L=" sections and leaves the roles inside each to CTMGSentenceLanguage.
 * The getters look a language up by name, letter case ignored, and cope with one that is absent.
 * EnsureLanguage works on the loaded list, so it belongs after LoadSentences, which empties that
 * list first.
 */
#include "narrative/CTMGSentences.h"

#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"

using namespace NarrativeText;

namespace {
constexpr int32_t DuplicateKey = 457;

// Stands in for an absent language: a single role with neither name nor sentence, so callers still
// get one entry.
CTMGSentenceLanguage EmptyLanguage(std::string_view name) {
    CTMGSentenceLanguage language;
    language.Language = std::string(name);
    CTMGSentenceRole role;
    role.OwnerLanguage = language.Language;
    language.Roles.push_back(role);
    return language;
}
} // namespace

int CTMGSentences::FindLanguage(std::string_view language) const {
    for (std::size_t i = 0; i < Languages.size(); ++i)
        if (EqualsNoCase(Languages[i].Language, language))
            return static_cast<int>(i);
    return -1;
}

void CTMGSentences::LoadSentences(std::string_view memoText, std::string_view languageFilter,
                                  std::string_view roleFilter) {
    // A copy of its own, because line ends are removed from it and the section views below point
    // into it.
    std::string memo(memoText);
    std::string name;
    try {
        Languages.clear();
        // Once a carriage return is present, line feeds go too; a memo with line feeds alone keeps
        // them.
        if (memo.find('\r') != std::string::npos)
            std::erase_if(memo, [](char c) { return c == '\r' || c == '\n'; });
        std::size_t start = FindNoCase(memo, "[:LABELS]");
        // Skips the nine characters of "[:LABELS]", so language headers in front of that mark are
        // not read.
        start = start == std::string::npos ? 0 : start + 9;
        while (true) {
            std::size_t at = FindNoCase(memo, "[L=", start);
            if (at == std::string::npos)
                break;
            std::size_t close = memo.find(']', at + 3);
            if (close == std::string::npos)
                break;
            name = memo.substr(at + 3, close - at - 3);
            if (name.empty() || name.find('[') != std::string::npos)
                break;
            std::size_t next = FindNoCase(memo, "[L=", close + 1);
            std::string_view section = std::string_view(memo).substr(
                at, next == std::string::npos ? std::string::npos : next - at);
            // Set before the skips below so that each pass moves forward; at memo.size() the next
            // search finds nothing and the loop ends.
            start = next == std::string::npos ? memo.size() : next;
            // A section that is no longer than its header has no text and is not stored.
            if (section.size() <= name.size() + 4)
                continue;
            if (!languageFilter.empty() && !EqualsNoCase(name, languageFilter))
                continue;
            // Tested after the skips, so a repeated language counts as a duplicate only when both
            // sections have text and pass the filter.
            if (FindLanguage(name) >= 0)
                throw QVError(DuplicateKey,
                              "This key is already associated with an element of this collection");
            CTMGSentenceLanguage language;
            language.LoadLanguage(name, section, roleFilter);
            Languages.push_back(std::move(language));
        }
        Changed = false;
    } catch (QVError& e) {
        // The new error carries the memo text, and for a duplicate also the language name as key,
        // so the log shows which memo failed.
        std::string description = e.Description();
        if (e.Number() == DuplicateKey)
            description = "Key=" + Upper(name) + ", " + description;
        throw QVError(e.Number(), description + "\r\n" + memo,
                      QVError::SourceText("CTMGSentences", "LoadSentences", e.Source()));
    }
}

// An unknown language yields one pair of empty strings, not an empty list.
CTMGSentences::SentencesByRole CTMGSentences::GetSentencesByRole(std::string_view language) const {
    int index = FindLanguage(language);
    const CTMGSentenceLanguage chosen =
        index >= 0 ? Languages[static_cast<std::size_t>(index)] : EmptyLanguage(language);
    SentencesByRole sentences;
    for (const CTMGSentenceRole& role : chosen.Roles)
        sentences.emplace_back(Upper(role.Role), role.Sentence);
    return sentences;
}

std::string CTMGSentences::GetRolesText(std::string_view language) const {
    int index = FindLanguage(language);
    return index >= 0 ? Languages[static_cast<std::size_t>(index)].RolesText() : std::string();
}

// English itself is never added here, and being the source of the defaults it takes none.
void CTMGSentences::EnsureLanguage(std::string_view language) {
    const bool isEnglish = EqualsNoCase(language, "ENGLISH");
    if (FindLanguage(language) < 0 && !isEnglish) {
        CTMGSentenceLanguage added;
        added.Language = std::string(language);
        Languages.push_back(std::move(added));
    }
    if (!m_defaultToEnglish || isEnglish)
        return;
    int englishIndex = FindLanguage("ENGLISH");
    const CTMGSentenceLanguage english = englishIndex >= 0
                                             ? Languages[static_cast<std::size_t>(englishIndex)]
                                             : EmptyLanguage("ENGLISH");
    // Looked up after the push_back above, which may move the elements. The index is valid because
    // the language was either found or just added.
    CTMGSentenceLanguage& target = Languages[static_cast<std::size_t>(FindLanguage(language))];
    // Only gaps are filled: a sentence the language already has stays, and an empty English one
    // adds no role.
    for (const CTMGSentenceRole& role : english.Roles)
        if (!role.Sentence.empty() && target.SentenceOf(role.Role).empty())
            target.StoreSentence(role.Role, role.Sentence);
}
