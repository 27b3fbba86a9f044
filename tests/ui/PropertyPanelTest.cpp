/*
 * Tests the property panel at two levels. The first fixture joins a panel, its model and a small
 * document through callbacks, so an edit in a widget goes to the document, then through the
 * model's dependency rules and back to the enabled state of the rows. The second opens the main
 * window on a copy of the sample site and checks what reaches the saved file, the status line and
 * the person search. Windows that block their caller are answered by handlers set up before the
 * action that opens them.
 */
#include "ui/window/CPropertyPanel.h"
#include "ui/window/CSectionPanel.h"
#include "ui/window/frmMain.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CQVPropertyPanel.h"

#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/WhenShown.h"
#include "tests/ui_model/PanelDefinitions.h"
#include "tests/ui_model/ProgramFolderCopy.h"
#include "ui/window/frmPickList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The panel's widgets over the definitions with every row kind; edits are stored straight
// into the document, as the window's change does first.
class PanelWidgetTest : public testing::Test {
protected:
    // The callbacks reach the panel through the fixture, not through a copy of the pointer, since
    // m_panel is filled only after they have been made. They run later, when a widget is edited or
    // pressed.
    PanelWidgetTest() : m_model(m_doc.Site) {
        CPropertyPanel::Callbacks callbacks;
        callbacks.Change = [this](const std::string& key, const std::string& value) {
            m_doc.Site.SetValue(key, value);
            m_changes.push_back(key);
            // The value has to be in the document before the dependencies are worked out, because
            // the model reads the same site. The widgets are updated only when the model says that
            // something has changed.
            if (m_model.ApplyDependencies())
                m_panel->Properties_ApplyEnabled();
        };
        callbacks.ChooseFolder = [this](const std::string& title, const std::string& start) {
            m_folderAsked = title + "|" + start;
            return m_folderChosen;
        };
        callbacks.FindPerson = [this] {
            ++m_searches;
            return m_person;
        };
        m_panel = std::make_unique<CPropertyPanel>(m_model, std::move(callbacks));
    }
    // The model drives the change of section: it is given one callback that clears the old rows
    // and one that fills in the new ones. Dependencies are applied afterwards, when the widgets
    // they enable or disable exist.
    void Show(const std::string& section) {
        m_model.ShowSection(
            section, [this] { m_panel->Properties_Clear(); },
            [this](const PanelSection& rows) { m_panel->Properties_Fill(rows); });
        if (m_model.ApplyDependencies())
            m_panel->Properties_ApplyEnabled();
        m_panel->show();
    }
    template <typename Control>
    Control* Tagged(const std::string& key) {
        // The cast gives null both for a key without a control and for a control of another type.
        // EXPECT is used because ASSERT cannot return from a function that has a result, so the
        // failure names the key and the null still goes to the caller.
        auto* control = qobject_cast<Control*>(m_panel->Control(key));
        EXPECT_TRUE(control) << key;
        return control;
    }

    // The model is built on this document and the panel on the model, so the three must stay in
    // this order: construction follows it and destruction runs the other way.
    PanelDocument m_doc;
    CQVPropertyPanel m_model;
    std::unique_ptr<CPropertyPanel> m_panel;
    std::vector<std::string> m_changes;
    // What the folder callback answers. A test that has not set it plays a user who cancels the
    // folder choice.
    std::string m_folderChosen;
    // Title and start folder of the last question, joined by a bar so that one comparison checks
    // both.
    std::string m_folderAsked;
    // The person search's answer, and how often it was asked.
    int32_t m_person = 0;
    int m_searches = 0;
};

} // namespace

