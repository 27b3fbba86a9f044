/*
 * Runs CQVDFile against real files in a scratch folder: loading, lookup by full name, editing,
 * merging, saving and transforming. Most tests load SiteFile through OpenFile and then compare
 * three views of the same data: the values the object returns, the XML tree behind
 * Documents().Values(), and the text on disk. Every test builds its own objects, so nothing
 * carries over between tests. Within a test the order of statements matters, because later checks
 * rely on earlier edits.
 */
#include "SdfTestSupport.h"

#include "platform/base/QVError.h"

#include <gtest/gtest.h>

using namespace SdfTest;
namespace fs = std::filesystem;

namespace {

// The base and both members are built before the constructor body runs, so the folder exists when
// the file is written and loaded. The body is wrapped in the values root, so callers pass only
// what belongs inside it. The default name also matters: FileTitle is expected to give "Smith".
struct OpenFile : LoadedDocuments {
    explicit OpenFile(const std::string& body, const std::string& name = "Smith.sdf") {
        path = temp.Path() / name;
        WriteFile(path, "<?xml version=\"1.0\"?>\n<values>" + body + "</values>");
        Sdf.Load(path);
    }
    ScratchFolder temp;
    fs::path path;
};

// Each oddity here serves a check: Extra and Private are not defined properties, Inner is nested,
// the item ids are out of sequence, misc is not a section, and the version has a part that is not
// a number. Changing an entry can break several tests.
const char* SiteFile = R"(
<s><n>Site</n><p><n>Title</n><v>Smith Family</v></p><p><n>Extra</n><v>kept</v></p></s>
<s><n>Private</n><p><n>Key</n><v>k</v></p><s><n>Inner</n><p><n>Lost</n><v>x</v></p></s></s>
<s><n>User Items</n><p><n>Items</n>
  <item t="SubPage" id="ui7"><title>A</title><item t="Chart" id="ui9"><title>B</title></item></item>
  <item t="Link" id="ui3"><title>C</title></item>
</p></s>
<s><n>Publish</n><p><n>Password</n><v>secret</v></p></s>
<misc><search-index>on</search-index></misc>
<qvversion>8.x.2</qvversion>)";

} // namespace

TEST(SiteDocument, LookupsByFullName) {
    OpenFile file(SiteFile);
    CQVDFile& sdf = file.Sdf;
    const std::pair<const char*, const char*> cases[] = {
        {"Site.Title", "Smith Family"},             // stored value
        {"Site.SubTitle", ""},                      // defined, empty default
        {"Page Sizes.People per Page", "10"},       // default from pd.xml
        {"Site.Extra", "kept"},                     // not defined, kept from the file
        {"Nowhere.Title", ""},                      // unknown section
        {"Site.Nothing", ""},                       // unknown property
        {"SiteTitle", ""},                          // no full stop: malformed
        {".Title", ""},                             // only a leading full stop: malformed
        {"Birth of Child.Father of Son", "Father"}, // section nested under a group in pd.xml
        {"Sources.Citation Sentence", "Full Footnote, Then Short Footnote"},
    };
    // This loop must run before the SetValue calls below, which replace the title the first case
    // expects.
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(sdf.GetValue(name), expected) << name;
    }
    // Everything after the first full stop is the property name.
    sdf.SetValue("Site.Title", "a");
    EXPECT_EQ(sdf.GetValue("Site.Title.Extra"), "");
    EXPECT_FALSE(sdf.PropertyExists("Title"));
    // The fallback 7 differs from the indexes expected here, so a result of 0 can only come from
    // the choice list itself: 0 with nothing set, 1 for "xhtml", and 0 again for a text the list
    // lacks.
    EXPECT_EQ(sdf.GetChoiceIndex("Site.HTML Format", 7), 0);
    sdf.SetValue("Site.HTML Format", "xhtml");
    EXPECT_EQ(sdf.GetChoiceIndex("Site.HTML Format", 7), 1);
    sdf.SetValue("Site.HTML Format", "SGML");
    EXPECT_EQ(sdf.GetChoiceIndex("Site.HTML Format", 7), 0) << "unknown value gives 0";
    EXPECT_EQ(sdf.GetChoiceIndex("Site.Title", 7), 7) << "no choice list gives the default";
    EXPECT_EQ(sdf.GetChoiceIndex("Malformed", 7), 7);
    sdf.SetValue("Site.Title", "line one\nline two");
    // Item gives line breaks as CR LF, so the single LF stored above comes back as two characters.
    EXPECT_EQ(sdf.Item("Site.Title"), "line one\r\nline two");
}

