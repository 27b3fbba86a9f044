#include "tests/sitebuild/BuildFixture.h"

#include "foundation/CSetLong.h"
#include "foundation/CStringBuilder.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/CQVFamilyExplorerData.h"
#include "pages/CQVFamilyGroups.h"
#include "pages/CQVFlagIcons.h"
#include "pages/CQVNamesAndParents.h"
#include "pages/CQVSiteSearch.h"
#include "platform/base/QVError.h"
#include "tests/pages/FakeEntryEvents.h"
#include "tmg/CQVSharedEvent.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGDate.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGParentChildLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/CTMGTag.h"
#include "tmg/CTMGTagTypes.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <array>
#include <map>
#include <memory>

namespace {

// Every value of the attribute in the text, in order.
std::vector<std::string> AttributeValues(const std::string& text, const std::string& attribute) {
    // The leading blank in the search text keeps a longer attribute name that merely ends the same
    // way from matching, so "ahn" is not found inside "xahn". A value without a closing quote
    // would run to the end of the text.
    std::vector<std::string> values;
    const std::string start = " " + attribute + "=\"";
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
        const size_t from = at + start.size();
        values.push_back(text.substr(from, text.find('"', from) - from));
    }
    return values;
}

// Parsing has no recovery option, so broken XML gives a null document, which xmlFreeDoc accepts.
// The text needs a single root element; callers with a run of parents or families wrap it in "ppe"
// first.
bool WellFormed(const std::string& xml) {
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "entry.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlFreeDoc(doc);
    return doc != nullptr;
}

// The family project with a few more rows: a third primary parent of Britt (13); a family
// note event shared by Erik (5) and Hanna (9) whose sentence holds a heading; and person 30,
// child of Karl and Elsa, whose given name holds a quote, a backslash and "</script>".
std::string FamilyDescription() {
    std::string text = AddRows(FamilyDescriptionText(), "F",
                               "33 | 13 | 17 | 6 | T | 1 | \n34 | 30 | 3 | 6 | T | 1 | \n");
    // Type 10 is the family note's type. The event row below uses it, and the family test sets the
    // same number as its shared event type.
    text = AddRows(text, "T",
                   "10 | 99 | Family note | Note | noted | 0 | [L=ENGLISH][R=00001][P] noted\n");
    text = AddRows(text, "G",
                   "59 | 10 | 5 | 9 | 119150101030000000000 | 119150101030000000000 | 2 | 1 | \n");
    // The bars inside the sentence are escaped because a plain bar separates columns. They divide
    // the heading "Erik and Hanna" from the note's text "They lived in Lund". Hanna's own row has
    // no sentence.
    text = AddRows(text, "E",
                   "5 | 59 | 00001 | T | 1 | 0 | 1 | Erik and Hanna\\|\\|They lived in Lund\n"
                   "9 | 59 | 00001 | T | 2 | 0 | 1 | \n");
    text = AddRows(text, "$",
                   "30 | 30 | 3 | 6 | M | N | 119120101030000000000 | 119900101030000000000 | 1 "
                   "| N | | 0 | 0 | 20240101\n");
    text =
        AddRows(text, "N", "31 | 30 | 8 | T | 1 | 1 | | | Oberg, Jo | Jo Oberg | Oberg, Jo | \n");
    // The name is chosen to break out of a script block: the quote could end a string, the
    // backslash could escape what follows, and the closing tag could end the script.
    // FamilyExplorerNamesAreEscapedForTheScriptBlock looks for it in the built page.
    text = AddRows(text, "ND", "40 | Jo\"hn \\\\ </script> | 0\n");
    text = AddRows(text, "NPV", "31 | 40 | 3 | 0\n31 | 2 | 5 | 0\n");
    return text;
}

// An icon table that knows one picture: the value "y" of the flag.
class OneIcon : public IFlagIconRule {
public:
    void SetFlagLabel(const std::string& label) override { m_label = label; }
    void SetValueLength(int16_t) override {}
    void SetFolder(const std::string& folder) override { m_folder = folder; }
    // There are no pictures until a folder has been set, so a rule that skips SetFolder finds
    // nothing.
    int32_t Count() const override { return m_folder.empty() ? 0 : 1; }
    std::string IconFile(int32_t) const override { return "emigranty.png"; }
    // The link text goes straight into the img tag, so it must bring its own leading blank, as in
    // ' target="qvmain"'. Values other than "y" give an empty string.
    std::string GetIconHtml(const std::string& value, const std::string&,
                            const std::string& link) const override {
        return value == "y" ? "<img src=\"emigranty.png\"" + link + ">" : "";
    }

private:
    std::string m_label, m_folder;
};

// Answers 1 to each message, which the flag icon test expects to turn a missing flag into an
// error.
class AnswerStop : public IMessageSink {
public:
    void ShowReport(const std::string&, const std::string&) override {}
    int16_t ShowMessage(const std::string&, const std::string&, const std::vector<std::string>&,
                        int16_t) override {
        return 1;
    }
    std::string AskPassword(const std::string&, const std::string&) override { return {}; }
};

