#include "media/CImageUtility.h"

bool CImageUtility::Load(const std::string&, bool, bool) {
    ++ID;
    return false;
}

bool CImageUtility::GetImageSize(const std::string&, int32_t&, int32_t&) {
    return false;
}

std::string CImageUtility::ImageTagEx(bool) const {
    return {};
}

void CImageUtility::SetTitleText(const std::string& text) {
    m_titleText = text;
}

void CImageUtility::ResetCounters() {
    CExhibitImageSupport::ResetCounters();
    ID = 0;
}

ScriptVariant CImageUtility::GetMember(std::string_view, ScriptArgs) {
    return {};
}

bool CImageUtility::HasMember(std::string_view) const {
    return false;
}
