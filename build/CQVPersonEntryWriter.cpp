#include "build/CQVPersonEntryWriter.h"

#include "build/CQVBasicSentenceValues.h"
#include "build/CQVPersonPageLinks.h"
#include "build/CQVSiteSearch.h"
#include "build/IPersonPageFilter.h"
#include "foundation/Utility.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/CTMGSentences.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <numeric>

namespace {

// Closes an element when an error passes, so the page document stays well-formed.
class ElementGuard {
public:
    ElementGuard(CStringBuilder& page, std::string name, const std::string& attributes = {})
        : m_page(page), m_name(std::move(name)) {
        m_page.OpenElement(m_name, attributes);
    }
    ~ElementGuard() { m_page.CloseElement(m_name); }
    ElementGuard(const ElementGuard&) = delete;
    ElementGuard& operator=(const ElementGuard&) = delete;

private:
    CStringBuilder& m_page;
    std::string m_name;
};

// Markers the sentence engine leaves (citation points and the like) are not page text.
std::string WithoutMarkers(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return static_cast<unsigned char>(c) <= 6; }),
               text.end());
    return text;
}

} // namespace

CQVPersonEntryWriter::CQVPersonEntryWriter(Sources sources, Words words, Options options)
    : m_s(sources), m_words(std::move(words)), m_options(std::move(options)) {}

CQVPersonEntryWriter::~CQVPersonEntryWriter() = default;

std::string CQVPersonEntryWriter::Attribute(const std::string& name, const std::string& value) {
    // Values come from settings as well as numbers: one quote or ampersand must not break
    // the page document.
    std::string text = name + "=\"";
    for (char c : value) {
        switch (c) {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        case '"':
            text += "&quot;";
            break;
        default:
            text += c;
        }
    }
    return text + "\"";
}

std::string CQVPersonEntryWriter::TagGroupWord(int32_t group) {
    static const char* const words[] = {"",         "name",     "father",  "mother",  "birth",
                                        "death",    "marriage", "divorce", "history", "burial",
                                        "location", "other",    "parent"};
    if (group >= 1 && group <= 12)
        return words[group];
    return "other";
}

std::string CQVPersonEntryWriter::Gender(const std::string& sex) const {
    if (sex == "M")
        return m_words.Male;
    if (sex == "F")
        return m_words.Female;
    return m_words.Unknown;
}

std::string CQVPersonEntryWriter::FormattedName(int32_t perNo) {
    if (!m_s.Names->LoadPrimaryName(perNo))
        return {};
    return NarrativeText::EscapeText(m_s.Names->FormatName(0));
}

void CQVPersonEntryWriter::XML_WritePersonEntry() {
    const int32_t refId = m_s.Subject->Ref_ID;
    try {
        XML_WritePersonElement();
    } catch (const QVError& error) {
        if (LogError)
            LogError("Error writing person entry for ID# " + std::to_string(refId) + ":\r\n" +
                     error.Source() + " " + error.Description());
    } catch (const std::exception& error) {
        if (LogError)
            LogError("Error writing person entry for ID# " + std::to_string(refId) + ":\r\n" +
                     error.what());
    }
}

