#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// A private folder, removed with everything in it when the test ends. Tests make it in the build
// folder, so what they generate stays with the build.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (Base() / "qvtest-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    static std::filesystem::path Base() {
#ifdef QV_BINARY_DIR
        std::filesystem::path base = std::filesystem::path(QV_BINARY_DIR) / "test-scratch";
        std::filesystem::create_directories(base);
        return base;
#else
        return std::filesystem::temp_directory_path();
#endif
    }

    // Creates relative (with its folders) holding bytes; returns its full path.
    std::filesystem::path Write(const std::string& relative, std::string_view bytes = {}) const {
        auto full = m_path / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary).write(bytes.data(), bytes.size());
        return full;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path m_path;
};
