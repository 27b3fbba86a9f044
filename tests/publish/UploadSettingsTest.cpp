#include "publish/CQVUploadSettings.h"

#include "platform/base/QVError.h"
#include "publish/CQVUploadRun.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"

#include "UploadRunFixture.h"

#include <gtest/gtest.h>

namespace {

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
    site.SetFileSpec("/home/ann/sites/Family.sdf");
    site.SetItem("Publish.Upload Method", "Compressed Archive");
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
    EXPECT_EQ(view.TopLabels.back(), "Upload '/home/ann/sites/Family-o/' to 'family'?");

    site.SetItem("Publish.Upload Method", "compressed archive");
    site.SetItem("Publish.PMW Server ID", "none");
    site.SetItem("Publish.SubFolder", "my site");
    EXPECT_THROW(CQVUploadRun(view).Initialize(site), QVError);
    site.SetItem("Publish.SubFolder", "");
    const CQVUploadSettings other = CQVUploadSettings::Read(site);
    EXPECT_FALSE(other.ArchiveMode);
    EXPECT_EQ(other.ServerId, "0");
    EXPECT_EQ(CQVUploadSettings::QuoteTarget(other.SubFolder), "<empty; main folder>");
}

} // namespace
