/*
 * Loads one name at a time from table N into public fields and formats it through a
 * CTMGStyleFormatter. OpenTable must come first; it settles whether name parts are looked up
 * through NPV and ND or split from the memo N.Name. Loads and walks (SeekPerson with
 * NextForPerson, MoveFirst with MoveNext) lead to LoadRecord, which tries a remembered copy before
 * reading. They share one cursor on N, so a load in the middle of a walk moves the walk's place.
 */
#include "tmg/CTMGNameLoader.h"

#include "platform/base/QVError.h"
#include "platform/base/Text.h"
#include "platform/base/Utf8.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/TMG_Utilities.h"
#include "tmg/TableFields.h"

namespace {

std::string TrimmedDate(const DbfField& field) {
    std::string value(CStrings::Trim(field.TrimmedText()));
    return value.empty() ? CTMGNameLoader::EmptyDate : value;
}

} // namespace

CTMGNameLoader::CTMGNameLoader(std::shared_ptr<CTMGStyleFormatter> formatter)
    : m_formatter(std::move(formatter)) {}

// The database must outlive the loader, because the tables are closed through it. An empty alias
// is a table OpenTable never reached.
CTMGNameLoader::~CTMGNameLoader() {
    if (!m_db)
        return;
    for (const std::string* alias : {&m_nAlias, &m_eAlias, &m_npvAlias, &m_ndAlias}) {
        if (alias->empty())
            continue;
        // An exception leaving a destructor would end the program, and one failed close must not
        // keep the remaining tables open.
        try {
            m_db->CloseTable(*alias);
        } catch (...) {
        }
    }
}

std::string CTMGNameLoader::PartValue(int index) const {
    if (index < 0 || index >= PartCount)
        return {};
    return m_parts[static_cast<size_t>(index)];
}

// Remembered names and part values hold text decoded, or not, under the old setting, so a change
// has to drop them.
void CTMGNameLoader::SetDecodeCharRefs(bool decode) {
    if (decode != m_decodeCharRefs)
        ForgetPartValues();
    m_decodeCharRefs = decode;
}

void CTMGNameLoader::ForgetPartValues() {
    m_partValueState.clear();
    m_partValues.clear();
    m_remembered.Clear();
}

void CTMGNameLoader::OpenTable(CTMGDB& db, bool /*forUpdate: the loader only reads*/) {
    ForgetPartValues();
    m_db = &db;
    m_dsid = db.DSID;
    m_modern = db.VersionMajor > 4;

    m_nAlias = db.NewTempAlias() + ".";
    db.OpenTable("N", m_nAlias);
    const TableFields nFields(db, m_nAlias);
    m_n = &db.GetTableHandle(m_nAlias);
    nFields.Required({{&m_nPer, "NPer"},
                      {&m_alType, "AlType"},
                      {&m_primary, "Primary"},
                      {&m_infS, "InfS"},
                      {&m_infG, "InfG"},
                      {&m_nNote, "NNote"},
                      {&m_recNo, "RecNo"},
                      {&m_sentence, "Sentence"},
                      {&m_nDate, "NDate"},
                      {&m_srtDate, "SrtDate"}});

    m_eAlias = db.NewTempAlias() + ".";
    db.OpenTable("E", m_eAlias);
    const TableFields eFields(db, m_eAlias);
    m_e = &db.GetTableHandle(m_eAlias);
    eFields.Required({{&m_ePer, "EPer"}, {&m_eRole, "Role"}});

    if (m_modern) {
        eFields.Required({{&m_eNameRec, "NameRec"}, {&m_eDsid, "DSID"}});
        nFields.Required({{&m_nDsid, "DSID"},
                          {&m_styleId, "StyleID"},
                          {&m_srNameSort, "SrNameSort"},
                          {&m_gvNameSort, "GvNameSort"},
                          {&m_srNameDisp, "SrNameDisp"}});

        m_npvAlias = db.NewTempAlias() + ".";
        db.OpenTable("NPV", m_npvAlias);
        const TableFields npvFields(db, m_npvAlias);
        m_npv = &db.GetTableHandle(m_npvAlias);
        db.SelectTagByHandle(*m_npv, "RecNo");
        npvFields.Required({{&m_npvRecNo, "RecNo"}, {&m_npvUid, "UID"}, {&m_npvType, "Type"}});

        m_ndAlias = db.NewTempAlias() + ".";
        db.OpenTable("ND", m_ndAlias);
        const TableFields ndFields(db, m_ndAlias);
        m_nd = &db.GetTableHandle(m_ndAlias);
        db.SelectTagByHandle(*m_nd, "UID");
        ndFields.Required({{&m_ndUid, "UID"}, {&m_ndValue, "Value"}});
    } else {
        m_name = nFields.Optional("Name");
        if (!m_name.IsValid())
            throw QVError(-1, "Version mismatch, N.Name not found.",
                          QVError::SourceText("CTMGNameLoader", "OpenTable", ""));
    }
    // No walk is under way yet: MoveNext and NextForPerson return false until MoveFirst or
    // SeekPerson has placed the cursor.
    m_end = true;
    Clear();
}

