#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/maps/frmUIMap.h"
#include "ui/dialogs/maps/frmUIMapEvents.h"
#include "ui/dialogs/maps/frmUIMapIconPicker.h"
#include "ui/model/CPrivateTempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class MapDialogs : public ItemDialogFixture {
protected:
    MapDialogs() {
        context.ProgramFolder = std::filesystem::path(QV_SOURCE_DIR) / "data";
        context.Flags = [] { return std::vector<ItemDialogFlag>{{"Living", "?NY"}}; };
        context.EventTagTypes = [] { return std::vector<std::string>{"Birth", "Census"}; };
    }
};

TEST_F(MapDialogs, EventsEntryEditEveryControlThenOk) {
    frmUIMapEvents& events = OpenNew<frmUIMapEvents>("<map-item t='events'/>");
    EXPECT_EQ(events.windowTitle(), "Edit Map Events");
    EXPECT_FALSE(events.OKButton()->isEnabled());
    EXPECT_TRUE(Get<QPushButton>("cmdSetIcon")->isDefault());
    EXPECT_FALSE(Get<QLineEdit>("txtLineColor")->isEnabled());
    EXPECT_FALSE(Get<QListWidget>("lstEventTypes")->isEnabled());
    EXPECT_FALSE(Get<QLineEdit>("txtFlagValues")->isEnabled());
    EXPECT_FALSE(Get<QComboBox>("cmbOperator0")->isEnabled());

    int asked = 0;
    events.SetIconChooser([&asked](QWidget*) {
        ++asked;
        return asked == 1 ? std::string("no-picture") : std::string("Small-Blue");
    });
    Type("txtTitle", "   ");
    EXPECT_FALSE(events.OKButton()->isEnabled());
    Type("txtTitle", "Moves");
    EXPECT_TRUE(events.OKButton()->isEnabled());
    // Enter opens the chooser; an icon without a picture is not taken.
    QTest::keyClick(Get<QLineEdit>("txtTitle"), Qt::Key_Return);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(events.result(), 0);
    Get<QToolButton>("picIcon")->click();
    EXPECT_EQ(Get<QToolButton>("picIcon")->toolTip(), "small-blue");
    Get<QCheckBox>("chkShowCoordinates")->click();
    Get<QCheckBox>("chkShowComment")->click();
    Get<QCheckBox>("chkAddLine")->click();
    EXPECT_TRUE(Get<QLineEdit>("txtLineColor")->isEnabled());
    Type("txtLineColor", "red");
    EXPECT_EQ(Get<QLineEdit>("txtLineColor")->palette().color(QPalette::Base), QColor(255, 0, 0));
    Type("txtLineWidth", "4");
    Choose("cmbEventFilter", "Selected");
    EXPECT_TRUE(Get<QListWidget>("lstEventTypes")->isEnabled());
    Get<QPushButton>("cmdCheckTags0")->click();
    Get<QListWidget>("lstEventTypes")->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Get<QListWidget>("lstEventTypes")->toolTip(), "Census");
    Get<QCheckBox>("chkPrimaryOnly")->click();
    Get<QCheckBox>("chkShowLabel")->click();
    Choose("cmbFlagLabels", "Living");
    EXPECT_EQ(Get<QLabel>("lblFlagValues")->text(), "?NY");
    Choose("cmbInclude", "Exclude");
    Type("txtFlagValues", "yn");
    EXPECT_EQ(Get<QLineEdit>("txtFlagValues")->text(), "YN");
    Choose("cmbPlaceField1", "L3 - City");
    EXPECT_TRUE(Get<QComboBox>("cmbOperator1")->isEnabled());
    Choose("cmbOperator1", "Contains");
    Type("txtValue1", "ville");
    Choose("cmbPlaceField4", "L6 - Country");
    Type("txtValue4", "kept");
    Choose("cmbOperator4", "Is Empty");
    EXPECT_FALSE(Get<QLineEdit>("txtValue4")->isEnabled());
    SaveSettledScreenshot(events, "frmUIMapEvents.png");

    QTest::mouseClick(events.OKButton(), Qt::LeftButton);
    EXPECT_EQ(events.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<map-item t=\"events\"><title>Moves</title><icon>small-blue</icon>"
                       "<show-coordinates>0</show-coordinates><show-comment>1</show-comment>"
                       "<add-line>1</add-line><line-color>red</line-color>"
                       "<line-width>4</line-width><flag-label>Living</flag-label>"
                       "<flag-include>0</flag-include><flag-values>YN</flag-values>"
                       "<primary-only>1</primary-only><show-label>0</show-label>"
                       "<event-filter>Selected</event-filter><event-types><v>Census</v>"
                       "</event-types><place-filter><f>L3 - City</f><o>Contains</o>"
                       "<v>ville</v></place-filter><place-filter><f>L6 - Country</f>"
                       "<o>Is Empty</o><v>kept</v></place-filter></map-item>");
}

