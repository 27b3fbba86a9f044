/*
 * Tests the flag icon dialog, which writes to two places: the item itself, and a values document
 * that holds the title and link of each icon. The fixture owns both the folder of icon files and
 * that document, and hands them to the dialog through the context. OK must update both and Cancel
 * must leave both alone. The last two tests add icon files, which involves modal windows. A timer
 * set before the blocking call finds and answers the window from inside its event loop.
 */
#include "tests/support/ScratchFolder.h"
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "tests/ui_dialogs/ItemDialogFixture.h"
#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/flags/frmUIFlagIcon.h"
#include "ui/dialogs/flags/frmUIFlagIconAdd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ASSERT_TRUE returns from this helper only. A failed save marks the test as failed, but the
// caller carries on. It also needs a function returning void, so the fixture constructor could not
// use it directly.
void WritePicture(const std::filesystem::path& path, Qt::GlobalColor color) {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
}

class FlagIconDialog : public ItemDialogTest<frmUIFlagIcon> {
protected:
    FlagIconDialog()
        : values(XmlDoc::FromString("<values><s><n>Icons</n><p><n>Icons</n><v/></p></s></values>",
                                    "test")) {
        // The file name is the flag's name in small letters followed by the value, so these belong
        // to the values Y and N of "Adopted".
        WritePicture(folder.Path() / "adoptedy.png", Qt::red);
        WritePicture(folder.Path() / "adoptedn.png", Qt::blue);
        context.Flags = [] {
            return std::vector<ItemDialogContext::FlagField>{{"Adopted", "?NY"},
                                                             {"Research status", "?,Open"}};
        };
        context.InputFolder = [this] { return folder.Path(); };
        // Gives out a pointer to the fixture's own document, so Icons() sees what the dialog
        // writes there.
        context.ValuesDocument = [this] { return &values; };
    }
    std::string Icons() const { return values.ToString(); }

    ScratchFolder folder;
    XmlDoc values;
};

} // namespace

TEST_F(FlagIconDialog, EveryFieldReachesTheItemOnOK) {
    frmUIFlagIcon& dialog =
        OpenNew("<item t='Icon Flag' id='f1'><extra/><root-item>1</root-item></item>");
    // Two of the three values in "?NY" have a picture, and only those are listed.
    EXPECT_EQ(dialog.IconList()->count(), 2);
    Choose("cmbLocation", "Index Name");
    Choose("cmbPosition", "After Name");
    dialog.findChild<QCheckBox*>("chkEnabled")->click();
    // Row 1 is adoptedy.png, as the url in the saved icon shows; title and link are typed for that
    // picture.
    dialog.IconList()->setCurrentRow(1);
    QTest::keyClicks(dialog.IconTitle(), "Yes & <b>");
    QTest::keyClicks(dialog.IconHRef(), "adopted.htm");
    EXPECT_TRUE(SaveSettledScreenshot(dialog, "frmUIFlagIcon.png"));
    dialog.OKButton()->click();
    EXPECT_EQ(dialog.ReturnCode(), 1);
    // The title is composed from the position, the location and the flag. The id and the extra
    // element, which the dialog has no field for, survive.
    EXPECT_EQ(Saved(), "<item t=\"Icon Flag\" id=\"f1\"><extra/>"
                       "<title>After Index Name via Adopted</title><enabled>0</enabled>"
                       "<flag-label>Adopted</flag-label><location>Index Name</location>"
                       "<position>After Name</position></item>");
    // The icon's text goes into the values document, with the typed & and < escaped as XML.
    EXPECT_NE(Icons().find("<item t=\"Icon\"><url>adoptedy.png</url><title>Yes &amp; "
                           "&lt;b&gt;</title><href>adopted.htm</href></item>"),
              std::string::npos)
        << Icons();
}

TEST_F(FlagIconDialog, CancelLeavesItemAndIconTitlesAlone) {
    const std::string before = Icons();
    frmUIFlagIcon& dialog = Open("<item t='Icon Flag'><flag-label>Research status</flag-label>"
                                 "<root-item>1</root-item></item>");
    // Changes the flag as well as an icon title, so that both the item and the values document
    // have something to lose.
    Choose("cmbFlag", "Adopted");
    dialog.IconList()->setCurrentRow(0);
    QTest::keyClicks(dialog.IconTitle(), "No");
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.ReturnCode(), 2);
    EXPECT_EQ(Icons(), before);
    EXPECT_EQ(Saved(), "<item t=\"Icon Flag\"><flag-label>Research status</flag-label>"
                       "<root-item>1</root-item></item>");
}

