/*
 * Reads the settings of one tag group item into fields and ready-made texts, then picks for one
 * person at a time the tags that belong to the group, and fills and writes the cells of a block
 * panel. Load comes first; the per-person calls rest on what it stored. SelectEvents puts tag
 * indexes into m_selection, which SortByTagGroup reorders and which FindDecadeRange and InitCells
 * read. A block panel then runs BeginPanel, AddBlockCell for the chosen tags in output order, and
 * EndPanel; with decade cells, FindDecadeRange has to come before BeginPanel. SelectEvents also
 * sets exclusion marks on the caller's tags, so the order in which groups select from the same
 * tags changes the result.
 */
#include "narrative/CQVTagGroup.h"

#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/Utility.h"
#include "foundation/XML_Utilities.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <limits>

namespace {

const CStrings& Strings() {
    static const CStrings strings;
    return strings;
}

std::string Lower(std::string_view text) {
    return Strings().LowerCase(text);
}

// For reports: "None||Date||Decade" becomes "None, Date, Decade".
std::string ChoicesForMessage(std::string_view choices) {
    return Strings().Replace(choices, "||", ", ");
}

// An optional sign and digits that fit 32 bits; blanks around them are allowed.
bool ParseWholeNumber(std::string_view text, int32_t& value) {
    text = CStrings::Trim(text);
    if (text.empty())
        return false;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign with nothing after it is no number.
    if (text.empty())
        return false;
    int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
        // Testing after each digit keeps number at 2147483647 or less before the next
        // multiplication, so the 64-bit value cannot overflow. The test sees the size without the
        // sign, so -2147483648 is refused as well.
        if (number > std::numeric_limits<int32_t>::max())
            return false;
    }
    value = static_cast<int32_t>(negative ? -number : number);
    return true;
}

// A CSS length as the cell-size settings hold it: letters, digits, ".", "%" and "-" only, so
// that a value cannot end the rule or the style element it is written into.
bool IsSafeCssValue(std::string_view text) {
    // An empty text passes this test; SizeRule deals with empty values before it asks.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '.' || c == '%' || c == '-';
    });
}

// Tells SizeRule whether a value needs a unit: "12", "1.5" and ".5" are plain, while ".", "-5" and
// "50%" are not and stay as written.
bool IsPlainNumber(std::string_view text) {
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Callers put a leading blank in the name of every attribute after the first, since nothing else
// separates them when they are joined.
std::string Attribute(std::string_view name, std::string_view value) {
    return XML_Utilities::XML_Attribute(name, Strings().XMLEncode(value, true));
}

} // namespace

CQVTagGroup::CQVTagGroup(std::unique_ptr<ITagGroupFlagFilter> flagFilter)
    : m_flagFilter(std::move(flagFilter)) {}

// ---- loading --------------------------------------------------------------------------------