TEST(SiteDocument, LoadRenumbersItemsAndKeepsUnknownSections) {
    OpenFile file(SiteFile);
    CQVDFile& sdf = file.Sdf;
    // An empty node as context lets the path start at the document. The ids in the file were ui7,
    // ui9 and ui3; loading numbers the items in document order, so the next free id is ui4.
    auto items = sdf.Documents().Values().Select(XmlNode(), "//s[n='User Items']//item");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(XmlDoc::Attr(items[0], "id"), "ui1");
    EXPECT_EQ(XmlDoc::Attr(items[1], "id"), "ui2"); // nested, right after its parent
    EXPECT_EQ(XmlDoc::Attr(items[2], "id"), "ui3");
    EXPECT_EQ(sdf.NewItemId(), "ui4");
    EXPECT_EQ(sdf.GetValue("Private.Key"), "k");
    EXPECT_EQ(sdf.GetValue("Inner.Lost"), "") << "sections nested in a file section are ignored";
    EXPECT_EQ(sdf.Documents().Values().Select(XmlNode(), "/values/misc/search-index").size(), 1u);
    EXPECT_EQ(sdf.FileVersionText(), "8.0.2") << "a part that is not a number reads as 0";
    // The parts 8, 0 and 2 are padded with zeros to four, three and three digits.
    EXPECT_EQ(sdf.FileVersionString(), "0008.000.002");
    EXPECT_TRUE(sdf.IsLoaded());
    // Renumbering the items during the load does not count as a change by the user.
    EXPECT_FALSE(sdf.Changed());
    EXPECT_EQ(sdf.FileTitle(), "Smith");
    // The Chart lies inside the SubPage, so the count reaches nested items. Only the last argument
    // differs in the next call, and it turns 1 into 0.
    EXPECT_EQ(sdf.CountUserItemsOfType("Chart", false, false), 1);
    EXPECT_EQ(sdf.CountUserItemsOfType("Chart", false, true), 0);
}

TEST(SiteDocument, SavingTwiceKeepsOneStampAndNoSecret) {
    OpenFile file(SiteFile);
    CQVDFile& sdf = file.Sdf;
    ASSERT_TRUE(sdf.Save(file.path));
    // The second save would write two stamps if the first had left one in the tree in memory. The
    // stamp 8.4.0 replaces the loaded 8.x.2 and is the last element before the closing root tag.
    ASSERT_TRUE(sdf.Save(file.path));
    std::string text = ReadText(file.path);
    EXPECT_EQ(Occurrences(text, "<qvversion>"), 1);
    EXPECT_NE(text.find("<qvversion>8.4.0</qvversion></values>"), std::string::npos);
    EXPECT_EQ(sdf.Documents().Values().Select(XmlNode(), "//qvversion").size(), 0u);
    EXPECT_EQ(text.find("secret"), std::string::npos) << "passwords are not written to the file";
    EXPECT_EQ(sdf.GetValue("Publish.Password"), "secret") << "but stay for this session";
    EXPECT_NE(text.find("<n>Extra</n><v>kept</v>"), std::string::npos);
    EXPECT_FALSE(sdf.VersionDiffers());
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.temp.Path())) {
        ++files;
    }
    // Both saves use the same path, so Smith.sdf is the one entry expected.
    EXPECT_EQ(files, 1);
}

TEST(SiteDocument, SecretsAreHiddenFromScriptsAndStyleSheets) {
    OpenFile file(SiteFile);
    CQVDFile& sdf = file.Sdf;
    EXPECT_TRUE(sdf.IsSecret("Publish.Password"));
    EXPECT_EQ(sdf.ScriptGetValue("Publish.Password"), "");
    EXPECT_EQ(sdf.ScriptGetValue("Site.Title"), "Smith Family");
    XmlDoc copy = sdf.CopyValuesWithoutSecrets();
    EXPECT_EQ(copy.ToString().find("secret"), std::string::npos);
    // Without this check an empty copy would also pass the test for the missing password.
    EXPECT_NE(copy.ToString().find("Smith Family"), std::string::npos);
}