TEST_F(FlagIconDialog, AddIconCopiesTheFileUnderTheFlagsName) {
    ScratchFolder library;
    // The capital extension is deliberate input: the copy made from this file must end in a small
    // .png.
    WritePicture(library.Path() / "green.PNG", Qt::green);
    frmUIFlagIcon& dialog = OpenNew("<item t='Icon Flag'><root-item>1</root-item></item>");
    dialog.ChooseFiles = [&library](const QString&) {
        return QStringList{QString::fromStdString((library.Path() / "green.PNG").string())};
    };
    std::vector<std::filesystem::path> helpPages;
    context.HelpFolder = "/opt/quorvel/help";
    context.OpenHelp = [&helpPages](const std::filesystem::path& page) {
        helpPages.push_back(page);
    };
    // Must be set before AddIcons, which blocks while its window is open. The timer fires inside
    // that window's event loop, and the wait allows up to 5000 ms for the window to become the
    // active modal one.
    QTimer::singleShot(0, [] {
        QWidget* window = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&window] {
                window = QApplication::activeModalWidget();
                return qobject_cast<frmUIFlagIconAdd*>(window) != nullptr;
            },
            5000));
        auto* add = qobject_cast<frmUIFlagIconAdd*>(window);
        EXPECT_FALSE(add->OKButton()->isEnabled());
        QTest::keyClick(add->ValueBox(), Qt::Key_F1);
        // A question mark is written as "qm" in the file name, so flag "Adopted" with value "?"
        // gives adoptedqm.png.
        add->ValueBox()->setText("?");
        EXPECT_EQ(add->OutputFileName(), "adoptedqm.png");
        add->OKButton()->click();
    });
    dialog.AddIcons();
    // The F1 press above must have asked for exactly one page, built from the help folder and the
    // window's page name.
    EXPECT_EQ(helpPages, std::vector<std::filesystem::path>{"/opt/quorvel/help/addflagicon.htm"});
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "adoptedqm.png"));
    EXPECT_EQ(dialog.IconList()->count(), 3);
}

TEST_F(FlagIconDialog, SelectGraphicFileGivesEveryChosenFileWithItsFolder) {
    ScratchFolder library;
    WritePicture(library.Path() / "green.PNG", Qt::green);
    WritePicture(library.Path() / "red.png", Qt::red);
    frmUIFlagIcon& dialog = OpenNew("<item t='Icon Flag'><root-item>1</root-item></item>");
    // Set first for the same reason as above: the chooser called below is modal.
    QTimer::singleShot(0, [] {
        QFileDialog* chooser = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&chooser] {
                chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return chooser != nullptr;
            },
            5000));
        EXPECT_EQ(chooser->windowTitle(), "Select Graphic File");
        EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFiles);
        // Several names go in as one string, each in quotes and separated by a space, as in the
        // file name box.
        chooser->selectFile("\"green.PNG\" \"red.png\"");
        // QFileDialog makes accept() protected, while it is public in QDialog. The call through
        // the base still reaches the override, as the function is virtual.
        static_cast<QDialog*>(chooser)->accept();
    });
    const QStringList files = dialog.ChooseFiles(QString::fromStdString(library.Path().string()));
    const QString base = QString::fromStdString(library.Path().string());
    EXPECT_EQ(files, (QStringList{base + "/green.PNG", base + "/red.png"}));

    // The first choice starts in the icon library.
    context.IconLibraryFolder = [&library] { return library.Path().string(); };
    QString startedIn;
    // Notes the folder it is given and returns no files, so AddIcons has nothing to add and no
    // window needs an answer.
    dialog.ChooseFiles = [&startedIn](const QString& folder) {
        startedIn = folder;
        return QStringList();
    };
    dialog.AddIcons();
    EXPECT_EQ(startedIn, base);
}
