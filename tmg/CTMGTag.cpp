/*
 * Fills one reusable record from an event, a flag event, a name, a parent/child row or a
 * co-parent, and builds the text keys by which such records are sorted. Every fill begins with
 * SetDefaults and then overwrites the remaining fields, so nothing of the previous person shows
 * through except Sentence. Labels and groups are looked up by tag type number, and people's dates
 * and sex are read from the person loader after it has moved to that person. The sort keys read
 * only the filled fields, so a fill has to come first.
 */
#include "tmg/CTMGTag.h"

#include "foundation/Utility.h"
#include "platform/base/QVError.h"
#include "platform/base/Text.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGMemoFiles.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"

#include <array>

namespace {

// The place of each tag group 0 to 13 in a person's facts; group 99 is looked up at 13.
constexpr std::array<int, 14> TagGroupOrder = {0, 0, 1, 2, 4, 6, 5, 5, 8, 7, 8, 0, 3, 8};

// Runs one fill, passing a loader's error on with the fill's name in its source.
template <typename Fill>
void Filling(const char* procName, Fill&& fill) {
    // Only QVError is caught; its number and description are kept and just the source grows. Other
    // exceptions pass through unchanged.
    try {
        fill();
    } catch (const QVError& e) {
        throw QVError(e.Number(), e.Description(),
                      Utility::ErrorSourceText("CTMGTag", procName, e.Source()));
    }
}

// Leading zeros make text order agree with number order: 42 becomes "0000042" and sorts before
// "0000100".
std::string Number7(int32_t value) {
    return Text::PaddedNumber(value, 7, '0');
}

} // namespace

// Has to run before a fill sets its own values, since it would wipe a Role, Extra2 or IsHeading
// already filled in.
void CTMGTag::SetDefaults() {
    Role.clear();
    RoleLabel.clear();
    IsFSN = IsHeading = IsVirtual = false;
    Extra2.clear();
    FullMember = true;
    ExcludeFromBody = ExcludeFromPanel = false;
}

std::string CTMGTag::MemoText(const std::string& memo) const {
    return m_memoFiles ? m_memoFiles->ResolveMemoFile(memo) : memo;
}

void CTMGTag::FieldsFromEventXML(const CTMGEventLoader& loader, const CTMGTagTypes& tagTypes,
                                 const std::string& principalWord, const std::string& witnessWord) {
    Filling("FieldsFromEventXML", [&] {
        SetDefaults();
        TagType = KindEvent;
        Relation = RelEvent;
        TagTType = loader.EType;
        TagGroup = tagTypes.GetGroup(loader.EType);
        Abbr = tagTypes.GetAbbrev(loader.EType);
        Label = tagTypes.GetDisplayLabel(loader.EType);
        IsHeading = tagTypes.IsHeading(loader.EType);
        RecNo = loader.GNum;
        TagDate = loader.EDate;
        SortDate = loader.SrtDate;
        Per1 = loader.Per1;
        Per2 = loader.Per2;
        PlaceNum = loader.PlaceNum;
        Memo = MemoText(loader.EFoot);
        WitMemo = MemoText(loader.WitMemo);
        Primary = loader.Primary;
        Witness = loader.Witness;
        // Looked up with the loader's own role, not the translated word below. GetRoleName turns
        // numeric ids into names and returns a word such as "Principal" unchanged.
        RoleLabel = tagTypes.GetRoleName(loader.EType, loader.Role);
        if (loader.Role == "Principal")
            Role = principalWord;
        else if (loader.Role == "Witness")
            Role = witnessWord;
        else
            Role = loader.Role;
    });
}

void CTMGTag::FieldsFromFlagEvent(const FlagEvent& flagEvent, int32_t person) {
    SetDefaults();
    TagType = KindEvent;
    Relation = RelEvent;
    TagTType = flagEvent.EType;
    // The group is fixed rather than looked up, so the flag event's type number need not be known
    // to the tag types.
    TagGroup = CTMGTagTypes::GroupOther;
    Abbr = Label = flagEvent.Label;
    RecNo = 0;
    TagDate = flagEvent.TagDate;
    SortDate = flagEvent.SortDate;
    Per1 = person;
    Per2 = 0;
    PlaceNum = 0;
    Memo = flagEvent.Memo;
    WitMemo.clear();
    Primary = true;
    Witness = false;
    Sentence = flagEvent.Sentence;
    Role = flagEvent.Role;
}

void CTMGTag::FieldsFromName(const NameRow& name, const CTMGTagTypes& tagTypes) {
    Filling("FieldsFromName", [&] {
        SetDefaults();
        TagType = KindName;
        Relation = RelName;
        TagTType = name.ALType;
        TagGroup = tagTypes.GetGroup(name.ALType);
        Abbr = tagTypes.GetAbbrev(name.ALType);
        Label = tagTypes.GetDisplayLabel(name.ALType);
        RecNo = name.RecNo;
        TagDate = name.NDate;
        SortDate = name.SrtDate;
        Per1 = name.NPer;
        Per2 = 0;
        Primary = name.Primary;
        Witness = false;
        PlaceNum = 0;
        Memo = MemoText(name.NNote);
        WitMemo.clear();
    });
}