// Runs before each load and walk step, so a failed one leaves blank parts, neither MissingName nor
// the previous name.
void CTMGNameLoader::Clear() {
    NPer = 0;
    ALType = 0;
    Primary = false;
    InfS = false;
    InfG = false;
    NNote.clear();
    RecNo = 0;
    Sentence.clear();
    NDate = EmptyDate;
    SrtDate = EmptyDate;
    StyleID = 2;
    SrNameSort.clear();
    GvNameSort.clear();
    SrNameDisp.clear();
    Role.clear();
    for (std::string& part : m_parts)
        part.clear();
}

// Deleted rows never qualify; rows of other data sets only where the table records them.
bool CTMGNameLoader::PassesRowTest() const {
    if (m_n->Deleted())
        return false;
    return !m_nDsid.IsValid() || m_nDsid.Long() == m_dsid;
}

void CTMGNameLoader::LoadRecord() {
    const uint32_t record = m_n->Current();
    if (Recall(record))
        return;
    ReadRecord();
    Remember(record);
}

bool CTMGNameLoader::Recall(uint32_t record) {
    const Remembered* slot = record == 0 ? nullptr : m_remembered.Peek(record);
    if (!slot)
        return false;
    const Remembered& r = *slot;
    // A copy counts only if it was read for this record and under the same settings: a name read
    // without sort names, or with another MissingName or memo mode, is read again.
    if (r.Record != record || r.SortNames != m_loadSortNames || r.MissingName != MissingName ||
        r.MemoMode != m_db->Text.MemoMode)
        return false;
    NPer = r.NPer;
    ALType = r.ALType;
    Primary = r.Primary;
    InfS = r.InfS;
    InfG = r.InfG;
    NNote = r.NNote;
    RecNo = r.RecNo;
    Sentence = r.Sentence;
    NDate = r.NDate;
    SrtDate = r.SrtDate;
    StyleID = r.StyleID;
    if (m_modern && m_loadSortNames) {
        SrNameSort = r.SrNameSort;
        GvNameSort = r.GvNameSort;
        SrNameDisp = r.SrNameDisp;
    }
    m_parts = r.NameParts;
    return true;
}

// Role is not kept, because it belongs to the person's row for an event in E, not to the name row.
void CTMGNameLoader::Remember(uint32_t record) {
    if (record == 0)
        return;
    Remembered& r = m_remembered.SlotFor(record);
    r.Record = record;
    r.SortNames = m_loadSortNames;
    r.MemoMode = m_db->Text.MemoMode;
    r.MissingName = MissingName;
    r.NPer = NPer;
    r.ALType = ALType;
    r.Primary = Primary;
    r.InfS = InfS;
    r.InfG = InfG;
    r.NNote = NNote;
    r.RecNo = RecNo;
    r.Sentence = Sentence;
    r.NDate = NDate;
    r.SrtDate = SrtDate;
    r.StyleID = StyleID;
    r.SrNameSort = SrNameSort;
    r.GvNameSort = GvNameSort;
    r.SrNameDisp = SrNameDisp;
    r.NameParts = m_parts;
}

