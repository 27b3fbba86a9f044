#include "publish/CQVArchiveJob.h"

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

} // namespace

std::string CQVArchiveJob::PercentEncode(const std::string& value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += Hex[c >> 4];
            encoded += Hex[c & 0x0F];
        }
    }
    return encoded;
}

std::string CQVArchiveJob::RequestQuery(const std::string& userName, const std::string& archiveName,
                                        std::int32_t parentJobId) const {
    std::string query = "userAccount=" + PercentEncode(userName) +
                        "&sourceFile=" + PercentEncode("/public_ftp/" + archiveName) +
                        "&target=" + PercentEncode("/public_html/" + TargetFolder);
    if (EmptyTarget)
        query += "&emptyTarget=true";
    else
        query += "&emptyTarget=false&parent=" + std::to_string(parentJobId);
    return query;
}
