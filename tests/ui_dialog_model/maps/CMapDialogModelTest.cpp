/*
 * Runs the map dialog model without a window, going from item XML through the model's state back
 * to XML or page text. The fixture keeps the document and the context; Load puts an item into the
 * document and binds a fresh model to it. A test then changes the state behind Map(), Frame() and
 * Entries(), calls OK or Cancel, and reads the item again through Saved. Importing settings from
 * text and building the preview page are checked on the same model, the latter also with real
 * files in a temporary folder.
 */
#include "ui/dialogs/maps/CMapDialogModel.h"

#include "platform/base/QVError.h"
#include "sitedef/XmlDoc.h"
#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "ui/model/CPrivateTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// An events entry that always answers OK with a fixed title.
class FixedEntry : public ISubItem {
public:
    // Takes the place of the entry's own dialog: it puts a title into the element it is handed and
    // returns 1, the value a map-events entry's model reports after OK.
    // NewMapThenOkWritesEveryChildInOrder finds this title again in the saved subitems.
    int32_t ShowDialog(XmlNode element) override {
        XmlDoc::AppendElement(element, "title", "Added");
        return 1;
    }
};

class MapDialogModel : public ::testing::Test {
protected:
    MapDialogModel() {
        context.ProgramFolder = std::filesystem::path(QV_SOURCE_DIR) / "data";
        // The lambda looks into site at the moment of the call, so a test may fill the map after
        // construction. Indexing a name that was not set inserts it with an empty string.
        context.SiteValue = [this](const std::string& name) { return site[name]; };
    }
    std::unique_ptr<CMapDialogModel> Load(const std::string& itemXml, bool isNew = false) {
        // The document is replaced on each call, so Saved reads the item of the latest Load from
        // here on.
        document = isNew ? NewItemDocument(itemXml) : LinkItemDocument(itemXml);
        auto model = std::make_unique<CMapDialogModel>(
            context, [](const std::string& element, const std::string& subType) {
                // Both names have to match before an entry is made. The nullptr branch converts to
                // an empty unique_ptr<FixedEntry>, which gives the conditional a single type.
                return element == "map-item" && subType == "events" ? std::make_unique<FixedEntry>()
                                                                    : nullptr;
            });
        model->SetItem(LinkItem(document));
        return model;
    }
    // Serialises the item as it stands in the document. Values still held in the model's state do
    // not show here until OK has written them.
    std::string Saved() const { return XmlDoc::OuterXml(LinkItem(document)); }

    std::map<std::string, std::string> site;
    ItemDialogContext context;
    XmlDoc document;
};

