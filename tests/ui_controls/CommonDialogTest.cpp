/*
 * Opens the file and font dialogs behind cCommonDialog, answers them from a queued callback and
 * checks what the calls write back into the object. AnswerDialog has to come before ShowOpen or
 * ShowFont, since these return only after the dialog closes. Some values seen inside the dialog
 * are copied to locals and compared after the call.
 */
#include "ui/controls/GCommonDialog.h"

#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/Screenshot.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Runs answer on the next modal dialog of type T once it is open.
template <typename T>
void AnswerDialog(std::function<void(T&)> answer) {
    // qWaitFor keeps handling events for up to 5000 ms, so the dialog may also appear after the
    // timer fires. A modal window of another type casts to nullptr, and the wait goes on.
    QTimer::singleShot(0, [answer] {
        T* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&dialog] {
                dialog = qobject_cast<T*>(QApplication::activeModalWidget());
                return dialog != nullptr;
            },
            5000));
        answer(*dialog);
    });
}

} // namespace

TEST(CommonDialogBindingTest, ShowOpenRunsTheFileDialogAndReadsTheChosenFile) {
    ScratchFolder scratch;
    for (const char* name : {"family.pjc", "notes.txt"})
        std::ofstream(scratch.Path() / name) << "x";
    QWidget owner;
    cCommonDialog dialog = GCommonDialog::For(&owner);
    dialog.DialogTitle = "Choose TMG Database:";
    dialog.InitDir = scratch.Path().string();
    dialog.Filter = "Texts|*.txt|TMG Database|*.tmg;*.pjc";
    // The index counts from 1, so 2 means the TMG entry, which is nameFilters.value(1) below.
    dialog.FilterIndex = 2;
    dialog.Flags = 266244;

    QStringList nameFilters;
    QString shownFilter;
    QString shownFolder;
    bool native = true;
    AnswerDialog<QFileDialog>([&](QFileDialog& chooser) {
        nameFilters = chooser.nameFilters();
        shownFilter = chooser.selectedNameFilter();
        shownFolder = chooser.directory().absolutePath();
        native = !chooser.isVisible();
        EXPECT_EQ(chooser.windowTitle(), "Choose TMG Database:");
        EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
        chooser.selectFile("family.pjc");
        SaveScreenshot(chooser, "cCommonDialog_open.png");
        // QFileDialog makes accept() protected; through QDialog it is public, and the virtual call
        // still runs the file dialog's own version.
        static_cast<QDialog&>(chooser).accept();
    });
    dialog.ShowOpen();

    EXPECT_FALSE(native);
    EXPECT_EQ(nameFilters,
              (QStringList{"Texts (*.txt *.TXT)", "TMG Database (*.tmg *.TMG *.pjc *.PJC)"}));
    EXPECT_EQ(shownFilter, nameFilters.value(1));
    EXPECT_EQ(shownFolder.toStdString(), scratch.Path().string());
    EXPECT_EQ(dialog.FileName, (scratch.Path() / "family.pjc").string());
    EXPECT_EQ(dialog.FileTitle, "family.pjc");
    EXPECT_EQ(dialog.FilterIndex, 2);
    // Only the chosen entry is left, its label and patterns parted by a null character. The s
    // suffix keeps the text from ending at that character.
    EXPECT_EQ(dialog.Filter, "TMG Database\0*.tmg;*.pjc"s);
    // 266244 is 0x41004, so the call cleared the bit 0x40000 and kept the others.
    EXPECT_EQ(dialog.Flags, 0x1004);

    // Cancel with the cancel error: the results are emptied, then 20001 is raised.
    dialog.CancelError = true;
    AnswerDialog<QFileDialog>(
        [](QFileDialog& chooser) { static_cast<QDialog&>(chooser).reject(); });
    try {
        dialog.ShowOpen();
        ADD_FAILURE() << "no error raised";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), 20001);
    }
    EXPECT_EQ(dialog.FileName, "");
}

TEST(CommonDialogBindingTest, ShowFontStartsFromTheFontAndReturnsTheChoice) {
    cCommonDialog dialog = GCommonDialog::For(nullptr);
    dialog.Font.Name = QApplication::font().family().toStdString();
    dialog.SetFontSize(12);
    dialog.Flags = 1027;
    // Starts as true, so the check after the call also fails if the callback never ran.
    bool startedUnderlined = true;
    AnswerDialog<QFontDialog>([&](QFontDialog& chooser) {
        QFont font = chooser.currentFont();
        startedUnderlined = font.underline();
        EXPECT_EQ(font.pointSize(), 12);
        font.setUnderline(true);
        font.setStrikeOut(true);
        font.setPointSize(14);
        chooser.setCurrentFont(font);
        SaveScreenshot(chooser, "cCommonDialog_font.png");
        chooser.accept();
    });
    dialog.ShowFont();
    EXPECT_FALSE(startedUnderlined);
    EXPECT_TRUE(dialog.Font.Underline);
    EXPECT_TRUE(dialog.Font.Strikethru);
    EXPECT_EQ(dialog.FontSize(), 14);
    // 1091 is 1027 + 64: one bit was added and the others kept.
    EXPECT_EQ(dialog.Flags, 1091);
}
