/*
 * Holds one chart's settings and exposes them by name to page scripts. A single table pairs names
 * with getters and setters; GetMember, SetMember and HasMember look names up in it, and the item
 * to work on is handed in with each call. Settings chosen from a list arrive as text and are
 * stored as numbers by the FromString readers, some of which scripts can reach by assigning to a
 * member of the same name.
 */
#include "charts/CQVChartItem.h"

#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "foundation/SettingsNumber.h"
#include "platform/script/ScriptMemberTable.h"
#include "sitedef/XmlDoc.h"

#include <optional>

namespace {

// Entries are parted by "||" and counted from 0, so the order of each list below fixes the numbers
// stored; reordering one would change the meaning of the settings.
int32_t Choice(std::string_view list, std::string_view text) {
    return CStrings().ListIndex(list, text, 0);
}

// A field as the number scripts see: 0 when the chart names no flag.
int32_t FieldNumber(const DbfField& field) {
    // Moved up by one so that the field at index 0 reads as 1 and 0 stays free for no field.
    return field.IsValid() ? field.Index() + 1 : 0;
}

using C = CQVChartItem;
using V = ScriptVariant;
using Table = ScriptMemberTable<C>;

// A member page scripts read and write.
template <typename Field>
void Text(Table& t, std::string_view name, Field field) {
    // The member pointer is captured by value, so the lambdas remain usable after this call
    // returns, and each works on the item passed as c.
    t.Get(name, [field](C& c, ScriptArgs) {
         return V(c.*field);
     }).Let(name, [field](C& c, ScriptArgs, const V& v) { c.*field = v.ToString(); });
}

template <typename Field>
void Long(Table& t, std::string_view name, Field field) {
    t.Get(name, [field](C& c, ScriptArgs) {
         return V(c.*field);
     }).Let(name, [field](C& c, ScriptArgs, const V& v) { c.*field = v.ToLong(); });
}

template <typename Field>
void Flag(Table& t, std::string_view name, Field field) {
    t.Get(name, [field](C& c, ScriptArgs) {
         return V(c.*field);
     }).Let(name, [field](C& c, ScriptArgs, const V& v) { c.*field = v.ToBool(); });
}

// A member page scripts only read: the chart code alone sets it.
template <typename Field>
void ReadOnly(Table& t, std::string_view name, Field field) {
    t.Get(name, [field](C& c, ScriptArgs) { return V(c.*field); });
}

// A list reader: written with the text of a choice, no value to read.
void FromString(Table& t, std::string_view name, void (C::*reader)(std::string_view)) {
    t.Let(name, [reader](C& c, ScriptArgs, const V& v) { (c.*reader)(v.ToString()); });
}

const Table& Members() {
    // Built on the first call and then shared by all items; C++ initialises a local static once,
    // even if several threads arrive together. The table holds member pointers and functions, not
    // values of an item, so one is enough.
    static const Table table = [] {
        Table t;
        // Scripts read the chart item's element as its markup.
        t.Get("UserItem", [](C& c, ScriptArgs) { return V(XmlDoc::OuterXml(c.UserItem)); });
        t.Get("Title", [](C& c, ScriptArgs) {
             // Goes through SetTitle, so a title written by a script has its quotes escaped too,
             // and reading returns that stored form.
             return V(c.Title());
         }).Let("Title", [](C& c, ScriptArgs, const V& v) { c.SetTitle(v.ToString()); });
        Text(t, "Description", &C::Description);
        Text(t, "ChartFile", &C::ChartFile);
        Text(t, "ChartType", &C::ChartType);
        Long(t, "BoxWidth", &C::BoxWidth);
        Long(t, "BoxHeight", &C::BoxHeight);
        Long(t, "ConnectorWidth", &C::ConnectorWidth);
        Long(t, "ConnectorOffset", &C::ConnectorOffset);
        Long(t, "RowLeading", &C::RowLeading);
        Text(t, "BoxDateFormat", &C::BoxDateFormat);
        Text(t, "TipDateFormat", &C::TipDateFormat);
        Long(t, "BoxLifespanOption", &C::BoxLifespanOption);
        Long(t, "BoxLifespanFormat", &C::BoxLifespanFormat);
        Long(t, "NameOption", &C::NameOption);
        Long(t, "Generations", &C::Generations);
        ReadOnly(t, "GenerationsPerPage", &C::GenerationsPerPage);
        Long(t, "GenerationPosition", &C::GenerationPosition);
        Long(t, "GenerationOffset", &C::GenerationOffset);
        Text(t, "LegendPosition", &C::LegendPosition);
        Text(t, "AccentPosition", &C::AccentPosition);
        Flag(t, "IncludeSpouses", &C::IncludeSpouses);
        Flag(t, "ChildlessSpouses", &C::ChildlessSpouses);
        Flag(t, "MarriageDate", &C::MarriageDate);
        Flag(t, "UseSpouseStyle", &C::UseSpouseStyle);
        ReadOnly(t, "SpouseLink", &C::SpouseLink);
        Flag(t, "SuppressDuplicates", &C::SuppressDuplicates);
        Flag(t, "ContinueExcludedLines", &C::ContinueExcludedLines);
        t.Get("OptimizeSpace", [](C& c, ScriptArgs) {
             return V(static_cast<int32_t>(c.OptimizeSpace));
         }).Let("OptimizeSpace", [](C& c, ScriptArgs, const V& v) {
            // The field has 16 bits while the variant deals in wider numbers, hence the casts both
            // ways; a value must fit int16_t to be kept unchanged.
            c.OptimizeSpace = static_cast<int16_t>(v.ToLong());
        });
        Flag(t, "ShowInPECL", &C::ShowInPECL);
        // The flag fields are the project's table fields: scripts read their numbers only.
        t.Get("FlagFieldF4", [](C& c, ScriptArgs) { return V(FieldNumber(c.FlagFieldF4)); });
        t.Get("AccentFlagF4", [](C& c, ScriptArgs) { return V(FieldNumber(c.AccentFlagF4)); });
        Long(t, "BoxBorderWidth", &C::BoxBorderWidth);
        Long(t, "BoxPadding", &C::BoxPadding);
        Long(t, "BoxExtra", &C::BoxExtra);
        Text(t, "LegendTitle", &C::LegendTitle);
        Text(t, "DescSubject", &C::DescSubject);
        Text(t, "DescFemale", &C::DescFemale);
        Text(t, "DescMale", &C::DescMale);
        Text(t, "DescUnknown", &C::DescUnknown);
        Text(t, "DescSpouse", &C::DescSpouse);
        Text(t, "DescDuplicate", &C::DescDuplicate);
        Text(t, "DescCount", &C::DescCount);
        ReadOnly(t, "Number", &C::Number);
        ReadOnly(t, "SubjectID", &C::SubjectID);
        ReadOnly(t, "SubCharts", &C::SubCharts);
        ReadOnly(t, "Data", &C::Data);
        Text(t, "IconInfo", &C::IconInfo);
        t.Get("HRef", [](C& c, ScriptArgs) { return V(c.HRef()); });
        FromString(t, "BoxLifespanOptionFromString", &C::BoxLifespanOptionFromString);
        FromString(t, "BoxLifespanFormatFromString", &C::BoxLifespanFormatFromString);
        FromString(t, "NameOptionFromString", &C::NameOptionFromString);
        FromString(t, "GenerationsFromString", &C::GenerationsFromString);
        return t;
    }();
    return table;
}

} // namespace

