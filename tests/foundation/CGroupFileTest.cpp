/*
 * Writes files through CGroupFile into scratch folders and reads them back from disk, checking
 * bytes, character counts, permissions and where a file ends up. A writer is tied to one output
 * folder; its encoding is set first, then a file is opened, written and closed, and FileOut does
 * these last steps in one call. An ordinary file is built under a temporary name and takes its own
 * name at closing, whereas FileOpenInPlace uses the final name at once. Failures arrive as
 * QVError, which ErrorNumber and ErrorText turn into plain values.
 */
#include "foundation/CGroupFile.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// "é € 😀": one character from Latin-1, one from the Windows-1252 extras, one outside both.
const std::string Sample = "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";

// Returns 0 when nothing is thrown, so a match with any other number also proves that the call
// failed.
int ErrorNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const QVError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

TEST(CGroupFile, WritesEachEncodingByteExact) {
    struct Case {
        bool utf8, bom;
        std::string bytes;
    };
    // Windows-1252 has one byte for each of the first two signs (E9 and 80); the third has none
    // and becomes a decimal reference, 128512 being U+1F600.
    const Case cases[] = {
        {false, false, "\xE9 \x80 &#128512;"},
        {false, true, "\xE9 \x80 &#128512;"}, // the mark belongs to UTF-8 only
        {true, false, "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {true, true, "\xEF\xBB\xBF\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    };
    ScratchFolder site;
    for (const auto& c : cases) {
        CGroupFile writer(site.Path());
        writer.SetUTF8(c.utf8);
        writer.SetBOM(c.bom);
        writer.FileOpen("page.htm");
        writer.TextOut(Sample);
        // Three signs and two spaces make 5 in every row: neither the mark at the start nor the
        // nine characters of the reference are counted.
        EXPECT_EQ(writer.Count(), 5) << "characters, not bytes";
        writer.FileClose();
        EXPECT_EQ(ScratchFolder::Read(site.Path() / "page.htm"), c.bytes)
            << "utf8=" << c.utf8 << " bom=" << c.bom;
    }
}

TEST(CGroupFile, ReplacesOldFilesAndWritesEmptyOnes) {
    ScratchFolder site;
    // The old file is longer than the new text, so a tail left over from it would show.
    site.Write("a.htm", std::string(100, 'x'));
    CGroupFile writer(site.Path());
    writer.SetUTF8(true);
    writer.FileOut("a.htm", "\xE5\xB1\xB1\xE7\x94\xB0"); // 山田
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "a.htm"), "\xE5\xB1\xB1\xE7\x94\xB0");

    writer.SetBOM(true);
    // Empty text still makes a file: three bytes with the mark on, none with it off.
    writer.FileOut("a.htm", "");
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "a.htm"), "\xEF\xBB\xBF");
    writer.SetBOM(false);
    writer.FileOut("a.htm", "");
    EXPECT_EQ(fs::file_size(site.Path() / "a.htm"), 0u);
    EXPECT_FALSE(writer.FileIsOpen());
}

// A page, copy or log written over an old file keeps that file's permissions; a new one gets
// the usual ones.
TEST(CGroupFile, ReplacedFilesKeepTheirPermissions) {
    ScratchFolder site;
    site.Write("source.txt", "copied");
    // Called on the spot to learn what a new file gets under the current umask, instead of
    // assuming fixed permissions.
    const auto usual = [&] {
        CGroupFile(site.Path()).FileOut("new.htm", "x");
        return fs::status(site.Path() / "new.htm").permissions();
    }();
    const std::function<void(CGroupFile&, const std::string&)> writes[] = {
        [](CGroupFile& w, const std::string& name) { w.FileOut(name, "page"); },
        [&](CGroupFile& w, const std::string& name) {
            w.FileCopy(site.Path() / "source.txt", name);
        },
        [](CGroupFile& w, const std::string& name) {
            w.FileOpenInPlace(name);
            w.FileClose();
        },
    };
    int n = 0;
    for (const auto& write : writes)
        for (auto kept : {fs::perms::owner_read | fs::perms::owner_write,
                          fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read}) {
            const std::string name = "page" + std::to_string(n++) + ".htm";
            site.Write(name, "old");
            // The second set lets nobody write, not even the owner, yet all three ways of writing
            // must replace the file and leave it read-only.
            fs::permissions(site.Path() / name, kept);
            CGroupFile writer(site.Path());
            write(writer, name);
            EXPECT_EQ(fs::status(site.Path() / name).permissions(), kept) << name;
            // The same writer goes on to a new name, which must not inherit the permissions just
            // kept.
            write(writer, "fresh" + name);
            EXPECT_EQ(fs::status(site.Path() / ("fresh" + name)).permissions(), usual) << name;
        }
}

