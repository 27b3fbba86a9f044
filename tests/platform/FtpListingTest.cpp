/*
 * Feeds fixed server replies to the two listing parsers and compares the entries found, flattened
 * to one line of text, with the expected line. The machine format is tested as one reply of
 * several lines, the Unix and DOS formats one line at a time, so that a failure names the line it
 * came from.
 */
#include "platform/net/FtpListing.h"

#include <gtest/gtest.h>

namespace {

// Keeps the parser's order and puts folders in brackets: a folder g12 reads "[g12]|", and no
// entries give "".
std::string Describe(const std::vector<FtpListing::Entry>& entries) {
    std::string text;
    for (const FtpListing::Entry& entry : entries)
        text += (entry.IsDirectory ? "[" + entry.Name + "]" : entry.Name) + "|";
    return text;
}

TEST(FtpListing, ReadsMachineListings) {
    const std::string reply = "type=cdir;modify=20240101120000; .\r\n"
                              "type=pdir;modify=20240101120000; ..\r\n"
                              "Type=Dir;Modify=20240101120000; g12\r\n"
                              "type=file;size=10;modify=20240101120000; a b;c.htm\r\n"
                              "size=3;type=file; .htaccess\r\n"
                              "\r\n"
                              "garbage-without-name\r\n";
    // The cdir and pdir entries, the blank line and the line without a name are dropped, while
    // blanks and semicolons inside a name stay.
    EXPECT_EQ(Describe(FtpListing::ParseMlsd(reply)), "[g12]|a b;c.htm|.htaccess|");
}

TEST(FtpListing, ReadsUnixAndDosListings) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"drwxr-xr-x   2 owner    group        4096 Dec 15 16:22 g7", "[g7]|"},
        {"-rw-r--r--   1 owner    group          12 Jan  1  2023 two  blanks.htm",
         "two  blanks.htm|"},
        {"-rw-r--r-- 1 u12 abc 12 Mar 3 09:00 name", "name|"}, // a group that is no month
        {"-rw-r--r-- 1 ftp 7 Jan 1 2023 no-group.htm", "no-group.htm|"},
        {"lrwxrwxrwx 1 owner group 9 Jan 1 12:00 link -> target", "link|"},
        {"drwxr-xr-x 2 owner group 4096 Jan 1 12:00 .", ""},
        {"total 12", ""},
        {"01-15-24  09:30PM       <DIR>          Family Photos", "[Family Photos]|"},
        {"01-15-24  09:30PM                 1234 index.htm", "index.htm|"},
        {"not a listing line at all", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Describe(FtpListing::ParseList(std::string(c.line) + "\r\n")), c.expected);
    }
}

} // namespace
