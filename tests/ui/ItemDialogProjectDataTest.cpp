/*
 * Checks what item dialogs learn from the open project and from the site's input folder. The
 * fixture loads a copy of the sample site in a main window, and the tests either ask that window's
 * dialog context directly or hand it to a dialog, fill the dialog from a small XML item and look
 * at its controls. Changes to the project path or the input folder are made before the context is
 * asked, so the answers have to reflect them.
 */
#include "tests/items/ImageItemFiles.h"
#include "tests/support/SampleSiteCopy.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "ui/window/CWindowItemDialogs.h"

#include "foundation/CUnattendedMessageSink.h"
#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/XmlDoc.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/exhibits/frmUIExhibitGallery.h"
#include "ui/dialogs/lists/frmUILoPEvents.h"
#include "ui/window/frmMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The sample site open in the window: what its item dialogs learn of the sample project
// (tag types 1 Birth, 2 Death, 3 Marriage, 5 Burial, 6 Father-Biological, 7 Mother-Biological)
// and of the site's graphics.
class ItemDialogProjectData : public testing::Test {
protected:
    ItemDialogProjectData() : m_messages(m_out) {
        m_window = std::make_unique<frmMain>(
            fs::path(QV_SOURCE_DIR) / "data", m_scratch.Path() / "settings", m_messages,
            SampleSiteCopy("dialog-data-test.sdf").string(), m_out);
        EXPECT_TRUE(m_window->Load()) << m_out.str();
        // The tests need a loaded document, so the constructor runs the event loop until it is
        // there, for at most 10 seconds.
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return m_window->Program().Document().IsLoaded(); }, 10000))
            << m_out.str();
    }
    const ItemDialogContext& Context() { return m_window->WindowItemDialogs().Dialogs().Context(); }
    fs::path InputFolder() { return m_window->Program().Document().InputFolder(); }

    ScratchFolder m_scratch;
    std::ostringstream m_out;
    CUnattendedMessageSink m_messages;
    // Declared last and so destroyed first, while the sink, the stream and the settings folder it
    // was given still exist.
    std::unique_ptr<frmMain> m_window;
};

TEST_F(ItemDialogProjectData, EventsColumnListsTheProjectsEventTypesSortedWithoutParents) {
    frmUILoPEvents dialog(Context(), nullptr);
    XmlDoc document = LinkItemDocument("<item t='events'><title>Events</title></item>");
    dialog.SetItem(LinkItem(document));
    auto* list = dialog.findChild<QListWidget*>("lstEventTypes");
    ASSERT_TRUE(list);
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->item(row)->text();
    // Of the six types the two parent types drop out, and the rest are ordered by name, not
    // number: Burial, type 5, comes before Death, type 2.
    EXPECT_EQ(shown, (QStringList{"Birth", "Burial", "Death", "Marriage"}));
}

TEST_F(ItemDialogProjectData, ExhibitGalleryStoresTheChosenTagTypesNumber) {
    frmUIExhibitGallery dialog(Context(), nullptr);
    // The stored number 99 belongs to none of the sample's types, so the dialog has to find its
    // entry by the name. The wrong number also makes sure that the 5 checked at the end was
    // written by the dialog.
    XmlDoc document = LinkItemDocument(
        "<item t='Exhibit Gallery'><title>Fathers</title><url>fathers</url>"
        "<record-type>Event</record-type><event-type>Father-Biological</event-type>"
        "<event-no>99</event-no></item>");
    dialog.SetItem(LinkItem(document));
    auto* types = dialog.findChild<QComboBox*>("cmbEventType");
    ASSERT_TRUE(types);
    EXPECT_EQ(types->currentText(), "Father-Biological");
    EXPECT_EQ(types->count(), 7) << "no filter and every one of the six types";
    const int burial = types->findText("Burial");
    ASSERT_GE(burial, 0);
    types->setCurrentIndex(burial);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it for the dialog to take notice.
    emit types->activated(burial);
    dialog.OKButton()->click();
    const XmlNode item = LinkItem(document);
    EXPECT_EQ(XmlDoc::ChildText(item, "event-type"), "Burial");
    EXPECT_EQ(XmlDoc::ChildText(item, "event-no"), "5");
}

TEST_F(ItemDialogProjectData, AFileWithoutProjectOffersNoTagTypes) {
    m_window->Program().Build().SetProjectPath("");
    EXPECT_TRUE(Context().EventTagTypes().empty());
    EXPECT_TRUE(Context().TagTypes().empty());
}

TEST_F(ItemDialogProjectData, PreviewsFindReadableSiteGraphicsAndTheirEmbeddedCaption) {
    const fs::path picture = InputFolder() / "grandma.jpg";
    ImageItemFiles::IptcJpeg(picture, 40, 30, "Grandma at the farm");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // context looks at the file.
    std::ofstream(InputFolder() / "broken.png") << "not an image";

    // A graphic is named without its extension, and upper case must find the same file. The broken
    // one exists in the folder but holds no picture, so being present is not enough to get a path.
    const struct {
        const char* name;
        std::string path;
    } cases[] = {{"grandma", picture.string()},
                 {"GRANDMA", picture.string()},
                 {"broken", ""},
                 {"missing", ""},
                 {"none", ""},
                 {"", ""}};
    // Both sides are normalized, so that different spellings of one path don't count as a
    // difference.
    for (const auto& graphic : cases)
        EXPECT_EQ(fs::path(Context().GraphicPath(graphic.name)).lexically_normal(),
                  fs::path(graphic.path).lexically_normal())
            << graphic.name;
    EXPECT_NE(Context().GraphicChoices().find("||grandma"), std::string::npos)
        << "the input folder's graphics are button images";
    EXPECT_EQ(Context().ImageCaption(picture), "Grandma at the farm");
    EXPECT_EQ(Context().ImageCaption(InputFolder() / "broken.png"), "");
}

} // namespace
