/*
 * Builds the markup of a person's name, with link, icons, generation number, lifespan and tooltip.
 * GetBoxHtml formats a chart box name from the person's primary name and passes it to GetNameHtml,
 * which also takes names finished elsewhere. The options and texts are members that stay set
 * between calls, so they must be right before a name is asked for. Dates are added only for a
 * person whom the filter shows and the loader finds.
 */
#include "pages/CQVNameLifespan.h"

#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/XML_Utilities.h"
#include "narrative/CQVPeopleFilter.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/TMG_Utilities.h"

#include <algorithm>
#include <utility>

CQVNameLifespan::CQVNameLifespan(Services services, std::string bornLabel, std::string diedLabel)
    : m_services(std::move(services)), m_bornLabel(std::move(bornLabel)),
      m_diedLabel(std::move(diedLabel)) {
    Reset();
}

// Puts back only what is listed here: the name option, the date formatters and the event texts
// keep their values.
void CQVNameLifespan::Reset() {
    ShowTip = true;
    TipInMarkup = true;
    DateClass = "cdt";
    IconLocation = 0;
    LifespanSeparator = " ";
    TextBeforeName.clear();
    TextAfterName.clear();
}

// With EventDate empty, Dates goes back to the form with birth and death alone.
void CQVNameLifespan::ClearTexts() {
    EventDate.clear();
    EventLabel.clear();
    TextBeforeName.clear();
    TextAfterName.clear();
}

void CQVNameLifespan::SetChartOptions(XmlNode element) {
    const CStrings strings;
    const auto text = [element](std::string_view name) {
        return XML_Utilities::XML_GetText(element, name, "");
    };
    // The place in the list is the number GetBoxHtml switches on: 0 full name, 1 middle initials,
    // 2 surname. The order of the texts must therefore not change.
    NameOption = static_cast<int16_t>(strings.ListIndex(
        "Full Name||Name (Middle Initials)||Surname Only", text("name-option"), 0));
    // Either formatter may be null, and GetNameHtml then leaves out its dates.
    BoxDateFormatter = m_services.ChartBoxDate;
    TipDateFormatter = m_services.ChartTipDate;
    const int boxOption = strings.ListIndex("No lifespan in box||Lifespan on subject line||"
                                            "Lifespan on second line||Dates on separate lines",
                                            text("box-lifespan-option"), 0);
    const std::string boxFormat = text("box-date-format");
    // With dates in the box, an empty tip format or one equal to the box format turns the
    // tooltip's dates off.
    const std::string tipFormat = text("tip-date-format");
    if (BoxDateFormatter) {
        BoxDateFormatter->SetLifespanOption(boxOption);
        BoxDateFormatter->SetLifespanFormat(strings.ListIndex(
            "bbb date, ddd date||(date - date)||(date-date)", text("box-lifespan-format"), 0));
        BoxDateFormatter->CompileDateTemplate(boxFormat);
    }
    if (TipDateFormatter) {
        // The tooltip keeps one fixed layout, whatever is chosen for the box.
        TipDateFormatter->SetLifespanOption(1);
        TipDateFormatter->SetLifespanFormat(0);
        TipDateFormatter->CompileDateTemplate(tipFormat);
    }
    // Dates the box already shows go into the tooltip only in another form.
    TipDates = boxOption == 0 || (!tipFormat.empty() && tipFormat != boxFormat);
}

// Puts the number after the whole name (1), after the given names (2) or before the name (3). With
// omit the chosen text is emptied, so a number left from an earlier person does not show; position
// 0 changes nothing.
void CQVNameLifespan::GenerationNumber(int32_t position, int32_t generation, bool omit) {
    if (position == 0)
        return;
    const std::string text =
        omit ? std::string() : "<sup class=\"cgn\">" + std::to_string(generation) + "</sup>";
    if (position == 1)
        TextAfterName = text;
    else if (position == 2)
        TextAfterGiven = text;
    else if (position == 3)
        TextBeforeName = text;
}

