#pragma once

#include "foundation/CSetLongSequence.h"
#include "platform/xbase/DbfField.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CTMGDB;
class DbfCursor;

// Reader of TMG's citations (table "S"), sources ("M") and source types ("A"): the citations of
// an owner record in TMG's order, one citation with its source, a source by its ID, and the
// footnote, short-footnote and bibliography templates of the current source, chosen by the
// project's source-category rule. Templates are handed out as stored; expanding them is the
// sentence engine's work.
//
// One current citation and one current source at a time, in the public fields. Templates are
// cached per source, so a page citing one source many times looks its type up once per kind.
class CTMGCitationLoader {
public:
    CTMGCitationLoader() = default;
    ~CTMGCitationLoader();
    CTMGCitationLoader(const CTMGCitationLoader&) = delete;
    CTMGCitationLoader& operator=(const CTMGCitationLoader&) = delete;

    // Template kinds of GetTemplate.
    enum TemplateKind : int16_t { Footnote = 0, ShortFootnote = 1, Bibliography = 2 };

    // The current citation.
    int32_t MajSource = 0;
    std::string SubSource; // the citation detail, whole and untrimmed
    std::string CitRef;
    std::string CitMemo;
    bool Excluded = false;
    int32_t sRecNo = 0;

    // The current source.
    int32_t MajNum = 0;
    int32_t Ref_ID = 0;
    std::string Title;
    std::string Text;
    std::string Info;
    std::string FForm, sForm, BForm; // the source's own templates
    int32_t sType = 0;               // its type in rule set 1
    int32_t CustType = 0;            // its type in rule set 3, 0 when none
    int32_t SPerNo = 0, SubjectID = 0, CompilerID = 0, EditorID = 0, SPerNo2 = 0;

    // Settings.
    bool SkipExcluded = false;
    bool ReportMissingSourceTypes = false;

    // Opens "S" and "M"; a missing table or required field is the database's error.
    void OpenTable(CTMGDB& db);
    // The record numbers of the citations of an owner ("N" name, "E" event, "F" parent-child
    // relationship) in the data set, each with its sequence value, in TMG's order.
    CSetLongSequence GetCitations(std::string_view ownerType, int32_t ownerNo);
    // Makes the citation and its source current; false when either is missing (the citation
    // stays loaded when only its source is missing).
    bool LoadCitation(int32_t recNo);
    // Makes the source with that ID in the data set current, clearing the citation.
    bool LoadSourceByRefID(int32_t refId);
    // SPerNo, SubjectID, CompilerID, EditorID and SPerNo2 of the current source.
    void GetSourcePeople(std::array<int32_t, 5>& people) const;
    // The current source's template of a kind; "" for any other kind.
    std::string GetTemplate(int16_t kind);

private:
    struct Templates {
        std::array<std::string, 3> Standard; // Foot, Short, Bib
        std::array<std::string, 3> Custom;   // CustFoot, CustShort, CustBib
    };

    bool InDataSet(const DbfField& dsid) const;
    void LoadCitationRow();
    void LoadSourceRow();
    void OpenTypes();
    void GetSourceType();
    void LookUpSourceType();
    bool FindTypeByNumber(int32_t number, int32_t ruleSet, bool load);
    bool FindTypeByName(const std::string& name, int32_t ruleSet, bool load);
    bool TypeRowMatches(int32_t ruleSet) const;
    void LoadTypeTemplates();

    CTMGDB* m_db = nullptr;
    int32_t m_dsid = 0;
    int16_t m_sourceRule = 0;

    std::string m_citAlias;
    DbfCursor* m_cit = nullptr;
    DbfField m_sType, m_refRec, m_majSource, m_subSource, m_exclude;
    DbfField m_sequence, m_citDsid, m_citRecNo, m_citRef, m_citMemo;

    std::string m_srcAlias;
    DbfCursor* m_src = nullptr;
    DbfField m_majNum, m_title, m_type, m_text, m_sPerNo, m_subjectId, m_compilerId, m_editorId;
    DbfField m_sPerNo2, m_fForm, m_sForm, m_bForm, m_info, m_custType, m_srcDsid, m_refId;

    std::string m_typeAlias;
    DbfCursor* m_types = nullptr;
    DbfField m_ruleSet, m_name, m_sourType, m_transTo, m_foot, m_short, m_bib;
    DbfField m_custFoot, m_custShort, m_custBib, m_primary, m_typeDsid;
    int32_t m_defaultCustomType = -1;

    Templates m_typeTemplates;
    std::array<std::string, 3> m_cache;
};
