#pragma once

#include <string>
#include <string_view>

// Makes the relative links and image references of finished HTML climb one folder, for a page
// written one folder below the one its links were made for: every relative, double-quoted
// href or src value inside a tag gets "../" in front. Anchors within the page ("#..."),
// addresses with a scheme (http:, https:, ftp:, ftps:, mailto:, javascript:), network paths
// ("//") and root paths ("/") are left alone.
class CQVConvertRelativeURLs {
public:
    static std::string Convert(std::string_view html);
};
