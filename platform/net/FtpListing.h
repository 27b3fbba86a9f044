#pragma once

#include <string>
#include <string_view>
#include <vector>

// The entries of one remote directory, read from an MLSD reply (machine-readable facts) or,
// for servers without it, from a LIST reply in the Unix "ls -l" or the DOS "dir" layout.
// The directory itself and its parent ("." and "..") are never entries.
class FtpListing {
public:
    struct Entry {
        std::string Name;
        bool IsDirectory = false;
    };

    static std::vector<Entry> ParseMlsd(std::string_view reply);
    static std::vector<Entry> ParseList(std::string_view reply);

private:
    static std::vector<std::string_view> Lines(std::string_view reply);
    static bool ParseUnixLine(std::string_view line, Entry& entry);
    static bool ParseDosLine(std::string_view line, Entry& entry);
    static void Keep(std::vector<Entry>& entries, Entry entry);
};
