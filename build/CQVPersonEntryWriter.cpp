#include "build/CQVPersonEntryWriter.h"

#include "build/CQVEventList.h"
#include "build/CQVEventSentences.h"
#include "build/CQVPersonPageLinks.h"
#include "build/CQVSiteSearch.h"
#include "build/CQVTagGroupWriter.h"
#include "build/IPersonPageFilter.h"
#include "foundation/CSetLong.h"
#include "foundation/Utility.h"
#include "narrative/CQVCitations.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceLoader.h"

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
        // Footnotes number from 1 in each entry and link to anchors of this person.
        if (m_s.Citations)
            m_s.Citations->ResetForID(refId);
        if (m_s.EventList)
            m_s.EventList->Events_Clear();
        if (m_s.PlacesShown)
            *m_s.PlacesShown = CSetLong();
        FormatContext = 1;
        if (m_s.Sentences) {
            m_s.Sentences->Citations = m_s.Citations;
            m_s.Sentences->CurrentPerson = m_s.Subject->Per_No;
            m_s.Sentences->CurrentRefID = refId;
        }
        if (m_s.TagGroups) {
            m_s.TagGroups->Citations = m_s.Citations;
            m_s.TagGroups->CurrentRefID = refId;
        }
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
        if (m_s.TagGroups)
            m_s.TagGroups->XML_WriteTagGroups();
        if (m_options.PedigreeEnabled && m_options.OutputFormat == 0) {
            ElementGuard dp(page, "dp", Attribute("ext", m_options.PageSuffix));
            if (m_options.PedigreeShowIcon)
                page.Element("dp-icon", "");
            if (m_options.PedigreeShowText && !m_words.PedigreeButtonText.empty())
                page.Element("dp-text", m_words.PedigreeButtonText);
        }
        XML_WriteCitations();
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

void CQVPersonEntryWriter::XML_WriteCitations() {
    if (!m_s.Citations)
        return;
    CQVCitations& citations = *m_s.Citations;
    CStringBuilder& page = *m_s.Page;
    const int32_t refId = m_s.Subject->Ref_ID;
    const std::string person = refId >= 1 ? " " + Attribute("p", std::to_string(refId)) : "";
    // Places inside footnotes are written in full.
    const int16_t savedContext = FormatContext;
    const bool savedOmitted = m_s.Places && m_s.Places->PartsOmitted();
    struct Restore {
        CQVPersonEntryWriter& writer;
        CTMGPlaceLoader* places;
        int16_t context;
        bool omitted;
        ~Restore() {
            writer.FormatContext = context;
            if (places)
                places->SetPartsOmitted(omitted);
        }
    } restore{*this, m_s.Places, savedContext, savedOmitted};
    FormatContext = 2;
    if (m_s.Places)
        m_s.Places->SetPartsOmitted(false);
    for (int32_t k = 0; k < citations.Count(); ++k) {
        const std::string number = Attribute("n", std::to_string(k + 1));
        if (m_options.OutputFormat == 1) {
            page.Element("cit", citations.CitationText(k), number);
            continue;
        }
        // The footnote text is the element's whole content.
        page.Element("cit", citations.CitationText(k), number + person);
    }
}
