#include "pages/CQVImageMap.h"

#include "narrative/CTMGWitnessList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// People by reference number: 1 -> person 10, 2 -> person 20 (excluded, name shown), 3 ->
// person 30 (excluded, name shown only as a witness), 4 -> person 40 (excluded, hidden).
class ImageMapTest : public testing::Test {
protected:
    CQVImageMap Map(const std::string& tagClose = ">") {
        CQVImageMap::Services services;
        services.PerNoFromRefID = [](int32_t ref) { return ref <= 4 ? ref * 10 : 0; };
        services.IsExcluded = [](int32_t person) { return person == 0 || person >= 20; };
        services.ShowName = [this](int32_t person, int32_t context) {
            asked.emplace_back(person, context);
            return person == 20 || (person == 30 && context == 3);
        };
        services.PersonPage_HREF = [](int32_t person) {
            return "p1.htm#i" + std::to_string(person);
        };
        return CQVImageMap(std::move(services), tagClose);
    }
    std::vector<std::pair<int32_t, int32_t>> asked;
};

} // namespace

TEST_F(ImageMapTest, PersonHotSpotsLinkThePersonPage) {
    const std::string html = "<map name=\"x\">\r\n"
                             "<area shape=\"rect\" coords=\"1,2,3,4\" href=\" P#1 \" alt=\"Anna\">"
                             "text between\r\n"
                             "<area href=\"p#0\" coords=\"5\"><area href=\"p#\" alt=\"none\">"
                             "<area href=\"other.htm\" shape=\"circle\">"
                             "</map><area href=\"after.htm\">";
    EXPECT_EQ(Map().Exh_ImageMap(html, "lund", nullptr),
              "<map name=\"lund\">\r\n"
              "<area href=\"p1.htm#i10\" alt=\"Anna\" shape=\"rect\" coords=\"1,2,3,4\">\r\n"
              "<area href=\"p#0\" alt=\"\" coords=\"5\">\r\n"
              "<area href=\"p#\" alt=\"none\">\r\n"
              "<area href=\"other.htm\" alt=\"\" shape=\"circle\">\r\n"
              "</map>\r\n");
}

TEST_F(ImageMapTest, ExcludedPeopleLoseTheirLinkOrTheirHotSpot) {
    const std::string html = "<map name=\"m\"><area href=\"p#2\" alt=\"B\" shape=\"rect\" "
                             "coords=\"1,1,2,2\"><area href=\"p#4\" alt=\"D\"><area href=\"p#9\">"
                             "</map>";
    EXPECT_EQ(
        Map().Exh_ImageMap(html, "m", nullptr),
        "<map name=\"m\">\r\n<area alt=\"B\" shape=\"rect\" coords=\"1,1,2,2\">\r\n</map>\r\n");
    // Reference 9 has no person: person 0 is excluded and not shown.
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{20, 0}, {40, 0}, {0, 0}}));
}

TEST_F(ImageMapTest, WitnessesOfTheEventAreJudgedAsWitnesses) {
    CTMGWitnessList witnesses;
    witnesses.AddPerson(30, "WITNESS", true);
    witnesses.AddPerson(20, "GROOM", false);
    const std::string html = "<map name=\"m\"><area href=\"p#3\" alt=\"C\"><area href=\"p#2\">"
                             "</map>";
    EXPECT_EQ(Map().Exh_ImageMap(html, "m", &witnesses),
              "<map name=\"m\">\r\n<area alt=\"C\">\r\n<area alt=\"\">\r\n</map>\r\n");
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{30, 3}, {20, 0}}));
    // Without the event's list the same witness is a principal, and hidden.
    asked.clear();
    EXPECT_EQ(Map().Exh_ImageMap(html, "m", nullptr),
              "<map name=\"m\">\r\n<area alt=\"\">\r\n</map>\r\n");
}