void CTMGNameLoader::ReadRecord() {
    const int16_t memoMode = m_db->Text.MemoMode;
    NPer = static_cast<int32_t>(m_nPer.Long());
    ALType = static_cast<int32_t>(m_alType.Long());
    Primary = m_primary.True();
    InfS = m_infS.True();
    InfG = m_infG.True();
    std::string note = m_nNote.Memo();
    NNote = TMG_Utilities::CleanMemoText(note, memoMode);
    RecNo = static_cast<int32_t>(m_recNo.Long());
    Sentence = m_sentence.Memo();
    NDate = TrimmedDate(m_nDate);
    SrtDate = TrimmedDate(m_srtDate);
    if (!m_modern) {
        StyleID = 2;
        ParseNameMemo(m_name.Memo());
        return;
    }
    StyleID = static_cast<int32_t>(m_styleId.Long());
    LoadNameParts();
    if (m_loadSortNames) {
        SrNameSort = m_srNameSort.Memo();
        GvNameSort = m_gvNameSort.Memo();
        SrNameDisp = m_srNameDisp.Memo();
    }
}

// Each NPV row of this RecNo gives a part number and the UID of its text in ND. Given name,
// surname and their sort forms start as MissingName and keep it when no row supplies a text.
void CTMGNameLoader::LoadNameParts() {
    for (std::string& part : m_parts)
        part.clear();
    for (Part missing : {PartGiven, PartSurname, PartSortSurname, PartSortGiven})
        m_parts[missing] = MissingName;
    const double recNo = RecNo;
    for (auto r = m_npv->Seek(recNo); r == DbfCursor::Found; r = m_npv->SeekNext(recNo)) {
        if (m_npv->Deleted())
            continue;
        // Type counts from 1 and the array from 0, so Type 3 fills m_parts[2]; a Type outside the
        // parts is passed over.
        const int64_t index = m_npvType.Long() - 1;
        if (index < 0 || index >= PartCount)
            continue;
        if (const std::string* text = PartValueOfUID(m_npvUid.Long()))
            m_parts[static_cast<size_t>(index)] = *text;
        // else the part keeps what it had
    }
}

// Keeps each answer by UID, misses included: state 0 is not asked yet, 1 found, 2 no row. nullptr
// means no row, while an empty text that was found is returned and does replace MissingName. Use
// the pointer before the next call, which may resize the vector or overwrite m_uncachedValue.
const std::string* CTMGNameLoader::PartValueOfUID(int64_t uid) {
    // The vectors are indexed by UID and grow to the highest one met (UID 500 makes 501 slots), so
    // this limit bounds their size; UIDs outside it are sought anew each time.
    constexpr int64_t MaxCachedUid = 1 << 24;
    const bool cached = uid >= 0 && uid < MaxCachedUid;
    const auto slot = static_cast<std::size_t>(uid);
    if (cached && slot < m_partValueState.size() && m_partValueState[slot] != 0)
        return m_partValueState[slot] == 1 ? &m_partValues[slot] : nullptr;
    std::string text;
    const bool found = m_nd->Seek(static_cast<double>(uid)) == DbfCursor::Found;
    if (found) {
        std::string value = m_ndValue.Memo();
        text = TMG_Utilities::CleanMemoText(value, m_db->Text.MemoMode);
        if (m_decodeCharRefs)
            text = m_strings.DecodeCharReferences(text);
    }
    if (!cached) {
        m_uncachedValue = std::move(text);
        return found ? &m_uncachedValue : nullptr;
    }
    if (slot >= m_partValueState.size()) {
        m_partValueState.resize(slot + 1, 0);
        m_partValues.resize(slot + 1);
    }
    m_partValueState[slot] = found ? 1 : 2;
    m_partValues[slot] = std::move(text);
    return found ? &m_partValues[slot] : nullptr;
}

// Takes surname, title, given name and suffix in that order, each counting only when a separator
// closes it. "Smith$!&$!&John$!&" gives Smith at 0 to 5, an empty title at 8 that stays blank, and
// John at 11 to 15. An empty surname or given name keeps MissingName, and the sort forms are
// copied from the result.
void CTMGNameLoader::ParseNameMemo(const std::string& memo) {
    for (std::string& part : m_parts)
        part.clear();
    m_parts[PartSurname] = MissingName;
    m_parts[PartGiven] = MissingName;
    static constexpr std::string_view separator = "$!&";
    const Part order[] = {PartSurname, PartTitle, PartGiven, PartSuffix};
    size_t start = 0;
    for (Part part : order) {
        const size_t found = memo.find(separator, start);
        if (found == std::string::npos)
            break;
        if (found > start) {
            std::string segment = memo.substr(start, found - start);
            m_parts[part] = TMG_Utilities::CleanMemoText(segment, m_db->Text.MemoMode);
        }
        start = found + separator.size();
    }
    m_parts[PartSortSurname] = m_parts[PartSurname];
    m_parts[PartSortGiven] = m_parts[PartGiven];
}

