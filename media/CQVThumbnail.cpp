#include "media/CQVThumbnail.h"

CQVThumbnail::CQVThumbnail(std::filesystem::path outputFolder)
    : m_outputFolder(std::move(outputFolder)) {}

std::string CQVThumbnail::NewID() {
    std::string digits = std::to_string(++m_counter);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    return "t" + digits;
}

std::string CQVThumbnail::MakeThumbnail(const std::string&, const std::string&, int32_t, int32_t) {
    return {};
}
