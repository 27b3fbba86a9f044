// The program data folder as shipped (data/ of the checkout): every file the program opens by a
// fixed name is there, and the dialogs that read such files get what they need from them.
#include "tests/support/TestText.h"
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "items/CQVUIconDescription.h"
#include "platform/base/Utf8.h"
#include "ui/dialogs/exhibits/CSlideShowDialogModel.h"
#include "ui/dialogs/maps/CMapDialogModel.h"
#include "ui/dialogs/pages/CIconDescriptionDialogModel.h"
#include "ui/dialogs/settings/CWebFontDialogModel.h"
#include "ui/model/CPrivateTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path DataFolder = fs::path(QV_SOURCE_DIR) / "data";

} // namespace

TEST(ShippedData, HoldsEveryFileOfAFixedNameTheProgramOpens) {
    const std::string files[] = {
        "quorvel.ini",
        "pd.xml",
        "person-entry.xml",
        "webfonts.xml",
        "Tips.txt",
        "groupfolderindex.htm",
        "Themes/System.qvs",
        CWebFontDialogModel::PreviewTemplate,
        CSlideShowDialogModel::EffectsFile,
        std::string("Scripts/MapEditor/") + CMapDialogModel::PreviewPage,
        std::string("Scripts/MapEditor/") + CMapDialogModel::EditorPage,
        "Scripts/MapEditor/Images/mapicons.jpg",
        "Scripts/Search/search.htm",
        "Scripts/Search/idlookup.htm",
        "Scripts/Search/qvSearch.css",
        "Layouts/layout.htm",
        "Help/contents.htm",
        "Help/index.htm",
    };
    for (const std::string& file : files)
        EXPECT_TRUE(fs::is_regular_file(DataFolder / file)) << file;
}

// Every help page the window and the dialogs name is a page of data/Help. The names are
// found in their sources, so a page named later is checked too. Pages the program writes
// itself ("qv-" previews, "-log.htm" build logs) and the templates checked above are not help.
TEST(ShippedData, HoldsEveryHelpPageTheWindowAndDialogsName) {
    const std::set<std::string> notHelp = {
        "Themes/System.qvs",          CWebFontDialogModel::PreviewTemplate,
        CMapDialogModel::PreviewPage, CMapDialogModel::EditorPage,
        "groupfolderindex.htm",       "layout.htm",
    };
    const std::regex pageName("\"([A-Za-z0-9_-]+\\.htm)\"");
    std::set<std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / "ui")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string text = ReadText(entry.path());
        for (std::sregex_iterator at(text.begin(), text.end(), pageName), end; at != end; ++at) {
            const std::string name = (*at)[1];
            if (name.starts_with("qv-") || name.starts_with("-") || notHelp.contains(name))
                continue;
            named.insert(name);
        }
    }
    EXPECT_GT(named.size(), 40u);
    for (const std::string& name : named) {
        const fs::path page = DataFolder / "Help" / name;
        EXPECT_TRUE(fs::is_regular_file(page)) << name;
        // A page says something about its window, not just its title.
        EXPECT_GT(ReadText(page).size(), 600u) << name;
    }
}

class ShippedTemplates : public DialogModelFixture<CSlideShowDialogModel> {
protected:
    ShippedTemplates() { context.ProgramFolder = DataFolder; }
};

TEST_F(ShippedTemplates, SlideShowOffersTheShippedEffectsStartingWithNone) {
    CSlideShowDialogModel& show = Load("<item t='SlideShow'><root-item>0</root-item></item>");
    ASSERT_FALSE(show.EffectList().empty());
    EXPECT_EQ(show.Show().Effect, "none");
    EXPECT_EQ(show.Show().Parameters, "fx: 'none'");
    show.ChooseEffect("fade");
    EXPECT_EQ(show.Show().Parameters, "fx: 'fade', speed: 500");
}

// The dialog draws a legend button with the character the site's style sheet gives its class.
TEST(ShippedPreviews, IconButtonsShowTheSiteStyleSheetsCharacters) {
    const std::string sheet = ReadText(DataFolder / "Themes" / "System.qvs");
    const std::regex rule(R"(\.(icon[a-z]+):before\{content:'(\\[0-9A-Fa-f]+|[^'\\])';\})");
    std::map<std::string, std::string> drawn;
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), rule);
         it != std::sregex_iterator(); ++it) {
        const std::string content = (*it)[2];
        drawn[(*it)[1]] =
            content[0] == '\\'
                ? Utf8::Encode(static_cast<char32_t>(std::stoul(content.substr(1), nullptr, 16)))
                : content;
    }
    ItemDialogContext context;
    CIconDescriptionDialogModel icon(context);
    std::vector<std::string> names = icon.ButtonList();
    names.insert(names.end(), {"Record", "Close Extended"});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string cls = CQVUIconDescription::GetButtonClass(name).substr(11);
        ASSERT_TRUE(drawn.count(cls)) << cls;
        EXPECT_EQ(CQVUIconDescription::GetButtonGlyph(name), drawn[cls]);
    }
}

TEST(ShippedPreviews, FontPreviewFillsTheShippedTemplate) {
    ItemDialogContext context;
    context.ProgramFolder = DataFolder;
    CPrivateTempFolder preview;

    XmlDoc fonts = LinkItemDocument("<item t='Web Font'/>");
    CWebFontDialogModel font(context);
    font.SetItem(LinkItem(fonts));
    font.ChooseFamily("Open Sans");
    const std::string page = ReadText(font.WritePreview(preview.Path()));
    EXPECT_NE(page.find("family=Open+Sans"), std::string::npos) << page;
    EXPECT_NE(page.find("font-family:'Open Sans';font-weight:normal;"), std::string::npos) << page;
    EXPECT_EQ(page.find("<%="), std::string::npos);
}
