#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

// A copy of the sample site file beside the sample TMG project of the build folder (the build
// target sample_project writes it). The sample site names its project by a path relative to
// its own folder, so the copy must sit there. Tests run side by side, so the copy's name is
// name with the running test's name added: "items.sdf" in Suite.Case is
// "items-Suite.Case.sdf", and no two tests ever write or read one file.
inline std::filesystem::path SampleSiteCopy(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path examples = fs::path(QV_BINARY_DIR) / "examples";
    EXPECT_TRUE(fs::exists(examples / "sample" / "sample__.pjc")) << "sample project not built";
    std::string test = "outside-a-test";
    if (const auto* info = testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(test.begin(), test.end(), '/', '_');
    const fs::path given(name);
    const fs::path sdf =
        examples / (given.stem().string() + "-" + test + given.extension().string());
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / "sample.sdf", sdf,
                  fs::copy_options::overwrite_existing);
    return sdf;
}
