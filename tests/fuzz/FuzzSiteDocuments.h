#pragma once

// What the site-file targets share: the property definitions loaded once, and for each input a
// fresh copy of the values an open starts from.
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/IChoiceLists.h"
#include "sitedef/XmlDoc.h"

#include <libxml/xmlerror.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace SiteFuzzing {

class Lists : public IChoiceLists {
public:
    std::string IniList(const std::string&) override { return "A||B"; }
    std::string FileList(const std::string&) override { return "Standard"; }
    std::string FolderList(const std::string&) override { return "Standard"; }
};

inline const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "qvfuzz-sdf-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

inline const fs::path& DataFolder() {
    static const fs::path folder = fs::path(QV_SOURCE_DIR) / "data";
    return folder;
}

// The property definitions and the values made from their defaults, as an open makes them,
// built once: parsing pd.xml took most of each run, and loading, upgrading and saving a file
// only read the definitions.
struct Documents {
    CQVSiteDocuments docs;
    XmlDoc defaults;

    static Documents& Loaded() {
        static Documents loaded = [] {
            Documents documents;
            Lists lists;
            documents.docs.Properties_Load(DataFolder() / "pd.xml", lists);
            documents.docs.Values_Create();
            documents.defaults = documents.docs.Values().Clone();
            return documents;
        }();
        return loaded;
    }
};

// The documents as a fresh open has them, for one input: a copy of the default values, which
// the input changes. An input must free what it allocates, or libFuzzer starts a slow leak
// check after it: so the copy goes with the input, and with it the lookups that the
// definitions' document remembered (the names that inputs make up would otherwise pile up)
// and the parser's copy of its last error.
class FreshDocuments {
public:
    FreshDocuments()
        : m_docs(Documents::Loaded().docs), m_values(Documents::Loaded().defaults.Clone()) {
        std::swap(m_docs.Values(), m_values);
    }
    ~FreshDocuments() {
        std::swap(m_docs.Values(), m_values);
        m_docs.Definitions().Document().ForgetRemembered();
        xmlResetLastError();
    }
    FreshDocuments(const FreshDocuments&) = delete;
    FreshDocuments& operator=(const FreshDocuments&) = delete;
    CQVSiteDocuments& Docs() { return m_docs; }

private:
    CQVSiteDocuments& m_docs;
    XmlDoc m_values; // the input's values while it runs, then the ones kept between inputs
};

} // namespace SiteFuzzing
