#pragma once

// What the TMG benchmarks share: the generated 100,000-person project, written once (in a
// child process, so the writer's memory does not count) into the build folder and reused,
// and the process's memory figures.
#include "tools/tmgfixture/TMGFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchProject {

inline constexpr int People = 100000;
inline constexpr const char* FilePrefix = "bench__";

// Where benchmarks put what they generate: the build folder, never the source tree.
inline std::filesystem::path WorkFolder() {
    const std::filesystem::path folder = std::filesystem::path(QV_BINARY_DIR) / "bench-data";
    std::filesystem::create_directories(folder);
    return folder;
}

// The generated project of that many people, its places with coordinates when asked. The
// folder name changes whenever the generator writes different tables.
inline std::string ProjectFolder(int people = People, bool coordinates = false) {
    std::string folder = (WorkFolder() / ("tmg-project-" + std::to_string(people) + "-v2" +
                                          (coordinates ? "-geo" : "")))
                             .string();
    if (std::filesystem::exists(folder + "/bench__.pjc"))
        return folder;
    pid_t child = fork();
    if (child == 0) {
        TMGFixture::Project project;
        project.Name = "bench";
        project.GeneratePeople = people;
        project.GenerateSeed = 2024;
        project.GenerateCoordinates = coordinates;
        TMGFixture::WriteProject(project, folder);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return folder;
}

// A figure of /proc/self/status in kilobytes, e.g. "VmHWM" (peak) or "VmRSS" (now).
inline long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

} // namespace BenchProject
