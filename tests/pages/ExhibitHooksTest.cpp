#include "tests/sitebuild/BuildFixture.h"

#include "foundation/CFileChoice.h"
#include "foundation/CSetLongSequence.h"
#include "foundation/CStringBuilder.h"
#include "foundation/ProgramIniSettings.h"
#include "pages/IExhibitEntries.h"
#include "sitebuild/BuildParts.h"
#include "tmg/CTMGExtExhibitLoader.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An exhibit writer that leaves a marker wherever exhibits are asked for: "xm" elements in the
// person entry (asXML), else the text "[xm k=<owner kind> n=<owner or exhibits> w=<witness>]".
class MarkerExhibits : public IExhibitEntries {
public:
    // One request as the build made it. Owner is text because it holds either a single record
    // number or a comma-separated list of exhibit numbers.
    struct Call {
        int32_t Kind;
        std::string Owner;
        bool ForWitness, AsXML;
    };
    std::string Exhibits_GetForEntry(int32_t kind, int32_t owner, bool forWitness,
                                     bool asXML) override {
        return Mark({kind, std::to_string(owner), forWitness, asXML});
    }
    std::string Exhibits_Markup(int32_t kind, const CSetLongSequence& exhibits, bool forWitness,
                                bool asXML) override {
        std::string list;
        // The comma goes before every number but the first: exhibits 4 and 7 give "4,7", and an
        // empty set gives an empty string.
        for (int32_t i = 0; i < exhibits.Count(); ++i)
            list += (i ? "," : "") + std::to_string(exhibits.Item(i));
        return Mark({kind, list, forWitness, asXML});
    }
    // Copies the calls of one owner kind in the order they were made. The result is empty when
    // there were none, and a loop over it then checks nothing.
    std::vector<Call> CallsOf(int32_t kind) const {
        std::vector<Call> calls;
        for (const Call& call : Calls)
            if (call.Kind == kind)
                calls.push_back(call);
        return calls;
    }

    std::vector<Call> Calls;
    // Not owned. It is null until the hook of MarkIntoEntries runs, and must be set before a call
    // with asXML arrives.
    CStringBuilder* Entry = nullptr;

private:
    // Records the call first, whichever form is wanted. Kind 2, owner 45 and no witness give "[xm
    // k=2 n=45 w=0]" in the text form.
    std::string Mark(const Call& call) {
        Calls.push_back(call);
        const std::string k = std::to_string(call.Kind), w = call.ForWitness ? "1" : "0";
        if (!call.AsXML)
            return "[xm k=" + k + " n=" + call.Owner + " w=" + w + "]";
        // The XML form goes straight into the entry at its current position, so the element's
        // place among its siblings shows when the build asked. The empty return leaves the caller
        // no text to add.
        Entry->Element("xm", "", "k=\"" + k + "\" n=\"" + call.Owner + "\" w=\"" + w + "\"");
        return {};
    }
};

// The markers as the build's exhibit writer, given to the site before it opens; they write
// into the person entry's XML from the build's first step on.
std::shared_ptr<MarkerExhibits> UseMarkers(BuildSite& site) {
    auto markers = std::make_shared<MarkerExhibits>();
    site.ExhibitEntries = markers;
    return markers;
}

// Call this after the site is opened and before it is made, since it wraps a step the build
// already has.
void MarkIntoEntries(CQVBuild& build, const std::shared_ptr<MarkerExhibits>& markers) {
    // The style sheets are the first step of every web site.
    const BuildStep first = BuildStep::StyleSheets;
    // The present step is captured while the arguments are evaluated, before SetStep replaces it,
    // so it can still run afterwards. The lambda holds its own shared pointer, which keeps the
    // markers alive as long as the step.
    build.SetStep(first, [markers, step = build.GetStep(first)](CQVBuild& b) {
        markers->Entry = b.Parts()->PageText.get();
        if (step)
            step(b);
    });
}

