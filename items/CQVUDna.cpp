/*
 * Builds the HTML table of DNA marker values for one item: heading rows, an optional row of modal
 * values and, per group, its member rows. GetSubPageContent stores the item and calls WriteTable,
 * which opens the loader and test catalogue, reads the settings, and loads the members of the
 * whole item into m_itemTable to choose the displayed markers. Each group is then loaded again
 * into a table of its own and written against its own modal values. The Write methods append to
 * m_html and share m_settings and m_displayed, so the columns they write have to agree in number
 * and order.
 */
#include "items/CQVUDna.h"

#include "foundation/CFullAndAbbreviation.h"
#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/TextToolkit.h"
#include "foundation/XML_Utilities.h"
#include "items/PeopleListServices.h"
#include "media/CDNATests.h"
#include "media/CQVMarkerValues.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "templating/CScriptPage.h"
#include "tmg/CTMGDNALoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"

#include <charconv>
#include <optional>

namespace {

// Views a string literal, so data() ends in a zero and can be joined as a C string, as the code
// below does.
constexpr std::string_view CrLf = "\r\n";
// The position in this list is the value of NameOption that MemberName tests (0, 1, 2), so the
// order must stay.
constexpr std::string_view NameOptions = "Full Name||Name (Middle Initials)||Surname Only";
constexpr std::string_view MemberPath = ".//dna-member/subjectid";

std::string Setting(XmlNode element, std::string_view name, std::string_view defaultValue) {
    return XML_Utilities::XML_GetText(element, name, defaultValue);
}

// A reference ID as the user typed it: a whole number, blanks around it allowed.
std::optional<int32_t> WholeNumber(std::string_view text) {
    text = CStrings::Trim(text);
    // from_chars takes no plus sign, so one is removed first: " +42 " gives 42. Text after the
    // number, an empty text or a value beyond 32 bits gives nullopt.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int32_t MarkerChildren(XmlNode test) {
    int32_t count = 0;
    for (XmlNode marker = test.FirstChildElement("mr"); marker;
         marker = marker.NextSiblingElement("mr"))
        ++count;
    return count;
}

std::string ClassAttribute(const std::string& rowClass) {
    return rowClass.empty() ? "" : " " + XML_Utilities::XML_Attribute("class", rowClass);
}

} // namespace

// The initializers after m_services read the member, since the parameter has been moved from;
// m_services must therefore stay declared ahead of them. Without a Site no header texts are read.
CQVUDna::CQVUDna(UserItemServices services)
    : m_services(std::move(services)), m_dnaFolder(m_services.ProgramFolder / "Scripts" / "DNA"),
      m_lineBreak("<br" + m_services.TagClose) {
    if (m_services.Site) {
        m_commentHeader = m_services.Site->Item("DNA Strings.DNA Comment Header");
        m_nameHeader = m_services.Site->Item("DNA Strings.DNA Kit Name Header");
        CFullAndAbbreviation haplogroup;
        haplogroup.Load(m_services.Site->Item("DNA Strings.Haplogroup Header"), 3);
        m_haplogroupHeader = haplogroup.Abbreviation();
    }
}

CQVUDna::~CQVUDna() = default;

// The flag is kept on the page, so several DNA tables on it add the style sheet once.
void CQVUDna::AddDnaCss(CScriptPage& page) {
    if (page.BooleanProperty("HasDnaCss"))
        return;
    page.AddStyleSheet("dna.css");
    page.SetBooleanProperty("HasDnaCss", true);
}

std::string CQVUDna::GetSubPageContent(XmlNode item, CScriptPage& page, const std::string&) {
    m_item = item;
    std::string html;
    try {
        html = WriteTable();
    } catch (QVError& error) {
        error.SetSource("CQVUDna.GetSubPageContent");
        throw;
    } catch (const std::exception& error) {
        throw QVError(-1, error.what(), "CQVUDna.GetSubPageContent");
    }
    AddDnaCss(page);
    return html;
}

