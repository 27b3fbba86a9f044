/*
 * Checks how CFlagIcons picks picture files out of a folder and turns a flag value into an img
 * tag. The label gives a lower-case file name prefix, what stands between prefix and extension is
 * the value, and the two together decide which files count as icons. Tests that need files write
 * them to a ScratchFolder before pointing the icons at it, then read the result by index or as
 * markup for a value. Titles and links come from an XML list of items, matched to the files by
 * their url.
 */
#include "pages/CFlagIcons.h"
#include "sitedef/XmlDoc.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 3 by 2 pixel picture.
std::string Picture() {
    return ScratchFolder::Read(std::filesystem::path(QV_SOURCE_DIR) /
                               "tests/fuzz/seeds/fuzz_image_facts/palette.gif");
}

// Keeps index order, so comparing the result also checks the sorting.
std::vector<std::string> Files(const CFlagIcons& icons) {
    std::vector<std::string> files;
    for (int32_t i = 0; i < icons.Count(); ++i)
        files.push_back(icons.IconFile(i));
    return files;
}

// The site's Icons list with one item per url.
XmlDoc IconsList(const std::string& items) {
    return XmlDoc::FromString(
        "<values><s><n>Icons</n><p><n>Icons</n><v/>" + items + "</p></s></values>", "test");
}

TEST(FlagIcons, FilePrefixIsTheLabelLowerCasedWithoutBlanksQuestionMarksAndExtension) {
    // The extension is cut at the dot, so "Rel.Status" leaves only "rel".
    for (const auto& [label, prefix] : std::vector<std::pair<std::string, std::string>>{
             {"Adopted?", "adopted"}, {"Birth Order", "birthorder"}, {"Rel.Status", "rel"}}) {
        CFlagIcons icons;
        icons.SetFlagLabel(label);
        EXPECT_EQ(icons.FilePrefix(), prefix) << label;
    }
}

TEST(FlagIcons, OnlyPicturesOfThePrefixAndTheValueLengthAreIcons) {
    ScratchFolder folder;
    // The value is one character long here, so "adoptedyy.gif" is too long, while "qm" passes as
    // the spelling of "?". The prefix must match in case, which rules out "Adoptedy.gif", but the
    // extension need not, so "adoptedn.JPEG" counts.
    for (const char* name :
         {"adoptedy.gif", "adoptedqm.png", "adoptedY.gif", "adoptedn.JPEG", "adoptedyy.gif",
          "Adoptedy.gif", "adoptedy.bmp", "adoptedy.jp", "adoptedy", "other.gif"})
        folder.Write(name, Picture());
    folder.Write("adoptedx.gif/inner.gif", Picture()); // a folder is not a file

    CFlagIcons icons;
    icons.SetFlagLabel("Adopted?");
    EXPECT_EQ(icons.Count(), 0); // no folder yet
    // Blanks around the path are trimmed and a closing slash is added.
    icons.SetFolder("  " + folder.Path().string() + "  ");
    EXPECT_EQ(icons.Folder(), folder.Path().string() + "/");
    // Names sort by character code, so the capital Y comes before the small n.
    EXPECT_EQ(Files(icons), (std::vector<std::string>{"adoptedY.gif", "adoptedn.JPEG",
                                                      "adoptedqm.png", "adoptedy.gif"}));
    // Four icons have indexes 0 to 3; an index outside that range gives an empty string instead of
    // failing.
    EXPECT_EQ(icons.IconFile(4), "");
    EXPECT_EQ(icons.IconFile(-1), "");

    const std::string y =
        "<img alt=\"\" class=\"icon\" src=\"adoptedy.gif\" width=\"3\" height=\"2\">";
    // The value is lower-cased before the lookup, so "y" and "Y" both end at adoptedy.gif.
    EXPECT_EQ(icons.GetIconHtml("y", "", ""), y);
    EXPECT_EQ(icons.GetIconHtml("Y", "", ""), y); // adoptedY.gif never serves
    EXPECT_NE(icons.GetIconHtml("?", "", "").find("src=\"adoptedqm.png\""), std::string::npos);
    EXPECT_EQ(icons.GetIconHtml("x", "", ""), "");
    EXPECT_EQ(icons.GetIconHtml("", "", ""), "");

    // Wider values: one-character files no longer count, "qm" still does.
    folder.Write("adopted12.gif", Picture());
    // The file just written is found without a second SetFolder call.
    icons.SetValueLength(2);
    EXPECT_EQ(Files(icons),
              (std::vector<std::string>{"adopted12.gif", "adoptedqm.png", "adoptedyy.gif"}));
    EXPECT_NE(icons.GetIconHtml("12", "", "").find("adopted12.gif"), std::string::npos);
    EXPECT_EQ(icons.GetIconHtml("1", "", ""), "");

    // Without a label there is no prefix to match, so the list becomes empty although the folder
    // is still set.
    icons.SetFlagLabel("");
    EXPECT_EQ(icons.Count(), 0);
    EXPECT_EQ(icons.GetIconHtml("y", "", ""), "");
}