std::string CQVNameLifespan::GetBoxHtml(int32_t personNo, int32_t& context) {
    CTMGNameLoader& names = *m_services.Names;
    if (!names.LoadPrimaryName(personNo))
        return "";
    // The loader is shared and may still have this on from an earlier box, which would shorten the
    // full name meant for the tooltip.
    names.MiddleInitialsOnly = false;
    const std::string fullName = names.FormatName(0);

    // The name is the project's text; only the text after the given names is markup.
    const CStrings strings;
    // Escapes the name part by part, so that the number added after the given names stays markup.
    const CTMGStyleFormatter::Escape escape = [&strings](std::string_view part) {
        return strings.HTMLText(part);
    };
    CTMGNameLoader::Parts wraps;
    if (!TextAfterGiven.empty())
        wraps[CTMGNameLoader::PartGiven] = "|" + TextAfterGiven;
    std::string boxName;
    switch (NameOption) {
    case 0:
        boxName = names.FormatNameWraps(wraps, 0, escape);
        break;
    case 1:
        names.MiddleInitialsOnly = true;
        boxName = names.FormatNameWraps(wraps, 0, escape);
        break;
    case 2:
        // Goes without the wraps, so a number meant to follow the given names does not appear
        // here.
        boxName = strings.HTMLText(names.Surname());
        break;
    default:
        break;
    }
    // The box text is compared while still in escaped form, before the memo formatting below. A
    // tooltip name is given only when they differ, as when initials replace middle names or a
    // number was inserted.
    const std::string tipName =
        boxName == strings.HTMLText(fullName) ? "" : TMG_Utilities::StripMemoCodes(fullName);
    if (m_services.FormatMemo)
        boxName = m_services.FormatMemo(boxName);
    return GetNameHtml(boxName, tipName, personNo, context);
}

// Takes the dates of whichever person the loader holds, so that person must have been loaded just
// before, as GetNameHtml does.
std::string CQVNameLifespan::Dates(const CTMGDate& formatter) const {
    const CTMGPersonLoader& person = *m_services.Persons;
    if (EventDate.empty())
        return DatesAsPageText(
            formatter.FormatLifespan(m_bornLabel, person.PBirth, m_diedLabel, person.PDeath));
    return DatesAsPageText(formatter.FormatLifespanWithEvent(
        m_bornLabel, person.PBirth, EventLabel, EventDate, m_diedLabel, person.PDeath));
}

std::string CQVNameLifespan::DatesAsPageText(const std::string& dates) const {
    // A date may be the project's free text: it is page text, never markup. Only the line
    // breaks the formatter put between the dates stay markup.
    const CStrings strings;
    const std::string text = strings.HTMLText(dates);
    const std::string& lineBreak = m_services.LineBreak;
    if (lineBreak.empty())
        return text;
    // The escaping has changed the breaks as well, so they are looked up in their escaped form and
    // turned back.
    return strings.Replace(text, strings.HTMLText(lineBreak), lineBreak);
}

std::string CQVNameLifespan::WithTooltip(std::string html, std::size_t linkStart,
                                         const std::string& tip, bool linked) {
    // The tip holds names and dates from the project: an attribute value, never markup.
    const std::string title = modQuorvel::HTMLAttribute("title", tip, true);
    // The icons before the name may be links of their own: the title belongs on the name's.
    const std::size_t anchor = linked ? html.find("<a ", linkStart) : std::string::npos;
    // The three characters replaced include the space after the tag name; it is put back behind
    // the title so that the link's own attributes still follow.
    if (anchor != std::string::npos)
        return html.replace(anchor, 3, "<a" + title + " ");
    // Without a link the title goes on a wrapper around the whole text, icons included.
    return "<span" + title + ">" + html + "</span>";
}

// Expects the name as finished markup, since it is inserted without escaping.
std::string CQVNameLifespan::GetNameHtml(const std::string& name, const std::string& tipName,
                                         int32_t personNo, int32_t& context) {
    // Cleared first, so a call that makes no tooltip does not leave the last person's text behind.
    TipText.clear();
    std::array<std::string, 2> icons;
    if (IconLocation != 0 && m_services.FlagIcons)
        m_services.FlagIcons(icons, IconLocation);

    std::string html = icons[0] + TextBeforeName;
    // Taken after the first icon and the text before the name, so the search for the name's link
    // skips both.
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
            // Option 1 keeps the dates on the name's line; the other options that show dates put
            // them after a line break.
            const bool sameLine = BoxDateFormatter->LifespanOption() == 1;
            html += sameLine ? LifespanSeparator : m_services.LineBreak;
            html += DateClass.empty() ? boxDates
                                      : "<span class=\"" + DateClass + "\">" + boxDates + "</span>";
        }
        if (ShowTip && TipDates && TipDateFormatter) {
            // If no tooltip name was given, the dates follow the displayed name, so they do not
            // stand alone.
            const std::string tipDates = Dates(*TipDateFormatter);
            if (!tipDates.empty())
                tip = (tip.empty() ? name : tip) + ", " + tipDates;
        }
    }

    if (!ShowTip || tip.empty())
        return html;
    // Done before the two ways out part, so TipText and the title attribute get the same wording.
    std::replace(tip.begin(), tip.end(), '"', '\'');
    // The tip is left in TipText for the caller and the markup carries no title.
    if (!TipInMarkup) {
        TipText = tip;
        return html;
    }
    return WithTooltip(std::move(html), linkStart, tip, m_services.Filter->IsIncluded(personNo));
}
