// The program's person-entry formats (Standard and Compact) on small entries: each part of an
// entry is rendered, in the order of the entry's sections, and values are escaped once.
#include "TemplatingTestSupport.h"

#include "foundation/CFileChoice.h"
#include "sitedef/XmlDoc.h"
#include "templating/CQVPersonEntryFormat.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace TemplatingTest;

namespace {

// The subject's name and lifespan, present in every entry.
const std::string Subject = "<pref id=\"7\" g=\"m\"><n><![CDATA[<b>Karl</b> &amp; Co]]></n>"
                            "<gender>Male</gender></pref><lifespan>(1800 - 1870)</lifespan>";

// The program's formats, each compiled once and run over one site document for all the cases.
class EntryFormats : public ::testing::Test {
protected:
    // The members are already built when this body runs, so it only loads the style files. A
    // failed load is not reported here. It shows up in the tests, such as the one that first
    // asserts that Standard runs compiled.
    EntryFormats() {
        CFileChoice choice;
        // Only a program folder is set, with no user folder beside it, so the choice is pointed at
        // nothing but the formats in the data folder.
        choice.SetProgramFolder((DataFolder() / "Scripts/Formats").string());
        for (const char* name : {"Standard", "Compact"}) {
            // Each load gets a settings object of its own, so nothing that one load might leave in
            // it can reach the next.
            PersonEntryFormatSettings settings;
            // The format object is built inside the map from the data folder and then loaded where
            // it stands. The key is the name the tests pass to Transform, so a test of a further
            // format needs that name in this list.
            m_formats.try_emplace(name, DataFolder())
                .first->second.XML_SetFormat(choice, name, false, settings);
        }
        // A second Standard, loaded like the one in the map but with its compiled form switched
        // off. Without the switch both objects would take the same path, and
        // ExpectSameAsStyleSheet would compare the compiled form with itself.
        PersonEntryFormatSettings settings;
        m_standardXslt.XML_SetFormat(choice, "Standard", false, settings);
        m_standardXslt.UseCompiledStandard(false);
    }

    // The compiled Standard format and its style sheet give the same bytes for the page.
    void ExpectSameAsStyleSheet(const std::string& page, const std::string& what) const {
        // Each page is compared twice, once with the site and once with a null site, because both
        // forms must also agree on what they write when there are no site values to read. The
        // vector's type is spelled out since a pointer and nullptr in bare braces give no common
        // type to deduce.
        for (const CQVDFile* site : std::vector<const CQVDFile*>{m_site.get(), nullptr}) {
            const std::string compiled = m_formats.at("Standard").XML_Transform_Page(page, site);
            const std::string styleSheet = m_standardXslt.XML_Transform_Page(page, site);
            // An EXPECT, not an ASSERT: a difference with the site does not stop the comparison
            // without it, and one run reports all the pages that differ. The page is printed
            // because many entries share the same text in what.
            EXPECT_EQ(compiled, styleSheet) << what << (site ? "" : " (no site)") << "\n" << page;
        }
    }

    // Asks the loaded format itself, so it tells which way Transform will go for that name. A name
    // the constructor did not load makes at() throw, which fails the test instead of quietly
    // adding an empty format.
    bool UsesCompiledStandard(const std::string& format) const {
        return m_formats.at(format).UsesCompiledStandard();
    }

    // Puts entry unchanged between the ppe tags, so the caller must pass well-formed XML: a bare &
    // or < has to be escaped or stand in CDATA, as in the cases below. The page is always rendered
    // with the site; for a null site a test calls XML_Transform_Page itself.
    std::string Transform(const std::string& format, const std::string& entry) const {
        return m_formats.at(format).XML_Transform_Page("<page>\r\n<ppe>" + entry + "</ppe></page>",
                                                       m_site.get());
    }

