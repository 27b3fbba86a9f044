/*
 * Keeps a list of recently used files, newest first, and stores it as numbered values under a
 * settings key. Setting the key loads the entries; releasing the list writes them back, so tests
 * that look at the stored values first let the list go out of scope or reset it. The fixture
 * supplies a settings store in a scratch folder and counts change notifications. The shortened
 * menu form of a path is a static function and is tested without the fixture.
 */
#include "ui/model/CRecentFiles.h"

#include "platform/base/QVError.h"
#include "platform/settings/SettingsStore.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const Key = "Software\\Harvelin\\Quorvel 8\\File List";

struct ShortCase {
    const char* path;
    const char* shortForm;
};

// The menu's forms at the window's 36 characters: the longest leading part that fits, a
// shortened file name, or the path itself.
TEST(CRecentFilesShortForm, FitsPathsIntoTheMenuWidth) {
    // In the first row the result has 31 characters; keeping "Projects\" as well would make 40. A
    // name of 33 characters leaves room for a separator and two full stops, while one of 40 is cut
    // to 33 and gets three full stops at its end. The separator is the one the path itself uses.
    const ShortCase cases[] = {
        {R"(C:\Sites\Genealogy\Projects\Family\tree.sdf)", R"(C:\Sites\Genealogy\...\tree.sdf)"},
        {R"(C:\Data\Sites\a-very-long-name-for-one-site.sdf)",
         R"(..\a-very-long-name-for-one-site.sdf)"},
        {R"(D:\Web\site-definition-for-the-whole-family.sdf)",
         "site-definition-for-the-whole-fam..."},
        {"/home/ann/projects/x/abcdefghijklmnopqrstuvwxyz12345678.s", // 36-character name
         "abcdefghijklmnopqrstuvwxyz12345678.s"},
        {"/home/ann/projects/x/abcdefghijklmnopqrstuvwxyz1234567.s", // 35 characters
         "/abcdefghijklmnopqrstuvwxyz1234567.s"},
        {"/home/ann/projects/x/abcdefghijklmnopqrstuvwxyz12345.s", // 33: two full stops
         "../abcdefghijklmnopqrstuvwxyz12345.s"},
        {"/home/ann/projects/x/abcdefghijklmnopqrstuvwxyz12.s", // 30: three full stops
         ".../abcdefghijklmnopqrstuvwxyz12.s"},
        {"/home/ann/Sites/Genealogy/Projects/family.sdf", "/home/ann/Sites/.../family.sdf"},
        {"/home/ann/Sites/family.sdf", "/home/ann/Sites/family.sdf"},
    };
    for (const ShortCase& c : cases) {
        const std::string shortForm = CRecentFiles::ShortForm(c.path, 36);
        EXPECT_EQ(shortForm, c.shortForm) << c.path;
        EXPECT_LE(shortForm.size(), 36u) << c.path;
    }
}

class CRecentFilesTest : public testing::Test {
protected:
    CRecentFilesTest() : m_store(std::make_unique<SettingsStore>(m_scratch.Path() / "settings")) {}

    // The order matters: SetRegKey loads what is stored, so the change handler must be in place to
    // be counted and the maximum must be set for a longer stored list to be cut at 9.
    std::unique_ptr<CRecentFiles> MakeList() {
        auto list = std::make_unique<CRecentFiles>(*m_store);
        list->Change = [this] { ++m_changes; };
        list->SetMaxEntries(9);
        list->SetMaxLength(36);
        list->SetRegKey(Key);
        return list;
    }
    // Writes a real file, because selecting a path that does not exist is refused. The same name
    // gives the same path, so a second call can serve as the expected value.
    std::string File(const std::string& name) {
        return m_scratch.Write("sites/" + name, "<values/>").string();
    }
    void Store(int position, const std::string& value) {
        m_store->CreateKey(Key);
        m_store->SetValue(Key, "File " + std::to_string(position), SettingsValue::FromText(value));
    }
    std::optional<SettingsValue> Stored(const std::string& name) {
        return m_store->GetValue(Key, name);
    }

    ScratchFolder m_scratch;
    // A list writes to this store when it is released, so the store must outlive it. Lists local
    // to a test body are gone before the fixture's members are destroyed.
    std::unique_ptr<SettingsStore> m_store;
    int m_changes = 0;
};

