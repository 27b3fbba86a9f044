/*
 * Checks how old site files are brought up to date. Upgraded writes a body stamped with a version,
 * loads it and runs the conversion in its constructor, so a test only has to read the result. Many
 * expectations sit on the two sides of a version limit, because the file's stamp decides which
 * steps run. Sections leaves the upgrade out and calls the builder of the default person sections
 * directly, with a small format file of its own.
 */
#include "SdfTestSupport.h"

#include "sitedef/CQVDefaultContent.h"
#include "sitedef/CQVSdfUpgrade.h"

#include <gtest/gtest.h>

#include <map>

using namespace SdfTest;
namespace fs = std::filesystem;

namespace {

// An old file holding something for most upgrade steps.
const char* OldFile = R"(
<s><n>Default Layout</n><p><n>Layout</n><v>2 Col Chart</v></p></s>
<s><n>Dates</n><p><n>Person Lifespan Option</n><v>Lifespan on second line</v></p>
  <p><n>Spouse Lifespan Option</n><v>Lifespan on second line</v></p></s>
<s><n>Sentence Strings</n><p><n>Paragraph Indent</n><v>&amp;nbsp;</v></p></s>
<s><n>System-system-cf</n><p><n>margin-bottom</n><v>2em</v></p></s>
<s><n>System-system-text</n><p><n>font-size</n><v>9pt</v></p></s>
<s><n>Page Strings</n><p><n>Pedigree Close</n><v>Close This</v></p></s>
<s><n>People</n><p><n>Show Excluded Principals</n><v>1</v></p>
  <p><n>Suppress Details for Living People</n><v>1</v></p></s>
<s><n>Exhibits</n><p><n>Output Folder</n><v>Sub-folder exhibits</v></p></s>
<s><n>Language</n><p><n>HTML Character Set</n><v>iso-8859-1</v></p>
  <p><n>Site Language</n><v>English (U.S.)</v></p></s>
<s><n>Format</n><p><n>Show Gender</n><v>0</v></p><p><n>Index Groups</n><v>Bottom of Person Entry</v></p></s>
<s><n>Media</n><p><n>Add CD AutoRun Files</n><v>1</v></p></s>
<s><n>User Items</n><p><n>Items</n>
  <item t="Link"><title>Home</title><url>index</url><enabled>1</enabled></item>
  <item t="Chart"><title>Tree</title><show-legend>1</show-legend><flag-label>Star</flag-label>
    <optimize-space>0</optimize-space><menu>MenuBar</menu></item>
</p></s>)";

// The base class is built first, so the definitions and a fresh values document are in place
// before the file is loaded. Sdf.Load is called directly, without the version check of the open
// command.
struct Upgraded : LoadedDocuments {
    Upgraded(const std::string& version, const std::string& body = OldFile,
             fs::path defaults = DataFolder() / "Defaults") {
        fs::path path = temp.Path() / "Old.sdf";
        WriteFile(path, "<values>" + body + "<qvversion>" + version + "</qvversion></values>");
        Sdf.Load(path);
        CQVDefaultContent content(Sdf, DataFolder() / "person-entry.xml");
        CQVSdfUpgrade upgrade(Sdf, content, host, defaults, "English||EnglishUK",
                              "English (U.S.)||English (UK)");
        upgrade.SDF_File_Convert();
    }
    // Looks at the first match only. A missing node gives (none), which keeps it apart from a node
    // with empty text.
    std::string Child(const std::string& xpath) const {
        XmlNode node = Docs.Values().SelectFirst(XmlNode(), xpath);
        return node ? XmlDoc::Text(node) : "(none)";
    }
    ScratchFolder temp;
    RecordingHost host;
};

} // namespace