void CQVTagGroup::Load(XmlNode item, CTMGPersonLoader* persons, int16_t outputFormat,
                       const TagGroupContext& context) {
    // The item and the context go first because Text, ReadNumber, ReadChoice, Describe and Report
    // all work from them.
    m_item = item;
    m_context = context;
    m_persons = persons;
    m_outputFormat = outputFormat;
    // 25 is a starting size, not a limit; EnsureCells lengthens both lists when more cells are
    // needed.
    m_cellTexts.assign(25, std::string());
    m_cellStarted.assign(25, false);
    // Low above high means that no decade is known yet: the first decade given to
    // ExtendDecadeRange replaces both ends.
    m_decadeLow = 9990;
    m_decadeHigh = 0;
    m_scratchTag.ClearForPerson(0);

    m_id = item.Attribute("id").value_or("");
    m_title = Text("title", "");
    // ReadChoice returns a position in the list, which is used directly as a GroupType, so
    // GroupTypeChoices and the enum must keep the same order.
    m_type = ReadChoice("group-type", GroupTypeChoices, Body);
    m_enabled = true;
    m_showTitle = Text("show-title", "0") == "1";
    // For a list panel, any text other than "Simple List" counts as output type 1. That type drops
    // the title, and this has to happen before m_newParagraph is worked out from m_showTitle.
    m_listOutputType = 0;
    if (m_type == ListPanel && Text("list-output-type", "Simple List") != "Simple List") {
        m_listOutputType = 1;
        m_showTitle = false;
    }
    m_newParagraph = m_showTitle || Text("new-para", "0") == "1";
    ReadFilters(persons);
    m_excludeBody = Text("exclude-body", "0") == "1";
    m_excludePanel = Text("exclude-panel", "0") == "1";
    m_addBirthDeath = Text("add-birth-death", "0") == "1";
    m_removeWhiteSpace = Text("remove-white-space", "1") == "1";
    m_sortByGroup = Text("sort", "") == "By Tag Group and Date";

    // The position is compared as a bare number further down: 1 gives a cell for each run of equal
    // dates, 2 one for each decade, 0 leaves the cell to the caller's defaultCell.
    m_spreadBy = ReadChoice("spread-by", "None||Date||Decade", 0);
    // Both flags are handed to the sentence formatter as numbers: 0 or 1 for citations, 0 or 2 for
    // exhibits. Any text but "0" switches them on.
    m_citationsFlag = Text("show-citations", "1") == "0" ? 0 : 1;
    m_exhibitsFlag = Text("show-exhibits", "1") == "0" ? 0 : 2;

    m_minTags = ReadNumber("min-tags", 1);
    if (m_minTags < 1) {
        Report(1, "Tag group setting min-tags of " + Describe() + " is " +
                      std::to_string(m_minTags) + ", below 1; 1 is used.");
        m_minTags = 1;
    }
    m_maxTags = ReadNumber("max-tags", 99999);
    // Compared with the corrected minimum. With min-tags 5 and max-tags 3 the maximum becomes 5,
    // so the group shows only when exactly five full members are found.
    if (m_maxTags < m_minTags) {
        Report(1, "Tag group setting max-tags of " + Describe() + " is " +
                      std::to_string(m_maxTags) + ", below min-tags; " + std::to_string(m_minTags) +
                      " is used.");
        m_maxTags = m_minTags;
    }
    m_width = ReadNumber("width", 0);
    m_height = ReadNumber("height", 0);
    // The pairs hold pointers to the fields, so the correction reaches m_width and m_height
    // themselves.
    for (auto [name, value] : {std::pair{"width", &m_width}, std::pair{"height", &m_height}}) {
        if (*value < 0) {
            Report(1, std::string("Tag group setting ") + name + " of " + Describe() +
                          " is negative; 0 (none) is used.");
            *value = 0;
        }
    }
    const char* alignments = "Inline||Left||Center||Right";
    const char* clears = "None||Left||Right||Both";
    std::vector<std::string> words(4);
    // ReadChoice falls back to 0 here and so cannot return a negative index; "Center", at position
    // 2, yields the lower-case word "center".
    Strings().SplitInto(Lower(alignments), words, "||", 4, true);
    m_alignment = words[static_cast<std::size_t>(ReadChoice("alignment", alignments, 0))];
    Strings().SplitInto(Lower(clears), words, "||", 4, true);
    m_clear = words[static_cast<std::size_t>(ReadChoice("clear", clears, 0))];
    m_class = Text("class", "");

    // An empty heading template means no heading; AddBlockCell and InitDecadeCells test for that
    // before they format anything.
    m_cellHeadingTemplate = Strings().WrapIfNotEmpty("[:NP:]", Text("cell-heading", ""), "<[M0]>");
    m_emptyCellHeadingTemplate =
        m_spreadBy == 2
            ? Strings().WrapIfNotEmpty("[:NP:]", Text("empty-cell-heading", ""), "<[M0]>")
            : std::string();

    // The order matters: BuildPanelAttributes writes the column count that BuildCellTemplates
    // finds, and it also needs the width, height, clear and class read above.
    BuildCellTemplates();
    BuildPanelAttributes();
    ReadPlaceSettings();
    BuildStyles();
}

// Turns the filter settings into the fields that Passes tests. A flag filter that cannot be read
// or tested sets m_flagFilterFailed, which makes SelectEvents choose nothing instead of ignoring
// the filter.
void CQVTagGroup::ReadFilters(CTMGPersonLoader* persons) {
    m_hasFlagFilter = false;
    m_flagFilterFailed = false;
    const std::string label = Text("flag-label", "");
    // Flag tests need both the filter object and the person loader. If either is missing, an item
    // with a flag label selects nothing, while one without a label goes on unfiltered.
    if (m_flagFilter && persons) {
        try {
            m_hasFlagFilter = m_flagFilter->GetFlagFilter(m_item, *persons);
        } catch (const QVError& e) {
            Report(2, e.Description() + "; the tag group selects no tags.");
            m_flagFilterFailed = true;
        }
    } else if (!label.empty()) {
        Report(2, "The flag '" + label + "' of " + Describe() +
                      " cannot be tested here; the tag group selects no tags.");
        m_flagFilterFailed = true;
    }

    m_eventTypes = CSetLong();
    // A filter text the tag filter does not know counts as "All" (after a report), so the
    // group keeps showing tags instead of silently showing none.
    const bool hasFilter = static_cast<bool>(m_item.SelectSingleNode("event-filter"));
    // The fallback -1 lies outside the list on purpose: it separates an unknown text from "All",
    // which is position 0.
    const int32_t filter = ReadChoice("event-filter", "All||BMDB Only||Selected", -1);
    const bool unknownFilter = hasFilter && filter == -1;
    m_allTypes = !hasFilter || filter == 0 || unknownFilter;
    // Without tag types the set stays empty, and since m_allTypes is false for "BMDB Only" and
    // "Selected", those filters then pass no tag.
    if (!unknownFilter && m_context.TagTypes)
        m_eventTypes = Utility::GetEventTypeFilter(m_item, *m_context.TagTypes);

    const int32_t primary = ReadChoice("primary", "Primary Only||Not Primary||Both", 2);
    m_primaryTest = primary != 2;
    m_primaryWanted = primary == 0;
    // "Primary Only" also settles the witness question, so "witnessed" and "vwitnessed" are not
    // read in this case.
    if (primary == 0) {
        // A primary tag of which the person is a witness belongs to someone else's story.
        m_witnessTest = true;
        m_witnessWanted = false;
        // Set here because the early return skips the code below; otherwise a second Load would
        // keep the values of the first.
        m_virtualTest = m_virtualWanted = false;
        return;
    }
    const int32_t witnessed = ReadChoice("witnessed", "Witnessed Only||Principal Only||Both", 2);
    m_witnessTest = witnessed != 2;
    m_witnessWanted = witnessed == 0;
    const int32_t vwitnessed = ReadChoice("vwitnessed", "Real Witness||Virtual Witness||Both", 2);
    m_virtualTest = vwitnessed != 2;
    // The wanted choice is the second one here, so the test is for 1, unlike the two settings
    // above.
    m_virtualWanted = vwitnessed == 1;
}

