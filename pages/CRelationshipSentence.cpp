#include "pages/CRelationshipSentence.h"

#include "foundation/TextToolkit.h"
#include "foundation/Utility.h"
#include "platform/base/QVError.h"
#include "platform/base/TextDecoder.h"

#include <fstream>
#include <sstream>

namespace {

std::string TwoDigits(int32_t count) {
    std::string digits = std::to_string(count);
    return digits.size() < 2 ? "0" + digits : digits;
}

std::string ReadSentencesFile(const std::string& path) {
    std::optional<std::string> bytes = WholeFile::Read(path);
    if (!bytes)
        throw QVError(53, "File not found loading file '" + path + "', entry ''",
                      Utility::ErrorSourceText("CRelationshipSentence", "Load", ""));
    return TextDecoder::Decode(*bytes);
}

} // namespace

void CRelationshipSentence::Load(const std::string& path) {
    m_sentences.clear();
    const std::string text = ReadSentencesFile(path);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        const std::size_t equals = line.find('=');
        const std::string key(Text::TrimAny(line.substr(0, equals), " \t\r"));
        if (key.empty())
            continue;
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = line.substr(equals + 1);
            value = value.substr(0, value.find('='));
        }
        m_sentences.try_emplace(key, Text::TrimAny(value, " \t\r"));
    }
}

std::string CRelationshipSentence::GetSentence(int32_t targetGenerations,
                                               int32_t subjectGenerations,
                                               const std::string& sex) const {
    const std::string counts = TwoDigits(targetGenerations) + "-" + TwoDigits(subjectGenerations);
    auto found = m_sentences.find(counts + sex);
    if (found == m_sentences.end())
        found = m_sentences.find(counts + "X");
    return found == m_sentences.end() ? m_default : found->second;
}