// A person may have several rows under this tag, so the search goes on to the first undeleted one
// marked primary.
bool CTMGNameLoader::LoadPrimaryName(int32_t perNo) {
    Clear();
    m_db->SelectTagByHandle(*m_n, "ByNPer");
    const double key = perNo;
    for (auto r = m_n->Seek(key); r == DbfCursor::Found; r = m_n->SeekNext(key)) {
        if (!m_n->Deleted() && m_primary.True()) {
            LoadRecord();
            return true;
        }
    }
    return false;
}

bool CTMGNameLoader::LoadNameByRecNo(int32_t recNo) {
    Clear();
    m_db->SelectTagByHandle(*m_n, "ByRecNo");
    const double key = recNo;
    for (auto r = m_n->Seek(key); r == DbfCursor::Found; r = m_n->SeekNext(key)) {
        if (PassesRowTest()) {
            LoadRecord();
            return true;
        }
    }
    return false;
}

// In the newer layout the person's row for the event in E may point to a name by NameRec; with 0,
// or no such row, the primary name is used. A NameRec that finds no row in N gives false without
// falling back. The older layout reads E for the role only.
bool CTMGNameLoader::LoadNameForEvent(int32_t perNo, int32_t eventNo) {
    bool loaded = false;
    std::string role;
    if (m_modern) {
        m_db->SelectTagByHandle(*m_e, "EvPerson");
        // Fixed width keeps the pairs apart: person 1 with event 23 and person 12 with event 3
        // would both be "123" if simply joined.
        const std::string key =
            Text::PaddedNumber(perNo, 10, ' ') + Text::PaddedNumber(eventNo, 10, ' ');
        bool found = false;
        int32_t nameRec = 0;
        for (auto r = m_e->Seek(key); r == DbfCursor::Found; r = m_e->SeekNext(key)) {
            if (!m_e->Deleted() && m_eDsid.Long() == m_dsid) {
                found = true;
                nameRec = static_cast<int32_t>(m_eNameRec.Long());
                role = std::string(CStrings::Trim(m_eRole.TrimmedText()));
                break;
            }
        }
        loaded = found && nameRec != 0 ? LoadNameByRecNo(nameRec) : LoadPrimaryName(perNo);
    } else {
        loaded = LoadPrimaryName(perNo);
        m_db->SelectTagByHandle(*m_e, "BYGNUM");
        // The key here is the event alone, so rows of other persons are skipped until this
        // person's is met.
        const double key = eventNo;
        for (auto r = m_e->Seek(key); r == DbfCursor::Found; r = m_e->SeekNext(key)) {
            if (!m_e->Deleted() && m_ePer.Long() == perNo) {
                role = std::string(CStrings::Trim(m_eRole.TrimmedText()));
                break;
            }
        }
    }
    // Set after the loading, because Clear empties Role.
    Role = role;
    return loaded;
}

void CTMGNameLoader::MoveFirst() {
    m_db->SelectTagByHandle(*m_n, "ByNPer");
    m_end = !m_n->Top();
}

// Loads the row before advancing, since the fields are read from where the cursor stands. On
// return the cursor is already on the next row while the loaded name stays; at the end the name is
// blank. With samePerson the walk stops where the rows of m_seekPerson end.
bool CTMGNameLoader::Walk(bool samePerson) {
    Clear();
    const double key = m_seekPerson;
    auto advance = [&]() {
        if (samePerson)
            m_end = m_n->SeekNext(key) != DbfCursor::Found;
        else
            m_end = !m_n->Skip();
    };
    while (!m_end) {
        if (PassesRowTest()) {
            LoadRecord();
            advance();
            return true;
        }
        advance();
    }
    return false;
}