TEST_F(CRecentFilesTest, SelectingMovesToTopDropsTheOldestAndKeepsCaseApart) {
    auto list = MakeList();
    std::vector<std::string> files;
    for (int i = 0; i < 10; ++i)
        files.push_back(File("site" + std::to_string(i) + ".sdf"));
    for (int i = 0; i < 9; ++i)
        list->SelectFile(files[static_cast<size_t>(i)]);
    // The tenth file pushes out the first: positions 1 to 9 now hold files 9 down to 1.
    list->SelectFile(files[9]);
    ASSERT_EQ(list->Count(), 9);
    EXPECT_EQ(list->Item(1).Fullpath(), files[9]);
    EXPECT_EQ(list->Item(9).Fullpath(), files[1]); // files[0] was the oldest

    // Selecting a listed file moves it instead of adding it. The order becomes 4, 9, 8, 7, 6, 5,
    // 3, 2, 1.
    list->SelectFile(files[4]);
    EXPECT_EQ(list->Count(), 9);
    EXPECT_EQ(list->Item(1).Fullpath(), files[4]);
    EXPECT_EQ(list->Item(2).Fullpath(), files[9]);
    EXPECT_EQ(list->LastFolder(), (m_scratch.Path() / "sites").string() + "/");

    // Differs from files[4] in letter case alone, yet gets an entry of its own.
    const std::string upper = File("SITE4.sdf");
    list->SelectFile(upper);
    EXPECT_EQ(list->Item(1).Fullpath(), upper);
    EXPECT_EQ(list->Item(2).Fullpath(), files[4]);

    // Selects by position, counted from 1. The third entry is files[9], so the two above it move
    // down one place.
    list->SelectFile(3);
    EXPECT_EQ(list->Item(1).Fullpath(), files[9]);
    EXPECT_EQ(list->Item(2).Fullpath(), upper);
    EXPECT_EQ(list->Item(3).Fullpath(), files[4]);
}

TEST_F(CRecentFilesTest, SavesOnlyItsEntriesWhenReleased) {
    Store(1, File("a.sdf"));
    Store(2, File("b.sdf"));
    Store(4, File("d.sdf")); // after a gap: not part of the list
    m_store->SetValue(Key, "RFL Max Entries", SettingsValue::FromNumber(4));
    {
        // The inner block ends the list's life, which triggers the save tested below it.
        auto list = MakeList();
        ASSERT_EQ(list->Count(), 2);
        EXPECT_GT(m_changes, 0);
    }
    EXPECT_TRUE(Stored("File 1"));
    EXPECT_TRUE(Stored("File 2"));
    // Saving leaves no stale values behind: the entry after the gap was not loaded, and neither it
    // nor the old maximum survives under the key.
    EXPECT_FALSE(Stored("File 4"));
    EXPECT_FALSE(Stored("RFL Max Entries"));
}

TEST_F(CRecentFilesTest, AStoredListLongerThanTheMaximumIsCutNotRefused) {
    for (int i = 1; i <= 12; ++i)
        Store(i, File("s" + std::to_string(i) + ".sdf"));
    auto list = MakeList();
    ASSERT_EQ(list->Count(), 9);
    EXPECT_EQ(list->Item(9).Fullpath(), File("s9.sdf"));
    list.reset();
    EXPECT_FALSE(Stored("File 10"));
}

TEST_F(CRecentFilesTest, LoadsAnEarlierKeyAndLowersTheMaximum) {
    const std::string old = "Software\\Harvelin\\Quorvel 7\\File List";
    m_store->CreateKey(old);
    m_store->SetValue(old, "File 1", SettingsValue::FromText(File("old.sdf")));
    m_store->SetValue(old, "File 2", SettingsValue::FromText(File("older.sdf")));
    {
        auto list = MakeList();
        ASSERT_EQ(list->Count(), 0);
        // Reads entries from another key without adopting it, so the save at the end of the block
        // goes to the current key.
        list->LoadFromKey(old);
        ASSERT_EQ(list->Count(), 2);
        EXPECT_EQ(list->RegKey(), Key);
        const int before = m_changes;
        // Lowering the maximum drops entries from the end, here older.sdf, and notifies once.
        list->SetMaxEntries(1);
        EXPECT_EQ(list->Count(), 1);
        EXPECT_EQ(m_changes, before + 1);
    }
    EXPECT_EQ(Stored("File 1")->text, File("old.sdf"));
    EXPECT_FALSE(Stored("File 2"));
}

TEST_F(CRecentFilesTest, RefusesBadArguments) {
    auto list = MakeList();
    list->SelectFile(File("a.sdf"));
    struct Case {
        std::function<void()> call;
        int32_t number;
        const char* source;
    };
    // 0x8004020F stands for a missing file, 0x8004020A for a position outside the list, 0x8004020C
    // for a limit of 0. The casts are needed because these literals exceed int32_t. The source can
    // differ from the method called: selecting by position reports SetTopItem.
    const Case cases[] = {
        {[&] { list->SelectFile((m_scratch.Path() / "missing.sdf").string()); },
         static_cast<int32_t>(0x8004020F), "CRecentFiles::SelectFile"},
        {[&] { list->SelectFile(2); }, static_cast<int32_t>(0x8004020A),
         "CRecentFiles::SetTopItem"},
        {[&] { list->RemoveEntry(0); }, static_cast<int32_t>(0x8004020A),
         "CRecentFiles::RemoveEntry"},
        {[&] { (void)list->Item(2); }, static_cast<int32_t>(0x8004020A), "CRecentFiles::Item"},
        {[&] { list->SetMaxEntries(0); }, static_cast<int32_t>(0x8004020C),
         "CRecentFiles::LetMaxEntries"},
        {[&] { list->SetMaxLength(0); }, static_cast<int32_t>(0x8004020C),
         "CRecentFiles::MaxLength"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.source << " raised nothing";
        } catch (const QVError& error) {
            EXPECT_EQ(error.Number(), c.number) << c.source;
            EXPECT_EQ(error.Source(), c.source);
        }
    }
    // None of the refused calls changed the list.
    EXPECT_EQ(list->Count(), 1);
}

} // namespace
