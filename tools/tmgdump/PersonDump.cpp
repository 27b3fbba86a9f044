#include "tools/tmgdump/PersonDump.h"

#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGStyleFormatter.h"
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

void WriteNames(std::ostream& out, int32_t perNo, CTMGNameLoader& names,
                const CTMGTagTypes& types) {
    out << "  Names:\n";
    names.SeekPerson(perNo);
    while (names.NextForPerson()) {
        out << "    " << types.GetLabel(names.ALType) << (names.Primary ? " (primary)" : "") << ": "
            << names.FormatName(0) << "; sorted as " << names.FormatName(1) << "\n";
    }
}

std::string PlaceText(CTMGPlaceLoader& places, int32_t placeNum) {
    if (placeNum == 0)
        return "no place";
    if (!places.LoadPlace(placeNum))
        return "place " + std::to_string(placeNum) + " (not found)";
    return places.FormatPlace();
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
    auto formatter = std::make_shared<CTMGStyleFormatter>();
    formatter->LoadStyles(db);
    CTMGNameLoader names(formatter);
    names.OpenTable(db);
    names.SetDecodeCharRefs(true);
    CTMGPlaceLoader places(formatter);
    places.OpenTable(db);
    places.SetDecodeCharRefs(true);
    for (int part = 0; part < CTMGPlaceLoader::PartCount; ++part)
        places.SetPartWanted(part, 1);

    out << "Person " << person.Per_No << " (reference " << person.Ref_ID << ")\n";
    out << "  Sex: " << person.Sex << "\n";
    out << "  Living: " << person.Living << "\n";
    WriteParent(out, "Father", person.Father, other);
    WriteParent(out, "Mother", person.Mother, other);
    WriteNames(out, perNo, names, types);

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
            << DateText(dates, tag.TagDate) << ", " << PlaceText(places, tag.PlaceNum) << "\n";
        WriteWitnesses(out, tag, perNo, events, types);
    }
    return true;
}

} // namespace PersonDump
