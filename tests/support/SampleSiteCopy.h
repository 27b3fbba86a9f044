#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A copy of the sample site file, named name, beside the sample TMG project of the build folder
// (the build target sample_project writes it).
inline std::filesystem::path SampleSiteCopy(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path examples = fs::path(QV_BINARY_DIR) / "examples";
    EXPECT_TRUE(fs::exists(examples / "sample" / "sample__.pjc")) << "sample project not built";
    const fs::path sdf = examples / name;
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / "sample.sdf", sdf,
                  fs::copy_options::overwrite_existing);
    return sdf;
}
