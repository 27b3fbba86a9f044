#include "pages/CQVRelationshipSubjects.h"

#include "foundation/CFileChoice.h"
#include "foundation/CStringBuilder.h"
#include "foundation/XML_Utilities.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/NarrativeText.h"
#include "pages/CRelationshipSentence.h"
#include "pages/CTMGRelationship.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGTag.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

CQVRelationshipSubjects::CQVRelationshipSubjects() = default;

CQVRelationshipSubjects::~CQVRelationshipSubjects() = default;

int32_t CQVRelationshipSubjects::GetSubjectID(int32_t start, std::string_view text, int32_t& id) {
    id = 0;
    const auto length = static_cast<int32_t>(text.size());
    start = std::max(start, 1);
    std::string digits;
    int64_t value = 0;
    int32_t lastDigit = 0;
    int32_t separator = 0;
    for (int32_t pos = start; pos <= length; ++pos) {
        const char c = text[static_cast<std::size_t>(pos - 1)];
        if (IsDigit(c)) {
            digits += c;
            lastDigit = pos;
            if (value <= std::numeric_limits<int32_t>::max())
                value = value * 10 + (c - '0');
        } else if (c == ';' || c == ',') {
            separator = pos;
            break;
        }
    }
    if (!digits.empty()) {
        if (value == 0 || value > std::numeric_limits<int32_t>::max())
            throw QVError(-1, "Invalid ID number '" + digits + "'", "GetSubjectID");
        id = static_cast<int32_t>(value);
    }
    const int32_t stop = separator ? separator : !digits.empty() ? lastDigit + 1 : start;
    if (stop >= length)
        return length + 1;
    for (int32_t pos = stop + 1; pos <= length; ++pos)
        if (IsDigit(text[static_cast<std::size_t>(pos - 1)]))
            return pos - 1;
    return length + 1;
}

void CQVRelationshipSubjects::HelperObjects_ParseRelationships(const Services& services) {
    m_subjects = CSetLong();
    try {
        const CQVDFile& site = *services.Site;
        const std::string list = site.GetPEValue("rl.enabled", "") == "1"
                                     ? site.GetPEValue("rl.subject-ids", "")
                                     : std::string();
        int32_t id = 0;
        for (int32_t next = GetSubjectID(1, list, id); id >= 1;
             next = GetSubjectID(next + 1, list, id)) {
            const int32_t perNo = services.PersonNumbers->PerNoFromRefID(id);
            if (perNo == 0) {
                if (services.LogError)
                    services.LogError("HelperObjects_ParseRelationships: Invalid Relationship "
                                      "Subject ID value: " +
                                      std::to_string(id));
                continue;
            }
            if (!m_calc)
                PrepareFirstSubject(services);
            if (services.Status)
                services.Status("Calculating ancestors of " + SubjectName(services, perNo, id),
                                true);
            m_calc->SetTarget(perNo);
            m_subjects.Add(perNo);
        }
    } catch (const QVError& error) {
        throw QVError(error.Number(),
                      "Error " + std::to_string(error.Number()) +
                          " parsing Relationships Subject IDs\r\n\r\n" + error.Description(),
                      "ParseRelationships");
    }
}

void CQVRelationshipSubjects::PrepareFirstSubject(const Services& services) {
    auto calc = std::make_unique<CTMGRelationship>();
    calc->Init(*services.DB);
    calc->RefIDOf = [numbers = services.PersonNumbers](int32_t perNo) {
        return numbers->RefIDFromPerNo(perNo);
    };
    const CQVDFile& site = *services.Site;
    CFileChoice defaults =
        CFileChoice::DefaultsIni(services.ProgramFolder, services.UserDataFolder);
    defaults.SetBaseName(site.GetValue("Language.Site Language") + "-relations");
    defaults.SetRequired(true);
    if (!defaults.Found(0) && !defaults.Found(1))
        defaults.SetBaseName("English (U.S.)-relations");
    if (services.Status)
        services.Status("Relationship sentences file=" + defaults.CurrentFilePath(), true);
    auto sentences = std::make_unique<CRelationshipSentence>();
    sentences->Load(defaults.CurrentFilePath());
    sentences->SetDefaultSentence(site.GetValue("Relationship Strings.Default Sentence"));
    m_label = site.GetValue("Relationship Strings.Relationship Label");
    m_labels = site.GetValue("Relationship Strings.Relationships Label");
    m_tag = std::make_unique<CTMGTag>();
    m_tag->ClearForPerson(1);
    // Last, so that a preparation that failed leaves no half-made calculation behind.
    m_sentences = std::move(sentences);
    m_calc = std::move(calc);
}

std::string CQVRelationshipSubjects::SubjectName(const Services& services, int32_t perNo,
                                                 int32_t id) const {
    CTMGNameLoader* names = services.Names;
    if (!names || !names->LoadPrimaryName(perNo))
        return "ID #" + std::to_string(id);
    const bool initials = names->MiddleInitialsOnly;
    names->MiddleInitialsOnly = false;
    std::string name = names->FormatName(0);
    names->MiddleInitialsOnly = initials;
    return services.Format ? services.Format->FormatText(name) : name;
}

void CQVRelationshipSubjects::PersonSection_WriteRelationships(CStringBuilder& builder,
                                                               CTMGPersonLoader& person,
                                                               CTMGSentenceFormat& format) {
    if (!m_calc)
        return;
    std::vector<std::string> sentences;
    for (int32_t i = 0; i < m_subjects.Count(); ++i) {
        const int32_t subject = m_subjects.Item(i);
        if (subject == person.Per_No || !m_calc->FindRelationship(subject, person.Per_No))
            continue;
        const std::string sentence = m_sentences->GetSentence(
            m_calc->TargetGenerations(), m_calc->SubjectGenerations(), person.Sex);
        if (sentence.empty())
            continue;
        m_tag->Per1 = subject;
        m_tag->Per2 = person.Per_No;
        m_tag->Sentence = sentence + "[:NP:]";
        std::string html = format.FormatTag(*m_tag, &person, false);
        html.erase(std::remove(html.begin(), html.end(), NarrativeText::CitationPoint), html.end());
        sentences.push_back(std::move(html));
    }
    if (sentences.empty())
        return;
    builder.OpenElement("list", XML_Utilities::XML_Attribute("pos", "1") + " " +
                                    XML_Utilities::XML_Attribute("t", "rl"));
    builder.Element("v", sentences.size() == 1 ? m_label : m_labels,
                    XML_Utilities::XML_Attribute("t", "label"));
    for (const std::string& sentence : sentences)
        builder.Element("item", sentence);
    builder.CloseElement("list");
}