// Before this was fixed the empty line colour box was painted black, as if black were set.
TEST_F(MapDialogs, EventsEntryPaintsAnEmptyLineColourAsEmpty) {
    Open<frmUIMapEvents>("<map-item t='events'><title>E</title><add-line>1</add-line></map-item>");
    auto* color = Get<QLineEdit>("txtLineColor");
    const QColor empty = Get<QLineEdit>("txtTitle")->palette().color(QPalette::Base);
    EXPECT_EQ(color->palette().color(QPalette::Base), empty);
    Type("txtLineColor", "red");
    EXPECT_EQ(color->palette().color(QPalette::Base), QColor(255, 0, 0));
    Type("txtLineColor", "");
    EXPECT_EQ(color->palette().color(QPalette::Base), empty);
}

TEST_F(MapDialogs, EventsEntryReopensAndCancelKeepsIt) {
    const std::string stored =
        "<map-item t=\"events\"><title>E</title><add-line>1</add-line>"
        "<flag-label>Living</flag-label><flag-include>1</flag-include>"
        "<event-filter>Selected</event-filter><event-types><v>birth</v></event-types>"
        "<place-filter><f>L3 - City</f><o>Equals</o><v>Paris</v></place-filter></map-item>";
    frmUIMapEvents& events = Open<frmUIMapEvents>(stored);
    // The map writer draws an entry without an icon with none.
    EXPECT_EQ(Get<QToolButton>("picIcon")->toolTip(), "");
    EXPECT_TRUE(Get<QLineEdit>("txtLineColor")->isEnabled());
    EXPECT_EQ(Get<QComboBox>("cmbFlagLabels")->currentText(), "Living");
    EXPECT_EQ(Get<QComboBox>("cmbInclude")->currentText(), "Include");
    EXPECT_EQ(Get<QListWidget>("lstEventTypes")->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(Get<QComboBox>("cmbPlaceField0")->currentText(), "L3 - City");
    EXPECT_EQ(Get<QLineEdit>("txtValue0")->text(), "Paris");
    Type("txtTitle", "Other");
    QTest::keyClick(&events, Qt::Key_Escape);
    EXPECT_EQ(events.ReturnCode(), 2);
    EXPECT_EQ(Saved(), stored);
}

TEST_F(MapDialogs, SetIconOpensTheMarkerIconChooser) {
    Open<frmUIMapEvents>("<map-item t='events'><title>E</title><icon>full-red</icon></map-item>");
    // Cancel chooses nothing and the icon stays; "&Numbered" chooses the numbered set.
    const std::pair<const char*, const char*> cases[] = {{"cmdCancel", "full-red"},
                                                         {"cmdNamedIcons1", "numbered"}};
    for (const auto& [button, icon] : cases) {
        QTimer::singleShot(0, [button] {
            auto* picker = qobject_cast<frmUIMapIconPicker*>(QApplication::activeModalWidget());
            ASSERT_TRUE(picker);
            picker->findChild<QPushButton*>(button)->click();
        });
        Get<QPushButton>("cmdSetIcon")->click();
        EXPECT_EQ(Get<QToolButton>("picIcon")->toolTip(), icon);
    }
}

// The map dialog with messages and the browser replaced.
class MapItemDialog : public MapDialogs {
protected:
    MapItemDialog() {
        context.SiteValue = [](const std::string& name) {
            return name == "Language.Site Language" ? std::string("EnglishUK") : std::string();
        };
        context.OpenPage = [this](const std::filesystem::path& page) {
            opened.push_back(page);
            return true;
        };
    }
    frmUIMap& OpenMap(const std::string& itemXml, bool isNew = false) {
        frmUIMap& map = isNew ? OpenNew<frmUIMap>(itemXml) : Open<frmUIMap>(itemXml);
        map.SetMessenger([this](const std::string& title, const std::string& text, bool question) {
            messages.push_back(title + ": " + text);
            return question && answer;
        });
        return map;
    }

    std::vector<std::filesystem::path> opened;
    std::vector<std::string> messages;
    bool answer = true;
};

TEST_F(MapItemDialog, NewMapEditEveryControlThenOk) {
    frmUIMap& map = OpenMap("<item t='Map'><root-item>1</root-item></item>", true);
    EXPECT_EQ(map.windowTitle(), "Edit Map");
    EXPECT_EQ(Get<QLineEdit>("txtCenter")->text(), "54.952386,-4.394531");
    EXPECT_EQ(Get<QSlider>("sldZoom")->value(), 5);
    EXPECT_FALSE(map.OKButton()->isEnabled());
    Type("txtTitle", "Journeys");
    EXPECT_TRUE(map.OKButton()->isEnabled());
    Type("txtCenter", "");
    EXPECT_FALSE(map.OKButton()->isEnabled());
    Type("txtCenter", "48.85,2.35");
    Get<QCheckBox>("chkEnabled")->click();
    Get<QCheckBox>("chkShowTitle")->click();
    Get<QPlainTextEdit>("txtCaption")->setPlainText("Where\nthey went");
    Type("txtWidth", "8x00x1");
    EXPECT_EQ(Get<QLineEdit>("txtWidth")->text(), "8001");
    Type("txtHeight", "300");
    Get<QComboBox>("cmbAlignment")->setEditText("floaty");
    Choose("cmbClear", "Both");
    Choose("cmbMapService", "Bing");
    Choose("cmbMapStyle", "Hybrid");
    Get<QSlider>("sldZoom")->setValue(11);
    Choose("cmbListPosition", "Left");
    Choose("cmbPlaceFormat", "Use Short Place");
    SaveSettledScreenshot(map, "frmUIMap.png");
    QTest::mouseClick(map.OKButton(), Qt::LeftButton);
    EXPECT_EQ(map.ReturnCode(), 1);
    EXPECT_EQ(Saved(), "<item t=\"Map\"><title>Journeys</title><show-title>0</show-title>"
                       "<caption>Where&#13;\nthey went</caption><enabled>0</enabled>"
                       "<width>8001</width><height>300</height><map-class>floaty</map-class>"
                       "<clear>Both</clear><map-service>Bing</map-service>"
                       "<map-style>Hybrid</map-style><zoom>11</zoom>"
                       "<list-position>Left</list-position><place-format>Use Short Place"
                       "</place-format><point><coord>48.85,2.35</coord></point><map-script/>"
                       "<subitems/></item>");
}

TEST_F(MapItemDialog, EventsEntriesAreEditedOnACopy) {
    const std::string stored =
        "<item t=\"Map\"><title>M</title><point><coord>1,2</coord></point>"
        "<subitems><map-item t=\"events\"><title>A</title></map-item>"
        "<map-item t=\"events\"><title>B</title></map-item></subitems></item>";
    frmUIMap& map = OpenMap(stored);
    auto* entries = Get<QListWidget>("lstEntries");
    ASSERT_EQ(entries->count(), 2);
    EXPECT_FALSE(Get<QPushButton>("cmdEdit")->isEnabled());
    entries->setCurrentRow(0);
    EXPECT_TRUE(Get<QPushButton>("cmdEdit")->isEnabled());
    // Add opens "Edit Map Events" for a new events entry.
    QTimer::singleShot(0, [this] {
        auto* events = qobject_cast<frmUIMapEvents*>(QApplication::activeModalWidget());
        ASSERT_TRUE(events);
        auto* title = events->findChild<QLineEdit*>("txtTitle");
        QTest::keyClicks(title, "C");
        QTest::mouseClick(events->OKButton(), Qt::LeftButton);
    });
    Get<QPushButton>("cmdAdd")->click();
    ASSERT_EQ(entries->count(), 3);
    EXPECT_EQ(entries->item(2)->text(), "C");
    entries->setCurrentRow(0);
    Get<QPushButton>("cmdDelete")->click();
    QTest::keyClick(&map, Qt::Key_Escape);
    EXPECT_EQ(map.ReturnCode(), 2);
    EXPECT_EQ(Saved(), stored);
}

TEST_F(MapItemDialog, PreviewAndEditorOpenPrivatePagesInTheBrowser) {
    frmUIMap& map = OpenMap("<item t='Map' id='ui12'><title>M</title></item>");
    Get<QPushButton>("cmdPreview")->click();
    Get<QPushButton>("cmdEditMap")->click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].filename(), "map-view.htm");
    EXPECT_EQ(opened[1].filename(), "map-edit.htm");
    EXPECT_EQ(opened[0].parent_path(), opened[1].parent_path());
    EXPECT_NE(opened[0].parent_path().filename(), "qvMapEditor");
    EXPECT_TRUE(std::filesystem::exists(opened[1]));
    EXPECT_TRUE(messages.empty());
    (void)map;
}