std::string CQVUDna::WriteTable() {
    m_html.Clear();
    // Cleared before the loader and tests are replaced, because the old table was given pointers
    // to them. AddMember also takes a null m_itemTable as the sign that the first full load is
    // under way.
    m_itemTable.reset();
    m_loader = std::make_unique<CTMGDNALoader>();
    const PeopleListServices* people = m_services.PeopleList.get();
    if (people && people->Context.DB)
        m_loader->OpenTable(*people->Context.DB);
    m_tests = std::make_unique<CDNATests>();
    m_tests->Load(m_dnaFolder / "dna-tests.xml");

    // Settings come before the first load, which uses the test ID and the alphabetic flag.
    ReadSettings();
    m_itemTable = LoadMarkerValues(m_item);
    // No group table exists yet, so the sources "From this group" and "Use 1st person in group"
    // give no values for the item's own row.
    m_itemModal = ModalValues(m_item, nullptr);
    m_varying = m_itemTable->GetVaryingMarkers();
    // These marker numbers are the columns of the heading, modal and member rows alike. They come
    // from the whole item, so the groups line up under one heading.
    m_displayed = m_settings.Abbreviated ? m_varying : m_itemTable->GetAllMarkers();

    const CStrings strings;
    const std::string align = Setting(m_item, "align", "");
    const std::string clear = Setting(m_item, "clear", "both");
    m_html.Append("<div");
    m_html.Attribute(" id", XML_Utilities::XML_GetAttribute(m_item, "id", ""));
    m_html.Attribute(" class", align.empty() ? "dna" : "dna dna" + strings.LowerCase(align));
    if (!clear.empty())
        m_html.Attribute(" style", "clear:" + clear);
    // A table wider than the page scrolls inside this block, which the keyboard can reach.
    m_html.Append(" tabindex=\"0\">");
    m_html.Append(std::string("<div class=\"dnatable\"><table class=\"dnatable\">") + CrLf.data());
    WriteHeader(true);
    m_html.Append(std::string("<tbody>") + CrLf.data());
    if (Setting(m_item, "show-modal", "0") != "0" && Setting(m_item, "modal-values", "") != "None")
        WriteModalRow(m_itemModal, "");
    if (XmlNode groups = m_item.FirstChildElement("subitems"))
        for (XmlNode group = groups.FirstChildElement("dna-group"); group;
             group = group.NextSiblingElement("dna-group"))
            WriteGroup(group);
    m_html.Append(std::string("</tbody></table></div>") + CrLf.data());
    const std::string caption = Setting(m_item, "caption", "");
    if (!caption.empty())
        m_html.Append("<div class=\"dnacaption\">" + CStrings().HTMLText(caption) + "</div>");
    m_html.Append(std::string("</div>") + CrLf.data());
    return m_html.Text();
}

void CQVUDna::ReadSettings() {
    const CStrings strings;
    Settings& s = m_settings;
    s.TestId = Setting(m_item, "test-id", "");
    s.Alphabetic = Setting(m_item, "marker-display", "") == "Alphabetic";
    s.Abbreviated = Setting(m_item, "marker-set", "") == "Abbreviated Signature";
    s.Haplogroup = CaseMap::Instance().Upper(Setting(m_item, "haplogroup", "None"));
    const std::string comment = strings.LowerCase(Setting(m_item, "comment", "None"));
    // 0 hides the comment column, 1 puts it after the name, 2 at the end of the row. Haplogroup is
    // upper-cased above, so the later tests compare with "NONE".
    s.CommentPosition = comment == "left" ? 1 : comment == "right" ? 2 : 0;
    s.GroupNumber = Setting(m_item, "group-number", "") == "1";
    s.NameOption = strings.ListIndex(NameOptions, Setting(m_item, "name-option", ""), 0);
}

// Has to match the cells written per row, as titles span this many columns. With group numbers, a
// left comment, no haplogroup and 12 markers it is 1 + 1 + 1 + 0 + 12 = 15.
int32_t CQVUDna::ColumnCount() const {
    return 1 + (m_settings.GroupNumber ? 1 : 0) + (m_settings.CommentPosition != 0 ? 1 : 0) +
           (m_settings.Haplogroup != "NONE" ? 1 : 0) + m_displayed.Count();
}

// The site's header texts are shown as text: "&", "<" and any other character stay what they
// are on the page.
void CQVUDna::HeaderCell(const std::string& text) {
    m_html.Append(text.empty() ? "<th/>" : "<th>" + CStrings().HTMLText(text) + "</th>");
}

