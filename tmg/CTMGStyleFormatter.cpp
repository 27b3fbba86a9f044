/*
 * Turns style templates into one flat list of tokens and walks those tokens to format names and
 * places. LoadStyles takes the templates from the style table or from two built-in styles. For
 * each template CompileTemplate cuts the text into tokens, ResolveParts turns part labels into
 * part numbers, and NamePass or PlacePass folds common runs into single tokens. Formatting finds
 * its start through m_styleSlot, from StyleID to slot, and m_firstToken, from sub-style and slot
 * to token, and stops at the next end token. LoadStyles must run before formatting.
 */
#include "tmg/CTMGStyleFormatter.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/TextToolkit.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGDB.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <map>

// One style as read, before compiling. Templates is indexed by sub-style, in the order of
// TemplateFields.
struct CTMGStyleFormatter::StyleRow {
    int32_t StyleID = 0;
    std::string Name;
    bool IsName = false;
    std::string Display;
    std::array<std::string, 5> Templates;
};

namespace {

// The position is the sub-style number, and other code relies on it: FormatNameTokens takes 1 and
// 2 as the surname-first forms, and CompileStyle puts the short place template in position 2 of
// place styles.
const std::array<const char*, 5> TemplateFields = {"ST_Output", "SrnameSort", "SrnameDisp",
                                                   "GvnameSort", "GvnameDisp"};

// The place part names that any style may use, in part order.
const std::array<const char*, 10> PlacePartNames = {"ADDRESSEE", "DETAIL",  "CITY",   "COUNTY",
                                                    "STATE",     "COUNTRY", "POSTAL", "PHONE",
                                                    "LATLONG",   "TEMPLE"};

// The labels of the built-in styles of projects before TMG 5. Their L-codes follow TMG 4's
// own numbering, which is not the place part order.
int BuiltInPart(const std::string& lowerLabel) {
    static const std::map<std::string, int> parts = {
        {"l1", 0},        {"l2", 1},      {"l3", 8},     {"l4", 2},          {"l5", 3},
        {"l6", 4},        {"l7", 5},      {"l8", 6},     {"l9", 7},          {"l10", 8},
        {"addressee", 0}, {"detail", 1},  {"city", 2},   {"county", 3},      {"state", 4},
        {"country", 5},   {"postal", 6},  {"phone", 7},  {"latlong", 8},     {"title", 0},
        {"givenname", 2}, {"surname", 4}, {"suffix", 5}, {"sortsurname", 7}, {"sortgiven", 8}};
    auto it = parts.find(lowerLabel);
    // An unknown label falls back to part 0, so built-in templates never add to the error report.
    return it == parts.end() ? 0 : it->second;
}

// "L" followed by a number n > 0 addresses part n - 1; -1 for any other label.
int LCodePart(const std::string& upperLabel) {
    if (upperLabel.size() < 2 || upperLabel[0] != 'L')
        return -1;
    int64_t n = 0;
    const char* begin = upperLabel.data() + 1;
    const char* end = upperLabel.data() + upperLabel.size();
    auto [ptr, ec] = std::from_chars(begin, end, n);
    // The whole rest of the label must be a number: "L1" gives 0 and "L10" gives 9, while "L0",
    // "L-2" and "L2X" give -1.
    if (ec != std::errc() || ptr != end || n <= 0 || n > 32767)
        return -1;
    return static_cast<int>(n - 1);
}

std::string JoinParts(std::span<const std::string> parts) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i)
        joined += (i ? "," : "") + parts[i];
    return joined;
}

// Closes the style table however loading ends.
class TableCloser {
public:
    TableCloser(CTMGDB& db, std::string alias) : m_db(db), m_alias(std::move(alias)) {}
    ~TableCloser() {
        // A destructor that throws ends the program, and this one may run while another error is
        // already on its way up.
        try {
            m_db.CloseTable(m_alias);
        } catch (...) {
        }
    }
    TableCloser(const TableCloser&) = delete;
    TableCloser& operator=(const TableCloser&) = delete;

private:
    CTMGDB& m_db;
    std::string m_alias;
};

} // namespace