void CQVChartItem::SetTitle(std::string_view title) {
    m_title = Escape::Quotes(title);
}

std::string CQVChartItem::HRef() const {
    // A chart of several pages is addressed by its first page, without an anchor: ChartFile "ped"
    // gives page "ped-0", otherwise page "ped" with anchor "a0".
    if (SubCharts)
        return modQuorvel::PageURL(ChartFile + "-0", "", Links);
    return modQuorvel::PageURL(ChartFile, "a0", Links);
}

void CQVChartItem::BoxLifespanOptionFromString(std::string_view text) {
    // The adjacent literals join into one list, so the blank after "second" belongs to the third
    // choice; without it that text would no longer match.
    BoxLifespanOption = Choice("No lifespan in box||Lifespan on subject line||Lifespan on second "
                               "line||Dates on separate lines",
                               text);
}

void CQVChartItem::BoxLifespanFormatFromString(std::string_view text) {
    // The last two choices differ only in their blanks: "(date - date)" gives 1 and "(date-date)"
    // gives 2.
    BoxLifespanFormat = Choice("bbb date, ddd date||(date - date)||(date-date)", text);
}

void CQVChartItem::NameOptionFromString(std::string_view text) {
    NameOption = Choice("Full Name||Name (Middle Initials)||Surname Only", text);
}

void CQVChartItem::GenerationPositionFromString(std::string_view text) {
    GenerationPosition = Choice("None||After name||After given||Before name", text);
}

void CQVChartItem::OptimizeSpaceFromString(std::string_view text) {
    OptimizeSpace =
        static_cast<int16_t>(Choice("No optimization||Some optimization||More optimization", text));
}

void CQVChartItem::GenerationsPerPageFromString(std::string_view text) {
    // "5 generations" is at place 1 and gives 5; unmatched text has place 0 and so falls back to
    // 4.
    GenerationsPerPage = 4 + Choice("4 generations||5 generations||6 generations", text);
}

void CQVChartItem::GenerationsFromString(std::string_view text) {
    // This comparison needs the exact letter case, unlike the lists above.
    if (text == "Unlimited") {
        Generations = 0;
        return;
    }
    // Without a blank, find returns npos and substr takes the whole text, so both "6" and "6
    // generations" give the word "6". Text that is empty or starts with a blank gives an empty
    // word.
    const std::string_view word = text.substr(0, text.find(' '));
    if (word.empty())
        return;
    if (const std::optional<int32_t> number = SettingsNumber::ParseLong(word))
        Generations = *number;
}

ScriptVariant CQVChartItem::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

void CQVChartItem::SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) {
    Members().Assign(*this, name, args, value);
}

bool CQVChartItem::HasMember(std::string_view name) const {
    return Members().Has(name);
}
