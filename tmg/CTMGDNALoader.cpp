/*
 * Reads a person's DNA test rows from the project's DNA table and writes the chosen one as XML.
 * OpenTable binds the columns, and WalkPerson is the single loop over a person's rows, which
 * GetTestNames and FindTest drive with their own callbacks. Both go through LoadRow, which
 * overwrites the public fields and the marker and field arrays, so there is one current result at
 * a time. Call WriteTestResultXML after a FindTest that returned true and before the next search,
 * because it writes whatever is current.
 */
#include "tmg/CTMGDNALoader.h"

#include "foundation/CStrings.h"
#include "foundation/CTextLines.h"
#include "foundation/CaseMap.h"
#include "foundation/FileFunctions.h"
#include "foundation/Utility.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGDB.h"
#include "tmg/IDNATestCatalogue.h"
#include "tmg/TableFields.h"

#include <vector>

namespace {

const CStrings& Strings() {
    static const CStrings strings;
    return strings;
}

[[noreturn]] void SubscriptOutOfRange() {
    throw QVError(9, "Subscript out of range",
                  Utility::ErrorSourceText("CTMGDNALoader", "FindTest", ""));
}

// A number made of digits only, else 0.
int NumberOf(const std::string& token) {
    // The length is tested before the digits: up to nine digits fit an int, so std::stoi cannot
    // overflow, and a longer token becomes a number that the range checks in ParseLine refuse.
    if (token.empty() || token.size() > 9)
        return token.empty() ? 0 : 1000000000; // far out of every range
    // A token such as "12a" gives 0, which those range checks refuse too, as numbers start at 1.
    for (char c : token)
        if (c < '0' || c > '9')
            return 0;
    return std::stoi(token);
}

} // namespace

CTMGDNALoader::~CTMGDNALoader() {
    // The database must outlive the loader, since the table is closed through it here.
    if (m_table)
        m_db->CloseTable(m_alias);
}

void CTMGDNALoader::OpenTable(CTMGDB& db) {
    m_db = &db;
    m_dsid = db.DSID;
    // Without the file m_table stays null, and WalkPerson then reports no rows.
    if (!FileFunctions::FileExists(db.ProjectPath(db.FilePrefix() + "DNA.dbf")))
        return;
    const std::string alias = db.NewTempAlias() + ".";
    db.OpenTable("DNA", alias);
    const TableFields fields(db, alias);
    m_alias = alias;
    m_table = &db.GetTableHandle(alias);
    try {
        fields.Required({{&m_dsidField, "DSID"},
                         {&m_idDna, "ID_DNA"},
                         {&m_idPerson, "ID_Person"},
                         {&m_dnaName, "DNAName"},
                         {&m_comments, "Comments"},
                         {&m_descript, "Descript"},
                         {&m_result, "Result"},
                         {&m_url, "URL"},
                         {&m_logo, "Logo"}});
        // These columns may be missing, so LoadRow asks IsValid before it reads the kit number or
        // the name record.
        fields.Optional({{&m_kitNumber, "KitNumber"}, {&m_nameRec, "NameRec"}, {&m_type, "Type"}});
    } catch (...) {
        // The table is already open here. Clearing m_table after closing it keeps the destructor
        // from closing the same alias again.
        db.CloseTable(alias);
        m_table = nullptr;
        throw;
    }
}

template <typename Visit>
bool CTMGDNALoader::WalkPerson(int32_t perNo, Visit&& visit) {
    if (!m_table)
        return false;
    // Seek and SeekNext follow the selected index, so the person index has to be chosen before the
    // first Seek.
    m_db->SelectTagByHandle(*m_table, "ID_Person");
    const double key = perNo;
    for (auto r = m_table->Seek(key); r == DbfCursor::Found; r = m_table->SeekNext(key)) {
        // The person index is not limited to one data set: the same person number can occur in
        // another one, hence the DSID test on each row.
        if (m_table->Deleted() || m_dsidField.Long() != m_dsid)
            continue;
        if (visit())
            return true;
    }
    return false;
}

// Walks all the person's rows, so a result parsed by an earlier FindTest is lost as soon as one
// row is loaded. Names the catalogue does not know are left out.
CSetString CTMGDNALoader::GetTestNames(const IDNATestCatalogue& tests, int32_t perNo) {
    CSetString names;
    WalkPerson(perNo, [&] {
        LoadRow(false);
        const std::string id = tests.GetIdByKey(DNAName);
        if (!id.empty())
            names.AddUnique(id);
        return false;
    });
    return names;
}

bool CTMGDNALoader::FindTest(const IDNATestCatalogue& tests, int32_t perNo,
                             const std::string& testName) {
    // The first matching row wins. When none matches, the fields still hold the last row visited,
    // so only a true result makes them meaningful.
    return WalkPerson(perNo, [&] {
        LoadRow(false);
        if (tests.GetIdByKey(DNAName) != testName)
            return false;
        // Parsing waits for the match, so a bad marker number in another test's row raises no
        // error here.
        ParseResult(m_result.Memo());
        return true;
    });
}