// The entry writers over the family project, with the stand-in event list; sentences read
// as their templates and tags as their label and template, so the tests see what was chosen.
struct EntryProject {
    // Writes the described project to a scratch folder, opens it and connects the loaders, so the
    // dataset must be open before LoadStyles, OpenTable and LoadTags read from it. Subject and
    // relatives are separate loaders: looking up a parent or child must not replace the person
    // whose entry is being written.
    explicit EntryProject(const std::string& description = FamilyDescription()) {
        TMGFixture::WriteProject(TMGFixture::ParseDescription(description, "family"),
                                 (scratch.Path() / "proj").string());
        db.SetDataFolder((scratch.Path() / "proj").string());
        db.SetFilePrefix("family__");
        EXPECT_TRUE(db.OpenDataset());
        db.DSID = 1;
        styles->LoadStyles(db);
        numbers.OpenTable(db);
        subject.OpenTable(db);
        relatives.OpenTable(db);
        names.OpenTable(db);
        events.OpenTable(db);
        links.OpenTable(db);
        tagTypes.LoadTags(db, nullptr, "ENGLISH");
        date.SetLifespanOption(1);

        FakeEntryEvents::Sources sources;
        sources.Subject = &subject;
        sources.Relatives = &relatives;
        sources.Names = &names;
        sources.Events = &events;
        sources.ParentChild = &links;
        sources.TagTypes = &tagTypes;
        sources.Filter = &pages;
        list = std::make_unique<FakeEntryEvents>(sources);
        // Returns the template as it stands, so codes such as "[M0]" remain in the output and
        // tests can tell which sentence was picked.
        list->Sentence = [](CTMGTag& tag, bool, bool, bool) { return tag.Sentence; };
        // A family note is marked "fsn" whatever its label, which lets the family tests tell it
        // from marriage and divorce tags.
        list->WriteTag = [this](CTMGTag& tag, bool, bool) {
            page.OpenElement("tag", "t=\"" + std::string(tag.IsFSN ? "fsn" : tag.Label) + "\"");
            page.Element("v", tag.Sentence, "t=\"sentence\"");
            page.CloseElement("tag");
        };
        list->WriteLifespan = [this](CTMGPersonLoader& person, const CTMGDate&, int32_t) {
            // Skips the first character of the stored date and takes the four digits of the year:
            // "119120101030000000000" gives 1912. The field must not be empty, since substr(1, 4)
            // throws on an empty string.
            page.Element("lifespan", person.PBirth.substr(1, 4));
        };
        list->EventCount = 1;
    }
    ~EntryProject() { db.CloseDataset(); }

    // Each call builds a new writer and destroys the one before, so a reference from an earlier
    // call must not be used afterwards. Page, loaders and event list are shared between the
    // writers.
    CQVNamesAndParents& Names(CQVNamesAndParents::Settings settings = {},
                              const CQVFlagIcons* icons = nullptr) {
        CQVNamesAndParents::Services services;
        services.Page = &page;
        services.Subject = &subject;
        services.Relatives = &relatives;
        services.Names = &names;
        services.Sentences = &sentences;
        services.PersonNumbers = &numbers;
        services.TagTypes = &tagTypes;
        services.ParentChild = &links;
        services.Filter = &pages;
        services.Events = list.get();
        services.FlagIcons = icons;
        services.ParentDate = &date;
        services.PersonHref = [](int32_t perNo) { return "p.htm#i" + std::to_string(perNo); };
        // Gives the children mark a visible default, so that a test can look for "+" without
        // setting it.
        if (settings.ChildrenIndicator.empty())
            settings.ChildrenIndicator = "+";
        nameWriter = std::make_unique<CQVNamesAndParents>(services, settings);
        return *nameWriter;
    }

    // The family writer's services over the project, with names as its names writer.
    CQVFamilyGroups::Services FamilyServices(CQVNamesAndParents& names) {
        CQVFamilyGroups::Services services;
        services.Page = &page;
        services.Subject = &subject;
        services.Relatives = &relatives;
        services.EventLoader = &events;
        services.PersonNumbers = &numbers;
        services.Sentences = &sentences;
        services.Filter = &pages;
        services.Events = list.get();
        services.Names = &names;
        return services;
    }

    // Copies the text before clearing the buffer, so each step of a test sees just what was
    // written since the last call.
    std::string Take() {
        std::string text(page.Text());
        page.Clear();
        return text;
    }

    // The order of the members matters. The styles must exist before names is built from them, and
    // members are destroyed in reverse, so the writer and the event list go before the loaders
    // they point to, and the scratch folder goes last.
    ScratchFolder scratch;
    CTMGDB db;
    CTMGPersonNumbers numbers;
    CTMGPersonLoader subject, relatives;
    std::shared_ptr<CTMGStyleFormatter> styles = std::make_shared<CTMGStyleFormatter>();
    CTMGNameLoader names{styles};
    CTMGEventLoader events;
    CTMGParentChildLoader links;
    CTMGTagTypes tagTypes;
    CTMGSentenceFormat sentences;
    CTMGDate date;
    TablePages pages{1, 10}; // page 1 unless told
    CStringBuilder page;
    std::unique_ptr<FakeEntryEvents> list;
    std::unique_ptr<CQVNamesAndParents> nameWriter;
};

// Makes one icon flag item for the site's settings. The title joins label and location, for
// example "Emigrant Index", and is what the log shows for the rule. Values are inserted as they
// are, so they must not need XML escaping.
std::string IconFlag(const std::string& label, const std::string& location,
                     const std::string& position, const std::string& enabled = "1") {
    return "<item t=\"Icon Flag\" id=\"if" + label + location + "\"><enabled>" + enabled +
           "</enabled><flag-label>" + label + "</flag-label><title>" + label + " " + location +
           "</title><location>" + location + "</location><position>" + position +
           "</position></item>";
}

