#pragma once

#include "tmg/CTMGNumberTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTMGDB;
class CFileChoice;

// The tag types of the open TMG project, held in memory: group, names and labels, abbreviation,
// past tense, sentence memo, role names and ids in the site's language, and the build's flags.
//
// Types live in a fixed table of 2048 slots. Slot 0 is never filled and answers every lookup of
// a type number that is not loaded, so at most 2047 types fit. Lookups by number go through a
// number index that answers up to 512 above the highest loaded number (its memory follows the
// count of types, not that number); a number beyond it (or any lookup before the index is
// first built) is a subscript error, as a bad array index would be.
class CTMGTagTypes {
public:
    static constexpr int MaxSlots = 2048;
    static constexpr int IndexHeadroom = 512;

    // Tag groups of the field Admin.
    enum Group : int32_t {
        GroupName = 1,
        GroupFather = 2,
        GroupMother = 3,
        GroupBirth = 4,
        GroupDeath = 5,
        GroupMarriage = 6,
        GroupDivorce = 7,
        GroupHistory = 8,
        GroupBurial = 9,
        GroupAddress = 10,
        GroupParent = 12,
        GroupOther = 99
    };

    // The parsed sentences of a type, stored by the narrative code after loading. This class
    // only keeps the reference.
    class SentenceSet {
    public:
        virtual ~SentenceSet() = default;
    };

    // Receives the messages that loading would otherwise show in a window (a repeated role id).
    using NoticeHandler = std::function<void(const std::string&)>;

    CTMGTagTypes();

    void SetNoticeHandler(NoticeHandler handler) { m_notice = std::move(handler); }

    void Clear();
    void ClearSlot(int slot);
    // Loads every usable row of the tag-type table. fileChoice may be null; language may be "".
    void LoadTags(CTMGDB& db, CFileChoice* fileChoice, const std::string& language);

    void RemoveVirtualTagTypes();
    int32_t AddVirtualTagType(int32_t group, const std::string& label, const std::string& abbrev);

    int32_t GetFirstBirthType() const { return m_firstBirthType; }
    int16_t GetGroup(int32_t type) const;
    const std::string& GetName(int32_t type) const;
    const std::string& GetAbbrev(int32_t type) const;
    const std::string& GetPastTense(int32_t type) const;
    const std::string& GetSentence(int32_t type) const;
    void SetSentence(int32_t type, const std::string& text);
    std::string GetRoleName(int32_t type, const std::string& role) const;
    std::string GetRoleID(int32_t type, const std::string& name) const;
    std::shared_ptr<SentenceSet> GetSentencesByRole(int32_t type) const;
    void SetSentencesByRole(int32_t type, std::shared_ptr<SentenceSet> sentences);
    bool IsExcluded(int32_t type) const;
    void SetExcluded(int32_t type, bool excluded);
    int32_t GetTypeByIndex(int slot) const;
    int32_t FindTypeByName(std::string_view name) const;
    int32_t FindTypeByLabel(std::string_view text) const;
    const std::string& GetLabel(int32_t type) const;
    const std::string& GetDisplayLabel(int32_t type) const;
    bool IsHeading(int32_t type) const;
    const std::string& GetChildLabel(int32_t type) const;
    const std::string& GetDaughterLabel(int32_t type) const;
    const std::string& GetSonLabel(int32_t type) const;
    int16_t GetCount() const { return m_count; }

    // The value of "key_language=" in a tag type's properties memo, up to its carriage return.
    static std::string GetLanguageProperty(std::string memo, const std::string& key,
                                           const std::string& language,
                                           const std::string& defaultValue);

private:
    struct TagTypeEntry {
        int32_t Number = 0;
        int32_t Group = 0;
        std::string Name;
        std::string TMGName;
        std::string Abbrev;
        std::string PastTense;
        std::string Sentence;
        std::shared_ptr<SentenceSet> SentencesByRole;
        std::map<std::string, std::string> RoleNames; // by upper-cased role id
        std::map<std::string, std::string> RoleIDs;   // by upper-cased TMG role name
        bool Excluded = false;
        std::string Label;
        std::string DisplayLabel;
        std::string SonLabel;
        std::string DaughterLabel;
        std::string ChildLabel;
        bool IsVirtual = false;
        bool IsHeading = false;
    };

    void LoadRow(const std::string& name, CFileChoice* fileChoice, const std::string& language,
                 const std::string& properties);
    void LoadRoleInfo(CFileChoice* fileChoice, TagTypeEntry& entry, const std::string& memo,
                      const std::string& language);
    std::string MakeDisplayLabel(const std::string& label, TagTypeEntry& entry) const;
    void RebuildNumberIndex();
    const TagTypeEntry& Entry(int32_t type) const;
    TagTypeEntry& Entry(int32_t type);
    int SlotOf(int32_t type) const;

    std::vector<TagTypeEntry> m_slots;
    int16_t m_count = 1;
    int32_t m_firstBirthType = -1;
    int64_t m_nextNumberBase = 0;
    CTMGNumberTable<int16_t> m_numberIndex; // slot by type number; covers none until built
    NoticeHandler m_notice;
};
