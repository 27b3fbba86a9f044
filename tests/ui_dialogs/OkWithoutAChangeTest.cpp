#include "tests/ui_dialogs/EveryItemDialog.h"

#include "sitedef/CQVDefaultContent.h"
#include "ui/model/CQVAddMenu.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every item and sub item of a site file opened in its dialog and closed: the file saved
// afterwards is the file saved before. With OK, a dialog whose OK is disabled is cancelled, and
// what it says is missing is kept.
class OkWithoutAChange : public EveryItemDialog {
protected:
    // Loads the file, lets prepare add to it (a new site's starting content), then saves it
    // before and after every dialog's step.
    void CloseEveryDialog(const std::filesystem::path& file, const Step& step,
                          const std::function<void()>& prepare = {}) {
        Load(file);
        if (prepare)
            prepare();
        ASSERT_TRUE(site.Save(folder.Path() / "before.sdf"));
        OpenEveryDialog(step);
        ASSERT_TRUE(site.Save(folder.Path() / "after.sdf"));
    }
    void PressOkInEveryDialog(const std::filesystem::path& file,
                              const std::function<void()>& prepare = {}) {
        CloseEveryDialog(
            file,
            [this](CItemDialogFrame& dialog) {
                if (dialog.OKButton()->isEnabled()) {
                    dialog.OKButton()->click();
                    return;
                }
                const auto* missing = dialog.findChild<QLabel*>("lblMissing");
                refused.push_back(dialog.windowTitle().toStdString() + ": " +
                                  (missing ? missing->text().toStdString() : std::string()));
                dialog.CancelButton()->click();
            },
            prepare);
    }
    std::string Before() const { return ReadText(folder.Path() / "before.sdf"); }
    std::string After() const { return ReadText(folder.Path() / "after.sdf"); }

    std::vector<std::string> refused;
};

// Changes what a dialog shows: new text in every text box that takes typing and a click on
// every check box; false when it has neither.
bool ChangeEveryValue(CItemDialogFrame& dialog) {
    bool changed = false;
    for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly()) {
            box->setFocus();
            QTest::keyClicks(box, "7x");
            changed = true;
        }
    for (QCheckBox* check : dialog.findChildren<QCheckBox*>())
        if (check->isVisible() && check->isEnabled()) {
            check->click();
            changed = true;
        }
    return changed;
}

// Before this was fixed OK rewrote every value a dialog shows: the sample's charts gained
// settings the chart makers had assumed otherwise (generation numbers, marriage years, a
// moved layout), nested items lost their menu, and the Home text could not be saved at all.
TEST_F(OkWithoutAChange, LeavesTheSampleSiteByteForByte) {
    PressOkInEveryDialog(Source / "examples" / "sample.sdf");
    EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);
    EXPECT_EQ(After(), Before());
}

// Before this was fixed a new site's notable people had no TMG ID, which their dialog requires.
TEST_F(OkWithoutAChange, LeavesANewSitesStartingItemsByteForByte) {
    PressOkInEveryDialog(Source / "data" / "Defaults" / "English (U.S.) - Standard.sdf", [this] {
        CQVDefaultContent(site, Source / "data" / "person-entry.xml").AddDefaultContent();
    });
    EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);
    EXPECT_EQ(After(), Before());
    EXPECT_TRUE(types.count({"Person Link", ""}));
}

// One item of every type, each holding only the values its dialog requires.
TEST_F(OkWithoutAChange, LeavesItemsOfEveryTypeByteForByte) {
    PressOkInEveryDialog(Source / "tests" / "fixtures" / "every-item-type.sdf");
    EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);
    EXPECT_EQ(After(), Before());
    // The file holds every type the Add menu makes, the settings' own items and every kind of
    // sub item.
    std::set<std::pair<std::string, std::string>> wanted{
        {"Person Section", "sn"}, {"Tag Group", ""},      {"Icon Flag", ""},
        {"Flag Event", ""},       {"Web Font", ""},       {"cal-item", "events"},
        {"map-item", "events"},   {"lop-item", "events"}, {"lop-item", "person-field"},
        {"dna-group", ""},        {"dna-member", ""},     {"SubPage", "Main Page"}};
    for (const AddMenuEntry& entry : CQVAddMenu::Entries())
        wanted.emplace(entry.ItemType, entry.ItemSubType);
    // A stored custom index names its kind.
    wanted.erase({"Custom Index", ""});
    wanted.emplace("Custom Index", "2");
    for (const auto& type : wanted)
        EXPECT_TRUE(types.count(type)) << type.first << " " << type.second;
}

// Every dialog cancelled after its values were changed, by its Cancel button and by Escape in
// turn, leaves the file as it was.
TEST_F(OkWithoutAChange, CancelAfterAChangeLeavesItemsOfEveryTypeByteForByte) {
    std::vector<std::string> unchanged;
    bool escape = false;
    CloseEveryDialog(Source / "tests" / "fixtures" / "every-item-type.sdf",
                     [&unchanged, &escape](CItemDialogFrame& dialog) {
                         if (!ChangeEveryValue(dialog))
                             unchanged.push_back(dialog.windowTitle().toStdString());
                         escape = !escape;
                         if (escape)
                             QTest::keyClick(&dialog, Qt::Key_Escape);
                         else
                             dialog.CancelButton()->click();
                         EXPECT_EQ(dialog.ReturnCode(), CItemDialogModel::ReturnCancel)
                             << dialog.windowTitle().toStdString();
                     });
    EXPECT_TRUE(unchanged.empty()) << ::testing::PrintToString(unchanged);
    EXPECT_EQ(After(), Before());
}

} // namespace
