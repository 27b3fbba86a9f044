#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/settings/CWebFontDialogModel.h"
#include "ui/model/CPrivateTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using Model = CWebFontDialogModel;

constexpr const char* FontList =
    "<document>"
    "<family source='Google' name='Lobster' code='Lobster' alt='cursive'><subset name='latin'>"
    "<variant name='Bold' code='700'/></subset></family>"
    "<family source='Google' name='Open Sans' code='Open+Sans'><subset name='latin'>"
    "<variant name='Light' code='300'/><variant name='Regular' code='400'/>"
    "<variant name='Bold Italic' code='700italic'/></subset></family>"
    "</document>";

class WebFontDialogModel : public DialogModelFixture<Model> {
protected:
    WebFontDialogModel() {
        std::ofstream(program.File("webfonts.xml")) << FontList;
        std::ofstream(program.File("font-preview.htm"))
            << "<%=WebFontCss%>|<%=FontCode%>|<%=FontName%>|<%=StyleParameters%>";
        context.ProgramFolder = program.Path();
    }
    static std::string Checks(const Model& model) {
        std::string ticks;
        for (const auto& box : model.Font().Variants)
            ticks += box.Checked ? '1' : '0';
        return ticks;
    }

    CPrivateTempFolder program;
};

TEST_F(WebFontDialogModel, ChoosingAFamilyChecksRegularOrItsOnlyVariant) {
    Model& font = Load("<item t='Web Font'/>");
    EXPECT_EQ(font.FamilyNames(), (std::vector<std::string>{"Lobster", "Open Sans"}));
    EXPECT_FALSE(font.CanOK());
    font.ChooseFamily("Open Sans");
    EXPECT_EQ(Checks(font), "010");
    EXPECT_EQ(font.Font().Alternate, "serif");
    EXPECT_TRUE(font.CanOK());
    font.ChooseFamily("Lobster");
    EXPECT_EQ(Checks(font), "1");
    EXPECT_EQ(font.Font().Alternate, "cursive");
    font.Font().Variants[0].Checked = false;
    EXPECT_FALSE(font.CanOK());
}

TEST_F(WebFontDialogModel, PreviewNoteSaysWhenThePreviewShowsALocalFont) {
    Model& font = Load("<item t='Web Font'/>");
    EXPECT_EQ(font.PreviewNote(false), "");
    font.ChooseFamily("Lobster");
    EXPECT_EQ(font.PreviewNote(true), "");
    EXPECT_EQ(font.PreviewNote(false),
              "This preview cannot load web fonts: it shows \"Lobster\" in a local font. "
              "Preview in Browser shows the web font itself.");
}

TEST_F(WebFontDialogModel, LoadsAndWritesTheItem) {
    Model& font = Load("<item t='Web Font'><keep>x</keep><title>open sans</title>"
                       "<enabled>0</enabled><alt>Arial</alt><page-set>Person Pages</page-set>"
                       "<variant code='700italic'/><variant code='900'/><variant code='300'/>"
                       "</item>");
    EXPECT_EQ(font.Font().Family, "Open Sans");
    EXPECT_EQ(Checks(font), "101");
    EXPECT_FALSE(font.Frame().Enabled);
    font.Font().Variants[1].Checked = true;
    font.OK();
    // A variant the family does not list now is kept while the family stays; the values the
    // user did not change stay as they were.
    EXPECT_EQ(Saved(), "<item t=\"Web Font\"><keep>x</keep><title>open sans</title>"
                       "<enabled>0</enabled><alt>Arial</alt><page-set>Person Pages</page-set>"
                       "<variant code=\"300\"/><variant code=\"400\"/>"
                       "<variant code=\"700italic\"/><variant code=\"900\"/></item>");
}

TEST_F(WebFontDialogModel, UnknownFamilyWaitsAndCancelKeepsTheItem) {
    Model& font = Load("<item t='Web Font'><title>Gone</title><code>Gone</code>"
                       "<variant code='400'/></item>");
    EXPECT_TRUE(font.Font().Family.empty());
    EXPECT_FALSE(font.CanOK());
    const std::string before = Saved();
    font.OK();
    font.Cancel();
    EXPECT_EQ(Saved(), before);
}

TEST_F(WebFontDialogModel, PreviewUsesTheFirstCheckedVariant) {
    Model& font = Load("<item t='Web Font'/>");
    font.ChooseFamily("Open Sans");
    font.Font().Variants[1].Checked = false;
    font.Font().Variants[2].Checked = true;
    CPrivateTempFolder preview;
    const std::filesystem::path page = font.WritePreview(preview.Path());
    EXPECT_EQ(page, preview.File("qv-font-preview.htm"));
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), " <link type=\"text/css\" rel=\"stylesheet\" "
                          "href=\"https://fonts.googleapis.com/css?family=Open+Sans:700italic\">"
                          "\r\n|Open+Sans|Open Sans|font-style:italic;font-weight:700;");
}

TEST_F(WebFontDialogModel, StyleOfAVariantCode) {
    const struct {
        const char* Code;
        const char* Style;
    } cases[] = {
        {"700italic", "font-style:italic;font-weight:700;"},
        {"italic", "font-style:italic;font-weight:normal;"},
        {"bold", "font-weight:bold;"},
        {"400", "font-weight:400;"},
        {"", "font-weight:normal;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Model::StyleParameters(c.Code), c.Style) << c.Code;
}

} // namespace
