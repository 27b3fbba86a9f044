/*
 * Writes a person's descendants as nested HTML lists in one depth-first pass. GetHtml resets the
 * chart's state and writes the subject; WriteChildren then goes down through WritePartners or
 * WriteChildList, and both come back to it by way of WriteChild. WriteNode leaves its list item
 * open so that the next generation can nest in it, and its caller closes it. Repeats and loops are
 * decided by asking the family object. SetChartItem has to come before GetHtml, and the legends
 * and AddToPage after it, since they read what the drawing left behind.
 */
#include "charts/CChartIndDescendant.h"

#include "charts/CDescendantFamily.h"
#include "charts/CQVChartBuild.h"
#include "charts/CQVChartItem.h"
#include "charts/DescendView.h"
#include "charts/DuplicateUpButton.h"
#include "charts/UnknownPersonEntry.h"
#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/XML_Utilities.h"
#include "narrative/CQVPeopleFilter.h"
#include "pages/CQVNameLifespan.h"
#include "pages/IBuildContext.h"
#include "sitedef/CQVDFile.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGPersonLoader.h"

#include <utility>
#include <vector>

namespace {

// Text inside a single-quoted script string placed in a page.
std::string InScriptString(const std::string& text) {
    const std::string escaped = CStrings().JSEscape(text);
    std::string out;
    // The apostrophe is replaced after JSEscape, because the backslash of \x27 would itself be
    // open to escaping if it came first.
    for (const char c : escaped)
        out += c == '\'' ? std::string("\\x27") : std::string(1, c);
    return out;
}

} // namespace

CChartIndDescendant::CChartIndDescendant(CDescendantFamily& family, CQVChartBuild& charts)
    : m_family(family), m_charts(charts) {}

CChartIndDescendant::~CChartIndDescendant() = default;

void CChartIndDescendant::SetChartItem(std::shared_ptr<CQVChartItem> chartItem) {
    m_item = std::move(chartItem);
}

std::string CChartIndDescendant::GetHtml(XmlNode userItem, int32_t subject) {
    m_html = std::make_unique<CStringBuilder>();
    m_html->ChunkSize(16384);
    m_names = m_charts.Svc().NewNameLifespan();
    m_names->TipInMarkup = false;
    m_names->SetChartOptions(userItem);
    m_accents = CQVAccentClass();
    m_accents.Load(userItem);
    m_colours = ChartBoxColours();
    m_family.Start(m_item, subject);
    m_itemId = userItem.Attribute("id").value_or("");
    m_count = 0;

    const CStrings strings;
    const std::string id = strings.HTMLText(m_itemId);
    const CQVDFile& site = m_charts.Build().Site();
    CStringBuilder& html = *m_html;
    html.Append("<div id=\"c" + id + "\" class=\"cf chartinddesc" + m_family.Colored +
                "\">\r\n<div id=\"tc" + id +
                "\" class=\"iccontrols iccontrols-top\"><button class=\"iccollapse\">" +
                strings.HTMLText(site.Item("Chart Strings.Collapse All")) +
                "</button><button class=\"icexpand\">" +
                strings.HTMLText(site.Item("Chart Strings.Expand All")) +
                "</button></div>\r\n<ul id=\"r" + id + "\" class=\"icroot\">");
    // WriteNode returns true for a subject of 0 as well, so the number is tested too and such a
    // chart ends with its single entry. EnterLine puts the subject on the current line, so that
    // meeting him again among his descendants counts as a loop.
    if (WriteNode(Subject, 0, subject, subject, false) && subject > 0 &&
        m_family.EnterLine(subject)) {
        WriteChildren(0, subject);
        m_family.LeaveLine(subject);
    }
    html.Append("</li></ul>\r\n<!-- " + std::to_string(m_count) + " people -->\r\n</div>\r\n");
    std::string text = html.Text();
    m_html.reset();
    return text;
}

void CChartIndDescendant::WriteChildren(int32_t generation, int32_t person) {
    if (m_item->IncludeSpouses)
        WritePartners(generation, person);
    else
        WriteChildList(generation, person);
}

