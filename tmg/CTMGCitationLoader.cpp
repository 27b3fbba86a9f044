/*
 * Reads citations, their sources and the source types from three tables, each through a cursor of
 * its own. OpenTable must come first: it binds the fields to the citation and source cursors, and
 * the Load methods then copy the row a cursor stands on into the public fields. GetCitations
 * yields record numbers that LoadCitation takes. GetTemplate works on the source loaded last,
 * trying its own template and then its type's; the type table is opened when a type is first
 * needed.
 */
#include "tmg/CTMGCitationLoader.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/Utility.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGDB.h"
#include "tmg/TableFields.h"

namespace {

// An optional field that the table lacks reads as 0, so callers can compare or store the value
// without a check.
int32_t Int(const DbfField& field) {
    return field.IsValid() ? static_cast<int32_t>(field.Long()) : 0;
}

std::string Trimmed(const DbfField& field) {
    return std::string(CStrings::Trim(field.Memo()));
}

} // namespace

// The database must outlive the loader. Without a call of OpenTable there is nothing to close, and
// the type table is open only if a template lookup needed it.
CTMGCitationLoader::~CTMGCitationLoader() {
    if (!m_db)
        return;
    m_db->CloseTable(m_citAlias);
    m_db->CloseTable(m_srcAlias);
    if (m_types)
        m_db->CloseTable(m_typeAlias);
}

void CTMGCitationLoader::OpenTable(CTMGDB& db) {
    m_db = &db;
    m_dsid = db.DSID;
    m_sourceRule = db.SourceRule;

    m_citAlias = db.NewTempAlias() + ".";
    db.OpenTable("S", m_citAlias);
    const TableFields citFields(db, m_citAlias);
    m_cit = &db.GetTableHandle(m_citAlias);
    // GetCitations relies on this tag staying selected; it seeks owner numbers without choosing a
    // tag itself.
    db.SelectTagByHandle(*m_cit, "ByRec");
    citFields.Required({{&m_sType, "SType"},
                        {&m_refRec, "RefRec"},
                        {&m_majSource, "MajSource"},
                        {&m_subSource, "SubSource"},
                        {&m_exclude, "Exclude"}});
    // Each has a fallback: no Sequence means no sorting, no DSID means data set 0, no RecNo means
    // the physical record number, and absent texts stay empty.
    citFields.Optional({{&m_sequence, "Sequence"},
                        {&m_citDsid, "DSID"},
                        {&m_citRecNo, "RecNo"},
                        {&m_citRef, "CitRef"},
                        {&m_citMemo, "CitMemo"}});
    CitRef.clear();
    CitMemo.clear();

    m_srcAlias = db.NewTempAlias() + ".";
    db.OpenTable("M", m_srcAlias);
    const TableFields srcFields(db, m_srcAlias);
    m_src = &db.GetTableHandle(m_srcAlias);
    db.SelectTagByHandle(*m_src, "MJByNum");
    srcFields.Required({{&m_majNum, "MAJNUM"},
                        {&m_title, "TITLE"},
                        {&m_type, "TYPE"},
                        {&m_text, "TEXT"},
                        {&m_sPerNo, "SPERNO"},
                        {&m_subjectId, "SUBJECTID"},
                        {&m_compilerId, "COMPILERID"},
                        {&m_editorId, "EDITORID"},
                        {&m_sPerNo2, "SPERNO2"},
                        {&m_fForm, "FFORM"},
                        {&m_sForm, "SFORM"},
                        {&m_bForm, "BFORM"},
                        {&m_info, "INFO"},
                        {&m_custType, "CUSTTYPE"}});
    srcFields.Optional({{&m_srcDsid, "DSID"}, {&m_refId, "REF_ID"}});
}

// Rows of a table without a DSID field all count as data set 0.
bool CTMGCitationLoader::InDataSet(const DbfField& dsid) const {
    return Int(dsid) == m_dsid;
}

CSetLongSequence CTMGCitationLoader::GetCitations(std::string_view ownerType, int32_t ownerNo) {
    CSetLongSequence citations;
    const double key = ownerNo;
    // The seek goes by owner number alone, so the citations of name 7 and event 7 come up together
    // and SType tells them apart.
    for (auto r = m_cit->Seek(key); r == DbfCursor::Found; r = m_cit->SeekNext(key)) {
        if (m_cit->Deleted() || !InDataSet(m_citDsid) || m_sType.Text() != ownerType)
            continue;
        // This overwrites the flag of the current citation; after the call it holds that of the
        // last matching row.
        Excluded = m_exclude.True();
        if (SkipExcluded && Excluded)
            continue;
        // The physical record number is stored because LoadCitation passes it to Go; sRecNo can
        // differ from it.
        citations.Add(static_cast<int32_t>(m_cit->RecNo()), Int(m_sequence));
    }
    if (m_sequence.IsValid())
        citations.SortBySequence();
    return citations;
}