CTMGStyleFormatter::CTMGStyleFormatter() {
    Reset();
}

void CTMGStyleFormatter::Reset() {
    m_styleSlot.Reset(-1, 0, 0);
    m_firstToken.clear();
    m_nextSlot = 0;
    m_count = 0;
    m_tokens.clear();
    // Token 0 is an end token. Slots and first tokens are 0 until set, so a style or sub-style
    // without a template starts here and formats to an empty text.
    Emit(KindEnd, "");
}

void CTMGStyleFormatter::LoadStyles(CTMGDB& db) {
    m_report.clear();
    try {
        Reset();
        if (db.VersionMajor >= 5)
            LoadTableStyles(db);
        else
            LoadBuiltInStyles(db);
    } catch (QVError& e) {
        e.PassOn("CTMGStyleFormatter", "LoadStyles");
        throw;
    }
    // Invalid labels are gathered over all styles and raised together once everything is compiled,
    // so one error lists them all and the compiled styles are in place. It is thrown outside the
    // try block, so PassOn does not add the same source a second time.
    if (!m_report.empty())
        throw QVError(-1, m_report, QVError::SourceText("CTMGStyleFormatter", "LoadStyles", ""));
}

void CTMGStyleFormatter::LoadTableStyles(CTMGDB& db) {
    const std::string alias = db.NewTempAlias() + ".";
    db.OpenTable("ST", alias);
    // Made after the table is open, so a failed open closes nothing. Standing before the fields,
    // it is destroyed after them, and the table closes last.
    TableCloser closer(db, alias);
    DbfCursor& table = db.GetTableHandle(alias);
    DbfField dsid = db.GetField(alias + "DSID");
    DbfField group = db.GetField(alias + "Group");
    DbfField styleId = db.GetField(alias + "StyleID");
    DbfField styleName = db.GetField(alias + "StyleName");
    DbfField display = db.GetField(alias + "ST_Display");
    std::array<DbfField, 5> templates;
    for (size_t sub = 0; sub < templates.size(); ++sub)
        templates[sub] = db.GetField(alias + TemplateFields[sub]);

    // A row counts when it belongs to the current data set or has DSID 0, which is taken for every
    // data set.
    auto inDataSet = [&]() {
        if (table.Deleted())
            return false;
        int64_t rowSet = dsid.Long();
        return rowSet == 0 || rowSet == db.DSID;
    };
    int32_t rows = 0;
    int64_t highest = 0;
    // The first pass only measures. It counts rows of any group, so rows is an upper limit for the
    // slots. StyleIDs above the 32-bit range are clamped here and skipped in the second pass.
    for (bool ok = table.Top(); ok; ok = table.Skip()) {
        if (!inDataSet())
            continue;
        ++rows;
        highest = std::max(highest, std::min<int64_t>(styleId.Long(), INT32_MAX));
    }
    // Sized by the rows, not by the highest StyleID: one style numbered near 2^31 must not
    // cost gigabytes.
    m_styleSlot.Reset(highest, static_cast<size_t>(rows), 0);
    // Slots are numbered from 1 and slot 0 stands for an unknown style, hence one more entry than
    // rows.
    m_firstToken.assign(5, std::vector<int32_t>(static_cast<size_t>(rows) + 1, 0));

    for (bool ok = table.Top(); ok; ok = table.Skip()) {
        if (!inDataSet())
            continue;
        const std::string kind = std::string(Text::TrimBlanks(group.TrimmedText()));
        const int64_t id = styleId.Long();
        if ((kind != "P" && kind != "N") || id <= 0 || id > INT32_MAX)
            continue;
        // When the earlier row had an empty output template, this is still 0, and the later row
        // takes a new slot that replaces the earlier one for all sub-styles.
        if (m_firstToken[0][static_cast<size_t>(m_styleSlot.Get(static_cast<int32_t>(id)))] != 0)
            continue; // an earlier row of this StyleID gave an output template
        StyleRow row;
        row.StyleID = static_cast<int32_t>(id);
        row.Name = std::string(Text::TrimBlanks(styleName.TrimmedText()));
        row.IsName = kind == "N";
        row.Display = display.Memo();
        for (size_t sub = 0; sub < templates.size(); ++sub)
            row.Templates[sub] = templates[sub].Memo();
        CompileStyle(row, db.ShortPlaceTemplate, false);
    }
}