void CTMGDNALoader::LoadRow(bool parse) {
    DNAName = CStrings::Trim(m_dnaName.Text());
    Comments = CStrings::Trim(m_comments.Memo());
    // Option searches Comments, which therefore must be loaded before this line.
    const std::string showName = CaseMap::Instance().Lower(Option("showname"));
    ShowName = showName == "1" || showName == "true";
    KitNumber = m_kitNumber.IsValid() ? std::string(CStrings::Trim(m_kitNumber.Text())) : "";
    // The kit number comes from the column, else from the "kit=" option, else from the record
    // number: record 42 gives "K42".
    if (KitNumber.empty())
        KitNumber = Option("kit");
    if (KitNumber.empty())
        KitNumber = "K" + std::to_string(m_table->RecNo());
    NameRec = m_nameRec.IsValid() ? static_cast<int32_t>(m_nameRec.Long()) : 0;
    // Result lines may skip numbers, so values left from the former row would show up in the gaps
    // if the arrays were not cleared.
    m_markers = {};
    m_fieldNames = {};
    m_fieldValues = {};
    m_markerCount = 0;
    m_fieldCount = 0;
    if (parse)
        ParseResult(m_result.Memo());
}

// Options stand anywhere in the comments, separated by blanks or commas, also inside TMG's
// hidden-text brackets: "[hid:]kit=12345, showname=1[:hid]".
std::string CTMGDNALoader::Option(const std::string& name) const {
    // The brackets and commas become blanks around each option, so one search for a blank finds
    // the end of a value. In "[hid:]kit=12345, showname=1[:hid]" the option "kit" gives "12345".
    // The blank added here ends a value that stands last.
    std::string text = Comments + " ";
    text = Strings().Replace(text, "[hid:]", " hid: ", 1, CStrings::AllMatches, true);
    text = Strings().Replace(text, "[:hid]", " :hid ", 1, CStrings::AllMatches, true);
    text = Strings().Replace(text, ",", " ");
    const CaseMap& caseMap = CaseMap::Instance();
    // The position found in the lowered copy is used in the original text, so lowering must not
    // change the length.
    const size_t at = caseMap.LowerSameLength(text).find(caseMap.LowerSameLength(name + "="));
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size() + 1;
    const size_t blank = text.find(' ', start);
    return std::string(CStrings::Trim(text.substr(start, blank - start)));
}

void CTMGDNALoader::ParseResult(const std::string& result) {
    m_markerCount = 0;
    m_fieldCount = 0;
    CTextLines lines;
    lines.SetText(result);
    while (!lines.AtEnd())
        ParseLine(lines.ReadLine());
}

void CTMGDNALoader::ParseLine(const std::string& line) {
    if (line.find('=') == std::string::npos)
        return;
    std::vector<std::string> parts(2);
    Strings().SplitTrimmed(line, parts, "=", 2);
    const std::string& key = parts[0];
    const std::string& value = parts[1];
    // These two prefixes contain a digit, so taking only the leading letters would cut them to
    // "d".
    std::string kind = key.rfind("d1v", 0) == 0 || key.rfind("d2v", 0) == 0
                           ? key.substr(0, 3)
                           : Strings().LettersAt(key, 1);
    if (kind.empty())
        return;
    int number = 0;
    // The number follows the prefix, with blanks allowed between: for "mv12" the search starts at
    // position 3, counted from 1, and gives 12. A bare "m" leaves 0, which marker() refuses.
    if (key.size() > kind.size()) {
        const int at = Strings().FindNonBlank(key, static_cast<int>(kind.size()) + 1);
        if (at > 0)
            number = NumberOf(Strings().TokenAt(key, at));
    }
    auto marker = [&](int n) -> std::string& {
        if (n < 1 || n > MaxMarkers)
            SubscriptOutOfRange();
        return m_markers[static_cast<size_t>(n)];
    };
    auto field = [&](std::array<std::string, MaxExtraFields + 1>& items, int n) -> std::string& {
        if (n < 1 || n > MaxExtraFields)
            SubscriptOutOfRange();
        return items[static_cast<size_t>(n)];
    };
    // An "m" line stores no name but still raises the count, so a marker without a value is
    // written as an empty element.
    if (kind == "m" || kind == "mv") {
        std::string& slot = marker(number);
        if (kind == "mv")
            slot = value;
        m_markerCount = std::max(m_markerCount, number);
    } else if (kind == "f" || kind == "fv") {
        field(kind == "f" ? m_fieldNames : m_fieldValues, number) = value;
        m_fieldCount = std::max(m_fieldCount, number);
    } else if (kind == "d1v" || kind == "d2v") {
        // A difference takes the slot after the highest marker so far: after "mv37" the next one
        // goes to 38. The slots thus depend on the order of the lines, and a difference past slot
        // 128 raises the subscript error.
        marker(m_markerCount + 1) = value;
        ++m_markerCount;
    }
}

void CTMGDNALoader::WriteTestResultXML(XmlNode parent, int32_t id, const std::string& ref,
                                       int32_t personId) const {
    using namespace XML_Utilities;
    XmlNode result = XML_AddElement(parent, "test-result", "");
    XML_AddAttribute(result, "id", std::to_string(id));
    XML_AddAttribute(result, "ref", ref);
    if (personId > 0)
        XML_AddAttribute(result, "person", std::to_string(personId));
    for (int i = 1; i <= m_markerCount; ++i) {
        XmlNode mv = XML_AddElement(result, "mv", m_markers[static_cast<size_t>(i)]);
        XML_AddAttribute(mv, "seq", std::to_string(i));
    }
    if (!Comments.empty())
        XML_AddAttribute(XML_AddElement(result, "comment", Comments), "seq", "0");
    // Fields are stored from 1 but written with seq from 0, unlike the markers above, whose seq
    // starts at 1.
    for (int i = 1; i <= m_fieldCount; ++i) {
        XmlNode field = XML_AddElement(result, "field", m_fieldValues[static_cast<size_t>(i)]);
        XML_AddAttribute(field, "seq", std::to_string(i - 1));
        XML_AddAttribute(field, "name", m_fieldNames[static_cast<size_t>(i)]);
    }
}