// Regression: a hot spot kept every attribute the description gave it, "javascript:" links
// and "on..." handlers among them, so a project could run script on the site's pages. Values
// are escaped, an href is kept when it is relative or a web address (read as a browser reads
// it), and attributes that run script, style the page or load an address are dropped.
// A later regression: every other attribute was dropped with them, "target" too, so a hot spot
// meant to open its page in a new window no longer did.
TEST_F(ImageMapTest, HotSpotsKeepTheirAttributesButNoScriptStyleOrLoadedAddress) {
    const std::string html =
        "<map name=\"m\"><AREA HREF=\"a.htm?x=1&y='2'\" Target=_blank TITLE='say \"hi\"' "
        "onclick\"=\"x\" onmouseover=\"steal()\" style=\"x\" data-x:y_z=1 shape=\"\" "
        "ping=\"http://t.example/\" Data-Group=\"kin\" aria-label=Anna title=again /></map>";
    EXPECT_EQ(Map("/>").Exh_ImageMap(html, "a\"b", nullptr),
              "<map name=\"a&quot;b\">\r\n"
              "<area href=\"a.htm?x=1&amp;y='2'\" alt=\"\" target=\"_blank\" "
              "title=\"say &quot;hi&quot;\" data-group=\"kin\" aria-label=\"Anna\"/>\r\n"
              "</map>\r\n");
    const struct {
        const char* attribute;
        bool kept;
    } names[] = {
        {"target", true},
        {"title", true},
        {"id", true},
        {"class", true},
        {"rel", true},
        {"tabindex", true},
        {"nohref", true},
        {"data-person-id", true},
        {"aria-describedby", true},
        {"onfocus", false},
        {"style", false},
        {"ping", false},
        {"src", false},
        {"formaction", false},
        {"xlink:href", false},
        {"data-", false},
        {"data-a:b", false},
        {"xmlns", false},
    };
    for (const auto& n : names) {
        const std::string out = Map().Exh_ImageMap(
            "<map name=m><area " + std::string(n.attribute) + "=\"v\"></map>", "m", nullptr);
        EXPECT_EQ(out.find(" " + std::string(n.attribute) + "=\"v\"") != std::string::npos, n.kept)
            << n.attribute << "\n"
            << out;
    }
    const struct {
        const char* href;
        const char* written; // "" when the hot spot keeps no link
    } cases[] = {
        {"http://example.org/a?b=1", "http://example.org/a?b=1"},
        {"HTTPS://example.org/", "HTTPS://example.org/"},
        {"../g0/p1.htm#i2", "../g0/p1.htm#i2"},
        {"page.htm?next=javascript:x", "page.htm?next=javascript:x"},
        {"a&amp;b.htm", "a&amp;b.htm"},
        {"javascript:alert(1)", ""},
        {"JaVaScRiPt:alert(1)", ""},
        {" \x01javascript:alert(1)", ""},
        {"java\tscript:alert(1)", ""},
        {"java&#x09;script:alert(1)", ""},
        {"&#106;avascript:alert(1)", ""},
        {"javascript&#58;alert(1)", ""},
        {"data:text/html,<script>x</script>", ""},
        {"vbscript:x", ""},
        // A reference a browser reads but this reader does not is written as text.
        {"javascript&colon;alert(1)", "javascript&amp;colon;alert(1)"},
    };
    for (const auto& c : cases) {
        const std::string out = Map().Exh_ImageMap(
            "<map name=m><area href=\"" + std::string(c.href) + "\" alt=x></map>", "m", nullptr);
        const std::string expected =
            *c.written ? "<area href=\"" + std::string(c.written) + "\" alt=\"x\">"
                       : std::string("<area alt=\"x\">");
        EXPECT_NE(out.find(expected), std::string::npos) << c.href << "\n" << out;
    }
}

TEST_F(ImageMapTest, TextWithoutAMapGivesNothing) {
    for (const char* html :
         {"", "<area href=\"p#1\">", "</map><div>no map</div>", "<!-- <map name=\"x\"> --><area>"})
        EXPECT_EQ(Map().Exh_ImageMap(html, "m", nullptr), "") << html;
    // A map without hot spots is still a map.
    EXPECT_EQ(Map().Exh_ImageMap("<map name=x>", "m", nullptr), "<map name=\"m\">\r\n</map>\r\n");
}