// Writes two rows: marker numbers above, then the column names. A repeat inside the table body
// passes false, which leaves out the thead element and the item's title.
void CQVUDna::WriteHeader(bool withHead) {
    const Settings& s = m_settings;
    if (withHead) {
        m_html.Append(std::string("<thead>") + CrLf.data());
        if (Setting(m_item, "show-title", "0") == "1")
            m_html.Append("<tr><th class=\"dnatitle\" colspan=\"" + std::to_string(ColumnCount()) +
                          "\">" + CStrings().HTMLText(Setting(m_item, "title", "")) + "</th></tr>" +
                          CrLf.data());
    }
    m_html.Append("<tr>");
    if (s.GroupNumber)
        m_html.Append("<th></th>");
    m_html.Append("<th></th>");
    if (s.CommentPosition == 1)
        m_html.Append("<th></th>");
    if (s.Haplogroup != "NONE")
        m_html.Append("<th></th>");
    for (int32_t i = 0; i < m_displayed.Count(); ++i)
        m_html.Append("<th class=\"mn\">" + std::to_string(m_displayed.Item(i) + 1) + "</th>");
    if (s.CommentPosition == 2)
        HeaderCell(m_commentHeader);
    m_html.Append(std::string("</tr>") + CrLf.data() + "<tr>");

    if (s.GroupNumber)
        m_html.Append("<th>#</th>");
    HeaderCell(m_nameHeader);
    if (s.CommentPosition == 1)
        HeaderCell(m_commentHeader);
    if (s.Haplogroup != "NONE")
        HeaderCell(m_haplogroupHeader);
    // Varying markers are marked when others stand beside them. If the counts are equal, all shown
    // markers vary and a mark would tell nothing.
    const bool mark = m_displayed.Count() != m_varying.Count();
    for (int32_t i = 0; i < m_displayed.Count(); ++i) {
        const int32_t marker = m_displayed.Item(i);
        m_html.Append(
            m_itemTable->HeadingVertical(marker, "th", mark && m_varying.Contains(marker)));
    }
    if (s.CommentPosition == 2)
        HeaderCell(m_commentHeader);
    m_html.Append(std::string("</tr>") + CrLf.data());
    if (withHead)
        m_html.Append(std::string("</thead>") + CrLf.data());
}

void CQVUDna::WriteGroup(XmlNode group) {
    ++m_groupCounter;
    // "Group Class 3" becomes the row class "dnagc3".
    const std::string rowClass =
        Text::ReplaceAll(Setting(group, "group-class", "Group Class 1"), "Group Class ", "dnagc");
    std::unique_ptr<CQVMarkerValues> table = LoadMarkerValues(group);
    // Counted before ModalValues runs, because its AddModalRow call may lengthen this table; the
    // loop at the end then writes members and no modal row.
    const int32_t rows = table->RowCount();
    if (Setting(group, "show-title", "0") == "1") {
        m_html.Append("<tr><th class=\"dnagroup\" colspan=\"" + std::to_string(ColumnCount()) +
                      "\">" + CStrings().HTMLText(Setting(group, "title", "")));
        const std::string description = Setting(group, "description", "");
        if (!description.empty())
            m_html.Append("<div class=\"dnagroupdesc\">" + CStrings().HTMLText(description) +
                          "</div>");
        m_html.Append(std::string("</th></tr>") + CrLf.data());
    }
    if (Setting(group, "repeat-header", "") == "1")
        WriteHeader(false);
    // Worked out whether shown or not: the member cells are marked against them.
    const CSetString modal = ModalValues(group, table.get());
    if (Setting(group, "show-modal", "0") != "0" && Setting(group, "modal-values", "") != "None")
        WriteModalRow(modal, rowClass);
    for (int32_t row = 0; row < rows; ++row)
        WriteMemberRow(*table, row, rowClass, modal);
}

// Writes cells in the order of WriteHeader: group number, name, left comment, haplogroup, markers,
// right comment. A change of order here has to be made in WriteHeader and WriteModalRow too.
void CQVUDna::WriteMemberRow(const CQVMarkerValues& table, int32_t row, const std::string& rowClass,
                             const CSetString& modal) {
    const Settings& s = m_settings;
    m_html.Append("<tr" + ClassAttribute(rowClass) + ">");
    if (s.GroupNumber)
        m_html.Append("<td>" + std::to_string(m_groupCounter) + "</td>");
    m_html.Append("<td>" + NameCell(table, row) + "</td>");
    if (s.CommentPosition == 1)
        m_html.Append("<th>" + CommentText(table, row) + "</th>");
    if (s.Haplogroup != "NONE")
        m_html.Append("<td>" + table.HaplogroupCell(row, "div", s.Haplogroup) + "</td>");
    // Markers at or past the person's tested count get an empty cell, so the columns still line
    // up: with 25 tested, marker 24 shows its value and marker 25 is blank.
    const int32_t tested = table.TestedMarkerCount(row);
    for (int32_t i = 0; i < m_displayed.Count(); ++i) {
        const int32_t marker = m_displayed.Item(i);
        const std::string text = marker < tested ? table.GetValueText(row, marker) : "";
        const std::string cellClass = table.MatchesModal(modal, row, marker) ? "v" : "v vm";
        m_html.Append("<td " + XML_Utilities::XML_Attribute("class", cellClass) + ">" + text +
                      "</td>");
    }
    if (s.CommentPosition == 2)
        m_html.Append("<th>" + CommentText(table, row) + "</th>");
    m_html.Append("</tr>");
}