TEST(FlagIcons, MarkupCarriesTitleLinkAndAttributesEscaped) {
    ScratchFolder folder;
    folder.Write("adoptedy.gif", Picture());
    folder.Write("adoptedn.gif", "not a picture");
    folder.Write("adopted&.gif", Picture());
    folder.Write("adopted'.gif", Picture());
    const XmlDoc values =
        IconsList("<item t=\"Icon\"><url>adoptedy.gif</url><title>The \"Adopted\" &lt;b&gt;</title>"
                  "<href>http://example.org/a?x=1&amp;y=\"2\"</href></item>"
                  "<item t=\"Icon\"><url>adoptedn.gif</url><title>No</title></item>"
                  "<item t=\"Icon\"><url>adopted'.gif</url><title>Odd</title></item>");
    CFlagIcons icons(&values, "/>");
    icons.SetFlagLabel("Adopted");
    icons.SetFolder(folder.Path().string());
    // The sorted order is &, ', n, y, so index 3 is adoptedy.gif and index 2 is adoptedn.gif.
    ASSERT_EQ(icons.Count(), 4);
    // Double quotes are dropped from title and link, and the XML entities are plain characters at
    // this point; they are escaped again only in the markup.
    EXPECT_EQ(icons.IconTitle(3), "The Adopted <b>");
    EXPECT_EQ(icons.IconHRef(3), "http://example.org/a?x=1&y=2");
    EXPECT_EQ(icons.IconHRef(2), "");
    EXPECT_EQ(icons.IconTitle(4), "");

    // The second argument is added to the img tag after the title, the third to the link after its
    // href.
    EXPECT_EQ(icons.GetIconHtml("y", " border=\"0\"", " target=\"qvmain\""),
              "<a href=\"http://example.org/a?x=1&amp;y=2\" target=\"qvmain\">"
              "<img alt=\"\" class=\"icon\" src=\"adoptedy.gif\" width=\"3\" height=\"2\""
              " title=\"The Adopted &lt;b&gt;\" border=\"0\"/></a>");
    // A picture whose size cannot be read has no size attributes.
    EXPECT_EQ(icons.GetIconHtml("n", "", ""),
              "<img alt=\"\" class=\"icon\" src=\"adoptedn.gif\" title=\"No\"/>");
    // File names stand escaped; one with an apostrophe still finds its item.
    EXPECT_EQ(icons.GetIconHtml("&", "", "").substr(0, 47),
              "<img alt=\"\" class=\"icon\" src=\"adopted&amp;.gif\"");
    EXPECT_EQ(icons.IconTitle(1), "Odd");
}

TEST(FlagIcons, AScriptLinkIsLeftOffTheIcon) {
    ScratchFolder folder;
    folder.Write("adoptedn.gif", "not a picture");
    // The scheme must be recognised despite a leading blank, mixed case or a tab inside the word.
    // Only the link goes; picture and title stay.
    for (const char* href : {"javascript:alert(1)", " JavaScript:alert(1)", "java\tscript:x()"}) {
        const XmlDoc values = IconsList(std::string("<item t=\"Icon\"><url>adoptedn.gif</url>"
                                                    "<title>No</title><href>") +
                                        href + "</href></item>");
        CFlagIcons icons(&values, "/>");
        icons.SetFlagLabel("Adopted");
        icons.SetFolder(folder.Path().string());
        EXPECT_EQ(icons.GetIconHtml("n", "", ""),
                  "<img alt=\"\" class=\"icon\" src=\"adoptedn.gif\" title=\"No\"/>")
            << href;
    }
}

TEST(FlagIcons, ValuesThatNameAPathFindNoIcon) {
    ScratchFolder folder;
    folder.Write("birthorder12.gif", Picture());
    // The name is the prefix, then "..", then ".gif", so this file fits a value length of 2.
    folder.Write("birthorder...gif", Picture()); // value part ".."
    CFlagIcons icons;
    icons.SetFlagLabel("Birth Order");
    icons.SetValueLength(2);
    icons.SetFolder(folder.Path().string());
    // Both files are listed, so the empty result for ".." below comes from the value itself and
    // not from a missing file.
    ASSERT_EQ(icons.Count(), 2);
    EXPECT_NE(icons.GetIconHtml("12", "", ""), "");
    // "../" and "12/../x" have the wrong length too, but "..", and "1/" are exactly two
    // characters, so length alone would not turn them away.
    for (const char* value : {"..", "../", "/", "\\", "1/", "12/../x"})
        EXPECT_EQ(icons.GetIconHtml(value, "", ""), "") << value;
}

TEST(FlagIcons, AFolderThatCannotBeListedRaises) {
    ScratchFolder folder;
    CFlagIcons icons;
    icons.SetFlagLabel("Adopted");
    EXPECT_ANY_THROW(icons.SetFolder((folder.Path() / "missing").string()));
    // After the exception the object can still be asked and holds no icons.
    EXPECT_EQ(icons.Count(), 0);
}

} // namespace