TEST(CGroupFile, FixesNoBreakSpacesInAnsiOnly) {
    ScratchFolder site;
    const std::string text = "a&nbsp;b&NBSP;c"; // 15 characters
    CGroupFile writer(site.Path());
    writer.SetFixNB(true);
    writer.FileOpen("ansi.htm");
    writer.TextOut(text);
    // 1 + 6 + 1 + 6 + 1 = 15, and the replacement is as long as what it replaces. The upper-case
    // form is left as it is.
    EXPECT_EQ(writer.Count(), 15);
    writer.FileClose();
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "ansi.htm"), "a&#160;b&NBSP;c");

    // FixNB is still on here; with UTF-8 it changes nothing.
    writer.SetUTF8(true);
    writer.FileOut("utf8.htm", text);
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "utf8.htm"), text);
}

TEST(CGroupFile, CountsLinesAndStartsAgainOnEachOpen) {
    ScratchFolder site;
    CGroupFile writer(site.Path());
    writer.FileOpen("one.htm");
    writer.LineOut("abc");
    // Three letters and the CR LF that LineOut adds.
    EXPECT_EQ(writer.Count(), 5);
    writer.NewLine();
    EXPECT_EQ(writer.Count(), 7);
    writer.FileOpen("two.htm"); // closes one.htm first
    EXPECT_EQ(writer.Count(), 0);
    EXPECT_EQ(writer.FileSpec(), "two.htm");
    writer.TextOut("\xC3\xA9");
    EXPECT_EQ(writer.Count(), 1);
    writer.FileClose();
    writer.FileClose(); // closing twice does nothing
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "one.htm"), "abc\r\n\r\n");
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "two.htm"), "\xE9");
}

TEST(CGroupFile, CopyEncodingTakesUtf8AndBomButNotFixNB) {
    ScratchFolder site;
    CGroupFile build(site.Path());
    build.SetUTF8(true);
    build.SetBOM(true);
    CGroupFile page(site.Path());
    // FixNB is never set on build, so the last check shows that page keeps its own value.
    page.SetFixNB(true);
    page.CopyEncoding(build);
    EXPECT_TRUE(page.UTF8());
    EXPECT_TRUE(page.BOM());
    EXPECT_TRUE(page.FixNB());
}

// A failed open used to leave the writer looking open, so a page writer went on writing into
// a file that did not exist.
TEST(CGroupFile, FailedOpenLeavesTheWriterClosed) {
    ScratchFolder site;
    CGroupFile writer(site.Path());
    EXPECT_EQ(ErrorNumber([&] { writer.FileOpen("missing/page.htm"); }), 76);
    EXPECT_FALSE(writer.FileIsOpen());
    // The name asked for is kept though nothing was opened, while writing now fails with an error
    // of its own instead of losing text unnoticed.
    EXPECT_EQ(writer.FileSpec(), "missing/page.htm");
    EXPECT_EQ(ErrorNumber([&] { writer.TextOut("x"); }), 52);
}

TEST(CGroupFile, WritesNothingOutsideItsOutputFolder) {
    ScratchFolder outside;
    // The output folder lies inside another scratch folder, so a name that climbs out lands where
    // the test can look for it.
    fs::create_directories(outside.Path() / "site" / "sub");
    fs::create_directory_symlink(outside.Path(), outside.Path() / "site" / "escape");
    fs::create_directory_symlink(outside.Path(), outside.Path() / "site" / "sub" / "deeper");
    std::ofstream(outside.Path() / "target.htm") << "kept";
    fs::create_symlink(outside.Path() / "target.htm", outside.Path() / "site" / "sub" / "p.htm");
    const fs::path site = outside.Path() / "site";
    CGroupFile writer(site);

    // Ways out: parent steps with either separator, an absolute path, a drive letter, and folders
    // that are links, at the top and one level down. The empty name is refused with the same
    // number.
    const std::string refused[] = {"../evil.htm",         "..\\evil.htm",
                                   "sub/../../evil.htm",  (outside.Path() / "evil.htm").string(),
                                   "C:\\evil.htm",        "escape/evil.htm",
                                   "sub/deeper/evil.htm", ""};
    for (const auto& name : refused) {
        EXPECT_EQ(ErrorNumber([&] { writer.FileOut(name, "x"); }), -1) << name;
        EXPECT_FALSE(writer.FileIsOpen());
    }
    // Six of the eight names lead to this path once the backslash counts as a separator and the
    // links are followed.
    EXPECT_FALSE(fs::exists(outside.Path() / "evil.htm"));
    EXPECT_EQ(ScratchFolder::Read(outside.Path() / "target.htm"), "kept");

    // A file that is a link out of the folder is replaced, not written through.
    writer.FileOut("sub/p.htm", "x");
    EXPECT_EQ(ScratchFolder::Read(outside.Path() / "target.htm"), "kept");
    EXPECT_FALSE(fs::is_symlink(site / "sub" / "p.htm"));

    writer.FileOut("sub\\page.htm", "a");
    // An absolute path is accepted when it lies inside the output folder.
    writer.FileOut((site / "index.htm").string(), "b");
    EXPECT_EQ(ScratchFolder::Read(site / "sub" / "page.htm"), "a");
    EXPECT_EQ(ScratchFolder::Read(site / "index.htm"), "b");
}

