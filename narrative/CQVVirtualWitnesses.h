#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CQVDFile;
class CQVPeopleFilter;
class CTMGEventLoader;
class CTMGPersonLoader;
class CTMGTagTypes;

// The site's virtual witnesses: for five kinds of family event, the role label under which a
// relative is shown as a witness of somebody else's event (the father at a child's birth, the
// son at a parent's death, the widow at a husband's death). Settings are read once, at
// construction. For a birth it collects the parents that become witnesses of the event.
class CQVVirtualWitnesses {
public:
    enum Kind : int32_t {
        BirthOfChild = 0,
        MarriageOfChild = 1,
        DeathOfChild = 2,
        DeathOfParent = 3,
        DeathOfSpouse = 4
    };
    static constexpr int32_t KindCount = 5;
    static constexpr int32_t MaxWitnesses = 32;

    CQVVirtualWitnesses(const CQVDFile& sdf, std::shared_ptr<const CQVPeopleFilter> filter,
                        std::shared_ptr<CTMGPersonLoader> persons,
                        std::shared_ptr<const CTMGTagTypes> tagTypes);

    // The label for a witness of that sex at an event of a subject of that sex, "" for none.
    std::string RoleLabel(int32_t kind, std::string_view witnessSex,
                          std::string_view subjectSex) const;
    // Flags 0-4: one per kind; 5: any event of a child (kinds 0-2); 6: kind 3; 7: kind 4.
    bool KindEnabled(int32_t flag) const;
    bool Active() const { return m_enabled[5] || m_enabled[6] || m_enabled[7]; }
    // 0 for "M", 1 for "F", 2 for anything else.
    static int32_t SexIndex(std::string_view sex);

    // Collects the virtual witnesses of the loader's current event: for a birth, the child's
    // parents whose names the people filter shows as parents and who are not already people
    // of the event. The subject is not used.
    void LoadForEvent(CTMGEventLoader& events, int32_t subject);
    void Clear() { m_people.clear(); }
    void AddWitness(int32_t person, std::string_view label);
    int32_t Count() const { return static_cast<int32_t>(m_people.size()); }
    int32_t PersonAt(int32_t index) const { return m_people.at(static_cast<size_t>(index)).Person; }
    const std::string& RoleAt(int32_t index) const {
        return m_people.at(static_cast<size_t>(index)).Role;
    }

private:
    struct Entry {
        int32_t Person = 0;
        std::string Role;
    };

    void LoadSettings(const CQVDFile& sdf);

    std::shared_ptr<const CQVPeopleFilter> m_filter;
    std::shared_ptr<CTMGPersonLoader> m_persons;
    std::shared_ptr<const CTMGTagTypes> m_tagTypes;
    // [kind][witness sex][subject sex]
    std::array<std::array<std::array<std::string, 3>, 3>, KindCount> m_labels;
    std::array<bool, 8> m_enabled{};
    std::vector<Entry> m_people;
};