TEST_F(MapItemDialog, PagesGoIntoTheWindowsFolderWhenItGivesOne) {
    CPrivateTempFolder windowFolder;
    context.PageFolder = [&windowFolder] { return windowFolder.Path(); };
    OpenMap("<item t='Map'><title>M</title></item>");
    Get<QPushButton>("cmdPreview")->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], windowFolder.File("map-view.htm"));
    dialog.reset();
    EXPECT_TRUE(std::filesystem::exists(windowFolder.File("map-view.htm")));
}

TEST_F(MapItemDialog, ImportFromEditorAsksFirstAndTakesAllOrNothing) {
    frmUIMap& map = OpenMap("<item t='Map'><title>M</title><map-script>old();</map-script>"
                            "<zoom>4</zoom></item>");
    QClipboard* clipboard = QApplication::clipboard();
    const struct {
        const char* Clipboard;
        bool Answer;
        const char* Message; // the start of the message shown
        int Zoom;
        const char* ClipboardAfter;
    } cases[] = {
        {"no details", true, "Import Map Details: No map details on clipboard", 4, "no details"},
        {"MAP-DETAILS\nZoom: 9\nType: Space", true,
         "Import Map Details: The map details on the clipboard cannot be imported:", 4,
         "MAP-DETAILS\nZoom: 9\nType: Space"},
        {"MAP-DETAILS\nZoom: 9", false, "Import Map Details: Import these map details?", 4,
         "MAP-DETAILS\nZoom: 9"},
        {"MAP-DETAILS\nZoom: 9\nCenter: 48.85,2.35\nmap.addShape(x);\nType: Aerial", true,
         "Import Map Details: Import these map details?", 9, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Clipboard);
        clipboard->setText(c.Clipboard);
        messages.clear();
        answer = c.Answer;
        Get<QPushButton>("cmdImport")->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.Message, 0), 0u) << messages[0];
        EXPECT_EQ(Get<QSlider>("sldZoom")->value(), c.Zoom);
        EXPECT_EQ(clipboard->text().toStdString(), c.ClipboardAfter);
    }
    EXPECT_EQ(Get<QLineEdit>("txtCenter")->text(), "48.85,2.35");
    QTest::mouseClick(map.OKButton(), Qt::LeftButton);
    // The style is the road map, as before: only the zoom and the script change.
    EXPECT_NE(Saved().find("<zoom>9</zoom>"), std::string::npos) << Saved();
    EXPECT_EQ(Saved().find("map-style"), std::string::npos) << Saved();
    EXPECT_NE(Saved().find("<map-script>map.addShape(x);&#13;\nType: Aerial&#13;\n</map-script>"),
              std::string::npos)
        << Saved();
}