// The icon services of every flag icon test: the site, the project's people and OneIcon.
CQVFlagIcons::Services IconServices(BuildSite& site, EntryProject& project) {
    CQVFlagIcons::Services services;
    services.Site = &site.Site();
    services.DB = &project.db;
    services.EntryPersonLoader = &project.subject;
    services.PersonLoader = &project.relatives;
    services.InputFolder = site.Input().string();
    // Makes a separate OneIcon on each call, so that rules do not share the label and folder set
    // on them.
    services.MakeRule = [] { return std::make_unique<OneIcon>(); };
    return services;
}

} // namespace

// ---- flag icons and names

class FlagIconNames : public ::testing::Test {
protected:
    // Four items for four outcomes: a flag that exists, the same flag in another letter case, a
    // flag the project lacks, and a disabled item. The settings are edited before the site is
    // opened, because Open reads them. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        const std::string items = IconFlag("Emigrant", "Person Name", "After") +
                                  IconFlag("emigrant", "Child's Name", "Before") +
                                  IconFlag("Nobody", "Person Name", "After") +
                                  IconFlag("Emigrant", "Index Name", "After", "0");
        site.EditSdf({{"<n>Icon Flags</n><v/>", "<n>Icon Flags</n><v/>" + items}});
        ASSERT_TRUE(site.Open()) << site.Out();
    }

    // Collects all log output in one string, in order, so a test can compare the whole text.
    // Warnings get a "W:" in front to tell them from plain lines, and LogWrite adds no line end.
    CQVFlagIcons::Services Services(EntryProject& project) {
        CQVFlagIcons::Services services = IconServices(site, project);
        services.LogLine = [this](const std::string& text) { log += text + "\n"; };
        services.LogWrite = [this](const std::string& text) { log += text; };
        services.LogWarning = [this](const std::string& text) { log += "W:" + text + "\n"; };
        services.BlankLine = [this] { log += "\n"; };
        services.Messages = &site.Messages();
        return services;
    }

    BuildSite site;
    std::string log;
};

TEST_F(FlagIconNames, RulesComeFromEnabledItemsWhoseFlagExists) {
    EntryProject project;
    CQVFlagIcons icons(Services(project));
    icons.FlagIcons_SetIcons();
    // Two of the four items become rules: "Emigrant" and "emigrant", as flag names match
    // regardless of case. "Nobody" gives a warning, and the disabled item leaves no trace in the
    // log.
    EXPECT_EQ(icons.FlagIconRuleCount(), 2);
    EXPECT_EQ(log, "Initializing icon list...\n"
                   "Icon: Emigrant Person Name:emigranty.png\n"
                   "Icon: emigrant Child's Name:emigranty.png\n"
                   "W:Icon: Nobody Person Name: Flag Nobody not found.\n");

    // "Stop" ends the build; a text output has no icons at all.
    AnswerStop stop;
    // The same items with a message sink that answers "Stop": the missing flag must now throw.
    // ADD_FAILURE catches the case where SetIcons returns normally.
    auto services = Services(project);
    services.Messages = &stop;
    CQVFlagIcons stopped(services);
    try {
        stopped.FlagIcons_SetIcons();
        ADD_FAILURE() << "no error";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), -1);
        EXPECT_EQ(error.Description(), "Flag not found");
    }
    // Drops what the stopped run logged, so that the empty log below speaks for the text output
    // alone.
    log.clear();
    services = Services(project);
    services.OutputFormat = 1;
    CQVFlagIcons text(services);
    text.FlagIcons_SetIcons();
    EXPECT_EQ(text.FlagIconRuleCount(), 0);
    EXPECT_EQ(log, "");
}

// "Index", "Index entry" and "Index page" all feed the IndexName location, and the position is
// accepted in either letter case. One rule puts its icon before the name and two put theirs after
// it.
TEST(FlagIcons, RulesOfOneLocationFollowEachOtherInRuleOrder) {
    BuildSite site;
    const std::string items = IconFlag("Emigrant", "Index", "After") +
                              IconFlag("Emigrant", "Index entry", "after") +
                              IconFlag("Emigrant", "Index page", "Before");
    site.EditSdf({{"<n>Icon Flags</n><v/>", "<n>Icon Flags</n><v/>" + items}});
    ASSERT_TRUE(site.Open()) << site.Out();
    EntryProject project;
    CQVFlagIcons::Services services = IconServices(site, project);
    services.SiteIsFramed = true;
    CQVFlagIcons icons(services);
    icons.FlagIcons_SetIcons();
    // Icons for index names are looked up for the person in the relatives loader, which
    // IconServices passes as PersonLoader.
    ASSERT_TRUE(project.relatives.LoadPerson(5)); // emigrated
    std::array<std::string, 2> parts;
    EXPECT_TRUE(icons.FlagIcons_GetIcons(parts, CQVFlagIcons::IndexName));
    // Element 0 goes before the name and element 1 after it. The blank lies on the side of the
    // name: after an icon in front, and ahead of each icon behind.
    EXPECT_EQ(parts[0], "<img src=\"emigranty.png\"> ");
    EXPECT_EQ(parts[1], " <img src=\"emigranty.png\"> <img src=\"emigranty.png\">");
    // Only while index pages of a framed site are written do icon links open in the main frame.
    icons.IndexFrameLinkMode = true;
    // Emptied before the next call so that icons from the last one cannot satisfy the check.
    parts = {};
    icons.FlagIcons_GetIcons(parts, CQVFlagIcons::IndexName);
    EXPECT_EQ(parts[0], "<img src=\"emigranty.png\" target=\"qvmain\"> ");
    // Other locations and people without the value get nothing.
    parts = {};
    EXPECT_FALSE(icons.FlagIcons_GetIcons(parts, CQVFlagIcons::PersonName));
    ASSERT_TRUE(project.relatives.LoadPerson(3));
    EXPECT_FALSE(icons.FlagIcons_GetIcons(parts, CQVFlagIcons::IndexName));
    EXPECT_EQ(parts, (std::array<std::string, 2>{}));
}

