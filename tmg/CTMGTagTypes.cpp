/*
 * Keeps the tag types in a fixed set of slots and answers questions about them by type number,
 * going through an index from number to slot. LoadTags fills the slots from the tag type table,
 * derives labels and role names for each row, and then rebuilds the index, without which the new
 * numbers can't be found. Slot 0 is set aside: a number inside the index that belongs to no type
 * leads there, while a number outside it raises an error. Virtual types are added behind the
 * loaded ones under new numbers and can be removed again as a group.
 */
#include "tmg/CTMGTagTypes.h"

#include "foundation/CFileChoice.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/TextToolkit.h"
#include "foundation/Utility.h"
#include "platform/base/QVError.h"
#include "platform/base/TextNoCase.h"
#include "tmg/CTMGDB.h"
#include "tmg/TMG_Utilities.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

constexpr int32_t SubscriptOutOfRange = 9;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           CaseMap::Instance().EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           CaseMap::Instance().EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// A plain decimal number, as role ids ("00001") are; blanks around it are allowed.
bool IsNumeric(std::string_view text) {
    text = CStrings::Trim(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    // At least one digit is required and at most one point is allowed: "-2.5" and "1." pass, while
    // "+", "." and "1.2.3" do not.
    bool digits = false, point = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

} // namespace

CTMGTagTypes::CTMGTagTypes() {
    Clear();
}

// All slots are created at once, so references to entries stay valid while types are added.
// Counting starts at 1 to keep slot 0 out of use.
void CTMGTagTypes::Clear() {
    m_slots.assign(MaxSlots, TagTypeEntry{});
    m_count = 1;
    m_firstBirthType = -1;
}

// Empties the entry but leaves m_count and the number index alone; the caller has to bring both up
// to date.
void CTMGTagTypes::ClearSlot(int slot) {
    m_slots.at(static_cast<size_t>(slot)) = TagTypeEntry{};
}

void CTMGTagTypes::LoadTags(CTMGDB& db, CFileChoice* fileChoice, const std::string& language) {
    // The dot is part of the alias, so field names can be appended directly.
    const std::string alias = db.NewTempAlias() + ".";
    try {
        db.OpenTable("T", alias);
        DbfCursor& table = db.GetTableHandle(alias);
        table.SelectTag("");
        DbfField number = db.GetField(alias + "ETypeNum");
        DbfField group = db.GetField(alias + "Admin");
        DbfField name = db.GetField(alias + "ETypeName");
        DbfField abbrev = db.GetField(alias + "Abbrev");
        DbfField pastTense = db.GetField(alias + "PastTense");
        // Comparing versions as text works because each part is padded to three digits.
        DbfField sentence =
            db.GetField(alias + (db.VersionString > "004.000.000" ? "TSentence" : "Sentence"));
        // Stays invalid for projects before version 5, which switches off the data set test in the
        // loop.
        DbfField dsid;
        if (db.VersionMajor >= 5)
            dsid = db.GetField(alias + "DSID");
        DbfField properties = db.GetFieldIfExists(alias + "Properties");
        const int32_t dataSet = db.DSID;

        for (bool ok = table.Top(); ok; ok = table.Skip()) {
            if (table.Deleted())
                continue;
            // A row with DSID 0 is accepted whichever data set is open.
            if (dsid.IsValid() && dsid.Long() != 0 && dsid.Long() != dataSet)
                continue;
            // Tested before the slot is touched. As slot 0 is set aside, at most MaxSlots - 1
            // types fit, virtual ones included.
            if (m_count >= MaxSlots)
                throw QVError(QVErrorNumber::General, "Too many tag types",
                              Utility::ErrorSourceText("CTMGTagTypes", "LoadTags", ""));
            TagTypeEntry& entry = m_slots[static_cast<size_t>(m_count)];
            entry.Number = static_cast<int32_t>(number.Long());
            entry.Group = static_cast<int32_t>(group.Long());
            // The first birth type in table order is kept; -1 means none has been found yet.
            if (m_firstBirthType == -1 && entry.Group == GroupBirth)
                m_firstBirthType = entry.Number;
            entry.Sentence = std::string(Text::TrimBlanks(sentence.Memo()));
            entry.Abbrev = std::string(Text::TrimBlanks(abbrev.Text()));
            entry.PastTense = std::string(Text::TrimBlanks(pastTense.Text()));
            // LoadRow works on the same slot through m_count, so the count may rise only
            // afterwards. Group, Sentence and PastTense must be set by now because it reads them.
            LoadRow(std::string(Text::TrimBlanks(name.Text())), fileChoice, language,
                    properties.IsValid() ? std::string(Text::TrimBlanks(properties.Memo()))
                                         : std::string());
            ++m_count;
        }
        RebuildNumberIndex();
        db.CloseTable(alias);
    } catch (const QVError& e) {
        db.CloseTable(alias);
        throw QVError(e.Number(), e.Description(),
                      Utility::ErrorSourceText("CTMGTagTypes", "LoadTags", e.Source()));
    }
}

// Names, labels and roles of the entry in slot Count.
void CTMGTagTypes::LoadRow(const std::string& name, CFileChoice* fileChoice,
                           const std::string& language, const std::string& properties) {
    TagTypeEntry& entry = m_slots[static_cast<size_t>(m_count)];
    // TMGName keeps the name as stored in the table even when Name is replaced by a translation,
    // so FindTypeByLabel can still match it.
    entry.Name = entry.TMGName = name;
    if (!language.empty() && !properties.empty()) {
        entry.Name = GetLanguageProperty(properties, "l", language, entry.Name);
        entry.PastTense = GetLanguageProperty(properties, "p", language, entry.PastTense);
    }
    // The text serves as both key and default, so a label without an entry of its own is shown as
    // it is.
    auto lookUp = [&](const std::string& text) {
        return fileChoice ? fileChoice->GetString("TagNames", text, text) : text;
    };
    entry.Label = lookUp(entry.Name);
    if (entry.Group == GroupFather || entry.Group == GroupMother || entry.Group == GroupParent) {
        // The part after the first dash names the kind of relationship: "Father-Adoptive" gives
        // "Child-Adoptive", "Dau-Adoptive" and "Son-Adoptive". Without a dash the whole name is
        // used, so "Father" gives "Child-Father".
        size_t dash = entry.Name.find('-');
        std::string suffix = dash == std::string::npos ? entry.Name : entry.Name.substr(dash + 1);
        entry.ChildLabel = lookUp("Child-" + suffix);
        entry.DaughterLabel = lookUp("Dau-" + suffix);
        entry.SonLabel = lookUp("Son-" + suffix);
    }
    entry.DisplayLabel = MakeDisplayLabel(entry.Label, entry);
    LoadRoleInfo(fileChoice, entry, entry.Sentence, language);
}

std::string CTMGTagTypes::GetLanguageProperty(std::string memo, const std::string& key,
                                              const std::string& language,
                                              const std::string& defaultValue) {
    // With line feeds gone, a carriage return alone marks the end of a line.
    std::erase(memo, '\n');
    // The language is the site's setting and may hold letters beyond ASCII: every letter's
    // case is ignored.
    const CaseMap& cases = CaseMap::Instance();
    // Key "l" and language "German" give the marker "l_German=", so a line "L_GERMAN=Geburt"
    // yields "Geburt".
    const std::string marker = key + "_" + language + "=";
    // Lowering must not change the length, because the position found in the lowered copy is then
    // used to cut the value from the original memo.
    size_t at = cases.LowerSameLength(memo).find(cases.LowerSameLength(marker));
    if (at == std::string::npos)
        return defaultValue;
    size_t start = at + marker.size();
    size_t end = memo.find('\r', start);
    if (end == std::string::npos)
        return defaultValue;
    return std::string(Text::TrimBlanks(std::string_view(memo).substr(start, end - start)));
}

// Only labels starting with "qv-" are special: "qv-Census-Heading" returns blank and marks the
// entry as a heading, "qv-Census-NoLabel" just returns blank. "Census-Heading" is returned
// unchanged.
std::string CTMGTagTypes::MakeDisplayLabel(const std::string& label, TagTypeEntry& entry) const {
    if (StartsWithNoCase(label, "qv-")) {
        if (EndsWithNoCase(label, "-nolabel"))
            return "";
        if (EndsWithNoCase(label, "-heading")) {
            entry.IsHeading = true;
            return "";
        }
    }
    return label;
}

void CTMGTagTypes::LoadRoleInfo(CFileChoice* fileChoice, TagTypeEntry& entry,
                                const std::string& memo, const std::string& language) {
    // Without a language no roles are loaded, and GetRoleName and GetRoleID then return what they
    // were given.
    if (language.empty())
        return;
    try {
        const std::string wanted = CaseMap::Instance().Upper(language);
        size_t open = Text::FindNoCase(memo, "[LABELS:]");
        if (open == std::string::npos)
            return;
        // Skips the nine characters of the opening marker.
        open += 9;
        size_t close = Text::FindNoCase(memo, "[:LABELS]", open);
        if (close == std::string::npos)
            return;
        std::string labels = CStrings().RemoveCodesUpTo(memo.substr(open, close - open), 31);

        for (;;) {
            // The loop relies on NextKeywordValue to move on through the text, as nothing else
            // here does.
            KeywordValue role = TMG_Utilities::NextKeywordValue(labels, "RL");
            if (!role.Value)
                break;
            // A leading backslash is not part of the id: "\00001" is stored as "00001".
            std::string id = role.Keyword;
            if (!id.empty() && id.front() == '\\')
                id.erase(0, 1);
            const std::string idKey = CaseMap::Instance().Upper(id);
            if (entry.RoleNames.contains(idKey)) {
                if (m_notice)
                    m_notice("Duplicate key loading role information, tag type=" + entry.Label +
                             ", language=" + language + ", " + "role ID=" + id);
                // A repeated id ends the reading of this type's roles; those already stored
                // remain.
                return;
            }
            // The role's name in the chosen language, else its last English name.
            std::string pieces = *role.Value;
            std::string tmgName, english;
            bool found = false;
            for (;;) {
                KeywordValue piece = TMG_Utilities::NextKeywordValue(pieces, "L");
                if (!piece.Value)
                    break;
                // The wanted language ends the search at once. English is only remembered, since
                // the wanted name may still follow.
                if (CaseMap::Instance().Upper(piece.Keyword) == wanted) {
                    tmgName = *piece.Value;
                    found = true;
                    break;
                }
                if (CaseMap::Instance().Upper(piece.Keyword) == "ENGLISH")
                    english = *piece.Value;
            }
            if (!found)
                tmgName = english;

            // Roles of one type may share a name. The keys then become "WITNESS", "WITNESS#2",
            // "WITNESS#3", so the plain name leads to the first role's id.
            std::string nameKey = CaseMap::Instance().Upper(tmgName);
            for (int n = 2; entry.RoleIDs.contains(nameKey); ++n)
                nameKey = CaseMap::Instance().Upper(tmgName) + "#" + std::to_string(n);
            entry.RoleIDs[nameKey] = id;

            std::string shown = tmgName;
            if (fileChoice) {
                // An entry for this tag type, such as "Birth.Witness", wins over the general
                // "Witness"; failing both, the name itself is shown.
                shown = fileChoice->GetString("RoleNames", entry.Name + "." + tmgName, "");
                if (shown.empty())
                    shown = fileChoice->GetString("RoleNames", tmgName, tmgName);
            }
            // Holds the text to show, while RoleIDs is keyed by the name from the memo, so a
            // renamed role is still found under its memo name.
            entry.RoleNames[idKey] = shown;
        }
    } catch (const QVError& e) {
        throw QVError(e.Number(), e.Description(), "CTMGTagTypes.LoadRoleInfo");
    }
}

void CTMGTagTypes::RebuildNumberIndex() {
    // Kept in 64 bits so that adding the headroom can't overflow for a type number near the 32-bit
    // limit.
    int64_t highest = 0;
    for (int slot = 0; slot < m_count; ++slot)
        highest = std::max<int64_t>(highest, m_slots[static_cast<size_t>(slot)].Number);
    // Sized by the types that exist: a type numbered near 2^31 must not cost gigabytes.
    m_numberIndex.Reset(highest + IndexHeadroom, static_cast<size_t>(m_count), 0);
    m_nextNumberBase = highest + 1;
    for (int slot = 0; slot < m_count; ++slot) {
        int32_t number = m_slots[static_cast<size_t>(slot)].Number;
        // A value of 0 means the number is still free, so with duplicate numbers the first slot
        // wins. Negative numbers are not indexed.
        if (number >= 0 && m_numberIndex.Get(number) == 0)
            m_numberIndex.Set(number, static_cast<int16_t>(slot));
    }
}

int CTMGTagTypes::SlotOf(int32_t type) const {
    if (!m_numberIndex.Covers(type))
        throw QVError(SubscriptOutOfRange, "Subscript out of range",
                      "CTMGTagTypes (tag type " + std::to_string(type) + ")");
    return m_numberIndex.Get(type);
}

const CTMGTagTypes::TagTypeEntry& CTMGTagTypes::Entry(int32_t type) const {
    return m_slots[static_cast<size_t>(SlotOf(type))];
}

CTMGTagTypes::TagTypeEntry& CTMGTagTypes::Entry(int32_t type) {
    return m_slots[static_cast<size_t>(SlotOf(type))];
}

// Lowering the count without closing gaps works only because virtual types occupy the last slots.
// Loading table rows after adding virtual types would break that, and the lowered count would cut
// off real types. Rebuilding the index also makes the removed numbers available again.
void CTMGTagTypes::RemoveVirtualTagTypes() {
    // Taken before the loop because m_count falls while the slots are being walked.
    const int count = m_count;
    for (int slot = 0; slot < count; ++slot) {
        if (m_slots[static_cast<size_t>(slot)].IsVirtual) {
            ClearSlot(slot);
            --m_count;
        }
    }
    RebuildNumberIndex();
}

int32_t CTMGTagTypes::AddVirtualTagType(int32_t group, const std::string& label,
                                        const std::string& abbrev) {
    // A type with this label or TMG name is reused, whether loaded or virtual; the group and
    // abbreviation passed in are then ignored.
    int32_t existing = FindTypeByLabel(label);
    if (existing > 0)
        return existing;
    if (m_count >= MaxSlots)
        throw QVError(MaxSlots, "Too many tag types", "AddVirtualTagType");
    // With 500 as the highest loaded number, the rebuild leaves the base at 501, so the first
    // virtual type gets 502 and the next 503. The sum is made in 64 bits so that the limit test
    // below can work.
    const int64_t next = m_nextNumberBase + 1;
    if (next > INT32_MAX)
        throw QVError(SubscriptOutOfRange, "Subscript out of range",
                      "CTMGTagTypes (tag type " + std::to_string(next) + ")");
    const auto number = static_cast<int32_t>(next);
    SlotOf(number); // beyond the index's headroom: the subscript error, nothing added
    m_nextNumberBase = number;
    // The new type's slot is the current count, so this must come before the count is raised.
    m_numberIndex.Set(number, m_count);
    TagTypeEntry& entry = m_slots[static_cast<size_t>(m_count)];
    entry = TagTypeEntry{};
    entry.Number = number;
    entry.Abbrev = abbrev;
    entry.Group = group;
    entry.Name = entry.TMGName = entry.Label = label;
    entry.IsVirtual = true;
    ++m_count;
    return number;
}

int16_t CTMGTagTypes::GetGroup(int32_t type) const {
    return static_cast<int16_t>(Entry(type).Group);
}

// The reference points into the slot, so clearing the slot or setting the field changes the text
// behind it. This also holds for the other getters that return references.
const std::string& CTMGTagTypes::GetName(int32_t type) const {
    return Entry(type).Name;
}

const std::string& CTMGTagTypes::GetAbbrev(int32_t type) const {
    return Entry(type).Abbrev;
}

const std::string& CTMGTagTypes::GetPastTense(int32_t type) const {
    return Entry(type).PastTense;
}

const std::string& CTMGTagTypes::GetSentence(int32_t type) const {
    return Entry(type).Sentence;
}

void CTMGTagTypes::SetSentence(int32_t type, const std::string& text) {
    Entry(type).Sentence = text;
}

// Only numeric roles are treated as ids. An unknown id, or a type number outside the index, gives
// the role back instead of an error.
std::string CTMGTagTypes::GetRoleName(int32_t type, const std::string& role) const {
    if (!IsNumeric(role))
        return role;
    try {
        const auto& names = Entry(type).RoleNames;
        auto it = names.find(CaseMap::Instance().Upper(role));
        return it == names.end() ? role : it->second;
    } catch (const QVError&) {
        return role;
    }
}

// The way back from name to id, ignoring case. It expects the name from the sentence memo, not a
// replacement text from the file choice, and returns the name itself when nothing matches.
std::string CTMGTagTypes::GetRoleID(int32_t type, const std::string& name) const {
    try {
        const auto& ids = Entry(type).RoleIDs;
        if (ids.empty())
            return name;
        auto it = ids.find(CaseMap::Instance().Upper(name));
        return it == ids.end() ? name : it->second;
    } catch (const QVError&) {
        return name;
    }
}

// The caller shares the set with the entry, so changes made through the pointer are seen by every
// holder.
std::shared_ptr<CTMGTagTypes::SentenceSet> CTMGTagTypes::GetSentencesByRole(int32_t type) const {
    return Entry(type).SentencesByRole;
}

void CTMGTagTypes::SetSentencesByRole(int32_t type, std::shared_ptr<SentenceSet> sentences) {
    Entry(type).SentencesByRole = std::move(sentences);
}

bool CTMGTagTypes::IsExcluded(int32_t type) const {
    return Entry(type).Excluded;
}

// The mark is only stored: lookups by number, name or label still find an excluded type, so
// callers have to ask IsExcluded themselves.
void CTMGTagTypes::SetExcluded(int32_t type, bool excluded) {
    Entry(type).Excluded = excluded;
}

// Lets callers walk the types by slot. Loaded types start at slot 1, and the upper limit falls
// when virtual types are removed.
int32_t CTMGTagTypes::GetTypeByIndex(int slot) const {
    if (slot < 0 || slot >= m_count)
        throw QVError(SubscriptOutOfRange, "Subscript out of range",
                      "CTMGTagTypes (slot " + std::to_string(slot) + ")");
    return m_slots[static_cast<size_t>(slot)].Number;
}

// Compares the name after translation, in slot order, and returns the first match or 0 if there is
// none.
int32_t CTMGTagTypes::FindTypeByName(std::string_view name) const {
    const CaseMap& map = CaseMap::Instance();
    for (int slot = 0; slot < m_count; ++slot)
        if (map.EqualsIgnoreCase(m_slots[static_cast<size_t>(slot)].Name, name))
            return m_slots[static_cast<size_t>(slot)].Number;
    return 0;
}

int32_t CTMGTagTypes::FindTypeByLabel(std::string_view text) const {
    const CaseMap& map = CaseMap::Instance();
    for (int slot = 0; slot < m_count; ++slot) {
        const TagTypeEntry& entry = m_slots[static_cast<size_t>(slot)];
        // Matches the label as shown or the name as stored in the table; a translated Name that
        // differs from both is not tried.
        if (map.EqualsIgnoreCase(entry.Label, text) || map.EqualsIgnoreCase(entry.TMGName, text))
            return entry.Number;
    }
    return 0;
}

// Unlike GetDisplayLabel, this still returns the "qv-" labels in full.
const std::string& CTMGTagTypes::GetLabel(int32_t type) const {
    return Entry(type).Label;
}

const std::string& CTMGTagTypes::GetDisplayLabel(int32_t type) const {
    return Entry(type).DisplayLabel;
}

bool CTMGTagTypes::IsHeading(int32_t type) const {
    return Entry(type).IsHeading;
}

// The child, daughter and son labels are filled only for types in the father, mother and parent
// groups.
const std::string& CTMGTagTypes::GetChildLabel(int32_t type) const {
    return Entry(type).ChildLabel;
}

const std::string& CTMGTagTypes::GetDaughterLabel(int32_t type) const {
    return Entry(type).DaughterLabel;
}

const std::string& CTMGTagTypes::GetSonLabel(int32_t type) const {
    return Entry(type).SonLabel;
}
