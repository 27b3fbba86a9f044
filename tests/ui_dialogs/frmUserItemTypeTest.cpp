#include "tests/ui_dialogs/SettledScreenshot.h"

#include "ui/dialogs/frmUserItemType.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string Setting(const std::string& name) {
    return name == "Page Strings.Master Index Name" ? "Everyone" : "";
}

// Runs the chooser modally while `user` acts on the shown window.
CQVUserItemTypeInfo Choose(const std::string& key, const ItemDialogContext& context,
                           std::function<void(frmUserItemType&)> user) {
    QTimer::singleShot(0, [user] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<frmUserItemType*>(window); form && form->isVisible())
                user(*form);
    });
    return ChooseUserItemType(key, Setting, context, nullptr);
}

TEST(UserItemTypeWindow, EnterDoubleClickEscapeAndHelp) {
    std::vector<std::string> opened;
    ItemDialogContext context;
    context.HelpFolder = "/help";
    context.OpenHelp = [&opened](const std::filesystem::path& page) {
        opened.push_back(page.string());
    };

    CQVUserItemTypeInfo info = Choose("User Items.Items", context, [](frmUserItemType& form) {
        SaveSettledScreenshot(form, "frmUserItemType.png");
        QTest::keyClick(form.findChild<QListWidget*>("lstType"), Qt::Key_Return);
    });
    EXPECT_EQ(info.ItemType, "Link");
    EXPECT_EQ(info.ItemSubType, "");
    EXPECT_EQ(info.ReturnCode, 1);

    info = Choose("User Items.Items", context, [](frmUserItemType& form) {
        auto* list = form.findChild<QListWidget*>("lstType");
        QListWidgetItem* row = list->item(15);
        list->setCurrentItem(row);
        emit list->itemDoubleClicked(row);
    });
    EXPECT_EQ(info.ItemType, "Link");
    EXPECT_EQ(info.ItemSubType, "Locked");
    EXPECT_EQ(info.ItemTitle, "Everyone");
    EXPECT_EQ(info.ItemURL, "master_index");
    EXPECT_EQ(info.ItemImage, "masterindex");

    info = Choose("List of People.Items", context, [](frmUserItemType& form) {
        auto* list = form.findChild<QListWidget*>("lstType");
        list->setCurrentRow(2);
        // F1 is a window shortcut: the window must be the active one.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(list, Qt::Key_F1);
        QTest::keyClick(list, Qt::Key_Escape);
    });
    EXPECT_EQ(info.ItemType, "");
    EXPECT_EQ(info.ReturnCode, 2);
    EXPECT_EQ(opened, (std::vector<std::string>{"/help/userlop.htm"}));
}

} // namespace
