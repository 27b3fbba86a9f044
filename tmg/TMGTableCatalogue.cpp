/*
 * Describes TMG's tables by suffix in two separate places: a list of entries that Find searches,
 * and a chain of comparisons in TMGTags that gives the index tags of one table, each a name with
 * its key expression. Nothing links the two, so a new table with tags has to be added to both.
 * Both match the suffix exactly, upper and lower case apart.
 */
#include "tmg/TMGTableCatalogue.h"

#include <string>

namespace TMGTableCatalogue {

const std::vector<Entry>& Entries() {
    // Built on the first call and never changed after, so the pointers that Find hands out stay
    // valid until the program ends.
    static const std::vector<Entry> entries = {
        {"$", "Person File", true, false, false},
        {"N", "Name File", false, true, true},
        {"NPV", "Name Part Value", false, false, false},
        {"ND", "Name Dictionary", false, false, false},
        {"NPT", "Name Part Type", false, false, false},
        {"E", "Event Witness File", true, false, false},
        {"G", "Event File", true, false, false},
        {"F", "Father/Mother Relationship File", true, false, false},
        {"S", "Source Citation File", true, false, false},
        {"PPV", "Place Part Value", false, false, false},
        {"PD", "Place Dictionary", false, false, false},
        {"PPT", "Place Part Type", false, false, false},
        {"M", "Source File", true, true, false},
        {"R", "Repository File", true, true, false},
        {"W", "Repository Link File", true, false, false},
        {"P", "Place File", true, false, true},
        {"K", "Timeline Lock File", true, false, false},
        {"T", "Tag Type File", true, false, false},
        {"I", "Exhibit File", true, true, false},
        {"L", "Research Log File", true, true, true},
        {"U", "Source Elements File", true, false, false},
        {"A", "Source Types File", true, false, false},
        {"O", "Focus Groups", false, false, false},
        {"B", "Focus Group Members", false, false, false},
        {"C", "Custom Flags", false, false, false},
        {"D", "Datasets", false, false, false},
        {"XD", "Duplicates", false, false, false},
        {"ST", "Styles", false, true, false},
        {"DNA", "DNA", false, false, false},
    };
    return entries;
}

const Entry* Find(std::string_view suffix) {
    for (const Entry& entry : Entries())
        if (suffix == entry.Suffix)
            return &entry;
    return nullptr;
}

std::vector<TagDefinition> TMGTags(std::string_view suffix) {
    using Tags = std::vector<TagDefinition>;
    const std::string s(suffix);
    // Some columns carry two tag names, such as Per_No and PerByNo over PER_NO; either gives the
    // same order.
    if (s == "$")
        return Tags{{"Per_No", "PER_NO", ""},   {"PerByNo", "PER_NO", ""},
                    {"Ref_ID", "REF_ID", ""},   {"PerByRef", "REF_ID", ""},
                    {"PerByFat", "FATHER", ""}, {"PerByMot", "MOTHER", ""},
                    {"ByBirth", "PBIRTH", ""},  {"ByDeath", "PDEATH", ""}};
    if (s == "N")
        return Tags{{"ByNPer", "NPER", ""}, {"ByRecNo", "RECNO", ""}};
    if (s == "NPV" || s == "PPV")
        return Tags{{"RecNo", "RECNO", ""}, {"UID", "UID", ""}};
    if (s == "ND" || s == "PD")
        return Tags{{"UID", "UID", ""}};
    if (s == "NPT" || s == "PPT")
        return Tags{{"ID", "ID", ""}};
    // In EvPerson, STR pads each number on the left to ten characters, so text order equals number
    // order: person 7 with event 42 becomes nine blanks, "7", eight blanks, "42". Rows sort by
    // person, then by event.
    if (s == "E")
        return Tags{{"EvByPer", "EPER", ""},
                    {"ByGNum", "GNUM", ""},
                    {"EvPerson", "STR(EPER,10)+STR(GNUM,10)", ""}};
    // CTMGTempTable::ForEachEventByDate selects ByDate by name, so the spelling here and there
    // must agree.
    if (s == "G")
        return Tags{{"ByRecNo", "RECNO", ""},
                    {"PlaceNum", "PLACENUM", ""},
                    {"ByType", "ETYPE", ""},
                    {"ByDate", "SRTDATE", ""}};
    if (s == "F")
        return Tags{{"ByParent", "PARENT", ""}, {"ByChild", "CHILD", ""}, {"ByRecNo", "RECNO", ""}};
    if (s == "S")
        return Tags{{"ByRec", "REFREC", ""}, {"ByMajSource", "MAJSOURCE", ""}};
    if (s == "M")
        return Tags{{"MJByNum", "MAJNUM", ""}, {"ByRefID", "REF_ID", ""}};
    if (s == "R" || s == "P")
        return Tags{{"ByRecNo", "RECNO", ""}};
    if (s == "W")
        return Tags{{"ByMNumber", "MNUMBER", ""}, {"ByRNumber", "RNUMBER", ""}};
    // The EvtByNam key is in upper case, so a name has to be upper-cased before it is sought.
    if (s == "T")
        return Tags{{"EvtByNam", "UPPER(ETYPENAME)", ""}, {"ETypeNum", "ETYPENUM", ""}};
    // A search on BySubj needs the type first, then the number padded as STR pads it.
    if (s == "I")
        return Tags{
            {"BySubj", "RLTYPE+STR(RLNUM)", ""}, {"XName", "XNAME", ""}, {"RLPer1", "RLPER1", ""}};
    if (s == "L")
        return Tags{{"ByRLNum", "RLNUM", ""}};
    if (s == "U")
        return Tags{{"ByGroup", "GROUPNUM", ""}};
    if (s == "A")
        return Tags{{"ByType", "SOURTYPE", ""}};
    if (s == "C")
        return Tags{{"FlagField", "UPPER(FLAGFIELD)", ""}};
    if (s == "D")
        return Tags{{"DSID", "DSID", ""}};
    if (s == "ST")
        return Tags{{"StyleID", "STYLEID", ""}};
    if (s == "DNA")
        return Tags{{"ID_Person", "ID_PERSON", ""}};
    // Also reached by the listed suffixes K, O, B and XD, so an empty result does not mean an
    // unknown table.
    return {};
}

} // namespace TMGTableCatalogue
