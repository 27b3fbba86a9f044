/*
 * Checks the chart dialog's model across the chart subtypes, which share one dialog but differ in
 * the options they show, preset, demand and write. Chart items are built as text and loaded as new
 * or stored; after edits, the saved children are compared in full or searched for fragments.
 * Flags, date formats, the proposed file name and the lookup of persons come from lambdas in the
 * context, while the DNA tests come from the catalogue shipped with the sources. The context must
 * be set up before the load that uses it. Later tests cover the descent check for multiple
 * relationship charts and the charts of the sample site.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/charts/CChartDialogModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Option = CChartDialogModel::Option;

// QV_SOURCE_DIR comes from the build. Reading the real catalogue ties some expectations below to
// its content: four Y-DNA tests, with "FT-Y12" first and "FT-Y37" third.
const std::filesystem::path ShippedDnaFolder =
    std::filesystem::path(QV_SOURCE_DIR) / "data" / "Scripts" / "DNA";

// The working copy of a chart item under its property.
std::string ChartItem(const std::string& subtype, const std::string& children) {
    // The root-item of 1 makes the chart a page of its own, which is why new ones start in the
    // menu bar. The subtype goes into the attribute unescaped, so it must not contain quotes or
    // markup.
    return "<item t='Chart' st='" + subtype + "' id='c1'><root-item>1</root-item>" + children +
           "</item>";
}

// Supplies the project data the chart dialog asks for. No entry factory is passed on loading,
// unlike in the calendar tests, as members are moved and deleted through the model itself.
class ChartDialogModel : public DialogModelFixture<CChartDialogModel> {
protected:
    ChartDialogModel() {
        context.GraphicChoices = [] { return std::string("none||home||photos"); };
        context.DateFormats = [] {
            return std::string("Aaaa d Mmm yyy||Aaa d Mmm yyy||d Mmm yyyy");
        };
        context.Flags = [] {
            // In the dialog's flag lists entry 0 means no flag, so Living is entry 1 and Adopted
            // entry 2.
            return std::vector<ItemDialogContext::FlagField>{{"Living", "?YN"}, {"Adopted", "NY"}};
        };
        // This name turns up as the file name of page items that have none, new or stored.
        context.ProposeName = [] { return std::string("ui07"); };
        context.DnaTestFolder = ShippedDnaFolder;
    }
    // A new chart, as the Add menu hands it over.
    CChartDialogModel& LoadNewChart(const std::string& subtype, const std::string& children = {}) {
        return LoadNew(ChartItem(subtype, children));
    }
    // OK, and the item's children as written.
    std::string SavedChildren() {
        // Works on the model of the latest load, not on a reference a test may still hold from an
        // earlier one. It also writes to the item, so each call stands for pressing OK once.
        model->OK();
        // A fatal ASSERT returns without a value and cannot be used in a function that returns a
        // string, hence EXPECT.
        EXPECT_EQ(model->ReturnCode(), CItemDialogModel::ReturnOK);
        return XmlDoc::InnerXml(LinkItem(document));
    }
};

TEST_F(ChartDialogModel, EachSubtypeShowsAndEnablesItsOwnOptions) {
    // Columns: box content tab, boxes tab, DNA options, connector preset, then the options
    // ContinueExcluded SuppressDuplicates IncludeSpouses NonPrimaryParents OnChartLinks
    // UseChartColors OpenCollapsed Generations GenerationsPerPage GenerationNumber
    // OptimizeSpace Direction.
    const struct {
        const char* Subtype;
        const char* Caption;
        const char* Help;
        bool BoxContent, BoxesTab, Dna;
        const char* Connector;
        // One letter for each option, in the order of the enum. For Descendant, "YYYNNNNYNYYN" has
        // Y at position 7, so Generations is enabled, and N at position 8, so Generations Per Page
        // is not.
        const char* Enabled;
    } cases[] = {
        {"Descendant", "Edit Descendant Chart", "chartdesc.htm", true, true, false, "16",
         "YYYNNNNYNYYN"},
        {"Indented Descendant", "Edit Indented Descendant Chart", "chartinddesc.htm", true, false,
         false, "16", "YYYNNYYYNYNN"},
        {"Pedigree (Comp)", "Edit Compressed Pedigree Chart", "chartpedcomp.htm", true, true, false,
         "10", "YYNNYNNYNYNN"},
        {"Pedigree (Wide)", "Edit Wide Pedigree Chart", "chartpedwide.htm", true, true, false, "10",
         "YYNNYNNYNYNN"},
        {"Pedigree (Paged)", "Edit Paged Pedigree Chart", "chartpedpaged.htm", true, true, false,
         "10", "YYNNYNNYYYNN"},
        {"Indented Pedigree", "Edit Indented Pedigree Chart", "chartindped.htm", true, false, false,
         "10", "YYNYNYYYNYNN"},
        {"DNA", "Edit DNA Overlay Chart", "chartdna.htm", false, true, true, "16", "NNNYYNNNNNYY"},
        {"MultRel", "Edit Multiple Relationship Chart", "chartmultrel.htm", false, true, false,
         "16", "NNNYYNNNNNYY"},
    };
    for (const auto& c : cases) {
        // Names the subtype in a failure message, which the line number alone would not tell
        // inside a loop.
        SCOPED_TRACE(c.Subtype);
        const CChartDialogModel& chart = LoadNewChart(c.Subtype);
        EXPECT_EQ(chart.Caption(), c.Caption);
        EXPECT_EQ(chart.HelpPage(), c.Help);
        EXPECT_EQ(chart.ShowsBoxContent(), c.BoxContent);
        EXPECT_EQ(chart.ShowsBoxesTab(), c.BoxesTab);
        EXPECT_EQ(chart.ShowsDnaOptions(), c.Dna);
        // Offset and width of the connector start out equal, so one column of the table serves for
        // both.
        EXPECT_EQ(chart.Chart().ConnectorWidth, c.Connector);
        EXPECT_EQ(chart.Chart().ConnectorOffset, c.Connector);
        // The option's number is the index into the row's letters. An option added to the enum
        // before OptionCount needs a letter at the same place in every row.
        for (int32_t option = 0; option < CChartDialogModel::OptionCount; ++option)
            EXPECT_EQ(chart.IsEnabled(static_cast<Option>(option)), c.Enabled[option] == 'Y')
                << "option " << option;
        // Disabled options start unchecked; a disabled "Optimize Space" shows no optimization.
        const CChartDialogModel::ChartState& state = chart.Chart();
        // Starts unticked for all subtypes, including the indented ones that enable it; the boxes
        // below start ticked wherever they are enabled.
        EXPECT_EQ(state.UseChartColors, false);
        EXPECT_EQ(state.OpenCollapsed, chart.IsEnabled(Option::OpenCollapsed));
        EXPECT_EQ(state.SuppressDuplicates, chart.IsEnabled(Option::SuppressDuplicates));
        EXPECT_EQ(state.OnChartLinks, chart.IsEnabled(Option::OnChartLinks));
        EXPECT_EQ(state.NonPrimaryParents, chart.IsEnabled(Option::NonPrimaryParents));
        // An enabled one is left out because its start depends on the subtype: "Some optimization"
        // for Descendant, but "No optimization" for DNA.
        if (!chart.IsEnabled(Option::OptimizeSpace)) {
            EXPECT_EQ(state.OptimizeSpace, "No optimization");
        }
        // The spouse options follow the tick of Include Spouses, not the subtype alone. A new
        // Indented Descendant chart has it ticked, a new Descendant chart does not.
        EXPECT_EQ(chart.IsEnabled(Option::SpouseOptions), state.IncludeSpouses);
    }
}

TEST_F(ChartDialogModel, SubtypesPresetTheirValues) {
    // Checked in detail because its presets differ most visibly from those of a box chart: spouses
    // included, lifespan on the subject line and no legend.
    const CChartDialogModel& indented = LoadNewChart("Indented Descendant");
    const CChartDialogModel::ChartState& i = indented.Chart();
    EXPECT_EQ(i.LifespanOption, "Lifespan on subject line");
    EXPECT_TRUE(i.IncludeSpouses && i.IncludeChildless && i.IncludeMarriageDate &&
                i.UseSpouseStyle && i.OpenCollapsed);
    // Boxes and tips have separate presets: the second format of the context's list here, the
    // first one for the tips.
    EXPECT_EQ(i.DateFormat, "Aaa d Mmm yyy");
    EXPECT_EQ(i.TipDateFormat, "Aaaa d Mmm yyy");
    EXPECT_EQ(i.LegendPosition, "None");
    EXPECT_EQ(i.GenerationPosition, "After given");
    EXPECT_EQ(indented.Frame().Url, "ui07");
    EXPECT_EQ(indented.Frame().Menu, "MenuBar");

    // From here on the values of the indented chart must not be read, as this load gives the model
    // another item.
    const CChartDialogModel::ChartState& d = LoadNewChart("DNA").Chart();
    EXPECT_EQ(d.LegendPosition, "None");
    EXPECT_EQ(d.OptimizeSpace, "No optimization");
    EXPECT_EQ(d.Generations, "10 generations");
    // The shipped catalogue lacks "FamilyTreeDNA 25": a new item starts with its first test.
    EXPECT_EQ(d.TestId, "FT-Y12");

    // This text has no root-item element, so the chart is not a page in the menu and starts with
    // "None" where the one above had "MenuBar".
    EXPECT_EQ(LoadNew("<item t='Chart' st='Descendant'/>").Frame().Menu, "None"); // nested
}

// Missing returns the message for what still stops OK, or an empty text when nothing does. Most
// rows leave out or spoil one thing, so the message expected is the one for that thing.
TEST_F(ChartDialogModel, OKNeedsTitleFileNameSubjectAndBoxSizes) {
    // Shared by the rows that are not about sizes, since a chart with boxes is refused without
    // them.
    const std::string sizes = "<box-width>100</box-width><box-height>30</box-height>";
    const struct {
        const char* Subtype;
        std::string Children;
        // An empty text here means that OK is allowed. That holds for the Indented Pedigree row in
        // spite of its width of 0, as this subtype has no Boxes tab, and for the Content Item row
        // in spite of its odd file name, as it makes no page.
        const char* Missing;
    } cases[] = {
        {"Descendant", "<title>T</title><url>p</url><subjectid>12</subjectid>" + sizes, ""},
        {"Descendant", "<title>  </title><url>p</url><subjectid>12</subjectid>" + sizes,
         "Enter a title."},
        {"Descendant", "<title>T</title><url>p</url><subjectid>000</subjectid>" + sizes,
         "Enter the TMG ID of the chart's subject (a number above 0)."},
        {"Descendant", "<title>T</title><url>p</url>" + sizes,
         "Enter the TMG ID of the chart's subject (a number above 0)."},
        // A stored chart without its box sizes has none: the chart makers take 0.
        {"Descendant", "<title>T</title><url>p</url><subjectid>12</subjectid>",
         "Enter a box width and height above 0 (Boxes tab)."},
        {"Indented Pedigree",
         "<title>T</title><url>p</url><subjectid>12</subjectid><box-width>0</box-width>", ""},
        {"Descendant",
         "<title>T</title><item-class>Content Item</item-class><url>!!</url>"
         "<subjectid>12</subjectid>" +
             sizes,
         ""},
        {"MultRel", "<title>T</title><url>p</url><subjectid>7</subjectid>" + sizes, ""},
        {"MultRel", "<title>T</title><url>p</url><subjectid>0</subjectid>" + sizes,
         "Enter the TMG ID of the most recent common ancestor (a number above 0)."},
        {"MultRel",
         "<title>T</title><url>p</url><subjectid>7</subjectid><box-width>100</box-width>"
         "<box-height></box-height>",
         "Enter a box width and height above 0 (Boxes tab)."},
    };
    for (const auto& c : cases) {
        // Several rows share a subtype, so the trace carries the children as well.
        SCOPED_TRACE(std::string(c.Subtype) + " " + c.Children);
        EXPECT_EQ(Load(ChartItem(c.Subtype, c.Children)).Missing(), c.Missing);
    }
    // Title and file name are there, but the subtype is not one the dialog knows, and that alone
    // refuses OK.
    EXPECT_FALSE(Load(ChartItem("Timeline", "<title>T</title><url>p</url>")).CanOK());
    // A page item without a file name: the proposed one fills the box; typing it away stops OK.
    CChartDialogModel& chart =
        Load(ChartItem("Descendant", "<title>T</title><subjectid>3</subjectid>" + sizes));
    // The text has no url element, so "ui07" from the context fills the gap and OK is allowed at
    // once.
    EXPECT_TRUE(chart.CanOK());
    chart.Frame().Url = " ";
    EXPECT_EQ(chart.Missing(), "Enter a file name for the page.");
}

TEST_F(ChartDialogModel, NewDescendantChartWritesItsOptionsInOrder) {
    CChartDialogModel& chart = LoadNewChart("Descendant");
    chart.Frame().Title = "Smith";
    chart.Chart().SubjectId = "5";
    // The blanks around the text are dropped on the way to the item: " Intro " is written as
    // "Intro".
    chart.PageProperties().StorePart(" Intro ");
    // The full text pins down both the order and the selection. Options this subtype does not
    // enable, such as on-chart-links and direction, are missing, and so are the spouse options,
    // because include-spouses is 0.
    EXPECT_EQ(SavedChildren(),
              "<title>Smith</title><enabled>1</enabled><item-class>Page Item</item-class>"
              "<url>ui07</url><menu>MenuBar</menu><show-title>1</show-title><image>none</image>"
              "<align>Left</align><clear>Both</clear><pecl>1</pecl>"
              "<description>Intro</description><subjectid>5</subjectid>"
              "<box-width>160</box-width><box-height>16</box-height>"
              "<row-leading>12</row-leading><connector-width>16</connector-width>"
              "<connector-offset>16</connector-offset>"
              "<optimize-space>Some optimization</optimize-space>"
              "<generations>10 generations</generations>"
              "<name-option>Name (Middle Initials)</name-option>"
              "<generation-position>None</generation-position>"
              "<generation-offset>0</generation-offset>"
              "<box-lifespan-option>No lifespan in box</box-lifespan-option>"
              "<box-lifespan-format>bbb date, ddd date</box-lifespan-format>"
              "<box-date-format>Aaaa d Mmm yyy</box-date-format>"
              "<tip-date-format>Aaaa d Mmm yyy</tip-date-format>"
              "<legend-position>Bottom</legend-position>"
              "<accent-position>Bottom</accent-position>"
              "<continue-excluded>1</continue-excluded>"
              "<suppress-duplicates>1</suppress-duplicates>"
              "<include-spouses>0</include-spouses>");
}

TEST_F(ChartDialogModel, LoadsStoredValuesAndOkWithoutAChangeKeepsThem) {
    // Mixes an unknown element, spellings that differ in letter case, and values outside the usual
    // 0 and 1, so that any rewriting on OK would show in the comparison at the end.
    const std::string stored =
        "<note>mine</note><title>Tree</title><enabled>0</enabled><url>My Page!</url>"
        "<menu>Top</menu><image>gone</image><subjectid>9</subjectid>"
        "<box-width>300</box-width><optimize-space>More optimization</optimize-space>"
        "<name-option>surname only</name-option><box-date-format>aaa d mmm yyy</box-date-format>"
        "<generations>3 GENERATIONS</generations><open-collapsed>yes</open-collapsed>"
        "<include-spouses>1</include-spouses><spouse-link>0</spouse-link>"
        "<non-primary-parents>-2</non-primary-parents><use-chart-colors>1</use-chart-colors>";
    CChartDialogModel& chart = Load(ChartItem("Indented Descendant", stored));
    const CChartDialogModel::ChartState& c = chart.Chart();
    EXPECT_FALSE(chart.Frame().Enabled);
    // The file name as stored: the chart's page has that name.
    EXPECT_EQ(chart.Frame().Url, "My Page!");
    EXPECT_EQ(chart.Frame().Image, "gone");
    EXPECT_EQ(chart.Frame().Menu, "Top");
    // Name options and generations are matched without regard to letter case and shown as the
    // lists spell them. The date format is matched exactly, so "aaa d mmm yyy" finds no entry and
    // is shown as stored.
    EXPECT_EQ(c.NameOption, "Surname Only");
    EXPECT_EQ(c.Generations, "3 generations");
    EXPECT_EQ(c.DateFormat, "aaa d mmm yyy");
    // The chart makers tick a box only for "1" ("Collapsed" for open-collapsed).
    EXPECT_FALSE(c.OpenCollapsed);
    // Here the stored value is "1" and counts as ticked, whereas "-2" for the non-primary parents
    // does not.
    EXPECT_TRUE(c.UseChartColors);
    EXPECT_FALSE(c.SpouseLink);
    EXPECT_FALSE(c.NonPrimaryParents);
    // What the dialog showed differs from the stored text in several places, yet nothing was
    // edited, so the text has to come back exactly, down to "3 GENERATIONS" and "yes".
    EXPECT_EQ(SavedChildren(), stored);
}

// Before this was fixed a chart that lacked a setting showed the dialog's start for new
// charts, and OK wrote it: an unchanged indented chart gained generation numbers and
// marriage years, a box chart's layout moved.
TEST_F(ChartDialogModel, SettingsAStoredChartLacksShowWhatTheChartMakersAssume) {
    // Holds just enough to allow OK for an indented chart, which needs no box sizes. The settings
    // checked below are therefore assumed ones.
    const std::string stored = "<title>T</title><url>p</url><subjectid>4</subjectid>";
    CChartDialogModel& chart = Load(ChartItem("Indented Descendant", stored));
    const CChartDialogModel::ChartState& c = chart.Chart();
    EXPECT_FALSE(chart.Frame().Enabled);
    EXPECT_EQ(chart.Frame().Menu, "None");
    // A new chart differs in many of these: a new indented one puts the generation number after
    // the given name and the lifespan on the subject line.
    EXPECT_EQ(c.Generations, "Unlimited");
    EXPECT_EQ(c.NameOption, "Full Name");
    EXPECT_EQ(c.GenerationPosition, "None");
    EXPECT_EQ(c.LifespanOption, "No lifespan in box");
    // No format is assumed for the boxes, so the text stays empty instead of taking the first
    // entry of the list.
    EXPECT_EQ(c.DateFormat, "");
    EXPECT_EQ(c.LegendPosition, "None");
    EXPECT_EQ(c.RowLeading, "15");
    EXPECT_EQ(c.BoxWidth, "0");
    EXPECT_EQ(c.Align, "");
    EXPECT_EQ(c.Clear, "None");
    // These three count as ticked when missing; the boxes in the next check count as unticked.
    EXPECT_TRUE(c.ShowTitle && c.ShowInChartList && c.SpouseLink);
    EXPECT_FALSE(c.ContinueExcluded || c.SuppressDuplicates || c.IncludeSpouses ||
                 c.IncludeChildless || c.IncludeMarriageDate || c.UseSpouseStyle ||
                 c.OpenCollapsed || c.UseChartColors);
    // A change writes that value alone, with the options it shows.
    chart.Chart().IncludeSpouses = true;
    // Ticking the box brings four more options into play, and they are written with the values
    // shown at that moment: spouse-link as 1, the other three as 0. The assumed settings that have
    // nothing to do with spouses stay out.
    EXPECT_EQ(SavedChildren(), stored + "<include-spouses>1</include-spouses>"
                                        "<include-childless>0</include-childless>"
                                        "<include-marriage-date>0</include-marriage-date>"
                                        "<spouse-link>1</spouse-link>"
                                        "<use-spouse-style>0</use-spouse-style>");

    // The same bare text read as a DNA chart. Its test stays empty and its boxes unticked, while a
    // new DNA chart starts with the first test and with the boxes ticked.
    const CChartDialogModel::ChartState& dna = Load(ChartItem("DNA", stored)).Chart();
    EXPECT_EQ(dna.Direction, "Left to Right");
    EXPECT_EQ(dna.MarkerDisplay, "Numeric");
    EXPECT_EQ(dna.TestId, "");
    EXPECT_FALSE(dna.IncludeEvents || dna.IncludeResults || dna.DeriveSignature);
}

TEST_F(ChartDialogModel, NewChartsWriteOnlyTheOptionsTheirSubtypeUses) {
    // Each row names one fragment the saved text must have and one tag it must not have. Pedigree
    // (Comp) comes twice, to check two pairs.
    const struct {
        const char* Subtype;
        const char* Present;
        const char* Absent;
    } cases[] = {
        {"Pedigree (Paged)", "<generations-per-page>4 generations</generations-per-page>",
         "<direction>"},
        {"Pedigree (Comp)", "<generation-position>None</generation-position>", "<direction>"},
        {"Pedigree (Comp)", "<on-chart-links>1</on-chart-links>", "<generations-per-page>"},
        {"DNA", "<direction>Top to Bottom</direction>", "<generations>"},
        {"MultRel", "<on-chart-links>1</on-chart-links>", "<dna-type>"},
        {"DNA", "<dna-type>Y-DNA</dna-type>", "<generation-position>"},
        {"Indented Pedigree", "<open-collapsed>Collapsed</open-collapsed>", "<box-width>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Subtype);
        CChartDialogModel& chart = LoadNewChart(c.Subtype);
        chart.Frame().Title = "T";
        // Title and subject are what a new chart still lacks; the file name and the box sizes have
        // starting values.
        chart.Chart().SubjectId = "4";
        const std::string saved = SavedChildren();
        EXPECT_NE(saved.find(c.Present), std::string::npos) << saved;
        // The tags are searched with their closing bracket, so "<generations>" does not match
        // "<generations-per-page>".
        EXPECT_EQ(saved.find(c.Absent), std::string::npos) << saved;
    }
}

TEST_F(ChartDialogModel, FlagFilterAndAccents) {
    const std::string base = "<title>T</title><url>p</url><subjectid>4</subjectid>"
                             "<box-width>9</box-width><box-height>9</box-height>";
    // No filter flag: nothing of the filter is written, however the values read.
    CChartDialogModel& none = Load(ChartItem("Descendant", base));
    // Typed without a flag being chosen, so this letter has nothing to apply to and must not reach
    // the item.
    none.Chart().FlagValues = "Y";
    // The dash matters: it matches flag-label, flag-include and flag-values but not accent-flag,
    // which is a setting of its own.
    EXPECT_EQ(SavedChildren().find("flag-"), std::string::npos);

    // Exclude writes position 0; choosing entry 0 again drops the filter, never its text.
    CChartDialogModel& chosen = Load(ChartItem("Descendant", base));
    // Entry 2 is Adopted, the second flag of the context, since entry 0 means no filter. The hint
    // checked below is accordingly that flag's "NY".
    chosen.ChooseFilterFlag(2);
    chosen.Chart().FlagInclude = "0";
    chosen.Chart().FlagValues = " Y ";
    EXPECT_EQ(chosen.FlagValuesHint(chosen.Chart().Filter), "NY");
    std::string saved = SavedChildren();
    EXPECT_NE(saved.find("<flag-label>Adopted</flag-label><flag-include>0</flag-include>"
                         "<flag-values>Y</flag-values>"),
              std::string::npos)
        << saved;
    // Stored in lower case and still found as entry 2. Going back to entry 0 then has to remove
    // the stored label.
    Load(ChartItem("Descendant", base + "<flag-label>adopted</flag-label>"));
    EXPECT_EQ(model->Chart().Filter.Index, 2);
    model->ChooseFilterFlag(0);
    saved = SavedChildren();
    EXPECT_EQ(saved.find("flag-"), std::string::npos) << saved;
    // The text shown for entry 0 belongs to the list and would be taken for a flag's name if it
    // were saved.
    EXPECT_EQ(saved.find(CChartDialogModel::NoFlagFilter), std::string::npos);

    // A flag the project does not offer (or no project open) keeps the stored filter.
    Load(ChartItem("Descendant", base + "<flag-label>Gone</flag-label><flag-include>1"
                                        "</flag-include><flag-values>AB</flag-values>"
                                        "<accent-flag>Gone</accent-flag><accent><v>A</v>"
                                        "<n>x</n></accent>"));
    // An index of -1 says that the stored flag is not in the list, which differs from 0, where the
    // user wants no filter. With -1 the filter is kept, with 0 it is removed.
    EXPECT_EQ(model->Chart().Filter.Index, -1);
    saved = SavedChildren();
    EXPECT_NE(saved.find("<flag-label>Gone</flag-label><flag-include>1</flag-include>"
                         "<flag-values>AB</flag-values><accent-flag>Gone</accent-flag>"
                         "<accent><v>A</v><n>x</n></accent>"),
              std::string::npos)
        << saved;

    // Rows 1 and 3 used: row 2 is written empty, later rows not at all.
    CChartDialogModel& accents = Load(ChartItem("Pedigree (Wide)", base));
    // The accent flags are numbered like the filter flags, so entry 1 is Living.
    accents.ChooseAccentFlag(1);
    accents.Chart().Accents[0] = {"Y", " Alive "};
    // Row 2, at index 1, stays unused on purpose. It has to be written as an empty accent, or the
    // row for N would move up to second place on the next load.
    accents.Chart().Accents[2] = {"N", ""};
    // A label can be typed once its row has a value: row 0 has "Y", row 1 has none.
    EXPECT_TRUE(accents.AccentLabelEnabled(0));
    EXPECT_FALSE(accents.AccentLabelEnabled(1));
    saved = SavedChildren();
    EXPECT_NE(saved.find("<accent-flag>Living</accent-flag><accent><v>Y</v><n>Alive</n></accent>"
                         "<accent><v/><n/></accent><accent><v>N</v><n/></accent>"),
              std::string::npos)
        << saved;
    // The search starts at the value of the last used row, so it finds an accent element only if a
    // further row was written. The check before it makes sure that this starting point exists.
    EXPECT_EQ(saved.find("<accent>", saved.find("<v>N</v>")), std::string::npos);

    // Both turn the letters into capitals. For accents the blanks are dropped, so "y n?" becomes
    // "YN?"; for the filter a blank inside is kept, so "y n" becomes "Y N".
    EXPECT_EQ(CChartDialogModel::AccentValuesOf("y n?"), "YN?");
    EXPECT_EQ(CChartDialogModel::FlagValuesOf("y n"), "Y N");
}

TEST_F(ChartDialogModel, DnaOptionsTestsAndMembers) {
    const std::string members = "<subitems><item t='dna-member'><title>Ann</title></item>"
                                "<item t='dna-member'><title>Bob</title></item>"
                                "<item t='dna-member'><title>Cy</title></item></subitems>";
    // The children are joined to the members in the text, so the chart has three members and a
    // stored test at the time it is loaded.
    CChartDialogModel& dna = Load(ChartItem(
        "DNA", "<title>T</title><url>p</url><subjectid>4</subjectid><box-width>9</box-width>"
               "<box-height>9</box-height><test-id>FT-Y37</test-id>"
               "<include-results>0</include-results>" +
                   members));
    // Fatal on a mismatch, because front() in the next check must not be called on an empty list.
    ASSERT_EQ(dna.Tests().size(), 4U); // the Y-DNA tests only, sorted by name
    EXPECT_EQ(dna.Tests().front().ShortName, "FTDNA Y-DNA 12 markers");
    // The stored "FT-Y37" is third in the sorted list, counted from 0.
    EXPECT_EQ(dna.TestIndex(), 2);
    EXPECT_FALSE(dna.DeriveSignatureEnabled());
    EXPECT_EQ(dna.MemberTitles(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    // The second argument is the step: 1 moves a member down, -1 up. The first member cannot go
    // up.
    EXPECT_TRUE(dna.CanMoveMember(0, 1));
    EXPECT_FALSE(dna.CanMoveMember(0, -1));
    // Ann, Bob, Cy becomes Bob, Ann, Cy, and deleting index 2 then removes Cy.
    dna.MoveMember(0, 1);
    dna.DeleteMember(2);
    EXPECT_EQ(dna.MemberTitles(), (std::vector<std::string>{"Bob", "Ann"}));
    // The item's own list is untouched until OK.
    EXPECT_EQ(XmlDoc::Children(LinkItem(document).FirstChildElement("subitems")).size(), 3U);
    std::string saved = SavedChildren();
    // On OK the members replace the stored list in their new order, each with its element intact.
    EXPECT_NE(saved.find("<test-id>FT-Y37</test-id><include-results>0</include-results>"
                         "<subitems><item t=\"dna-member\"><title>Bob</title></item>"
                         "<item t=\"dna-member\"><title>Ann</title></item></subitems>"),
              std::string::npos)
        << saved;

    // A new chart writes every DNA option.
    CChartDialogModel& fresh = LoadNewChart("DNA");
    // No test is chosen here, so "FT-Y12" in the saved text is the preset one.
    fresh.Frame().Title = "T";
    fresh.Chart().SubjectId = "4";
    saved = SavedChildren();
    EXPECT_NE(saved.find("<subjectid>4</subjectid><dna-type>Y-DNA</dna-type>"
                         "<test-id>FT-Y12</test-id><marker-display>Alphabetic</marker-display>"
                         "<include-events>1</include-events><include-results>1</include-results>"
                         "<derive-signature>1</derive-signature>"),
              std::string::npos)
        << saved;

    // A stored test the catalogue lacks is kept.
    Load(ChartItem("DNA", "<title>T</title><url>p</url><subjectid>4</subjectid>"
                          "<box-width>9</box-width><box-height>9</box-height>"
                          "<test-id>lab-9</test-id>"));
    // No row is selected for a test that is not in the catalogue, and the stored ID is written
    // back as it was.
    EXPECT_EQ(model->TestIndex(), -1);
    EXPECT_NE(SavedChildren().find("<test-id>lab-9</test-id>"), std::string::npos);

    // A box chart keeps its sub items as they are; a MultRel chart writes no DNA options.
    Load(ChartItem("Descendant", "<title>T</title><url>p</url><subjectid>4</subjectid>"
                                 "<box-width>9</box-width><box-height>9</box-height>" +
                                     members));
    // A Descendant chart does not edit members, but those in the item have to pass through OK in
    // their stored order.
    saved = SavedChildren();
    EXPECT_NE(saved.find("<title>Ann</title></item><item t=\"dna-member\"><title>Bob</title>"),
              std::string::npos)
        << saved;
    CChartDialogModel& multRel =
        Load(ChartItem("MultRel", "<title>T</title><url>p</url><subjectid>4</subjectid>"
                                  "<box-width>9</box-width><box-height>9</box-height>"));
    // The subject is changed so that OK has something to write. The search then shows that the DNA
    // settings do not come along.
    multRel.Chart().SubjectId = "5";
    saved = SavedChildren();
    EXPECT_EQ(saved.find("test-id"), std::string::npos) << saved;
}

TEST_F(ChartDialogModel, CancelAndUnknownSubtypesLeaveTheItemAlone) {
    const std::string item =
        ChartItem("DNA", "<title>T</title><url>p</url><subjectid>4</subjectid><subitems>"
                         "<item t='dna-member'><title>Ann</title></item></subitems>");
    CChartDialogModel& chart = Load(item);
    // Taken after loading, so that any difference found later comes from the edits or from Cancel.
    const std::string before = XmlDoc::OuterXml(LinkItem(document));
    chart.Frame().Title = "Changed";
    // Both a plain field and the member list are changed, as the two are kept in different places
    // until OK.
    chart.DeleteMember(0);
    chart.Cancel();
    EXPECT_EQ(chart.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(XmlDoc::OuterXml(LinkItem(document)), before);

    CChartDialogModel& unknown =
        Load(ChartItem("Fan", "<title>T</title><url>p</url><subjectid>4</subjectid>"));
    // The kind is a null pointer for a subtype the dialog does not know, so callers have to test
    // it before use.
    EXPECT_EQ(unknown.ChartKind(), nullptr);
    EXPECT_FALSE(unknown.CanOK());
    const std::string unknownBefore = XmlDoc::OuterXml(LinkItem(document));
    // OK is called although CanOK says no. The model has to refuse by itself and leave the item
    // unchanged.
    unknown.OK();
    EXPECT_EQ(XmlDoc::OuterXml(LinkItem(document)), unknownBefore);
}

TEST_F(ChartDialogModel, ABrokenDnaCatalogueIsReportedBeforeTheDialogShows) {
    // Overrides the folder set in the fixture's constructor, which works because the model reads
    // the context when a chart is loaded.
    context.DnaTestFolder = "/nonexistent-folder";
    // The error comes out of the load itself. With the same folder a Descendant chart loads
    // without one, as it needs no DNA tests.
    EXPECT_ANY_THROW(LoadNewChart("DNA"));
    EXPECT_NO_THROW(LoadNewChart("Descendant"));
}

TEST(ChartDialogNumbers, PositiveAfterRounding) {
    // Leading zeros, decimals and blanks around the number are accepted.
    for (const char* yes : {"1", "0012", "2.5", " 7 "})
        EXPECT_TRUE(CChartDialogModel::IsPositiveNumber(yes)) << yes;
    // 0.5 counts as 0 and is refused, so a half is not rounded up here. Text with a letter in it
    // is refused as a whole, even where it begins with digits.
    for (const char* no : {"", "0", "000", "0.5", "-3", "1a", "99999999999999999999x"})
        EXPECT_FALSE(CChartDialogModel::IsPositiveNumber(no)) << no;
}

} // namespace

namespace {

// Members typed in by ID (their title is the ID) and one found by name.
const std::string TypedMembers =
    "<subitems><item t='dna-member'><title>12</title><subjectid desc='1'>12</subjectid></item>"
    "<item t='dna-member'><title>7 - Berg, Sven</title><subjectid desc='1'>7</subjectid>"
    "<name>Berg, Sven</name></item></subitems>";

} // namespace

// Before this was fixed the Descendants list showed a typed member as its bare ID, and a
// person who does not descend from the common ancestor was accepted.
TEST_F(ChartDialogModel, MultipleRelationshipMembersShowNamesAndMustDescend) {
    // Knows person 12 alone. Person 7 gets an empty name here, so the name in its row has to come
    // from the item.
    context.PersonName = [](int32_t id) {
        return id == 12 ? std::string("Berg, Lars") : std::string();
    };
    // Person 12 descends from 1; person 7 married in.
    std::optional<bool> known;
    // The lambda refers to the local variable, so setting it later changes the answers without a
    // new load. While it is empty the result is empty too, which means that the question cannot be
    // answered.
    context.DescendsFrom = [&known](int32_t ancestor, int32_t person) -> std::optional<bool> {
        if (!known)
            return std::nullopt;
        // With the variable set, person 12 is the one descendant of 1; person 7 gives false, which
        // is an answer, unlike the empty result above.
        return ancestor == 1 && person == 12;
    };
    const std::string stored = "<title>Links</title><url>links</url><subjectid>1</subjectid>"
                               "<box-width>90</box-width><box-height>20</box-height>"
                               "<non-primary-parents>0</non-primary-parents>" +
                               TypedMembers;
    // The first member's title is the bare ID 12 and is shown as "12 - Berg, Lars"; the second is
    // shown as stored.
    CChartDialogModel& chart = Load(ChartItem("MultRel", stored));
    EXPECT_EQ(chart.MemberTitles(),
              (std::vector<std::string>{"12 - Berg, Lars", "7 - Berg, Sven"}));
    // Without the project the dialog cannot tell.
    EXPECT_EQ(chart.Missing(), "");
    known = true;
    // The answer is now a definite no for person 7, so OK is stopped with a message that names
    // both IDs. An unanswered question, as before, does not stop it.
    EXPECT_EQ(chart.Missing(), "The person with ID 7 is not a descendant of the most recent "
                               "common ancestor (ID 1).");
    // The chart follows the parents each person record names whatever "Include Non-Primary
    // Parents" says; the check once stopped while that option, which no tab of this chart
    // shows, was ticked, and so for every new chart.
    chart.Chart().NonPrimaryParents = true;
    EXPECT_EQ(chart.Missing(), "The person with ID 7 is not a descendant of the most recent "
                               "common ancestor (ID 1).");
    // Index 1 is person 7. The remaining person 12 descends from 1, so nothing is missing any
    // more.
    chart.DeleteMember(1);
    EXPECT_EQ(chart.Missing(), "");

    // A new chart of this kind starts with the non-primary parents ticked, and the descent check
    // has to work for it as well. It still finds the answers switched on above.
    CChartDialogModel& added = LoadNewChart("MultRel", TypedMembers);
    EXPECT_TRUE(added.Chart().NonPrimaryParents);
    added.Frame().Title = "Cousins";
    added.Chart().SubjectId = "1";
    EXPECT_EQ(added.Missing(), "The person with ID 7 is not a descendant of the most recent "
                               "common ancestor (ID 1).");
}

// The sample site draws a person met again in a chart once, in every chart that can: a tree
// with much pedigree collapse otherwise gets chart pages of many megabytes (a wide pedigree
// of 10.8 MB where 1.4 MB do with the setting). Each chart is read as its dialog reads it.
TEST_F(ChartDialogModel, TheSampleSuppressesDuplicatesInEveryChartThatCan) {
    // Reads the shipped sample itself, so a chart added there without the setting makes this test
    // fail.
    const XmlDoc sample = XmlDoc::FromFile(
        std::filesystem::path(QV_SOURCE_DIR) / "examples" / "sample.sdf", "sample");
    int32_t charts = 0;
    // The path starts with two slashes and finds chart items at any depth, including those nested
    // in other items.
    for (XmlNode item : sample.Select({}, "//item[@t='Chart']")) {
        const std::string subtype = XmlDoc::Attr(item, "st");
        // The item is copied as text into a document of its own, so loading it cannot alter the
        // sample being walked through.
        const CChartDialogModel& chart = Load(XmlDoc::OuterXml(item));
        // Leaves out subtypes the dialog does not know and those where the option is disabled,
        // such as DNA and MultRel. The kind is tested first.
        if (!chart.ChartKind() || !chart.IsEnabled(Option::SuppressDuplicates))
            continue;
        ++charts;
        EXPECT_TRUE(chart.Chart().SuppressDuplicates) << subtype;
    }
    // Without this count the test would pass unnoticed if the search found no chart or the loop
    // skipped them all.
    EXPECT_GT(charts, 0);
}