// Covers both ways a name is written: the subject's own name with gender, taken from the subject
// loader, and a reference to another person by number, with link, icons and children mark. The
// icon's "loc" is "a" after the name and "b" before it.
TEST_F(FlagIconNames, SubjectAndChildNamesCarryGenderAndIcons) {
    EntryProject project;
    CQVFlagIcons icons(Services(project));
    icons.FlagIcons_SetIcons();
    CQVNamesAndParents& names = project.Names({}, &icons);

    // Erik emigrated: his own name gets the icon after it.
    ASSERT_TRUE(project.subject.LoadPerson(5));
    names.XML_WriteSubjectName();
    std::string xml = project.Take();
    EXPECT_TRUE(Contains(xml, "<pref id=\"5\" g=\"m\">")) << xml;
    EXPECT_TRUE(Contains(xml, "<gender>Male</gender>")) << xml;
    // The icon is markup inside the entry's XML, so it must arrive in a CDATA section, with its
    // separating blank included.
    EXPECT_TRUE(Contains(xml, "<flagicon loc=\"a\"><![CDATA[ <img src=\"emigranty.png\">]]>"))
        << xml;
    EXPECT_TRUE(WellFormed(xml)) << xml;

    // Anna did not, and is a woman.
    ASSERT_TRUE(project.subject.LoadPerson(4));
    names.XML_WriteSubjectName();
    xml = project.Take();
    EXPECT_TRUE(Contains(xml, "g=\"f\"")) << xml;
    EXPECT_TRUE(Contains(xml, "<gender>Female</gender>")) << xml;
    EXPECT_FALSE(Contains(xml, "flagicon")) << xml;

    // Olof as a child: the child icon before his name, and the children indicator only when
    // asked for.
    names.XML_WritePersonRef(14, 0, 0, true, CQVFlagIcons::ChildName, true);
    xml = project.Take();
    EXPECT_TRUE(Contains(xml, "<pref p=\"1\" id=\"14\">")) << xml;
    EXPECT_TRUE(Contains(xml, "<href>p.htm#i14</href>")) << xml;
    EXPECT_TRUE(Contains(xml, "<flagicon loc=\"b\"><![CDATA[<img src=\"emigranty.png\"> ]]>"))
        << xml;
    EXPECT_TRUE(Contains(xml, "<children>+</children>")) << xml;
    names.XML_WritePersonRef(14, 0, 0, true, CQVFlagIcons::NoLocation, false);
    xml = project.Take();
    EXPECT_FALSE(Contains(xml, "flagicon")) << xml;
    EXPECT_FALSE(Contains(xml, "children")) << xml;
    // A person without a name record gives no pref at all.
    names.XML_WritePersonRef(99, 0, 0, true, CQVFlagIcons::NoLocation, false);
    EXPECT_EQ(project.Take(), "");
}

// Naming an event in the reference adds the role that person 3 had in it. The calls in the test
// above pass 0 as the event.
TEST(EntryNames, WitnessRoleAndNameOfTheEvent) {
    EntryProject project;
    CQVNamesAndParents& names = project.Names();
    // Karl witnessed his parents' marriage (event 45) in TMG's witness role.
    names.XML_WritePersonRef(3, 45, 3, false, CQVFlagIcons::NoLocation, false);
    const std::string xml = project.Take();
    EXPECT_TRUE(Contains(xml, "<pref p=\"0\" id=\"3\">")) << xml;
    EXPECT_TRUE(Contains(xml, "<role>Witness</role>")) << xml;
}

// ---- parents