    // The family section item of the site's person entry with its heading format.
    void SetHeadingFormat(const std::string& format) {
        // This edits the site that later Transform calls use, and nothing takes the item away
        // again. A test that also needs the site's first state must render with it before calling
        // this, and a second call would add a second item. The formats are not loaded again
        // afterwards, so the tests that call this rely on the heading format being read from the
        // site while a page is rendered.
        XmlDoc& values = m_site->Documents().Values();
        XmlNode sections =
            values.SelectFirst(values.Root(), "/values/s[n='Person Entry']/p[n='Sections']");
        // The item carries the same code, fs, as the family section in the entries. It is the
        // heading-format child that changes the headings; the family section itself still has to
        // be named in an entry that lists its sections.
        XmlNode item = XmlDoc::AppendElement(sections, "item");
        XmlDoc::SetAttr(item, "t", "Person Section");
        XmlDoc::SetAttr(item, "st", "fs");
        XmlDoc::AppendElement(item, "heading-format", format);
    }

private:
    // Holds Standard and Compact by name. Both stay loaded for the whole test, so one test can
    // render many entries without reading the style files again.
    std::map<std::string, CQVPersonEntryFormat> m_formats;
    // The reference side of ExpectSameAsStyleSheet; the constructor makes it run the style sheet
    // even though the shipped Standard has a compiled form.
    CQVPersonEntryFormat m_standardXslt{DataFolder()};
    // Owned here and lent to the formats as a plain pointer for each call. SetHeadingFormat
    // changes this same object, so both sides of a comparison see the change.
    std::shared_ptr<CQVDFile> m_site = NewSite();
};

// Every part in the order given, each after the one before.
void ExpectInOrder(const std::string& html, const std::vector<std::string>& parts,
                   const std::string& what) {
    // The search position moves past each part found, so two parts can never match the same
    // characters. With html "Book.Died." and the parts "Book.", "Died.", the first is found at 0,
    // the search goes on from 5 and finds the second there. In the other order "Died." is found at
    // 5, the search goes on from 10, and "Book." is reported. Text between the parts, or before
    // the first, is not checked.
    size_t from = 0;
    for (const std::string& part : parts) {
        const size_t at = html.find(part, from);
        EXPECT_NE(at, std::string::npos) << what << ": missing or out of order: " << part << "\n"
                                         << html;
        // After a missing part the search stays where it was, so the parts behind it are still
        // looked for and one failure does not hide or cause others.
        if (at != std::string::npos)
            from = at + part.size();
    }
}

// One entry with the pieces of HTML it must give. The pieces have to hold for Standard and Compact
// alike, since the same case is run with both. Some therefore stop early: "</h" accepts a heading
// of any level, and a piece ending in "</" leaves the name of the element open.
struct Case {
    const char* what;
    // The inside of one ppe element: the s elements that choose and order the sections, and the
    // data they show. The tests add the page around it.
    std::string entry;
    std::vector<std::string> expected; // in this order
};

// Each entry here names its sections first, for example ps for parents, fs for families, cs for
// footnotes, and tg with a ref for the tag-groups element of that id. An s without matching data,
// or data without its s, would leave the expected pieces out. Another test renders these entries
// too, so a new case is also compared byte for byte between the compiled Standard and its style
// sheet.
const std::vector<Case>& Cases() {
    // Two rules run through the cases. A value in CDATA is already HTML and must come out as it
    // went in: "<b>Karl</b> &amp; Co" stays so, while escaping it again would give "&lt;b&gt;" and
    // "&amp;amp;". Footnote links are built from the person and the number: a cref with p 7 and n
    // 1 links to "#c7.1", and the cit with the same two values gets the id "c7.1", so both sides
    // must change together.
    static const std::vector<Case> cases = {
        {"name escaped once, flag icons around it, gender",
         "<s t=\"sn\"/><s t=\"ls\"/><pref id=\"7\" g=\"m\"><n><![CDATA[<b>Karl</b> &amp; Co]]></n>"
         "<cref n=\"1\" p=\"7\"/><gender>Male</gender><flagicon loc=\"b\"><![CDATA[<img "
         "src=\"b.png\" alt=\"B\">]]></flagicon><flagicon loc=\"a\"><![CDATA[<img src=\"a.png\" "
         "alt=\"A\">]]></flagicon></pref><lifespan>(1800 - 1870)</lifespan>",
         {"<span class=\"qv-flag\"><img src=\"b.png\" alt=\"B\"></span> <b>Karl</b> &amp; Co",
          "<sup class=\"qv-cref\"><a href=\"#c7.1\">1</a></sup>",
          "<span class=\"qv-flag\"><img src=\"a.png\" alt=\"A\"></span>",
          "<span class=\"qv-lifespan\">(1800 - 1870)</span>", "<p class=\"qv-gender\">Male</p>"}},
        {"parents with label, link, lifespan, footnote and memo",
         "<s t=\"ps\"/>" + Subject +
             "<parent ahn=\"00002\" p=\"1\"><v t=\"label\">Father*</v><pref p=\"0\" id=\"3\">"
             "<n>Johan</n><href>g0/p1.htm#i3</href><gender>Male</gender></pref>"
             "<lifespan>(1770 - 1830)</lifespan><v t=\"memo\">a smith</v><cref n=\"2\" "
             "p=\"7\"/></parent>",
         {"<ul class=\"qv-parents\"><li>Father*: <a href=\"g0/p1.htm#i3\">Johan</a>",
          " <span class=\"qv-lifespan\">(1770 - 1830)</span>", "href=\"#c7.2\"",
          "<span class=\"qv-memo\">a smith</span></li></ul>"}},
        {"body tag group by its ref: sentences as paragraphs",
         "<s t=\"tg\" ref=\"ui1\"/>" + Subject +
             "<tag-groups t=\"body\" id=\"ui1\" pe=\"0\"><tag-group t=\"body\" gid=\"ui1\" "
             "align=\"inline\"><tag t=\"birth\" p=\"1\" w=\"0\"><v t=\"sentence\"><![CDATA[He was "
             "born in <a href=\"pd1.htm\">Malm&#246;</a>.]]></v></tag><tag t=\"death\" p=\"1\" "
             "w=\"0\"><v t=\"sentence\"> He died.</v></tag></tag-group></tag-groups>",
         {"class=\"qv-birth\">He was born in <a href=\"pd1.htm\">Malm&#246;</a>.</",
          "class=\"qv-death\"> He died.</"}},
        {"narrative panel: one paragraph under its title",
         "<s t=\"tg\" ref=\"ui2\"/>" + Subject +
             "<tag-groups t=\"panel\" id=\"ui2\" pe=\"0\"><tag-group t=\"narrative\" gid=\"ui2\" "
             "align=\"left\" style=\"width:200px;clear:none;\" width=\"200px\" class=\"side\">"
             "<title>Life</title><tag t=\"birth\" p=\"1\" w=\"0\"><v t=\"sentence\">Born.</v>"
             "</tag><tag t=\"death\" p=\"1\" w=\"0\"><v t=\"sentence\"> Died.</v></tag>"
             "</tag-group></tag-groups>",
         {"<section class=\"qv-panel qv-narrative side\" style=\"width:200px;clear:none;\">",
          "<h3 class=\"qv-tg-title\">Life</h3><p>Born. Died.</p></section>"}},
        {"entry list panel: label and items",
         "<s t=\"tg\" ref=\"ui3\"/>" + Subject +
             "<tag-groups t=\"panel\" id=\"ui3\" pe=\"0\"><tag-group t=\"list\" gid=\"ui3\" "
             "align=\"left\" style=\"clear:none;\"><list t=\"ul\"><v t=\"label\">Events</v>"
             "<item>1800 born</item><item><![CDATA[1870 died <i>old</i>]]></item></list>"
             "</tag-group></tag-groups>",
         {"<h3 class=\"qv-tg-title\">Events</h3><ul><li>1800 born</li>",
          "<li>1870 died <i>old</i></li></ul>"}},
        {"simple list panel: the tags' list items",
         "<s t=\"tg\" ref=\"ui4\"/>" + Subject +
             "<tag-groups t=\"panel\" id=\"ui4\" pe=\"0\"><tag-group t=\"list\" gid=\"ui4\" "
             "align=\"left\" style=\"clear:none;\"><tag t=\"birth\" p=\"1\" w=\"0\"><v "
             "t=\"sentence\"><![CDATA[<li>born</li>]]></v></tag></tag-group></tag-groups>",
         {"<ul><li>born</li></ul>"}},
        {"table panel: heading row and one row per tag",
         "<s t=\"tg\" ref=\"ui5\"/>" + Subject +
             "<tag-groups t=\"panel\" id=\"ui5\" pe=\"0\"><tag-group t=\"table\" gid=\"ui5\" "
             "align=\"left\" style=\"clear:none;\" cols=\"2\"><headings><![CDATA[<thead><tr><th "
             "class=\"tphc\">Date</th><th class=\"tphc\">Event</th></tr></thead>]]></headings>"
             "<tag t=\"birth\" p=\"1\" w=\"0\"><v t=\"sentence\"><![CDATA[<tr><td>1800</td>"
             "<td>born</td></tr>]]></v></tag><tag t=\"death\" p=\"1\" w=\"0\"><v "
             "t=\"sentence\"><![CDATA[<tr><td>1870</td><td>died</td></tr>]]></v></tag>"
             "</tag-group></tag-groups>",
         {"<div class=\"qv-table\"><table><thead><tr><th class=\"tphc\">Date</th>",
          "</thead><tbody><tr><td>1800</td><td>born</td></tr><tr><td>1870</td>",
          "</tr></tbody></table></div>"}},
        {"tag in field form: label, date, people, place, footnote, memo",
         "<s t=\"tg\" ref=\"ui1\"/>" + Subject +
             "<tag-groups t=\"body\" id=\"ui1\" pe=\"0\"><tag-group t=\"body\" gid=\"ui1\" "
             "align=\"inline\"><tag t=\"marriage\" p=\"1\" w=\"0\"><v t=\"label\">Marriage*</v>"
             "<v t=\"date\">1 June 1877</v><pref p=\"1\" id=\"2\"><n>Maria</n><href>g0/"
             "p1.htm#i2</href></pref><v t=\"place\" id=\"4\"><![CDATA[<a "
             "href=\"pd4.htm\">Lund</a>]]></v><v t=\"memo\">in church</v><cref n=\"3\" "
             "p=\"7\"/></tag></tag-group></tag-groups>",
         {"<span class=\"qv-label\">Marriage*</span> 1 June 1877, <a "
          "href=\"g0/p1.htm#i2\">Maria</a>, <a href=\"pd4.htm\">Lund</a>",
          "href=\"#c7.3\">3</a></sup> <span class=\"qv-memo\">in church</span>"}},
        {"family with a heading sentence: it heads the family, the partner stands under it",
         "<s t=\"fs\"/>" + Subject +
             "<family><partner><pref p=\"1\" id=\"2\"><n><![CDATA[<span "
             "class=\"ng\">Maria</span>]]></n><href>g0/p1.htm#i2</href><gender>Female</gender>"
             "</pref><lifespan>(1802 - 1880)</lifespan></partner><child><pref p=\"1\" id=\"9\">"
             "<n>Anna</n><href>g0/p2.htm#i9</href><flagicon loc=\"b\">*</flagicon>"
             "<children>+</children></pref><lifespan>(1825 - 1900)</lifespan></child>"
             "<tag t=\"fsn\" p=\"1\" w=\"0\"><v t=\"sentence\">They lived in Lund.</v></tag>"
             "<fsh>Family 1: Maria</fsh></family>",
         {"<section class=\"qv-family\"><h3 class=\"qv-fsh\">Family 1: Maria</h3>",
          "<p class=\"qv-partner\"><a href=\"g0/p1.htm#i2\"><span class=\"ng\">Maria</span></a> "
          "<span class=\"qv-lifespan\">(1802 - 1880)</span></p>",
          "<h4 class=\"qv-children-heading\">Children</h4><ol class=\"qv-children\"><li><span "
          "class=\"qv-flag\">*</span> <a href=\"g0/p2.htm#i9\">Anna</a> <span "
          "class=\"qv-children\"><span aria-hidden=\"true\">+</span><span "
          "class=\"qv-sr\">(has children)</span></span>",
          "<p class=\"qv-fsn\">They lived in Lund.</p></section>"}},
        {"families without heading sentences: numbered headings naming the partner",
         "<s t=\"fs\"/>" + Subject +
             "<family><partner><pref p=\"1\" id=\"2\"><n><![CDATA[<span "
             "class=\"ng\">Maria</span>]]></n><href>g0/p1.htm#i2</href></pref><lifespan>(1802 - "
             "1880)</lifespan><v t=\"memo\">met in Lund</v><cref n=\"4\" p=\"7\"/></partner>"
             "<child><pref p=\"1\" id=\"9\"><n>Anna</n></pref></child><fsh/></family>"
             "<family><child><pref p=\"1\" id=\"10\"><n>Per</n></pref></child></family>",
         {"<section class=\"qv-family\"><h3 class=\"qv-family-heading\">Family 1: <a "
          "href=\"g0/p1.htm#i2\"><span class=\"ng\">Maria</span></a> <span "
          "class=\"qv-lifespan\">(1802 - 1880)</span><sup class=\"qv-cref\"><a "
          "href=\"#c7.4\">4</a></sup></h3><p class=\"qv-memo\">met in Lund</p>",
          "<h4 class=\"qv-children-heading\">Children</h4>", "<li>Anna</li></ol></section>",
          "<section class=\"qv-family\"><h3 class=\"qv-family-heading\">Family 2</h3>",
          "<li>Per</li>"}},
        {"family explorer and pedigree buttons: plain words, named after the subject",
         "<s t=\"fex\"/><s t=\"dp\"/>" + Subject +
             "<fex id=\"fex7\"><fex-icon/><fex-text>Kin</fex-text></fex><dp ext=\".htm\">"
             "<dp-text>Pedigree</dp-text></dp>",
         {"<button type=\"button\" class=\"qv-fex\" id=\"fex7\" aria-expanded=\"false\"",
          "><span class=\"qv-icon\" aria-hidden=\"true\"> </span>Kin<span class=\"qv-sr\">: "
          "<b>Karl</b> &amp; Co (1800 - 1870)</span></button>",
          "<a class=\"qv-dp\" href=\"i-p.htm?p=7\">Pedigree<span class=\"qv-sr\">: <b>Karl</b> "
          "&amp; Co (1800 - 1870)</span></a>"}},
        {"an icon-only button still shows the site's button words",
         "<s t=\"fex\"/>" + Subject + "<fex id=\"fex7\"><fex-icon/></fex>",
         {"<span class=\"qv-icon\" aria-hidden=\"true\"> </span>Family<span class=\"qv-sr\">"}},
        {"footnotes with their exhibits, person exhibits at their section",
         "<s t=\"pe\"/><s t=\"cs\"/>" + Subject +
             "<exhibit type=\"image\" pos=\"embed\" p=\"1\" id=\"5\" isalt=\"0\" "
             "isdoc=\"0\"><![CDATA[<img src=\"e5.jpg\" alt=\"Karl\">]]></exhibit>"
             "<cit n=\"1\" p=\"7\"><![CDATA[Parish book, p. 3 &amp; 4.]]><exhibit type=\"text\" "
             "pos=\"link\" p=\"0\" id=\"6\" isalt=\"0\" isdoc=\"1\"><v t=\"caption\">Page "
             "3</v></exhibit></cit>",
         {"<div class=\"qv-exhibits\"><div class=\"qv-exhibit qv-image\"><img src=\"e5.jpg\" "
          "alt=\"Karl\"></div></div>",
          "<ol class=\"qv-citations\"><li id=\"c7.1\">Parish book, p. 3 &amp; 4.",
          "<div class=\"qv-exhibit qv-text\">Page 3</div></div></li></ol>"}},
        {"person exhibits with the body group that carries them when no section places them",
         "<s t=\"sn\"/><s t=\"tg\" ref=\"ui1\"/>" + Subject +
             "<exhibit type=\"image\" pos=\"link\" p=\"1\" id=\"5\" isalt=\"0\" "
             "isdoc=\"0\"><v t=\"caption\">Portrait</v></exhibit>"
             "<tag-groups t=\"body\" id=\"ui1\" pe=\"1\"/>",
         {"</h", "<div class=\"qv-exhibits\"><div class=\"qv-exhibit qv-image\">Portrait</div>"}},
        {"text, clear and field group sections",
         "<s t=\"lit\"><![CDATA[<p class=\"mine\">Hello &amp; welcome</p>]]></s><s "
         "t=\"lit\"><![CDATA[<div class=\"pe-clear-both\"></div>]]></s><s t=\"flg\"><field "
         "t=\"le\"><v t=\"label\">Last Edited</v><v t=\"date\">3 May 2020</v></field><field "
         "t=\"rf\"><v t=\"label\">Reference</v><v t=\"memo\"><![CDATA[R&amp;12]]></v></field><list "
         "t=\"im\"><v t=\"label\">Soldiers</v><item href=\"soldiers.htm?a=1&amp;b=2\" "
         "target=\"qvindex\">Soldiers list</item></list><list pos=\"1\" t=\"rl\"><v "
         "t=\"label\">Relationship</v><item><![CDATA[He is the son of <a "
         "href=\"#i1\">Johan</a>]]></item></list></s>" +
             Subject,
         {"<p class=\"mine\">Hello &amp; welcome</p><div class=\"pe-clear-both\"></div>",
          "<div class=\"qv-fields\"><p class=\"qv-field qv-le\"><span class=\"qv-label\">Last "
          "Edited</span>: 3 May 2020</p>",
          "<p class=\"qv-field qv-rf\"><span class=\"qv-label\">Reference</span>: R&amp;12</p>",
          "<div class=\"qv-list qv-im\"><h3 class=\"qv-label\">Soldiers</h3><ul><li><a "
          "href=\"soldiers.htm?a=1&amp;b=2\" target=\"qvindex\">Soldiers list</a></li></ul>",
          "<div class=\"qv-list qv-rl\"><h3 class=\"qv-label\">Relationship</h3><ul><li>He is the "
          "son of <a href=\"#i1\">Johan</a></li></ul></div></div>"}},
    };
    return cases;
}

} // namespace

