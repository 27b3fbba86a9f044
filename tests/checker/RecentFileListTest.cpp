/*
 * Loads RecentFileList from settings trees built in memory and checks the entries, limits and
 * errors that result. ListSettings makes the tree, Load reads it at the key path, and ErrorOf
 * turns a thrown QVError into a value whose number and text can be compared. ShortForm is also
 * tested alone, without a tree. No list is shared between tests.
 */
#include "checker/RecentFileList.h"

#include "platform/base/QVError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A settings tree holding the list's values under key.
SettingsKey ListSettings(const std::string& key,
                         std::initializer_list<std::pair<std::string, SettingsValue>> values) {
    SettingsKey root;
    SettingsKey* node = &root;
    // Steps one level down for each part of the path, making the subkey where it is absent, so the
    // values below land on the last part. For Key that is File List, under Software, Harvelin and
    // Quorvel 8.
    for (std::string_view part : SplitKeyPath(key)) {
        node = &node->subkeys[std::string(part)];
        node->name = std::string(part);
    }
    for (const auto& [name, value] : values)
        node->values[name] = {name, value};
    return root;
}

SettingsValue Text(const std::string& text) {
    return SettingsValue::FromText(text);
}

// A call that throws nothing marks the test failed and returns an error with number 0; an
// exception of another type is not caught here.
template <typename Action>
QVError ErrorOf(Action action) {
    try {
        action();
    } catch (const QVError& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return QVError(0, "");
}

const std::string Key = "Software\\Harvelin\\Quorvel 8\\File List";

TEST(RecentFileListTest, LoadsEntriesUntilTheFirstGap) {
    SettingsKey root =
        ListSettings(Key, {{"File 1", Text("/home/owner/Documents/Sites/family.sdf")},
                           {"File 2", Text("/tmp/b.sdf")},
                           {"File 4", Text("/tmp/d.sdf")}});
    RecentFileList list;
    list.SetMaxEntries(9);
    list.SetMaxLength(36);
    // The key is given with a backslash at both ends, and RegKey below returns it without them.
    list.Load(root, "\\" + Key + "\\");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Entries()[0].Name, "File 1");
    // The full path has 38 characters, over the limit of 36. Putting the dots in place of Sites
    // gives 22 + 4 + 10 = 36, which just fits.
    EXPECT_EQ(list.Entries()[0].ShortStr, "/home/owner/Documents/.../family.sdf");
    EXPECT_EQ(list.Entries()[1].Name, "File 2");
    EXPECT_EQ(list.Entries()[1].ShortStr, "/tmp/b.sdf");
    // The folder comes from File 1, not from the last entry loaded, and keeps its closing slash.
    EXPECT_EQ(list.LastFolder(), "/home/owner/Documents/Sites/");
    EXPECT_EQ(list.RegKey(), Key);
}

TEST(RecentFileListTest, StoredMaximumWinsAndAnOverfullListFails) {
    RecentFileList list;
    list.SetMaxEntries(9);
    list.Load(ListSettings(Key, {{"RFL Max Entries", Text("5")}, {"File 1", Text("/a")}}), Key);
    EXPECT_EQ(list.MaxEntries(), 5);
    EXPECT_EQ(list.Count(), 1);

    RecentFileList overfull;
    overfull.SetMaxEntries(9);
    QVError error = ErrorOf([&] {
        overfull.Load(ListSettings(Key, {{"RFL Max Entries", Text("2")},
                                         {"File 1", Text("/a")},
                                         {"File 2", Text("/b")},
                                         {"File 3", Text("/c")}}),
                      Key);
    });
    EXPECT_EQ(error.Number(), RecentFileList::InvalidParameter);
    EXPECT_EQ(error.Description(), "Invalid level parameter");
    // What was loaded before the failure stays; the key is not taken.
    EXPECT_EQ(overfull.Count(), 1);
    EXPECT_EQ(overfull.RegKey(), "");
}

TEST(RecentFileListTest, UnreadableValuesFailWithTheirReason) {
    struct Case {
        SettingsKey root;
        int32_t number;
        std::string description;
    };
    // One row for each reason: text that is no number, a number where a path is expected, and a
    // path of 1 + 255 = 256 characters.
    const Case cases[] = {
        {ListSettings(Key, {{"RFL Max Entries", Text("nine")}}), 13, "Type mismatch"},
        {ListSettings(Key, {{"File 1", SettingsValue::FromNumber(7)}}), RecentFileList::ReadFailed,
         "An error occurred opening the registry key - Bad data buffer."},
        {ListSettings(Key, {{"File 1", Text("/" + std::string(255, 'a'))}}),
         RecentFileList::ReadFailed,
         "An error occurred opening the registry key - Unrecognized error."},
    };
    for (const Case& c : cases) {
        RecentFileList list;
        list.SetMaxEntries(9);
        QVError error = ErrorOf([&] { list.Load(c.root, Key); });
        EXPECT_EQ(error.Number(), c.number) << c.description;
        EXPECT_EQ(error.Description(), c.description);
    }
}

TEST(RecentFileListTest, KeyLengthIsChecked) {
    RecentFileList list;
    SettingsKey empty;
    EXPECT_NO_THROW(list.Load(empty, std::string(255, 'k')));
    EXPECT_EQ(list.Count(), 0); // a list never saved is empty
    // Both sides of the range: no characters and 256 are refused, while 255 passed above.
    for (const std::string& key : {std::string(), std::string(256, 'k')})
        EXPECT_EQ(ErrorOf([&] { list.Load(empty, key); }).Number(), RecentFileList::BadKey);
    EXPECT_EQ(ErrorOf([&] { list.SetMaxEntries(0); }).Number(), RecentFileList::NotPositive);
}

TEST(RecentFileListTest, ShortFormsFitTheMenuWidth) {
    struct Case {
        std::string path;
        int32_t maxLength;
        std::string expected;
    };
    const std::string name34(34, 'n');
    // With a width of 36, a name of 34 characters leaves two places in front, filled by "./"; 35
    // leave one, for the slash; 36 leave none. A longer name keeps its first 33 characters and
    // gets three dots.
    const Case cases[] = {
        {"/short/path.sdf", 36, "/short/path.sdf"},
        {"/home/owner/Documents/Sites/family.sdf", 36, "/home/owner/Documents/.../family.sdf"},
        {"/home/owner/Documents/Sites/family.sdf", 30, "/home/owner/.../family.sdf"},
        // A file name longer than the width is cut.
        {"/a/" + std::string(40, 'x'), 36, std::string(33, 'x') + "..."},
        {"/a/b/" + std::string(36, 'y'), 36, std::string(36, 'y')},
        {"/a/b/" + std::string(35, 'y'), 36, "/" + std::string(35, 'y')},
        {"/x/yy/" + name34, 36, "./" + name34},
        {"/long/folder/" + std::string(29, 'z'), 36, "/.../" + std::string(29, 'z')},
        // No folder in front fits: only the file name is kept.
        {"long/folder/" + std::string(29, 'z'), 36, ".../" + std::string(29, 'z')},
        // No folder part at all.
        {std::string(40, 'q'), 36, std::string(33, 'q') + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentFileList::ShortForm(c.path, c.maxLength), c.expected) << c.path;
}

} // namespace
