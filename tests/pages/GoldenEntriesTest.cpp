#include "tests/pages/SectionsTestSupport.h"
#include "tests/sitebuild/BuildFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace fs = std::filesystem;

// Whole person entries of one build of the family project, each compared with a reviewed
// golden file in tests/pages/golden/entries (rewritten when QV_UPDATE_GOLDEN is set).

namespace {

// The family project with birth, marriage and death roles for parents, children and spouses,
// and with Tora (30), daughter of Nils and Märta: born "between 1940 and 1941", a teacher
// "circa 1960", married to Per Ek (21) in 1962 and dead in 1975, before her father.
std::string GoldenDescription() {
    std::string text = FamilyDescriptionText();
    // Roles named as the site's virtual witness events name them, with their sentences. The
    // role names lead the tag type's memo.
    const std::string parents = "[LABELS:][RL=00001][L=ENGLISH]Principal[RL=00002][L=ENGLISH]"
                                "Witness[RL=00003][L=ENGLISH]Father[RL=00004][L=ENGLISH]Mother";
    text = ReplaceOnce(text, "Birth | Birth | born | 0 | ",
                       "Birth | Birth | born | 0 | " + parents + "[:LABELS]");
    text = ReplaceOnce(text, "witnessed the birth of [P]\n",
                       "witnessed the birth of [P][R=00003][W] became the father of [P] <[D]>"
                       "[R=00004][W] became the mother of [P] <[D]>\n");
    text = ReplaceOnce(text, "Marriage | Marr | married | 0 | ",
                       "Marriage | Marr | married | 0 | " + parents + "[:LABELS]");
    text = ReplaceOnce(text, "witnessed the marriage of [P]\n",
                       "witnessed the marriage of [P][R=00003][W] saw [P] marry [PO] <[D]>"
                       "[R=00004][W] saw [P] marry [PO] <[D]>\n");
    text = ReplaceOnce(text, "Death | Death | died | 0 | ",
                       "Death | Death | died | 0 | " + parents +
                           "[RL=00005][L=ENGLISH]Son[RL=00006][L=ENGLISH]Daughter[RL=00007]"
                           "[L=ENGLISH]Husband[RL=00008][L=ENGLISH]Wife[:LABELS]");
    text = ReplaceOnce(text, "witnessed the death of [P]\n",
                       "witnessed the death of [P][R=00003][W] lost a child, [P], <[D]>"
                       "[R=00004][W] lost a child, [P], <[D]>[R=00005][W] lost a parent, [P], "
                       "<[D]>[R=00006][W] lost a parent, [P], <[D]>[R=00007][W] lost a spouse, "
                       "[P], <[D]>[R=00008][W] lost a spouse, [P], <[D]>\n");
    text = AddRows(text, "$",
                   "30 | 30 | 10 | 16 | F | N | 119400000051941000000 | 119750312030000000000 | 1 "
                   "| N | | 0 | 0 | 20240101\n");
    text = AddRows(text, "N",
                   "31 | 30 | 8 | T | 1 | 1 | | | Öberg, Tora | Tora Öberg | Öberg, Tora | \n");
    text = AddRows(text, "ND", "40 | Tora | 0\n");
    text = AddRows(text, "NPV", "31 | 40 | 3 | 0\n31 | 2 | 5 | 0\n");
    text = AddRows(text, "G",
                   "59 | 1 | 30 | 0 | 119400000051941000000 | 119400000051941000000 | 2 | 1 | \n"
                   "60 | 9 | 30 | 0 | 119600000020000000000 | 119600000020000000000 | 2 | 1 | "
                   "Teacher\n"
                   "61 | 2 | 30 | 0 | 119750312030000000000 | 119750312030000000000 | 3 | 1 | \n"
                   "62 | 3 | 21 | 30 | 119620615030000000000 | 119620615030000000000 | 2 | 1 | \n");
    text = AddRows(text, "E",
                   "30 | 59 | 00001 | T | 1 | 0 | 1 | \n30 | 60 | 00001 | T | 1 | 0 | 1 | \n"
                   "30 | 61 | 00001 | T | 1 | 0 | 1 | \n21 | 62 | 00001 | T | 1 | 0 | 1 | \n"
                   "30 | 62 | 00001 | T | 2 | 0 | 1 | \n");
    text = AddRows(text, "F", "33 | 30 | 10 | 6 | T | 1 | \n34 | 30 | 16 | 7 | T | 1 | \n");
    return text;
}

// The sample site's edits: one page of people; an emigration event for everyone flagged as
// emigrant; every virtual witness event; relationships to Johan (1) and to Sven (7), who shares no
// ancestor with the Öberg children; the text, clear, last-edited, reference and flag sections.
std::map<std::string, std::string> GoldenSiteEdits() {
    const std::string flagEvent =
        "<item t=\"Flag Event\" id=\"fe1\"><title>Emigrants</title><enabled>1</enabled>"
        "<flag-label>Emigrant</flag-label><flag-include>1</flag-include>"
        "<flag-values>Y</flag-values><label>Emigration</label><role/>"
        "<memo>flag [:FLAG-VALUE:]</memo><sentence>[P] emigrated to America &lt;[D]&gt;</sentence>"
        "<date>119130000030000000000</date><sort-date>119130000030000000000</sort-date></item>";
    std::map<std::string, std::string> edits = {
        // Only the first page's entries are dumped: everyone goes on it.
        {"<n>People per Page</n><v>10</v>", "<n>People per Page</n><v>100</v>"},
        {"<n>Flag Events</n><v/>", "<n>Flag Events</n><v/>" + flagEvent},
        {"<subject-ids>1</subject-ids>", "<subject-ids>1; 7</subject-ids>"},
        {"<title>Literal - Person Top</title><enabled>0</enabled></item>",
         "<title>Literal - Person Top</title><enabled>1</enabled>"
         "<text>&lt;b&gt;ID &lt;%= Person.Ref_ID %&gt;&lt;/b&gt;</text></item>"
         "<item t=\"Person Section\" st=\"clr\" id=\"ps30\"><title>Clear</title>"
         "<enabled>1</enabled><clear>Both</clear></item>"},
        {"<title>Last Edited Date</title><enabled>0</enabled>",
         "<title>Last Edited Date</title><enabled>1</enabled>"},
        {"<title>Reference Field</title><enabled>0</enabled>",
         "<title>Reference Field</title><enabled>1</enabled>"},
        {"<title>Custom Flags</title><enabled>0</enabled>",
         "<title>Custom Flags</title><enabled>1</enabled>"},
    };
    for (const char* witnesses : {"Birth of Child", "Marriage of Child", "Death of Child",
                                  "Death of Parent", "Death of Spouse"}) {
        const std::string start = "<s><n>" + std::string(witnesses) + "</n><p><n>Enabled</n>";
        edits[start + "<v>0</v>"] = start + "<v>1</v>";
    }
    return edits;
}

// Every "ppe" element of the first page's person-entry dump, by its subject's person number
// (the subject's "pref" is the entry's first without a "p" attribute).
std::map<int32_t, std::string> EntriesByPerson(const std::string& xml) {
    std::map<int32_t, std::string> entries;
    for (size_t at = xml.find("<ppe>"); at != std::string::npos; at = xml.find("<ppe>", at + 1)) {
        const size_t end = xml.find("</ppe>", at);
        if (end == std::string::npos)
            break;
        const std::string entry = xml.substr(at, end + 6 - at);
        const std::string subject = "<pref id=\"";
        const size_t ref = entry.find(subject);
        if (ref != std::string::npos)
            entries[std::stoi(entry.substr(ref + subject.size()))] = entry + "\r\n";
    }
    return entries;
}

} // namespace