// The text (or, with names, the element name) of each node an XPath expression selects.
std::vector<std::string> Select(const std::string& xml, const std::string& expression,
                                bool names = false) {
    std::vector<std::string> found;
    // NONET keeps the parser from fetching anything over the network. A document that does not
    // parse gives null, which fails the test and returns an empty list.
    xmlDocPtr doc =
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "p.xml", nullptr, XML_PARSE_NONET);
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return found;
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    xmlXPathObjectPtr result =
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context);
    // An invalid expression gives no result, and one that is not a node set or selects nothing may
    // have no node table; both leave the list empty.
    if (result && result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr node = result->nodesetval->nodeTab[i];
            if (names) {
                found.emplace_back(reinterpret_cast<const char*>(node->name));
                continue;
            }
            // For an attribute node the content is its value, which lets expressions ending in
            // "/@n" work. The returned string is a copy that must be freed here.
            xmlChar* text = xmlNodeGetContent(node);
            found.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            xmlFree(text);
        }
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return found;
}

// A custom person index of Johan Öberg's events.
std::string PersonIndex(const std::string& id, const std::string& values) {
    // The id also serves as the page's url, so "with" becomes with.htm. The extra values are
    // placed inside the item, after the subject.
    return "<item t=\"Custom Index\" st=\"2\" id=\"" + id + "\"><title>Index " + id +
           "</title><url>" + id + "</url><enabled>1</enabled><subjectid>1</subjectid>" + values +
           "</item>";
}

// The family site with the markers as its exhibit writer: Malmö has a comment, so the place
// index gives it an information page, and the Home page holds a custom person index with event
// exhibits and one without. Built once for the tests that only read it; the markers keep every
// call of the build.
class ExhibitHooksSite : public SharedBuiltSite<ExhibitHooksSite> {
public:
    static std::unique_ptr<BuildSite> Prepare() {
        std::string project = FamilyDescriptionText();
        const std::string row = "1 | 2 | Malmö | | 1";
        // If the fixture's row for Malmö ever changes, find returns npos and replace throws, so
        // the setup cannot go on silently without the comment.
        project.replace(project.find(row), row.size(), "1 | 2 | Malmö | Port town | 1");
        auto site = std::make_unique<BuildSite>("proj\\family__.pjc", "1", project);
        // The first replacement repeats the text it looks for, so the place index is added after
        // it and nothing is lost.
        site->EditSdf(
            {{"<n>Items</n><v/>",
              "<n>Items</n><v/><item t=\"Place Index\" id=\"ui90\"><title>Places</title>"
              "<enabled>1</enabled><url>places</url><menu>MenuBar</menu><image>places</image>"
              "<l2>1</l2><l4>1</l4><l5>1</l5><master-format>By Places</master-format>"
              "<show-info>1</show-info></item>"},
             {HomeEnd, "<page-set>Main Page</page-set>" +
                           PersonIndex("with", "<exhibits>1</exhibits>") +
                           PersonIndex("without", "") + "</item>"}});
        s_markers = UseMarkers(*site);
        return site;
    }
    static void BeforeBuild(BuildSite& opened) { MarkIntoEntries(opened.Build(), s_markers); }
    // This hides the base class's function of the same name, so that one has to be called
    // explicitly. The static reference to the markers is dropped after it.
    static void TearDownTestSuite() {
        SharedBuiltSite<ExhibitHooksSite>::TearDownTestSuite();
        s_markers.reset();
    }

protected:
    // A fatal failure in SetUp skips the test body, so no test reads the pages of a build that did
    // not complete.
    void SetUp() override { ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log; }
    std::string EntryXml() const { return ReadText(site.Input() / "p1.xml"); }

    // Static because Prepare and BeforeBuild run without a fixture object; the member below gives
    // each test the same recorder, not a copy of its calls.
    static inline std::shared_ptr<MarkerExhibits> s_markers;
    std::shared_ptr<MarkerExhibits> markers = s_markers;
};

} // namespace

