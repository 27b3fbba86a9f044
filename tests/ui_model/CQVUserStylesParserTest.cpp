/*
 * Checks how user styles, stored as numbered pairs of selector and parameters, are copied to a
 * text and pasted back from one. The fixture writes a small definition file, loads it and creates
 * empty values, so each test starts with six open pairs. Copy reads the site's values, while Paste
 * reads them only to find open pairs and hands its results to a callback that collects them in
 * m_stored.
 */
#include "ui/model/CQVUserStylesParser.h"

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// A user style section of six pairs with another property between them.
constexpr const char* Definitions = R"(<?xml version="1.0" encoding="UTF-8"?>
<pd><s><n>Styles</n>
  <s><n>User-user-f1</n>
    <p t="Text"><n>selector-1</n><v/></p><p t="Text"><n>parameters-1</n><v/></p>
    <p t="Text"><n>selector-2</n><v/></p><p t="Text"><n>note</n><v/></p>
    <p t="Text"><n>parameters-2</n><v/></p>
    <p t="Text"><n>selector-3</n><v/></p><p t="Text"><n>parameters-3</n><v/></p>
    <p t="Text"><n>selector-4</n><v/></p><p t="Text"><n>parameters-4</n><v/></p>
    <p t="Text"><n>selector-5</n><v/></p><p t="Text"><n>parameters-5</n><v/></p>
    <p t="Text"><n>selector-6</n><v/></p><p t="Text"><n>parameters-6</n><v/></p>
  </s>
</s></pd>
)";
constexpr const char* Section = "User-user-f1";

class UserStylesParserTest : public testing::Test {
protected:
    // The site is built from the documents and the parser from the site, so their members must
    // stay declared in that order. The inner braces close the stream, which writes the file out
    // before it is loaded.
    UserStylesParserTest() : m_site(m_docs), m_parser(m_site) {
        { std::ofstream(m_scratch.Path() / "pd.xml") << Definitions; }
        CQVNoChoiceLists lists;
        m_docs.Properties_Load(m_scratch.Path() / "pd.xml", lists);
        m_docs.Values_Create();
    }
    void Set(const std::string& property, const std::string& value) {
        m_site.SetValue(std::string(Section) + "." + property, value);
    }
    // Results go into the map and not into the site, so the values a test has set stay as they
    // were and can be told from the pasted ones.
    CQVUserStylesParser::PasteResult Paste(const std::string& text) {
        return m_parser.Paste(
            Section, text,
            [this](const std::string& name, const std::string& value) { m_stored[name] = value; });
    }

    ScratchFolder m_scratch;
    CQVSiteDocuments m_docs;
    CQVDFile m_site;
    CQVUserStylesParser m_parser;
    std::map<std::string, std::string> m_stored;
};

} // namespace

TEST_F(UserStylesParserTest, CopyNumbersTheCompletePairsFromOne) {
    EXPECT_EQ(m_parser.Copy(Section), "") << "no complete pair";
    Set("selector-2", "h1, h2");
    Set("note", "passed over");
    Set("parameters-2", "color: red;");
    Set("selector-3", "p");            // no parameters: not copied
    Set("parameters-4", "margin: 0;"); // no selector: not copied
    Set("selector-5", "a");
    Set("parameters-5", "color: blue;");
    // Only pairs 2 and 5 are complete, and they come out numbered 1 and 2. Each header, text and
    // separating blank line ends in CR LF.
    EXPECT_EQ(m_parser.Copy(Section),
              "selector-1:\r\nh1, h2\r\n\r\nparameters-1:\r\ncolor: red;\r\n\r\n"
              "selector-2:\r\na\r\n\r\nparameters-2:\r\ncolor: blue;\r\n\r\n");
}

TEST_F(UserStylesParserTest, PasteFillsTheOpenPairsInOrder) {
    // A pair is open when its selector is empty. Pairs 2, 3 and 5 are taken, "   x" included,
    // while pair 4 is open although it has parameters, so 1, 4 and 6 are left.
    Set("selector-2", "taken");
    Set("selector-3", "   x");
    Set("selector-5", "taken");
    Set("parameters-4", "overwritten");
    // Mixes LF, CR LF and CR line ends. Lines are trimmed and blank ones dropped, so the first
    // selector becomes "h1" and "h2". The numbers in the headers do not choose the target:
    // selector-9 lands in pair 4 and selector-4 in pair 6, while selector-3 has no parameters and
    // is dropped.
    const std::string text = "ignored before a header\n"
                             "selector-1:\n  h1\n\n   h2  \nparameters-1:\ncolor: red;\r\n"
                             "selector-9:\rp\rparameters-9:\rmargin: 0;\n"
                             "selector-3:\nincomplete\n"
                             "selector-4:\na\nparameters-4:\ncolor: blue;\n";
    const CQVUserStylesParser::PasteResult result = Paste(text);
    EXPECT_EQ(result.Pasted, 3);
    EXPECT_EQ(result.Message, "");
    const std::map<std::string, std::string> expected = {
        {"User-user-f1.selector-1", "h1\r\nh2"}, {"User-user-f1.parameters-1", "color: red;"},
        {"User-user-f1.selector-4", "p"},        {"User-user-f1.parameters-4", "margin: 0;"},
        {"User-user-f1.selector-6", "a"},        {"User-user-f1.parameters-6", "color: blue;"},
    };
    // Compares the whole map, so a value stored for a taken pair would fail here too.
    EXPECT_EQ(m_stored, expected);
}

TEST_F(UserStylesParserTest, TooFewOpenPairsStoreNothing) {
    // Leaves pairs 5 and 6 open for the three complete pairs in the text. The paste is all or
    // nothing, so not even the first two are stored.
    for (const char* taken : {"selector-1", "selector-2", "selector-3", "selector-4"})
        Set(taken, "taken");
    const CQVUserStylesParser::PasteResult result =
        Paste("selector-1:\na\nparameters-1:\nb\nselector-2:\nc\nparameters-2:\nd\n"
              "selector-3:\ne\nparameters-3:\nf\n");
    EXPECT_EQ(result.Pasted, 0);
    EXPECT_EQ(result.Message, "There are 2 open property pairs, which is not enough\r\n"
                              "to paste the 3 User Styles on the clipboard.");
    EXPECT_TRUE(m_stored.empty());
    EXPECT_EQ(Paste("selector-1:\nonly a selector\n").Pasted, 0);
    EXPECT_EQ(Paste("  \r\n ").Message, "");
}

TEST_F(UserStylesParserTest, MoreThanTenPairsPasteTheFirstTen) {
    std::string text;
    // The parameter headers carry no number and are still recognised.
    for (int n = 1; n <= 12; ++n)
        text +=
            "selector-" + std::to_string(n) + ":\ns" + std::to_string(n) + "\nparameters-:\np\n";
    const CQVUserStylesParser::PasteResult result = Paste(text);
    EXPECT_EQ(result.Pasted, 0) << "six open pairs for ten pairs";
    // The message says 10 and not 12, so the surplus pairs are cut off before the open ones are
    // compared with them. Six are open, and nothing is pasted.
    EXPECT_NE(result.Message.find("to paste the 10 User Styles"), std::string::npos);
}