void CQVPersonEntryWriter::XML_WritePersonElement() {
    CStringBuilder& page = *m_s.Page;
    CTMGPersonLoader& subject = *m_s.Subject;
    const bool searching = m_s.Search && m_s.Search->Enabled();
    if (searching)
        m_s.Search->StartPerson(subject.Ref_ID);
    if (m_s.BasicValues)
        m_s.BasicValues->Subject = subject.Per_No;
    page.Append("\r\n");
    {
        ElementGuard ppe(page, "ppe");
        if (WriteSections)
            WriteSections();
        WriteSubjectName();
        if (m_s.SubjectDate && m_s.SubjectDate->LifespanOption() != 0)
            XML_WriteLifespan(subject, *m_s.SubjectDate, IPersonPageFilter::PrincipalBdb);
        if (m_s.Filter->ShowName(subject.Per_No, IPersonPageFilter::ChildName) &&
            m_options.PsSectionOn)
            WriteParents();
        // The events of people whose details are limited are not shown.
        if (m_s.Filter->HasFullDetails(subject.Per_No))
            WriteEvents();
        if (m_options.PedigreeEnabled && m_options.OutputFormat == 0) {
            ElementGuard dp(page, "dp", Attribute("ext", m_options.PageSuffix));
            if (m_options.PedigreeShowIcon)
                page.Element("dp-icon", "");
            if (m_options.PedigreeShowText && !m_words.PedigreeButtonText.empty())
                page.Element("dp-text", m_words.PedigreeButtonText);
        }
    }
    if (!searching)
        return;
    if (m_s.Search->Parents() &&
        m_s.Filter->ShowName(subject.Per_No, IPersonPageFilter::ChildName)) {
        if (subject.Father > 0 &&
            m_s.Filter->ShowName(subject.Father, IPersonPageFilter::ParentName))
            m_s.Search->AddParent(false, subject.Father);
        if (subject.Mother > 0 &&
            m_s.Filter->ShowName(subject.Mother, IPersonPageFilter::ParentName))
            m_s.Search->AddParent(true, subject.Mother);
    }
    m_s.Search->WriteRecord(subject, IPersonPageFilter::PrincipalBdb);
    if (WriteSearchText)
        WriteSearchText(m_s.Search->Output().Text());
    m_s.Search->Output().Clear();
}

void CQVPersonEntryWriter::WriteSubjectName() {
    CStringBuilder& page = *m_s.Page;
    CTMGPersonLoader& subject = *m_s.Subject;
    const std::string attributes = Attribute("id", std::to_string(subject.Ref_ID)) + " " +
                                   Attribute("g", Utility::NormalizeSex(subject.Sex));
    ElementGuard pref(page, "pref", attributes);
    page.Element("n", FormattedName(subject.Per_No));
    page.Element("gender", Gender(subject.Sex));
    // The names of the person feed the search data: the primary name first.
    if (m_s.Search && m_s.Search->Enabled()) {
        CTMGNameLoader& names = *m_s.Names;
        names.SeekPerson(subject.Per_No);
        while (names.NextForPerson()) {
            if (names.Primary)
                m_s.Search->AddName(names, 0, true);
            else if (m_s.Search->NonPrimaryNames())
                m_s.Search->AddName(names, 0, false);
        }
    }
}

void CQVPersonEntryWriter::XML_WriteLifespan(CTMGPersonLoader& person, const CTMGDate& date,
                                             int32_t nameContext) {
    if (date.LifespanOption() == 0 || !m_s.Filter->ShowName(person.Per_No, nameContext))
        return;
    const std::string text =
        date.FormatLifespan(m_words.Born, person.PBirth, m_words.Died, person.PDeath);
    if (!text.empty())
        m_s.Page->Element("lifespan", text);
}

void CQVPersonEntryWriter::WriteParents() {
    const int32_t father = m_s.Subject->Father;
    const int32_t mother = m_s.Subject->Mother;
    if (father > 0 && m_s.Filter->ShowName(father, IPersonPageFilter::ParentName))
        WriteParent(father, "00002", m_words.Father);
    if (mother > 0 && m_s.Filter->ShowName(mother, IPersonPageFilter::ParentName))
        WriteParent(mother, "00003", m_words.Mother);
}

void CQVPersonEntryWriter::WriteParent(int32_t perNo, const char* ahnentafel,
                                       const std::string& label) {
    CStringBuilder& page = *m_s.Page;
    ElementGuard parent(page, "parent", Attribute("ahn", ahnentafel) + " " + Attribute("p", "1"));
    page.Element("v", label, Attribute("t", "label"));
    CTMGPersonLoader& other = *m_s.Others;
    if (!other.LoadPerson(perNo))
        return;
    const std::string name = FormattedName(perNo);
    if (!name.empty()) {
        ElementGuard pref(page, "pref",
                          Attribute("p", "0") + " " +
                              Attribute("id", std::to_string(other.Ref_ID)));
        page.Element("n", name);
        const std::string href = m_s.Links->PersonPage_HREF(perNo);
        if (!href.empty())
            page.Element("href", href);
        page.Element("gender", Gender(other.Sex));
    }
    if (m_s.ParentDate)
        XML_WriteLifespan(other, *m_s.ParentDate, IPersonPageFilter::ParentLife);
}

