/*
 * Checks the helpers that turn a site item's XML settings into CSS, paths, descriptions, legends,
 * event filters and text. Most tests parse a small XML string, hand its root or a node found by
 * XPath to a Utility function and compare the result. Two of those functions are templates or take
 * any suitable type, so simple fakes stand in for the tag-type list and the accents. The path and
 * children-text tests need no XML and pass plain strings.
 */
#include "foundation/Preferences.h"
#include "foundation/Utility.h"
#include "foundation/XML_Utilities.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

namespace {

XmlDocument Parse(const std::string& text) {
    return XML_Utilities::XML_LoadString(text);
}

// A tag-type list shaped like the TMG layer's: slot 0 is unused.
struct FakeTagTypes {
    // The number beside each name is its group. Occupation has 99 so that there is a type for the
    // BMDB filter to leave out.
    std::vector<std::pair<std::string, int16_t>> slots{
        {"", 0}, {"Birth", 4}, {"Death", 5}, {"Marriage", 6}, {"Occupation", 99}, {"Burial", 9}};
    int16_t GetCount() const { return static_cast<int16_t>(slots.size()); }
    // Type numbers are ten times the slot, so code that confuses the two gives a visibly wrong
    // result: Burial is slot 5 but type 50.
    int32_t GetTypeByIndex(int slot) const { return slot * 10; }
    int16_t GetGroup(int32_t type) const { return slots.at(type / 10).second; }
    // Compares without regard to case and gives 0 for an unknown or empty name. No real entry has
    // that number, because slot 0 is unused.
    int32_t FindTypeByName(std::string_view name) const {
        for (std::size_t i = 1; i < slots.size(); ++i)
            if (Utf8Lower(slots[i].first) == Utf8Lower(std::string(name)))
                return static_cast<int32_t>(i) * 10;
        return 0;
    }
    static std::string Utf8Lower(std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
};

std::vector<int32_t> Values(const CSetLong& set) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < set.Count(); ++i)
        values.push_back(set.Item(i));
    return values;
}

struct FakeAccents {
    std::vector<std::pair<std::string, int32_t>> named;
    // The XPath condition skips accents with an empty name, so NamedCount and the numbering below
    // cover named ones only. An absent number counts as 0.
    void Load(XmlNode node) {
        for (XmlNode accent : node.SelectNodes("accent[name!='']"))
            named.emplace_back(XML_Utilities::XML_GetText(accent, "name", ""),
                               std::stoi(XML_Utilities::XML_GetText(accent, "n", "0")));
    }
    int32_t NamedCount() const { return static_cast<int32_t>(named.size()); }
    // Accents are counted from 1, the vector from 0. An index outside the list throws instead of
    // reading past it.
    std::string AccentName(int32_t i) const { return named.at(i - 1).first; }
    std::string AccentNumber(int32_t i) const { return std::to_string(named.at(i - 1).second); }
};

} // namespace

TEST(SiteItemProcedures, ClearStyle) {
    // No setting and None in any case give no CSS. Other values are put in lower case.
    const std::map<std::string, std::string> cases = {
        {"<item/>", ""},
        {"<item><clear>None</clear></item>", ""},
        {"<item><clear>NONE</clear></item>", ""},
        {"<item><clear>Both</clear></item>", "clear:both;"},
        {"<item><clear>Left</clear></item>", "clear:left;"},
    };
    for (const auto& [xml, expected] : cases) {
        XmlDocument doc = Parse(xml);
        EXPECT_EQ(Utility::ClearStyle(doc.Root()), expected) << xml;
    }
}

TEST(SiteItemProcedures, PathsBelowTheInputFolder) {
    const std::string input = "/home/ann/Site-i/";
    // The folder is compared without regard to case, but the rest of the path keeps its own. A
    // path outside the folder, or shorter than it, gives an empty string, while an empty folder
    // leaves the path whole.
    EXPECT_EQ(Utility::PathBelowInputFolder("/home/ann/site-I/pics/a.jpg", input), "pics/a.jpg");
    EXPECT_EQ(Utility::PathBelowInputFolder("/home/bob/a.jpg", input), "");
    EXPECT_EQ(Utility::PathBelowInputFolder("/home", input), "");
    EXPECT_EQ(Utility::PathBelowInputFolder("/any/where.jpg", ""), "/any/where.jpg");

    // Backslashes become slashes in the result. Unlike PathBelowInputFolder, a file outside the
    // folder still gives its bare name.
    EXPECT_EQ(Utility::RelativeURL("C:\\Site-i\\Pics\\Öland.jpg", "c:\\site-i\\"),
              "Pics/Öland.jpg");
    EXPECT_EQ(Utility::RelativeURL("D:\\Other\\photo.png", "C:\\Site-i\\"), "photo.png");
}