TEST(SiteDocument, MalformedFilesAreRefusedAndNothingIsWritten) {
    // Each pair holds the file's content and a piece of the expected error text. The second is
    // well-formed XML with the wrong root element, and the third breaks off inside a value, so
    // refusal covers both the syntax and the root.
    const std::pair<const char*, const char*> cases[] = {
        {"this is not XML", "Start tag expected"},
        {"<?xml version=\"1.0\"?><settings><s><n>Site</n></s></settings>", "root element"},
        {"<values><s><n>Site</n><p><n>Title</n><v>Trunc", "line 1"},
        {"", "Document is empty"},
    };
    for (const auto& [content, reason] : cases) {
        LoadedDocuments loaded;
        ScratchFolder temp;
        fs::path path = temp.Path() / "Bad.sdf";
        WriteFile(path, content);
        try {
            loaded.Sdf.Load(path);
            // Reached only when Load returns without throwing. ADD_FAILURE records the failure and
            // goes on, so the checks after the catch still run for this case.
            ADD_FAILURE() << content;
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), -1);
            EXPECT_EQ(e.Source(), "CQVDFile");
            EXPECT_NE(e.Description().find(reason), std::string::npos) << e.Description();
            EXPECT_NE(e.Description().find("Bad.sdf"), std::string::npos) << e.Description();
        }
        EXPECT_FALSE(loaded.Sdf.IsLoaded());
        EXPECT_EQ(ReadText(path), content);
    }
}

TEST(SiteDocument, FailedSaveKeepsTheOldFile) {
    OpenFile file(SiteFile);
    std::string before = ReadText(file.path);
    fs::path folderInTheWay = file.temp.Path() / "Blocked.sdf";
    // A folder that already has the target's name makes the save fail without depending on file
    // permissions.
    fs::create_directory(folderInTheWay);
    EXPECT_THROW(file.Sdf.Save(folderInTheWay), QVError);
    EXPECT_TRUE(fs::is_directory(folderInTheWay));
    EXPECT_EQ(ReadText(file.path), before);
    // The version stamp must be absent from memory after a failed save too, not just after a
    // successful one.
    EXPECT_EQ(file.Sdf.Documents().Values().Select(XmlNode(), "//qvversion").size(), 0u);
}

TEST(SiteDocument, MergeWithoutOverwriteKeepsValuesButReplacesItems) {
    OpenFile file(SiteFile);
    CQVDFile& sdf = file.Sdf;
    XmlDoc source = XmlDoc::FromString("<x><s><n>User Items</n><p><n>Items</n><v>new</v></p></s>"
                                       "<s><n>Site</n><p><n>Title</n><v>Other</v></p></s></x>",
                                       "test");
    for (XmlNode s : XmlDoc::Children(source.Root(), "s")) {
        // With false as the last argument the stored title wins over "Other". The Items property
        // is replaced all the same, so the SubPage count drops from 1 to 0.
        sdf.MergeSection(sdf.Documents().Values().Root(), s, false);
    }
    EXPECT_EQ(sdf.GetValue("Site.Title"), "Smith Family");
    EXPECT_EQ(sdf.CountUserItemsOfType("SubPage", false, false), 0);
}