TEST_F(MapDialogModel, NewMapTakesTheViewOfTheSiteLanguage) {
    // "DUTCH" in capitals still finds its view, so case does not matter. An unknown language and
    // an empty one both end at the same centre with zoom 3.
    const struct {
        const char* Language;
        const char* Center;
        int32_t Zoom;
    } cases[] = {{"EnglishUK", "54.952386,-4.394531", 5},
                 {"DUTCH", "52.133488,5.29541", 7},
                 {"Klingon", "37.160317,-95.625", 3},
                 {"", "37.160317,-95.625", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        // Has to come before Load, because the centre and zoom are compared right after it with no
        // further step.
        site["Language.Site Language"] = c.Language;
        auto model = Load("<item t='Map'><root-item>1</root-item></item>", true);
        EXPECT_EQ(model->Map().Center, c.Center);
        EXPECT_EQ(model->Map().Zoom, c.Zoom);
    }
}

TEST_F(MapDialogModel, NewMapThenOkWritesEveryChildInOrder) {
    auto model = Load("<item t='Map'><root-item>1</root-item></item>", true);
    EXPECT_EQ(model->Caption(), "Edit Map");
    EXPECT_FALSE(model->CanOK());
    model->Frame().Title = "Travels";
    EXPECT_TRUE(model->CanOK());
    // A centre of blanks counts as missing, so the title alone is not enough to allow OK.
    model->Map().Center = " ";
    EXPECT_FALSE(model->CanOK());
    model->Map().Center = "48.85,2.35";
    CMapDialogModel::MapState& map = model->Map();
    map.ShowTitle = false;
    // The line break is CR LF on purpose. XML parsers turn a raw CR LF into LF, so the expected
    // text holds the CR as &#13; to let it survive the next load.
    map.Caption = "One\r\nTwo";
    map.Width = "300";
    map.Height = "200";
    map.Alignment = "Floating";
    map.Clear = "Both";
    map.Service = "Bing";
    map.Style = "Terrain";
    map.Zoom = 12;
    map.ListPosition = "Right";
    map.PlaceFormat = "Use Short Place";
    // Add asks the factory given in Load for an entry of this element and type, and runs
    // FixedEntry's ShowDialog on it.
    EXPECT_TRUE(model->Entries().DoCommand(modSubItems::Add, "map-item", "events"));
    model->OK();
    // The children follow a fixed order, not the order of the assignments above: the centre was
    // set early but is written near the end, as coord inside point. The enabled child and the
    // empty map-script appear although the test did not set them, and the root-item child of the
    // input is gone.
    EXPECT_EQ(Saved(), "<item t=\"Map\"><title>Travels</title><show-title>0</show-title>"
                       "<caption>One&#13;\nTwo</caption><enabled>1</enabled><width>300</width>"
                       "<height>200</height><map-class>Floating</map-class><clear>Both</clear>"
                       "<map-service>Bing</map-service><map-style>Terrain</map-style>"
                       "<zoom>12</zoom><list-position>Right</list-position>"
                       "<place-format>Use Short Place</place-format><point><coord>48.85,2.35"
                       "</coord></point><map-script/><subitems><map-item t=\"events\">"
                       "<title>Added</title></map-item></subitems></item>");
}

TEST_F(MapDialogModel, StoredMapRoundTripsAndCancelKeepsEntries) {
    // The values are deliberately uneven: lower-case "center" and "google", a "~" in the
    // coordinates, an unknown keep child and extra children in point. A save that tidied up values
    // nobody edited would show as a difference.
    const std::string stored =
        "<item t=\"Map\" id=\"ui12\"><keep>x</keep><title>M</title><show-title>1</show-title>"
        "<caption/><enabled>0</enabled><width>640</width><height>480</height>"
        "<map-class>center</map-class><clear>None</clear><map-service>google</map-service>"
        "<map-style>Hybrid</map-style><zoom>9</zoom><list-position>Left</list-position>"
        "<place-format>Use Place Style</place-format><point><coord>1.5~2.5</coord>"
        "<title>Home</title><icon>blue</icon></point><map-script>map.x();</map-script>"
        "<subitems><map-item t=\"events\"><title>A</title></map-item>"
        "<map-item t=\"events\"><title>B</title></map-item></subitems></item>";
    {
        auto model = Load(stored);
        // The model shows "1.5~2.5" with a comma, yet the text expected after OK further down
        // still has the "~", so a centre that was not edited is not rewritten.
        EXPECT_EQ(model->Map().Center, "1.5,2.5");
        EXPECT_EQ(model->Entries().Rows(), (std::vector<std::string>{"A", "B"}));
        // DoCommand works on the selected row, so a row is selected before each delete or move.
        model->Entries().Select(0);
        EXPECT_TRUE(model->Entries().DoCommand(modSubItems::Delete, "map-item", "events"));
        model->Cancel();
        // The delete was accepted, yet entry A must still be in the item after Cancel.
        EXPECT_EQ(Saved(), stored);
    }
    auto model = Load(stored);
    // Rows count from 0, so this selects B. Moving it up turns A, B into B, A.
    model->Entries().Select(1);
    EXPECT_TRUE(model->Entries().DoCommand(modSubItems::MoveUp, "map-item", "events"));
    model->OK();
    // The entries changed; the rest stays as stored.
    EXPECT_EQ(Saved(),
              "<item t=\"Map\" id=\"ui12\"><keep>x</keep><title>M</title><show-title>1</show-title>"
              "<caption/><enabled>0</enabled><width>640</width><height>480</height>"
              "<map-class>center</map-class><clear>None</clear><map-service>google</map-service>"
              "<map-style>Hybrid</map-style><zoom>9</zoom><list-position>Left</list-position>"
              "<place-format>Use Place Style</place-format><point><coord>1.5~2.5</coord>"
              "<title>Home</title><icon>blue</icon></point><map-script>map.x();</map-script>"
              "<subitems><map-item t=\"events\"><title>B</title></map-item>"
              "<map-item t=\"events\"><title>A</title></map-item></subitems></item>");

    // The map writer takes a stored map without "enabled" or a size as off and of no size.
    auto bare = Load("<item t='Map'><title>M</title></item>");
    EXPECT_FALSE(bare->Frame().Enabled);
    EXPECT_EQ(bare->Map().Width, "0");
    EXPECT_EQ(bare->Map().Alignment, "");
}

TEST_F(MapDialogModel, ImportMapDetails) {
    // An import is recognised by MAP-DETAILS in capitals on the first line. Empty text, a
    // lower-case header and a header on the second line all give an empty result, which is
    // different from a result with Problems.
    EXPECT_FALSE(CMapDialogModel::ParseMapDetails(""));
    EXPECT_FALSE(CMapDialogModel::ParseMapDetails("map-details\nZoom: 3"));
    EXPECT_FALSE(CMapDialogModel::ParseMapDetails("Zoom: 3\nMAP-DETAILS"));

    auto model = Load("<item t='Map'><title>M</title><map-script>old();</map-script></item>");
    // Settings until the first other line; everything after it is script, names compared
    // exactly.
    auto details = CMapDialogModel::ParseMapDetails(
        "MAP-DETAILS\r\nZoom: 9\nCenter: 48.85,2.35\rmap.addShape(x);\r\nType: Aerial\r\n");
    // ASSERT rather than EXPECT, because the lines below dereference the optional and must not run
    // when it is empty.
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->Problems.empty());
    // The description lists the centre before the zoom, whatever their order in the text. The lone
    // CR after the coordinates ended that line, so map.addShape(x); became the first script line
    // and took "Type: Aerial" with it.
    EXPECT_EQ(CMapDialogModel::DescribeMapDetails(*details),
              "Center Point: 48.85,2.35\nZoom Level: 9\nMap script:\n"
              "map.addShape(x);\r\nType: Aerial\r\n");
    ASSERT_TRUE(model->ApplyMapDetails(*details));
    EXPECT_EQ(model->Map().Zoom, 9);
    EXPECT_EQ(model->Map().Center, "48.85,2.35");
    // Still Road, because "Type: Aerial" came after the first script line and was kept as script
    // instead of being read as the style.
    EXPECT_EQ(model->Map().Style, "Road");
    EXPECT_EQ(model->Map().MapScript, "map.addShape(x);\r\nType: Aerial\r\n");

    details = CMapDialogModel::ParseMapDetails("MAP-DETAILS\ncenter: 1,2");
    ASSERT_TRUE(details);
    // The lower-case name makes this a script line. It had no line end in the input and gets CR LF
    // here.
    EXPECT_EQ(details->Script, "center: 1,2\r\n");

    // Only the header empties the script.
    ASSERT_TRUE(model->ApplyMapDetails(*CMapDialogModel::ParseMapDetails("MAP-DETAILS")));
    EXPECT_EQ(model->Map().MapScript, "");

    // Values the controls cannot show are reported and nothing is taken.
    for (const char* bad : {"MAP-DETAILS\nZoom: 21\nCenter: 5,5", "MAP-DETAILS\nZoom: 4.5",
                            "MAP-DETAILS\nType: Moon\nZoom: 4", "MAP-DETAILS\nCenter:  "}) {
        SCOPED_TRACE(bad);
        details = CMapDialogModel::ParseMapDetails(bad);
        ASSERT_TRUE(details);
        // Each text holds one bad value: a zoom of 21, a zoom of 4.5, the type Moon or a blank
        // centre. The valid setting beside some of them adds no problem.
        EXPECT_EQ(details->Problems.size(), 1u);
        // Set again on each pass. These texts carry no script, so an import that went through in
        // part would empty this value.
        model->Map().MapScript = "kept";
        EXPECT_FALSE(model->ApplyMapDetails(*details));
        // The 9 comes from the first import. The text with Moon also holds a valid "Zoom: 4",
        // which would show here if good values were taken one by one.
        EXPECT_EQ(model->Map().Zoom, 9);
        EXPECT_EQ(model->Map().MapScript, "kept");
    }
}

