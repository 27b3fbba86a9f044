#pragma once

#include "tests/support/ScratchFolder.h"
#include "tests/support/TestText.h"

#include "items/CQVUserItemEditor.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/calendar/frmUICalendarEvents.h"
#include "ui/dialogs/dna/frmUIDnaGroup.h"
#include "ui/dialogs/dna/frmUIDnaMember.h"
#include "ui/dialogs/lists/frmUILoPEvents.h"
#include "ui/dialogs/lists/frmUILoPPersonField.h"
#include "ui/dialogs/maps/frmUIMapEvents.h"
#include "ui/model/CQVUserItemCommands.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Opens the dialog of every item of a site file as the window does (through its item editor
// and the program's item dialogs), and of every sub item in its own dialog, handing each
// shown dialog to a test's step, which closes it. The file is a copy in a scratch folder.
class EveryItemDialog : public ::testing::Test {
protected:
    // What a step does with a shown dialog; it must close it (OK or Cancel).
    using Step = std::function<void(CItemDialogFrame& dialog)>;

    static inline const std::filesystem::path Source = QV_SOURCE_DIR;

    EveryItemDialog() : site(documents) {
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

    void Load(const std::filesystem::path& file) {
        const std::filesystem::path copy = folder.Path() / file.filename();
        std::filesystem::copy_file(file, copy);
        site.Load(copy);
    }

    // Sub items first, then items, each list from its end: an item's OK puts copies of its
    // children in place, so nothing below it may be opened after it.
    void OpenEveryDialog(const Step& step) {
        XmlDoc& values = documents.Values();
        const std::vector<XmlNode> subItems = values.Select(XmlNode(), "//subitems/*");
        for (auto at = subItems.rbegin(); at != subItems.rend(); ++at)
            OpenSubItem(*at, step);
        ItemDialogs dialogs(nullptr, context);
        CQVUserItemEditor editor(site,
                                 CQVUserItemCommands::EditingFactory(site, context.ProgramFolder),
                                 dialogs.Runner());
        const std::vector<XmlNode> items =
            values.Select(XmlNode(), "//item[not(ancestor::subitems)]");
        for (auto at = items.rbegin(); at != items.rend(); ++at) {
            types.emplace(at->Attribute("t").value_or(""), at->Attribute("st").value_or(""));
            OnShown(step);
            editor.Edit(*at);
        }
    }

    // Runs the step on the next modal item dialog once it shows.
    static void OnShown(const Step& step) {
        QTimer::singleShot(0, [step] {
            CItemDialogFrame* frame = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&frame] {
                    frame = qobject_cast<CItemDialogFrame*>(QApplication::activeModalWidget());
                    return frame != nullptr;
                },
                5000));
            step(*frame);
        });
    }

    ScratchFolder folder;
    CQVSiteDocuments documents;
    CQVDFile site;
    ItemDialogContext context;
    // The type and subtype of each item opened, the element name and kind of each sub item.
    std::set<std::pair<std::string, std::string>> types;

private:
    template <class Form>
    void Run(XmlNode element, const Step& step, XmlNode groups = {}) {
        Form form(context, nullptr);
        if constexpr (std::is_same_v<Form, frmUIDnaGroup>)
            form.SetParent(groups);
        form.SetItem(element);
        OnShown(step);
        form.Run();
    }

    void OpenSubItem(XmlNode element, const Step& step) {
        const std::string name = element.Name();
        const std::string kind = element.Attribute("t").value_or("");
        if (name == "cal-item")
            Run<frmUICalendarEvents>(element, step);
        else if (name == "map-item")
            Run<frmUIMapEvents>(element, step);
        else if (name == "lop-item" && kind == "person-field")
            Run<frmUILoPPersonField>(element, step);
        else if (name == "lop-item" && kind == "events")
            Run<frmUILoPEvents>(element, step);
        else if (name == "dna-member")
            Run<frmUIDnaMember>(element, step);
        else if (name == "dna-group")
            Run<frmUIDnaGroup>(element, step, element.Parent());
        types.emplace(name, kind);
    }
};