TEST(SiteDocument, EditingOperationsOfTheUpgrade) {
    OpenFile file(SiteFile);
    CQVDFile& sdf = file.Sdf;
    // TakeValue returns the stored value and removes it, so the same call then gives the default
    // "d". A malformed name gives an empty text instead of the default.
    EXPECT_EQ(sdf.TakeValue("Private.Key", "d"), "k");
    EXPECT_EQ(sdf.TakeValue("Private.Key", "d"), "d") << "a second take finds nothing";
    EXPECT_EQ(sdf.TakeValue("Malformed", "d"), "");
    // The last argument limits the change to items that have no group child yet. The page's
    // children go from title, item to title, group, item.
    EXPECT_EQ(sdf.AddChildToItems("SubPage", "group", "g", "User Items", "not(group)"), 1);
    XmlNode page = sdf.Documents().Values().SelectFirst(XmlNode(), "//item[@t='SubPage']");
    EXPECT_EQ(XmlDoc::Name(XmlDoc::Children(page)[1]), "group") << "inserted before child two";
    EXPECT_EQ(sdf.RenameItemChildren("Chart", "title", "caption", "User Items"), 1);
    // Finds the child under the name caption, so it depends on the rename just before it.
    EXPECT_EQ(sdf.ReplaceItemChildText("Chart", "caption", "b", "Box", "User Items"), 1);
    EXPECT_EQ(sdf.DeleteItemChildren("Link", "title", "User Items", ""), 1);
    // The Chart is counted as well as the SubPage that contains it, which with the Link makes 3.
    EXPECT_EQ(sdf.DeleteNodes("//item"), 3) << "nested nodes are removed safely";
    EXPECT_EQ(sdf.DeleteSection("Private"), 1);
    // The source value is not in the file, so it is the default 10 that gets copied and stored.
    sdf.CopyValue("Page Sizes.People per Page", "Site.SubTitle");
    EXPECT_EQ(sdf.GetValue("Site.SubTitle"), "10");

    std::vector<CQVListEntry> tags = {{"Birth", true}, {"Death", false}};
    sdf.SaveListSelection("Database.Tags", tags);
    // Loading merges the stored tags into this list. "BIRTH" matches the stored "Birth" despite
    // the case and becomes selected, "Burial" keeps its flag, and "Death", missing here, is
    // appended unselected as the third entry.
    std::vector<CQVListEntry> shown = {{"BIRTH", false}, {"Burial", true}};
    sdf.LoadListSelection("Database.Tags", shown);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].Selected);
    EXPECT_TRUE(shown[1].Selected) << "not in the file: left as it was";
    EXPECT_EQ(shown[2].Text, "Death");
    EXPECT_FALSE(shown[2].Selected);
    try {
        sdf.SaveListSelection("Database.NoSuch", tags);
        ADD_FAILURE();
    } catch (const QVError& e) {
        EXPECT_EQ(e.Description(), "Property Database.NoSuch not found");
    }
}

TEST(SiteDocument, StyleSheetsReachTheSiteButNotItsSecrets) {
    OpenFile file(SiteFile);
    CQVDFile& site = file.Sdf;
    fs::create_directories(file.temp.Path() / "Smith-i");
    site.SetInputFolder(file.temp.Path() / "Smith-i");
    std::vector<std::string> logged;
    site.SetErrorSink([&](const std::string& text) { logged.push_back(text); });
    // The bars separate five results: a plain value, the password asked for by function, the
    // password read straight from the input tree, a maximum of a number and a text, and a quoted
    // value. The second and third must be empty, because hiding it from the functions alone would
    // leave the tree readable.
    const char* style =
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
        "xmlns:user='urn:user'><xsl:output method='text'/><xsl:template match='/'>"
        "<xsl:value-of select=\"user:GetValue('Site.Title')\"/>|"
        "<xsl:value-of select=\"user:Item('Publish.Password')\"/>|"
        "<xsl:value-of select=\"//s[n='Publish']/p[n='Password']/v\"/>|"
        "<xsl:value-of select=\"user:MaxOf(3, '7')\"/>|"
        "<xsl:value-of select=\"user:QuoteValue('a&amp;b')\"/>"
        "</xsl:template></xsl:stylesheet>";
    WriteFile(file.temp.Path() / "Smith-i" / "show.xsl", style);
    // The sheet's parser turns a&amp;b into a&b, QuoteValue escapes it once, and text output adds
    // no further escaping.
    EXPECT_EQ(site.Transform("", "show.xsl"), "Smith Family|||7|\"a&amp;b\"");
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(site.Transform("", ""), "");
    EXPECT_EQ(site.Transform("", "missing.xsl"), "");
    EXPECT_EQ(site.Transform("", "../outside.xsl"), "");
    // All three calls above give an empty text, but only two messages are logged between them.
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(site.GetValue("Publish.Password"), "secret");
}
