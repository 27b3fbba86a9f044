/*
 * Runs memo texts through the memo formatter and sort scripts through the collation loader, and
 * checks what comes out. The memo tests chain fake person values and printer codes into one
 * dispatcher, which the sentence formatter and the memo formatter share. The sort tests write .qvs
 * scripts into a scratch folder and load them, at first into a table that records its calls and at
 * the end into the real collation table, whose effect is read back through the translate object it
 * was built with. Messages for the user arrive through a callback, so an empty list means that the
 * load reported nothing.
 */
#include "foundation/collation/CTranslateAscii.h"
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSentenceFormat.h"
#include "platform/script/ScriptMemberTable.h"
#include "templating/CQVCollationTable.h"
#include "templating/CQVMemoFormatter.h"
#include "templating/CQVScriptHost.h"
#include "templating/ICollationTable.h"
#include "templating/SortTable.h"
#include "tests/narrative/FakeHandlers.h"

#include "TemplatingTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TemplatingTest;

namespace {

// The formatters are given plain addresses of sibling members. The dispatcher is declared before
// them, so it is destroyed after them; keep that order.
class MemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        values = std::make_shared<FakeHandler>(
            std::vector<std::pair<std::string, std::string>>{{"P", "Anna"}, {"D", "1900"}});
        auto codes = std::make_shared<CTMGSVHPrinterCodes>();
        codes->SetHTMLMode(true);
        codes->LoadCodes(true);
        dispatcher.AddHandler(values);
        dispatcher.AddHandler(codes);
        format.SetDispatcher(&dispatcher);
        format.SetXHTML(true);
        memos.SetSentenceFormat(&format);
        memos.SetDispatcher(&dispatcher);
        // Sets how the break tag ends: "first\r\nsecond" has to come out with <br/> between the
        // words.
        memos.SetTagClose("/>");
    }
    CTMGSVD dispatcher;
    std::shared_ptr<FakeHandler> values;
    CTMGSentenceFormat format;
    CQVMemoFormatter memos;
};

