#pragma once

// Whole-site builds with chart items: the pedigree project (tests/fixtures/pedigree.tmgdesc:
// cousins who married, a parent loop, names and dates) or the family project, with chart items
// put first among the user items.
#include "tests/sitebuild/BuildFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ChartsSiteFixture {

inline const std::string ItemsMarker = "<p><n>Items</n><v/>";

// A chart item of the site file; children are its settings beyond the defaults.
inline std::string ChartItem(const std::string& id, const std::string& subtype,
                             const std::string& url, const std::string& subject,
                             const std::string& children = "", const std::string& title = "") {
    return "<item t=\"Chart\" st=\"" + subtype + "\" id=\"" + id + "\"><title>" +
           (title.empty() ? id + " of [P]" : title) + "</title><menu>None</menu><url>" + url +
           "</url><enabled>1</enabled>" + "<subjectid>" + subject +
           "</subjectid><box-width>150</box-width>" +
           "<box-height>40</box-height><connector-width>20</connector-width>" +
           "<connector-offset>10</connector-offset><legend-position>Bottom</legend-position>" +
           "<box-lifespan-option>Lifespan on second line</box-lifespan-option>" +
           "<box-lifespan-format>(date - date)</box-lifespan-format>" +
           "<box-date-format>yyyy</box-date-format>" + children + "</item>";
}

// The pedigree project as its description gives it.
inline TMGFixture::Project PedigreeProject() {
    return TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) +
                                       "/tests/fixtures/pedigree.tmgdesc");
}

// A site, not yet opened, over the pedigree project (cousins who married, a parent loop) or the
// family project, with items put first in the user items.
inline std::unique_ptr<BuildSite> SiteWithItems(const std::string& items, bool pedigree = true) {
    auto site = pedigree ? std::make_unique<BuildSite>(PedigreeProject(), "proj\\pedigree__.pjc")
                         : std::make_unique<BuildSite>();
    site->EditSdf({{ItemsMarker, ItemsMarker + items}});
    return site;
}

// A test that builds its own site with SiteWithItems.
class ChartsSite : public ::testing::Test {
protected:
    void Build(const std::string& items, bool pedigree = true) {
        site = SiteWithItems(items, pedigree);
        ASSERT_TRUE(site->Open()) << site->Out();
        outcome = site->Build().MakeSite(true, true);
        log = site->Log();
    }
    std::string Page(const std::string& name) const { return ReadText(site->Output() / name); }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(site->Output() / name);
    }

    std::unique_ptr<BuildSite> site;
    CQVBuild::Outcome outcome = CQVBuild::Outcome::NotStarted;
    std::string log;
};

// One site over the pedigree project (or the family project) with the chart items of all the
// tests of a suite, built once for it: Suite provides `static std::string Items()`, the items put
// first in the user items. Tests that read person pages, which list every chart a person is in,
// keep a site of their own.
template <typename Suite, bool OverPedigree = true>
class SharedChartsSite : public SharedBuiltSite<Suite> {
public:
    static std::unique_ptr<BuildSite> Prepare() {
        return SiteWithItems(Suite::Items(), OverPedigree);
    }

protected:
    std::string Page(const std::string& name) const { return ReadText(this->site.Output() / name); }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(this->site.Output() / name);
    }
    // What the log says from the making of the chart page name to the next chart.
    std::string ChartLog(const std::string& name) const {
        const std::string& log = this->log;
        const std::string making = "Making chart ";
        const std::size_t file = log.find(" (" + name + ".htm)");
        EXPECT_NE(file, std::string::npos) << name << "\n" << log;
        if (file == std::string::npos)
            return "";
        const std::size_t start = log.rfind(making, file);
        return log.substr(start, log.find(making, file) - start);
    }
};

} // namespace ChartsSiteFixture