TEST_F(ExhibitHooksSite, PersonEntriesHoldTheirOwnAndTheirFootnotesExhibits) {
    const std::string xml = EntryXml();
    // Each subject's exhibits follow the name and lifespan and come before parents and events.
    const auto entries = Select(xml, "/page/ppe");
    // With no entries the count comparisons below would hold as 0 equal to 0.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(Select(xml, "/page/ppe/xm[@k='1' and @w='0']").size(), entries.size());
    EXPECT_EQ(Select(xml, "/page/ppe/xm[@k='1']/preceding-sibling::pref").size(), entries.size());
    EXPECT_TRUE(Select(xml, "/page/ppe/xm[@k='1']/preceding-sibling::parent").empty());
    EXPECT_TRUE(Select(xml, "/page/ppe/xm[@k='1']/preceding-sibling::tag-groups").empty());
    EXPECT_EQ(Select(xml, "/page/ppe[1]/xm[@k='1']/@n"), std::vector<std::string>{"1"});
    for (const auto& call : markers->CallsOf(IExhibitEntries::OwnerPerson))
        EXPECT_TRUE(call.AsXML && !call.ForWitness);

    // A footnote with exhibits: its text, then the exhibits of its citation.
    const auto cited = Select(xml, "//cit[xm]");
    ASSERT_FALSE(cited.empty()) << xml;
    // The expected list has one "4" for each footnote with exhibits. As each of those has at least
    // one marker, equal totals mean exactly one apiece.
    EXPECT_EQ(Select(xml, "//cit/xm/@k"), std::vector<std::string>(cited.size(), "4"));
    EXPECT_FALSE(Select(xml, "//cit[xm]/text()[following-sibling::xm]").empty());
    // Blank text after the marker is allowed: normalize-space() turns it into an empty string,
    // which counts as false.
    EXPECT_TRUE(Select(xml, "//cit[xm]/xm[following-sibling::text()[normalize-space()]]").empty());
    for (const auto& call : markers->CallsOf(IExhibitEntries::OwnerCitation))
        EXPECT_TRUE(call.AsXML && !call.ForWitness);
}

TEST_F(ExhibitHooksSite, EventExhibitsFollowNarrativeSentences) {
    const std::string xml = EntryXml();
    // Johan's marriage (event 45) has its exhibits right after its sentence.
    const auto sentences = Select(xml, "/page/ppe[1]//tag/v[@t='sentence']");
    // Ending with the marker means it lies inside the sentence's own value, with nothing after it.
    bool found = false;
    for (const std::string& sentence : sentences)
        found = found || sentence.ends_with("[xm k=2 n=45 w=0]");
    EXPECT_TRUE(found) << xml;
    const auto events = markers->CallsOf(IExhibitEntries::OwnerEvent);
    ASSERT_FALSE(events.empty());
    for (const auto& call : events)
        EXPECT_FALSE(call.AsXML);
    // In the narrative form the markers are text within the sentence, so no tag may have an xm
    // element as a child.
    EXPECT_TRUE(Select(xml, "//tag/xm").empty());
}

// The field form changes every person entry, so it has a site of its own.
TEST(ExhibitHooks, EventExhibitsCloseTheirTagInTheFieldForm) {
    BuildSite site;
    site.EditSdf({{Setting("Detail Format", "Narrative"), Setting("Detail Format", "Field List")},
                  {Setting("Format", "Standard"), Setting("Format", "Compact")}});
    auto markers = UseMarkers(site);
    ASSERT_TRUE(site.Open()) << site.Out();
    MarkIntoEntries(site.Build(), markers);
    ASSERT_EQ(site.Build().MakeSite(true, true), CQVBuild::Outcome::Completed)
        << site.Out() << site.Log();
    const std::string xml = ReadText(site.Input() / "p1.xml");
    // Selecting names shows which element comes last in the tag of event 45. The single-item list
    // also requires that exactly one tag of the first entry has that marker.
    EXPECT_EQ(Select(xml, "/page/ppe[1]//tag[xm/@n='45']/*[last()]", true),
              std::vector<std::string>{"xm"})
        << xml;
    // A witness's event asks for the exhibits as seen by a witness.
    EXPECT_EQ(Select(xml, "//tag[@w='1' and xm]").size(),
              Select(xml, "//tag[@w='1']/xm[@w='1']").size());
    for (const auto& call : markers->CallsOf(IExhibitEntries::OwnerEvent))
        EXPECT_TRUE(call.AsXML);
}