TEST(SdfUpgrade, StepsRunByTheFileVersion) {
    struct Row {
        const char* version;
        std::map<std::string, std::string> values;
    };
    // An old file passes through the later steps too, so the 1.10.13 row shows many of them
    // together. Other rows stand next to a limit: 5.0.3 still gets windows-1252 while 5.0.4 keeps
    // iso-8859-1, and 8.3.1 gets Mobile Media 1 while 8.3.2 has 0 and keeps its AutoRun value.
    // Names left out of a row are not checked.
    const Row rows[] = {
        {"1.10.13",
         {{"Default Layout.Layout", "2 Col Chart Side Con BE"},
          {"Dates.Subject Lifespan Option", "Lifespan on second line"},
          {"Dates.Spouse Lifespan Option", "Lifespan on subject line"},
          {"Sentence Strings.Paragraph Two Indent", "[:CR:]&nbsp;"},
          {"System-system-cf.margin-bottom", ""},
          {"People.PrincipalBdbES", "1"},
          {"People.Limit Details for Living People", "1"},
          {"People.PrincipalBdbIL", "0"},
          {"Page Strings.Pedigree Close", "Close"},
          {"Exhibits.Exhibit Folder", "Sub-folder exhibits"},
          {"Exhibits.Resize Embedded Images", "0"},
          {"System-system-text.font-size", "12px"},
          {"Language.HTML Character Set", "windows-1252"},
          {"Media.Mobile Media", "1"}}},
        // The legend rename runs up to 2.1.6 inclusive, the margin only below it.
        {"2.1.6",
         {{"Default Layout.Layout", "2 Col Chart"},
          {"System-system-cf.margin-bottom", "2em"},
          {"Dates.Subject Lifespan Option", "Lifespan on subject line"}}},
        {"3.9.2",
         {{"System-system-text.font-size", "9pt"},
          {"Page Strings.Pedigree Close", "Close This"},
          {"Language.HTML Character Set", "windows-1252"}}},
        {"5.0.3", {{"Language.HTML Character Set", "windows-1252"}, {"Media.Mobile Media", "1"}}},
        {"5.0.4", {{"Language.HTML Character Set", "iso-8859-1"}}},
        {"8.3.1", {{"Media.Mobile Media", "1"}, {"Media.Add CD AutoRun Files", ""}}},
        {"8.3.2", {{"Media.Mobile Media", "0"}, {"Media.Add CD AutoRun Files", "1"}}},
    };
    for (const Row& row : rows) {
        Upgraded file(row.version);
        for (const auto& [name, value] : row.values) {
            EXPECT_EQ(file.Sdf.GetValue(name), value) << row.version << " " << name;
        }
    }
}

TEST(SdfUpgrade, UserItemsOfOldFiles) {
    Upgraded file("2.1.5");
    auto chart = [&](const char* child) {
        return file.Child(std::string("//item[@t='Chart']/") + child);
    };
    // The old show-legend value of 1 turns into a position, and the old element must be gone, not
    // just joined by the new one.
    EXPECT_EQ(chart("legend-position"), "Bottom");
    EXPECT_EQ(chart("show-legend"), "(none)");
    EXPECT_EQ(chart("accent-flag"), "Star");
    EXPECT_EQ(chart("optimize-space"), "No optimization");
    EXPECT_EQ(chart("item-class"), "Page Item");
    // The old main page link became the main page.
    EXPECT_EQ(file.Child("//item[@st='Main Page']/page-set"), "Main Page");
    // The Home link pointed at index, which marks the old main page. It has to be replaced, not
    // added to: one SubPage and no Link are left.
    EXPECT_EQ(file.Sdf.CountUserItemsOfType("SubPage", true, true), 1);
    EXPECT_EQ(file.Sdf.CountUserItemsOfType("Link", false, false), 0);
    // The person sections were built from the old format settings, which are gone.
    EXPECT_EQ(file.Sdf.GetPEValue("ls.show-gender", "?"), "0");
    EXPECT_EQ(file.Sdf.GetPEValue("im.enabled", "?"), "1");
    EXPECT_FALSE(file.Sdf.PropertyExists("Format.Show Gender"));
    EXPECT_FALSE(file.Sdf.PropertyExists("Format.Index Groups"));
    EXPECT_EQ(file.Docs.Values().Select(XmlNode(), "//item[@st='dp']").size(), 1u)
        << "the 7.5.2 step adds no second Pedigree Link";
    EXPECT_EQ(file.Child("//item[@st='fex']/following-sibling::item[1]/@st"), "dp");

    // At 4.3.7 no sections are built, so the old Format settings must stay; removing them here
    // would lose their values.
    Upgraded recent("4.3.7");
    EXPECT_EQ(recent.Sdf.GetPEValue("sn.enabled", "?"), "?") << "no sections after 4.3.4";
    EXPECT_TRUE(recent.Sdf.PropertyExists("Format.Show Gender"));
}