// "Inherit" copies the site values at this moment, so changing them after Load has no effect on
// m_placeFormat or m_usePlaceStyle.
void CQVTagGroup::ReadPlaceSettings() {
    const std::string format = Text("place-format", "Inherit");
    // Starting from the site's format means that a name not in the list simply leaves it in place.
    m_placeFormat = m_sitePlaceFormat;
    if (Lower(format) != "inherit") {
        const std::string choices =
            m_context.Sdf ? m_context.Sdf->GetChoiceList("Places.Place Format") : std::string();
        const int index = Strings().ListIndex(choices, format, -1);
        if (index >= 0) {
            m_placeFormat = static_cast<int16_t>(index);
        } else {
            Report(1, "Tag group setting place-format of " + Describe() + " is '" + format +
                          "', not one of " + ChoicesForMessage(choices) +
                          "; the site's place format is used.");
        }
    }
    const std::string style = Text("place-style", "Inherit");
    // Any text other than "inherit" and "use place style" turns the place style off, without a
    // report.
    m_usePlaceStyle =
        Lower(style) == "inherit" ? m_sitePlaceStyle : Lower(style) == "use place style";
}

// Builds the columns from the numbered content settings. Empty ones are passed over and the rest
// move left: with content1 empty and content2 set, content2 becomes column 0 and takes heading2
// with it, but its class is still worked out with the number 2.
void CQVTagGroup::BuildCellTemplates() {
    const bool html = m_outputFormat == 0;
    const bool block = m_type == BlockPanel;
    m_columns = 0;
    m_cells = {};
    std::array<std::string, MaxColumns> headings;
    bool headingSeen = false;
    for (int32_t number = 1; number <= MaxColumns; ++number) {
        const std::string content = Text(("content" + std::to_string(number)).c_str(), "");
        if (content.empty())
            continue;
        bool usesSentence = false;
        std::string cellTemplate;
        if (block) {
            cellTemplate = content;
            usesSentence = NarrativeText::FindNoCase(content, "[QV-SENTENCE]") != std::string::npos;
        } else {
            usesSentence = content == "Use sentence";
            cellTemplate = ContentToTemplate(content);
        }
        // Content that yields no token, "None" for example, makes no column.
        if (cellTemplate.empty())
            continue;
        Column& column = m_cells[static_cast<std::size_t>(m_columns)];
        if (m_type == TablePanel && html) {
            const std::string cls =
                ColumnClass(Text(("class" + std::to_string(number)).c_str(), ""), number);
            column.Prefix = "<td" + (cls.empty() ? std::string() : Attribute(" class", cls)) + ">";
            column.Suffix = "</td>";
        } else if (m_type == TablePanel) {
            // Plain text separates the cells of a row with "; ", so the first column goes without
            // it.
            column.Prefix = m_columns > 0 ? "; " : "";
        } else if (block) {
            cellTemplate = Strings().Replace(cellTemplate, "[L]", "[QV-L]");
        } else if (html) {
            column.Prefix = "<li>";
            column.Suffix = "</li>";
        }
        if (!usesSentence) {
            cellTemplate = "[+]" + cellTemplate + "<[M0]>[:NP:]";
            // The replacement covers the whole template, so a "[:NP:]" that the item's own content
            // holds is changed along with the one just added.
            if (block)
                cellTemplate = Strings().Replace(cellTemplate, "[:NP:]", "[:QV-NP:]");
        }
        column.Template = cellTemplate;
        headings[static_cast<std::size_t>(m_columns)] =
            Text(("heading" + std::to_string(number)).c_str(), "");
        headingSeen = headingSeen || !headings[static_cast<std::size_t>(m_columns)].empty();
        ++m_columns;
    }
    // CellText searches the templates for this text, so it has to match what they contain. For
    // lists and tables it comes from the same function that built them and is
    // "<[:QV-CS:][QV-SENTENCE]>"; a block's content holds the bare token.
    m_sentenceToken = block ? "[QV-SENTENCE]" : ContentToTemplate("Use sentence");

    // A panel that lays tags out in cells needs at least one: without any, the tag's own
    // sentence is the one cell, so the panel still shows its tags.
    if (m_columns == 0 && (m_type == ListPanel || m_type == TablePanel || block)) {
        Report(1, "Tag group " + Describe() +
                      " has no cell content; the tags' own sentences are used.");
        Column& column = m_cells[0];
        column.Template = m_sentenceToken;
        if (m_type == TablePanel && html) {
            column.Prefix = "<td>";
            column.Suffix = "</td>";
        } else if (!block && m_type != TablePanel && html) {
            column.Prefix = "<li>";
            column.Suffix = "</li>";
        }
        m_columns = 1;
    }

    m_headingRow.clear();
    m_headings.clear();
    // One heading with text is enough for a row, and the empty ones still get their cell. Plain
    // text output leaves both the row and the list of headings empty.
    if (headingSeen && html) {
        m_headings.assign(headings.begin(), headings.begin() + m_columns);
        m_headingRow = "<thead><tr>";
        for (const std::string& heading : m_headings)
            m_headingRow += "<th class=\"tphc\">" + heading + "</th>";
        m_headingRow += "</tr></thead>";
    }
}

