#include "foundation/SiteBuildRecord.h"

#include "platform/base/AtomicFile.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* CompleteWord = "complete";
constexpr const char* IncompleteWord = "incomplete";

} // namespace

fs::path SiteBuildRecord::PathFor(const std::string& sdfFileSpec) {
    const fs::path sdfPath(sdfFileSpec);
    return sdfPath.parent_path() / (sdfPath.stem().string() + "-build.txt");
}

void SiteBuildRecord::Write(const fs::path& path, bool complete, const std::string& reason) {
    std::string text = complete ? CompleteWord : IncompleteWord;
    text += "\n";
    if (!complete && !reason.empty())
        text += reason + "\n";
    AtomicFile::Write(path, text);
}

SiteBuildRecord::State SiteBuildRecord::Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::string reason;
    if (!in || !std::getline(in, first))
        return {false, "no complete build of the site is recorded"};
    if (first == CompleteWord)
        return {true, ""};
    std::getline(in, reason);
    return {false, reason.empty() ? "the last build did not finish" : reason};
}
