#include "foundation/CSameFile.h"

#include "platform/base/QVError.h"
#include "platform/files/FileNameCase.h"

std::string CSameFile::Lookup(std::string_view fileName) const {
    auto hit = m_names.find(FileNameCase::Fold(fileName));
    return hit == m_names.end() ? std::string() : hit->second;
}

void CSameFile::Add(std::string_view fileName, std::string text) {
    if (!m_names.emplace(FileNameCase::Fold(fileName), std::move(text)).second)
        throw QVError(457, "This key is already associated with an element of this collection",
                      "CSameFile.Add");
}
