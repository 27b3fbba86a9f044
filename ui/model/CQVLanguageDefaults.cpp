/*
 * Finds the defaults file of a language and copies its differing values into the open document.
 * Load first sorts the differences into ordinary values and the site's own settings, asks once
 * about the latter, and only then writes, so an error while reading or comparing changes no value.
 */
#include "ui/model/CQVLanguageDefaults.h"

#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/SdfText.h"
#include "sitedef/XmlDoc.h"

#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

bool CQVLanguageDefaults::IsSiteOwnSection(const std::string& section) {
    return section == "Database" || section == "Publish";
}

fs::path CQVLanguageDefaults::FindFile(const fs::path& userDataFolder,
                                       const fs::path& programFolder, const std::string& language) {
    const std::string name = language + " - Standard.sdf";
    // The order decides: a file in the user's folder hides the program's. An empty folder is
    // skipped, since it would make the path relative to the current directory.
    for (const fs::path& root : {userDataFolder, programFolder}) {
        // With an error code the test answers false for an unreachable folder and does not throw.
        std::error_code error;
        if (!root.empty() && fs::is_regular_file(root / "Defaults" / name, error))
            return root / "Defaults" / name;
    }
    return {};
}

std::string CQVLanguageDefaults::OfferText(const std::string& language) {
    return "Would you like to load the text strings and other values \r\nfrom the '" + language +
           " - Standard' defaults file?";
}

int CQVLanguageDefaults::Load(const fs::path& file, CQVDFile& sdf,
                              const std::function<bool(const std::string& text)>& replaceOwn) {
    int count = 0;
    try {
        // The document loader reads the file alone: no external DTD or entity is fetched.
        const XmlDoc doc = XmlDoc::FromFile(file, "Language_LoadDefaults");
        std::vector<std::pair<std::string, std::string>> changes, own;
        for (XmlNode section : doc.Select(XmlNode(), "/values/s")) {
            const std::string name = XmlDoc::ChildText(section, "n");
            for (XmlNode property : XmlDoc::Children(section, "p")) {
                const std::string key = name + "." + XmlDoc::ChildText(property, "n");
                const std::string value = XmlDoc::ChildText(property, "v");
                // The document reads its values with CR LF line breaks.
                if (SdfText::CrLf(value) != sdf.Item(key))
                    (IsSiteOwnSection(name) ? own : changes).emplace_back(key, value);
            }
        }
        // Without a callback, or with a refusal, these values stay as they are and the others are
        // still copied.
        if (!own.empty()) {
            std::string text = "The defaults file would also replace these settings of your "
                               "site:\r\n";
            for (const auto& [key, value] : own)
                text += "\r\n" + key;
            if (replaceOwn && replaceOwn(text + "\r\n\r\nReplace them?"))
                changes.insert(changes.end(), own.begin(), own.end());
        }
        CQVProperty properties(sdf.Documents());
        // Counted after each write, so when SetValue raises an error the count covers just the
        // values already set.
        for (const auto& [key, value] : changes) {
            properties.SetValue(key, value);
            ++count;
        }
    } catch (const QVError&) {
        // The values copied so far stay; the caller shows the count.
    }
    sdf.SetChanged(true);
    return count;
}

// Separators go in from the right, so earlier positions stay valid: 1234567 becomes 1234,567 at 4
// and then 1,234,567 at 1. With three digits or fewer the loop does not run.
std::string CQVLanguageDefaults::StatusText(int count, char thousands) {
    std::string digits = count ? std::to_string(count) : "";
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), 1, thousands);
    return "Updated " + digits + " properties";
}