void CTMGTag::FieldsFromParentChild(const ParentChildRow& row, CTMGPersonLoader& persons,
                                    CTMGEventLoader& events, const CTMGTagTypes& tagTypes) {
    Filling("FieldsFromParentChild", [&] {
        SetDefaults();
        TagType = KindRelationship;
        Relation = RelEvent;
        TagTType = row.PType;
        // 255 lies outside the groups known to SortKeyByGroup, so these records sort after all
        // grouped ones.
        TagGroup = 255;
        RecNo = row.RecNo;
        TagDate.clear();
        SortDate.clear();
        Per1 = Per2 = 0;
        Label = tagTypes.GetDisplayLabel(row.PType);
        Abbr = tagTypes.GetAbbrev(row.PType);
        Primary = row.Primary;
        Witness = false;
        PlaceNum = 0;
        Memo = MemoText(row.PNote);
        WitMemo.clear();

        Per1 = row.ShowParent ? row.Parent : row.Child;
        // Leaves only the lambda. The record then keeps the values set so far: Relation stays
        // RelEvent and the dates stay empty.
        if (!persons.LoadPerson(Per1))
            return;
        TagDate = persons.PBirth;
        SortDate = events.GetBirthSortDate(Per1, tagTypes);
        Extra2 = persons.PDeath;
        const std::string& sex = persons.Sex;
        // For a parent the display label set above stays. For a child it is replaced by sex: "F"
        // gives RelDaughter and the daughter label, anything but "M" or "F" gives RelChild.
        if (row.ShowParent) {
            Relation = sex == "M" ? RelFather : sex == "F" ? RelMother : RelParent;
        } else if (sex == "M") {
            Relation = RelSon;
            Label = tagTypes.GetSonLabel(row.PType);
        } else if (sex == "F") {
            Relation = RelDaughter;
            Label = tagTypes.GetDaughterLabel(row.PType);
        } else {
            Relation = RelChild;
            Label = tagTypes.GetChildLabel(row.PType);
        }
    });
}

void CTMGTag::FieldsFromCoParent(int32_t person, CTMGPersonLoader& persons) {
    Filling("FieldsFromCoParent", [&] {
        SetDefaults();
        TagType = KindRelationship;
        Relation = RelCoParent;
        TagTType = 0;
        TagGroup = 255;
        RecNo = 0;
        Per1 = person;
        Per2 = 0;
        Label = "CoParent";
        Abbr.clear();
        Primary = Witness = false;
        PlaceNum = 0;
        Memo.clear();
        WitMemo.clear();
        TagDate.clear();
        SortDate.clear();
        // If the person can't be loaded, the record is still a co-parent, but with empty dates.
        if (persons.LoadPerson(person)) {
            TagDate = SortDate = persons.PBirth;
            Extra2 = persons.PDeath;
        }
    });
}

void CTMGTag::ClearForPerson(int32_t person) {
    SetDefaults();
    TagType = KindEvent;
    Relation = RelEvent;
    TagTType = 0;
    TagGroup = 255;
    RecNo = 0;
    TagDate.clear();
    SortDate.clear();
    Label.clear();
    Abbr.clear();
    Memo.clear();
    WitMemo.clear();
    Per1 = person;
    Per2 = 0;
    Primary = Witness = false;
    PlaceNum = 0;
}

// Padding the date to 30 characters makes the person numbers start in the same column, so equal
// dates are ordered by Per1 and then Per2.
std::string CTMGTag::DateAndPeople() const {
    return Utility::PadRight(SortDate, 30) + Number7(Per1) + Number7(Per2);
}

std::string CTMGTag::SortKeyByRelation() const {
    std::string prefix;
    // Relations 1 to 4 get a digit pair: a primary father "01", a mother who is not primary "12".
    // Codes 5 and up share "Z", which sorts after the digits, so among them only date and people
    // count.
    if (Relation > RelCoParent)
        prefix = "Z";
    else
        prefix = (Primary ? "0" : "1") + std::to_string(Relation);
    return prefix + DateAndPeople();
}

std::string CTMGTag::SortKeyByGroup() const {
    std::string prefix;
    if ((TagGroup >= 0 && TagGroup <= 13) || TagGroup == CTMGTagTypes::GroupOther) {
        const int order = TagGroupOrder[TagGroup == CTMGTagTypes::GroupOther ? 13 : TagGroup];
        // The order is stored as a raw character value from 0 to 8, not as a digit. The key can
        // therefore start with a zero byte and must be handled as a std::string with its length,
        // not as a C string. A primary record of group 4 starts with the value 4 followed by "0".
        prefix.push_back(static_cast<char>(order));
        prefix += Primary ? "0" : "1";
    } else {
        prefix = "\u00FF1"; // after every group
    }
    return prefix + DateAndPeople();
}