TEST_F(MapDialogModel, PreviewAndEditorPages) {
    // The blank and the ampersand make the encoding visible: the page must hold "site+key%261", so
    // neither character can break the address.
    site["Media.Google API Key"] = "site key&1";
    // The height "2x" is not a number and comes out as 0px in the page, while the width 300 is
    // used as it is.
    auto model = Load("<item t='Map' id='ui12'><title>M</title><width>300</width>"
                      "<height>2x</height><map-style>Aerial</map-style><zoom>4</zoom>"
                      "<point><coord>1,2</coord></point><map-script>map.y();</map-script></item>");
    const std::string page = model->PageText(
        "A libraries=drawing B libraries=drawing|%%HEAD-TAGS%%|%%MAP-DIV%%|%%MAP-SCRIPT%%|"
        "%%MAP-EXPORT%%|%%MAP-EXPORT%%",
        true);
    // Both places with "libraries=drawing" get the key, and both export marks are filled, so
    // replacing stops at neither first match. The point "1,2" becomes y 1 and x 2. The page calls
    // its element "map" although the item's id is ui12.
    EXPECT_EQ(page, "A libraries=drawing&amp;key=site+key%261 B libraries=drawing|"
                    " <script src=\"jquery.min.js\"></script>\r\n"
                    " <script src=\"jquery-ui.min.js\"></script>\r\n"
                    " <script src=\"scripts.js\"></script>\r\n"
                    " <script src=\"map-view.js\"></script>\r\n"
                    " <script src=\"map-edit.js\"></script>\r\n|"
                    "<div id=\"map\" style=\"width:300px;height:0px;\"></div>|"
                    "function addmap() { var map = new qvGoogleMap({elementID:'map',center:"
                    "{'y':1,'x':2},zoom:4,mapType:'Aerial'});map.y();}\r\naddmap();\r\n|"
                    "<button id=\"export\">OK</button><button id=\"cancel\">Cancel</button>|"
                    "<button id=\"export\">OK</button><button id=\"cancel\">Cancel</button>");
    EXPECT_NE(model->PageText("%%MAP-EXPORT%%", false).find("Close"), std::string::npos);
    // The item itself is not touched.
    EXPECT_NE(Saved().find("id=\"ui12\""), std::string::npos);

    // The page is written with the editor's files into the caller's folder, as UTF-8.
    CPrivateTempFolder folder;
    // A character outside ASCII, so that reading the file back as bytes shows whether it was
    // written as UTF-8.
    model->Map().MapScript = "map.label('Ω');";
    const std::filesystem::path written = model->WritePage(folder.Path(), true);
    EXPECT_EQ(written, folder.File("map-edit.htm"));
    for (const char* file : {"map-edit.js", "map-view.js", "mimages/mapicon-standard.png"})
        EXPECT_TRUE(std::filesystem::exists(folder.File(file))) << file;
    std::ifstream in(written);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("charset=\"utf-8\""), std::string::npos);
    // The closing brace belongs to the search text: the script must sit at the very end of the
    // function's body.
    EXPECT_NE(text.str().find("map.label('Ω');}"), std::string::npos);

    // The model already exists at this point, so the change takes effect only because it uses the
    // folder of this context when WritePage is called.
    context.ProgramFolder = folder.File("none");
    try {
        model->WritePage(folder.Path(), false);
        // Reached when WritePage returns normally. Without it the test would pass even if no error
        // were thrown.
        ADD_FAILURE() << "no error";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Source(), "GetFileContents");
        EXPECT_NE(error.Description().find(" reading "), std::string::npos);
    }
}

} // namespace
