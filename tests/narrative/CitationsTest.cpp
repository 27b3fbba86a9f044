#include "narrative/CQVCitationStack.h"
#include "narrative/CQVCitations.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVSource.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/ICitationHost.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGCitationLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGRepositoryLoader.h"

#include "NarrativeProject.h"
#include "NarrativeTestSite.h"

#include <gtest/gtest.h>

namespace {

class FakeCitationHost : public ICitationHost {
public:
    std::vector<std::string> Errors;
    void LogError(const std::string& text) override { Errors.push_back(text); }
    std::string Source_FixURL(const std::string& text) override {
        return NarrativeReplace(text, "http://x", "<a class=\"ext\">http://x</a>");
    }
    std::string Source_Link(int32_t sourceID) override {
        return sourceID == 11 ? "S" + std::to_string(sourceID) : "";
    }
    std::string Source_SuppressEMail(const std::string& text) override {
        return NarrativeReplace(text, "@", " (at) ");
    }
    std::string FormatMemo(const std::string& text) override { return "<i>" + text + "</i>"; }

private:
    static std::string NarrativeReplace(std::string text, const std::string& find,
                                        const std::string& with) {
        for (std::size_t at = text.find(find); at != std::string::npos;
             at = text.find(find, at + with.size()))
            text.replace(at, find.size(), with);
        return text;
    }
};

std::vector<std::pair<int32_t, int32_t>> Pairs(const CSetLongSequence* set) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; set && i < set->Count(); ++i)
        pairs.emplace_back(set->Item(i), set->Sequence(i));
    return pairs;
}

class CitationsTest : public testing::Test {
protected:
    void SetUp() override {
        citations->OpenTable(*project.db);
        exhibits->OpenTable(*project.db);
        names.OpenTable(*project.db, false);
        repositories.OpenTable(*project.db);
        source = std::make_shared<CTMGSVSource>(site.Sdf(), *project.db, names, *project.places,
                                                repositories, nullptr);
        sourceDispatcher.AddHandler(source);
    }
    CQVCitations::Services Services() {
        return {citations, exhibits, &host, &engine, &sourceDispatcher, source.get(), 0};
    }
    // A stack with citations shown; citationSentence 3: full footnote first, then short.
    CQVCitationStack Stack(int32_t citationSentence = 3) {
        CQVCitationStack stack(citationSentence, [this] { return Services(); });
        stack.SetShowCitations(true);
        return stack;
    }

    NarrativeProject project;
    std::shared_ptr<CTMGCitationLoader> citations = std::make_shared<CTMGCitationLoader>();
    std::shared_ptr<CTMGExtExhibitLoader> exhibits = std::make_shared<CTMGExtExhibitLoader>();
    FakeCitationHost host;
    NarrativeTestSite site;
    CTMGNameLoader names{project.styles};
    CTMGRepositoryLoader repositories;
    std::shared_ptr<CTMGSVSource> source;
    CTMGSVD sourceDispatcher;
    CTMGSentenceFormat engine;
};

TEST_F(CitationsTest, MergesCitationsOfOneSourceByTheirShownTexts) {
    CQVCitationStack stack = Stack();
    CQVCitations& table = stack.GetContext();

    // Details that differ in letter case only share a number; their exhibits are merged.
    table.AddCitations("E", 1);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Entry(0).Kind, 0);
    EXPECT_EQ(table.Entry(0).Template, "[TITLE], [CD]");
    EXPECT_EQ(table.MarkerGroup(0), "<sup><a href=\"#c1\">1</a></sup>");
    EXPECT_EQ(Pairs(table.Exhibits(0)),
              (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {1, 5}, {3, 9}}));

    // Another detail: a new number, with the short footnote as a later citation.
    table.AddCitations("E", 2);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Entry(1).Kind, 1);
    EXPECT_EQ(table.Entry(1).Template, "[TITLE] (short), [CD]");
    EXPECT_EQ(table.Exhibits(1), nullptr);
    EXPECT_EQ(table.MarkerGroup(0), "<sup><a href=\"#c1\">1</a>,<a href=\"#c2\">2</a></sup>");
    EXPECT_EQ(table.MarkerGroup(12),
              "<sup><a href=\"#c12.1\">1</a>,<a href=\"#c12.2\">2</a></sup>");

    // A template that shows none of detail, memo and reference: one number.
    table.ClearMarkers();
    table.AddCitations("E", 3);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.MarkerGroup(0), "<sup><a href=\"#c3\">3</a></sup>");

    // No template of the kind: no entry and no marker.
    table.ClearMarkers();
    table.AddCitations("E", 4);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.MarkerGroup(0), "");

    // Memo and reference shown: equal up to letter case shares, another memo does not. The
    // later entry takes the short template, which shows neither, so the fourth citation (same
    // memo, other reference) shares that one.
    table.AddCitations("E", 5);
    ASSERT_EQ(table.Count(), 5);
    EXPECT_EQ(table.Entry(3).Memo, "a note");
    EXPECT_EQ(table.Entry(4).Memo, "another note");
    EXPECT_EQ(table.Entry(4).Template, "[TITLE] short");
    EXPECT_EQ(table.MarkerGroup(0), "<sup><a href=\"#c4\">4</a>,<a href=\"#c5\">5</a></sup>");
    // A record number of 0 and an owner without citations add nothing.
    table.AddCitations("E", 0);
    table.AddCitations("E", 77);
    EXPECT_EQ(table.Count(), 5);
}