// A failure names the format and the case through the text handed on, as all cases of both formats
// run inside this single test.
TEST_F(EntryFormats, RenderEveryPartOfAnEntry) {
    for (const char* format : {"Standard", "Compact"})
        for (const Case& c : Cases())
            ExpectInOrder(Transform(format, c.entry), c.expected,
                          std::string(format) + ": " + c.what);
}

TEST_F(EntryFormats, PartsFollowTheSections) {
    // Each part holds a word found in no other part: Johan for the parents, Born. for the body
    // group, Died. for the panel, Maria for the family, Book. for the footnote. The place of that
    // word in the HTML thus tells where its part was put. Keep the words apart when adding a part,
    // or the order checks lose their meaning.
    const std::string parts =
        Subject +
        "<parent ahn=\"00002\" p=\"1\"><v t=\"label\">Father</v><pref p=\"0\" id=\"3\"><n>Johan</n>"
        "</pref></parent><tag-groups t=\"body\" id=\"ui1\" pe=\"0\"><tag-group t=\"body\" "
        "gid=\"ui1\" align=\"inline\"><tag t=\"birth\" p=\"1\" w=\"0\"><v t=\"sentence\">Born."
        "</v></tag></tag-group></tag-groups><tag-groups t=\"panel\" id=\"ui2\" pe=\"0\">"
        "<tag-group t=\"narrative\" gid=\"ui2\" align=\"left\"><tag t=\"death\" p=\"1\" w=\"0\">"
        "<v t=\"sentence\">Died.</v></tag></tag-group></tag-groups><family><partner><pref "
        "p=\"1\" id=\"2\"><n>Maria</n></pref></partner></family><cit n=\"1\" p=\"7\">Book.</cit>";
    for (const char* format : {"Standard", "Compact"}) {
        // The user's order: footnotes, the panel, the family, the body group, parents, name.
        const std::string ordered = Transform(
            format, "<s t=\"cs\"/><s t=\"tg\" ref=\"ui2\"/><s t=\"fs\"/><s t=\"tg\" ref=\"ui1\"/>"
                    "<s t=\"ps\"/><s t=\"sn\"/>" +
                        parts);
        // This is neither the order of the elements in parts nor its reverse: the panel comes
        // before the family here and in parts, while the others change places. It can only come
        // out if the s elements decide.
        ExpectInOrder(ordered, {"Book.", "Died.", "Maria", "Born.", "Johan", "<b>Karl</b>"},
                      std::string(format) + " in section order");
        // Without sections: the fixed order, name first and footnotes last.
        const std::string fixed = Transform(format, parts);
        // The same data with no s element at all, which must show everything and not nothing.
        ExpectInOrder(
            fixed,
            {"<b>Karl</b>", "(1800 - 1870)", "Male", "Johan", "Born.", "Died.", "Maria", "Book."},
            std::string(format) + " in fixed order");
        // A part whose section is left out is not shown.
        const std::string some =
            Transform(format, "<s t=\"sn\"/><s t=\"tg\" ref=\"ui1\"/>" + parts);
        // Only the name and the group ui1 are asked for. Johan has no ps section and Book. no cs
        // section. Died. lies in a tag-groups element like Born. does, but its id, ui2, is in no
        // ref, so a tg section must bring in its own group alone.
        EXPECT_EQ(some.find("Johan"), std::string::npos) << some;
        EXPECT_EQ(some.find("Died."), std::string::npos) << some;
        EXPECT_EQ(some.find("Book."), std::string::npos) << some;
        // Without this check an empty page would pass the three above.
        EXPECT_NE(some.find("Born."), std::string::npos) << some;
    }
}