void CChartIndDescendant::WritePartners(int32_t generation, int32_t person) {
    CStringBuilder& html = *m_html;
    bool listOpen = false;
    for (const int32_t spouse : m_family.GetSpouses(person)) {
        const std::vector<int32_t> kids = m_family.GetChildren(person, spouse);
        // Partner 0 is an unknown one, listed only to carry children, whatever ChildlessSpouses
        // says. A known partner without children needs that setting.
        if (kids.empty() && (spouse == 0 || !m_item->ChildlessSpouses))
            continue;
        if (!listOpen) {
            html.Append(generation == 0
                            ? "<ul id=\"t" + CStrings().HTMLText(m_itemId) + "\" class=\"icodd\">"
                            : std::string("<ul class=\"icodd\">"));
            listOpen = true;
        }
        WriteNode(Spouse, generation, person, spouse, false);
        // The couple is remembered where it is first met, even when its children are not
        // listed there.
        const bool expand = m_family.RepeatsInFull() || !m_family.CoupleSeen(person, spouse);
        // The children are one generation below the person. With Generations() at 3, a person of
        // generation 1 gets his children (2 < 3), while one of generation 2 gets partners but no
        // child lists (3 < 3 fails).
        if (generation + 1 < m_family.Generations() && expand && !kids.empty()) {
            html.Append("<ul class=\"iceven\">");
            for (const int32_t child : kids)
                WriteChild(generation, person, child, false);
            html.Append("</ul>");
        }
        html.Append("</li>");
    }
    if (listOpen)
        html.Append("</ul>");
}

void CChartIndDescendant::WriteChildList(int32_t generation, int32_t person) {
    if (generation + 1 >= m_family.Generations())
        return;
    const std::vector<int32_t> kids = m_family.GetChildren(person, -1);
    if (kids.empty())
        return;
    CStringBuilder& html = *m_html;
    // Each generation is one list deeper here, so the classes alternate by generation: the lists
    // below generations 0, 1 and 2 are icodd, iceven and icodd.
    if (generation == 0)
        html.Append("<ul id=\"t" + CStrings().HTMLText(m_itemId) + "\" class=\"icodd\">");
    else
        html.Append(generation % 2 == 0 ? "<ul class=\"icodd\">" : "<ul class=\"iceven\">");
    for (const int32_t child : kids)
        WriteChild(generation, person, child, true);
    html.Append("</ul>");
}

void CChartIndDescendant::WriteChild(int32_t generation, int32_t parent, int32_t child,
                                     bool descendUnlessRepeat) {
    // Bad data, a person among his own descendants, ends the line at his second entry.
    const bool loop = !m_family.EnterLine(child);
    const bool first = WriteNode(Child, generation + 1, parent, child, loop);
    if (!loop) {
        // With partners a repeated person's partners are listed again (their couples are not
        // expanded twice); without, a repeat has no list.
        if (first || !descendUnlessRepeat)
            WriteChildren(generation + 1, child);
        // Only a child entered here is taken off the line; in a loop the number belongs to his
        // earlier entry, which is still being written.
        m_family.LeaveLine(child);
    }
    m_html->Append("</li>");
}