// "Table Panel Cell" with number 2 gives "tpdc tpdc2", and "Grid Column 3" gives "g3" whatever the
// number. Any other setting is taken as the class itself.
std::string CQVTagGroup::ColumnClass(const std::string& setting, int32_t number) const {
    if (setting == "Table Panel Cell")
        return "tpdc tpdc" + std::to_string(number);
    for (int grid = 1; grid <= 3; ++grid)
        if (setting == "Grid Column " + std::to_string(grid))
            return "g" + std::to_string(grid);
    return setting;
}

// Turns a choice of up to three parts into a template. "Date, Place and Memo" is first reduced to
// "Date,Place,Memo" and then becomes "<[:QV-CS:][D]><[:QV-CS:][QV-L]><[:QV-CS:][M]>". A part
// without a token is dropped.
std::string CQVTagGroup::ContentToTemplate(const std::string& choice) {
    std::string text = Strings().Replace(choice, " and ", ",");
    text = Strings().Replace(text, ", ", ",");
    std::vector<std::string> parts(3);
    const int count = Strings().SplitInto(text, parts, ",", 3, true);
    std::string result;
    for (int i = 0; i < count; ++i) {
        const std::string token = ContentToken(parts[static_cast<std::size_t>(i)]);
        if (!token.empty())
            result += "<[:QV-CS:][" + token + "]>";
    }
    return result;
}

// Looks a part up regardless of case, so the names in the table must be in lower case. Names with
// "or" are single entries, because only commas and "and" split a choice.
std::string CQVTagGroup::ContentToken(const std::string& part) {
    static const std::pair<const char*, const char*> tokens[] = {
        {"tag label", "QV-TAGLABEL"},
        {"label", "QV-TAGLABEL"},
        {"tag abbreviation", "QV-TAGABBR"},
        {"role", "QV-ROLENAME"},
        {"witness role", "QV-WITNESSROLE"},
        {"label or role", "QV-LABELORROLE"},
        {"subject", "S+"},
        {"principal", "P+"},
        {"people", "QV-PEOPLE"},
        {"other people", "QV-OTHERPEOPLE"},
        {"other principal", "QV-OP"},
        {"date", "D"},
        {"year", "Y"},
        {"place", "QV-L"},
        {"memo", "M"},
        {"memo or witness memo", "MORWM"},
        {"use sentence", "QV-SENTENCE"},
    };
    const std::string key = Lower(part);
    for (const auto& [name, token] : tokens)
        if (key == name)
            return token;
    return {};
}

// Apart from "None", a choice added here must split into at most three names that ContentToken
// knows; an unknown part disappears from the cell without a report.
std::string CQVTagGroup::CellContentChoices() {
    return "None||Tag Label||Tag Abbreviation||Role||Witness Role||Label and Role||Role and "
           "Label||Label and Witness Role||Witness Role and Label||Label or Role||Tag "
           "Abbreviation and Role||Subject||Principal||Other Principal||People||Other "
           "People||Date||Date and Place||Date and Memo||Date, Place and Memo||Year||Year and "
           "Place||Year and Memo||Year, Place and Memo||Place||Place and Memo||Memo||Memo or "
           "Witness Memo";
}