TEST_F(EntryFormats, FamilyHeadingFollowsTheSitesHeadingFormat) {
    // Set before the loop, so both formats render with it. The site as it starts out gives
    // numbered headings, "Family 1" and "Family 2", as the case without heading sentences shows.
    SetHeadingFormat("Children of ...");
    // Neither family has an fsh element, so the heading must come from the heading format. The
    // first has a partner to name beside the subject; the second has only a child, so its heading
    // must end after the subject, with no "and" left over.
    const std::string families =
        "<s t=\"fs\"/>" + Subject +
        "<family><partner><pref p=\"1\" id=\"2\"><n>Maria</n><href>g0/p1.htm#i2</href></pref>"
        "</partner><child><pref p=\"1\" id=\"9\"><n>Anna</n></pref></child></family>"
        "<family><child><pref p=\"1\" id=\"10\"><n>Per</n></pref></child></family>";
    for (const char* format : {"Standard", "Compact"}) {
        const std::string html = Transform(format, families);
        // The children are listed between the headings, so a heading that went to the wrong family
        // would break the order.
        ExpectInOrder(html,
                      {"<h3 class=\"qv-family-heading\">Children of <b>Karl</b> &amp; Co and <a "
                       "href=\"g0/p1.htm#i2\">Maria</a></h3>",
                       "<li>Anna</li>",
                       "<h3 class=\"qv-family-heading\">Children of <b>Karl</b> &amp; Co</h3>",
                       "<li>Per</li>"},
                      format);
        // The heading already says whose children follow.
        EXPECT_EQ(html.find("qv-children-heading"), std::string::npos) << html;
    }
}

