#pragma once

#include <filesystem>
#include <string_view>

// Replaces a file in one step: the content goes to a temporary file in the same folder, is
// flushed to disk, and is then renamed over the target, so a reader (or a crash) sees either
// the old file or the new one, never a half-written one.
namespace AtomicFile {

enum class Access {
    Private, // readable by the owner only (settings)
    Shared,  // keeps the mode of the file it replaces; a new file gets rw-r--r--
};

// Throws QVError(1016, ...) naming the file when any step fails; the target is then unchanged.
void Write(const std::filesystem::path& target, std::string_view content,
           Access access = Access::Shared);

} // namespace AtomicFile
