#pragma once

#include <cstddef>
#include <string>

// One blocking HTTP(S) GET of a small document, such as a news feed read during a build. Only
// http and https addresses are fetched (redirects included); TLS certificates are verified;
// the whole transfer has a time limit and the body a size limit, so that a slow or endless
// answer cannot stall or swamp the build.
class HttpGet {
public:
    struct Result {
        bool Ok = false;
        long Status = 0;   // the HTTP status, 0 when no answer came
        std::string Body;  // the body when Ok
        std::string Error; // why the fetch failed, for the log
    };

    long TimeoutSeconds = 10;
    std::size_t MaxBytes = 4 * 1024 * 1024;
    long MaxRedirects = 5;

    // Ok only for a complete 2xx answer within both limits.
    Result Fetch(const std::string& url) const;
    // The version of the HTTP library, for logs.
    static std::string Version();
};
