/*
 * Builds the query that asks the hosting service to unpack one uploaded archive, naming it by its
 * place under /public_ftp/ and its target under /public_html/.
 */
#include "publish/CQVArchiveJob.h"

#include "platform/base/Ascii.h"

namespace {

// Every byte outside the unreserved characters of a URL as %XX.
std::string PercentEncode(const std::string& value) {
    return Ascii::PercentEncode(value, "-_.~");
}

} // namespace

std::string CQVArchiveJob::RequestQuery(const std::string& userName, const std::string& archiveName,
                                        std::int32_t parentJobId) const {
    std::string query = "userAccount=" + PercentEncode(userName) +
                        "&sourceFile=" + PercentEncode("/public_ftp/" + archiveName) +
                        "&target=" + PercentEncode("/public_html/" + TargetFolder);
    // An emptying job starts a folder and has no parent, so parentJobId is ignored for it.
    if (EmptyTarget)
        query += "&emptyTarget=true";
    else
        query += "&emptyTarget=false&parent=" + std::to_string(parentJobId);
    return query;
}