void CQVTagGroup::BuildPanelAttributes() {
    const std::string style = Style();
    // The index is in range because ReadChoice gives m_type a position in the list of types or
    // Body.
    std::string attributes = Attribute("t", ClassWords[static_cast<std::size_t>(m_type)]);
    attributes += Attribute(" gid", m_id);
    attributes += Attribute(" align", m_alignment);
    if (!style.empty())
        attributes += Attribute(" style", style);
    if (m_width > 0)
        attributes += Attribute(" width", std::to_string(m_width) + "px");
    if (!m_class.empty())
        attributes += Attribute(" class", m_class);
    if (m_type == TablePanel)
        attributes += Attribute(" cols", std::to_string(m_columns));
    m_panelAttributes = attributes;
}

// Body text gets no style. For the other types "clear" is written even when it is "none", so the
// result is not empty: a width of 200, no height and clear "left" give "width:200px;clear:left;".
std::string CQVTagGroup::Style() const {
    if (m_type == Body)
        return {};
    std::string style;
    if (m_width >= 1)
        style += "width:" + std::to_string(m_width) + "px;";
    if (m_height > 0)
        style += "height:" + std::to_string(m_height) + "px;";
    style += "clear:" + m_clear + ";";
    return style;
}

void CQVTagGroup::BuildStyles() {
    // Emptied before the type test, so that loading another kind of item leaves no old rule
    // behind.
    m_styles.clear();
    if (m_type != BlockPanel)
        return;
    const std::string rules =
        SizeRule("min-width", "min-cell-width") + SizeRule("max-width", "max-cell-width") +
        SizeRule("min-height", "min-cell-height") + SizeRule("max-height", "max-cell-height");
    // The rule reaches the cells through the class "bpdc", which WriteCells puts on every cell;
    // the two must change together.
    if (!rules.empty())
        m_styles = ".panel-" + m_id + " .bpdc {" + rules + "}";
}

// "120" for min-cell-width gives "min-width:120px;", and "50%" for max-cell-width gives
// "max-width:50%;". An empty setting gives no rule and no report.
std::string CQVTagGroup::SizeRule(const char* property, const char* element) const {
    // Trim returns a view into the temporary that Text returned, so it is copied into a string
    // before that temporary goes away.
    const std::string value = std::string(CStrings::Trim(Text(element, "")));
    if (value.empty())
        return {};
    if (!IsSafeCssValue(value)) {
        Report(1, std::string("Tag group setting ") + element + " of " + Describe() + " is '" +
                      value + "', which is not a size; it is left out.");
        return {};
    }
    return std::string(property) + ":" + value + (IsPlainNumber(value) ? "px" : "") + ";";
}

// ---- settings access --------------------------------------------------------------------

std::string CQVTagGroup::Describe() const {
    return Utility::DescribePropertyNode(m_item);
}

void CQVTagGroup::Report(int32_t level, const std::string& text) const {
    if (m_context.Report)
        m_context.Report(level, text);
}

std::string CQVTagGroup::Text(const char* name, const char* fallback) const {
    return XML_Utilities::XML_GetText(m_item, name, fallback);
}

// A missing element takes the fallback silently; one that is present but empty or not a number is
// reported first.
int32_t CQVTagGroup::ReadNumber(const char* name, int32_t fallback) const {
    XmlNode node = m_item.SelectSingleNode(name);
    if (!node)
        return fallback;
    const std::string text = node.Text();
    int32_t value = 0;
    if (ParseWholeNumber(text, value))
        return value;
    Report(2, std::string("Tag group setting ") + name + " of " + Describe() +
                  (text.empty() ? " is empty" : " is '" + text + "', not a whole number") + "; " +
                  std::to_string(fallback) + " is used.");
    return fallback;
}

// Returns the position of the item's text in choices. A missing element gives the fallback
// silently, an unknown text after a report.
int32_t CQVTagGroup::ReadChoice(const char* name, const char* choices, int32_t fallback) const {
    XmlNode node = m_item.SelectSingleNode(name);
    if (!node)
        return fallback;
    const std::string text = node.Text();
    const int index = Strings().ListIndex(choices, text, -1);
    if (index >= 0)
        return index;
    std::vector<std::string> words(16);
    const int count = Strings().SplitInto(choices, words, "||", 16, true);
    // With a fallback outside the list the message names the first choice, though the fallback
    // itself is returned. ReadFilters relies on this: it gets -1, and the report says "All".
    const std::string used =
        fallback >= 0 && fallback < count ? words[static_cast<std::size_t>(fallback)] : words[0];
    Report(1, std::string("Tag group setting ") + name + " of " + Describe() + " is '" + text +
                  "', not one of " + ChoicesForMessage(choices) + "; " + used + " is used.");
    return fallback;
}