TEST(SdfUpgrade, MainPageContentMovesUpTo436) {
    const std::string body =
        std::string(OldFile) + "<s><n>Main Page</n><p><n>Extra Content</n><v>Welcome</v></p></s>";
    // OldFile has only a Link to index, and at 4.3.6 that link is no longer turned into a main
    // page, so the text has no target.
    Upgraded moved("4.3.6", body);
    EXPECT_EQ(moved.Child("//item[@st='Main Page']/contents"), "(none)")
        << "4.3.6 has no main page item: nothing to move to";
    const std::string withPage = "<s><n>User Items</n><p><n>Items</n><item t=\"SubPage\" st=\"Main "
                                 "Page\"><title>Home</title>"
                                 "<enabled>1</enabled></item></p></s>"
                                 "<s><n>Main Page</n><p><n>Extra Content</n><v>Welcome</v></p></s>";
    // The same body on both sides of the limit: 4.3.6 moves the text into the item, 4.3.7 leaves
    // it in its old property.
    Upgraded at436("4.3.6", withPage);
    EXPECT_EQ(at436.Child("//item[@st='Main Page']/contents"), "Welcome");
    Upgraded at437("4.3.7", withPage);
    EXPECT_EQ(at437.Child("//item[@st='Main Page']/contents"), "(none)");
    EXPECT_EQ(at437.Sdf.GetValue("Main Page.Extra Content"), "Welcome");
}

TEST(SdfUpgrade, GallerySizes) {
    // The columns are the old width, the thumbnail width and the box width expected. 100 with 95
    // gives the thumbnail width, 120 with 100 keeps the old width. Text that is no number and an
    // empty value come through as they are and must not stop the upgrade.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"100", "95", "95"}, {"120", "100", "120"}, {"wide", "95", "wide"}, {"", "", ""}};
    for (const auto& [width, thumbWidth, expected] : cases) {
        std::string body =
            std::string("<s><n>System-system-egib</n><p><n>width</n><v>") + width +
            "</v></p><p><n>height</n><v>90</v></p></s><s><n>System-system-egic</n><p><n>thumb-"
            "width</n><v>" +
            thumbWidth +
            "</v></p></s><s><n>User Items</n><p><n>Items</n><item t=\"Exhibit Gallery\">"
            "<title>G</title></item></p></s>";
        Upgraded file("3.1.2", body);
        EXPECT_EQ(file.Child("//item[@t='Exhibit Gallery']/box-width"), expected) << width;
        EXPECT_EQ(file.Child("//item[@t='Exhibit Gallery']/box-height"), "90");
        EXPECT_EQ(file.Docs.Values().Select(XmlNode(), "//s[n='System-system-egic']").size(), 0u);
    }
}