void CTMGStyleFormatter::LoadBuiltInStyles(CTMGDB& db) {
    m_styleSlot.Reset(2, 2, 0);
    // Three entries: the unused slot 0 and one for each of the two styles.
    m_firstToken.assign(5, std::vector<int32_t>(3, 0));
    StyleRow place;
    place.StyleID = 1;
    // Each part sits in a group with its own comma, so an empty part takes its separator along.
    // PlacePass folds each of these groups into one token.
    place.Templates[0] = "<[Addressee], ><[Detail], ><[City], ><[County], ><[State], "
                         "><[Country], ><[Postal], ><[Phone], ><[LatLong], >";
    CompileStyle(place, db.ShortPlaceTemplate, true);
    StyleRow name;
    name.StyleID = 2;
    name.IsName = true;
    name.Templates[0] = "[Title] [GivenName] [Surname] [Suffix]";
    name.Templates[1] = "[SortSurname], [SortGiven] [Suffix] [Title]";
    name.Templates[2] = "[Surname], [GivenName] ([Title]) [Suffix]";
    CompileStyle(name, db.ShortPlaceTemplate, true);
}

void CTMGStyleFormatter::CompileStyle(const StyleRow& row, const std::string& shortPlaceTemplate,
                                      bool builtIn) {
    const CStrings strings;
    // Slots are handed out in compile order, which keeps m_firstToken small however high the
    // StyleID is.
    const int32_t slot = ++m_nextSlot;
    m_styleSlot.Set(row.StyleID, slot);

    std::vector<std::string> partList(10);
    int labels = 0;
    if (!builtIn) {
        // Labels are compared in upper case and without the blank after the comma. A display of
        // "City, State" gives CITY as part 0 and STATE as part 1.
        std::string display = CaseMap::Instance().Upper(strings.Replace(row.Display, ", ", ","));
        labels = strings.SplitInto(display, partList, ",", 10, true);
    }
    // Cut to the labels found; a negative count is taken as none.
    partList.resize(static_cast<size_t>(std::max(labels, 0)));

    for (int32_t sub = 0; sub < 5; ++sub) {
        // Place styles share one short place template, so whatever their own row holds for
        // sub-style 2 is not used.
        const bool shortPlace = !row.IsName && sub == 2;
        std::string text;
        if (shortPlace)
            text = builtIn ? strings.CollapseBlanks(shortPlaceTemplate) : shortPlaceTemplate;
        else
            text = strings.CollapseBlanks(row.Templates[static_cast<size_t>(sub)]);
        // Commas of the template become a marker, so that formatting can tell them from commas
        // inside a name. FormatNameTokens turns them back.
        if (row.IsName)
            std::replace(text.begin(), text.end(), ',', CommaMarker);
        if (text.empty())
            continue;
        const std::string label =
            builtIn ? std::to_string(row.StyleID) + " (" + std::to_string(sub) + ")"
                    : "[" + std::to_string(row.StyleID) + "] " + row.Name + " (" +
                          TemplateFields[static_cast<size_t>(sub)] + ")";
        const int32_t first = CompileTemplate(text, label, row.IsName);
        const std::string context =
            std::string(shortPlace ? " (short place template)" : "") + " for style " + row.Name;
        // Parts must be resolved before the passes: these copy the part number into the merged
        // token, and an invalid label has to become a literal before it could be merged.
        ResolveParts(first, partList, builtIn, text, context);
        if (row.IsName)
            NamePass(first);
        else
            PlacePass(first);
        // The token at first is the label, so the template proper starts one further on. The
        // result is never 0, which is kept for "no template".
        m_firstToken[static_cast<size_t>(sub)][static_cast<size_t>(slot)] = first + 1;
    }
}