TEST(EntryParents, AncestorsAreNumberedGenerationByGeneration) {
    // A father gets twice his child's number and a mother one more. Starting from 1, Olof's
    // parents Erik and Ingrid are 2 and 3, and Erik's parents are 4 and 5. The expected list ends
    // there, so nobody is numbered 6 or 7 for Ingrid.
    EntryProject project;
    struct Case {
        bool omitNonPrimary;
        int32_t depth;
        std::vector<std::string> ahn;
        std::string fatherLabel;
    } cases[] = {
        {false, 1, {"00002", "00003"}, "Father-Biological*"},
        {false, 2, {"00002", "00003", "00004", "00005"}, "Father-Biological*"},
        {true, 2, {"00002", "00003", "00004", "00005"}, "Father-Biological"},
    };
    for (const Case& c : cases) {
        CQVNamesAndParents::Settings settings;
        // The marker tells primary parents from others, so the third case, which leaves the others
        // out, expects the label without it.
        settings.PrimaryTagMarker = "*";
        settings.OmitNonPrimaryParents = c.omitNonPrimary;
        CQVNamesAndParents& names = project.Names(settings);
        ASSERT_TRUE(project.subject.LoadPerson(14)); // Olof: Erik and Ingrid
        names.XML_WriteParents(14, c.depth, 1);
        const std::string xml = project.Take();
        EXPECT_EQ(AttributeValues(xml, "ahn"), c.ahn) << xml;
        EXPECT_TRUE(Contains(xml, "<v t=\"label\">" + c.fatherLabel + "</v>")) << xml;
        // The parents come out side by side without a common root, hence the added "ppe" element.
        EXPECT_TRUE(WellFormed("<ppe>" + xml + "</ppe>")) << xml;
        // The parents' tags are taken back from the event list.
        EXPECT_EQ(project.list->Events_Count(), 0);
    }
    // Erik's parents follow his own, with his number doubled; the parent's pref and lifespan.
    ASSERT_TRUE(project.subject.LoadPerson(14));
    project.Names().XML_WriteParents(14, 2, 1);
    const std::string xml = project.Take();
    // Starts the search at Johan's element, so that Erik's or Ingrid's details, which come
    // earlier, cannot satisfy the checks that follow.
    const size_t johan = xml.find("<parent ahn=\"00004\" p=\"1\">");
    ASSERT_NE(johan, std::string::npos) << xml;
    EXPECT_TRUE(Contains(xml.substr(johan), "<pref p=\"0\" id=\"1\">")) << xml;
    EXPECT_TRUE(Contains(xml.substr(johan), "<lifespan>1850</lifespan>")) << xml;
}

// The writer stops with an error partway through, yet it must leave the page and the event list in
// order, because the caller goes on to close the entry and write the next person.
TEST(EntryParents, MoreThanTwoPrimaryParentsEndsTheEntryCleanly) {
    EntryProject project;
    CQVNamesAndParents& names = project.Names();
    ASSERT_TRUE(project.subject.LoadPerson(13)); // Britt: Sven, Anna and Gustav
    // The element is opened outside the writer and closed after the error. The result is well
    // formed only if the writer has closed everything it opened itself before throwing.
    project.page.OpenElement("ppe");
    try {
        names.XML_WriteParents(13, 2, 1);
        ADD_FAILURE() << "no error";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), -1);
        EXPECT_EQ(error.Source(), "XML_WriteParents");
        EXPECT_EQ(error.Description(), "More than two primary parents");
    }
    project.page.CloseElement("ppe");
    const std::string xml = project.Take();
    EXPECT_TRUE(WellFormed(xml)) << xml;
    // Sven and Anna have been written when Gustav, the third, raises the error; no grandparents
    // follow although the depth is 2. The trailing blank in the search text counts opening tags
    // with attributes only.
    EXPECT_EQ(Occurrences(xml, "<parent "), 2) << xml;
    EXPECT_EQ(project.list->Events_Count(), 0);
}

// ---- families

TEST(EntryFamilies, DivorcedAndRemarriedPersonHasTwoFamilies) {
    EntryProject project;
    CQVNamesAndParents& names = project.Names();
    CQVSharedEvent note;
    // The type of the note event that FamilyDescription adds for Erik and Hanna.
    note.EventType = 10;
    CStringBuilder famExpText;
    CQVSiteSearch famExpWriter;
    CQVFamilyExplorerData::Services famExpServices;
    famExpServices.Writer = &famExpWriter;
    CQVFamilyExplorerData famExp(famExpServices);

    CQVFamilyGroups::Services services = project.FamilyServices(names);
    services.SharedEvent = &note;
    services.FamilyExplorer = &famExp;
    services.SpouseDate = &project.date;
    services.ChildDate = &project.date;
    CQVFamilyGroups::Settings settings;
    settings.MarriageTagThreshold = 0; // "Always"
    settings.UseHeadingSentence = true;
    // Three texts separated by semicolons, for no children, one child and more. Ingrid has just
    // Olof with Erik, so hers reads "Family: one child".
    settings.HeadingSentence = "Family: [CHILDREN:]no children;one child;[M0] children[:CHILDREN]";
    CQVFamilyGroups families(services, settings);

    // Must come before GetCoParents, which works on the person loaded here; the partners found
    // decide which families are written.
    ASSERT_TRUE(project.subject.LoadPerson(5)); // Erik
    const CSetLong coParents =
        project.subject.GetCoParents(project.events, project.tagTypes, true, 10);
    families.XML_WriteFamilies(coParents);
    const std::string xml = project.Take();
    ASSERT_TRUE(WellFormed("<ppe>" + xml + "</ppe>")) << xml;
    ASSERT_EQ(Occurrences(xml, "<family>"), 2) << xml;
    // Looks for the second family after the end of the first and cuts the text there, so that each
    // check applies to one family alone.
    const size_t second = xml.find("<family>", xml.find("</family>"));
    const std::string first = xml.substr(0, second);
    const std::string later = xml.substr(second);

    // Ingrid, married 1909 and divorced 1912, with Olof; the heading sentence with one child.
    EXPECT_TRUE(Contains(first, "<partner>\r\n    <pref p=\"1\" id=\"8\">") ||
                Contains(first, "<pref p=\"1\" id=\"8\">"))
        << first;
    EXPECT_TRUE(Contains(first, "<child>")) << first;
    EXPECT_TRUE(Contains(first, "id=\"14\"")) << first;
    EXPECT_TRUE(Contains(first, "<tag t=\"Marriage\">")) << first;
    EXPECT_TRUE(Contains(first, "<tag t=\"Divorce\">")) << first;
    EXPECT_TRUE(Contains(first, "<fsh>Family: one child</fsh>")) << first;
    EXPECT_FALSE(Contains(first, "fsn")) << first;

    // Hanna, married 1914, with Åke; their shared note gives the heading and its sentence.
    EXPECT_TRUE(Contains(later, "<pref p=\"1\" id=\"9\">")) << later;
    EXPECT_TRUE(Contains(later, "id=\"15\"")) << later;
    EXPECT_FALSE(Contains(later, "id=\"14\"")) << later;
    EXPECT_TRUE(Contains(later, "<tag t=\"Marriage\">")) << later;
    EXPECT_FALSE(Contains(later, "<tag t=\"Divorce\">")) << later;
    // The part of the note before the bars becomes the heading, and the part after them is the
    // sentence of the "fsn" tag. A family with such a note does not use the heading sentence from
    // the settings.
    EXPECT_TRUE(Contains(later, "<fsh><![CDATA[Erik and Hanna<[M0]>[:NP:]]]></fsh>")) << later;
    EXPECT_TRUE(Contains(later, "<tag t=\"fsn\">")) << later;
    EXPECT_TRUE(Contains(later, "<v t=\"sentence\">They lived in Lund</v>")) << later;
    EXPECT_FALSE(Contains(later, "Family: ")) << later;

    // The family explorer's groups and relatives.
    EXPECT_EQ(famExp.FamiliesText(), "[8,14],[9,15]");
    EXPECT_EQ(famExp.Relatives().Count(), 4);
    // The tags of both families have been taken back, so the next section starts with an empty
    // list.
    EXPECT_EQ(project.list->Events_Count(), 0);
}