void CQVUDna::WriteModalRow(const CSetString& modalTexts, const std::string& rowClass) {
    const Settings& s = m_settings;
    m_html.Append("<tr" + ClassAttribute(rowClass) + ">");
    // A counter of 0 means no group has been started, as for the item's own modal row, so the cell
    // stays empty.
    if (s.GroupNumber)
        m_html.Append(m_groupCounter != 0 ? "<td>" + std::to_string(m_groupCounter) + "</td>"
                                          : std::string("<td></td>"));
    m_html.Append("<td>Modal</td>");
    if (s.CommentPosition == 1)
        m_html.Append("<td></td>");
    if (s.Haplogroup != "NONE")
        m_html.Append("<td></td>");
    for (int32_t i = 0; i < m_displayed.Count(); ++i) {
        const int32_t marker = m_displayed.Item(i);
        // The list is empty when ModalValues found no source; the cells are then written blank to
        // keep the column count.
        const std::string text = marker < modalTexts.Count() ? modalTexts.Item(marker) : "";
        const std::string cellClass = !text.empty() && text.front() == '{' ? "v vm" : "v";
        m_html.Append("<td " + XML_Utilities::XML_Attribute("class", cellClass) + ">" + text +
                      "</td>");
    }
    if (s.CommentPosition == 2)
        m_html.Append("<td></td>");
    m_html.Append("</tr>");
}

// The source text answers two questions: which table to use, the item's or the group's, and
// whether to take a computed modal row or the first person's row 0. Other sources, and a table
// without rows, give an empty list.
CSetString CQVUDna::ModalValues(XmlNode element, CQVMarkerValues* groupTable) {
    const std::string source = Setting(element, "modal-values", "");
    CQVMarkerValues* table = nullptr;
    bool computed = false;
    if (source == "From all groups" || source == "Use 1st person in 1st group") {
        table = m_itemTable.get();
        computed = source == "From all groups";
    } else if (source == "From this group" || source == "Use 1st person in group") {
        table = groupTable;
        computed = source == "From this group";
    }
    CSetString texts;
    if (!table || table->RowCount() == 0)
        return texts;
    const int32_t row = computed ? table->AddModalRow() : 0;
    for (int32_t marker = 0; marker < table->MarkerCount(); ++marker)
        texts.Add(table->GetValueText(row, marker));
    return texts;
}

// The table gets plain pointers to m_loader and m_tests, so it must not be used after WriteTable
// replaces them. The search covers members at any depth, so the item yields those of all its
// groups.
std::unique_ptr<CQVMarkerValues> CQVUDna::LoadMarkerValues(XmlNode element) {
    auto table = std::make_unique<CQVMarkerValues>();
    table->SetDnaLoader(m_loader.get());
    table->SetTests(m_tests.get());
    table->SetLineBreak(m_lineBreak);
    table->SetTest(m_settings.TestId);
    for (XmlNode node : element.SelectNodes(MemberPath))
        AddMember(node, *table);
    table->AlphabeticDisplay = m_settings.Alphabetic;
    return table;
}

