/*
 * Checks how the Publish items of a site definition become upload settings, and how a failed
 * upload is put into words. Several tests walk a table of inputs and expected results and print
 * the failing row. The site test first goes through a CQVUploadRun, whose Initialize reads the
 * settings and puts a question in the view, and then calls CQVUploadSettings::Read on the same
 * site after changing items. That site object is changed step by step, so the later expectations
 * depend on the earlier SetItem calls.
 */
#include "publish/CQVUploadSettings.h"
#include "publish/UploadErrorText.h"

#include "platform/base/QVError.h"
#include "publish/CQVUploadRun.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"

#include "UploadRunFixture.h"

#include <gtest/gtest.h>

namespace {

// Outer slashes and one leading www or public_html are dropped, in any letter case. The prefix
// goes once: "/www/public_html/x" keeps "public_html/x". After www no slash is needed, so
// "wwwfamily" gives "family".
TEST(UploadSettings, NormalisesTheSubFolder) {
    const struct {
        const char* value;
        const char* normalised;
    } cases[] = {
        {"", ""},
        {"/www/family/", "family"},
        {"\\www\\family\\", "family"},
        {"wwwfamily", "family"},
        {"WWW/Family", "Family"},
        {"public_html/x", "x"},
        {"/Public_HTML/x/y/", "x/y"},
        {"/www/public_html/x", "public_html/x"},
        {"family", "family"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQVUploadSettings::NormaliseSubFolder(c.value), c.normalised) << c.value;
}

TEST(UploadSettings, RefusesASubFolderWithABlank) {
    try {
        CQVUploadSettings::NormaliseSubFolder("my site");
        // Reached only when nothing was thrown. FAIL records the failure and returns from the
        // test, so the catch block below does not see it.
        FAIL() << "accepted";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), -1);
        EXPECT_EQ(error.Source(), "Publish");
        EXPECT_EQ(error.Description(),
                  "Invalid SubFolder name 'my site'.\r\nThe name cannot contain spaces.");
    }
}