void CTMGCitationLoader::LoadCitationRow() {
    MajSource = Int(m_majSource);
    SubSource = m_subSource.Memo();
    CitRef = m_citRef.IsValid() ? Trimmed(m_citRef) : std::string();
    CitMemo = m_citMemo.IsValid() ? Trimmed(m_citMemo) : std::string();
    Excluded = m_exclude.True();
    sRecNo = m_citRecNo.IsValid() ? Int(m_citRecNo) : static_cast<int32_t>(m_cit->RecNo());
}

void CTMGCitationLoader::LoadSourceRow() {
    MajNum = Int(m_majNum);
    Ref_ID = m_refId.IsValid() ? Int(m_refId) : MajNum;
    Title = Trimmed(m_title);
    Text = Trimmed(m_text);
    Info = Trimmed(m_info);
    FForm = Trimmed(m_fForm);
    sForm = Trimmed(m_sForm);
    BForm = Trimmed(m_bForm);
    sType = Int(m_type);
    CustType = Int(m_custType);
    SPerNo = Int(m_sPerNo);
    SubjectID = Int(m_subjectId);
    CompilerID = Int(m_compilerId);
    EditorID = Int(m_editorId);
    SPerNo2 = Int(m_sPerNo2);
    // Cached templates belong to the previous source; kept, they would be handed out for this one.
    m_cache = {};
}

bool CTMGCitationLoader::LoadCitation(int32_t recNo) {
    // LoadSourceByRefID may have left ByRefID selected, and MajSource would then be sought among
    // source IDs.
    m_db->SelectTagByHandle(*m_src, "MJByNum");
    // Numbers of 0 or less are refused before the cast, which would turn -1 into 4294967295.
    if (recNo <= 0 || !m_cit->Go(static_cast<uint32_t>(recNo)))
        return false;
    LoadCitationRow();
    const double key = MajSource;
    for (auto r = m_src->Seek(key); r == DbfCursor::Found; r = m_src->SeekNext(key)) {
        if (!m_src->Deleted()) {
            LoadSourceRow();
            return true;
        }
    }
    return false;
}

bool CTMGCitationLoader::LoadSourceByRefID(int32_t refId) {
    // Projects without source IDs identify sources by their number.
    m_db->SelectTagByHandle(*m_src, m_refId.IsValid() ? "ByRefID" : "MJByNum");
    const double key = refId;
    for (auto r = m_src->Seek(key); r == DbfCursor::Found; r = m_src->SeekNext(key)) {
        if (m_src->Deleted() || !InDataSet(m_srcDsid))
            continue;
        // The citation fields are reset once a source is found, so a failed search leaves the
        // previous citation and source as they were.
        MajSource = 0;
        SubSource.clear();
        CitRef.clear();
        Excluded = false;
        LoadSourceRow();
        return true;
    }
    return false;
}

void CTMGCitationLoader::GetSourcePeople(std::array<int32_t, 5>& people) const {
    people = {SPerNo, SubjectID, CompilerID, EditorID, SPerNo2};
}

std::string CTMGCitationLoader::GetTemplate(int16_t kind) {
    // kind is an index into the three-element arrays below, so it is checked first.
    if (kind < Footnote || kind > Bibliography)
        return {};
    std::string& cached = m_cache[static_cast<size_t>(kind)];
    // An empty entry means not looked up yet, so a template that proves empty is looked up again
    // on each call.
    if (!cached.empty())
        return cached;
    const std::string& own = kind == Footnote ? FForm : kind == ShortFootnote ? sForm : BForm;
    if (!own.empty()) {
        cached = own;
    } else {
        GetSourceType();
        const size_t k = static_cast<size_t>(kind);
        // The type's custom template goes before its standard one; both were filled for the three
        // kinds by one lookup.
        cached = !m_typeTemplates.Custom[k].empty() ? m_typeTemplates.Custom[k]
                                                    : m_typeTemplates.Standard[k];
    }
    return cached;
}

void CTMGCitationLoader::OpenTypes() {
    m_typeAlias = m_db->NewTempAlias() + ".";
    m_db->OpenTable("A", m_typeAlias);
    const TableFields typeFields(*m_db, m_typeAlias);
    m_types = &m_db->GetTableHandle(m_typeAlias);
    m_db->SelectTagByHandle(*m_types, "BYTYPE");
    typeFields.Required({{&m_ruleSet, "RuleSet"},
                         {&m_name, "Name"},
                         {&m_sourType, "SourType"},
                         {&m_transTo, "Trans_To"},
                         {&m_foot, "Foot"},
                         {&m_short, "Short"},
                         {&m_bib, "Bib"},
                         {&m_custFoot, "CustFoot"},
                         {&m_custShort, "CustShort"},
                         {&m_custBib, "CustBib"},
                         {&m_primary, "Primary"}});
    m_typeDsid = typeFields.Optional("DSID");

    m_defaultCustomType = -1;
    // Takes the first type of rule set 3 marked primary; -1 remains when there is none, and
    // LookUpSourceType then skips that last resort.
    for (bool ok = m_types->Top(); ok; ok = m_types->Skip()) {
        if (TypeRowMatches(3) && m_primary.True()) {
            m_defaultCustomType = Int(m_sourType);
            break;
        }
    }
}

