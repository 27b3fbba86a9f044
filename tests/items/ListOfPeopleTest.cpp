/*
 * Checks the parts of the people list that need no site build: splitting an events column's text
 * into templates, putting an event's sentence into a cell, the spacer column's cells, and the
 * empty result outside a build.
 */
#include "tests/items/ItemTestSupport.h"

#include "items/CQVULoP.h"
#include "items/CQVULoPEventsItem.h"
#include "items/CQVULoPSpacerItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Templates = std::vector<std::string>;

// Text is split at "||" with the spaces around it kept. A part without the sentence placeholder
// gets "[+]" in front and "<[M0]>[:NP:]" behind, [L] becomes [QV-L], and a space goes between "<"
// and "[". So " <[L]>" gives "[+] < [QV-L]><[M0]>[:NP:]".
TEST(ListOfPeopleColumns, TemplatesAreSplitAndWrapped) {
    struct Case {
        const char* text;
        Templates expected;
    };
    const Case cases[] = {
        // The defaults of a new events column.
        {"Date || Place", {"[+]Date <[M0]>[:NP:]", "[+] Place<[M0]>[:NP:]"}},
        {"<[D]> || <[L]>", {"[+]< [D]> <[M0]>[:NP:]", "[+] < [QV-L]><[M0]>[:NP:]"}},
        // A template with the event's sentence is used as written.
        {"[qv-Sentence] at [L]||[L]", {"[qv-Sentence] at [L]", "[+][QV-L]<[M0]>[:NP:]"}},
        // No template for an empty text or after a final "||"; an empty one between.
        {"", {}},
        {"A||", {"[+]A<[M0]>[:NP:]"}},
        {"A||||B", {"[+]A<[M0]>[:NP:]", "[+]<[M0]>[:NP:]", "[+]B<[M0]>[:NP:]"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVULoPEventsItem::LoadTemplates(c.text), c.expected) << c.text;
}

// Of 34 parts, 31 are split off as usual and the last template takes parts 32 to 34, joined by
// spaces instead of "||". The placeholder keeps the parts unwrapped, so the numbers show directly.
TEST(ListOfPeopleColumns, TheThirtySecondTemplateKeepsTheRest) {
    std::string text;
    for (int i = 1; i <= 34; ++i)
        text += "[QV-SENTENCE]" + std::to_string(i) + (i < 34 ? "||" : "");
    const Templates templates = CQVULoPEventsItem::LoadTemplates(text);
    ASSERT_EQ(templates.size(), 32u);
    EXPECT_EQ(templates[30], "[QV-SENTENCE]31");
    EXPECT_EQ(templates[31], "[QV-SENTENCE]32 [QV-SENTENCE]33 [QV-SENTENCE]34");
}

// Each occurrence is replaced, but case matters here, unlike in LoadTemplates, which accepts the
// placeholder in any case.
TEST(ListOfPeopleColumns, TheEventSentenceGoesWhereTheCellAsksInExactCase) {
    EXPECT_EQ(CQVULoPEventsItem::InsertSentence("<b>[QV-SENTENCE]</b> [QV-SENTENCE]", "[P] born"),
              "<b>[P] born</b> [P] born");
    EXPECT_EQ(CQVULoPEventsItem::InsertSentence("[qv-sentence]", "[P] born"), "[qv-sentence]");
}

// DataCells takes the row, counted from zero, and the person's number of rows. The first row's
// cell spans them all, so later rows must add none, or the table would gain a column.
TEST(ListOfPeopleColumns, SpacerCellSpansThePersonsRows) {
    ItemMarkup markup;
    CQVULoPSpacerItem spacer;
    spacer.Init(markup.Item("<lop-item t=\"spacer\"/>"), 4);
    EXPECT_EQ(spacer.HeadingCells(), "<th class=\"lop-spacer lop-c4\"></th>");
    EXPECT_EQ(spacer.DataCells(0, 1), "<td class=\"lop-spacer lop-c4\"></td>");
    EXPECT_EQ(spacer.DataCells(0, 3), "<td class=\"lop-spacer lop-c4\" rowspan=\"3\"></td>");
    EXPECT_EQ(spacer.DataCells(2, 3), "");
}

TEST(ListOfPeople, OutsideABuildTheListPlacesNothing) {
    ItemMarkup markup;
    CScriptPage page = NewPage();
    CQVULoP list{UserItemServices{}};
    const XmlNode item = markup.Item("<item t=\"LoP\" id=\"ui3\"><enabled>1</enabled><subitems>"
                                     "<lop-item t=\"spacer\"/></subitems></item>");
    EXPECT_EQ(list.GetSubPageContent(item, page, ""), "");
    EXPECT_EQ(list.GetContent(item, page), "");
    EXPECT_TRUE(list.IgnoreEmptyContent());
}

} // namespace