TEST(SdfUpgrade, MissingNodesAndOddNamesDoNotStopTheUpgrade) {
    // No Family Explorer section, an old main page link without `enabled`, style sections whose
    // number is not a number.
    const std::string body =
        "<s><n>Person Entry</n><p><n>Sections</n><item t=\"Person Section\" st=\"sn\">"
        "<title>Subject Name</title><enabled>1</enabled></item></p></s>"
        "<s><n>User Items</n><p><n>Items</n><item t=\"Link\"><title>H</title><url>index</url>"
        "</item></p></s>"
        "<s><n>User-user-uX</n><p><n>selector</n><v>a</v></p></s>"
        "<s><n>User-user-u7</n><p><n>selector</n><v>b</v></p></s>"
        "<s><n>User Item Strings</n><p><n>DNA Kit Name Header</n><v>Kit No.</v></p></s>";
    Upgraded file("2.2.0", body);
    EXPECT_EQ(file.Child("//item[@st='Main Page']/enabled"), "1");
    EXPECT_EQ(file.Child("//item[@st='dp']/title"), "Pedigree Link");
    // uX has no number to work with and stays under its old name, while u7 becomes f2 and its
    // selector turns into selector-1.
    EXPECT_EQ(file.Sdf.GetValue("User-user-uX.selector"), "a");
    EXPECT_EQ(file.Sdf.GetValue("User-user-f2.selector-1"), "b");
    // The renamed strings section joins the one the definitions already hold.
    EXPECT_EQ(file.Sdf.GetValue("DNA Strings.DNA Kit Name Header"), "Kit No.");
    EXPECT_EQ(file.Docs.Values().Select(XmlNode(), "//s[n='DNA Strings']").size(), 1u);
}

TEST(SdfUpgrade, LanguageDefaultsFiles) {
    // Both files hold the same two properties with different texts, so each result tells which
    // file was read for it.
    ScratchFolder defaults;
    WriteFile(defaults.Path() / "English (U.S.) - Standard.sdf",
              "<values><s><n>Image Exhibit Strings</n><p><n>Back-Link Prefix</n><v>US prefix</v>"
              "</p></s><s><n>Chart Strings</n><p><n>Mother</n><v>Mom</v></p></s></values>");
    WriteFile(defaults.Path() / "English (UK) - Standard.sdf",
              "<values><s><n>Image Exhibit Strings</n><p><n>Back-Link Prefix</n><v>UK prefix</v>"
              "</p></s><s><n>Chart Strings</n><p><n>Mother</n><v>Mum</v></p></s></values>");
    // The file holds the key EnglishUK, not a display name. It is second in the key list, so it
    // becomes the second name, English (UK).
    const std::string body = "<s><n>Language</n><p><n>Site Language</n><v>EnglishUK</v></p></s>";
    Upgraded file("3.0.4", body, defaults.Path());
    // The first seven characters, "english", name the U.S. file; the whole name the UK file.
    EXPECT_EQ(file.Sdf.GetValue("Image Exhibit Strings.Back-Link Prefix"), "US prefix");
    EXPECT_EQ(file.Sdf.GetValue("Chart Strings.Mother"), "Mum");
    EXPECT_EQ(file.Sdf.GetValue("Language.Site Language"), "English (UK)") << "4.1.2 step";
}

TEST(SdfUpgrade, BackslashReportListsEachItemOnce) {
    // The doubled backslashes are C++ escapes, so the file holds single ones. Notes has one in
    // each of two elements, and a report made per element would list it twice.
    const std::string body =
        "<s><n>User Items</n><p><n>Items</n><item t=\"Text\"><title>Notes</title>"
        "<text>a\\b</text><more>c\\d</more></item><item t=\"Text\"><title>Clean</title>"
        "<text>ok</text></item></p></s>";
    Upgraded file("2.0.12", body);
    ASSERT_EQ(file.host.Messages.size(), 1u);
    EXPECT_EQ(Occurrences(file.host.Messages[0], "\r\n   Notes"), 1);
    EXPECT_EQ(file.host.Messages[0].find("Clean"), std::string::npos);
    // With no backslash in the file there must be no message at all, not one with an empty list.
    Upgraded clean("2.0.12", "<s><n>Site</n></s>");
    EXPECT_TRUE(clean.host.Messages.empty());
}