// Not deleted, of the rule set, and in the data set (every row when "A" has no DSID field).
bool CTMGCitationLoader::TypeRowMatches(int32_t ruleSet) const {
    if (m_types->Deleted() || Int(m_ruleSet) != ruleSet)
        return false;
    return !m_typeDsid.IsValid() || Int(m_typeDsid) == m_dsid;
}

void CTMGCitationLoader::LoadTypeTemplates() {
    m_typeTemplates.Standard = {m_foot.Memo(), m_short.Memo(), m_bib.Memo()};
    m_typeTemplates.Custom = {m_custFoot.Memo(), m_custShort.Memo(), m_custBib.Memo()};
}

// On success the cursor stays on the row found, so a caller that passes load as false can read
// Trans_To or Name from it.
bool CTMGCitationLoader::FindTypeByNumber(int32_t number, int32_t ruleSet, bool load) {
    const double key = number;
    for (auto r = m_types->Seek(key); r == DbfCursor::Found; r = m_types->SeekNext(key)) {
        if (TypeRowMatches(ruleSet)) {
            if (load)
                LoadTypeTemplates();
            return true;
        }
    }
    return false;
}

// A walk over the whole table: type names are not indexed.
bool CTMGCitationLoader::FindTypeByName(const std::string& name, int32_t ruleSet, bool load) {
    const CaseMap& caseMap = CaseMap::Instance();
    for (bool ok = m_types->Top(); ok; ok = m_types->Skip()) {
        if (TypeRowMatches(ruleSet) &&
            caseMap.EqualsIgnoreCase(CStrings::Trim(m_name.Text()), name)) {
            if (load)
                LoadTypeTemplates();
            return true;
        }
    }
    return false;
}

void CTMGCitationLoader::GetSourceType() {
    if (!m_types)
        OpenTypes();
    try {
        LookUpSourceType();
    } catch (QVError& e) {
        // Keeps the error number and adds the source and its type numbers to the description, so
        // the failing record can be traced.
        throw QVError(e.Number(),
                      e.Description() + " getting source type for #" + std::to_string(Ref_ID) +
                          ", Source Category=" + std::to_string(m_sourceRule) + ", SType=" +
                          std::to_string(sType) + ", CustType=" + std::to_string(CustType),
                      Utility::ErrorSourceText("CTMGCitationLoader", "GetSourceType", ""));
    }
}

void CTMGCitationLoader::LookUpSourceType() {
    bool found = false;
    if (m_sourceRule == 1) {
        found = FindTypeByNumber(sType, 1, true);
    } else if (m_sourceRule == 2) {
        // The standard type serves to find its translation: if type 5 has Trans_To 12, the
        // templates come from type 12 of rule set 2. The && matters, since m_transTo must be read
        // after the first search has placed the cursor.
        found = FindTypeByNumber(sType, 1, false) && FindTypeByNumber(Int(m_transTo), 2, true);
    } else if (m_sourceRule == 3 && CustType != 0) {
        found = FindTypeByNumber(CustType, 3, true);
    } else if (m_sourceRule == 3) {
        // A source without a custom type takes the custom type named like its standard type
        // or like that type's translation, else the data set's primary custom type.
        int32_t transTo = 0;
        if (FindTypeByNumber(sType, 1, false)) {
            // Read now, because the search by name moves the cursor off this row.
            transTo = Int(m_transTo);
            found = FindTypeByName(std::string(CStrings::Trim(m_name.Text())), 3, true);
        }
        if (!found && FindTypeByNumber(transTo, 2, false))
            found = FindTypeByName(std::string(CStrings::Trim(m_name.Text())), 3, true);
        if (!found && m_defaultCustomType != -1)
            found = FindTypeByNumber(m_defaultCustomType, 3, true);
    }
    if (found)
        return;
    // Clears what the previous source's type left behind. The message goes into Custom, which
    // GetTemplate prefers, so it shows for each kind without a template of its own.
    m_typeTemplates = {};
    if (ReportMissingSourceTypes) {
        const std::string message =
            "Source Type Not Found (Source Category=" + std::to_string(m_sourceRule) +
            ", SType=" + std::to_string(sType) + ", CustType=" + std::to_string(CustType) + ")";
        m_typeTemplates.Custom = {message, message, message};
    }
}
