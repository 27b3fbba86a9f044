#include "sitedef/CQVDFile.h"
#include "tests/support/ScratchFolder.h"
#include "tools/narrate/CQVNarrator.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReplaceValue(std::string text, const std::string& property, const std::string& value) {
    const std::string open = "<p><n>" + property + "</n>";
    const std::size_t at = text.find(open);
    const std::size_t end = text.find("</p>", at);
    text.replace(at + open.size(), end - at - open.size(), "<v>" + value + "</v>");
    return text;
}

// A fixture project and the sample site file pointing at it, in a scratch folder, opened by
// the narrator with the given site settings.
class NarratedSite {
public:
    NarratedSite(const std::string& fixture,
                 std::initializer_list<std::pair<const char*, const char*>> settings = {}) {
        const fs::path pjc = TMGFixture::WriteProject(
            TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) + "/tests/fixtures/" + fixture +
                                        ".tmgdesc"),
            (m_scratch.Path() / "proj").string());
        std::string sdf = ReadText(fs::path(QV_SOURCE_DIR) / "examples" / "sample.sdf");
        sdf = ReplaceValue(sdf, "Database", "proj\\" + pjc.filename().string());
        sdf = ReplaceValue(sdf, "DSID", "1");
        std::ofstream(m_scratch.Path() / "site.sdf", std::ios::binary) << sdf;
        Opened = Narrator.OpenSite(m_scratch.Path() / "site.sdf");
        for (const auto& [name, value] : settings)
            Narrator.Site().SetValue(name, value);
        Opened = Opened && Narrator.OpenProject();
    }

    ScratchFolder m_scratch;
    std::ostringstream Messages;
    CQVNarrator Narrator{fs::path(QV_SOURCE_DIR) / "data", Messages};
    bool Opened = false;
};

void ExpectGolden(CQVNarrator& narrator, int32_t person, const std::string& name) {
    const fs::path golden = fs::path(QV_SOURCE_DIR) / "tests" / "tools" / "golden" / name;
    const std::string text = narrator.PersonNarrative(person);
    if (std::getenv("QV_WRITE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, ReadText(golden)) << name;
}

TEST(Narrator, FamilyPeopleReadAsTheirPagesWould) {
    NarratedSite site("family");
    ASSERT_TRUE(site.Opened) << site.Messages.str();
    for (int32_t person : {1, 2, 5, 7})
        ExpectGolden(site.Narrator, person, "family-" + std::to_string(person) + ".txt");
    EXPECT_GT(site.Narrator.SentenceCount(), 0);
    // A number that holds nobody gives nothing.
    EXPECT_EQ(site.Narrator.PersonNarrative(0), "");
    EXPECT_EQ(site.Narrator.PersonNarrative(site.Narrator.HighPerson() + 1), "");
}

TEST(Narrator, PrivacyProjectReadsAsTheFilterAllows) {
    NarratedSite site("privacy", {{"People.Exclude Living", "0"},
                                  {"People.Limit Details for Living People", "1"}});
    ASSERT_TRUE(site.Opened) << site.Messages.str();
    std::string all;
    for (int32_t person = 1; person <= site.Narrator.HighPerson(); ++person)
        all += site.Narrator.PersonNarrative(person);
    const fs::path golden =
        fs::path(QV_SOURCE_DIR) / "tests" / "tools" / "golden" / "privacy-all.txt";
    if (std::getenv("QV_WRITE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << all;
    EXPECT_EQ(all, ReadText(golden));
    // Carl, Dora and Gun are living: their details are limited. Neither their names nor the
    // dates of their events (Carl's birth in 1940, Carl and Dora's marriage in 1965, Gun's
    // birth in 1970) may reach another person's sentences: not those of Frans, who witnessed
    // all three, nor those of Anders, the father recorded as a witness of Carl's birth.
    for (const char* hidden : {"Carl", "Dora", "Gun", "1940", "1965", "1970"})
        EXPECT_EQ(all.find(hidden), std::string::npos) << hidden;
    EXPECT_NE(all.find("Person 6 (ID 9)\n"), std::string::npos);
}

} // namespace