// A member whose ID finds no person of the project is reported and left out: one stale entry
// does not cost the page its table.
void CQVUDna::AddMember(XmlNode node, CQVMarkerValues& table) {
    const PeopleListServices* people = m_services.PeopleList.get();
    if (!people || !people->Context.Persons || !m_loader->IsOpen())
        return;
    const std::string text = node.Text();
    const std::optional<int32_t> id = WholeNumber(text);
    if (!id || !people->Context.Persons->LoadPersonByID(*id)) {
        if (m_itemTable)
            return; // reported once, while the whole item's table was loaded
        const std::string message =
            "DNA table " + XML_Utilities::XML_GetAttribute(m_item, "id", "") + ": member ID \"" +
            text + "\" is not a person of the project; left out.";
        if (m_services.ReportError)
            m_services.ReportError(1, message);
        return;
    }
    // Read straight after LoadPersonByID, which leaves the person in the loader. Rows and test
    // lookups use this number, not the typed ID.
    const int32_t personNo = people->Context.Persons->Per_No;
    const bool descendant = XML_Utilities::XML_GetAttribute(node, "desc", "") == "1";
    const CSetString tests = m_loader->GetTestNames(*m_tests, personNo);
    // A person without tests gets no row and no message. ChooseTest relies on this, as it reads
    // the first entry at once.
    if (tests.Count() == 0)
        return;
    const std::string test =
        tests.Contains(m_settings.TestId) ? m_settings.TestId : ChooseTest(tests);
    table.AddRow(personNo, test, descendant);
}

std::string CQVUDna::ChooseTest(const CSetString& ids) const {
    std::string best = ids.Item(0);
    if (ids.Count() == 1)
        return best;
    int32_t bestScore = TestScore(best, m_settings.TestId);
    for (int32_t i = 1; i < ids.Count(); ++i) {
        const int32_t score = TestScore(ids.Item(i), m_settings.TestId);
        // Strictly greater, so on equal scores the earlier test stays.
        if (score > bestScore) {
            best = ids.Item(i);
            bestScore = score;
        }
    }
    return best;
}

// A test of the same organization with the most markers wins.
int32_t CQVUDna::TestScore(const std::string& candidate, const std::string& tableTest) const {
    // A test missing from the catalogue scores 0. With a table test of 25 markers, one of the same
    // organization with 37 scores 15 + 37 - 25 = 27 and another's with 37 scores 12, so the bonus
    // is worth 15 markers and can be outweighed.
    const XmlNode test = m_tests->FindById(candidate);
    const XmlNode table = m_tests->FindById(tableTest);
    if (!test || !table)
        return 0;
    const bool sameOrganization = XML_Utilities::XML_GetAttribute(test, "organization", "") ==
                                  XML_Utilities::XML_GetAttribute(table, "organization", "");
    return (sameOrganization ? 15 : 0) + MarkerChildren(test) - MarkerChildren(table);
}

std::string CQVUDna::NameCell(const CQVMarkerValues& table, int32_t row) {
    if (!table.ShowName(row))
        return CStrings().HTMLText(table.KitNumber(row));
    const PeopleListServices* people = m_services.PeopleList.get();
    const int32_t personNo = table.PersonID(row);
    // The person is loaded before MemberName and PersonPageLink run, and one who cannot be loaded
    // leaves the cell empty. MemberName returns escaped text, so the caption is not escaped again.
    if (!people || !people->Context.Persons || !people->Context.Persons->LoadPerson(personNo))
        return "";
    const std::string caption = MemberName(personNo, table.NameRec(row));
    return people->PersonPageLink ? people->PersonPageLink(personNo, caption) : caption;
}

// The name record chosen for the result, else the primary name, in the item's name form, as
// page text.
std::string CQVUDna::MemberName(int32_t personNo, int32_t nameRec) {
    // PeopleList is not tested here; NameCell has already done so.
    CTMGNameLoader* names = m_services.PeopleList->Context.Names;
    if (!names)
        return "";
    const bool loaded =
        nameRec != 0 ? names->LoadNameByRecNo(nameRec) : names->LoadPrimaryName(personNo);
    if (!loaded)
        return "";
    const CStrings strings;
    std::string name;
    if (m_settings.NameOption == 2) {
        name = names->Surname();
    } else {
        // The name loader belongs to the shared context, so its MiddleInitialsOnly is put back
        // after the name is formatted.
        const bool initials = names->MiddleInitialsOnly;
        names->MiddleInitialsOnly = m_settings.NameOption == 1;
        name = names->FormatName(0);
        names->MiddleInitialsOnly = initials;
    }
    return strings.HTMLText(name);
}

std::string CQVUDna::CommentText(const CQVMarkerValues& table, int32_t row) {
    const std::string& comments = table.Comments(row);
    return m_services.FormatMemo ? m_services.FormatMemo(comments) : CStrings().HTMLText(comments);
}