TEST_F(CitationsTest, TemplateKindsFollowTheCitationSentenceChoice) {
    // The bibliography template of the source does not show the detail: one entry.
    for (int32_t choice : {0, 1, 3}) {
        CQVCitationStack stack = Stack(choice);
        CQVCitations& table = stack.GetContext();
        table.AddCitations("E", 1);
        table.AddCitations("E", 2);
        const int16_t first = static_cast<int16_t>(choice == 3 ? 0 : choice);
        const int16_t later = static_cast<int16_t>(choice == 3 ? 1 : choice);
        ASSERT_EQ(table.Count(), 2) << choice;
        EXPECT_EQ(table.Entry(0).Kind, first) << choice;
        EXPECT_EQ(table.Entry(1).Kind, later) << choice;
    }
    CQVCitationStack stack = Stack(2);
    CQVCitations& table = stack.GetContext();
    table.AddCitations("E", 1);
    table.AddCitations("E", 2);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Entry(0).Kind, 2);
}

TEST_F(CitationsTest, EmbeddedCitationsAndFreeTexts) {
    CQVCitationStack stack = Stack();
    CQVCitations& table = stack.GetContext();
    table.ResetForID(12);
    table.AddCitations("E", 1);
    // A citation written in text reuses the entry of the same detail, unmarked.
    EXPECT_EQ(table.EmbeddedMarker(11, "PAGE 5"), "<sup><a href=\"#c12.1\">1</a></sup>");
    EXPECT_EQ(table.EmbeddedMarker(11, "page 7"), "<sup><a href=\"#c12.2\">2</a></sup>");
    EXPECT_EQ(table.Entry(1).Kind, 1);
    EXPECT_EQ(table.Entry(1).Reference, "");
    // Free texts: the same text in text shares its entry; added notes never do.
    EXPECT_EQ(table.EmbeddedMarker(0, "A note"), "<sup><a href=\"#c12.3\">3</a></sup>");
    EXPECT_EQ(table.EmbeddedMarker(0, "a NOTE"), "<sup><a href=\"#c12.3\">3</a></sup>");
    table.AddFreeText("A note");
    table.AddFreeText("A note");
    EXPECT_EQ(table.Count(), 5);
    EXPECT_EQ(table.Entry(3).Template, "[CD]");
    EXPECT_EQ(table.MarkerGroup(12), "<sup><a href=\"#c12.1\">1</a>,<a href=\"#c12.4\">4</a>,"
                                     "<a href=\"#c12.5\">5</a></sup>");

    // An unknown source is logged and gives no marker; a negative ID gives nothing at all.
    EXPECT_EQ(table.EmbeddedMarker(99, "x"), "");
    EXPECT_EQ(table.EmbeddedMarker(-1, "x"), "");
    EXPECT_EQ(host.Errors,
              std::vector<std::string>{"Unknown source 99 in embedded citation for ID #12"});
    EXPECT_EQ(table.Count(), 5);
}

