/*
 * Fetches one web document into memory through a libcurl handle made for that single call. The
 * address is checked first, then the library is initialised, the handle gets its limits and a
 * write callback, and the transfer runs to its end on the calling thread. The callback gathers the
 * body in a local struct that also records whether the size limit was hit. Afterwards the outcome
 * becomes either one error text or a success that carries the body.
 */
#include "platform/net/HttpGet.h"

#include <curl/curl.h>

#include <cctype>

#include <memory>
#include <mutex>
#include <string_view>

namespace {

struct CurlFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct Transfer {
    std::string Body;
    std::size_t MaxBytes = 0;
    bool TooLarge = false;
};

// The limit counts bytes as libcurl delivers them, after decoding, so a small compressed answer
// that unpacks to a huge one is stopped too. With MaxBytes 10 and 8 bytes held, a chunk of 2 is
// still taken and a chunk of 3 ends the transfer.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.Body.size() + bytes > transfer.MaxBytes) {
        transfer.TooLarge = true;
        return 0; // a short count makes libcurl stop with CURLE_WRITE_ERROR
    }
    transfer.Body.append(data, bytes);
    return bytes;
}

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() < scheme.size())
            return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void GlobalInit() {
    static std::once_flag once;
    // The flag makes concurrent first fetches wait until the one initialisation is complete.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpGet::Result HttpGet::Fetch(const std::string& url) const {
    Result result;
    if (!IsWebAddress(url)) {
        result.Error = "not an http or https address";
        return result;
    }
    GlobalInit();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) {
        result.Error = "the HTTP library could not start";
        return result;
    }
    Transfer transfer;
    transfer.MaxBytes = MaxBytes;
    // Zeroed so that an empty text can be told from a message; like transfer, it must outlive the
    // perform call, since libcurl keeps only the pointer.
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, TimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, TimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops early when the server announces too large a size; Receive catches answers that
    // announce none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBytes));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, ""); // any encoding libcurl can decode
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Quorvel");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.Status);
    // Tested before the general failure, because a stop by Receive arrives as a plain write error
    // whose text would not mention the limit.
    if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.Error = "the answer is larger than " + std::to_string(MaxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.Error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (result.Status < 200 || result.Status > 299) {
        result.Error = "HTTP status " + std::to_string(result.Status);
    } else {
        result.Ok = true;
        result.Body = std::move(transfer.Body);
    }
    return result;
}

std::string HttpGet::Version() {
    return curl_version_info(CURLVERSION_NOW)->version;
}
