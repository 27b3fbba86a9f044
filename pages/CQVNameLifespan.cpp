#include "pages/CQVNameLifespan.h"

#include "foundation/CStrings.h"
#include "narrative/CQVPeopleFilter.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPersonLoader.h"

#include <algorithm>
#include <utility>

CQVNameLifespan::CQVNameLifespan(Services services, std::string bornLabel, std::string diedLabel)
    : m_services(std::move(services)), m_bornLabel(std::move(bornLabel)),
      m_diedLabel(std::move(diedLabel)) {
    Reset();
}

void CQVNameLifespan::Reset() {
    ShowTip = true;
    TipInMarkup = true;
    DateClass = "cdt";
    IconLocation = 0;
    LifespanSeparator = " ";
    TextBeforeName.clear();
    TextAfterName.clear();
}

void CQVNameLifespan::ClearTexts() {
    EventDate.clear();
    EventLabel.clear();
    TextBeforeName.clear();
    TextAfterName.clear();
}

std::string CQVNameLifespan::Dates(const CTMGDate& formatter) const {
    const CTMGPersonLoader& person = *m_services.Persons;
    if (EventDate.empty())
        return DatesAsPageText(
            formatter.FormatLifespan(m_bornLabel, person.PBirth, m_diedLabel, person.PDeath));
    const std::array<std::string, 3> labels = {m_bornLabel, EventLabel, m_diedLabel};
    const std::array<std::string, 3> values = {person.PBirth, EventDate, person.PDeath};
    return DatesAsPageText(formatter.FormatDateList(labels, values, values.size()));
}

std::string CQVNameLifespan::DatesAsPageText(const std::string& dates) const {
    // A date may be the project's free text: it is page text, never markup. Only the line
    // breaks the formatter put between the dates stay markup.
    const CStrings strings;
    const std::string text = strings.HTMLText(dates);
    const std::string& lineBreak = m_services.LineBreak;
    if (lineBreak.empty())
        return text;
    return strings.Replace(text, strings.HTMLText(lineBreak), lineBreak);
}

std::string CQVNameLifespan::WithTooltip(std::string html, std::size_t linkStart,
                                         const std::string& tip, bool linked) {
    // The icons before the name may be links of their own: the title belongs on the name's.
    const std::size_t anchor = linked ? html.find("<a ", linkStart) : std::string::npos;
    if (anchor != std::string::npos)
        return html.replace(anchor, 3, "<a title=\"" + tip + "\" ");
    return "<span title=\"" + tip + "\">" + html + "</span>";
}

std::string CQVNameLifespan::GetNameHtml(const std::string& name, const std::string& tipName,
                                         int32_t personNo, int32_t& context) {
    TipText.clear();
    std::array<std::string, 2> icons;
    if (IconLocation != 0 && m_services.FlagIcons)
        m_services.FlagIcons(icons, IconLocation);

    std::string html = icons[0] + TextBeforeName;
    const std::size_t linkStart = html.size();
    html += m_services.PersonPageLink ? m_services.PersonPageLink(personNo, name) : name;
    html += TextAfterName;
    if (!icons[1].empty())
        html += "&nbsp;&nbsp; " + icons[1];

    std::string tip = ShowTip ? tipName : std::string();
    CTMGPersonLoader& person = *m_services.Persons;
    // A person the loader cannot find has no dates: the loader would still hold the last
    // person's.
    if (m_services.Filter->ShowName(personNo, context) && person.LoadPerson(personNo)) {
        const std::string boxDates = BoxDateFormatter && BoxDateFormatter->LifespanOption() != 0
                                         ? Dates(*BoxDateFormatter)
                                         : std::string();
        if (!boxDates.empty()) {
            const bool sameLine = BoxDateFormatter->LifespanOption() == 1;
            html += sameLine ? LifespanSeparator : m_services.LineBreak;
            html += DateClass.empty() ? boxDates
                                      : "<span class=\"" + DateClass + "\">" + boxDates + "</span>";
        }
        if (ShowTip && TipDates && TipDateFormatter) {
            const std::string tipDates = Dates(*TipDateFormatter);
            if (!tipDates.empty())
                tip = (tip.empty() ? name : tip) + ", " + tipDates;
        }
    }

    if (!ShowTip || tip.empty())
        return html;
    std::replace(tip.begin(), tip.end(), '"', '\'');
    if (!TipInMarkup) {
        TipText = tip;
        return html;
    }
    return WithTooltip(std::move(html), linkStart, tip, m_services.Filter->IsIncluded(personNo));
}
