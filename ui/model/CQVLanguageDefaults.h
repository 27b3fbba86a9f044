#pragma once

#include <filesystem>
#include <functional>
#include <string>

class CQVDFile;

// A language's defaults file ("<language> - Standard.sdf" in a Defaults folder): the text
// strings and other values a site in that language starts with, copied into the open document
// when the user changes the site's language and agrees.
class CQVLanguageDefaults {
public:
    // The sections that name the user's own project and server; a defaults file that would
    // change them asks first.
    static bool IsSiteOwnSection(const std::string& section);

    // The defaults file of language, the user data folder's first; "" when there is none.
    static std::filesystem::path FindFile(const std::filesystem::path& userDataFolder,
                                          const std::filesystem::path& programFolder,
                                          const std::string& language);
    static std::string OfferText(const std::string& language);

    // Copies every value of the file that differs from the document's and returns how many
    // were copied. Values of the Database and Publish sections are copied only when
    // replaceOwn, asked once with the keys concerned, answers true. Stops at the first error
    // (what was copied stays); the document is marked changed in every case.
    static int Load(const std::filesystem::path& file, CQVDFile& sdf,
                    const std::function<bool(const std::string& text)>& replaceOwn);

    // "Updated 1,234 properties"; "Updated  properties" when nothing changed.
    static std::string StatusText(int count, char thousands = ',');
};