// Entries beyond the rendering cases above: markup-like and quoted values in attributes,
// addresses that must be percent-escaped, text nodes around the footnote and exhibit markup,
// sections the formats ignore, several prefs, block panels.
const std::vector<std::string>& EdgeEntries() {
    // These entries have no expected HTML; they are only compared between the two forms of
    // Standard. They hold what an ordinary entry seldom does: an address with leading blanks,
    // quotes, braces and a letter outside ASCII, an empty label before a filled one, a cit without
    // p, an exhibit of nothing but white space, s elements with no or an unknown code, empty ids
    // and refs, groups without tags, and an fsh holding one blank before a real one. A difference
    // found elsewhere between the two forms can be pinned down by adding its entry here.
    static const std::vector<std::string> entries = {
        "<s t=\"fs\"/><s t=\"ls\"/>" + Subject +
            "<family><partner><pref p=\"1\" id=\"2\"><n>M &amp; &lt;b&gt;</n><href>  g0/p 1.htm"
            "#i2?x=\"q\"&amp;y='\u00e5'|{}</href><role>wife &lt;2&gt;</role></pref></partner>"
            "</family>",
        "<s t=\"flg\"><list t=\"a&quot;b'c\"><v t=\"label\"></v><v t=\"label\">Second</v><item "
        "href=\"x.htm?a=&amp;{b}\" target=\"_top\">it</item><item href=\"\">empty</item></list>"
        "<field t=\"x\"><v t=\"date\">1900</v><v t=\"memo\">m</v></field></s>" +
            Subject,
        "<s t=\"cs\"/><s t=\"pe\"/>" + Subject +
            "<cit n=\"2\">  <![CDATA[<i>Book</i>]]> tail</cit><cit p=\"7\" n=\"3\"/>"
            "<exhibit type=\"image\">  <v t=\"name\">a &lt; b</v></exhibit>"
            "<exhibit type=\"text\"> <![CDATA[  ]]>\n <![CDATA[<img src=\"x y.jpg\">]]></exhibit>",
        "<s/><s t=\"unknown\"/><s t=\"tg\"/><s t=\"tg\" ref=\"\"/><s t=\"clr\">&lt;br&gt;</s>"
        "<pref id=\"7\"><n>First</n></pref><pref id=\"8\"><n>Second</n><href>a.htm</href>"
        "<gender>Female</gender><flagicon loc=\"a\">A</flagicon></pref>"
        "<tag-groups id=\"\" pe=\"1\"><tag-group gid=\"\"><tag t=\"e\"><role>R</role><v "
        "t=\"label\">L</v></tag></tag-group></tag-groups>",
        "<s t=\"tg\" ref=\"g\"/><s t=\"dp\"/>" + Subject +
            "<tag-groups id=\"g\"><tag-group t=\"block\" gid=\"g\" class=\"\" style=\"\">"
            "<tag t=\"x\"><v t=\"sentence\"><![CDATA[<div>b</div>]]></v></tag></tag-group>"
            "<tag-group t=\"list\" gid=\"g\"><title>T</title><list><v t=\"label\">hidden</v>"
            "<item>i</item></list><item>j</item><tag><v t=\"sentence\">s</v></tag></tag-group>"
            "<tag-group t=\"table\" gid=\"g\"/><tag-group t=\"narrative\" gid=\"g\"/>"
            "<tag-group t=\"body\" gid=\"g\"><tag t=\"y\"><v t=\"date\">d</v><pref id=\"3\">"
            "<n>P</n><children>+</children></pref><v t=\"place\">pl</v></tag></tag-group>"
            "</tag-groups><dp ext=\".htm\"><dp-icon/><dp-text> </dp-text></dp>",
        // No sections: the fixed order, and a lifespan without a name section.
        Subject +
            "<fex id=\"f\"/><dp ext=\".htm\"/><family><fsh> </fsh><fsh>Heading</fsh>"
            "<partner><pref id=\"2\"><n>M</n></pref><v t=\"memo\">memo</v></partner></family>",
        "<s t=\"ls\"/>" + Subject,
    };
    return entries;
}