// A file is put in place only when it is complete: before, readers see the old file; a writer
// that gives up (or goes away) leaves the old file and no temporary behind.
TEST(CGroupFile, PutsAFileInPlaceOnlyWhenItIsClosed) {
    ScratchFolder site;
    site.Write("a.htm", "old");
    {
        CGroupFile writer(site.Path());
        writer.FileOpen("a.htm");
        writer.TextOut("new");
        EXPECT_EQ(ScratchFolder::Read(site.Path() / "a.htm"), "old");
        writer.FileClose();
    }
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "a.htm"), "new");

    // Giving up by call and by destructor must end alike; the inner block makes the destructor run
    // before the checks.
    for (bool abandon : {true, false}) {
        {
            CGroupFile writer(site.Path());
            writer.FileOpen("a.htm");
            writer.TextOut("half a page");
            if (abandon)
                writer.FileAbandon();
        }
        EXPECT_EQ(ScratchFolder::Read(site.Path() / "a.htm"), "new") << "abandon=" << abandon;
        // The distance from an iterator to the default one, which marks the end, counts the
        // entries: a.htm alone.
        EXPECT_EQ(std::distance(fs::directory_iterator(site.Path()), fs::directory_iterator()), 1)
            << "no temporary file is left, abandon=" << abandon;
    }
}

// A file written in place (a log) stands under its own name from the start, replacing an old
// file or a link there at once, and stays when its writer gives up or goes away.
TEST(CGroupFile, WritesInPlaceAndKeepsWhatWasWritten) {
    ScratchFolder site;
    ScratchFolder elsewhere;
    elsewhere.Write("precious.txt", "keep me");
    site.Write("a-log.htm", "last build's log");
    fs::create_symlink(elsewhere.Path() / "precious.txt", site.Path() / "b-log.htm");
    for (const char* name : {"a-log.htm", "b-log.htm"}) {
        // The link is there in the first round only; the second finds a file with half a log in
        // it, which opening must empty again.
        for (bool abandon : {true, false}) {
            {
                CGroupFile writer(site.Path());
                writer.FileOpenInPlace(name);
                EXPECT_FALSE(fs::is_symlink(site.Path() / name)) << name;
                EXPECT_EQ(ScratchFolder::Read(site.Path() / name), "") << name;
                writer.TextOut("half a log");
                if (abandon)
                    writer.FileAbandon();
            }
            EXPECT_EQ(ScratchFolder::Read(site.Path() / name), "half a log")
                << name << " abandon=" << abandon;
        }
    }
    EXPECT_EQ(ScratchFolder::Read(elsewhere.Path() / "precious.txt"), "keep me");
    EXPECT_EQ(std::distance(fs::directory_iterator(site.Path()), fs::directory_iterator()), 2)
        << "no temporary file";
    // Opening in place refuses a name outside the folder with the same number as FileOut.
    CGroupFile writer(site.Path());
    EXPECT_EQ(ErrorNumber([&] { writer.FileOpenInPlace("../evil.htm"); }), -1);
    EXPECT_FALSE(fs::exists(site.Path().parent_path() / "evil.htm"));
}

