#include "pages/CQVExhibitFiles.h"

CQVExhibitFiles::CQVExhibitFiles(std::filesystem::path exhibitFolder, Services services)
    : m_exhibitFolder(std::move(exhibitFolder)), m_services(std::move(services)) {}

void CQVExhibitFiles::Exh_CopyFile(CTMGExtExhibitLoader&) {}

std::string CQVExhibitFiles::CopyMediaFile(const std::string&, int32_t) {
    return {};
}
