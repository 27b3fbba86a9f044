#include "tools/tmgdump/PersonDump.h"

#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace PersonDump {

namespace {

struct Event {
    CTMGTag tag;
    std::string key;
};

void WriteParent(std::ostream& out, const char* label, int32_t perNo, CTMGPersonLoader& other) {
    out << "  " << label << ": ";
    if (perNo == 0)
        out << "-";
    else if (other.LoadPerson(perNo))
        out << perNo << " (reference " << other.Ref_ID << ")";
    else
        out << perNo << " (not in the data set)";
    out << "\n";
}

std::string DateText(const CTMGDate& dates, const std::string& value) {
    return CTMGDate::IsEmpty(value) ? "no date" : dates.FormatDateLong(value);
}

void WriteWitnesses(std::ostream& out, const CTMGTag& tag, int32_t perNo, CTMGEventLoader& events,
                    const CTMGTagTypes& types) {
    CSetLongSequence rows = events.GetWitnessRecords(tag.RecNo);
    for (int32_t i = 0; i < rows.Count(); ++i) {
        if (!events.GoWitnessRecord(rows.Item(i)) || events.EPer == perNo)
            continue;
        const bool principal = events.EPer == tag.Per1 || events.EPer == tag.Per2;
        out << "      " << (principal ? "principal " : "witness ") << events.EPer << ", role "
            << types.GetRoleName(tag.TagTType, events.Role) << "\n";
    }
}

} // namespace

bool Write(CTMGDB& db, int32_t perNo, std::ostream& out) {
    CTMGPersonLoader person, other;
    person.OpenTable(db);
    other.OpenTable(db);
    if (!person.LoadPerson(perNo))
        return false;
    CTMGTagTypes types;
    types.LoadTags(db, nullptr, "ENGLISH");
    CTMGEventLoader events;
    events.OpenTable(db);
    CTMGDate dates;

    out << "Person " << person.Per_No << " (reference " << person.Ref_ID << ")\n";
    out << "  Sex: " << person.Sex << "\n";
    out << "  Living: " << person.Living << "\n";
    WriteParent(out, "Father", person.Father, other);
    WriteParent(out, "Mother", person.Mother, other);

    std::vector<Event> found;
    events.SeekWitnesses("EvByPer", perNo);
    while (events.NextWitness()) {
        Event event;
        event.tag.FieldsFromEventXML(events, types, db.Text.RoleWordPrincipal,
                                     db.Text.RoleWordWitness);
        event.key = event.tag.SortKeyByGroup();
        found.push_back(std::move(event));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Event& a, const Event& b) { return a.key < b.key; });
    out << "  Events:\n";
    for (const Event& event : found) {
        const CTMGTag& tag = event.tag;
        out << "    " << types.GetLabel(tag.TagTType) << " (event " << tag.RecNo << "), "
            << (tag.Witness ? "witness" : "principal") << ", role " << tag.RoleLabel << ": "
            << DateText(dates, tag.TagDate) << ", place "
            << (tag.PlaceNum ? std::to_string(tag.PlaceNum) : std::string("-")) << "\n";
        WriteWitnesses(out, tag, perNo, events, types);
    }
    return true;
}

} // namespace PersonDump