TEST(EntryFamilies, NoteWithoutSeparatorIsAnOrdinaryTagAndTheSentenceCountsChildren) {
    EntryProject project;
    CQVNamesAndParents& names = project.Names();
    CQVFamilyGroups::Services services = project.FamilyServices(names);
    CQVFamilyGroups::Settings settings;
    // The highest 32-bit value, which no count of marriages can exceed, so no marriage tag is
    // expected; the first family test uses 0 for the opposite.
    settings.MarriageTagThreshold = 2147483647; // "Never"
    settings.UseHeadingSentence = true;
    settings.HeadingSentence = "[CHILDREN:]none;one;[M0] children[:CHILDREN]";
    CQVFamilyGroups families(services, settings);
    ASSERT_TRUE(project.subject.LoadPerson(1)); // Johan: three children with Maria
    CSetLong coParents;
    coParents.Add(2);
    families.XML_WriteFamilies(coParents);
    std::string xml = project.Take();
    // The third text for more than one child, with the count as the memo "[M0]" shows.
    EXPECT_TRUE(Contains(xml, "<fsh>[M0] children</fsh>")) << xml;
    EXPECT_EQ(project.list->Events_ScratchTag().Memo, "3");
    EXPECT_FALSE(Contains(xml, "<tag ")) << xml;

    // A note sentence without the double bar has no heading to split off. It must be written once
    // as a tag, produce no "fsh" and keep its sentence unchanged.
    CTMGTag note;
    note.IsFSN = true;
    note.Sentence = "A plain note";
    families.XML_WriteFamilyNote(note, false, true);
    xml = project.Take();
    EXPECT_EQ(Occurrences(xml, "<tag t=\"fsn\">"), 1) << xml;
    EXPECT_FALSE(Contains(xml, "<fsh>")) << xml;
    EXPECT_EQ(note.Sentence, "A plain note");
}

// ---- family explorer data