void CTMGStyleFormatter::Emit(int32_t kind, const std::string& text) {
    TMG_Utilities::Tokens_Add(m_tokens, m_count, MaxTokens, kind, text);
}

// Reads the template character by character. Ordinary characters collect into a pending
// text; "<" ">" open and close a group, "[" "]" enclose a part label, "|" is dropped, and in
// name templates "(" ")" stand as literals of their own so that the name pass can find
// parenthesised parts.
int32_t CTMGStyleFormatter::CompileTemplate(const std::string& text, const std::string& label,
                                            bool isName) {
    const int32_t first = m_count;
    Emit(KindLabel, label);
    // In place templates parentheses are ordinary text.
    m_specialParens = isName;
    std::string pending;
    bool open = false;
    bool inGroup = false;
    auto close = [&]() {
        pending.clear();
        open = false;
    };
    for (char c : text) {
        const bool special = c == '<' || c == '>' || c == '[' || c == ']' || c == '|' ||
                             (m_specialParens && (c == '(' || c == ')'));
        if (!special) {
            pending += c;
            open = true;
            continue;
        }
        switch (c) {
        case '(':
        case ')':
            if (open) {
                if (!pending.empty())
                    Emit(KindLiteral, pending);
                close();
            }
            Emit(KindLiteral, std::string(1, c));
            break;
        case '<':
            if (open) {
                // The blank before a group is dropped because FormatPlace puts it back when the
                // group has a value. "[City] <[State]>" gives "Boston MA" with both parts, and
                // "Boston" without a trailing blank when the state is empty.
                if (!pending.empty() && pending.back() == ' ')
                    pending.pop_back();
                if (!pending.empty())
                    Emit(KindLiteral, pending);
                close();
            }
            Emit(KindGroupStart, "");
            inGroup = true;
            break;
        case '>':
            if (!inGroup)
                break;
            if (open) {
                Emit(KindGroupLiteral, pending);
                close();
            }
            Emit(KindGroupEnd, "");
            // The group's parts carry EndIndex -1 until now. With the end token added, m_count is
            // the index just past the group, where FormatPlace goes on when a part is empty.
            TMG_Utilities::Tokens_CloseOpen(m_tokens, m_count, m_count);
            inGroup = false;
            break;
        case '[':
            if (!open)
                break;
            if (inGroup) {
                // Text before a part keeps its form when it starts with punctuation or a blank;
                // otherwise a blank is put in front. ", " stays as it is, while "of " becomes " of
                // ". Since open is true, pending has at least one character.
                const bool keepAsIs =
                    std::string_view(".,'\"; ").find(pending[0]) != std::string_view::npos;
                Emit(KindGroupLiteral, keepAsIs ? pending : " " + pending);
            } else {
                Emit(KindLiteral, pending);
            }
            close();
            break;
        case ']':
            if (!open)
                break;
            // The text since "[" is the label. An empty pair "[]" never sets open and so gives no
            // token.
            Emit(inGroup ? KindGroupPart : KindPart, pending);
            // Marks the part as unresolved until ResolveParts sets its number.
            m_tokens[static_cast<size_t>(m_count - 1)].Extra = -1;
            if (inGroup)
                m_tokens[static_cast<size_t>(m_count - 1)].EndIndex = -1;
            close();
            break;
        default: // "|"
            break;
        }
    }
    if (open)
        Emit(KindLiteral, pending);
    Emit(KindEnd, "");
    return first;
}

