/*
 * Chooses the sentence template for an event or name, and later turns a filled tag into output
 * text with citation marks and exhibits. Tags_GetSentences has to run first: it parses the
 * sentences of each tag type into tables by role, which ChooseSentence consults when a row has no
 * usable sentence of its own. FormatSentence then formats the tag, gathers its citations and
 * merges their marks into the text. VirtualWitnesses is raised by CQVEventList and turns a missing
 * role from a logged error into no sentence.
 */
#include "pages/CQVEventSentences.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/HtmlLinks.h"
#include "narrative/CQVCitations.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/CTMGSentences.h"
#include "narrative/NarrativeText.h"
#include "pages/IExhibitEntries.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"
#include "tmg/TMG_Utilities.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// The parsed sentences of one tag type for the sentence language, by upper-case role.
class RoleSentences : public CTMGTagTypes::SentenceSet {
public:
    std::unordered_map<std::string, std::string> ByRole;
};

// Such a sentence keeps its outer spaces and gets no joining space in FormatSentence.
bool StartsContinued(const std::string& sentence) {
    return sentence.starts_with("[+]");
}

} // namespace

CQVEventSentences::CQVEventSentences(Sources sources, Settings settings)
    : m_s(sources), m_settings(std::move(settings)) {}

void CQVEventSentences::Tags_GetSentences(CTMGTagTypes& tagTypes, const std::string& language,
                                          bool defaultToEnglish) {
    const int slots = tagTypes.GetCount();
    // Declared outside the try so that the handler can name the failing tag type. The message
    // counts from 1: slot 4 of 20 reads "iTag=5 of 20".
    int slot = 0;
    try {
        for (slot = 0; slot < slots; ++slot) {
            const int32_t type = tagTypes.GetTypeByIndex(slot);
            CTMGSentences parsed;
            parsed.LoadSentences(tagTypes.GetSentence(type), "", "");
            parsed.SetDefaultToEnglish(defaultToEnglish);
            parsed.EnsureLanguage(language);
            auto sentences = std::make_shared<RoleSentences>();
            // emplace keeps the first entry, so of two roles that differ only in case the earlier
            // one wins.
            for (auto& [role, text] : parsed.GetSentencesByRole(language))
                sentences->ByRole.emplace(CaseMap::Instance().Upper(role), std::move(text));
            // Once the table is stored the raw text is emptied, leaving the table as the source
            // for later lookups.
            tagTypes.SetSentencesByRole(type, std::move(sentences));
            tagTypes.SetSentence(type, "");
        }
    } catch (const QVError& error) {
        std::string source = "Tags_GetSentences [" + error.Source() +
                             "] iTag=" + std::to_string(slot + 1) + " of " + std::to_string(slots);
        const int32_t type = slot < slots ? tagTypes.GetTypeByIndex(slot) : 0;
        if (type != 0)
            source += " Tag=" + tagTypes.GetName(type);
        throw QVError(error.Number(), error.Description(), source);
    }
}

// False both when the type has no table and when the role is not in it. The sentence argument is
// then untouched, so ChooseSentence goes on with empty text.
bool CQVEventSentences::RoleSentence(const CTMGTagTypes& tagTypes, int32_t type,
                                     const std::string& role, std::string& sentence) {
    auto set = std::dynamic_pointer_cast<RoleSentences>(tagTypes.GetSentencesByRole(type));
    if (!set)
        return false;
    auto found = set->ByRole.find(CaseMap::Instance().Upper(role));
    if (found == set->ByRole.end())
        return false;
    sentence = found->second;
    return true;
}

// "lived||lives" gives "lived" when living is "N" and "lives" for other values. Without "||", or
// with it at the very start, the template comes back whole.
std::string CQVEventSentences::Sentence_ChooseLiving(const std::string& sentenceTemplate,
                                                     const std::string& living) {
    const std::size_t at = sentenceTemplate.find("||");
    if (at == std::string::npos || at == 0)
        return sentenceTemplate;
    return living == "N" ? sentenceTemplate.substr(0, at) : sentenceTemplate.substr(at + 2);
}