TEST_F(MemoTest, MemosBecomeHtml) {
    struct Case {
        const char* memo;
        const char* html;
    };
    // Text in braces and text between the HID codes both vanish, so the clerk case leaves just
    // "seen". A backslash keeps a bracket literal, so \[P\] is not looked up as a code.
    const Case cases[] = {
        {"", ""},
        {"plain words", "plain words"},
        {"[P] was born in [D].", "Anna was born in 1900."},
        {"[BOLD:]Note[:BOLD]: [P]", "<b>Note</b>: Anna"},
        {"first\r\nsecond", "first<br/>second"},
        {"seen{ by the clerk}[HID:] hidden[:HID]", "seen"},
        {"a \\[P\\] b", "a [P] b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memos.FormatMemo(c.memo), c.html) << c.memo;
    }
    // A tag memo gives the handlers its context first.
    EXPECT_EQ(format.FormatTextForTag(nullptr, nullptr, "[P]"), "Anna");
    EXPECT_GT(values->Contexts, 0);
}

// Unlike a memo, user text keeps its line end and gets the break tag after it. Text that already
// holds a tag is taken as finished markup and gets no breaks.
TEST_F(MemoTest, UserTextFollowsTheSitesMarkup) {
    EXPECT_EQ(memos.FormatUserText("one\r\ntwo"), "one\r\n<br/>two");
    EXPECT_EQ(memos.FormatUserText("<b>one</b>\r\ntwo"), "<b>one</b>\r\ntwo");
}

TEST(MemoFormatter, WithoutAFormatterIsAnError) {
    CQVMemoFormatter memos;
    EXPECT_THROW(memos.FormatMemo("x"), QVError);
}

// A collation table that records what the loader and the script did to it.
class RecordingTable : public ICollationTable, public std::enable_shared_from_this<RecordingTable> {
public:
    // Kept in call order and added to by each load, so a test that loads more than once has to
    // clear it in between.
    std::vector<std::string> Calls;

    void Clear() override { Calls.push_back("Clear"); }
    void AddCodes(int32_t first, int32_t last) override {
        Calls.push_back("AddCodes " + std::to_string(first) + "-" + std::to_string(last));
    }
    std::shared_ptr<IScriptObject> NewSortObject() override;
};

// The object a sort script talks to. Its members are found by name in a table, and AddCodes goes
// through the table's own method, so a script call and a direct call by the loader leave the same
// text in Calls.
class SortObject : public IScriptObject {
public:
    // Keeps a reference, so the table must outlive the sort object.
    explicit SortObject(RecordingTable& table) : m_table(table) {}
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override {
        return Members().Call(*this, name, args);
    }
    bool HasMember(std::string_view name) const override { return Members().Has(name); }

private:
    static const ScriptMemberTable<SortObject>& Members() {
        // Built on first use and shared by the sort objects, which is why the lambdas take the
        // object as a parameter instead of capturing it.
        static const auto table =
            ScriptMemberTable<SortObject>()
                .Get("AddChar",
                     [](SortObject& s, ScriptArgs a) {
                         s.m_table.Calls.push_back("AddChar " + a[0].ToString());
                         return ScriptVariant();
                     })
                .Get("AddCodes", [](SortObject& s, ScriptArgs a) {
                    s.m_table.AddCodes(a[0].ToLong(), a[1].ToLong());
                    return ScriptVariant();
                });
        return table;
    }
    RecordingTable& m_table;
};

// Defined down here because make_shared needs the complete SortObject.
std::shared_ptr<IScriptObject> RecordingTable::NewSortObject() {
    return std::make_shared<SortObject>(*this);
}

class SortTableTest : public ::testing::Test {
protected:
    void Load(const std::string& sequence) {
        SortTable::SortTable_Load(sequence, sorts.Path().string(), table, host,
                                  [&](const std::string& text) { messages.push_back(text); });
    }
    ScratchFolder sorts;
    RecordingTable table;
    CQVScriptHost host;
    std::vector<std::string> messages;
};

// A missing file, an empty name and an empty file all fall back to codes 0 to 255 in their own
// order, and none of them is reported.
TEST_F(SortTableTest, MissingOrEmptyFileGivesTheIdentityOrder) {
    WriteFile(sorts.Path() / "Empty.qvs", "");
    for (const char* sequence : {"Nowhere", "", "Empty"}) {
        table.Calls.clear();
        Load(sequence);
        EXPECT_EQ(table.Calls, (std::vector<std::string>{"Clear", "AddCodes 0-255"})) << sequence;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SortTableTest, ScriptFillsTheTableThroughGlobalMembers) {
    // The script has no template marks and is still run as code. AddChar reaches the same object
    // with or without the SortTable prefix, and once a script has filled the table, the 0-255
    // fallback is not added.
    WriteFile(sorts.Path() / "Swedish.qvs",
              "AddCodes 0, 64\r\nAddChar \"A\"\r\nSortTable.AddChar \"B\"");
    Load("swedish"); // file names match in any case
    EXPECT_EQ(table.Calls,
              (std::vector<std::string>{"Clear", "AddCodes 0-64", "AddChar A", "AddChar B"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SortTableTest, ScriptThatIsATemplateAlreadyIsNotEnclosedAgain) {
    WriteFile(sorts.Path() / "T.qvs", "<% AddChar \"x\" %>text");
    Load("T");
    EXPECT_EQ(table.Calls.back(), "AddChar x");
    ASSERT_EQ(messages.size(), 1u);
    // Text outside the script marks is output, which the loader passes on as a message headed by
    // the file name.
    EXPECT_EQ(messages[0], "T.qvs\r\ntext");
}

TEST_F(SortTableTest, ScriptErrorIsShownAndNotCountedAsAPageError) {
    WriteFile(sorts.Path() / "Bad.qvs", "AddChar \"a\"\r\nNoSuchCall 1");
    // Starts at 2 so that both a reset to zero and an extra count would show.
    host.ScriptErrorCount = 2;
    Load("Bad");
    EXPECT_EQ(table.Calls.back(), "AddChar a"); // what ran before the failure stays
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Bad.qvs\r\nError! ", 0), 0u) << messages[0];
    EXPECT_EQ(host.ScriptErrorCount, 2);
}

TEST_F(SortTableTest, SequenceNameOutsideTheSortsFolderIsRefused) {
    ScratchFolder other;
    // The file does exist in the sorts folder, so a loader that cut the path down to "x" would run
    // it and record AddChar. A refused name gives the fallback order and, unlike a missing file,
    // one message.
    WriteFile(sorts.Path() / "x.qvs", "AddChar \"x\"");
    for (const char* sequence : {"../x", "..\\x", "/tmp/x"}) {
        table.Calls.clear();
        messages.clear();
        Load(sequence);
        EXPECT_EQ(table.Calls, (std::vector<std::string>{"Clear", "AddCodes 0-255"})) << sequence;
        EXPECT_EQ(messages.size(), 1u) << sequence;
    }
}

// The shipped code-order table (the English table is tested with the name keys).
TEST(SortTable, ProgramSortTableRuns) {
    RecordingTable table;
    CQVScriptHost host;
    std::vector<std::string> messages;
    SortTable::SortTable_Load("System", (DataFolder() / "Sorts").string(), table, host,
                              [&](const std::string& text) { messages.push_back(text); });
    EXPECT_EQ(table.Calls, (std::vector<std::string>{"Clear", "AddCodes 0-255"}));
    EXPECT_TRUE(messages.empty());
}

// A real table filled by a script: the calls reach it within their bounds only.
TEST(SortTable, ScriptBuildsTheCollationTable) {
    ScratchFolder sorts;
    // The script starts with a UTF-8 byte order mark and includes a reversed range, 5 to 4;
    // neither may produce a message.
    WriteFile(sorts.Path() / "Danish.qvs",
              "\xEF\xBB\xBF"
              "AddCodes 0, 64\r\nAddChar \"A\"\r\nAddSame \"a\"\r\nAddAsMultiple \"Æ\", \"AE\"\r\n"
              "AddReplacement \"Mc\", \"Mac\"\r\nSetWeight \"a\", 10\r\nSetWeight \"A\", 1\r\n"
              "AddChar \"\u4E2D\"\r\nAddCodes 5, 4\r\nAddOtherCodes\r\nSetSameOne \"Œ\", \"O\"");
    auto translate = std::make_shared<CTranslateAscii>();
    CQVCollationTable table(translate);
    CQVScriptHost host;
    std::vector<std::string> messages;
    SortTable::SortTable_Load("Danish", sorts.Path().string(), table, host,
                              [&](const std::string& text) { messages.push_back(text); });
    // The streamed text is evaluated only on failure, when the list does have a first element.
    EXPECT_TRUE(messages.empty()) << messages[0];
    const std::u16string key = translate->SortKey(u"aÆ");
    // One unit for a and two for Æ, which was entered as A and E. Codes 0 to 64 come first, so A
    // takes order value 65.
    ASSERT_EQ(key.size(), 3u);
    EXPECT_EQ(key[0], 65); // a sorts as A
    EXPECT_EQ(key[1], 65);
    // A and a share an order value, so the secondary key has to tell them apart: weight 1 shows as
    // 1 and weight 10 as 5.
    EXPECT_EQ(translate->SecondaryKey(u"Aa"), u"15");
    EXPECT_EQ(translate->SortKey(u"Mc"), translate->SortKey(u"Mac"));
    EXPECT_EQ(translate->IndexLetter(u"Œuvre"), u"O");
    EXPECT_EQ(translate->SortKey(u"\u4E2D"), u"\u4E2D"); // never given an order value

    // An empty character is an invalid procedure call: the script stops there.
    WriteFile(sorts.Path() / "Bad.qvs", "AddChar \"\"\r\nAddCodes 0, 255");
    SortTable::SortTable_Load("Bad", sorts.Path().string(), table, host,
                              [&](const std::string& text) { messages.push_back(text); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Bad.qvs\r\n"), std::string::npos);
    // The load cleared the Danish order and the script stopped before AddCodes, so A is left with
    // a single zero unit.
    EXPECT_EQ(translate->SortKey(u"A"), std::u16string(1, u'\0'));
}

} // namespace