TEST_F(CitationsTest, NothingWhenCitationsAreNotShown) {
    CQVCitationStack stack = Stack();
    stack.SetShowCitations(false);
    CQVCitations& table = stack.GetContext();
    table.AddCitations("E", 1);
    EXPECT_EQ(table.EmbeddedMarker(11, "page 5"), "");
    EXPECT_EQ(table.EmbeddedMarker(0, "note"), "");
    EXPECT_EQ(table.Count(), 0);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(CitationsTest, NumberingGoesOnPastTheFirstBlockOfEntries) {
    CQVCitationStack stack = Stack();
    CQVCitations& table = stack.GetContext();
    for (int i = 1; i <= 300; ++i)
        table.AddFreeText("note " + std::to_string(i));
    ASSERT_EQ(table.Count(), 300);
    EXPECT_EQ(table.Entry(255).Detail, "note 256");
    EXPECT_EQ(table.Entry(299).Detail, "note 300");
    EXPECT_EQ(table.MarkerNumbers().Count(), 300);
    EXPECT_EQ(table.EmbeddedMarker(0, "note 257"), "<sup><a href=\"#c257\">257</a></sup>");
}

TEST_F(CitationsTest, FootnoteTextsAndTheList) {
    CQVCitationStack stack = Stack();
    stack.SetScriptEMail(true);
    CQVCitations& table = stack.GetContext();
    EXPECT_EQ(table.CitationList("Notes"), "");

    table.ResetForID(12);
    table.AddCitations("E", 1); // source 11 has a source link
    table.AddCitations("E", 3); // source 12 has none
    table.AddFreeText("see http://x or me@example.org");
    EXPECT_EQ(table.CitationText(0), "[S11] Parish register, Page 5.");
    EXPECT_EQ(table.CurrentSourceID(), 11);
    EXPECT_EQ(table.CitationText(1), "Census of 1900.");
    EXPECT_EQ(table.CitationText(2),
              "<i>see <a class=\"ext\">http://x</a> or me (at) example.org</i>");
    // A free text leaves the current source as it was.
    EXPECT_EQ(table.CurrentSourceID(), 12);
    EXPECT_THROW(table.CitationText(3), QVError);

    // List ids carry no prefix; the list empties the table but keeps the markers.
    const std::string list = table.CitationList("Notes");
    EXPECT_EQ(list, "<div class=\"cits\"><h3>Notes</h3><ol>"
                    "<li id=\"c1\">[S11] Parish register, Page 5.</li>"
                    "<li id=\"c2\">Census of 1900.</li>"
                    "<li id=\"c3\"><i>see <a class=\"ext\">http://x</a> or me (at) example.org"
                    "</i></li></ol></div>");
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.MarkerNumbers().Count(), 3);
    table.AddFreeText("again");
    EXPECT_EQ(table.CitationList(""),
              "<div class=\"cits\"><ol><li id=\"c1\"><i>again</i></li></ol></div>");
}

TEST_F(CitationsTest, StackOfEightLevels) {
    CQVCitationStack stack = Stack();
    std::vector<CQVCitations*> tables;
    for (int level = 1; level <= 8; ++level) {
        tables.push_back(&stack.GetContext());
        tables.back()->AddFreeText("level " + std::to_string(level));
        EXPECT_EQ(stack.Level(), level);
    }
    try {
        stack.GetContext();
        FAIL() << "a ninth level was given";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), -1);
        EXPECT_EQ(e.Description(), "Too many context levels");
        EXPECT_EQ(e.Source(), "CQVCitationStack.GetContext");
    }
    EXPECT_EQ(stack.Level(), 8);
    // Each release makes the enclosing table current again, with its entries.
    for (int level = 8; level >= 2; --level) {
        CQVCitations* current = stack.ReleaseContext();
        ASSERT_EQ(current, tables[static_cast<std::size_t>(level - 2)]);
        EXPECT_EQ(current->Entry(0).Detail, "level " + std::to_string(level - 1));
    }
    EXPECT_EQ(stack.ReleaseContext(), nullptr);
    try {
        stack.ReleaseContext();
        FAIL() << "released below level 0";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Description(), "No context to release");
        EXPECT_EQ(e.Source(), "CQVCitationStack.ReleaseContext");
    }
    // A level is reused, emptied, and keeps the options it was created with.
    stack.SetShowCitations(false);
    CQVCitations& again = stack.GetContext();
    EXPECT_EQ(&again, tables[0]);
    EXPECT_EQ(again.Count(), 0);
    EXPECT_TRUE(again.ShowCitations());
}

// A writer made before it writes is given its level's table: the one the stack hands out at
// that level later, emptied then.
TEST_F(CitationsTest, ALevelsTableIsKnownBeforeItIsTaken) {
    CQVCitationStack stack = Stack();
    CQVCitations& outer = stack.Table(1);
    outer.AddFreeText("before");
    EXPECT_EQ(stack.Level(), 0);
    CQVCitations& taken = stack.GetContext();
    EXPECT_EQ(&taken, &outer);
    EXPECT_EQ(taken.Count(), 0);
    EXPECT_EQ(&stack.Table(2), &stack.GetContext());
    for (const int32_t level : {0, 9})
        EXPECT_THROW(stack.Table(level), QVError) << level;
}

} // namespace