TEST(FamilyExplorer, ConsecutiveSubjectsDoNotShareRelatives) {
    EntryProject project;
    CStringBuilder text;
    CQVSiteSearch writer;
    CQVSiteSearch::Services searchServices;
    searchServices.Filter = &project.pages;
    searchServices.PersonNumbers = &project.numbers;
    searchServices.PersonLoader = &project.relatives;
    searchServices.NameLoader = &project.names;
    // Records go straight into text, which the test reads and clears between subjects.
    writer.Init(std::nullopt, "famexp_data", text, searchServices);
    writer.SetParents(true);
    CQVFamilyExplorerData::Services services;
    services.Writer = &writer;
    services.Relatives = &project.relatives;
    services.Names = &project.names;
    services.Events = &project.events;
    services.TagTypes = &project.tagTypes;
    services.PersonNumbers = &project.numbers;
    services.Filter = &project.pages;
    // People on page 1 count as being on the page now written, which the loop below arranges for
    // Karl and Elsa.
    services.PageBeingWritten = [] { return 1; };
    CQVFamilyExplorerData famExp(services);
    // Karl and Elsa are on page 1, everybody else elsewhere.
    for (int32_t perNo = 1; perNo <= 30; ++perNo)
        project.pages.PageOf[perNo] = perNo == 3 || perNo == 6 ? 1 : 2;
    // Begins the page's data once for both subjects. What is recorded afterwards counts as present
    // on the page, which the last step relies on.
    writer.BeginData();

    // Karl: himself, his siblings Anna and Erik (by birth), his parents.
    famExp.StartSubject();
    // Five people: Karl, his siblings 4 and 5, and his parents 1 and 2.
    EXPECT_EQ(famExp.FamExp_CountPeople(0, 3), 5);
    std::string records(text.Text());
    EXPECT_TRUE(Contains(records, "\"3\":{")) << records;
    EXPECT_TRUE(Contains(records, "sib:[4,5]")) << records;
    for (const char* id : {"\"4\":{", "\"5\":{", "\"1\":{", "\"2\":{"})
        EXPECT_TRUE(Contains(records, id)) << id << records;
    // Siblings through either parent, once each, by birth.
    EXPECT_EQ(famExp.FamExp_Siblings(30), "10,11");

    // Elsa, written next, has no parents or siblings: she alone, whoever came before her.
    text.Clear();
    // StartSubject has to precede each count, as it separates this subject's relatives from those
    // of the one before. Without that, Karl's parents and siblings could turn up with Elsa.
    famExp.StartSubject();
    EXPECT_EQ(famExp.FamExp_CountPeople(0, 6), 1);
    records = std::string(text.Text());
    // Each record opens with ":{u:", so counting that text counts records.
    EXPECT_EQ(Occurrences(records, ":{u:"), 1) << records;
    EXPECT_TRUE(Contains(records, "\"6\":{")) << records;

    // A person recorded on the page counts once and gets no second record.
    text.Clear();
    famExp.StartSubject();
    EXPECT_EQ(famExp.FamExp_CountPeople(0, 6), 1);
    EXPECT_EQ(std::string(text.Text()), "");
}

// Lives of people shown as ancestors are hidden, so a person's record differs with the
// context he is recorded in.
class AncestorLivesHidden : public TablePages {
public:
    AncestorLivesHidden() : TablePages(20, 20) {}
    // Refuses just the context for a parent's life and shows names in all others. The same person
    // therefore has a shorter record as an ancestor than as a sibling or subject.
    bool ShowName(int32_t, int32_t context) const override {
        return context != IPersonPageFilter::ParentLife;
    }
};

// One page's family explorer block for each subject in turn, each subject on a page of his
// own, from data kept for the whole run or made afresh for every page.
std::vector<std::string> FamilyExplorerPages(EntryProject& project, const IPersonPageFilter& filter,
                                             const std::vector<int32_t>& subjects,
                                             bool freshForEachPage) {
    // Shared by all writers made below, and declared ahead of them so that it outlives them. It is
    // cleared after each page, so a block holds one page's text.
    CStringBuilder text;
    std::unique_ptr<CQVSiteSearch> writer;
    std::unique_ptr<CQVFamilyExplorerData> famExp;
    int32_t page = 0;
    std::vector<std::string> blocks;
    for (int32_t subject : subjects) {
        ++page;
        // With freshForEachPage a new writer and a new explorer are made for each subject.
        // Otherwise the first pair serves the whole run and may reuse records from earlier pages.
        if (!famExp || freshForEachPage) {
            writer = std::make_unique<CQVSiteSearch>();
            CQVSiteSearch::Services searchServices;
            searchServices.Filter = &filter;
            searchServices.PersonNumbers = &project.numbers;
            // Produces the start of a record's "u" list: person 3 on page 4 gives ",page4,3".
            searchServices.UrlParameters = [&filter](int32_t refId) {
                return ",page" + std::to_string(filter.PersonPage(refId)) + "," +
                       std::to_string(refId);
            };
            writer->Init(std::nullopt, "famexp_data", text, searchServices);
            writer->SetParents(true);
            CQVFamilyExplorerData::Services services;
            services.Writer = writer.get();
            services.Relatives = &project.relatives;
            services.Names = &project.names;
            services.Events = &project.events;
            services.TagTypes = &project.tagTypes;
            services.PersonNumbers = &project.numbers;
            services.Filter = &filter;
            // Captured by reference, so an explorer kept for the whole run sees the number of the
            // page now being written.
            services.PageBeingWritten = [&page] { return page; };
            famExp = std::make_unique<CQVFamilyExplorerData>(services);
        }
        // The sequence for one page: begin the data, start the subject, add his families, count
        // the people, end the people, write the strings. The text is copied before it is cleared,
        // and PageClosed comes last to end the page for data kept in the explorer.
        writer->BeginData();
        famExp->StartSubject();
        famExp->AddFamily("12,45");
        famExp->FamExp_CountPeople(0, subject);
        writer->EndPeople();
        writer->WriteStrings();
        blocks.emplace_back(text.Text());
        text.Clear();
        famExp->PageClosed();
    }
    return blocks;
}