TEST_F(EntryFormats, CompiledStandardWritesWhatTheStyleSheetWrites) {
    // An ASSERT, because everything after it would prove nothing otherwise: if Standard were not
    // running compiled, the style sheet would be compared with itself and every page would match.
    ASSERT_TRUE(UsesCompiledStandard("Standard"));
    EXPECT_FALSE(UsesCompiledStandard("Compact"));
    // The 15 rendering cases and the 7 edge entries give 22. Each is compared under 2 headings, on
    // 2 pages, with and without the site, which makes 176 comparisons before the three pages at
    // the end.
    std::vector<std::string> entries;
    for (const Case& c : Cases())
        entries.push_back(c.entry);
    for (const std::string& entry : EdgeEntries())
        entries.push_back(entry);
    // Words carried by the page itself, ahead of its entries. They differ from the English ones,
    // so a form that ignored them would write Family or Children and be caught. The word for
    // has-children is a single blank, to see that both treat a word of white space alike.
    const std::string words = "<qv-words><family>Familie</family><children>Kinder</children>"
                              "<children-of>Kinder von</children-of><and>und</and>"
                              "<has-children> </has-children></qv-words>";
    // The order of the two matters. The first round needs the site untouched, and its string is
    // only a label for failures; the second changes the site for good, so it has to stay last.
    for (const std::string heading : {"the site's heading format", "Children of ..."}) {
        if (heading == "Children of ...")
            SetHeadingFormat(heading);
        for (const std::string& entry : entries) {
            // The page with the words holds the entry twice, so anything one form carried over
            // from one entry to the next, such as a running family number, would show as a
            // difference.
            ExpectSameAsStyleSheet("<page>\r\n<ppe>" + entry + "</ppe></page>", heading);
            ExpectSameAsStyleSheet("<page>" + words + "<ppe>" + entry + "</ppe><ppe>" + entry +
                                       "</ppe></page>",
                                   heading + " with the format's words");
        }
    }
    // Pages with no entry, and one whose root is not called page. The test does not say what they
    // should give, only that the compiled form must give the same as the style sheet.
    ExpectSameAsStyleSheet("<page>\n <styles t=\"ppe\"/>\n</page>", "the styles page");
    ExpectSameAsStyleSheet("<page/>", "an empty page");
    ExpectSameAsStyleSheet("<other><ppe>" + Subject + "</ppe></other>", "another root");
}