bool CChartIndDescendant::WriteNode(int32_t kind, int32_t generation, int32_t parent,
                                    int32_t person, bool onOwnLine) {
    CStringBuilder& html = *m_html;
    ++m_count;
    // An unknown person takes no box number and gets no table row, so he is not looked up as a
    // repeat either.
    if (person <= 0) {
        html.Append(UnknownPersonEntry(m_charts.Build().Site()));
        m_names->ClearTexts();
        return true;
    }
    int32_t context = kind == Child ? CQVPeopleFilter::ChildLife : CQVPeopleFilter::ParentLife;
    CTMGPersonLoader& persons = *m_charts.Svc().Context.Persons;
    persons.LoadPerson(person);
    const std::string sex = persons.Sex;
    if (kind == Spouse)
        m_family.SetMarriageDate(*m_names, parent, person);
    // Asked before AddRow, since afterwards the row of this very entry would be there to find. The
    // anchor is also copied out before AddRow changes the table, so the row pointer is not used
    // after that.
    const CQVChartTable::Row* earlier = m_family.EarlierBox(person);
    // A person met again on his own line is a repeat, also without the setting.
    if (!earlier && onOwnLine)
        earlier = m_family.FirstRow(person);
    const bool duplicate = earlier != nullptr;
    const int32_t up = duplicate ? earlier->AnchorNumber : 0;
    m_family.AddRow(person, m_nextBoxNumber, kind == Spouse);
    persons.LoadPerson(person);
    const std::string accent = duplicate ? std::string() : m_family.AccentValue();

    std::string cls;
    // A partner without the spouse style falls through to the tests of sex, so a wife is then
    // drawn as icdaughter. The seen flags tell Legend which optional classes occurred.
    if (kind == Subject) {
        cls = "icsubject";
    } else if (kind == Spouse && m_item->UseSpouseStyle) {
        cls = "icspouse";
        m_family.SpouseSeen = true;
    } else if (sex == "F") {
        cls = "icdaughter";
    } else if (sex == "M") {
        cls = "icson";
    } else {
        cls = "icunknown";
        m_family.UnknownSeen = true;
    }
    // The number already given to AddRow is used up here, so row and item id agree: with
    // m_nextBoxNumber at 12, the row holds 12, the id is a12 and the next box gets 13.
    const int32_t boxNumber = m_nextBoxNumber++;
    m_names->GenerationNumber(m_item->GenerationPosition, m_family.GenerationOffset + generation,
                              kind == Spouse);
    m_names->TipText.clear();
    // The contents are made before the item is put together, because the tooltip text from this
    // call goes into the span's opening tag, ahead of them.
    const std::string contents = m_names->GetBoxHtml(person, context);
    const std::string accentClass = m_accents.GetClass(" accent", accent);
    m_colours.Drew(cls, accentClass);
    html.Append("<li id=\"a" + std::to_string(boxNumber) + "\"><span class=\"icbase " + cls +
                (duplicate ? " icduplicate" : "") + " icg" + std::to_string(generation) +
                accentClass + "\"" + CDescendantFamily::TitleAttribute(m_names->TipText) + ">" +
                contents +
                (duplicate ? DuplicateUpButton("iciconup", up, m_item->DescDuplicate, contents)
                           : std::string()) +
                "</span>");
    m_names->ClearTexts();
    return !duplicate;
}

std::string CChartIndDescendant::Legend(const std::string& position) {
    const CQVChartItem& item = *m_item;
    std::vector<std::pair<std::string, std::string>> entries;
    if (!m_family.Colored.empty()) {
        entries = {{item.DescSubject, "icsubject"},
                   {item.DescFemale, "icdaughter"},
                   {item.DescMale, "icson"}};
        if (m_family.UnknownSeen)
            entries.emplace_back(item.DescUnknown, "icunknown");
        if (item.UseSpouseStyle && m_family.SpouseSeen)
            entries.emplace_back(item.DescSpouse, "icspouse");
    }
    if (m_family.DuplicateSeen)
        entries.emplace_back(item.DescDuplicate, "icduplicate");
    // Shown works from what Drew was told in WriteNode, so even the top legend has to be asked for
    // after the chart is written.
    return m_family.Legend(position, m_colours.Shown(entries), "icbase ");
}

std::string CChartIndDescendant::GetLegendTop() {
    return Legend("top");
}

std::string CChartIndDescendant::GetLegendBottom() {
    return Legend("bottom");
}

void CChartIndDescendant::AddToPage(CScriptPage& page) {
    const bool collapsed =
        m_item->UserItem &&
        XML_Utilities::XML_GetText(m_item->UserItem, "open-collapsed", "") == "Collapsed";
    // m_itemId is the raw id kept by GetHtml; the markup got it through HTMLText, while the script
    // needs its own escaping.
    DescendView::AddToPage(page, InScriptString(m_itemId), collapsed);
}
