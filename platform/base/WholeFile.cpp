#include "platform/base/WholeFile.h"

#include <fstream>
#include <iterator>

namespace WholeFile {

std::optional<std::string> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    try {
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (in.bad())
            return std::nullopt;
        return bytes;
    } catch (const std::ios_base::failure&) {
        // A read that fails after the open (a folder opens, then cannot be read) is thrown by
        // the stream buffer; errno still tells why.
        return std::nullopt;
    }
}

std::string ReadOrEmpty(const std::filesystem::path& path) {
    return Read(path).value_or(std::string());
}

bool Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

} // namespace WholeFile