TEST_F(ExhibitHooksSite, SourcePagesListEachSourcesExhibits) {
    const std::string page = Content(site.Output() / "s1.htm");
    // The closing list item directly after the marker shows that the exhibits end the source's
    // entry.
    EXPECT_TRUE(Contains(page, "[xm k=3 n=1 w=0]</li>")) << page;
    for (const auto& call : markers->CallsOf(IExhibitEntries::OwnerSource))
        EXPECT_FALSE(call.AsXML || call.ForWitness);
}

TEST_F(ExhibitHooksSite, PlaceInformationPagesShowThePlacesExhibits) {
    const std::string page = Content(site.Output() / "pi2.htm");
    // "Port town" is the comment that Prepare gave to Malmö; the marker must follow its paragraph
    // directly.
    EXPECT_TRUE(Contains(page, "Port town</p>[xm k=6 n=1 w=0]")) << page;
}

TEST_F(ExhibitHooksSite, CustomPersonIndexShowsEventExhibitsOnlyWhenAsked) {
    const std::string with = Content(site.Output() / "with.htm");
    const std::string without = Content(site.Output() / "without.htm");
    EXPECT_TRUE(Contains(with, " [xm k=2 n=45 w=0]\r\n")) << with;
    // Looking for just the start of a marker rules out exhibits of every owner kind on this page.
    EXPECT_FALSE(Contains(without, "[xm")) << without;
}

TEST(ExhibitDrives, QuorvelIniMapsDrivesTheUsersCopyWinning) {
    ScratchFolder scratch;
    scratch.Write("program/quorvel.ini", "[Drives]\r\nC=/from/program\r\nd=\"/d\"\r\n");
    scratch.Write("user/quorvel.ini", "[Drives]\r\nC=/from/user\r\n");
    CFileChoice ini = CFileChoice::ProgramIni((scratch.Path() / "program").string(),
                                              (scratch.Path() / "user").string() + "/");
    ProgramIniSettings settings;
    settings.Drives_Load(ini);
    CQVBuild::Environment environment;
    environment.TakeProgramIni(settings);
    // C is in both files and takes the user's value; d is only in the program's file and is kept.
    // The keys come out in lower case and the quotes around "/d" are gone.
    EXPECT_EQ(environment.Drives, (PathResolver::DriveMap{{'c', "/from/user"}, {'d', "/d"}}));
}

TEST(ExhibitDrives, TheBuildsExhibitLoaderFindsFilesOnMappedDrives) {
    // The picture is written in both rounds, so the drive mapping alone decides whether it is
    // found.
    for (const bool mapped : {true, false}) {
        BuildSite site;
        site.Write("drive-c/Family/Pictures/wedding.jpg", "picture");
        if (mapped)
            site.Drives = {{'c', site.Folder() / "drive-c"}};
        ASSERT_TRUE(site.Open()) << site.Out();
        // Starts as the opposite of the expected result, so the check below also fails if the step
        // never runs or the loader leaves the flag untouched.
        bool found = !mapped;
        std::string path;
        // The lookup happens inside a step because it uses the loaders of the running build.
        // Unlike MarkIntoEntries, this drops the step it replaces, as the finished pages are not
        // examined.
        site.Build().SetStep(BuildStep::StyleSheets, [&](CQVBuild& b) {
            CTMGExtExhibitLoader& exhibits = *b.Parts()->Loaders.ExhibitLoader;
            exhibits.LoadExhibit(1, found);
            path = exhibits.FilePath;
        });
        site.Build().MakeSite(true, true);
        EXPECT_EQ(found, mapped);
        if (mapped) {
            EXPECT_EQ(path, (site.Folder() / "drive-c/Family/Pictures/wedding.jpg").string());
        }
    }
}
