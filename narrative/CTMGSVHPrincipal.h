#pragma once

#include "foundation/CSetLong.h"
#include "foundation/ProgramIniSettings.h"
#include "narrative/CTMGSVBase.h"
#include "platform/base/RecentSlots.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQVDFile;
class CQVPeopleFilter;
class CTMGSVAge;
class CTMGNameLoader;
class CTMGWitnessList;
class ITMGSentenceHost;

// The sentence-variable handler for people: the principals of a tag, the person whose entry
// is written (the subject), witnesses and people by role, their parents, their ages at the
// tag's date and the pronouns that stand for them.
//
// Names are HTML: the TMG text is escaped, wrapped by the name-part templates and followed by
// the name-end marker. A person other than the subject is linked to their entry at the first
// mention in an entry (or at every mention, by "Names.Name Link").
//
// Privacy: a principal's name is written only when the people filter shows it for the tag's
// group; ages and parents of anybody but the subject only when the filter gives that person
// full details; parents only when the filter shows them as parents.
class CTMGSVHPrincipal : public CTMGSVBase {
public:
    static constexpr int32_t VariableCount = 80;
    static constexpr int32_t NameTemplateCount = 10;

    // The age of a person at a TMG date, whole years or exact; "" when it cannot be given.
    using AgeFunction =
        std::function<std::string(const std::string& date, int32_t person, bool exact)>;

    // Reads the settings; "Names.Subject Role Rule" counts only for projects older than
    // forceSubjectRoleVersion (quorvel.ini, [TMGVersion] ForceSubjectRoleVersion).
    CTMGSVHPrincipal(
        const CQVDFile& sdf, int32_t tmgVersionMajor, std::shared_ptr<CTMGNameLoader> names,
        std::shared_ptr<CTMGPersonLoader> persons, std::shared_ptr<const CQVPeopleFilter> filter,
        int32_t forceSubjectRoleVersion = ProgramIniSettings::DefaultForceSubjectRoleVersion);
    ~CTMGSVHPrincipal() override;

    // ---- ITMGSV
    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "Person Handler"; }
    bool NeedsContext() const override { return true; }
    void Reset() override;
    void SetContext(const CTMGTag* tag, CTMGPersonLoader* person,
                    CTMGWitnessList* witnesses) override;

    // ---- own members
    // A new person entry starts: every name counts as not yet mentioned.
    void ResetNamedPeople() { m_namedPeople = CSetLong(); }
    // The age handler that answers the age variables (its PersonAge), or any other answer.
    void SetAgeHandler(std::shared_ptr<CTMGSVAge> age);
    void SetAgeHandler(AgeFunction age) { m_age = std::move(age); }
    // Index 0 title, 1 prefix, 2 given names, 3 pre-surname, 4 surname, 5 suffix, 6 other name,
    // 7-9 sort parts; "|" marks where the part goes.
    void SetNameTemplates(const std::array<std::string, NameTemplateCount>& templates);
    void SetHost(ITMGSentenceHost* host) { m_host = host; }

    int16_t PronounSubstitution() const { return m_pronounSubstitution; }
    void SetPronounSubstitution(int16_t rule) { m_pronounSubstitution = rule; }
    void SetNameLinkRule(int16_t rule) { m_nameLinkRule = rule; }
    int16_t SubjectRoleRule() const { return m_subjectRoleRule; }
    void SetSubjectRoleRule(int16_t rule) { m_subjectRoleRule = rule; }

    // Name forms of PersonName.
    enum Form : int {
        Full = 0,
        Given = 1,
        FirstGiven = 2,
        Surname = 3,
        PronounOrName = 4,
        Pronoun = 5
    };
    std::string PersonName(const CTMGTag* tag, int32_t person, int form, bool possessive);

private:
    struct Texts;

    std::string Value(const CTMGTag* tag, const std::string& variable, int index, bool conditional,
                      bool pronoun);
    std::string PrincipalName(const CTMGTag* tag, int32_t person, int form, bool possessive);
    int PronounChoice(int32_t person) const;
    std::string NameText(int form, bool firstMention);
    // NameText of the loaded name, from memory when the same name record was formatted in the
    // same form before.
    std::string RememberedNameText(int form, bool wrapped);
    std::string WrappedFullName();
    std::string GenderWord(int32_t person, const std::string& male, const std::string& female,
                           const std::string& other);
    std::string ParentsText(const CTMGTag* tag, int32_t person, bool withCommas, bool fatherOnly,
                            bool motherOnly);
    std::string AgeText(const std::string& date, int32_t person, bool exact, bool conditional);
    std::string PersonAge(const std::string& date, int32_t person, bool exact) const;
    std::string Join(const std::vector<std::string>& items, bool rpar) const;
    std::string PeopleList(const CTMGTag* tag, bool othersOnly);
    std::string OtherWitnesses(const CTMGTag* tag);
    std::string RoleValue(const CTMGTag* tag, const std::string& variable, int index,
                          bool conditional, bool pronoun);
    std::string NameOfNameTag(const CTMGTag* tag);
    CTMGWitnessList* LoadedWitnesses(const CTMGTag* tag);
    // Sex of the subject, or of another person through the shared person loader; false when
    // the person cannot be loaded.
    bool SexOf(int32_t person, std::string& sex);
    bool DetailsShown(int32_t person) const;
    // A person of the person table (the filter knows nobody else).
    bool Known(int32_t person) const;

    std::shared_ptr<CTMGNameLoader> m_names;
    std::shared_ptr<CTMGPersonLoader> m_persons;
    std::shared_ptr<const CQVPeopleFilter> m_filter;
    std::unique_ptr<Texts> m_texts;
    AgeFunction m_age;
    ITMGSentenceHost* m_host = nullptr;

    int32_t m_subject = 0;
    int32_t m_thisPrincipal = 0;
    int32_t m_otherPrincipal = 0;
    CTMGPersonLoader* m_subjectRecord = nullptr;
    CTMGWitnessList* m_witnesses = nullptr;
    CSetLong m_namedPeople;
    int32_t m_lastNamed = -1;
    std::array<std::string, NameTemplateCount> m_templates;

    // The names formatted lately, by their record in the name table and form: the same
    // parents, partners and witnesses are named in the sentences of every relative's entry.
    // A slot holds everything of the name loader's that the text depends on.
    struct FormattedName {
        int32_t RecNo = 0; // 0: an empty slot
        int Form = 0;
        bool Wrapped = false;
        bool MiddleInitialsOnly = false;
        std::string MissingName;
        std::string Text;
    };
    RecentSlots<FormattedName, 1024> m_formattedNames;

    int16_t m_nameLinkRule = 0;
    int16_t m_pronounSubstitution = 0;
    int16_t m_subjectRoleRule = 0;
};
