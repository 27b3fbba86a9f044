#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CTMGEventLoader;
class CTMGMemoFiles;
class CTMGPersonLoader;
class CTMGTagTypes;

// One fact about a person in the one shape the person pages, the narrative text and the tag
// groups consume: an event, a name, a parent/child relationship or co-parent, or a flag event.
// Objects are pooled and refilled person after person, so every fill sets every field it owns;
// Sentence alone is left to the caller (except for flag events).
class CTMGTag {
public:
    // Relation codes.
    enum Relation : int32_t {
        RelFather = 1,
        RelMother = 2,
        RelParent = 3,
        RelCoParent = 4,
        RelChild = 5,
        RelSon = 6,
        RelDaughter = 7,
        RelName = 9,
        RelEvent = 10
    };
    // Kinds of record (TagType).
    enum Kind : int32_t { KindName = 1, KindEvent = 2, KindRelationship = 3 };

    // A flag event already evaluated for the person.
    struct FlagEvent {
        int32_t EType = 0;
        std::string Label, TagDate, SortDate, Memo, Sentence, Role;
    };
    // The current row of the name loader that a name record takes.
    struct NameRow {
        int32_t ALType = 0;
        int32_t RecNo = 0;
        std::string NDate, SrtDate;
        int32_t NPer = 0;
        bool Primary = false;
        std::string NNote;
    };
    // The current row of the parent/child loader, with the side it is seen from.
    struct ParentChildRow {
        int32_t Child = 0, Parent = 0, PType = 0, RecNo = 0;
        bool Primary = false;
        std::string PNote;
        bool ShowParent = false; // the other person is the parent
    };

    int32_t TagType = KindEvent;
    int32_t Relation = RelEvent;
    int16_t TagGroup = 255;
    int32_t TagTType = 0;
    std::string TagDate;
    std::string SortDate;
    int32_t Per1 = 0;
    int32_t Per2 = 0;
    std::string Label;
    std::string Abbr;
    int32_t PlaceNum = 0;
    std::string Memo;
    std::string WitMemo;
    bool Primary = false;
    bool Witness = false;
    int32_t RecNo = 0;
    std::string Sentence;
    std::string Role;
    std::string RoleLabel;
    bool IsVirtual = false;
    bool IsHeading = false;
    bool FullMember = true;
    bool ExcludeFromBody = false;
    bool ExcludeFromPanel = false;
    bool IsFSN = false;
    std::string Extra2;

    // Memos that name a file are read through this rule; without one they stay as they are.
    void SetMemoFiles(std::shared_ptr<const CTMGMemoFiles> memoFiles) {
        m_memoFiles = std::move(memoFiles);
    }

    // The loader's current witness row and event. principalWord and witnessWord are the
    // site's words for TMG's two role words.
    void FieldsFromEventXML(const CTMGEventLoader& loader, const CTMGTagTypes& tagTypes,
                            const std::string& principalWord, const std::string& witnessWord);
    void FieldsFromFlagEvent(const FlagEvent& flagEvent, int32_t person);
    void FieldsFromName(const NameRow& name, const CTMGTagTypes& tagTypes);
    template <typename NameLoader>
    void FieldsFromName(const NameLoader& loader, const CTMGTagTypes& tagTypes) {
        FieldsFromName(NameRow{loader.ALType, loader.RecNo, loader.NDate, loader.SrtDate,
                               loader.NPer, loader.Primary, loader.NNote},
                       tagTypes);
    }
    void FieldsFromParentChild(const ParentChildRow& row, CTMGPersonLoader& persons,
                               CTMGEventLoader& events, const CTMGTagTypes& tagTypes);
    template <typename ParentChildLoader>
    void FieldsFromParentChild(const ParentChildLoader& loader, CTMGPersonLoader& persons,
                               CTMGEventLoader& events, const CTMGTagTypes& tagTypes) {
        FieldsFromParentChild(ParentChildRow{loader.Child, loader.Parent, loader.PType,
                                             loader.RecNo, loader.Primary, loader.PNote,
                                             loader.ShowParent},
                              persons, events, tagTypes);
    }
    void FieldsFromCoParent(int32_t person, CTMGPersonLoader& persons);
    void ClearForPerson(int32_t person);

    // Parents and co-parents first (primary ones first), then everything else by sort date.
    std::string SortKeyByRelation() const;
    // By the order of the tag group, primary records first, then by sort date.
    std::string SortKeyByGroup() const;

private:
    void SetDefaults();
    std::string MemoText(const std::string& memo) const;
    std::string DateAndPeople() const;

    std::shared_ptr<const CTMGMemoFiles> m_memoFiles;
};
