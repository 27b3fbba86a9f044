/*
 * Checks how cCommonDialog translates between its string and flag properties and the requests of a
 * dialog layer, without opening a real dialog. The static conversions are tested alone first; the
 * fixture then runs whole calls, where properties go out as a recorded request and a prepared
 * answer comes back into the same properties. Because a call overwrites its inputs, such as Filter
 * and Flags, a test has to set them again before it shows another dialog.
 */
#include "ui/model/cCommonDialog.h"

#include "platform/base/QVError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace std::string_literals;

namespace {

// Stands in for the platform's dialogs: records what each was asked and answers as told.
struct FakeLayer : ICommonDialogLayer {
    // False plays the user's cancel: the request is still recorded, but the caller's answer is
    // left untouched.
    bool Ok = true;
    CommonFileDialogAnswer FileAnswer;
    CommonDialogFont FontAnswer;
    // Copies in order of the calls; an empty list proves that no dialog was reached.
    std::vector<CommonFileDialogRequest> FileRequests;
    std::vector<CommonDialogFont> FontRequests;

    bool RunFileDialog(const CommonFileDialogRequest& request,
                       CommonFileDialogAnswer& answer) override {
        FileRequests.push_back(request);
        if (Ok)
            answer = FileAnswer;
        return Ok;
    }
    bool RunFontDialog(CommonDialogFont& font) override {
        // The font is both input and output, so it must be copied before the answer replaces it.
        FontRequests.push_back(font);
        if (Ok)
            font = FontAnswer;
        return Ok;
    }
};

class CommonDialogTest : public testing::Test {
protected:
    CommonDialogTest() {
        auto layer = std::make_unique<FakeLayer>();
        // The plain pointer has to be taken before the move, which leaves the local unique_ptr
        // null. The dialog then owns the layer, and m_layer must not be deleted here or used after
        // m_dialog is gone.
        m_layer = layer.get();
        m_dialog = std::make_unique<cCommonDialog>(std::move(layer));
    }
    FakeLayer* m_layer;
    std::unique_ptr<cCommonDialog> m_dialog;
};

// Runs the call and expects the cancel error with its exact number, text and source. Returning
// normally counts as a failure, and an exception of another type passes through to the test
// framework.
void ExpectCancelError(const std::function<void()>& show) {
    try {
        show();
        ADD_FAILURE() << "no error raised";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), 20001);
        EXPECT_EQ(error.Description(), "User selected cancel.");
        EXPECT_EQ(error.Source(), "quorvel.cCommonDialog");
    }
}

} // namespace

