/*
 * Finds the user's folders from the environment, with a fixed default for each. The defaults other
 * than "/" and "/tmp" are built on Home, and Documents is first looked up in user-dirs.dirs under
 * ConfigHome. The folders are only named: nothing here checks that they exist or makes them.
 */
#include "platform/files/XdgFolders.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace XdgFolders {

namespace {

// An environment value that is set and absolute; relative values are ignored, as the
// base-directory convention asks.
fs::path AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return value;
}

// The value of key in user-dirs.dirs: KEY="$HOME/Documents" or KEY="/abs/path".
fs::path UserDir(const std::string& key) {
    // Without the file the first getline fails, and Documents falls back to its default.
    std::ifstream in(ConfigHome() / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // substr(5) drops "$HOME": with /home/a as the home folder, "$HOME/Documents" gives
        // /home/a/Documents.
        if (value.rfind("$HOME", 0) == 0)
            return Home().string() + value.substr(5);
        // A matching line with a relative value is passed over and the search goes on.
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return {};
}

} // namespace

fs::path Home() {
    fs::path home = AbsoluteEnv("HOME");
    return home.empty() ? fs::path("/") : home;
}

fs::path ConfigHome() {
    fs::path dir = AbsoluteEnv("XDG_CONFIG_HOME");
    return dir.empty() ? Home() / ".config" : dir;
}

fs::path DataHome() {
    fs::path dir = AbsoluteEnv("XDG_DATA_HOME");
    return dir.empty() ? Home() / ".local" / "share" : dir;
}

fs::path Documents() {
    fs::path dir = UserDir("XDG_DOCUMENTS_DIR");
    return dir.empty() ? Home() / "Documents" : dir;
}

fs::path Temp() {
    fs::path dir = AbsoluteEnv("TMPDIR");
    return dir.empty() ? fs::path("/tmp") : dir;
}

} // namespace XdgFolders
