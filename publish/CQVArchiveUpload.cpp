#include "publish/CQVArchiveUpload.h"

#include "platform/base/QVError.h"

CQVArchiveUpload::CQVArchiveUpload(CQVUploadContext& context) : m_context(context) {}

bool CQVArchiveUpload::IsArchiveFolder(const std::filesystem::path&, bool) {
    return false;
}

void CQVArchiveUpload::CollectArchiveFolders() {
    throw QVError(-1, "Uploading compressed archives is not available", "frmUpload.DoUploads");
}

void CQVArchiveUpload::MakeArchives(const std::filesystem::path&, const std::string&) {}

void CQVArchiveUpload::UploadArchives(
    const std::function<void(const std::filesystem::path& folder)>&) {}

int CQVArchiveUpload::CreateServerJobs() {
    return 0;
}