namespace {

// Writes a format file with one format, Default. im is listed twice, as pos 1 and pos 2: the two
// places the index section can take, depending on the old Index Groups setting.
struct Sections : LoadedDocuments {
    explicit Sections(const std::string& old = "") {
        WriteFile(temp.Path() / "person-entry.xml",
                  "<pe><format><name>Default</name><section code=\"sn\"/><section code=\"ls\"/>"
                  "<section code=\"fex\"/><section code=\"im\" pos=\"1\"/>"
                  "<section code=\"im\" pos=\"2\"/><section code=\"tg\"/><section code=\"cs\"/>"
                  "</format></pe>");
        WriteFile(temp.Path() / "f.sdf", "<values>" + old + "</values>");
        Sdf.Load(temp.Path() / "f.sdf");
    }
    // Returns one row per section in document order, made of id, title and enabled flag. A second
    // call on the same object meets the sections that the first one left.
    std::vector<std::string> Build(const std::string& format = "Default") {
        CQVDefaultContent content(Sdf, temp.Path() / "person-entry.xml");
        content.PersonEntry_AddDefaultSections(
            format, CQVDefaultContent::TagGroups_DefaultXML(false, true));
        std::vector<std::string> rows;
        for (XmlNode item : Docs.Values().Select(XmlNode(), "//s[n='Person Entry']//item")) {
            rows.push_back(XmlDoc::Attr(item, "id") + " " + XmlDoc::ChildText(item, "title") + " " +
                           XmlDoc::ChildText(item, "enabled"));
        }
        return rows;
    }
    ScratchFolder temp;
};

} // namespace

TEST(SdfUpgrade, PersonSectionsFromAFormat) {
    Sections plain;
    // The ps numbers follow the places in the format, with Pedigree Link put in after fex as 4.
    // That makes im 5 and 6, tg 7 and cs 8. Only one im is used and the tag groups have ids of
    // their own, so ps6 and ps7 do not appear.
    std::vector<std::string> expected = {
        "ps1 Subject Name 1",  "ps2 Gender, ID, Lifespan 1", "ps3 Family Explorer 1",
        "ps4 Pedigree Link 0", "ps5 Index Membership 1",     "tg2 BMDB First 0",
        "tg1 Body 1",          "ps8 Citation List 1"};
    EXPECT_EQ(plain.Build("Narrative"), expected) << "an unknown format uses Default";
    EXPECT_EQ(plain.Build(), expected) << "a second call changes nothing";
    EXPECT_EQ(plain.Sdf.GetPEValue("ls.show-id", "?"), "0");

    // With the index at the bottom the second im entry is used, hence ps6 in place of ps5. The
    // pop-up setting of 0 switches Family Explorer off.
    Sections bottom("<s><n>Format</n><p><n>Index Groups</n><v>Bottom of Person Entry</v></p>"
                    "<p><n>Show Pop-Up Pedigree</n><v>0</v></p></s>");
    auto rows = bottom.Build();
    EXPECT_EQ(rows[2], "ps3 Family Explorer 0");
    EXPECT_EQ(rows[4], "ps6 Index Membership 1");
    // Ignore keeps the index section in its first place but switches it off. The gender value is
    // read as text with a bare ampersand, so it needs escaping again wherever it is put into XML.
    Sections ignored("<s><n>Format</n><p><n>Index Groups</n><v>Ignore</v></p>"
                     "<p><n>Show Gender</n><v>A &amp; B</v></p></s>");
    rows = ignored.Build();
    EXPECT_EQ(rows[4], "ps5 Index Membership 0");
    EXPECT_EQ(ignored.Sdf.GetPEValue("ls.show-gender", "?"), "A & B")
        << "an old value with markup characters does not break the sections";
}