TEST(CompiledStandardFormat, OnlyTheShippedStandardFormatIsCompiled) {
    ScratchFolder folder;
    const std::filesystem::path shipped = DataFolder() / "Scripts/Formats/Standard.xsl";
    const std::filesystem::path edited = folder.Path() / "Edited.xsl";
    // The copy differs from the shipped file in one class name, which marks its output. Should the
    // shipped style sheet lose that text, ReplaceOnce fails the test; otherwise the edited case
    // would run on an unchanged copy.
    WriteFile(edited,
              ReplaceOnce(ReadText(shipped), "<article class=\"ppe\"", "<article class=\"mine\""));

    // What is loaded, and whether the compiled form is expected to stand in for it.
    struct Load {
        std::filesystem::path path;
        bool xhtml;
        bool compiled;
    };
    // Of the three loads only the shipped file without XHTML may use the compiled form. The
    // shipped file with XHTML and the edited file must run as style sheets.
    for (const Load& load :
         {Load{shipped, false, true}, Load{shipped, true, false}, Load{edited, false, false}}) {
        // A new object for each load, so the result cannot come from the load before.
        CQVPersonEntryFormat format(DataFolder());
        PersonEntryFormatSettings settings;
        format.XML_LoadXSL(load.path.string(), load.xhtml, settings);
        EXPECT_EQ(format.UsesCompiledStandard(), load.compiled) << load.path << load.xhtml;
        // Each load must also render, not just report its kind. The entry has no sections and
        // there is no site, so the page depends on the loaded format alone.
        const std::string html =
            format.XML_Transform_Page("<page><ppe>" + Subject + "</ppe></page>", nullptr);
        // The edited file must write its own class. If the compiled form were used for it by
        // mistake, the page would say "ppe" and the user's change would be lost without any error.
        EXPECT_NE(html.find(load.path == edited ? "class=\"mine\"" : "class=\"ppe\""),
                  std::string::npos)
            << html;
    }
}
