/*
 * Gives a test a small set of property definitions and a document already filled from them.
 * PanelDocument writes the XML text to a file in its own scratch folder, loads the definitions
 * from that file and then creates the values. Several rows are there for their edge cases: two
 * names that differ only in case, a choice whose value is not among its options, an empty option
 * between two others, and a dependency on a property that the text does not define. Changing a row
 * can therefore alter what a test relies on.
 */
#pragma once

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"

#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <string>

// Property definitions with one row of every kind, the dependency rules, a section with two
// person-ID boxes and a left-aligned section, loaded into a fresh document: the fixture of the
// property panel's tests.
inline constexpr const char* PanelDefinitionsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<pd>
  <s>
    <n>Group</n>
    <s>
      <n>Rows</n>
      <p t="Text"><n>Title</n><v>My Site</v></p>
      <p t="Text" st="Password"><n>Password</n><v/></p>
      <p t="Text" st="Synonym"><n>Alias</n><v/><x>Other.Target</x></p>
      <p t="Text" st="id-number"><n>Subject</n><v>12</v></p>
      <p t="Text"><n>Link color</n><v>#ff0000</v></p>
      <p t="Text"><n>Link Color</n><v>#00ff00</v></p>
      <p t="Text"><n>Note</n><v>line one
line two</v></p>
      <p t="Number"><n>Count</n><v>10</v></p>
      <p t="HighNumber"><n>Limit</n><v>1000000</v></p>
      <p t="Checkbox"><n>Enabled</n><v>1</v></p>
      <p t="Checkbox"><n>Odd Box</n><v>yes</v></p>
      <p t="Choice"><n>Mode</n><v>full</v><x>None||Full||Short</x></p>
      <p t="Choice"><n>Lost</n><v>Gone</v><x>A||||B</x></p>
      <p t="Combo" st="Date Format"><n>Date Format</n><v>d mmm yyyy</v><x>yyyy||Aaaa yyyy</x></p>
      <p t="Combo"><n>Font</n><v>Inherit</v><x>fonts:current</x></p>
      <p t="Combo"><n>Image</n><v>logo</v><x>graphics:current</x></p>
      <p t="FolderSelect"><n>Output Folder</n><v>/tmp/out</v></p>
      <p t="Button" st="Database"><n>Database</n><v>tmg\family.pjc</v></p>
      <p t="Read Only"><n>Dataset</n><v>Main</v></p>
      <p t="Comment"><n>Help</n><v>Fixed text</v></p>
      <p t="Tag List"><n>Tags</n><v/></p>
      <p t="Item List"><n>Items</n><v/></p>
      <p t="People"><n>Exclude Living</n><v>0</v></p>
      <p t="Hidden"><n>Secret</n><v>hidden</v></p>
      <p t="Style"><n>Rule</n><v/></p>
      <p t="Checkbox"><n>Use Groups</n><v>1</v></p>
      <p t="Number"><n>Group Size</n><v>100</v>
        <depends-on>Rows.Use Groups</depends-on><depends-test>eq</depends-test>
        <depends-value>1</depends-value></p>
      <p t="Text"><n>Group Title</n><v/>
        <depends-on>Rows.Group Size</depends-on><depends-test>ne</depends-test>
        <depends-value>0</depends-value></p>
      <p t="Text"><n>Orphan</n><v/>
        <depends-on>Nowhere.Nothing</depends-on><depends-test>eq</depends-test>
        <depends-value></depends-value></p>
      <p t="Text" style="1"><n>Accent</n><v/></p>
    </s>
    <s>
      <n>Other</n>
      <align>left</align>
      <p t="Text"><n>Target</n><v>aim</v></p>
      <p t="Text"><n>Description</n><v>Where things go</v></p>
    </s>
    <s isstyle="1">
      <n>Sheet</n>
      <p t="Combo"><n>Image</n><v/><x>graphics:current</x></p>
    </s>
    <s>
      <n>Subjects</n>
      <p t="Text" st="id-number"><n>Principal</n><v>4</v></p>
      <p t="Text"><n>Caption</n><v/></p>
      <p t="Text" st="ID-Number"><n>Witnesses</n><v>12;</v></p>
      <p t="Checkbox"><n>Show Witnesses</n><v>1</v></p>
    </s>
    <s>
      <n>Empty</n>
    </s>
    <s>
      <n>It's</n>
      <p t="Text"><n>Description</n><v>Never shown</v></p>
    </s>
    <s>
      <n>Web Fonts</n>
      <p t="Item List"><n>Fonts</n><v/></p>
    </s>
  </s>
</pd>
)";

// The values as written satisfy a chain of two dependencies: Use Groups is 1, as Group Size
// requires, and Group Size is 100, which meets Group Title's condition of not being 0.
struct PanelDocument {
    PanelDocument() : Site(Docs) {
        { std::ofstream(Scratch.Path() / "pd.xml") << PanelDefinitionsXml; }
        CQVNoChoiceLists lists;
        // The inner braces above end the stream's life, which flushes and closes pd.xml. Without
        // them the load could read an incomplete file.
        Docs.Properties_Load(Scratch.Path() / "pd.xml", lists);
        // Comes after the load, because the definitions have to be in place before values are
        // created from them.
        Docs.Values_Create();
    }

    // Members are built in this order, whatever the constructor's initializer list says. Docs must
    // stay ahead of Site, which is constructed from it, and on destruction the scratch folder goes
    // last.
    ScratchFolder Scratch;
    CQVSiteDocuments Docs;
    CQVDFile Site;
};