// ---- selection ------------------------------------------------------------------------------

bool CQVTagGroup::Passes(const CTMGTag& tag) const {
    // SelectEvents of another group may have set these marks. A body group looks at the body mark,
    // all other types at the panel mark.
    bool passed = !(m_type == Body ? tag.ExcludeFromBody : tag.ExcludeFromPanel);
    // When the set holds types it decides alone; m_allTypes counts only while the set is empty.
    if (passed)
        passed = m_eventTypes.Count() > 0 ? m_eventTypes.Contains(tag.TagTType) : m_allTypes;
    // Each further test narrows the choice; none can bring back a tag of the wrong type.
    if (passed && m_primaryTest)
        passed = tag.Primary == m_primaryWanted;
    if (passed && m_witnessTest)
        passed = tag.Witness == m_witnessWanted;
    // Applies to witness tags only; a tag of which the person is not a witness passes untouched.
    if (passed && tag.Witness && m_virtualTest)
        passed = tag.IsVirtual == m_virtualWanted;
    return passed;
}

// Rebuilds m_selection for the current person and returns its size. The exclusion marks are set
// only after the number of tags has proved acceptable, so a group that ends up empty takes no tags
// away from others.
int32_t CQVTagGroup::SelectEvents(std::span<CTMGTag> tags, std::span<const int32_t> order,
                                  int32_t count) {
    m_selection = CSetLong();
    // Types other than body and narrative lose both indents. A body or narrative group that starts
    // no new paragraph loses only the second.
    if (m_type != Body && m_type != NarrativePanel) {
        m_paragraphIndent.clear();
        m_paragraphTwoIndent.clear();
    } else if (!m_newParagraph) {
        m_paragraphTwoIndent.clear();
    }
    if (m_flagFilterFailed)
        return 0;
    if (m_hasFlagFilter && !m_flagFilter->TestCurrentPerson())
        return 0;

    // A negative count is treated as 0, and a count beyond the end of order is cut to its length.
    const auto limit =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), order.size());
    int32_t extras = 0;
    for (std::size_t k = 0; k < limit; ++k) {
        const int32_t index = order[k];
        // Checked here because the later steps use the stored indexes on the tag list without
        // another test.
        if (index < 0 || static_cast<std::size_t>(index) >= tags.size())
            throw QVError(-1, "Tag index " + std::to_string(index) + " is outside the tag list",
                          "CQVTagGroup.SelectEvents");
        CTMGTag& tag = tags[static_cast<std::size_t>(index)];
        // Set anew each time, since an earlier selection may have left it false.
        tag.FullMember = true;
        if (!Passes(tag)) {
            // With m_addBirthDeath on, a primary tag of group 4 or 5 that fails the tests is still
            // selected, but as an extra: it does not count towards the limits and gets no
            // exclusion marks.
            if (m_addBirthDeath && tag.Primary && (tag.TagGroup == 4 || tag.TagGroup == 5))
                tag.FullMember = false;
            else
                continue;
        }
        // Decade cells have no place for a tag without a year, so it is left out before the limits
        // are checked.
        if (m_spreadBy == 2 && CTMGDate::GetYear(tag.TagDate) <= 0)
            continue;
        m_selection.Add(index);
        if (!tag.FullMember)
            ++extras;
    }

    // Only full members are measured. With a minimum of 2, one full member and two extras empty
    // the selection, although three tags were found. Too many members also empty it; the list is
    // not cut to the maximum.
    const int32_t fullMembers = m_selection.Count() - extras;
    if (fullMembers > m_maxTags || fullMembers < m_minTags) {
        m_selection = CSetLong();
    } else {
        for (int32_t i = 0; i < m_selection.Count(); ++i) {
            CTMGTag& tag = tags[static_cast<std::size_t>(m_selection.Item(i))];
            if (!tag.FullMember)
                continue;
            if (m_excludeBody)
                tag.ExcludeFromBody = true;
            if (m_excludePanel)
                tag.ExcludeFromPanel = true;
        }
    }
    return m_selection.Count();
}

void CQVTagGroup::SortByTagGroup(std::span<const CTMGTag> tags) {
    if (!m_sortByGroup || m_selection.Count() < 2)
        return;
    // Key i belongs to selection entry i, so the keys are collected in the selection's present
    // order.
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(m_selection.Count()));
    for (int32_t i = 0; i < m_selection.Count(); ++i)
        keys.push_back(tags[static_cast<std::size_t>(m_selection.Item(i))].SortKeyByGroup());
    m_selection.SortByKeys(keys);
}

// -1 stands for a date without a decade and must not become the low end of the range.
void CQVTagGroup::ExtendDecadeRange(int32_t decade) {
    if (decade == -1)
        return;
    m_decadeLow = std::min(m_decadeLow, decade);
    m_decadeHigh = std::max(m_decadeHigh, decade);
}