bool CTMGNameLoader::MoveNext() {
    return Walk(false);
}

void CTMGNameLoader::SeekPerson(int32_t perNo) {
    m_db->SelectTagByHandle(*m_n, "ByNPer");
    m_seekPerson = perNo;
    m_end = m_n->Seek(static_cast<double>(perNo)) != DbfCursor::Found;
}

bool CTMGNameLoader::NextForPerson() {
    return Walk(true);
}

// ---- formatting

std::string CTMGNameLoader::MiddleInitials(const std::string& text) {
    // Text with a bracket or quote comes back untouched, as cutting words to initials would break
    // up a name like "John (Jack Lee)".
    if (text.find_first_of("([\"'") != std::string::npos)
        return text;
    const size_t firstBlank = text.find(' ');
    if (firstBlank == std::string::npos)
        return std::string(CStrings::Trim(text));
    // The first word stays whole and each later word is cut to its first character: "John Paul
    // George" becomes "John P. G. " and is trimmed at the end. Decoding UTF-8 lets a letter of
    // several bytes, such as "É", be copied whole.
    std::string result = text.substr(0, firstBlank + 1);
    bool afterBlank = true;
    for (size_t pos = firstBlank + 1; pos < text.size();) {
        const size_t start = pos;
        const char32_t c = Utf8::Decode(text, pos);
        if (c == U' ') {
            afterBlank = true;
            continue;
        }
        if (afterBlank)
            result.append(text, start, pos - start).append(". ");
        afterBlank = false;
    }
    return std::string(CStrings::Trim(result));
}

std::string CTMGNameLoader::GivenName() const {
    return MiddleInitialsOnly ? MiddleInitials(m_parts[PartGiven]) : m_parts[PartGiven];
}

// Unlike GivenName this ignores MiddleInitialsOnly. "John Paul" gives "John"; text without a
// blank, or starting with one, comes back complete.
std::string CTMGNameLoader::FirstGivenName() const {
    const std::string& given = m_parts[PartGiven];
    const size_t blank = given.find(' ');
    return blank != std::string::npos && blank >= 1 ? given.substr(0, blank) : given;
}

// Formats with the given names (and, for inferred names, the surname) replaced for the
// duration of the call only: the current name keeps its parts.
std::string CTMGNameLoader::Format(const Parts& wraps, int32_t subStyle, bool inferred,
                                   const CTMGStyleFormatter::Escape& escape) {
    Parts parts = m_parts;
    // InfG and InfS take effect only in this branch, so FormatName and FormatNameWraps show names
    // that are marked inferred. GivenName applies the middle initials here too.
    if (inferred) {
        parts[PartGiven] = InfG ? std::string() : GivenName();
        if (InfS)
            parts[PartSurname].clear();
    } else if (MiddleInitialsOnly) {
        parts[PartGiven] = GivenName();
    }
    std::string text = m_formatter->FormatName(parts, wraps, StyleID, subStyle, escape);
    // The formatter may be shared, so its surname part is fetched before another name can be
    // formatted with it.
    m_surnamePortion = m_formatter->SurnamePart();
    return text;
}

std::string CTMGNameLoader::FormatNameInferred(int32_t subStyle) {
    return Format(Parts{}, subStyle, true);
}

std::string CTMGNameLoader::FormatNameInferredWraps(const Parts& wraps, int32_t subStyle,
                                                    const CTMGStyleFormatter::Escape& escape) {
    return Format(wraps, subStyle, true, escape);
}

std::string CTMGNameLoader::FormatName(int32_t subStyle) {
    return Format(Parts{}, subStyle, false);
}

// Parts without a template stay empty and surplus templates are ignored, so a list of any length
// fits.
CTMGNameLoader::Parts CTMGNameLoader::PartsFrom(const std::vector<std::string>& templates) {
    Parts parts;
    for (std::size_t i = 0; i < parts.size() && i < templates.size(); ++i)
        parts[i] = templates[i];
    return parts;
}

std::string CTMGNameLoader::FormatNameWraps(const Parts& wraps, int32_t subStyle,
                                            const CTMGStyleFormatter::Escape& escape) {
    return Format(wraps, subStyle, false, escape);
}
