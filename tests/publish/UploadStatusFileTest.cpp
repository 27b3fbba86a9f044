/*
 * Checks the XML record of a site's files: saving it, loading it, and telling why a file on disk
 * no longer matches. The fixture builds a small site in a scratch folder; the tests write the
 * record with Save or by hand, load it and ask OutOfDateReason, where an empty text means up to
 * date. A record with local times is converted on Load and written back in UTC. The date texts
 * such a record may hold are also tested on their own.
 */
#include "publish/CQVUploadStatusFile.h"

#include "foundation/CTimeConversion.h"
#include "platform/base/QVError.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace {

namespace fs = std::filesystem;
using Order = CQVUploadStatusFile::DateOrder;

// Sets a file's time to a local date and time, as a file written then would have it.
void SetLocalTime(const fs::path& file, std::chrono::local_seconds local) {
    // last_write_time takes a file clock time, so the local time goes to UTC first and from there
    // to that clock.
    fs::last_write_time(file,
                        std::chrono::file_clock::from_sys(CTimeConversion::LocalTimeToUtc(local)));
}

// No time zone is applied here; that happens in LocalTimeToUtc. The parts are not checked for
// range.
std::chrono::local_seconds Local(int y, unsigned m, unsigned d, int h, int min, int s) {
    return std::chrono::local_days{std::chrono::year(y) / m / d} + std::chrono::hours(h) +
           std::chrono::minutes(min) + std::chrono::seconds(s);
}

class UploadStatusFileTest : public ::testing::Test {
protected:
    // The lengths of these texts matter: "home" is the sz="4" and "apostrophe" the sz="10"
    // expected in the saved file.
    UploadStatusFileTest() : m_site(m_scratch.Path() / "Family-o") {
        m_scratch.Write("Family-o/index.htm", "home");
        m_scratch.Write("Family-o/it's.htm", "apostrophe");
        m_scratch.Write("Family-o/Bob's/say \"hi\".htm", "quotes");
        m_scratch.Write("Family-o/images/family/photo.jpg", "jpeg");
    }
    std::vector<fs::path> Folders() const {
        return {m_site, m_site / "Bob's", m_site / "images", m_site / "images/family"};
    }

    // Must stay the first member: m_site and m_path are both built from its path, and members are
    // initialised in the order they are declared.
    ScratchFolder m_scratch;
    fs::path m_site;
    fs::path m_path = m_scratch.Path() / "Family-files.xml";
};

// Quotes and apostrophes are left out of the saved names, so "it's.htm" is stored as "its.htm".
// Looking up the real file has to drop them in the same way, or it would have no record.
TEST_F(UploadStatusFileTest, SavesKeysWithoutQuotesAndFindsEveryFileUpToDate) {
    EXPECT_EQ(CQVUploadStatusFile::PathFor((m_scratch.Path() / "Family.sdf").string()), m_path);
    CQVUploadStatusFile::Save(m_path, m_site.string() + "/", Folders());
    const std::string text = ScratchFolder::Read(m_path);
    // rfind with position 0 can match only at the start, so this tests what the text begins with.
    EXPECT_EQ(text.rfind(
                  "<folders format=\"UTC\"><folder n=\"\"><file n=\"index.htm\" sz=\"4\" dt=\"", 0),
              0u)
        << text;
    for (const char* part :
         {"<file n=\"its.htm\" sz=\"10\"", "<folder n=\"Bobs\"><file n=\"say hi.htm\"",
          "<folder n=\"images\\family\"><file n=\"photo.jpg\""})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(dt="\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")")));
    EXPECT_EQ(text.find('\n'), std::string::npos);

    CQVUploadStatusFile status;
    status.Load(m_path);
    for (const char* file :
         {"index.htm", "it's.htm", "Bob's/say \"hi\".htm", "images/family/photo.jpg"})
        EXPECT_EQ(status.OutOfDateReason(m_site / file, m_site), "") << file;
    // The file name may still hold its quotes, while the folder is given as its stored key. The
    // same name under the main folder "" is not found, because records belong to their folder.
    EXPECT_TRUE(status.Records("Bobs", "say \"hi\".htm"));
    EXPECT_FALSE(status.Records("", "say \"hi\".htm"));

    // The recorded size comes first in the reason, then the size on disk.
    m_scratch.Write("Family-o/index.htm", "home!");
    EXPECT_EQ(status.OutOfDateReason(m_site / "index.htm", m_site), "Size 4 v 5");
    // The photo keeps its 4 bytes, so the date alone can make it out of date.
    SetLocalTime(m_site / "images/family/photo.jpg", Local(2024, 3, 5, 14, 7, 31));
    EXPECT_EQ(status.OutOfDateReason(m_site / "images/family/photo.jpg", m_site).rfind("Date ", 0),
              0u);
    m_scratch.Write("Family-o/new.htm", "new");
    EXPECT_EQ(status.OutOfDateReason(m_site / "new.htm", m_site), "No status record");
}