// Works on the current selection, so it follows SelectEvents. Birth and death widen the range, so
// that decades without tags also get cells.
void CQVTagGroup::FindDecadeRange(std::span<const CTMGTag> tags, const CTMGPersonLoader& persons) {
    m_decadeLow = 9990;
    m_decadeHigh = 0;
    ExtendDecadeRange(CTMGDate::PeriodStart(persons.PBirth, 10));
    ExtendDecadeRange(CTMGDate::PeriodStart(persons.PDeath, 10));
    for (int32_t i = 0; i < m_selection.Count(); ++i)
        ExtendDecadeRange(
            CTMGDate::PeriodStart(tags[static_cast<std::size_t>(m_selection.Item(i))].TagDate, 10));
}

// ---- cells --------------------------------------------------------------------------------

std::string CQVTagGroup::CellText(int32_t column, const std::string& sentence) const {
    // A column that was not built returns the sentence unchanged, which also serves groups without
    // any columns.
    if (column < 0 || column >= m_columns)
        return sentence;
    // A template without the token ignores the sentence; a column of dates, for instance, shows
    // just its own content.
    return Strings().Replace(m_cells[static_cast<std::size_t>(column)].Template, m_sentenceToken,
                             sentence);
}

std::string CQVTagGroup::WrapCell(int32_t column, const std::string& text) const {
    if (column < 0 || column >= m_columns)
        return text;
    const Column& cell = m_cells[static_cast<std::size_t>(column)];
    return cell.Prefix + text + cell.Suffix;
}

std::string CQVTagGroup::WrapRow(const std::string& cells) const {
    if (m_type == TablePanel && m_outputFormat == 0)
        return "<tr>" + cells + "</tr>";
    return cells;
}

// ---- block panels ---------------------------------------------------------------------------

std::string CQVTagGroup::FormatTag(CTMGTag& tag, int32_t addCitations, int32_t addExhibits) const {
    if (!m_context.Formatter)
        return {};
    return m_context.Formatter->FormatSentence(tag, false, false, false, addCitations, addExhibits);
}

// Grows both lists together, because WriteCells reads them with one index. They do not shrink, so
// cells from an earlier person may lie beyond the current count.
void CQVTagGroup::EnsureCells(std::size_t count) {
    if (m_cellTexts.size() < count) {
        m_cellTexts.resize(count);
        m_cellStarted.resize(count, false);
    }
}

void CQVTagGroup::BeginPanel(int32_t personNumber) {
    if (m_type != BlockPanel)
        return;
    // The cells are sized from the selection or the decade range, so these must already be those
    // of this person.
    ResetCells(personNumber);
    m_lastDate.clear();
    // CellIndex adds one when the date changes, so starting at -1 gives the first dated tag cell
    // 0.
    m_cellCounter = -1;
}

void CQVTagGroup::ResetCells(int32_t personNumber) {
    if (m_spreadBy == 2)
        InitDecadeCells(personNumber);
    else
        InitCells(personNumber);
}

void CQVTagGroup::InitCells(int32_t /*personNumber*/) {
    const auto count = static_cast<std::size_t>(m_selection.Count());
    EnsureCells(count);
    // Clears the whole list, not just the first count entries, to remove the texts of a person who
    // had more cells.
    std::fill(m_cellTexts.begin(), m_cellTexts.end(), std::string());
    std::fill(m_cellStarted.begin(), m_cellStarted.end(), false);
    m_cellCount = static_cast<int32_t>(count);
}

void CQVTagGroup::InitDecadeCells(int32_t personNumber) {
    // A range from 1850 to 1890 gives (1890 - 1850 + 10) / 10 = 5 cells. The unset range of 9990
    // to 0 gives -998, which is raised to 0.
    const int32_t count = std::max(0, (m_decadeHigh - m_decadeLow + 10) / 10);
    EnsureCells(static_cast<std::size_t>(count));
    std::fill(m_cellTexts.begin(), m_cellTexts.end(), std::string());
    std::fill(m_cellStarted.begin(), m_cellStarted.end(), false);
    m_cellCount = count;
    m_scratchTag.ClearForPerson(personNumber);
    m_scratchTag.Sentence = m_emptyCellHeadingTemplate;
    if (!m_emptyCellHeadingTemplate.empty()) {
        // Gives every decade its empty-cell heading in advance, dated by the decade's first year:
        // with a low end of 1850, cell 2 gets 1870. AddBlockCell replaces this text when the first
        // tag arrives.
        for (int32_t i = 0; i < count; ++i) {
            m_scratchTag.TagDate =
                CTMGDate::TMGValuePartial("3", m_decadeLow + 10 * i, 0, 0, 0, 0, 0, 0, 0);
            const std::string text = FormatTag(m_scratchTag, 0, 0);
            m_cellTexts[static_cast<std::size_t>(i)] =
                text.empty() ? std::string() : "<div class=\"bpdch\">" + text + "</div>";
        }
    }
    m_scratchTag.Sentence = m_cellHeadingTemplate;
}

