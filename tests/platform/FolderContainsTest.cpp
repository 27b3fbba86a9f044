#include "platform/files/FolderContains.h"

#include <gtest/gtest.h>

namespace {

struct ContainsCase {
    const char* folder;
    const char* path;
    bool contains;
};

TEST(FolderContains, ComparesWholeNames) {
    const ContainsCase cases[] = {
        {"/a/b", "/a/b", true},
        {"/a/b", "/a/b/c", true},
        {"/a/b/", "/a/b/c", true},
        {"/a/b/", "/a/b", true},
        {"/a/b", "/a/bc", false},
        {"/a/b", "/a", false},
        {"/", "/a", true},
        {"/a/b", "/x/a/b", false},
        // An empty folder (a path without a parent) holds nothing, not even another empty one.
        {"", "/a", false},
        {"", "", false},
    };
    for (const ContainsCase& c : cases)
        EXPECT_EQ(FolderContains(c.folder, c.path), c.contains) << c.folder << " / " << c.path;
}

} // namespace
