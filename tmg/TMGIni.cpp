/*
 * Looks the key up through IniFile and leaves the default and the length limit, terminating null
 * included, to IniResult.
 */
#include "tmg/TMGIni.h"

#include "platform/ini/IniFile.h"

namespace TMGIni {

std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    constexpr std::size_t ProfileBufferSize = 255;
    return IniResult(IniFile::Load(path).Find(section, key), defaultValue, ProfileBufferSize);
}

} // namespace TMGIni