void CTMGStyleFormatter::ResolveParts(int32_t first, const std::vector<std::string>& partList,
                                      bool builtIn, const std::string& compiledText,
                                      const std::string& context) {
    const CaseMap& caseMap = CaseMap::Instance();
    // The template being compiled is the last in the list, so everything from first on belongs to
    // it.
    for (int32_t i = first; i < m_count; ++i) {
        Token& token = m_tokens[static_cast<size_t>(i)];
        if (token.Kind != KindPart && token.Kind != KindGroupPart)
            continue;
        if (builtIn) {
            token.Extra = BuiltInPart(caseMap.Lower(token.Text));
            continue;
        }
        const std::string upper = caseMap.Upper(token.Text);
        int part = -1;
        // The style's own display list comes first, then L-codes, then the common place names.
        // STATE is part 1 in a style that displays "City, State", but part 4 where only the common
        // names know it.
        auto listed = std::find(partList.begin(), partList.end(), upper);
        if (listed != partList.end())
            part = static_cast<int>(listed - partList.begin());
        if (part < 0)
            part = LCodePart(upper);
        if (part < 0) {
            auto named = std::find(PlacePartNames.begin(), PlacePartNames.end(), upper);
            if (named != PlacePartNames.end())
                part = static_cast<int>(named - PlacePartNames.begin());
        }
        if (part >= 0) {
            token.Extra = part;
            continue;
        }
        m_report += token.Text + " is invalid in \"" + compiledText + "\"" + context + "\r\n";
        // The bad label turns into an empty literal, so the rest of the template still works and
        // the part shows nothing.
        token.Kind = token.Kind == KindGroupPart ? KindGroupLiteral : KindLiteral;
        token.Text.clear();
        token.Extra = 0;
    }
}

// A part directly followed by a single blank becomes one token; "(" part ")" becomes one
// token, absorbing a blank that follows it.
void CTMGStyleFormatter::NamePass(int32_t first) {
    auto at = [&](int32_t i) -> Token& { return m_tokens[static_cast<size_t>(i)]; };
    // Going backwards, a removal shifts only tokens already looked at, and starting at m_count - 2
    // keeps i + 1 in range.
    for (int32_t i = m_count - 2; i >= first; --i) {
        if (at(i).Kind == KindPart && at(i + 1).Kind == KindLiteral && at(i + 1).Text == " ") {
            // The blank now depends on the part: "[Title] [GivenName]" with an empty title does
            // not start with a blank.
            at(i).Kind = KindPartBlank;
            RemoveTokens(i + 1, 1);
        }
    }
    // This pass can follow the first because a part before ")" has no blank after it and is still
    // a KindPart. In "([Title]) [Suffix]" the four tokens "(", part, ")" and blank become one, and
    // all of it vanishes when the title is empty.
    for (int32_t i = m_count - 3; i >= first; --i) {
        if (at(i).Kind != KindLiteral || at(i).Text != "(" || at(i + 1).Kind != KindPart ||
            at(i + 2).Text != ")")
            continue;
        Token merged = at(i + 1);
        merged.Kind = KindPartParens;
        merged.EndIndex = 0;
        int32_t removed = 2;
        // The loop starts at m_count - 3, so a fourth token may not exist and has to be checked.
        if (i + 3 < m_count && at(i + 3).Text == " ") {
            merged.Kind = KindPartParensBlank;
            removed = 3;
        }
        at(i) = merged;
        RemoveTokens(i + 1, removed);
    }
}

