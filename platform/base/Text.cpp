#include "platform/base/Text.h"

namespace {

template <typename Char>
std::basic_string<Char> ReplaceEvery(std::basic_string_view<Char> text,
                                     std::basic_string_view<Char> find,
                                     std::basic_string_view<Char> with) {
    std::basic_string<Char> out;
    std::size_t copied = 0;
    if (!find.empty()) {
        for (std::size_t at = text.find(find); at != text.npos; at = text.find(find, copied)) {
            out.append(text.substr(copied, at - copied)).append(with);
            copied = at + find.size();
        }
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace

namespace Text {

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view with) {
    return ReplaceEvery(text, find, with);
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view with) {
    return ReplaceEvery(text, find, with);
}

std::string_view TrimAny(std::string_view text, std::string_view set) {
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

std::string_view TrimEndAny(std::string_view text, std::string_view set) {
    const std::size_t last = text.find_last_not_of(set);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

} // namespace Text
