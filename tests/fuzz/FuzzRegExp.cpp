// Patterns and texts come from users' files: no pattern or text may crash or hang a build.
#include "platform/base/QVError.h"
#include "platform/script/RegExp.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t split = input.find('\0');
    std::string_view pattern = input.substr(0, split);
    std::string_view text = split == std::string_view::npos ? "" : input.substr(split + 1);
    RegExp re;
    re.SetPattern(pattern);
    re.SetGlobal(data[0] & 1);
    re.SetIgnoreCase(data[0] & 2);
    re.SetMultiline(data[0] & 4);
    try {
        re.Execute(text);
        re.Replace(text, "<$1$&$`$'$$$12>");
    } catch (const QVError&) {
    }
    return 0;
}