TEST(UploadSettings, ReadsThePublishSectionOfTheSiteFile) {
    CQVSiteDocuments documents;
    CQVNoChoiceLists lists;
    documents.Properties_Load(std::filesystem::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
    documents.Values_Create();
    CQVDFile site(documents);
    // The file spec decides the folders: "Family.sdf" in "/home/ann/sites/" gives that folder as
    // DefinitionFolder and "Family-o/" below it as OutputFolder. A relative CA file is looked up
    // from DefinitionFolder too.
    site.SetFileSpec("/home/ann/sites/Family.sdf");
    site.SetItem("Publish.Upload Method", "Compressed Archive");
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // this becomes "42". The value "none", set further down, has no digits and becomes "0".
    site.SetItem("Publish.PMW Server ID", "  42abc");
    site.SetItem("Publish.FTP Server", "ftp.example.org");
    site.SetItem("Publish.User Name", "ann");
    site.SetItem("Publish.Password", "pw");
    site.SetItem("Publish.SubFolder", "/www/family/");

    UploadRunTesting::RecordingView view;
    CQVUploadRun run(view);
    run.Initialize(site);
    const CQVUploadSettings& settings = run.Settings();
    EXPECT_TRUE(settings.ArchiveMode);
    EXPECT_EQ(settings.ServerId, "42");
    EXPECT_EQ(settings.DefinitionFolder, "/home/ann/sites/");
    EXPECT_EQ(settings.OutputFolder, "/home/ann/sites/Family-o/");
    EXPECT_EQ(settings.FtpServer, "ftp.example.org");
    EXPECT_EQ(settings.UserName, "ann");
    EXPECT_EQ(settings.Password, "pw");
    EXPECT_EQ(settings.SubFolder, "family");
    // back() needs at least one label, so this also relies on Initialize having set the question.
    // The target is "/public_html" joined with the normalised "family".
    EXPECT_EQ(view.TopLabels.back(),
              "Upload '/home/ann/sites/Family-o/' to '/public_html/family' on ftp.example.org?");
    // Encrypted unless the site allows plain FTP, trusting only the system's authorities.
    EXPECT_FALSE(settings.AllowPlainFtp);
    EXPECT_EQ(settings.CaFile, "");
    EXPECT_EQ(settings.CertificateFingerprint, "");

    site.SetItem("Publish.Allow Plain FTP", "1");
    site.SetItem("Publish.FTP CA File", "certs/host.pem");
    // 64 hex digits are the 32 bytes of a SHA-256 hash. The prefix and the lower case are
    // accepted, and the value comes back as upper-case pairs with colons between them.
    site.SetItem("Publish.FTP Certificate Fingerprint", "sha256:" + std::string(64, 'b'));
    const CQVUploadSettings trusting = CQVUploadSettings::Read(site);
    EXPECT_TRUE(trusting.AllowPlainFtp);
    EXPECT_EQ(trusting.CaFile, "/home/ann/sites/certs/host.pem");
    EXPECT_EQ(trusting.CertificateFingerprint.substr(0, 9), "BB:BB:BB:");
    // Two bytes are too short for a fingerprint, so Read throws. The item is emptied afterwards,
    // or the reads below would fail for this reason instead of their own.
    site.SetItem("Publish.FTP Certificate Fingerprint", "BB:BB");
    EXPECT_THROW(CQVUploadSettings::Read(site), QVError);
    site.SetItem("Publish.FTP Certificate Fingerprint", "");

    // The method is compared with its letter case: this spelling does not switch ArchiveMode on.
    site.SetItem("Publish.Upload Method", "compressed archive");
    site.SetItem("Publish.PMW Server ID", "none");
    site.SetItem("Publish.SubFolder", "my site");
    // The blank in the sub folder ends Initialize with a QVError. The item must be emptied before
    // the next Read can succeed.
    EXPECT_THROW(CQVUploadRun(view).Initialize(site), QVError);
    site.SetItem("Publish.SubFolder", "");
    const CQVUploadSettings other = CQVUploadSettings::Read(site);
    EXPECT_FALSE(other.ArchiveMode);
    EXPECT_EQ(other.ServerId, "0");
    // The window names the folder the site really goes to, never "<empty; main folder>".
    EXPECT_EQ(other.RemoteFolder(), "/public_html");
    EXPECT_EQ(other.TargetText(), "'/public_html' on ftp.example.org");
}

// Without a port, or with nothing after the colon, 21 is used. An IPv6 address needs brackets to
// carry a port, since a bare one is taken whole as the host. Ports 0 and 65536 and trailing
// characters are refused.
TEST(UploadSettings, TheServerBoxTakesAPort) {
    const struct {
        const char* server;
        const char* host;
        int port; // 0: refused
    } cases[] = {
        {"ftp.example.org", "ftp.example.org", 21},
        {"ftp.example.org:2121", "ftp.example.org", 2121},
        {"192.0.2.7:990", "192.0.2.7", 990},
        {"[2001:db8::7]:2121", "2001:db8::7", 2121},
        {"[2001:db8::7]", "2001:db8::7", 21},
        {"2001:db8::7", "2001:db8::7", 21},
        {"ftp.example.org:", "ftp.example.org", 21},
        {"ftp.example.org:0", "", 0},
        {"ftp.example.org:65536", "", 0},
        {"ftp.example.org:21x", "", 0},
        {"[2001:db8::7]x", "", 0},
    };
    for (const auto& c : cases) {
        CQVUploadSettings settings;
        settings.FtpServer = c.server;
        // Rows with port 0 expect a throw, so there is no host to compare.
        if (c.port == 0) {
            EXPECT_THROW(settings.HostAndPort(), QVError) << c.server;
            continue;
        }
        EXPECT_EQ(settings.HostAndPort(), std::make_pair(std::string(c.host), c.port)) << c.server;
    }
}

// Error windows began "Error -2 from frmUpload.CheckRemoteFolder": they say what went wrong in
// the user's words and which setting to look at.
TEST(UploadSettings, ErrorWindowsSayWhatWentWrongAndWhatToSet) {
    // The server and user name appear in the expected texts. A missing "/public_html" points to
    // the account, a missing folder below it to SubFolder. Other errors keep their own description
    // after the heading, and an empty description leaves the heading without its blank line.
    CQVUploadSettings settings;
    settings.FtpServer = "ftp.example.org";
    settings.UserName = "ann";
    const std::string head = "The upload to ftp.example.org did not finish.\r\n\r\n";
    const struct {
        QVError error;
        std::string words;
    } cases[] = {
        {QVError(-2, "Unable to access remote folder /public_html", "frmUpload.CheckRemoteFolder"),
         head + "The server has no folder \"/public_html\" that this account can open. The site "
                "goes into that folder, the web folder of an account of the hosting service: "
                "check that FTP Server (ftp.example.org) and User Name (ann) in the Publish "
                "section name your account there."},
        {QVError(-2, "Unable to access remote folder /public_html/family",
                 "frmUpload.CheckRemoteFolder"),
         head + "The folder \"/public_html/family\" could not be opened on the server. Check "
                "SubFolder in the Publish section: it names the folder below \"/public_html\" "
                "that the site goes into."},
        {QVError(-1, "Login failed\r\n", "frmUpload.ConnectToFtpServer"),
         head + "Login failed\r\n"},
        {QVError(-1, "", "frmUpload.ConnectToFtpServer"),
         "The upload to ftp.example.org did not finish."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UploadErrorText::Words(c.error, settings), c.words) << c.error.Description();
}

} // namespace
