/*
 * Checks the list that keeps a dialog's rows in step with the child elements of an XML parent.
 * Commands to add, edit, delete and move go through DoCommand, which returns whether anything
 * changed. For add and edit the list asks a factory for a sub item and lets its dialog fill an
 * element; here a fake takes that place and answers with a preset code. Tests compare the titles
 * shown in the rows with those in the document.
 */
#include "ui/dialogs/frame/modSubItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A sub item whose dialog renames the element's title (or gives it one) and answers `answer`.
struct FakeSubItem : ISubItem {
    FakeSubItem(std::string newTitle, int32_t answer) : title(std::move(newTitle)), code(answer) {}
    // Changes the element before returning the code, even when the code means cancelled, so a list
    // that handed over its live element would be caught. The new title goes to the end, behind
    // children that were already there.
    int32_t ShowDialog(XmlNode element) override {
        if (XmlNode old = XmlDoc::FirstChild(element, "title"))
            XmlDoc::Remove(old);
        XmlDoc::AppendElement(element, "title", title);
        XmlDoc::AppendElement(element, "field", "Name");
        return code;
    }
    std::string title;
    int32_t code;
};

class SubItemList : public ::testing::Test {
protected:
    // The factory captures this and reads newTitle and answer at the time of the call, so a test
    // can change them after construction. It records each request before deciding, and a null
    // result stands for a sub item type that does not exist.
    SubItemList()
        : document(XmlDoc::FromString(
              "<item><title>List</title><subitems>"
              "<lop-item t='person-field'><title>A</title><field>Gender</field></lop-item>"
              "<lop-item t='spacer'><title>B</title></lop-item>"
              "<lop-item t='events'><title>C</title></lop-item></subitems></item>",
              "test")),
          list([this](const std::string& name,
                      const std::string& subType) -> std::unique_ptr<ISubItem> {
              asked.push_back(name + "/" + subType);
              if (subType == "unknown")
                  return nullptr;
              return std::make_unique<FakeSubItem>(newTitle, answer);
          }) {
        list.FillList(Parent());
    }
    // Looked up on every call because some tests replace the whole document.
    XmlNode Parent() const { return XmlDoc::FirstChild(document.Root(), "subitems"); }
    std::string Xml() const { return XmlDoc::InnerXml(Parent()); }
    // Reads the titles from the document, while Rows reads them from the list. Comparing both with
    // the same letters shows that neither has fallen behind.
    std::string Titles() const {
        std::string titles;
        for (XmlNode child : XmlDoc::Children(Parent()))
            titles += XmlDoc::ChildText(child, "title");
        return titles;
    }
    std::string Rows() const {
        std::string rows;
        for (const std::string& row : list.Rows())
            rows += row;
        return rows;
    }

    XmlDoc document;
    std::vector<std::string> asked;
    std::string newTitle = "N";
    int32_t answer = 1;
    // Declared after the members its factory uses, so they exist before the list does and outlive
    // it.
    modSubItems list;
};

TEST_F(SubItemList, FillListShowsEveryChildTitle) {
    EXPECT_EQ(Rows(), "ABC");
    // Filling the list selects nothing, so a test has to call Select before it can edit, delete or
    // move.
    EXPECT_EQ(list.Selected(), -1);
}

TEST_F(SubItemList, AddAppendsTheDialogsElementWithItsSubtype) {
    EXPECT_TRUE(list.DoCommand(modSubItems::Add, "lop-item", "events"));
    // Name and subtype reach the factory as given, and the subtype becomes the t attribute of the
    // new element.
    EXPECT_EQ(asked, std::vector<std::string>{"lop-item/events"});
    EXPECT_EQ(Rows(), "ABCN");
    EXPECT_EQ(Titles(), "ABCN");
    XmlNode added = XmlDoc::Children(Parent()).back();
    EXPECT_EQ(XmlDoc::OuterXml(added),
              "<lop-item t=\"events\"><title>N</title><field>Name</field></lop-item>");
}

TEST_F(SubItemList, CancelledOrUnknownSubItemChangesNothing) {
    const std::string before = Xml();
    // The answer 1 accepts the dialog and 2 cancels it.
    answer = 2;
    EXPECT_FALSE(list.DoCommand(modSubItems::Add, "lop-item", "events"));
    list.Select(1);
    EXPECT_FALSE(list.DoCommand(modSubItems::Edit, "lop-item", ""));
    EXPECT_FALSE(list.DoCommand(modSubItems::Add, "lop-item", "unknown"));
    EXPECT_FALSE(list.DoCommand(2, "lop-item", "events"));
    // The fake has renamed the elements it was given, so an unchanged document shows that the
    // dialog works on a copy until it is accepted.
    EXPECT_EQ(Xml(), before);
    EXPECT_EQ(Rows(), "ABC");
}

