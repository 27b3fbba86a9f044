#include "tests/ui_dialogs/EveryItemDialog.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// F7 in the page-parts box of every item dialog that has one opens the editor with the page
// macros ("TS"), but for the head tags, which are no page HTML.
class PagePartsMacros : public EveryItemDialog {};

TEST_F(PagePartsMacros, F7OffersThePageMacrosButForTheHeadTags) {
    std::string types;
    context.OpenEditor = [&types](const ItemDialogContext::EditorField& field) {
        types = field.MacroTypes;
        return std::optional<std::string>();
    };
    std::map<std::string, std::vector<std::string>> wrong;
    std::vector<std::string> checked;
    Load(Source / "tests" / "fixtures" / "every-item-type.sdf");
    OpenEveryDialog([&](CItemDialogFrame& dialog) {
        auto* list = dialog.findChild<QListWidget*>("lstPageItems");
        auto* text = dialog.findChild<QPlainTextEdit*>("txtPageProps");
        const std::string title = dialog.windowTitle().toStdString();
        if (list && text && list->count() > 0) {
            // F7 is the window's shortcut: it needs the window shown and active.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << title;
            checked.push_back(title);
            for (int row = 0; row < list->count(); ++row) {
                list->setCurrentRow(row);
                text->setFocus();
                types = "(no editor)";
                QTest::keyClick(text, Qt::Key_F7);
                const std::string part = list->item(row)->text().toStdString();
                if (types != (part == "Head Tags" ? "" : "TS"))
                    wrong[title].push_back(part + ": " + types);
            }
        }
        dialog.CancelButton()->click();
    });
    for (const char* title :
         {"Edit Custom Index", "Edit Timeline Chart", "Edit Relationship Chart",
          "Edit Descendant Chart", "Edit DNA Overlay Chart", "Edit Exhibit Gallery"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), title), checked.end()) << title;
    for (const auto& [title, parts] : wrong)
        for (const std::string& part : parts)
            ADD_FAILURE() << title << " - " << part;
}

} // namespace