// A group made of one part followed by ", " becomes one comma-part token.
void CTMGStyleFormatter::PlacePass(int32_t first) {
    auto at = [&](int32_t i) -> Token& { return m_tokens[static_cast<size_t>(i)]; };
    for (int32_t i = m_count - 4; i >= first; --i) {
        if (at(i).Kind != KindGroupStart || at(i + 1).Kind != KindGroupPart ||
            at(i + 2).Kind != KindGroupLiteral || at(i + 2).Text != ", " ||
            at(i + 3).Kind != KindGroupEnd)
            continue;
        Token merged = at(i + 1);
        merged.Kind = KindCommaPart;
        // The merged token stands for the whole group and drops out by itself when empty, so it
        // needs no jump target; RemoveTokens leaves 0 alone.
        merged.EndIndex = 0;
        at(i) = merged;
        RemoveTokens(i + 1, 3);
    }
}

void CTMGStyleFormatter::RemoveTokens(int32_t at, int32_t n) {
    auto begin = m_tokens.begin() + at;
    std::move(begin + n, m_tokens.begin() + m_count, begin);
    // The vector is not shortened. Entries from m_count on are leftovers, which is why loops end
    // at m_count and not at the vector's size.
    m_count -= n;
    // Later jump targets move along: after removing 3 tokens, an EndIndex of 12 becomes 9. Groups
    // closed before the removed run end no later than its start, so theirs stay right.
    for (int32_t i = std::max(at - 1, 0); i < m_count; ++i) {
        Token& token = m_tokens[static_cast<size_t>(i)];
        if (token.EndIndex > 0)
            token.EndIndex -= n;
    }
}

int32_t CTMGStyleFormatter::GetFirstTokenForStyle(int32_t styleId, int32_t subStyle,
                                                  const std::string& what,
                                                  std::span<const std::string> parts) const {
    // Only a StyleID or sub-style out of range is an error. A number in range without a style
    // leads to token 0 and an empty text.
    if (!m_styleSlot.Covers(styleId) || subStyle < 0 || subStyle > 4)
        throw QVError(-1,
                      "Invalid StyleID " + std::to_string(styleId) + " formatting " + what + " (" +
                          JoinParts(parts) + ")",
                      "CTMGStyleFormatter.GetFirstTokenForStyle");
    return m_firstToken[static_cast<size_t>(subStyle)]
                       [static_cast<size_t>(m_styleSlot.Get(styleId))];
}

std::string CTMGStyleFormatter::FormatName(std::span<const std::string> parts,
                                           std::span<const std::string> wraps, int32_t styleId,
                                           int32_t subStyle, const Escape& escape) {
    return FormatNameTokens(parts, wraps, styleId, subStyle, escape);
}

