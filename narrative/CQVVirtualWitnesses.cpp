/*
 * Reads the role labels of five family events into a table indexed by kind, witness sex and
 * subject sex, and answers lookups from it. The constructor fills the table and the enabled flags,
 * which later calls only read. The witness list, in contrast, belongs to one event at a time:
 * LoadForEvent empties it and refills it for births, using the table, the people filter and the
 * shared person loader.
 */
#include "narrative/CQVVirtualWitnesses.h"

#include "foundation/CaseMap.h"
#include "narrative/CQVPeopleFilter.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"

namespace {

// Serve as section names in the site settings and are indexed by Kind, so their order must match
// that enum.
const char* const KindNames[CQVVirtualWitnesses::KindCount] = {
    "Birth of Child", "Marriage of Child", "Death of Child", "Death of Parent", "Death of Spouse"};

struct LabelSetting {
    const char* Witness;
    int32_t WitnessIndex;
    const char* Subject;
    int32_t SubjectIndex;
};

// Lists the label settings of one kind with the table cells they fill. For the three child events
// the witness is a parent: "Father of Daughter" under "Birth of Child" goes to [0][0][1].
std::vector<LabelSetting> LabelSettings(int32_t kind) {
    if (kind <= CQVVirtualWitnesses::DeathOfChild) {
        std::vector<LabelSetting> list;
        for (auto [witness, w] : {std::pair{"Father", 0}, std::pair{"Mother", 1}})
            for (auto [subject, s] :
                 {std::pair{"Son", 0}, std::pair{"Daughter", 1}, std::pair{"Child", 2}})
                list.push_back({witness, w, subject, s});
        return list;
    }
    // Here the roles turn round: the child is the witness and the dead parent the subject, so
    // "Child of Mother" goes to [3][2][1].
    if (kind == CQVVirtualWitnesses::DeathOfParent) {
        std::vector<LabelSetting> list;
        for (auto [witness, w] :
             {std::pair{"Son", 0}, std::pair{"Daughter", 1}, std::pair{"Child", 2}})
            for (auto [subject, s] : {std::pair{"Father", 0}, std::pair{"Mother", 1}})
                list.push_back({witness, w, subject, s});
        return list;
    }
    // Only these two pairs have a setting for a spouse's death. The other cells of this kind stay
    // empty, so RoleLabel gives no label for them.
    return {{"Husband", 0, "Wife", 1}, {"Wife", 1, "Husband", 0}};
}

} // namespace

CQVVirtualWitnesses::CQVVirtualWitnesses(const CQVDFile& sdf,
                                         std::shared_ptr<const CQVPeopleFilter> filter,
                                         std::shared_ptr<CTMGPersonLoader> persons,
                                         std::shared_ptr<const CTMGTagTypes> tagTypes)
    : m_filter(std::move(filter)), m_persons(std::move(persons)), m_tagTypes(std::move(tagTypes)) {
    LoadSettings(sdf);
}

void CQVVirtualWitnesses::LoadSettings(const CQVDFile& sdf) {
    for (int32_t kind = 0; kind < KindCount; ++kind) {
        const std::string section = KindNames[kind];
        if (sdf.Item(section + ".Enabled") != "1")
            continue;
        for (const LabelSetting& setting : LabelSettings(kind)) {
            const std::string label =
                sdf.Item(section + "." + setting.Witness + " of " + setting.Subject);
            // A kind counts as enabled only once it has at least one label; "Enabled" set to 1
            // with no labels leaves its flag false.
            if (label.empty())
                continue;
            m_labels[static_cast<size_t>(kind)][static_cast<size_t>(setting.WitnessIndex)]
                    [static_cast<size_t>(setting.SubjectIndex)] = label;
            m_enabled[static_cast<size_t>(kind)] = true;
        }
    }
    // The combined flags are derived from the per-kind ones, so they must be set after the loop.
    m_enabled[5] = m_enabled[0] || m_enabled[1] || m_enabled[2];
    m_enabled[6] = m_enabled[3];
    m_enabled[7] = m_enabled[4];
}

int32_t CQVVirtualWitnesses::SexIndex(std::string_view sex) {
    if (sex == "M")
        return 0;
    if (sex == "F")
        return 1;
    return 2;
}

std::string CQVVirtualWitnesses::RoleLabel(int32_t kind, std::string_view witnessSex,
                                           std::string_view subjectSex) const {
    // Only the kind needs a range check, because SexIndex always yields 0 to 2.
    if (kind < 0 || kind >= KindCount)
        return {};
    return m_labels[static_cast<size_t>(kind)][static_cast<size_t>(SexIndex(witnessSex))]
                   [static_cast<size_t>(SexIndex(subjectSex))];
}

bool CQVVirtualWitnesses::KindEnabled(int32_t flag) const {
    return flag >= 0 && flag < 8 && m_enabled[static_cast<size_t>(flag)];
}

void CQVVirtualWitnesses::AddWitness(int32_t person, std::string_view label) {
    // Once 32 witnesses are held, further ones are dropped silently.
    if (Count() >= MaxWitnesses)
        return;
    m_people.push_back({person, CaseMap::Instance().Upper(label)});
}

void CQVVirtualWitnesses::LoadForEvent(CTMGEventLoader& events, int32_t /*subject*/) {
    // Emptied before any early return, so an event without witnesses never shows those of the
    // previous one.
    Clear();
    const int32_t group = m_tagTypes->GetGroup(events.EType);
    const bool wanted =
        (group == CTMGTagTypes::GroupBirth && m_enabled[BirthOfChild]) ||
        (group == CTMGTagTypes::GroupDeath &&
         (m_enabled[DeathOfChild] || m_enabled[DeathOfParent] || m_enabled[DeathOfSpouse])) ||
        (group == CTMGTagTypes::GroupMarriage && m_enabled[MarriageOfChild]);
    if (!wanted)
        return;
    const CSetLong linked = events.GetEventPeople(events.GRecNo);
    // Deaths and marriages are shown by the person-page writer from RoleLabel itself.
    if (group != CTMGTagTypes::GroupBirth)
        return;
    // The first principal of the birth event is taken as the child; if that record cannot be
    // loaded, the list stays empty.
    if (!m_persons->LoadPerson(events.Per1))
        return;
    // Copied out of the shared loader, so a later load through it cannot change the values while
    // the loop runs.
    const std::string childSex = m_persons->Sex;
    const int32_t parents[2] = {m_persons->Father, m_persons->Mother};
    const char* const parentSex[2] = {"M", "F"};
    for (int i = 0; i < 2; ++i) {
        const int32_t parent = parents[i];
        if (parent <= 0)
            continue;
        // The parent's sex follows from the father or mother slot, not from the parent's own
        // record. The label can be empty although the kind is enabled, for example when only
        // "Father of Son" is set and the child is a daughter.
        const std::string label = RoleLabel(BirthOfChild, parentSex[i], childSex);
        if (!label.empty() && m_filter->ShowName(parent, CQVPeopleFilter::ParentName) &&
            !linked.Contains(parent))
            AddWitness(parent, label);
    }
}
