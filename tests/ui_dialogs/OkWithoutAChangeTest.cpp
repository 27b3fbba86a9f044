#include "tests/ui_dialogs/EveryItemDialog.h"
#include "tests/ui_dialogs/OffscreenApplication.h"

#include "sitedef/CQVDefaultContent.h"
#include "ui/model/CQVAddMenu.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] testing::Environment* const Offscreen =
    testing::AddGlobalTestEnvironment(new OffscreenApplication);

// Every item and sub item of a site file opened in its dialog, OK pressed: the file saved
// afterwards is the file saved before. A dialog whose OK is disabled is cancelled, and what
// it says is missing is kept.
class OkWithoutAChange : public EveryItemDialog {
protected:
    // Loads the file, lets prepare add to it (a new site's starting content), then saves it
    // before and after every dialog's OK.
    void PressOkInEveryDialog(const std::filesystem::path& file,
                              const std::function<void()>& prepare = {}) {
        Load(file);
        if (prepare)
            prepare();
        ASSERT_TRUE(site.Save(folder.Path() / "before.sdf"));
        OpenEveryDialog([this](CItemDialogFrame& dialog) {
            if (dialog.OKButton()->isEnabled()) {
                dialog.OKButton()->click();
                return;
            }
            const auto* missing = dialog.findChild<QLabel*>("lblMissing");
            refused.push_back(dialog.windowTitle().toStdString() + ": " +
                              (missing ? missing->text().toStdString() : std::string()));
            dialog.CancelButton()->click();
        });
        ASSERT_TRUE(site.Save(folder.Path() / "after.sdf"));
    }
    std::string Before() const { return FileBytes(folder.Path() / "before.sdf"); }
    std::string After() const { return FileBytes(folder.Path() / "after.sdf"); }

    std::vector<std::string> refused;
};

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

} // namespace
