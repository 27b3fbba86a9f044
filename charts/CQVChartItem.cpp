#include "charts/CQVChartItem.h"

#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "foundation/SettingsNumber.h"
#include "platform/script/ScriptMemberTable.h"
#include "sitedef/XmlDoc.h"

#include <optional>

namespace {

int32_t Choice(std::string_view list, std::string_view text) {
    return CStrings().ListIndex(list, text, 0);
}

// A field as the number scripts see: 0 when the chart names no flag.
int32_t FieldNumber(const DbfField& field) {
    return field.IsValid() ? field.Index() + 1 : 0;
}

const ScriptMemberTable<CQVChartItem>& Members() {
    using C = CQVChartItem;
    using V = ScriptVariant;
    static const auto table =
        ScriptMemberTable<C>()
            // Scripts read the chart item's element as its markup.
            .Get("UserItem", [](C& c, ScriptArgs) { return V(XmlDoc::OuterXml(c.UserItem)); })
            .Get("Title", [](C& c, ScriptArgs) { return V(c.Title()); })
            .Get("Description", [](C& c, ScriptArgs) { return V(c.Description); })
            .Get("ChartFile", [](C& c, ScriptArgs) { return V(c.ChartFile); })
            .Get("ChartType", [](C& c, ScriptArgs) { return V(c.ChartType); })
            .Get("BoxWidth", [](C& c, ScriptArgs) { return V(c.BoxWidth); })
            .Get("BoxHeight", [](C& c, ScriptArgs) { return V(c.BoxHeight); })
            .Get("ConnectorWidth", [](C& c, ScriptArgs) { return V(c.ConnectorWidth); })
            .Get("ConnectorOffset", [](C& c, ScriptArgs) { return V(c.ConnectorOffset); })
            .Get("RowLeading", [](C& c, ScriptArgs) { return V(c.RowLeading); })
            .Get("BoxDateFormat", [](C& c, ScriptArgs) { return V(c.BoxDateFormat); })
            .Get("TipDateFormat", [](C& c, ScriptArgs) { return V(c.TipDateFormat); })
            .Get("BoxLifespanOption", [](C& c, ScriptArgs) { return V(c.BoxLifespanOption); })
            .Get("BoxLifespanFormat", [](C& c, ScriptArgs) { return V(c.BoxLifespanFormat); })
            .Get("NameOption", [](C& c, ScriptArgs) { return V(c.NameOption); })
            .Get("Generations", [](C& c, ScriptArgs) { return V(c.Generations); })
            .Get("GenerationsPerPage", [](C& c, ScriptArgs) { return V(c.GenerationsPerPage); })
            .Get("GenerationPosition", [](C& c, ScriptArgs) { return V(c.GenerationPosition); })
            .Get("GenerationOffset", [](C& c, ScriptArgs) { return V(c.GenerationOffset); })
            .Get("LegendPosition", [](C& c, ScriptArgs) { return V(c.LegendPosition); })
            .Get("AccentPosition", [](C& c, ScriptArgs) { return V(c.AccentPosition); })
            .Get("IncludeSpouses", [](C& c, ScriptArgs) { return V(c.IncludeSpouses); })
            .Get("ChildlessSpouses", [](C& c, ScriptArgs) { return V(c.ChildlessSpouses); })
            .Get("MarriageDate", [](C& c, ScriptArgs) { return V(c.MarriageDate); })
            .Get("UseSpouseStyle", [](C& c, ScriptArgs) { return V(c.UseSpouseStyle); })
            .Get("SpouseLink", [](C& c, ScriptArgs) { return V(c.SpouseLink); })
            .Get("SuppressDuplicates", [](C& c, ScriptArgs) { return V(c.SuppressDuplicates); })
            .Get("ContinueExcludedLines",
                 [](C& c, ScriptArgs) { return V(c.ContinueExcludedLines); })
            .Get("OptimizeSpace",
                 [](C& c, ScriptArgs) { return V(static_cast<int32_t>(c.OptimizeSpace)); })
            .Get("ShowInPECL", [](C& c, ScriptArgs) { return V(c.ShowInPECL); })
            .Get("FlagFieldF4", [](C& c, ScriptArgs) { return V(FieldNumber(c.FlagFieldF4)); })
            .Get("AccentFlagF4", [](C& c, ScriptArgs) { return V(FieldNumber(c.AccentFlagF4)); })
            .Get("BoxBorderWidth", [](C& c, ScriptArgs) { return V(c.BoxBorderWidth); })
            .Get("BoxPadding", [](C& c, ScriptArgs) { return V(c.BoxPadding); })
            .Get("BoxExtra", [](C& c, ScriptArgs) { return V(c.BoxExtra); })
            .Get("LegendTitle", [](C& c, ScriptArgs) { return V(c.LegendTitle); })
            .Get("DescSubject", [](C& c, ScriptArgs) { return V(c.DescSubject); })
            .Get("DescFemale", [](C& c, ScriptArgs) { return V(c.DescFemale); })
            .Get("DescMale", [](C& c, ScriptArgs) { return V(c.DescMale); })
            .Get("DescUnknown", [](C& c, ScriptArgs) { return V(c.DescUnknown); })
            .Get("DescSpouse", [](C& c, ScriptArgs) { return V(c.DescSpouse); })
            .Get("DescDuplicate", [](C& c, ScriptArgs) { return V(c.DescDuplicate); })
            .Get("DescCount", [](C& c, ScriptArgs) { return V(c.DescCount); })
            .Get("Number", [](C& c, ScriptArgs) { return V(c.Number); })
            .Get("SubjectID", [](C& c, ScriptArgs) { return V(c.SubjectID); })
            .Get("SubCharts", [](C& c, ScriptArgs) { return V(c.SubCharts); })
            .Get("Data", [](C& c, ScriptArgs) { return V(c.Data); })
            .Get("IconInfo", [](C& c, ScriptArgs) { return V(c.IconInfo); })
            .Get("HRef", [](C& c, ScriptArgs) { return V(c.HRef()); });
    return table;
}

} // namespace

void CQVChartItem::SetTitle(std::string_view title) {
    m_title = Escape::Quotes(title);
}

std::string CQVChartItem::HRef() const {
    if (SubCharts)
        return modQuorvel::PageURL(ChartFile + "-0", "", Links);
    return modQuorvel::PageURL(ChartFile, "a0", Links);
}

void CQVChartItem::BoxLifespanOptionFromString(std::string_view text) {
    BoxLifespanOption = Choice("No lifespan in box||Lifespan on subject line||Lifespan on second "
                               "line||Dates on separate lines",
                               text);
}

void CQVChartItem::BoxLifespanFormatFromString(std::string_view text) {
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
    GenerationsPerPage = 4 + Choice("4 generations||5 generations||6 generations", text);
}

void CQVChartItem::GenerationsFromString(std::string_view text) {
    if (text == "Unlimited") {
        Generations = 0;
        return;
    }
    const std::string_view word = text.substr(0, text.find(' '));
    if (word.empty())
        return;
    if (const std::optional<int32_t> number = SettingsNumber::ParseLong(word))
        Generations = *number;
}

ScriptVariant CQVChartItem::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

bool CQVChartItem::HasMember(std::string_view name) const {
    return Members().Has(name);
}
