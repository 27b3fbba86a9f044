// Image files come from users' projects and from anywhere on the net: no file may crash the
// reader, and every read ends in facts or "cannot be read".
#include "platform/image/ImageInfoReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// One scratch file per fuzzing process, removed at exit.
struct ScratchFile {
    std::string path = (std::filesystem::temp_directory_path() / "qv-fuzz-image-XXXXXX").string();
    ScratchFile() {
        const int fd = mkstemp(path.data());
        if (fd < 0)
            std::abort();
        close(fd);
    }
    ~ScratchFile() { std::remove(path.c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    static const ImageInfoReader reader;
    std::FILE* file = std::fopen(scratch.path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    if (auto facts = reader.Read(scratch.path)) {
        if (facts->width <= 0 || facts->height <= 0)
            std::abort();
    }
    return 0;
}
