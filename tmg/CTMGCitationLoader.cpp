#include "tmg/CTMGCitationLoader.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/Utility.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGDB.h"

namespace {

int32_t Int(const DbfField& field) {
    return field.IsValid() ? static_cast<int32_t>(field.Long()) : 0;
}

std::string Trimmed(const DbfField& field) {
    return std::string(CStrings::Trim(field.Memo()));
}

} // namespace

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
    m_cit = &db.GetTableHandle(m_citAlias);
    db.SelectTagByHandle(*m_cit, "ByRec");
    m_sType = db.GetField(m_citAlias + "SType");
    m_refRec = db.GetField(m_citAlias + "RefRec");
    m_majSource = db.GetField(m_citAlias + "MajSource");
    m_subSource = db.GetField(m_citAlias + "SubSource");
    m_exclude = db.GetField(m_citAlias + "Exclude");
    m_sequence = db.GetFieldIfExists(m_citAlias + "Sequence");
    m_citDsid = db.GetFieldIfExists(m_citAlias + "DSID");
    m_citRecNo = db.GetFieldIfExists(m_citAlias + "RecNo");
    m_citRef = db.GetFieldIfExists(m_citAlias + "CitRef");
    m_citMemo = db.GetFieldIfExists(m_citAlias + "CitMemo");
    CitRef.clear();
    CitMemo.clear();

    m_srcAlias = db.NewTempAlias() + ".";
    db.OpenTable("M", m_srcAlias);
    m_src = &db.GetTableHandle(m_srcAlias);
    db.SelectTagByHandle(*m_src, "MJByNum");
    m_majNum = db.GetField(m_srcAlias + "MAJNUM");
    m_title = db.GetField(m_srcAlias + "TITLE");
    m_type = db.GetField(m_srcAlias + "TYPE");
    m_text = db.GetField(m_srcAlias + "TEXT");
    m_sPerNo = db.GetField(m_srcAlias + "SPERNO");
    m_subjectId = db.GetField(m_srcAlias + "SUBJECTID");
    m_compilerId = db.GetField(m_srcAlias + "COMPILERID");
    m_editorId = db.GetField(m_srcAlias + "EDITORID");
    m_sPerNo2 = db.GetField(m_srcAlias + "SPERNO2");
    m_fForm = db.GetField(m_srcAlias + "FFORM");
    m_sForm = db.GetField(m_srcAlias + "SFORM");
    m_bForm = db.GetField(m_srcAlias + "BFORM");
    m_info = db.GetField(m_srcAlias + "INFO");
    m_custType = db.GetField(m_srcAlias + "CUSTTYPE");
    m_srcDsid = db.GetFieldIfExists(m_srcAlias + "DSID");
    m_refId = db.GetFieldIfExists(m_srcAlias + "REF_ID");
}

// Rows of a table without a DSID field all count as data set 0.
bool CTMGCitationLoader::InDataSet(const DbfField& dsid) const {
    return Int(dsid) == m_dsid;
}

CSetLongSequence CTMGCitationLoader::GetCitations(std::string_view ownerType, int32_t ownerNo) {
    CSetLongSequence citations;
    const double key = ownerNo;
    for (auto r = m_cit->Seek(key); r == DbfCursor::Found; r = m_cit->SeekNext(key)) {
        if (m_cit->Deleted() || !InDataSet(m_citDsid) || m_sType.Text() != ownerType)
            continue;
        Excluded = m_exclude.True();
        if (SkipExcluded && Excluded)
            continue;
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
    m_cache = {};
}

bool CTMGCitationLoader::LoadCitation(int32_t recNo) {
    m_db->SelectTagByHandle(*m_src, "MJByNum");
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
    if (kind < Footnote || kind > Bibliography)
        return {};
    std::string& cached = m_cache[static_cast<size_t>(kind)];
    if (!cached.empty())
        return cached;
    const std::string& own = kind == Footnote ? FForm : kind == ShortFootnote ? sForm : BForm;
    if (!own.empty()) {
        cached = own;
    } else {
        GetSourceType();
        const size_t k = static_cast<size_t>(kind);
        cached = !m_typeTemplates.Custom[k].empty() ? m_typeTemplates.Custom[k]
                                                    : m_typeTemplates.Standard[k];
    }
    return cached;
}

void CTMGCitationLoader::OpenTypes() {
    m_typeAlias = m_db->NewTempAlias() + ".";
    m_db->OpenTable("A", m_typeAlias);
    m_types = &m_db->GetTableHandle(m_typeAlias);
    m_db->SelectTagByHandle(*m_types, "BYTYPE");
    m_ruleSet = m_db->GetField(m_typeAlias + "RuleSet");
    m_name = m_db->GetField(m_typeAlias + "Name");
    m_sourType = m_db->GetField(m_typeAlias + "SourType");
    m_transTo = m_db->GetField(m_typeAlias + "Trans_To");
    m_foot = m_db->GetField(m_typeAlias + "Foot");
    m_short = m_db->GetField(m_typeAlias + "Short");
    m_bib = m_db->GetField(m_typeAlias + "Bib");
    m_custFoot = m_db->GetField(m_typeAlias + "CustFoot");
    m_custShort = m_db->GetField(m_typeAlias + "CustShort");
    m_custBib = m_db->GetField(m_typeAlias + "CustBib");
    m_primary = m_db->GetField(m_typeAlias + "Primary");
    m_typeDsid = m_db->GetFieldIfExists(m_typeAlias + "DSID");

    m_defaultCustomType = -1;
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
        found = FindTypeByNumber(sType, 1, false) && FindTypeByNumber(Int(m_transTo), 2, true);
    } else if (m_sourceRule == 3 && CustType != 0) {
        found = FindTypeByNumber(CustType, 3, true);
    } else if (m_sourceRule == 3) {
        // A source without a custom type takes the custom type named like its standard type
        // or like that type's translation, else the data set's primary custom type.
        int32_t transTo = 0;
        if (FindTypeByNumber(sType, 1, false)) {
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
    m_typeTemplates = {};
    if (ReportMissingSourceTypes) {
        const std::string message =
            "Source Type Not Found (Source Category=" + std::to_string(m_sourceRule) +
            ", SType=" + std::to_string(sType) + ", CustType=" + std::to_string(CustType) + ")";
        m_typeTemplates.Custom = {message, message, message};
    }
}