TEST_F(SubItemList, EditReplacesTheSelectedElementInPlace) {
    list.Select(0);
    EXPECT_TRUE(list.DoCommand(modSubItems::Edit, "lop-item", "ignored"));
    // On edit the subtype comes from the element's own t attribute, and the one passed with the
    // command is not used.
    EXPECT_EQ(asked, std::vector<std::string>{"lop-item/person-field"});
    EXPECT_EQ(Rows(), "NBC");
    EXPECT_EQ(Titles(), "NBC");
    // The edited copy keeps its attributes and the children the dialog did not touch.
    EXPECT_EQ(XmlDoc::OuterXml(XmlDoc::Children(Parent()).front()),
              "<lop-item t=\"person-field\"><field>Gender</field><title>N</title>"
              "<field>Name</field></lop-item>");
    EXPECT_EQ(list.Selected(), 0);
}

TEST_F(SubItemList, EditAndDeleteNeedASelection) {
    EXPECT_FALSE(list.DoCommand(modSubItems::Edit, "lop-item", ""));
    EXPECT_FALSE(list.DoCommand(modSubItems::Delete, "lop-item", ""));
    // The selection is checked before the factory is asked, so no dialog opens without one.
    EXPECT_TRUE(asked.empty());
    list.Select(1);
    EXPECT_TRUE(list.DoCommand(modSubItems::Delete, "lop-item", ""));
    EXPECT_EQ(Rows(), "AC");
    EXPECT_EQ(Titles(), "AC");
}

TEST_F(SubItemList, MovesKeepRowsAndElementsInStep) {
    struct Case {
        int32_t row;
        int32_t command;
        bool changes;
        const char* order;
        int32_t selectedAfter;
    };
    // Each case gives the row, the command, whether it changes anything, the resulting order and
    // the selection afterwards. Moving row 1 up swaps B with A, giving BAC, and the selection
    // follows B to row 0. At either end the move returns false and leaves order and selection
    // alone.
    for (const Case& c : {Case{0, modSubItems::MoveUp, false, "ABC", 0},
                          Case{2, modSubItems::MoveDown, false, "ABC", 2},
                          Case{1, modSubItems::MoveUp, true, "BAC", 0},
                          Case{1, modSubItems::MoveDown, true, "ACB", 2},
                          Case{0, modSubItems::MoveDown, true, "BAC", 1},
                          Case{2, modSubItems::MoveUp, true, "ACB", 1}}) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.command));
        // Must come before the command, because the previous round replaced the document and the
        // list has to take up the new elements.
        list.FillList(Parent());
        list.Select(c.row);
        EXPECT_EQ(list.DoCommand(c.command, "lop-item", ""), c.changes);
        EXPECT_EQ(Rows(), c.order);
        EXPECT_EQ(Titles(), c.order);
        EXPECT_EQ(list.Selected(), c.selectedAfter);
        // Back to A B C for the next case.
        document = XmlDoc::FromString(
            "<item><subitems><lop-item t='person-field'><title>A</title></lop-item>"
            "<lop-item t='spacer'><title>B</title></lop-item>"
            "<lop-item t='events'><title>C</title></lop-item></subitems></item>",
            "test");
    }
}

TEST_F(SubItemList, MoveRulesNeedASelectionAndTwoRows) {
    EXPECT_FALSE(list.CanMoveUp());
    EXPECT_FALSE(list.CanMoveDown());
    list.Select(0);
    EXPECT_FALSE(list.CanMoveUp());
    EXPECT_TRUE(list.CanMoveDown());
    list.Select(2);
    EXPECT_TRUE(list.CanMoveUp());
    EXPECT_FALSE(list.CanMoveDown());
    // Row 7 does not exist in a list of three, so the result is no selection.
    list.Select(7);
    EXPECT_FALSE(list.HasSelection());

    document = XmlDoc::FromString("<item><subitems><lop-item><title>A</title></lop-item>"
                                  "</subitems></item>",
                                  "test");
    list.FillList(Parent());
    // A single row is first and last at once, so it can move neither way even when selected.
    list.Select(0);
    EXPECT_FALSE(list.CanMoveUp());
    EXPECT_FALSE(list.CanMoveDown());
}

} // namespace
