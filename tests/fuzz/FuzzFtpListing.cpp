// Directory listings come from the FTP server: whatever it sends, reading an MLSD or LIST reply
// never crashes, and no entry is the folder itself, its parent, or a name without characters.
// Names may hold anything else; the upload checks each name before it acts on one.
#include "platform/net/FtpListing.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Check(const std::vector<FtpListing::Entry>& entries, std::string_view reply) {
    if (entries.size() > reply.size())
        std::abort();
    for (const FtpListing::Entry& entry : entries)
        if (entry.Name.empty() || entry.Name == "." || entry.Name == ".." ||
            entry.Name.size() > reply.size() || entry.Name.find('\n') != std::string::npos)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    Check(FtpListing::ParseMlsd(reply), reply);
    Check(FtpListing::ParseList(reply), reply);
    return 0;
}