TEST(FamilyExplorer, RecordsKeptFromEarlierPagesReadAsRecordsMadeAfresh) {
    EntryProject project;
    AncestorLivesHidden filter;
    // Karl (3) is first an ancestor (his life hidden), then a sibling, then a subject; his
    // parents are ancestors of every subject.
    const std::vector<int32_t> subjects{10, 4, 11, 3, 5};
    // Gives the subjects pages 1 to 5 in order, matching the counter in FamilyExplorerPages, so
    // that each subject belongs to the page being written for him.
    for (std::size_t i = 0; i < subjects.size(); ++i)
        filter.PageOf[subjects[i]] = static_cast<int32_t>(i) + 1;
    // The two runs differ only in whether data is kept between pages. Fresh data cannot carry
    // anything over, so it serves as the yardstick: a difference means a kept record was reused in
    // the wrong context.
    const std::vector<std::string> kept = FamilyExplorerPages(project, filter, subjects, false);
    const std::vector<std::string> fresh = FamilyExplorerPages(project, filter, subjects, true);
    ASSERT_EQ(kept.size(), fresh.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], fresh[i]) << "page " << i + 1;
    // Karl's record as his son's ancestor, as his sister's sibling and as a subject.
    EXPECT_TRUE(Contains(fresh[0], "\"3\":{u:[,page4,3],n:")) << fresh[0];
    // As a sibling and as a subject Karl's record has two more numbers in the "u" list than as an
    // ancestor, where his life is hidden.
    EXPECT_TRUE(Contains(fresh[1], "\"3\":{u:[,page4,3,222,150],n:")) << fresh[1];
    EXPECT_TRUE(Contains(fresh[3], "\"3\":{u:[,page4,3,222,150],n:")) << fresh[3];
    // The "pc" list holds the family passed to AddFamily, and "sib" his siblings Anna and Erik.
    EXPECT_TRUE(Contains(fresh[3], ",g:\"m\",f:1,m:2,pc:[[12,45]],sib:[4,5]}")) << fresh[3];
}

// ---- whole builds

// The family site, built once for the suite.
class FamilySite : public SharedBuiltSite<FamilySite> {
public:
    // Writes the project into the folder that the site's project path names, before the site is
    // opened. The tests of this suite share the one build, so they may read its output but must
    // not change it.
    static std::unique_ptr<BuildSite> Prepare() {
        auto site = std::make_unique<BuildSite>("proj2\\family__.pjc");
        TMGFixture::WriteProject(TMGFixture::ParseDescription(FamilyDescription(), "family"),
                                 (site->Folder() / "proj2").string());
        return site;
    }
};

// The family site built by each test with its edits.
class FamilySiteEdited : public ::testing::Test {
protected:
    // The project and the edited settings must be in place before Open. The ASSERT leaves just
    // this function, so outcome then stays NotStarted, and the caller's check for Completed is
    // what ends the test.
    void Build(const std::map<std::string, std::string>& edits = {}) {
        TMGFixture::WriteProject(TMGFixture::ParseDescription(FamilyDescription(), "family"),
                                 (site.Folder() / "proj2").string());
        site.EditSdf(edits);
        ASSERT_TRUE(site.Open()) << site.Out();
        outcome = site.Build().MakeSite(true, true);
        log = site.Log();
    }
    BuildSite site{"proj2\\family__.pjc"};
    CQVBuild::Outcome outcome = CQVBuild::Outcome::NotStarted;
    std::string log;
};

TEST_F(FamilySite, FamilyExplorerNamesAreEscapedForTheScriptBlock) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    const std::string page = ReadText(site.Output() / "g0" / "p3.htm");
    const size_t start = page.find("var famexp_data = new QVSearchData();");
    ASSERT_NE(start, std::string::npos) << page;
    // Finds the first closing tag after the data. If the name kept its own "</script>", the block
    // would be cut off inside the name and the check for the complete escaped name would fail.
    const size_t end = page.find("</script>", start);
    ASSERT_NE(end, std::string::npos);
    const std::string block = page.substr(start, end - start);
    // The name is read as the pages read it: its backslash escapes the blank after it.
    EXPECT_TRUE(Contains(block, "\"Jo\\\"hn  \\x3C/script>\"")) << block;
    EXPECT_FALSE(Contains(block, "</")) << block;
}

// The same error as in the parent test above, now in a whole build: it goes to the log with the
// person's number, the build still completes, and the page has both the entry of Britt (13) and
// that of Olof (14).
TEST_F(FamilySite, ThirdPrimaryParentIsLoggedAndTheNextPersonFollows) {
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    EXPECT_TRUE(Contains(log, "Error writing person entry for ID# 13:")) << log;
    EXPECT_TRUE(Contains(log, "XML_WriteParents More than two primary parents")) << log;
    const std::string page = ReadText(site.Output() / "g0" / "p2.htm");
    EXPECT_TRUE(Contains(page, "id=\"i13\"")) << page;
    EXPECT_TRUE(Contains(page, "id=\"i14\"")) << page;
}

TEST_F(FamilySiteEdited, RelativesDoNotLeakWithTheFamilySectionOff) {
    // Erik (5) is written just before Elsa (6); Elsa has no parents and no siblings.
    Build({{"<enabled>1</enabled><spouses>All Spouses</spouses>",
            "<enabled>0</enabled><spouses>All Spouses</spouses>"}});
    ASSERT_EQ(outcome, CQVBuild::Outcome::Completed) << site.Out() << log;
    // The page's XML lies in the input folder and shows the explorer elements before they become
    // HTML.
    const std::string xml = ReadText(site.Input() / "p1.xml");
    EXPECT_FALSE(Contains(xml, "<family>")) << xml;
    // Erik has parents and siblings to show even without families. Elsa, who has neither, must get
    // no explorer element; one for her would mean that Erik's relatives had been carried over.
    EXPECT_TRUE(Contains(xml, "<fex id=\"fex5\">")) << xml;
    EXPECT_FALSE(Contains(xml, "<fex id=\"fex6\">")) << xml;
}
