#include "tests/sitebuild/BuildFixture.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The family project with a position for Malmö (place 1); Lund (place 2) has none.
std::string FamilyWithPosition() {
    std::string text = AddRows(FamilyDescriptionText(), "PD", "8 | 55.605 13.0038 | 0\n");
    return AddRows(std::move(text), "PPV", "1 | 8 | 9 | 0\n");
}

// Every page of the build's output, one after the other.
std::string AllPages(const fs::path& folder) {
    std::string pages;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".htm")
            pages += ReadText(entry.path());
    return pages;
}

TEST(MapLinksPage, PersonPagesLinkPlacesWithAPositionToTheMapSites) {
    BuildSite site("proj\\family__.pjc", "1", FamilyWithPosition());
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed) << site.Out();
    const std::string pages = AllPages(site.Output());

    // The sample site asks for positions only and text links: one superscript per place
    // mention, the program's two map sites in it, no frame targets.
    const std::string open = "<sup class=\"msvlinks\"><a class=\"msvlink\" title=\"OpenStreetMap: ";
    const std::size_t first = pages.find(open);
    ASSERT_NE(first, std::string::npos) << site.Log();
    const std::string row = pages.substr(first, pages.find("</sup>", first) - first);
    EXPECT_NE(row.find("href=\"https://www.openstreetmap.org/"
                       "?mlat=55.605&mlon=13.0038#map=12/55.605/13.0038\">map</a>,<a "),
              std::string::npos)
        << row;
    EXPECT_NE(row.find("href=\"https://maps.google.com/maps?q=55.605,13.0038\">map</a>"),
              std::string::npos)
        << row;
    EXPECT_EQ(row.find("target="), std::string::npos) << row;

    // Every superscript belongs to Malmö (as a character reference on person pages, as text
    // in the timeline's labels); Lund, mentioned too, has no position and no links.
    int rows = 0;
    for (std::size_t at = pages.find("<sup class=\"msvlinks\">"); at != std::string::npos;
         at = pages.find("<sup class=\"msvlinks\">", at + 1), ++rows) {
        const std::string links = pages.substr(at, pages.find("</sup>", at) - at);
        EXPECT_TRUE(links.find("Malm&#246;") != std::string::npos ||
                    links.find("Malm\u00f6") != std::string::npos)
            << links;
    }
    EXPECT_GT(rows, 1);
    EXPECT_NE(pages.find("Lund"), std::string::npos);
}

} // namespace