TEST_F(MapItemDialog, IconPickerChoosesByClickOrButton) {
    const std::filesystem::path program = context.ProgramFolder;
    const struct {
        const char* Button; // null: click the picture
        QPoint At;
        const char* Expected;
    } cases[] = {{nullptr, QPoint(4 * 32 + 3, 3 * 34 + 3), "full-15"},
                 {nullptr, QPoint(320, 40), ""},
                 {"cmdNamedIcons0", QPoint(), "standard"},
                 {"cmdNamedIcons1", QPoint(), "numbered"},
                 {"cmdCancel", QPoint(), ""}};
    for (const auto& c : cases) {
        frmUIMapIconPicker picker(program, nullptr);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        EXPECT_EQ(picker.windowTitle(), "Choose Marker Icon");
        auto* grid = picker.findChild<QWidget*>("picIcons");
        ASSERT_TRUE(grid);
        if (c.Button) {
            picker.findChild<QPushButton*>(c.Button)->click();
        } else {
            // A click before pointing leaves the window open.
            QTest::mouseClick(grid, Qt::LeftButton, {}, c.At);
            EXPECT_TRUE(picker.isVisible());
            QTest::mouseMove(grid, c.At);
            if (c.At.x() < 320)
                SaveSettledScreenshot(picker, "frmUIMapIconPicker.png");
            QTest::mouseClick(grid, Qt::LeftButton, {}, c.At);
        }
        EXPECT_FALSE(picker.isVisible());
        EXPECT_EQ(picker.IconName(), c.Expected);
    }
}

TEST_F(MapItemDialog, IsTheDialogOfMapItems) {
    EXPECT_TRUE(ItemDialogs(nullptr, context).Has("Map", ""));
}

} // namespace