// A link where a file goes is replaced by the file; what it points at is never written.
TEST(CGroupFile, ReplacesALinkInsteadOfWritingThroughIt) {
    ScratchFolder site;
    ScratchFolder elsewhere;
    elsewhere.Write("precious.txt", "keep me");
    fs::create_symlink(elsewhere.Path() / "precious.txt", site.Path() / "log.htm");
    CGroupFile writer(site.Path());
    writer.FileOut("log.htm", "log");
    EXPECT_EQ(ScratchFolder::Read(elsewhere.Path() / "precious.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(site.Path() / "log.htm"));
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "log.htm"), "log");

    // So is a link to a folder outside that stands where the file goes.
    fs::create_directory_symlink(elsewhere.Path(), site.Path() / "up");
    // The link is taken as the file's own name, so the page replaces it and does not land in the
    // folder behind it.
    writer.FileOut("up", "page");
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "up"), "page");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.Path()), fs::directory_iterator()), 1);
}

namespace {

// Like ErrorNumber, but gives the text; it is empty when nothing is thrown, which no expected
// message matches.
std::string ErrorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const QVError& e) {
        return e.Description();
    }
    return {};
}

} // namespace

// Names made only of dots and separators name the folder, never a file in it; the reason
// given is the real one.
TEST(CGroupFile, RefusesNamesThatNameNoFile) {
    ScratchFolder site;
    // This folder exists, so the names that lead to it are refused for naming a folder and not
    // because it is missing.
    fs::create_directories(site.Path() / "sub");
    CGroupFile writer(site.Path());
    // The last one is the absolute path of the output folder with a separator at its end.
    const std::string names[] = {".",
                                 "./",
                                 "/",
                                 "\\",
                                 "./.",
                                 ".\\.",
                                 "//",
                                 "sub/",
                                 "sub\\.",
                                 "sub/./",
                                 (site.Path() / "").string()};
    for (const std::string& name : names) {
        const std::string error = ErrorText([&] { writer.FileOut(name, "x"); });
        EXPECT_EQ(error, "Refused to write " + name + " into the output folder: it names no file")
            << name;
        EXPECT_FALSE(writer.FileIsOpen());
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(site.Path()), fs::directory_iterator()), 1);
}

TEST(CGroupFile, ALongNameIsRefusedForItsLength) {
    ScratchFolder site;
    CGroupFile writer(site.Path());
    const std::string longName = std::string(296, 'a') + ".htm";
    EXPECT_EQ(ErrorText([&] { writer.FileOut(longName, "x"); }),
              "Refused to write " + longName +
                  " into the output folder: a name in it is longer than 250 bytes");
    // 246 + 4 = 250 bytes, the longest name accepted. The temporary adds ".part", which brings it
    // to 255, the usual limit of Linux file systems.
    const std::string longest = std::string(246, 'a') + ".htm";
    writer.FileOut(longest, "x");
    EXPECT_EQ(ScratchFolder::Read(site.Path() / longest), "x");
    // A whole path beyond what the system takes is named as too long, with the file.
    std::string deep;
    // Each part has 240 bytes and passes the check on single names, but 20 parts of 241 with the
    // slash make 4820, more than the 4096 Linux takes for a path.
    for (int i = 0; i < 20; ++i)
        deep += std::string(240, 'd') + "/";
    EXPECT_NE(ErrorText([&] { writer.FileOut(deep + "p.htm", "x"); }).find("too long"),
              std::string::npos);
}

// A link (or a file left by an interrupted build) where the temporary goes is replaced too.
TEST(CGroupFile, NeverWritesThroughALinkAtItsTemporaryName) {
    ScratchFolder site;
    ScratchFolder elsewhere;
    elsewhere.Write("precious.txt", "keep me");
    // The temporary is the file's name with .part added. One link waits for FileOut and one for
    // FileCopy, since both build their file there first.
    fs::create_symlink(elsewhere.Path() / "precious.txt", site.Path() / "a.htm.part");
    fs::create_symlink(elsewhere.Path() / "precious.txt", site.Path() / "b.htm.part");
    site.Write("source.txt", "copied");
    CGroupFile writer(site.Path());
    writer.FileOut("a.htm", "written");
    writer.FileCopy(site.Path() / "source.txt", "b.htm");
    EXPECT_EQ(ScratchFolder::Read(elsewhere.Path() / "precious.txt"), "keep me");
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "a.htm"), "written");
    EXPECT_EQ(ScratchFolder::Read(site.Path() / "b.htm"), "copied");
    EXPECT_FALSE(fs::exists(site.Path() / "a.htm.part"));
    // is_symlink looks at the entry itself, whereas exists follows a link to its target.
    EXPECT_FALSE(fs::is_symlink(site.Path() / "b.htm.part"));
}