std::string CQVPersonEntryWriter::SentenceOf(CTMGTag& tag) {
    if (tag.Sentence.find("[L=") != std::string::npos) {
        // A witness's own sentence memo: the site's language, else its first language.
        CTMGSentences memo;
        memo.LoadSentences(tag.Sentence, "", "");
        auto byRole = memo.GetSentencesByRole(m_options.SentenceLanguage);
        if (byRole.empty() && !memo.Languages.empty())
            byRole = memo.GetSentencesByRole(memo.Languages.front().Language);
        tag.Sentence = byRole.empty() ? std::string() : byRole.front().second;
    }
    if (tag.Sentence.empty()) {
        auto found = m_sentences.find(tag.TagTType);
        if (found == m_sentences.end()) {
            CTMGSentences memo;
            memo.LoadSentences(m_s.TagTypes->GetSentence(tag.TagTType), "", "");
            auto byRole = memo.GetSentencesByRole(m_options.SentenceLanguage);
            if (byRole.empty() && !memo.Languages.empty())
                byRole = memo.GetSentencesByRole(memo.Languages.front().Language);
            found = m_sentences.emplace(tag.TagTType, std::move(byRole)).first;
        }
        const auto& byRole = found->second;
        const std::string role = NarrativeText::AsciiUpper(tag.Role);
        auto match = std::find_if(byRole.begin(), byRole.end(),
                                  [&](const auto& entry) { return entry.first == role; });
        if (match != byRole.end())
            tag.Sentence = match->second;
        else if (!byRole.empty())
            tag.Sentence = tag.Witness && byRole.size() > 1 ? byRole[1].second : byRole[0].second;
    }
    if (tag.Sentence.empty())
        return {};
    return WithoutMarkers(m_s.Sentences->FormatTag(tag, m_s.Subject, false));
}

void CQVPersonEntryWriter::WriteEvents() {
    CTMGEventLoader& events = *m_s.Events;
    const int32_t perNo = m_s.Subject->Per_No;
    std::size_t count = 0;
    events.SeekWitnesses("EvByPer", perNo);
    while (events.NextWitness()) {
        if (m_s.TagTypes->IsExcluded(events.EType))
            continue;
        if (count == m_tags.size())
            m_tags.push_back(std::make_unique<CTMGTag>());
        CTMGTag& tag = *m_tags[count++];
        tag.FieldsFromEventXML(events, *m_s.TagTypes, m_words.Principal, m_words.Witness);
        tag.Sentence = events.WSentence;
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::string> keys(count);
    for (std::size_t i = 0; i < count; ++i)
        keys[i] = m_tags[i]->SortKeyByGroup();
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    CStringBuilder& page = *m_s.Page;
    const std::string groupId = m_options.BodyGroupId;
    ElementGuard groups(page, "tag-groups",
                        Attribute("t", "body") + " " + Attribute("id", groupId) + " " +
                            Attribute("pe", count == 0 ? "1" : "0"));
    if (count == 0)
        return;
    ElementGuard group(page, "tag-group", Attribute("t", "body") + " " + Attribute("gid", groupId));
    for (std::size_t index : order) {
        CTMGTag& tag = *m_tags[index];
        const std::string sentence = SentenceOf(tag);
        if (sentence.empty())
            continue;
        ElementGuard element(page, "tag",
                             Attribute("t", TagGroupWord(tag.TagGroup)) + " " +
                                 Attribute("p", tag.Primary ? "1" : "0") + " " +
                                 Attribute("w", tag.Witness ? "1" : "0"));
        page.Element("v", sentence, Attribute("t", "sentence"));
    }
}