// Spread by date, the result depends on the calls before it: a new cell starts whenever the date
// differs from the last one. Dates A, A, B, A go to cells 0, 0, 1, 2, so equal dates share a cell
// only if their tags come one after another.
int32_t CQVTagGroup::CellIndex(const CTMGTag& tag, int32_t defaultCell) {
    if (m_spreadBy == 1) {
        if (tag.TagDate != m_lastDate) {
            m_lastDate = tag.TagDate;
            ++m_cellCounter;
        }
        return m_cellCounter;
    }
    if (m_spreadBy == 2) {
        // With a low end of 1850, a tag of the decade 1870 goes to (1870 - 1850) / 10 = cell 2. A
        // tag without a decade gives -1, which AddBlockCell reports and skips.
        const int32_t decade = CTMGDate::PeriodStart(tag.TagDate, 10);
        return decade == -1 ? -1 : (decade - m_decadeLow) / 10;
    }
    return defaultCell;
}

void CQVTagGroup::AddBlockCell(CTMGTag& tag, int32_t defaultCell) {
    const int32_t cell = CellIndex(tag, defaultCell);
    if (cell < 0) {
        Report(1, "A tag without a year cannot be placed in a cell of " + Describe() + ".");
        return;
    }
    const auto at = static_cast<std::size_t>(cell);
    EnsureCells(at + 1);
    // Spread by date, WriteCells takes its count from m_cellCounter instead.
    if (m_spreadBy != 1)
        m_cellCount = std::max(m_cellCount, cell + 1);

    // The formatter works on the tag's own Sentence, so headings and cell templates are put there
    // for a while. The destructor of Restore brings the old text back on every way out, even when
    // formatting throws.
    const std::string kept = tag.Sentence;
    struct Restore {
        CTMGTag& tag;
        const std::string& sentence;
        ~Restore() { tag.Sentence = sentence; }
    } restore{tag, kept};

    // The first tag of a cell supplies the data for its heading, without citations or exhibits.
    // The assignment also removes the empty-cell heading, even when there is no new heading to
    // take its place.
    if (!m_cellStarted[at]) {
        std::string heading;
        if (!m_cellHeadingTemplate.empty()) {
            tag.Sentence = m_cellHeadingTemplate;
            const std::string text = FormatTag(tag, 0, 0);
            if (!text.empty())
                heading = "<div class=\"bpdch\">" + text + "</div>";
        }
        m_cellTexts[at] = heading;
    }
    // A block cell uses only the first column that was built.
    tag.Sentence = CellText(0, kept);
    std::string text(CStrings::Trim(FormatTag(tag, m_citationsFlag, m_exhibitsFlag)));
    if (m_removeWhiteSpace)
        text = Preferences::TrimLeadingSpace(text);
    m_cellTexts[at] += "<div class=\"bpdcd\">" + text + "</div>";
    // Set last: if formatting throws, the cell still counts as not started, and the next tag
    // writes it from the beginning.
    m_cellStarted[at] = true;
}

std::string CQVTagGroup::WriteCells() const {
    const int32_t count = m_spreadBy == 1 ? m_cellCounter + 1 : m_cellCount;
    std::string cells;
    for (int32_t i = 0; i < count && static_cast<std::size_t>(i) < m_cellTexts.size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Cells that received no tag are written too, with the extra class "bpdce", so the decades
        // without tags keep their place in the row.
        cells += std::string("<div class=\"bpdc") + (m_cellStarted[at] ? "" : " bpdce") + "\">" +
                 m_cellTexts[at] + "</div>";
    }
    return cells;
}

void CQVTagGroup::WriteBlockTag(CStringBuilder& builder, const std::string& cells) const {
    builder.OpenElement("tag", XML_Utilities::XML_Attribute("t", "other") +
                                   XML_Utilities::XML_Attribute(" p", "1") +
                                   XML_Utilities::XML_Attribute(" w", "0"));
    // Closes the element before passing the exception on, so that the builder is not left with an
    // open "tag".
    try {
        builder.Element("v", cells, "t=\"sentence\"");
    } catch (...) {
        builder.CloseElement("tag");
        throw;
    }
    builder.CloseElement("tag");
}

void CQVTagGroup::EndPanel(CStringBuilder& builder) {
    if (m_type != BlockPanel)
        return;
    const std::string cells = WriteCells();
    // Empty means that there are no cells at all, because an unused cell still produces its div.
    // With decades, birth and death alone can therefore yield a panel, even if no tag was
    // selected.
    if (!cells.empty())
        WriteBlockTag(builder, cells);
}