// "He was born$!&She was born" gives the part after the mark for "F" and the part before it for
// other values, an unknown sex included.
std::string CQVEventSentences::ChooseGender(const std::string& sentenceTemplate,
                                            const std::string& sex) {
    const std::size_t at = sentenceTemplate.find("$!&");
    if (at == std::string::npos)
        return sentenceTemplate;
    return sex == "F" ? sentenceTemplate.substr(at + 3) : sentenceTemplate.substr(0, at);
}

// The row's own sentence wins if it has text for the language; else the tag type's sentence for
// the role is used. The living choice applies to both, the gender choice only to the latter.
// Having no value means a virtual witness whose role is missing, while an empty string means there
// is nothing to tell.
std::optional<std::string> CQVEventSentences::ChooseSentence(const SentenceRow& row,
                                                             const CTMGPersonLoader& person) {
    const CTMGTagTypes& types = *m_s.TagTypes;
    try {
        std::string text;
        if (!row.Own.empty()) {
            CTMGSentences own;
            own.LoadSentences(row.Own, "", "");
            text = own.GetRolesText(m_settings.SentenceLanguage);
        }
        if (text.empty()) {
            if (!RoleSentence(types, row.Type, row.Role, text) && row.IsEvent) {
                if (VirtualWitnesses)
                    return std::nullopt;
                if (LogError)
                    LogError("Role " + types.GetRoleName(row.Type, row.Role) + "/" + row.Role +
                             " not found for event " + types.GetName(row.Type) + " and person " +
                             std::to_string(person.Ref_ID));
            }
            text = ChooseGender(text, person.Sex);
        }
        text = Sentence_ChooseLiving(text, person.Living);
        // Name sentences leave here uncleaned, because CQVEventList tests them for "--" and then
        // cleans them itself in AddName.
        if (row.IsEvent)
            return TMG_Utilities::CleanMemoText(text, m_settings.MemoMode);
        return text;
    } catch (const QVError& error) {
        throw QVError(error.Number(),
                      std::string("Error getting sentence for ") +
                          (row.IsEvent ? "event " : "name ") + types.GetName(row.Type) +
                          " and person " + std::to_string(person.Ref_ID) + "\r\n" +
                          error.Description(),
                      error.Source());
    }
}

std::string CQVEventSentences::GetSentenceForEvent(CTMGPersonLoader& person) {
    const CTMGEventLoader& events = *m_s.EventLoader;
    // A missing value becomes an empty string, which CQVEventList::Events_AddCurrent takes as no
    // entry.
    return ChooseSentence(SentenceRow{true, events.WSentence, events.EType, events.Role}, person)
        .value_or(std::string());
}

std::string CQVEventSentences::GetSentenceForName(CTMGPersonLoader& person) {
    const CTMGNameLoader& names = *m_s.NameLoader;
    // Only an event row can come back without a value, so a name row can be dereferenced directly.
    return *ChooseSentence(
        SentenceRow{false, names.Sentence, names.ALType, m_settings.PrincipalRole}, person);
}

std::string CQVEventSentences::PlaceCitationMarks(const std::string& text) const {
    const std::string group = Citations ? Citations->MarkerGroup(CurrentRefID) : std::string();
    return MergeCitationMarks(text, group, m_settings.OutputFormat);
}