TEST(SiteItemProcedures, DescribePropertyNode) {
    XmlDocument doc = Parse("<values><s><n>Person Entry</n><p><n>Sections</n>"
                            "<item id='a'><title>BMDB First</title></item>"
                            "<item id='b'><x/></item></p></s>"
                            "<loose><item id='c'><title>Orphan</title></item></loose></values>");
    XmlNode root = doc.Root();
    // Item a has a title, so the text is the property name, the word entry and the title. Item b
    // has none and gets the word property, with the blank after it kept.
    EXPECT_EQ(Utility::DescribePropertyNode(root.SelectSingleNode("//item[@id='a']")),
              "Sections entry BMDB First");
    EXPECT_EQ(Utility::DescribePropertyNode(root.SelectSingleNode("//item[@id='b']")),
              "Sections property ");
    // No property above it: the top element's name and the title.
    EXPECT_EQ(Utility::DescribePropertyNode(root.SelectSingleNode("//item[@id='c']")),
              "valuesOrphan");
}

TEST(SiteItemProcedures, Legends) {
    const std::vector<std::string> labels = {"Direct line", "Cousins"};
    const std::vector<std::string> classes = {"1", "2"};
    // Each box's class is the prefix joined directly to the entry's class, so box and 1 make box1.
    // Labels and classes are paired by position.
    EXPECT_EQ(Utility::LegendHTML("Fan", labels, classes, "box"),
              "<div class=\"legend legendFan\"><div class=\"box1 legendbox\">Direct line</div>"
              "<div class=\"box2 legendbox\">Cousins</div><div class=\"stretch\"></div></div>\r\n");

    XmlDocument chart = Parse("<item><accent><name>Emigrants</name><n>2</n></accent>"
                              "<accent><name></name><n>3</n></accent></item>");
    // Only Emigrants appears, since the second accent has no name. Its class ends in the accent's
    // own number, 2, not its place in the list.
    EXPECT_EQ(Utility::AccentLegendHTML<FakeAccents>(chart.Root(), "cbp accent", "Tree"),
              "<div class=\"legend legendTree\"><div class=\"cbp accent2 legendbox\">Emigrants"
              "</div><div class=\"stretch\"></div></div>\r\n");
    XmlDocument plain = Parse("<item/>");
    // Without named accents there is no legend at all, not an empty frame.
    EXPECT_EQ(Utility::AccentLegendHTML<FakeAccents>(plain.Root(), "cbp accent", "Tree"), "");
}

TEST(SiteItemProcedures, EventTypeFilter) {
    const FakeTagTypes types;
    // BMDB Only keeps groups 4, 5, 6 and 9, so type 40 drops out. In the Selected row the empty
    // name is skipped, but Unknown stays in the set as 0. All and an unknown filter give the same
    // empty set as a selection without names.
    const std::vector<std::pair<std::string, std::vector<int32_t>>> cases = {
        {"<item><event-filter>All</event-filter></item>", {}},
        {"<item><event-filter>Bogus</event-filter></item>", {}},
        {"<item><event-filter>BMDB Only</event-filter></item>", {10, 20, 30, 50}},
        {"<item><event-filter>Selected</event-filter><event-types><v>burial</v><v></v>"
         "<v>Unknown</v></event-types></item>",
         {50, 0}},
        // No filter setting means "selected"; with no names that is the empty set.
        {"<item/>", {}},
        {"<item><event-types><v>Birth</v></event-types></item>", {10}},
    };
    for (const auto& [xml, expected] : cases) {
        XmlDocument doc = Parse(xml);
        EXPECT_EQ(Values(Utility::GetEventTypeFilter(doc.Root(), types)), expected) << xml;
    }
}

TEST(SiteItemProcedures, ChildrenText) {
    // The three parts serve no child, one child and several. Text around the markers, such as the
    // full stop, is kept.
    const std::string text = "He had [CHILDREN:]no children;one child;several children[:CHILDREN].";
    EXPECT_EQ(Preferences::ResolveChildrenText(text, 0), "He had no children.");
    EXPECT_EQ(Preferences::ResolveChildrenText(text, 1), "He had one child.");
    EXPECT_EQ(Preferences::ResolveChildrenText(text, 5), "He had several children.");
    // Markers in any case; an escaped ";" does not split; the third part takes the rest.
    EXPECT_EQ(Preferences::ResolveChildrenText("[children:]a\\;b;c;d;e[:Children]!", 2), "d;e!");
    // The escaped semicolon keeps its backslash in the result.
    EXPECT_EQ(Preferences::ResolveChildrenText("[children:]a\\;b;c;d[:Children]", 0), "a\\;b");
    // Two parts stay whole, without the markers.
    EXPECT_EQ(Preferences::ResolveChildrenText("x [CHILDREN:]none;some[:CHILDREN] y", 1),
              "x none;some y");
    EXPECT_EQ(Preferences::ResolveChildrenText("no markers", 1), "no markers");
    // The closing marker stands before the opening one, so there is no block to resolve and the
    // text comes back unchanged.
    EXPECT_EQ(Preferences::ResolveChildrenText("[:CHILDREN] before [CHILDREN:]", 1),
              "[:CHILDREN] before [CHILDREN:]");
}
