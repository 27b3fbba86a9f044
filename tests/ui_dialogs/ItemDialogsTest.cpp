/*
 * Checks how an item reaches a dialog: first through small functions registered under a type and
 * subtype, then through the link form run modally. The item object counts calls of its own
 * ShowDialog, which tells a registered dialog from the object's own.
 */
#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "items/CQVUItemBase.h"
#include "ui/dialogs/ItemDialogs.h"
#include "ui/dialogs/pages/frmUILink.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// An item object whose own dialog is counted.
class OwnDialogItem : public CQVUItemBase {
public:
    int32_t ContentType(XmlNode) override { return FreeHtml; }
    int32_t ShowDialog(XmlNode) override {
        ++Shown;
        return DialogOK;
    }
    int Shown = 0;
};

TEST(ItemDialogs, ChoosesTheDialogByTypeAndSubtype) {
    ItemDialogs dialogs(nullptr, ItemDialogContext{});
    for (const char* t : {"Link", "Person Link", "Pedigree Link"})
        EXPECT_TRUE(dialogs.Has(t, "")) << t;
    EXPECT_FALSE(dialogs.Has("No Such Type", ""));

    std::vector<std::string> ran;
    // Makes a runner that notes its name and shows no form. It holds ran by reference, so it may
    // run only while ran lives.
    auto recorder = [&ran](const char* name) {
        return [&ran, name](XmlNode, const ItemDialogContext&, QWidget*) {
            ran.push_back(name);
            return int32_t{2};
        };
    };
    dialogs.Register("Chart", recorder("any chart"));
    dialogs.Register("Chart", "Timeline", recorder("timeline"));
    OwnDialogItem object;
    // Every known chart subtype has its own dialog: an unknown one shows the type's.
    for (const char* item : {"<item t='Chart' st='Timeline'/>", "<item t='Chart' st='Unknown'/>",
                             "<item t='No Such Type'/>"}) {
        XmlDoc document = LinkItemDocument(item);
        dialogs.Runner()(object, LinkItem(document));
    }
    // Three items give two entries: the last one's type is not registered, so it goes to the
    // object's ShowDialog.
    EXPECT_EQ(ran, (std::vector<std::string>{"timeline", "any chart"}));
    EXPECT_EQ(object.Shown, 1);
}

// The registered link dialog runs modally on the item and answers its code.
TEST(ItemDialogs, RunsTheLinkDialog) {
    ItemDialogs dialogs(nullptr, ItemDialogContext{});
    XmlDoc document = LinkItemDocument(
        "<item t='Link'><title>T</title><url>u</url><root-item>1</root-item></item>");
    // Queued before RunItemDialog, which blocks until the form closes: the timer fires inside the
    // modal loop and its click ends it.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<frmUILink*>(window); dialog && dialog->isVisible())
                dialog->OKButton()->click();
    });
    OwnDialogItem object;
    EXPECT_EQ(dialogs.RunItemDialog(object, LinkItem(document)), 1);
    EXPECT_EQ(object.Shown, 0);
    // The item came with a root-item of 1; its absence shows that OK wrote to the document.
    EXPECT_FALSE(LinkItem(document).FirstChildElement("root-item"));
}

} // namespace