std::string CTMGStyleFormatter::FormatNameTokens(std::span<const std::string> parts,
                                                 std::span<const std::string> wraps,
                                                 int32_t styleId, int32_t subStyle,
                                                 const Escape& escape) {
    auto text = [&](const std::string& value) { return escape ? escape(value) : value; };
    auto valueOf = [&](const Token& token) {
        // A part number beyond the caller's arrays (a high L-code) has no value.
        if (token.Extra < 0 || static_cast<size_t>(token.Extra) >= parts.size())
            return std::string();
        const size_t index = static_cast<size_t>(token.Extra);
        // The value is escaped before it is wrapped, so the wrap text itself goes out unchanged.
        // With the wrap "*|*" the value "Smith" becomes "*Smith*"; an empty value is not wrapped.
        std::string value = text(parts[index]);
        if (!value.empty() && index < wraps.size() && !wraps[index].empty())
            return Text::ReplaceAll(wraps[index], "|", value);
        return value;
    };
    std::string result;
    for (int32_t i = GetFirstTokenForStyle(styleId, subStyle, "name", parts); i < m_count; ++i) {
        const Token& token = m_tokens[static_cast<size_t>(i)];
        if (token.Kind == KindEnd)
            break;
        switch (token.Kind) {
        case KindLiteral:
            // Literals may hold the comma marker, so the escape function must leave that character
            // as it is for the steps below to find it.
            if (escape)
                result += escape(token.Text);
            else
                result += token.Text;
            break;
        case KindPart:
            result += valueOf(token);
            break;
        case KindPartBlank: {
            std::string value = valueOf(token);
            if (!value.empty())
                result += value + " ";
            break;
        }
        case KindPartParens:
        case KindPartParensBlank: {
            std::string value = valueOf(token);
            if (!value.empty())
                result += "(" + value + (token.Kind == KindPartParens ? ")" : ") ");
            break;
        }
        default:
            break; // groups have no effect in name templates
        }
    }
    // Blanks before the comma marker go; most names have no marker.
    if (result.find(CommaMarker) != std::string::npos) {
        // With "[Surname] [Suffix], [GivenName]" and no suffix, the surname's blank would stand
        // before the comma; this makes it "Smith, John".
        const std::string marker(1, CommaMarker);
        result = Text::ReplaceAll(result, "  " + marker, marker);
        result = Text::ReplaceAll(result, " " + marker, marker);
    }
    m_surnamePart.clear();
    // The surname is what stands before the first comma of the template: "de Witt" from "de Witt,
    // Anna". A comma inside the surname does not cut it, as it is no marker. Other sub-styles, or
    // an empty surname, leave the part empty.
    if (subStyle == 1 || subStyle == 2) {
        size_t pos = result.find(CommaMarker);
        if (pos != std::string::npos && pos >= 1)
            m_surnamePart = result.substr(0, pos);
    }
    // Must wait until the surname is cut off, since afterwards the two kinds of comma look alike.
    std::replace(result.begin(), result.end(), CommaMarker, ',');
    return std::string(Text::TrimBlanks(result));
}

std::string CTMGStyleFormatter::FormatPlace(std::span<const std::string> parts, int32_t styleId,
                                            int32_t subStyle) const {
    auto valueOf = [&](const Token& token) -> const std::string& {
        // The lambda returns a reference, so the empty value has to outlive the call.
        static const std::string none;
        if (token.Extra < 0 || static_cast<size_t>(token.Extra) >= parts.size())
            return none;
        return parts[static_cast<size_t>(token.Extra)];
    };
    std::string result;
    std::string group;
    int32_t i = GetFirstTokenForStyle(styleId, subStyle, "place", parts);
    while (i < m_count) {
        const Token& token = m_tokens[static_cast<size_t>(i)];
        if (token.Kind == KindEnd)
            break;
        switch (token.Kind) {
        case KindLiteral:
            result += token.Text;
            break;
        case KindGroupStart:
            group.clear();
            break;
        case KindGroupLiteral:
            group += token.Text;
            break;
        case KindGroupPart: {
            const std::string& value = valueOf(token);
            // One empty part drops its group, even if other parts have values: the jump passes the
            // end token that would add the gathered text. A group never closed has no target above
            // i, so it is walked on normally, and the loop always moves forward.
            if (value.empty() && token.EndIndex > i) {
                i = token.EndIndex; // the whole group is dropped
                continue;
            }
            // Restores the blank that CompileTemplate took away before the group, unless the
            // result is empty or already ends in one.
            if (group.empty() && !result.empty() && result.back() != ' ')
                group = " ";
            group += value;
            break;
        }
        case KindGroupEnd:
            result += group;
            break;
        case KindPart:
            result += valueOf(token);
            break;
        case KindCommaPart: {
            const std::string& value = valueOf(token);
            if (value.empty())
                break;
            if (!result.empty() && result.back() != ' ')
                result += ' ';
            result += value + ", ";
            break;
        }
        default:
            break;
        }
        ++i;
    }
    // The last part leaves its separator behind: "Boston, MA, " becomes "Boston, MA". Only one
    // separator is taken off.
    if (!result.empty() && result.back() == ',')
        result.pop_back();
    else if (result.size() >= 2 && result.compare(result.size() - 2, 2, ", ") == 0)
        result.resize(result.size() - 2);
    return result;
}
