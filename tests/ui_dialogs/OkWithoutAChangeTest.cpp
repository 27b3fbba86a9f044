#include "tests/support/ScratchFolder.h"
#include "tests/ui_dialogs/OffscreenApplication.h"

#include "items/CQVUserItemEditor.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/frmUICalendarEvents.h"
#include "ui/dialogs/frmUIDnaGroup.h"
#include "ui/dialogs/frmUIDnaMember.h"
#include "ui/dialogs/frmUILoPEvents.h"
#include "ui/dialogs/frmUILoPPersonField.h"
#include "ui/dialogs/frmUIMapEvents.h"
#include "ui/model/CQVAddMenu.h"
#include "ui/model/CQVUserItemCommands.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] testing::Environment* const Offscreen =
    testing::AddGlobalTestEnvironment(new OffscreenApplication);

const fs::path Source = QV_SOURCE_DIR;

std::string FileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Presses OK in the next item dialog once it shows; a dialog whose OK is disabled is
// cancelled, and what it says is missing is kept.
void PressOkInTheNextDialog(std::vector<std::string>& refused) {
    QTimer::singleShot(0, [&refused] {
        CItemDialogFrame* frame = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&frame] {
                frame = qobject_cast<CItemDialogFrame*>(QApplication::activeModalWidget());
                return frame != nullptr;
            },
            5000));
        if (frame->OKButton()->isEnabled()) {
            frame->OKButton()->click();
            return;
        }
        const auto* missing = frame->findChild<QLabel*>("lblMissing");
        refused.push_back(frame->windowTitle().toStdString() + ": " +
                          (missing ? missing->text().toStdString() : std::string()));
        frame->CancelButton()->click();
    });
}

// Every item of a site file opened in its dialog through the window's editor, and every sub
// item in its own dialog, OK pressed: the file saved afterwards is the file saved before.
class OkWithoutAChange : public ::testing::Test {
protected:
    OkWithoutAChange() : site(documents) {
        CQVNoChoiceLists lists;
        documents.Properties_Load(Source / "data" / "pd.xml", lists);
        documents.Values_Create();
        context.ProgramFolder = Source / "data";
        context.DnaTestFolder = Source / "data" / "Scripts" / "DNA";
        // What the window gives from the project and the input folder.
        context.Flags = [] { return std::vector<ItemDialogFlag>{{"Living", "?NY"}}; };
        context.InputSubFolders = [] { return std::vector<std::string>{"photos"}; };
        context.InputFolder = [this] { return folder.Path(); };
        context.ValuesDocument = [this] { return &documents.Values(); };
    }

    // The saved file before and after every dialog's OK; refused lists the dialogs whose OK
    // was disabled.
    void OpenEveryDialog(const fs::path& file) {
        const fs::path copy = folder.Path() / file.filename();
        fs::copy_file(file, copy);
        site.Load(copy);
        ASSERT_TRUE(site.Save(folder.Path() / "before.sdf"));
        before = FileBytes(folder.Path() / "before.sdf");

        XmlDoc& values = documents.Values();
        // Sub items first, then items, each list from its end: an item's OK puts copies of
        // its children in place, so nothing below it may be opened after it.
        std::vector<XmlNode> subItems = values.Select(XmlNode(), "//subitems/*");
        for (auto at = subItems.rbegin(); at != subItems.rend(); ++at)
            OpenSubItem(*at);
        ItemDialogs dialogs(nullptr, context);
        CQVUserItemEditor editor(site,
                                 CQVUserItemCommands::EditingFactory(site, context.ProgramFolder),
                                 dialogs.Runner());
        std::vector<XmlNode> items = values.Select(XmlNode(), "//item[not(ancestor::subitems)]");
        for (auto at = items.rbegin(); at != items.rend(); ++at) {
            types.emplace(at->Attribute("t").value_or(""), at->Attribute("st").value_or(""));
            PressOkInTheNextDialog(refused);
            editor.Edit(*at);
        }

        ASSERT_TRUE(site.Save(folder.Path() / "after.sdf"));
        after = FileBytes(folder.Path() / "after.sdf");
    }

    template <class Form>
    void Run(XmlNode element) {
        Form form(context, nullptr);
        form.SetItem(element);
        PressOkInTheNextDialog(refused);
        form.Run();
    }

    void OpenSubItem(XmlNode element) {
        const std::string name = element.Name();
        const std::string kind = element.Attribute("t").value_or("");
        if (name == "cal-item")
            Run<frmUICalendarEvents>(element);
        else if (name == "map-item")
            Run<frmUIMapEvents>(element);
        else if (name == "lop-item" && kind == "person-field")
            Run<frmUILoPPersonField>(element);
        else if (name == "lop-item" && kind == "events")
            Run<frmUILoPEvents>(element);
        else if (name == "dna-member")
            Run<frmUIDnaMember>(element);
        else if (name == "dna-group") {
            frmUIDnaGroup form(context, nullptr);
            form.SetParent(element.Parent());
            form.SetItem(element);
            PressOkInTheNextDialog(refused);
            form.Run();
        }
        types.emplace(element.Name(), element.Attribute("t").value_or(""));
    }

    ScratchFolder folder;
    CQVSiteDocuments documents;
    CQVDFile site;
    ItemDialogContext context;
    std::string before;
    std::string after;
    std::vector<std::string> refused;
    // The type and subtype of each item opened, the element name and kind of each sub item.
    std::set<std::pair<std::string, std::string>> types;
};

// Before this was fixed OK rewrote every value a dialog shows: the sample's charts gained
// settings the chart makers had assumed otherwise (generation numbers, marriage years, a
// moved layout), nested items lost their menu, and the Home text could not be saved at all.
TEST_F(OkWithoutAChange, LeavesTheSampleSiteByteForByte) {
    OpenEveryDialog(Source / "examples" / "sample.sdf");
    EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);
    EXPECT_EQ(after, before);
}

// One item of every type, each holding only the values its dialog requires.
TEST_F(OkWithoutAChange, LeavesItemsOfEveryTypeByteForByte) {
    OpenEveryDialog(Source / "tests" / "fixtures" / "every-item-type.sdf");
    EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);
    EXPECT_EQ(after, before);
    // The file holds every type the Add menu makes, the settings' own items and every kind of
    // sub item.
    std::set<std::pair<std::string, std::string>> wanted{
        {"Person Section", "sn"}, {"Tag Group", ""},       {"Icon Flag", ""},
        {"Flag Event", ""},       {"Web Font", ""},        {"cal-item", "events"},
        {"map-item", "events"},   {"lop-item", "events"},  {"lop-item", "person-field"},
        {"dna-group", ""},        {"dna-member", ""},      {"SubPage", "Main Page"}};
    for (const AddMenuEntry& entry : CQVAddMenu::Entries())
        wanted.emplace(entry.ItemType, entry.ItemSubType);
    // A stored custom index names its kind.
    wanted.erase({"Custom Index", ""});
    wanted.emplace("Custom Index", "2");
    for (const auto& type : wanted)
        EXPECT_TRUE(types.count(type)) << type.first << " " << type.second;
}

} // namespace
