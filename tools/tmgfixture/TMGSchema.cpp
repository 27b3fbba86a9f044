/*
 * Holds the field layout of each TMG table as compact text and turns it into field lists for the
 * DBF writer. Fields looks a table up by suffix, has FieldsFromLayout parse its text and adds the
 * project's own flag fields to the person table. FieldsFromLayout depends on nothing but its
 * argument, so it also reads layouts that are not in the built-in map. Bad suffixes and malformed
 * items end in a QVError.
 */
#include "tools/tmgfixture/TMGSchema.h"

#include "platform/base/QVError.h"

#include <map>
#include <sstream>

namespace TMGSchema {

namespace {

// "NAME:TYPE:WIDTH" items separated by blanks; the width defaults by type.
const std::map<std::string, std::string>& Layouts() {
    // Built on the first call and shared afterwards. The order of the items in a text is the order
    // of the fields in the result. A blank ends an item, so neighbouring literals need one between
    // them: without it "DSID:I" and "LAST_EDIT:D" would run together.
    static const std::map<std::string, std::string> layouts = {
        {"$", "PER_NO:I FATHER:I MOTHER:I LAST_EDIT:D DSID:I REF_ID:I REFERENCE:C:12 "
              "SPOULAST:I SCBUFF:C:10 PBIRTH:C:30 PDEATH:C:30 SEX:C:1 LIVING:C:1 BIRTHORDER:C:2 "
              "MULTIBIRTH:C:1 ADOPTED:C:1 ANCE_INT:C:1 DESC_INT:C:1 TT:C:1"},
        {"N", "NPER:I ALTYPE:I NNOTE:M PRIMARY:L INFS:L INFG:L RECNO:I SENTENCE:M NDATE:C:30 "
              "SRTDATE:C:30 DSID:I STYLEID:I SRNAMESORT:M GVNAMESORT:M SRNAMEDISP:M LAST_EDIT:D"},
        {"NPV", "RECNO:I UID:I TYPE:I DSID:I"},
        {"ND", "UID:I VALUE:M DSID:I"},
        {"NPT", "ID:I TYPE:I VALUE:C:30 SYSTEM:L DSID:I"},
        {"E", "EPER:I GNUM:I ROLE:C:25 PRIMARY:L WSENTENCE:M WITMEMO:M SEQUENCE:I NAMEREC:I "
              "DSID:I"},
        {"G", "ETYPE:I PER1:I PER2:I EDATE:C:30 SRTDATE:C:30 PLACENUM:I EFOOT:M RECNO:I DSID:I "
              "LAST_EDIT:D"},
        {"F", "CHILD:I PARENT:I PTYPE:I RECNO:I PRIMARY:L PNOTE:M DSID:I"},
        {"S", "STYPE:C:1 REFREC:I MAJSOURCE:I SUBSOURCE:M EXCLUDE:C:1 SEQUENCE:I DSID:I RECNO:I "
              "CITREF:C:25 CITMEMO:M"},
        {"PPV", "RECNO:I UID:I TYPE:I DSID:I"},
        {"PD", "UID:I VALUE:M DSID:I"},
        {"PPT", "ID:I TYPE:I VALUE:C:30 SYSTEM:L DSID:I"},
        {"M", "MAJNUM:I REF_ID:I ABBREV:C:60 TITLE:M TYPE:I TEXT:M SPERNO:I SUBJECTID:I "
              "COMPILERID:I EDITORID:I SPERNO2:I FFORM:M SFORM:M BFORM:M INFO:M CUSTTYPE:I DSID:I"},
        {"R", "RECNO:I NAME:C:60 ADDRESS:I RPERNO:I RNOTE:M DSID:I"},
        {"W", "MNUMBER:I RNUMBER:I REFERENCE:C:25 PRIMARY:L DSID:I"},
        {"P", "RECNO:I STYLEID:I SHORTPLACE:M COMMENT:M DSID:I"},
        {"K", "KPER:I KDATE:C:30 DSID:I"},
        {"T", "ETYPENUM:I ADMIN:I ETYPENAME:C:30 ABBREV:C:12 PASTTENSE:C:30 TSENTENCE:M "
              "PROPERTIES:M DSID:I"},
        {"I", "IDEXHIBIT:I XNAME:C:50 DESCRIPT:M RLTYPE:C:1 RLNUM:I RLPER1:I RLPER2:I PRIMARY:L "
              "IFILENAME:C:200 IMAGE:M AFILENAME:C:200 AUDIO:M TFILENAME:C:200 TEXT:M "
              "VFILENAME:C:200 VIDEO:M EXHTYPE:I CAPTION:M SORTEXH:I DSID:I"},
        {"L", "RLNUM:I TASK:C:60 DSID:I"},
        {"U", "ELEMENT:C:30 GROUPNUM:I DSID:I"},
        {"A", "SOURTYPE:I RULESET:I NAME:C:60 TRANS_TO:I FOOT:M SHORT:M BIB:M CUSTFOOT:M "
              "CUSTSHORT:M CUSTBIB:M PRIMARY:L DSID:I"},
        {"O", "GROUPNUM:I NAME:C:60 DSID:I"},
        {"B", "GROUPNUM:I PERNO:I DSID:I"},
        {"C", "FLAGFIELD:C:10 FLAGLABEL:C:30 FLAGVALUE:C:60 SEQUENCE:I DSID:I"},
        {"D", "DSID:I DSNAME:C:30 DSLOCATION:C:100 DSLOCKED:L DCOMMENT:M"},
        {"XD", "ID1:I ID2:I DSID:I"},
        {"ST", "STYLEID:I STYLENAME:C:30 ST_TYPE:C:1 ST_OUTPUT:M SRNAMESORT:M SRNAMEDISP:M "
               "GVNAMESORT:M GVNAMEDISP:M DSID:I GROUP:C:1 ST_DISPLAY:M"},
        {"DNA", "ID_DNA:I ID_PERSON:I DSID:I DNANAME:C:50 KITNUMBER:C:30 NAMEREC:I TYPE:I "
                "DESCRIPT:M RESULT:M URL:M LOGO:M COMMENTS:M"},
    };
    return layouts;
}

} // namespace

// Lists the same 29 suffixes as the keys of Layouts, but in an order of its own, which the sorted
// map could not keep. A new table belongs in both: listed only here, it makes Fields throw.
const std::vector<std::string>& Suffixes() {
    static const std::vector<std::string> suffixes = {
        "$", "N", "NPV", "ND", "NPT", "E", "G", "F", "S", "PPV", "PD", "PPT", "M",  "R",  "W",
        "P", "K", "T",   "I",  "L",   "U", "A", "O", "B", "C",   "D",  "XD",  "ST", "DNA"};
    return suffixes;
}

// The suffix must match a key exactly, in upper case: "N" is found, "n" throws. The extra flags
// follow the standard fields of "$" and are ignored for other tables.
std::vector<DbfWriter::Field> Fields(const std::string& suffix,
                                     const std::vector<DbfWriter::Field>& extraPersonFlags) {
    auto it = Layouts().find(suffix);
    if (it == Layouts().end())
        throw QVError(-1, "no table with the suffix " + suffix, "TMGSchema");
    std::vector<DbfWriter::Field> fields = FieldsFromLayout(it->second);
    if (suffix == "$")
        fields.insert(fields.end(), extraPersonFlags.begin(), extraPersonFlags.end());
    return fields;
}

// Splits at any white space, so an empty layout gives an empty list rather than an error. For
// "REFERENCE:C:12" the name is the text before the first colon, the type is the single character
// after it and the length is 12.
std::vector<DbfWriter::Field> FieldsFromLayout(const std::string& layout) {
    std::vector<DbfWriter::Field> fields;
    std::istringstream items(layout);
    std::string item;
    while (items >> item) {
        DbfWriter::Field field;
        size_t colon = item.find(':');
        // Rejects an item without a colon or with nothing after it, such as "NAME:", so that
        // reading the type character below stays within the text.
        if (colon == std::string::npos || colon + 1 >= item.size())
            throw QVError(-1, "a field is NAME:TYPE[:WIDTH], not " + item, "TMGSchema");
        field.Name = item.substr(0, colon);
        field.Type = item[colon + 1];
        size_t second = item.find(':', colon + 1);
        // Without a second colon the length is 0, which stands for the type's default width, as in
        // "DSID:I". A width has to start with a number, otherwise std::stoul throws
        // std::invalid_argument instead of a QVError.
        field.Length = second == std::string::npos ? 0 : std::stoul(item.substr(second + 1));
        fields.push_back(field);
    }
    return fields;
}

} // namespace TMGSchema