TEST(GoldenEntries, ChosenPeopleMatchTheirReviewedEntries) {
    BuildSite site("proj2\\family__.pjc");
    TMGFixture::WriteProject(TMGFixture::ParseDescription(GoldenDescription(), "golden"),
                             (site.Folder() / "proj2").string());
    site.EditSdf(GoldenSiteEdits());
    ASSERT_TRUE(site.Open()) << site.Out();
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed)
        << site.Out() << site.Log();
    EXPECT_EQ(site.Build().LogErrors(), 0) << site.Log();

    const std::map<int32_t, std::string> entries =
        EntriesByPerson(ReadText(site.Input() / "p1.xml"));
    // Besides the golden text, what each entry is chosen to show.
    const struct {
        int32_t perNo;
        const char* file;
        std::vector<std::string> shows, hides;
    } people[] = {
        {5,
         "erik-two-families-flag-event.xml",
         {"<pref p=\"1\" id=\"8\">", "<pref p=\"1\" id=\"9\">", "emigrated to America in 1913"},
         {}},
        // Karl is related to Johan; Sven, who shares no ancestor with him, gives no sentence.
        {3,
         "karl-witness-relationships.xml",
         {"was the best man", "is the son of <a href=\"#i1\">"},
         {"href=\"#i7\""}},
        // Living and limited: no lifespan and no date of her own or of her living mother.
        {22, "lena-living-limited.xml", {"<pref id=\"22\""}, {"1945", "1918", "May"}},
        {30, "tora-irregular-dates.xml", {"born between 1940 and 1941", "circa 1960"}, {}},
        {10,
         "nils-virtual-witnesses.xml",
         {"became the father of", "marry", "lost a child"},
         {"1935", "1938"}},
    };
    for (const auto& person : people) {
        SCOPED_TRACE(person.file);
        auto found = entries.find(person.perNo);
        ASSERT_NE(found, entries.end()) << person.perNo;
        const std::string& entry = found->second;
        ExpectValidPersonEntry("<page>\r\n" + entry + "</page>\r\n");
        for (const std::string& part : person.shows)
            EXPECT_NE(entry.find(part), std::string::npos) << part;
        for (const std::string& part : person.hides)
            EXPECT_EQ(entry.find(part), std::string::npos) << part;
        ExpectGolden(entry, fs::path("entries") / person.file);
    }
}
