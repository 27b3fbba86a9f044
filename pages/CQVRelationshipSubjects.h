#pragma once

#include "foundation/CSetLong.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CQVDFile;
class CTMGRelationship;
class CRelationshipSentence;
class CStringBuilder;
class CTMGDB;
class CTMGNameLoader;
class CTMGPersonLoader;
class CTMGPersonNumbers;
class CTMGSentenceFormat;
class CTMGTag;

// The relationship subjects of a site: the people to whom every person entry states its
// relationship in a sentence. A build reads the subjects' ID list of the "rl" section once,
// prepares the ancestors of each valid subject and the sentences of the site's language; each
// entry then gets one sentence per subject it is related to.
class CQVRelationshipSubjects {
public:
    // What the preparation reads and where it reports.
    struct Services {
        const CQVDFile* Site = nullptr;
        CTMGDB* DB = nullptr;
        CTMGPersonNumbers* PersonNumbers = nullptr;
        CTMGNameLoader* Names = nullptr;
        CTMGSentenceFormat* Format = nullptr;
        std::string ProgramFolder;  // with a trailing "/"
        std::string UserDataFolder; // with a trailing "/", or ""
        // A numbered error of the build log.
        std::function<void(const std::string&)> LogError;
        // Status_Show(text, logIt).
        std::function<void(const std::string&, bool)> Status;
    };

    CQVRelationshipSubjects();
    ~CQVRelationshipSubjects();
    CQVRelationshipSubjects(const CQVRelationshipSubjects&) = delete;
    CQVRelationshipSubjects& operator=(const CQVRelationshipSubjects&) = delete;

    // Reads one ID number of a list from the 1-based start position: digits are gathered up to
    // a ";" or "," (other characters are passed over), id gets their value (0 when there were
    // none). Returns the position from which the next call should start, less one. Digits of
    // value 0 or beyond a 32-bit number raise error -1 "Invalid ID number '...'".
    static int32_t GetSubjectID(int32_t start, std::string_view text, int32_t& id);

    // Reads the subjects of the site's "rl" section (when it is enabled), checks each against
    // the data set and prepares the valid ones. An ID not in the data set is logged and left
    // out; any failure ends the preparation with error "Error N parsing Relationships Subject
    // IDs".
    void HelperObjects_ParseRelationships(const Services& services);

    // Writes the relationship list of the person (a "list" element with t="rl"), or nothing
    // when he is related to no subject other than himself.
    void PersonSection_WriteRelationships(CStringBuilder& builder, CTMGPersonLoader& person,
                                          CTMGSentenceFormat& format);

    // Person numbers of the valid subjects, in list order.
    const CSetLong& RelationshipSubjects() const { return m_subjects; }
    CTMGRelationship* RelationshipCalc() { return m_calc.get(); }

private:
    void PrepareFirstSubject(const Services& services);
    std::string SubjectName(const Services& services, int32_t perNo, int32_t id) const;

    CSetLong m_subjects;
    // Set together by the first subject's preparation, or not at all.
    std::unique_ptr<CTMGRelationship> m_calc;
    std::unique_ptr<CRelationshipSentence> m_sentences;
    std::unique_ptr<CTMGTag> m_tag;
    std::string m_label;
    std::string m_labels;
};