TEST_F(PanelWidgetTest, EveryRowKindGetsItsWidgetShowingTheValue) {
    Show("Rows");
    // Building the panel stores nothing, although setting the values raised change signals.
    EXPECT_TRUE(m_changes.empty());
    struct Case {
        const char* key;
        const char* objectName;
    };
    // Each row pairs a property's full name with the object name expected on its widget.
    // Other.Target appears among the rows of another section and still answers to its own name.
    const Case cases[] = {
        {"Rows.Title", "txtProps"},       {"Rows.Password", "txtPropsPass"},
        {"Other.Target", "txtProps"},     {"Rows.Count", "numProps"},
        {"Rows.Enabled", "chkProps"},     {"Rows.Mode", "cmbProps"},
        {"Rows.Date Format", "cmcProps"}, {"Rows.Output Folder", "cmdFolders"},
        {"Rows.Database", "cmdProps"},    {"Rows.Items", "vbalTvUserItems"},
    };
    for (const Case& c : cases) {
        QWidget* control = m_panel->Control(c.key);
        ASSERT_TRUE(control) << c.key;
        EXPECT_EQ(control->objectName(), c.objectName) << c.key;
        EXPECT_EQ(control->toolTip().toStdString(), c.key);
    }
    EXPECT_EQ(Tagged<QPlainTextEdit>("Rows.Note")->toPlainText(), "line one\nline two");
    EXPECT_EQ(Tagged<QLineEdit>("Rows.Password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Tagged<QLineEdit>("Rows.Limit")->maxLength(), 7);
    EXPECT_TRUE(Tagged<QCheckBox>("Rows.Enabled")->isChecked());
    EXPECT_EQ(Tagged<QComboBox>("Rows.Mode")->currentText(), "Full");
    // The document holds "Gone" here and the box selects no entry for it. The check at the end of
    // the test makes sure that showing the box has not overwritten that value.
    EXPECT_EQ(Tagged<QComboBox>("Rows.Lost")->currentIndex(), -1);
    EXPECT_EQ(Tagged<QComboBox>("Rows.Date Format")->currentText(), "d mmm yyyy");
    EXPECT_EQ(m_panel->findChildren<QPushButton*>("cmdProps").front()->text(), "Set Database...");
    EXPECT_EQ(m_panel->findChildren<QPushButton*>("cmdCheckTags").size(), 3);
    // A property may be left without a control; the panel then answers null for its name.
    EXPECT_EQ(m_panel->Control("Rows.Secret"), nullptr);
    // Many labels share the name lblProps, so the loop looks through them for the text and does
    // not rely on their order.
    bool commentShown = false;
    for (QLabel* label : m_panel->findChildren<QLabel*>("lblProps"))
        commentShown = commentShown || label->text() == "Fixed text";
    EXPECT_TRUE(commentShown);
    EXPECT_EQ(m_doc.Site.GetValue("Rows.Lost"), "Gone");
}

TEST_F(PanelWidgetTest, EditsReachTheDocumentAndMoveTheDependentRows) {
    Show("Rows");
    auto* title = Tagged<QPlainTextEdit>("Rows.Title");
    title->setFocus();
    // With the old text selected, the typed keys replace it; otherwise the document would hold a
    // mixture of both.
    title->selectAll();
    QTest::keyClicks(title, "Home");
    EXPECT_EQ(m_doc.Site.GetValue("Rows.Title"), "Home");

    // The letter is refused and the digit accepted: after x7 is typed the document holds 107.
    QTest::keyClicks(Tagged<QLineEdit>("Rows.Count"), "x7");
    EXPECT_EQ(m_doc.Site.GetValue("Rows.Count"), "107");

    Tagged<QComboBox>("Rows.Mode")->setCurrentIndex(2);
    EXPECT_EQ(m_doc.Site.GetValue("Rows.Mode"), "Short");

    // A synonym box edits the property it names.
    auto* synonym = Tagged<QPlainTextEdit>("Other.Target");
    // The cursor goes to the end first, so that the typed mark follows "aim" and gives "aim!".
    synonym->moveCursor(QTextCursor::End);
    QTest::keyClicks(synonym, "!");
    EXPECT_EQ(m_doc.Site.GetValue("Other.Target"), "aim!");

    auto* size = Tagged<QLineEdit>("Rows.Group Size");
    auto* groupTitle = Tagged<QPlainTextEdit>("Rows.Group Title");
    EXPECT_TRUE(size->isEnabled());
    EXPECT_TRUE(groupTitle->isEnabled());
    EXPECT_FALSE(Tagged<QPlainTextEdit>("Rows.Orphan")->isEnabled());
    auto* useGroups = Tagged<QCheckBox>("Rows.Use Groups");
    // The click lands 8 pixels from the left edge at half height, on the box's indicator. A check
    // box reacts only over its indicator and label, so a click in the middle of a wide one can
    // miss.
    QTest::mouseClick(useGroups, Qt::LeftButton, {}, QPoint(8, useGroups->height() / 2));
    EXPECT_EQ(m_doc.Site.GetValue("Rows.Use Groups"), "0");
    // The click has gone the whole way round: the change callback stored "0", the model worked out
    // the dependencies again, and the panel disabled the rows that hang on the check box.
    EXPECT_FALSE(size->isEnabled());
    EXPECT_FALSE(groupTitle->isEnabled());
}

TEST_F(PanelWidgetTest, FolderButtonStoresTheChosenFolder) {
    Show("Rows");
    auto* button = Tagged<QPushButton>("Rows.Output Folder");
    QTest::mouseClick(button, Qt::LeftButton);
    // The question starts from the folder that is stored in the property, /tmp/out.
    EXPECT_EQ(m_folderAsked, "Select Output Folder:|/tmp/out");
    // Cancelled: nothing changes.
    EXPECT_EQ(m_doc.Site.GetValue("Rows.Output Folder"), "/tmp/out");
    m_folderChosen = "/srv/site";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(m_doc.Site.GetValue("Rows.Output Folder"), "/srv/site");
    // The text box beside the button has to follow the stored value, since the button itself does
    // not show the path.
    EXPECT_EQ(m_panel->findChild<QLineEdit*>("txtFolders")->text(), "/srv/site");
}

// A section with two id-number boxes has one find-person button: beside the lower half of the
// second box, in the label column, next after that box in the tab order; it adds the chosen
// person's ID to that box only.
TEST_F(PanelWidgetTest, TheFindPersonButtonStandsBesideTheLastIdBoxAndFillsItIn) {
    Show("Subjects");
    // Lets the pending layout work finish, because the checks below compare the real positions and
    // sizes of the widgets.
    QApplication::processEvents();
    const QList<QLabel*> pictures = m_panel->findChildren<QLabel*>("picFindPerson");
    ASSERT_EQ(pictures.size(), 1);
    QLabel* picture = pictures.front();
    auto* focus = m_panel->findChild<QWidget*>("shpFocus");
    ASSERT_TRUE(focus);
    auto* principal = Tagged<QPlainTextEdit>("Subjects.Principal");
    auto* witnesses = Tagged<QPlainTextEdit>("Subjects.Witnesses");
    auto* caption = Tagged<QPlainTextEdit>("Subjects.Caption");
    ASSERT_TRUE(principal && witnesses && caption);

    // Id-number boxes are twice as high as a plain text box.
    EXPECT_GT(principal->height(), caption->height() * 3 / 2);
    EXPECT_EQ(witnesses->height(), principal->height());
    EXPECT_TRUE(picture->isVisibleTo(m_panel.get()));
    const QRect button(picture->mapTo(m_panel.get(), QPoint(0, 0)), picture->size());
    const QRect box = witnesses->geometry();
    // The picture has to end to the left of the box, and its centre has to lie between the centre
    // of the box and its bottom edge.
    EXPECT_LT(button.right(), box.left());
    EXPECT_GT(button.center().y(), box.center().y());
    EXPECT_LT(button.center().y(), box.bottom());

    m_panel->activateWindow();
    // Keyboard focus is given only inside the active window, so the Tab key and the focus checks
    // below have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_panel.get()));
    witnesses->setFocus();
    QTest::keyClick(witnesses, Qt::Key_Tab);
    ASSERT_TRUE(picture->hasFocus());
    EXPECT_TRUE(focus->isVisibleTo(m_panel.get()));
    const QRect around = focus->geometry();
    // The focus rectangle stands two pixels outside the picture on every side: a picture of 16 by
    // 16 at (10, 10) gets one of 20 by 20 at (8, 8).
    EXPECT_EQ(around, picture->geometry().adjusted(-2, -2, 2, 2));

    // Pressed, the picture dips while the rectangle stays; released, it adds the ID.
    m_person = 4;
    const QRect released = picture->geometry();
    QTest::mousePress(picture, Qt::LeftButton);
    // Pressed, the picture moves one pixel right and one down. The press alone must not search;
    // the ID is looked for after the release.
    EXPECT_EQ(picture->geometry(), released.translated(1, 1));
    EXPECT_EQ(focus->geometry(), around);
    QTest::mouseRelease(picture, Qt::LeftButton);
    EXPECT_EQ(picture->geometry(), released);
    // "12;" ends in a semicolon: the ID follows it directly.
    EXPECT_EQ(witnesses->toPlainText(), "12;4");
    EXPECT_EQ(m_doc.Site.GetValue("Subjects.Witnesses"), "12;4");
    m_person = 9;
    // Space works like a click. The text "12;4" does not end in a semicolon this time, so "; " is
    // put before the new ID and the result is "12;4; 9".
    QTest::keyClick(picture, Qt::Key_Space);
    EXPECT_EQ(m_doc.Site.GetValue("Subjects.Witnesses"), "12;4; 9");
    EXPECT_EQ(principal->toPlainText(), "4");

    // A cancelled search changes nothing; a press let go outside the picture is no click.
    m_person = 0;
    // Clears the edits noted so far, so that an empty list below speaks for the cancelled search
    // alone.
    m_changes.clear();
    QTest::keyClick(picture, Qt::Key_Return);
    EXPECT_EQ(witnesses->toPlainText(), "12;4; 9");
    EXPECT_TRUE(m_changes.empty());
    // The search would answer 0 here and change nothing in either case, so the test has to compare
    // the number of searches to see that none was started.
    const int searches = m_searches;
    QTest::mousePress(picture, Qt::LeftButton);
    // The position is relative to the picture, so this release falls 20 pixels above it and to its
    // left.
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(m_searches, searches);
    EXPECT_EQ(picture->geometry(), released);

    QTest::keyClick(picture, Qt::Key_Tab);
    // The rectangle belongs to the focus and goes when Tab moves on.
    EXPECT_FALSE(focus->isVisibleTo(m_panel.get()));

    // The next section has no id-number box, and no button.
    Show("Rows");
    Show("Other");
    EXPECT_TRUE(m_panel->findChildren<QLabel*>("picFindPerson").isEmpty());
}

TEST_F(PanelWidgetTest, ColourBoxesShowTheirColour) {
    Show("Rows");
    auto* swatch = Tagged<QPlainTextEdit>("Rows.Link color");
    EXPECT_EQ(swatch->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Text set by code takes the same path as typed text: the box is coloured anew and the
    // document gets the value. Navy is (0, 0, 128), dark enough that the text turns white.
    swatch->setPlainText("navy");
    EXPECT_EQ(swatch->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(swatch->palette().color(QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(m_doc.Site.GetValue("Rows.Link color"), "navy");
    // "Color" with a capital C is an ordinary text.
    EXPECT_NE(Tagged<QPlainTextEdit>("Rows.Link Color")->palette().color(QPalette::Base),
              QColor(0, 255, 0));
}

TEST_F(PanelWidgetTest, ANewSectionReplacesTheRows) {
    Show("Rows");
    Show("Other");
    EXPECT_EQ(m_panel->Control("Rows.Title"), nullptr);
    EXPECT_TRUE(m_panel->Control("Other.Target"));
    // An unknown section still clears the panel, so rows of the section shown before cannot stay
    // behind and be edited.
    Show("No Such Section");
    EXPECT_EQ(m_panel->Control("Other.Target"), nullptr);
}

namespace {

// The main window on a copy of the sample site.
class SampleSitePanelTest : public testing::Test {
protected:
    SampleSitePanelTest() : m_messages(m_out) {}

    // The tests save into this file, so each works on a copy and leaves the sample itself alone.
    fs::path SampleSite() {
        const fs::path sdf = SampleSiteCopy("panel-test.sdf");
        return sdf;
    }
    std::unique_ptr<frmMain>
    OpenWindow(const fs::path& sdf, const fs::path& program = fs::path(QV_SOURCE_DIR) / "data") {
        // The program folder is the source tree's data folder unless a test brings one with
        // changed definitions. Settings are kept in the scratch folder, so two windows opened in
        // one test share them.
        auto window = std::make_unique<frmMain>(program, m_scratch.Path() / "settings", m_messages,
                                                sdf.string(), m_out);
        EXPECT_TRUE(window->Load()) << m_out.str();
        window->resize(1100, 760);
        window->show();
        // The document is loaded only after the event loop has run, so the helper waits for it,
        // for ten seconds at the most. A failure prints what the program wrote to its output.
        EXPECT_TRUE(
            QTest::qWaitFor([&window] { return window->Program().Document().IsLoaded(); }, 10000))
            << m_out.str();
        return window;
    }
    // Clicks the section's node as the user does.
    void ClickSection(frmMain& window, const std::string& name) {
        auto* tree = window.findChild<QTreeWidget*>("tv");
        QTreeWidgetItem* node = nullptr;
        // Nodes are matched by the section name in their user data, not by the text they show. The
        // loop does not stop at a match, so the last node of that name is the one clicked.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString().toStdString() == name)
                node = *it;
        ASSERT_TRUE(node) << name;
        // The item must be in view before the click: its rectangle is in viewport coordinates, and
        // one that is scrolled away would lie outside the widget.
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(node).center());
    }
    void Screenshot(frmMain& window, const std::string& name) {
        // Handles pending events first, so that the picture shows the state after the last change.
        QApplication::processEvents();
        const fs::path shots = fs::path(QV_BINARY_DIR) / "screenshots";
        fs::create_directories(shots);
        EXPECT_TRUE(window.grab().save(QString::fromStdString((shots / name).string())));
    }

    ScratchFolder m_scratch;
    // The message sink writes to this stream, so the stream has to be declared first and so
    // outlive it.
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
};

// Every property value of a site file, by full name.
std::map<std::string, std::string> FileValues(const fs::path& path) {
    std::map<std::string, std::string> values;
    const XmlDoc file = CQVDFile::ParseFile(path);
    // Reads the sections directly under the root and the properties directly under each, from the
    // file on disk and not from the open document. The name "Title" in section "Site" becomes the
    // key "Site.Title"; if a key came twice, the later value would stand.
    for (XmlNode s : XmlDoc::Children(file.Root(), "s"))
        for (XmlNode p : XmlDoc::Children(s, "p"))
            values[XmlDoc::ChildText(s, "n") + "." + XmlDoc::ChildText(p, "n")] =
                XmlDoc::ChildText(p, "v");
    return values;
}

} // namespace

TEST_F(SampleSitePanelTest, SectionsShowTheirRowsAndAnEditIsSavedAlone) {
    const fs::path sdf = SampleSite();
    auto window = OpenWindow(sdf);
    // Opening shows the Database section.
    ASSERT_TRUE(window->Sections().PropertyPanel()->Control("Database.Database"));

    ClickSection(*window, "Site");
    // One title form, with Qt's unsaved mark in it.
    EXPECT_EQ(window->windowTitle().toStdString(),
              sdf.stem().string() + "[*] - Site Settings.Site - Quorvel");
    EXPECT_FALSE(window->isWindowModified());
    auto* title =
        qobject_cast<QPlainTextEdit*>(window->Sections().PropertyPanel()->Control("Site.Title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->toPlainText(), "My Family History");
    EXPECT_FALSE(window->Program().Document().Changed());
    Screenshot(*window, "main-window-site.png");
    // Opening fills in values of its own (the project's data set, the theme loaded): the file
    // as saved before the edit is what the edit must leave alone. (Save is off while nothing
    // has changed; the command itself still writes.)
    window->Program().Commands().SDF_File_Save(sdf.string(), true);
    // The baseline for the comparison at the end, taken after the program's own changes were
    // written and before the first edit of the test.
    const auto before = FileValues(sdf);

    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, "The Ashworths");
    EXPECT_EQ(window->Program().Document().GetValue("Site.Title"), "The Ashworths");
    EXPECT_TRUE(window->Program().Document().Changed());
    // An edit does two separate things: it marks the file as unsaved and it marks the site as
    // needing to be made again.
    EXPECT_TRUE(window->Sections().PropertyChanges()->NeedsMakeSite());
    // No unsaved mark showed while the file had unsaved changes.
    EXPECT_TRUE(window->isWindowModified());

    // A date format shows today's date in the new format as the box's tool tip.
    ClickSection(*window, "Dates");
    auto* format = qobject_cast<QComboBox*>(
        window->Sections().PropertyPanel()->Control("Dates.Index Date Format"));
    ASSERT_TRUE(format);
    format->setFocus();
    format->setEditText("d Mmmm yyyy");
    // The year is taken from today's date, because the tool tip shows today's date and a fixed
    // year would hold for one year only.
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_TRUE(format->toolTip().startsWith("Before today=\"")) << format->toolTip().toStdString();
    EXPECT_TRUE(format->toolTip().contains(year)) << format->toolTip().toStdString();
    // The comparison at the end lets only the title differ, so the date format must not stay at
    // the "d Mmmm yyyy" that was tried above.
    format->setEditText("Aaaa yyyy");

    ClickSection(*window, "People");
    // The click on another section has removed the title box, so the title pointer from above must
    // not be used from here on.
    EXPECT_EQ(window->Sections().PropertyPanel()->Control("Site.Title"), nullptr);
    Screenshot(*window, "main-window-people.png");
    ClickSection(*window, "Styles");
    auto* theme =
        qobject_cast<QComboBox*>(window->Sections().PropertyPanel()->Control("Styles.Theme"));
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->currentText().toStdString(),
              window->Program().Document().GetValue("Styles.Theme"));
    Screenshot(*window, "main-window-styles.png");

    // Saving through the menu command has to clear both signs of an unsaved change, the document's
    // flag and the mark in the window title.
    window->Command("mnuFileSave")->trigger();
    EXPECT_FALSE(window->Program().Document().Changed());
    EXPECT_FALSE(window->isWindowModified());
    // The first window is gone before the file is read and opened again, so what follows can come
    // only from what was saved.
    window.reset();

    // Reopened: the title is the new one and no other value has moved.
    auto after = FileValues(sdf);
    EXPECT_EQ(after["Site.Title"], "The Ashworths");
    // Walks over the values from before the edit. A key that has since vanished reads as an empty
    // value and so fails wherever the old value was not empty; a key that is new in the file is
    // not looked at.
    for (const auto& [key, value] : before) {
        if (key != "Site.Title") {
            EXPECT_EQ(after[key], value) << key;
        }
    }
    auto reopened = OpenWindow(sdf);
    EXPECT_EQ(reopened->Program().Document().GetValue("Site.Title"), "The Ashworths");
}

// The mouse over a section's node shows the section's description in the status line, which
// empties itself a while later; a section without one leaves the line alone.
TEST_F(SampleSitePanelTest, AHoveredSectionShowsItsDescriptionForAWhile) {
    auto window = OpenWindow(SampleSite());
    XmlNode site = CQVSiteDocuments::FindSection(
        window->Program().Document().Documents().Values().Root(), "Site");
    ASSERT_TRUE(site);
    // The description is an ordinary property named Description in the section's own element. It
    // is added to the open document, so the test does not depend on what the sample site
    // describes.
    XmlNode description = XmlDoc::AppendElement(site, "p");
    XmlDoc::AppendElement(description, "n", "Description");
    XmlDoc::AppendElement(description, "v", "What the site is called");
    auto* tree = window->Sections().SectionTree();
    auto node = [tree](const std::string& key) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (CSectionPanel::Sections_NodeKey(*it) == key)
                return *it;
        return nullptr;
    };
    ASSERT_TRUE(node("Site") && node("People"));
    // A known text in the line first, so that the check after People can tell an untouched line
    // from one that was emptied.
    window->Status_Show("Ready", false);
    // The signal is raised directly, which spares the test from moving a real mouse pointer.
    // People has no description, so "Ready" stays.
    emit tree->itemEntered(node("People"), 0);
    EXPECT_EQ(window->StatusText(), "Ready");
    emit tree->itemEntered(node("Site"), 0);
    // The line shows the node's path, then a dash, then the description.
    EXPECT_EQ(window->StatusText().toStdString(),
              CSectionPanel::Sections_NodePath(node("Site")) + " - What the site is called");
    // Looks again and again until the line is empty and fails after six seconds, so the test ends
    // as soon as the text has gone.
    QTRY_VERIFY_WITH_TIMEOUT(window->StatusText().isEmpty(), 6000);
}

// Property definitions may hold person-ID boxes although the shipped ones hold none: the
// button beside them runs the search over the site's TMG project.
TEST_F(SampleSitePanelTest, TheFindPersonButtonSearchesTheSiteProject) {
    // The program folder gets a pd.xml of its own, so the definitions can be changed without
    // touching those in the source tree.
    const fs::path program = ProgramFolderCopy(m_scratch, {"pd.xml"});
    {
        std::ifstream shipped(fs::path(QV_SOURCE_DIR) / "data" / "pd.xml");
        std::string definitions((std::istreambuf_iterator<char>(shipped)),
                                std::istreambuf_iterator<char>());
        const std::string after = "<n>Site Settings</n>\n";
        // The new section goes directly behind this heading and becomes the first under Site
        // Settings. The text must match the shipped file to the line break; if it does not, the
        // test stops here before anything is written.
        const size_t at = definitions.find(after);
        ASSERT_NE(at, std::string::npos);
        definitions.insert(at + after.size(),
                           "    <s>\n      <n>Subjects</n>\n"
                           "      <p t=\"Text\" st=\"id-number\"><n>Principal</n><v/></p>\n"
                           "      <p t=\"Text\" st=\"id-number\"><n>Witnesses</n><v>3</v></p>\n"
                           "    </s>\n");
        // The unnamed stream is closed at the end of this statement, so the definitions are
        // complete on disk before the window reads them.
        std::ofstream(program / "pd.xml") << definitions;
    }
    auto window = OpenWindow(SampleSite(), program);
    ClickSection(*window, "Subjects");
    auto* picture = window->Sections().PropertyPanel()->findChild<QLabel*>("picFindPerson");
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->isVisible());
    const CQVDFile& site = window->Program().Document();
    // Sets up the answer for the next search window and must be called before each click, since
    // the click does not return while that window is open.
    auto answer = [](bool select) {
        WhenShown([select](QWidget& shown) {
            auto& dialog = dynamic_cast<frmPickList&>(shown);
            dialog.Target()->setText("1");
            dialog.Search();
            if (select)
                dialog.SelectCurrent();
            else
                dialog.Cancel();
        });
    };

    answer(false);
    QTest::mouseClick(picture, Qt::LeftButton);
    // After the cancelled search the box keeps the 3 it was defined with, and the file does not
    // count as changed.
    EXPECT_EQ(site.GetValue("Subjects.Witnesses"), "3");
    EXPECT_FALSE(site.Changed());

    answer(true);
    QTest::mouseClick(picture, Qt::LeftButton);
    // The ID goes to the second box, the last one: "3" has no semicolon at its end, so the result
    // is "3; 1", and Principal stays empty.
    EXPECT_EQ(site.GetValue("Subjects.Witnesses"), "3; 1");
    EXPECT_EQ(site.GetValue("Subjects.Principal"), "");
    EXPECT_TRUE(site.Changed());
    Screenshot(*window, "main-window-find-person.png");
}