// Puts the marks at each \x02, or returns them alone for empty text. Neighbouring marks are joined
// before the tags are shortened, since the joining looks for the full tags:
// "<sup>1</sup><sup>2</sup>" becomes "<sup>1,2</sup>", and with format 1 "<1,2>".
std::string CQVEventSentences::MergeCitationMarks(const std::string& text, const std::string& marks,
                                                  int16_t outputFormat) {
    std::string result = text.empty() ? marks : NarrativeText::ReplaceAll(text, "\x02", marks);
    if (NarrativeText::FindNoCase(result, "<sup>") != std::string::npos) {
        result = NarrativeText::ReplaceAllNoCase(result, "</sup><sup>", ",");
        result = NarrativeText::ReplaceAllNoCase(result, "</sup> <sup>", ",");
    }
    if (outputFormat == 1) {
        result = NarrativeText::ReplaceAllNoCase(result, "<sup>", "<");
        result = NarrativeText::ReplaceAllNoCase(result, "</sup>", ">");
    }
    return result;
}

std::string CQVEventSentences::FormatSentence(CTMGTag& tag, CTMGPersonLoader* person,
                                              bool continued, bool narrative, bool firstTag,
                                              int32_t citationMode, bool addExhibits) {
    // Markers left from the previous tag would otherwise show up in this one's group.
    if (Citations)
        Citations->ClearMarkers();
    std::string text;
    if (tag.TagType == CTMGTag::KindName || tag.TagType == CTMGTag::KindEvent) {
        text = m_s.Format->FormatTag(tag, person, continued);
        if (!StartsContinued(tag.Sentence))
            text = std::string(CStrings::Trim(text));
    }
    if (narrative && !firstTag && !text.empty() && !StartsContinued(tag.Sentence))
        text = " " + text;
    // The citations must be added before their marks can be placed. A relationship tag has no text
    // at this point, so its result starts from the marks alone.
    if (citationMode == 1) {
        Citations_AddForTag(tag);
        text = PlaceCitationMarks(text);
    }
    if (!text.empty()) {
        text = CStrings().RemoveCodesUpTo(text, 6);
        if (m_settings.RemovePrefix)
            text = Preferences::TrimLeadingSpace(text);
    }
    // The parent sentence, with RecNo -1, has no event record and so gets no exhibits.
    if (addExhibits && Exhibits && tag.TagType == CTMGTag::KindEvent && tag.RecNo > 0)
        text += Exhibits->Exhibits_GetForEntry(IExhibitEntries::OwnerEvent, tag.RecNo, tag.Witness,
                                               false);
    return text;
}

std::string CQVEventSentences::FormatSentence(CTMGTag& tag, bool continued, bool isNarrative,
                                              bool isFirstTag, int32_t addCitations,
                                              int32_t addExhibits) {
    return FormatSentence(tag, m_s.EntryPersonLoader, continued, isNarrative, isFirstTag,
                          addCitations, addExhibits != 0);
}

void CQVEventSentences::Citations_AddForTag(const CTMGTag& tag) {
    if (!Citations)
        return;
    // Tested before the tag type, because -1 is no record number to look up in a citation table.
    if (tag.RecNo == -1)
        Citations_AddParentLinks();
    else if (tag.TagType >= CTMGTag::KindName && tag.TagType <= CTMGTag::KindRelationship)
        Citations->AddCitations(CitationTable(tag), tag.RecNo);
}

const char* CQVEventSentences::CitationTable(const CTMGTag& tag) {
    switch (tag.TagType) {
    case CTMGTag::KindName:
        return "N";
    case CTMGTag::KindRelationship:
        return "F";
    default:
        return "E";
    }
}

void CQVEventSentences::Citations_AddParentLinks() {
    if (!Citations || !m_s.ParentChildLoader)
        return;
    CTMGParentChildLoader& links = *m_s.ParentChildLoader;
    links.SelectTag("ByChild");
    links.ShowParent = true;
    bool found = false;
    // The links are found by CurrentPerson, not by the tag, so it has to be set to the person
    // whose sentence is being formatted.
    links.SeekKey(CurrentPerson, found);
    std::vector<int32_t> primary;
    while (found) {
        links.NextRow(found);
        if (!found)
            break;
        if (links.Primary)
            primary.push_back(links.RecNo);
    }
    // The walk ends before the citation table reads its own tables.
    for (int32_t recNo : primary)
        Citations->AddCitations("F", recNo);
}
