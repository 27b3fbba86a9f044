/*
 * Streams one person's report as indented text, section by section, from several table loaders
 * that Write opens over the same data set. A loader works as a cursor: a load or next call fills
 * its fields, a helper prints them, and the following call overwrites them, so values must be used
 * before the loader moves. Events do not go straight to the output: they are copied, sorted by key
 * and then printed, each followed by its other participants and its citations.
 */
#include "tools/tmgdump/PersonDump.h"

#include "tmg/CTMGCitationLoader.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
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

// An event copied out of the loader together with its sort key, so the key is worked out once per
// event and not in each comparison.
struct Event {
    CTMGTag tag;
    std::string key;
};

// Loads the parent into a second loader, because Write still reads Mother from the person's own
// loader after the father's line. A number of 0 prints "-"; a number without a person record is
// still printed, with a note.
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

void WriteCitations(std::ostream& out, std::string_view ownerType, int32_t ownerNo,
                    CTMGCitationLoader& citations, const char* indent);

void WriteNames(std::ostream& out, int32_t perNo, CTMGNameLoader& names, const CTMGTagTypes& types,
                CTMGCitationLoader& citations) {
    out << "  Names:\n";
    names.SeekPerson(perNo);
    while (names.NextForPerson()) {
        out << "    " << types.GetLabel(names.ALType) << (names.Primary ? " (primary)" : "") << ": "
            << names.FormatName(0) << "; sorted as " << names.FormatName(1) << "\n";
        // A name's citations are looked up by the name's record number under owner type "N", not
        // by the person's number.
        WriteCitations(out, "N", names.RecNo, citations, "      ");
    }
}

std::string PlaceText(CTMGPlaceLoader& places, int32_t placeNum) {
    if (placeNum == 0)
        return "no place";
    // A place number that cannot be loaded is printed with a note, so a dangling reference shows
    // up in the report.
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
        // Skips the reported person, whose role is already on the event line. For person 5 in an
        // event with Per1 5, Per2 9 and rows for 5, 9 and 12, this leaves "principal 9" and
        // "witness 12".
        if (!events.GoWitnessRecord(rows.Item(i)) || events.EPer == perNo)
            continue;
        const bool principal = events.EPer == tag.Per1 || events.EPer == tag.Per2;
        out << "      " << (principal ? "principal " : "witness ") << events.EPer << ", role "
            << types.GetRoleName(tag.TagTType, events.Role) << "\n";
    }
}

// The citations of an event ("E") or a name ("N"), one line each: source and detail.
void WriteCitations(std::ostream& out, std::string_view ownerType, int32_t ownerNo,
                    CTMGCitationLoader& citations, const char* indent) {
    CSetLongSequence rows = citations.GetCitations(ownerType, ownerNo);
    for (int32_t i = 0; i < rows.Count(); ++i) {
        if (!citations.LoadCitation(rows.Item(i)))
            continue;
        out << indent << "citation: source " << citations.MajNum << " \"" << citations.Title
            << "\"";
        if (!citations.SubSource.empty())
            out << ", detail " << citations.SubSource;
        out << "\n";
    }
}

void WriteExhibits(std::ostream& out, int32_t perNo, CTMGExtExhibitLoader& exhibits) {
    CSetLongSequence ids = exhibits.GetExhibits(CTMGExtExhibitLoader::OwnerPerson, perNo, 0, false);
    if (ids.Count() == 0)
        return;
    out << "  Exhibits:\n";
    for (int32_t i = 0; i < ids.Count(); ++i) {
        // Concerns the exhibit's file only: an exhibit without its file is still listed, with a
        // note.
        bool found = false;
        exhibits.LoadExhibit(ids.Item(i), found);
        out << "    " << exhibits.GetTypeName() << " " << ids.Item(i) << " \"" << exhibits.XName
            << "\"" << (exhibits.Primary ? " (primary)" : "") << (found ? "" : " (file not found)")
            << "\n";
    }
}

// Rows of the parent-child table from one side: the person's parents or children, with the
// relationship type.
void WriteRelations(std::ostream& out, int32_t perNo, bool asChild, CTMGParentChildLoader& families,
                    const char* heading) {
    // The selected order decides which side perNo is matched against, so it comes before the seek.
    // For a row with Parent 3 and Child 7, person 7 with asChild true gets 3, and person 3 with
    // asChild false gets 7.
    families.SelectTag(asChild ? "ByChild" : "ByParent");
    bool found = false;
    families.SeekKey(perNo, found);
    bool any = false;
    // NextRow overwrites the result of the seek, so it alone decides when the loop ends. The
    // heading waits for the first row, and a person without relations gets none.
    for (families.NextRow(found); found; families.NextRow(found)) {
        if (!any)
            out << "  " << heading << ":\n";
        any = true;
        out << "    " << (asChild ? families.Parent : families.Child) << ", type " << families.PType
            << (families.Primary ? " (primary)" : "") << "\n";
    }
}

} // namespace

bool Write(CTMGDB& db, int32_t perNo, std::ostream& out) {
    CTMGPersonLoader person, other;
    person.OpenTable(db);
    other.OpenTable(db);
    // Checked before anything is written, so on false the output is untouched and the caller can
    // print its own message.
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
    CTMGCitationLoader citations;
    citations.OpenTable(db);
    WriteNames(out, perNo, names, types, citations);
    CTMGParentChildLoader families;
    families.OpenTable(db);
    WriteRelations(out, perNo, true, families, "Parents by relationship");
    WriteRelations(out, perNo, false, families, "Children by relationship");

    // The scan is finished before any event is printed, because WriteWitnesses repositions this
    // same loader.
    std::vector<Event> found;
    events.SeekWitnesses("EvByPer", perNo);
    while (events.NextWitness()) {
        Event event;
        event.tag.FieldsFromEventXML(events, types, db.Text.RoleWordPrincipal,
                                     db.Text.RoleWordWitness);
        event.key = event.tag.SortKeyByGroup();
        found.push_back(std::move(event));
    }
    // Stable, so events with equal keys stay in the order the loader gave them.
    std::stable_sort(found.begin(), found.end(),
                     [](const Event& a, const Event& b) { return a.key < b.key; });
    out << "  Events:\n";
    for (const Event& event : found) {
        const CTMGTag& tag = event.tag;
        out << "    " << types.GetLabel(tag.TagTType) << " (event " << tag.RecNo << "), "
            << (tag.Witness ? "witness" : "principal") << ", role " << tag.RoleLabel << ": "
            << DateText(dates, tag.TagDate) << ", " << PlaceText(places, tag.PlaceNum) << "\n";
        WriteWitnesses(out, tag, perNo, events, types);
        WriteCitations(out, "E", tag.RecNo, citations, "      ");
    }
    CTMGExtExhibitLoader exhibits;
    exhibits.OpenTable(db);
    WriteExhibits(out, perNo, exhibits);
    return true;
}

} // namespace PersonDump