TEST_F(UploadStatusFileTest, AnOlderFileWithLocalTimesIsConvertedOnLoad) {
    SetLocalTime(m_site / "index.htm", Local(2024, 3, 5, 14, 7, 31));
    SetLocalTime(m_site / "images/family/photo.jpg", Local(2023, 11, 20, 0, 0, 0));
    // The times match those set on the files above. A date without a time stands for midnight, as
    // for the photo.
    m_scratch.Write("Family-files.xml",
                    "<folders><folder n=\"images\\family\"><file n=\"photo.jpg\" sz=\"4\" "
                    "dt=\"20/11/2023\"/></folder><folder n=\"\"><file n=\"index.htm\" sz=\"4\" "
                    "dt=\"05/03/2024 14:07:31\"/></folder></folders>");
    CQVUploadStatusFile status;
    // The order decides what "05/03/2024" means: 5 March here, but 3 May if the month came first.
    status.Load(m_path, Order::DayMonthYear);
    EXPECT_EQ(status.OutOfDateReason(m_site / "index.htm", m_site), "");
    EXPECT_EQ(status.OutOfDateReason(m_site / "images/family/photo.jpg", m_site), "");
    const std::string saved = ScratchFolder::Read(m_path);
    EXPECT_EQ(saved.rfind("<folders format=\"UTC\">", 0), 0u) << saved;
    EXPECT_EQ(saved.find("05/03/2024"), std::string::npos);

    CQVUploadStatusFile again; // converted once: a second load reads the UTC times as they are
    // Passing the other order changes nothing now that the file is marked as UTC.
    again.Load(m_path, Order::MonthDayYear);
    EXPECT_EQ(again.OutOfDateReason(m_site / "index.htm", m_site), "");
}

TEST(UploadStatusFileDates, ReadsTheLocaleShortFormsOfALocalTime) {
    const auto expected =
        CQVUploadStatusFile::LocalTextToUtc("2024-03-05 14:07:31", Order::YearMonthDay);
    ASSERT_TRUE(expected);
    // These are all the same moment: 2 PM is 14 hours, and the two-digit year 24 means 2024.
    const struct {
        const char* text;
        Order order;
    } same[] = {
        {"3/5/2024 2:07:31 PM", Order::MonthDayYear},
        {"05/03/2024 14:07:31", Order::DayMonthYear},
        {"05.03.24 14:07:31", Order::DayMonthYear},
        {"2024/3/5 14:07:31", Order::YearMonthDay},
    };
    for (const auto& c : same)
        EXPECT_EQ(CQVUploadStatusFile::LocalTextToUtc(c.text, c.order), expected) << c.text;
    // 12 AM is hour 0, not hour 12.
    EXPECT_EQ(CQVUploadStatusFile::LocalTextToUtc("3/5/2024 12:07:31 AM", Order::MonthDayYear),
              CQVUploadStatusFile::LocalTextToUtc("2024-03-05 0:07:31", Order::YearMonthDay));
    EXPECT_EQ(CQVUploadStatusFile::LocalTextToUtc("3/5/2024", Order::MonthDayYear),
              CQVUploadStatusFile::LocalTextToUtc("2024-03-05 00:00:00", Order::YearMonthDay));
    // 31 cannot be a month, and an hour without minutes is not a time. Such texts give an empty
    // result, not an exception.
    for (const char* bad : {"", "yesterday", "31/31/2024 10:00:00", "3/5/2024 14"})
        EXPECT_FALSE(CQVUploadStatusFile::LocalTextToUtc(bad, Order::MonthDayYear)) << bad;

    // The comparisons above show only that the forms agree with one another. This one ties them to
    // a time computed without parsing text.
    const auto utc = CTimeConversion::LocalTimeToUtc(Local(2024, 3, 5, 14, 7, 31));
    EXPECT_EQ(*expected, CQVUploadStatusFile::UtcText(std::chrono::file_clock::from_sys(utc)));
}

// A record cut off in the middle must raise an error and not pass for an empty one.
TEST_F(UploadStatusFileTest, AStatusFileThatIsNotXmlEndsTheLoad) {
    m_scratch.Write("Family-files.xml", "<folders><folder");
    CQVUploadStatusFile status;
    EXPECT_THROW(status.Load(m_path), QVError);
}

} // namespace