TEST(CommonDialogConversionTest, FilterListsBecomeNameFiltersAndChosenPairs) {
    struct Case {
        const char* filter;
        std::vector<std::string> nameFilters;
    };
    // Each pattern is written in lower and then upper case, so *.GIF gives "*.gif *.GIF", while
    // *.* shrinks to a single *. A pattern already in the description's brackets is replaced, not
    // repeated.
    const Case cases[] = {
        {"Site Definition Files (*.sdf)|*.sdf", {"Site Definition Files (*.sdf *.SDF)"}},
        {"TMG Database|*.tmg;*.pjc", {"TMG Database (*.tmg *.TMG *.pjc *.PJC)"}},
        {"Graphic Files|*.GIF;*.JPG", {"Graphic Files (*.gif *.GIF *.jpg *.JPG)"}},
        {"Texts|*.txt|All files|*.*", {"Texts (*.txt *.TXT)", "All files (*)"}},
        // A colon separates like the bar.
        {"Texts:*.txt|Logs:*.log", {"Texts (*.txt *.TXT)", "Logs (*.log *.LOG)"}},
        // An empty piece ends the list; a description without a pattern is dropped.
        {"Texts|*.txt||Logs|*.log", {"Texts (*.txt *.TXT)"}},
        {"Texts|*.txt|Logs", {"Texts (*.txt *.TXT)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> nameFilters;
        for (const CommonDialogFilter& filter : cCommonDialog::ParseFilter(c.filter))
            nameFilters.push_back(cCommonDialog::NameFilter(filter));
        EXPECT_EQ(nameFilters, c.nameFilters) << c.filter;
    }
    const std::string two = "Texts|*.txt|Pictures|*.jpg;*.png";
    // Positions count from 1, and a position outside the list gives an empty string. The pair
    // keeps the pattern as written, without the added upper-case forms. The s suffix is needed
    // because a plain literal would be cut at the embedded NUL.
    EXPECT_EQ(cCommonDialog::ChosenPair(two, 1), "Texts\0*.txt"s);
    EXPECT_EQ(cCommonDialog::ChosenPair(two, 2), "Pictures\0*.jpg;*.png"s);
    EXPECT_EQ(cCommonDialog::ChosenPair(two, 3), "");
    EXPECT_EQ(cCommonDialog::ChosenPair(two, 0), "");
}

TEST(CommonDialogConversionTest, FlagsGiveTheOptionsThatMeanSomethingHere) {
    struct Case {
        int32_t flags;
        bool save, mustExist, multiSelect, overwrite;
        int32_t passed;
    };
    // Bit 0x1000 asks for an existing file, 0x200 for multiple selection and, when saving, 0x2 for
    // the overwrite question. Opening 4612 (0x1204) also gains 0x80000, giving 0x81204. Saving
    // adds 4 and drops 0x1000; -32766 keeps just its 0x2 of the set bits, so 2 + 4 = 6.
    const Case cases[] = {
        {4100, false, true, false, false, 0x1004},
        {4096, false, true, false, false, 0x1000},
        {4612, false, true, true, false, 0x81204},
        {266244, false, true, false, false, 0x1004}, // the short-names bit is dropped
        {1, false, false, false, false, 1},
        {-32766, true, false, false, true, 6},
        {0, true, false, false, false, 4},
        {0x1000, true, false, false, false, 4},
    };
    for (const Case& c : cases) {
        const auto options =
            c.save ? cCommonDialog::SaveOptions(c.flags) : cCommonDialog::OpenOptions(c.flags);
        EXPECT_EQ(options.FileMustExist, c.mustExist) << c.flags;
        EXPECT_EQ(options.MultiSelect, c.multiSelect) << c.flags;
        EXPECT_EQ(options.OverwritePrompt, c.overwrite) << c.flags;
        EXPECT_EQ(options.PassedFlags, c.passed) << c.flags;
    }
    struct FontCase {
        int32_t flags, color, min, max, expected;
    };
    // 0x40 is added in every row, and 0x1 when the flags are 0 but not when 0x2 is given. A colour
    // adds 0x100 and a size limit 0x2000. In the last row 0x8, 0x10 and 0x200 are dropped, leaving
    // 0x2 + 0x40 = 0x42.
    const FontCase fontCases[] = {
        {1027, 0, 0, 0, 1091},
        {0, 0, 0, 0, 0x41},
        {0, 0xFF, 0, 0, 0x141},
        {0, 0, 8, 0, 0x2041},
        {0x8 | 0x10 | 0x200 | 0x2, 0, 0, 0, 0x42},
    };
    for (const FontCase& c : fontCases)
        EXPECT_EQ(cCommonDialog::FontFlags(c.flags, c.color, c.min, c.max), c.expected) << c.flags;
}

TEST(CommonDialogConversionTest, NamesAndMultipleSelections) {
    // Only a dot after the last slash or backslash counts as an extension, so the dots in the
    // folders u.v and a.b don't stop .sdf from being added. An empty name stays empty.
    const std::pair<const char*, const char*> names[] = {
        {"/home/u/site", "/home/u/site.sdf"},
        {"/home/u/site.sdf", "/home/u/site.sdf"},
        {"/home/u.v/site", "/home/u.v/site.sdf"},
        {"C:\\a.b\\site", "C:\\a.b\\site.sdf"},
        {"", ""},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(cCommonDialog::WithDefaultExt(name, "sdf"), expected);
    EXPECT_EQ(cCommonDialog::WithDefaultExt("/home/u/site", ""), "/home/u/site");

    // Several files give the folder once, then the bare names, each ended by a NUL; a single file
    // keeps its full path. Both are padded with NULs to 8192 characters, so the size says nothing
    // about how many files were chosen.
    const std::string two = cCommonDialog::MultiSelectResult({"/pics/a.jpg", "/pics/b.png"});
    EXPECT_EQ(two.size(), 8192u);
    EXPECT_EQ(two.substr(0, 20), "/pics\0a.jpg\0b.png\0\0\0"s);
    const std::string one = cCommonDialog::MultiSelectResult({"/pics/a.jpg"});
    EXPECT_EQ(one.size(), 8192u);
    EXPECT_EQ(one.substr(0, 14), "/pics/a.jpg\0\0\0"s);
}

TEST_F(CommonDialogTest, ShowOpenAsksForTheDerivedOptionsAndReadsTheChoiceBack) {
    m_dialog->DialogTitle = "Choose TMG Database:";
    m_dialog->InitDir = "/data";
    m_dialog->Filter = "Texts|*.txt|TMG Database|*.tmg;*.pjc";
    // Index 0 is sent to the layer as 1, the first filter.
    m_dialog->FilterIndex = 0;
    m_dialog->Flags = 266244 | cCommonDialog::OfnEnableTemplate;
    m_layer->FileAnswer = {{"/data/family.pjc"}, 2};
    m_dialog->ShowOpen();

    // Fatal on purpose, since the next line indexes the first request.
    ASSERT_EQ(m_layer->FileRequests.size(), 1u);
    const CommonFileDialogRequest& request = m_layer->FileRequests[0];
    EXPECT_FALSE(request.Save);
    EXPECT_EQ(request.Title, "Choose TMG Database:");
    EXPECT_EQ(request.InitDir, "/data");
    EXPECT_EQ(request.FilterIndex, 1);
    EXPECT_EQ(request.NameFilters.size(), 2u);
    EXPECT_TRUE(request.FileMustExist);
    EXPECT_FALSE(request.MultiSelect);

    EXPECT_EQ(m_dialog->FileName, "/data/family.pjc");
    EXPECT_EQ(m_dialog->FileTitle, "family.pjc");
    EXPECT_EQ(m_dialog->FilterIndex, 2);
    // The chosen pair replaces the whole filter list, so the list is lost after the call.
    EXPECT_EQ(m_dialog->Filter, "TMG Database\0*.tmg;*.pjc"s);
    EXPECT_EQ(m_dialog->Flags, 0x1004);
}

TEST_F(CommonDialogTest, ShowSaveAddsTheDefaultExtensionAndAsksBeforeOverwriting) {
    m_dialog->Filter = "Site Definition Files (*.sdf)|*.sdf";
    m_dialog->DefaultExt = "sdf";
    m_dialog->Flags = -32766;
    // The answer has no extension: it is added on the way back, before FileTitle is taken from the
    // name.
    m_layer->FileAnswer = {{"/home/u/new site"}, 1};
    m_dialog->ShowSave();
    EXPECT_TRUE(m_layer->FileRequests[0].Save);
    EXPECT_TRUE(m_layer->FileRequests[0].OverwritePrompt);
    EXPECT_EQ(m_layer->FileRequests[0].DefaultExt, "sdf");
    EXPECT_EQ(m_dialog->FileName, "/home/u/new site.sdf");
    EXPECT_EQ(m_dialog->FileTitle, "new site.sdf");
    EXPECT_EQ(m_dialog->Flags, 6);
}

TEST_F(CommonDialogTest, MultipleSelectionGivesTheWholeResultAndKeepsTheTitle) {
    m_dialog->Flags = 4612;
    m_dialog->FileTitle = "kept";
    m_layer->FileAnswer = {{"/pics/a.jpg", "/pics/b.png"}, 1};
    m_dialog->ShowOpen();
    EXPECT_TRUE(m_layer->FileRequests[0].MultiSelect);
    EXPECT_EQ(m_dialog->FileName, cCommonDialog::MultiSelectResult({"/pics/a.jpg", "/pics/b.png"}));
    // With several files there is no single title, so the earlier value stays.
    EXPECT_EQ(m_dialog->FileTitle, "kept");
    EXPECT_EQ(m_dialog->Flags, 0x81204);
}

TEST_F(CommonDialogTest, CancelEmptiesTheResultsAndRaisesOnlyWhenAsked) {
    m_layer->Ok = false;
    // The seeds are set inside the loop because the first cancel empties them. The same checks
    // hold in both rounds, which shows that the results are cleared before the error is raised.
    for (bool cancelError : {false, true}) {
        m_dialog->CancelError = cancelError;
        m_dialog->FileName = "seed";
        m_dialog->FileTitle = "seed";
        m_dialog->Filter = "Texts|*.txt";
        m_dialog->Flags = 4100;
        if (cancelError)
            ExpectCancelError([this] { m_dialog->ShowOpen(); });
        else
            m_dialog->ShowOpen();
        EXPECT_EQ(m_dialog->FileName, "");
        EXPECT_EQ(m_dialog->FileTitle, "");
        EXPECT_EQ(m_dialog->Filter, "");
        EXPECT_EQ(m_dialog->Flags, 0);
    }
}

TEST_F(CommonDialogTest, TooLongAFileNameIsRefusedBeforeTheDialogOpens) {
    m_dialog->FileName = std::string(261, 'a');
    try {
        m_dialog->ShowOpen();
        ADD_FAILURE() << "no error raised";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), 5);
    }
    EXPECT_TRUE(m_layer->FileRequests.empty());
    // With multiple selection allowed the call gets through to the layer, although the test has
    // not shortened the name.
    m_dialog->Flags = cCommonDialog::OfnAllowMultiSelect;
    m_dialog->ShowOpen();
    EXPECT_EQ(m_layer->FileRequests.size(), 1u);
}

TEST_F(CommonDialogTest, ShowFontStartsFromTheFontAndReadsSizesInWholePoints) {
    m_dialog->Font = {"Sans", 10, true, false, false, false};
    m_dialog->Flags = 1027;
    m_layer->FontAnswer = {"Serif", 10.5, false, true, true, true};
    m_dialog->ShowFont();
    EXPECT_EQ(m_layer->FontRequests[0].Name, "Sans");
    EXPECT_TRUE(m_layer->FontRequests[0].Bold);
    EXPECT_EQ(m_dialog->Flags, 1091);
    EXPECT_EQ(m_dialog->Font.Name, "Serif");
    EXPECT_TRUE(m_dialog->Font.Italic && m_dialog->Font.Underline && m_dialog->Font.Strikethru);
    EXPECT_DOUBLE_EQ(m_dialog->Font.Size, 10.5);

    // Halves go to the even number: 10.5 gives 10 but 11.5 gives 12. Font.Size itself keeps the
    // fraction.
    const std::pair<double, int32_t> sizes[] = {
        {10.5, 10}, {11.5, 12}, {9.4, 9}, {9.6, 10}, {8, 8}};
    for (const auto& [size, whole] : sizes) {
        m_dialog->Font.Size = size;
        EXPECT_EQ(m_dialog->FontSize(), whole) << size;
    }

    // Unlike a cancelled file dialog, a cancelled font dialog keeps the converted flags (1027 +
    // 0x40 = 1091) and the font name from the earlier answer.
    m_layer->Ok = false;
    m_dialog->CancelError = true;
    m_dialog->Flags = 1027;
    ExpectCancelError([this] { m_dialog->ShowFont(); });
    EXPECT_EQ(m_dialog->Flags, 1091);
    EXPECT_EQ(m_dialog->Font.Name, "Serif");
}
