#pragma once

#include "platform/xml/XmlNode.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CQVPeopleFilter;
class CTMGDate;
class CTMGNameLoader;
class CTMGPersonLoader;

// The HTML of one person's name as index pages and chart boxes show it: flag icons, texts
// around the name, the name linked to the person's entry, the life dates in a styled span and
// a tooltip with the full name and dates. Only the dates depend on the people filter: whoever
// calls chooses the name text, and the person-page links decide whether it is a link.
class CQVNameLifespan {
public:
    struct Services {
        CTMGPersonLoader* Persons = nullptr; // the build's shared person loader
        CQVPeopleFilter* Filter = nullptr;
        // The caption linked to the person's entry (the caption alone when he has no page).
        std::function<std::string(int32_t, const std::string&)> PersonPageLink;
        // Adds the icons of a location before [0] and after [1] the name of the person under
        // the person loader; true when any was added.
        std::function<bool(std::array<std::string, 2>&, int16_t)> FlagIcons;
        std::string LineBreak = "<br>"; // the site's line break
        // Chart boxes only: the build's name loader (the person's primary name), the memo
        // formatter that makes a name with its TMG codes page text, and the date formatters of
        // chart boxes and chart tooltips that SetChartOptions configures for each chart.
        CTMGNameLoader* Names = nullptr;
        std::function<std::string(const std::string&)> FormatMemo;
        std::shared_ptr<CTMGDate> ChartBoxDate;
        std::shared_ptr<CTMGDate> ChartTipDate;
    };

    // The labels go before the birth and death dates (the site's abbreviations and a blank).
    CQVNameLifespan(Services services, std::string bornLabel, std::string diedLabel);

    // The tooltip, date class, icon location, separator and texts around the name back to
    // their defaults.
    void Reset();
    // Empties the third date and the texts around the name before the next box.
    void ClearTexts();
    // Configures the names of one chart from its item: the name option, the chart date
    // formatters (set up from the item and used for the box and the tooltip) and whether the
    // tooltip carries dates.
    void SetChartOptions(XmlNode element);
    // Puts a generation number (or, with omit, nothing) after the name (position 1), after
    // the given names (2) or before the name (3); position 0 leaves the texts alone.
    void GenerationNumber(int32_t position, int32_t generation, bool omit);
    // The name's HTML for a chart box from the person's primary name in the NameOption's form;
    // the tooltip carries the full name when the box shows less. "" when he has no name.
    // Leaves the name loader's MiddleInitialsOnly on after NameOption 1: the chart restores it.
    std::string GetBoxHtml(int32_t personNo, int32_t& context);
    // The name's HTML for the person: icons, the linked name, the dates when the filter shows
    // his name in that context, and the tooltip (tipName, or the name with the dates).
    std::string GetNameHtml(const std::string& name, const std::string& tipName, int32_t personNo,
                            int32_t& context);

    const std::string& BornLabel() const { return m_bornLabel; }
    const std::string& DiedLabel() const { return m_diedLabel; }

    // 0 full name, 1 name with middle initials, 2 surname only.
    int16_t NameOption = 0;
    // Format the dates after the name and the dates of the tooltip; dates are written only
    // when the box formatter has a lifespan option.
    std::shared_ptr<CTMGDate> BoxDateFormatter;
    std::shared_ptr<CTMGDate> TipDateFormatter;
    bool ShowTip = true;
    // The tooltip carries the dates too.
    bool TipDates = false;
    // The tooltip goes into the markup as a title; else it is left in TipText.
    bool TipInMarkup = true;
    std::string TipText;
    // The class of the span around the dates; no span when empty.
    std::string DateClass = "cdt";
    // The flag-icon location whose icons go with the name; 0 none.
    int16_t IconLocation = 0;
    // Between the name and the dates when they stay on the name's line.
    std::string LifespanSeparator = " ";
    std::string TextBeforeName;
    std::string TextAfterName;
    // Written after the given names inside the name (chart boxes).
    std::string TextAfterGiven;
    // A third date between birth and death (a TMG date value; none when empty) and its label.
    std::string EventLabel;
    std::string EventDate;

private:
    // The person's dates through the formatter; "" when it shows no lifespan.
    std::string Dates(const CTMGDate& formatter) const;
    std::string DatesAsPageText(const std::string& dates) const;
    // The tooltip put on the name's link, or on a span around the whole name when there is no
    // link to carry it.
    static std::string WithTooltip(std::string html, std::size_t linkStart, const std::string& tip,
                                   bool linked);

    Services m_services;
    std::string m_bornLabel;
    std::string m_diedLabel;
};
