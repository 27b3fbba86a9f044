/*
 * Checks a DNA member editor model by itself, then as the editor behind a chart's member list. In
 * the first part the fixture loads one member element, the test edits the model's state or runs
 * the person search, and OK or Cancel decides whether the XML changes. In the second part a
 * scripted editor runs the same member model on the element the chart gives it, and its return
 * code tells the chart whether to keep the result.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/charts/CChartDialogModel.h"
#include "ui/dialogs/dna/CDnaMemberDialogModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class DnaMemberDialogModel : public ::testing::Test {
protected:
    DnaMemberDialogModel() {
        // Both callbacks read the fixture's fields when they are called, so a test can change the
        // search result after Load.
        context.SearchByName = [this] { return pickedId; };
        context.PickListName = [this] { return pickedName; };
    }
    // A stored member inside its list; a new one (isNew) is the root of its own document.
    CDnaMemberDialogModel& Load(const std::string& memberXml, bool isNew = false) {
        // The root name is what later separates the two cases: Member() steps into "subitems" but
        // takes any other root as the member itself.
        document = isNew ? XmlDoc::FromString(memberXml, "test")
                         : XmlDoc::FromString("<subitems>" + memberXml + "</subitems>", "test");
        model = std::make_unique<CDnaMemberDialogModel>(context);
        model->SetItem(Member());
        return *model;
    }
    XmlNode Member() const {
        const XmlNode root = document.Root();
        return root.Name() == "subitems" ? root.FirstChildElement() : root;
    }
    std::string Saved() const { return XmlDoc::OuterXml(Member()); }

    // Zero plays the part of a cancelled search.
    int32_t pickedId = 0;
    std::string pickedName;
    ItemDialogContext context;
    XmlDoc document;
    std::unique_ptr<CDnaMemberDialogModel> model;
};

TEST_F(DnaMemberDialogModel, LoadsEditsAndWritesTheMember) {
    // Each row gives the stored XML, the state expected after loading, one edit, and the XML
    // expected after OK.
    const struct {
        const char* Name;
        const char* Member;
        bool New;
        const char* LoadedId;
        bool LoadedDescendant;
        // Runs between loading and OK. An empty edit shows that OK by itself adds neither a title
        // nor a desc attribute.
        std::function<void(CDnaMemberDialogModel&)> Edit;
        const char* Expected;
    } cases[] = {
        {"new member: ticked, title is the ID alone", "<dna-member/>", true, "", true,
         [](CDnaMemberDialogModel& m) { m.Member().SubjectId = "12"; },
         "<dna-member><title>12</title><subjectid desc=\"1\">12</subjectid><name/></dna-member>"},
        {"stored member, descendant box cleared",
         "<dna-member><title>7 - Ann</title><subjectid desc=\"1\">7</subjectid><name>Ann</name>"
         "</dna-member>",
         false, "7", true, [](CDnaMemberDialogModel& m) { m.Member().IsDescendant = false; },
         "<dna-member><title>7 - Ann</title><subjectid desc=\"0\">7</subjectid><name>Ann</name>"
         "</dna-member>"},
        {"an ID typed by hand keeps the name shown before",
         "<dna-member><subjectid desc=\"0\">7</subjectid><name>Ann</name></dna-member>", false, "7",
         false, [](CDnaMemberDialogModel& m) { m.Member().SubjectId = "8"; },
         "<dna-member><title>8 - Ann</title><subjectid desc=\"0\">8</subjectid><name>Ann</name>"
         "</dna-member>"},
        // The grid writer reads a member without desc="1" as no descendant.
        {"no desc attribute reads as unticked; unchanged, the member stays as it was",
         "<dna-member><note>x</note><subjectid>9</subjectid></dna-member>", false, "9", false,
         [](CDnaMemberDialogModel&) {},
         "<dna-member><note>x</note><subjectid>9</subjectid></dna-member>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CDnaMemberDialogModel& member = Load(c.Member, c.New);
        EXPECT_EQ(member.Caption(), "Edit Member");
        EXPECT_EQ(member.HelpPage(), "userdnamember.htm");
        EXPECT_EQ(member.Member().SubjectId, c.LoadedId);
        EXPECT_EQ(member.Member().IsDescendant, c.LoadedDescendant);
        c.Edit(member);
        // OK builds the title from ID and name, so ID 8 with the name Ann gives "8 - Ann", while
        // ID 12 with an empty name gives just "12".
        member.OK();
        EXPECT_EQ(member.ReturnCode(), 1);
        EXPECT_EQ(Saved(), c.Expected);
    }
}

TEST_F(DnaMemberDialogModel, OkNeedsASubjectIdAndCancelChangesNothing) {
    CDnaMemberDialogModel& member = Load("<dna-member><title>old</title></dna-member>");
    EXPECT_FALSE(member.CanOK());
    // Without an ID OK is refused: the return code is still that of Cancel, and the editor stays
    // usable for the steps below.
    member.OK();
    EXPECT_EQ(member.ReturnCode(), 2);
    member.Member().SubjectId = "3";
    EXPECT_TRUE(member.CanOK());
    // The ID typed above lives only in the model until OK, so Cancel drops it and the old title
    // stays.
    member.Cancel();
    EXPECT_EQ(Saved(), "<dna-member><title>old</title></dna-member>");
}

TEST_F(DnaMemberDialogModel, PersonSearchSetsIdAndName) {
    CDnaMemberDialogModel& member =
        Load("<dna-member><subjectid>7</subjectid><name>Ann</name></dna-member>");
    EXPECT_FALSE(member.FindPerson()); // cancelled: nothing changes
    // The element has no title of its own; this one is put together from the stored ID and name.
    EXPECT_EQ(member.MemberTitle(), "7 - Ann");
    pickedId = 42;
    pickedName = "Smith, John";
    EXPECT_TRUE(member.FindPerson());
    // A successful search replaces ID and name together, so the new ID is never paired with the
    // old name.
    EXPECT_EQ(member.Member().SubjectId, "42");
    EXPECT_EQ(member.MemberTitle(), "42 - Smith, John");
}

// The DNA chart's member list adds and edits members through their editor.
struct ScriptedMember : ISubItem {
    explicit ScriptedMember(std::string id) : Id(std::move(id)) {}
    // Runs the real member model on the element, so the chart receives the XML that the editor
    // would write.
    int32_t ShowDialog(XmlNode element) override {
        // No callbacks are set, as the ID is given directly and the person search is not used.
        ItemDialogContext context;
        CDnaMemberDialogModel member(context);
        member.SetItem(element);
        // Leaves before OK, so a cancelled edit does not touch the element.
        if (Id.empty())
            return 2;
        member.Member().SubjectId = Id;
        member.OK();
        return member.ReturnCode();
    }
    std::string Id;
};

TEST(ChartMemberList, AddAndEditGoThroughTheMemberEditor) {
    XmlDoc document = LinkItemDocument(
        "<item t='Chart' st='DNA'><root-item>1</root-item><title>T</title><url>p</url>"
        "<subjectid>4</subjectid><box-width>9</box-width><box-height>9</"
        "box-height><subitems><dna-member><title>5</title>"
        "<subjectid desc='1'>5</subjectid></dna-member></subitems></item>");
    ItemDialogContext context;
    CChartDialogModel chart(context);
    chart.SetItem(LinkItem(document));
    std::string nextId = "6";
    std::vector<std::string> asked;
    // Captures nextId by reference: assigning to it between calls changes what the next editor
    // answers, and an empty one makes it cancel.
    const modSubItems::SubItemMaker editor = [&](const std::string& name, const std::string&) {
        asked.push_back(name);
        return std::make_unique<ScriptedMember>(nextId);
    };
    // Add needs no selected row. The new member goes to the end, so the list is now 5, 6.
    EXPECT_TRUE(chart.AddOrEditMember(modSubItems::Add, -1, editor));
    nextId = "";
    EXPECT_FALSE(chart.AddOrEditMember(modSubItems::Edit, 0, editor)); // cancelled
    nextId = "9";
    EXPECT_FALSE(chart.AddOrEditMember(modSubItems::Edit, -1, editor)); // no row selected
    // Row 0 still holds member 5, since the cancelled edit changed nothing; it becomes 9 in place.
    EXPECT_TRUE(chart.AddOrEditMember(modSubItems::Edit, 0, editor));
    // This method handles adding and editing; Delete is turned down without opening an editor.
    EXPECT_FALSE(chart.AddOrEditMember(modSubItems::Delete, 0, editor));
    // Three requests: the Add, the cancelled Edit and the successful Edit. The calls without a row
    // and with Delete made none.
    EXPECT_EQ(asked, (std::vector<std::string>(3, "dna-member")));
    EXPECT_EQ(chart.MemberTitles(), (std::vector<std::string>{"9", "6"}));
    chart.OK();
    // Looks for the member list as a fragment, so the chart's other elements do not matter here.
    // The edited member keeps its tick from before.
    EXPECT_NE(XmlDoc::OuterXml(LinkItem(document))
                  .find("<subitems><dna-member><title>9</title><subjectid desc=\"1\">9</subjectid>"
                        "</dna-member><dna-member><title>6</title>"),
              std::string::npos)
        << XmlDoc::OuterXml(LinkItem(document));
}

} // namespace
