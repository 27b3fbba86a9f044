#pragma once

#include "templating/CQVTemplate.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CFileChoice;
class CQVDFile;
class CQVProgramFiles;
class CQVScriptHost;
class CScriptPage;

// What a build prepares from each page set's settings before any page is written: the script
// module the host adds to every page of the set, the section texts (expanded once and kept in
// the site's static content), and the layout texts.
class CQVPageSetLoader {
public:
    CQVPageSetLoader(CQVProgramFiles& files, CQVDFile& site, CQVScriptHost& host,
                     std::shared_ptr<CScriptPage> pageContext, std::string tagClose);

    void PageSets_LoadScripts();
    std::string PageSets_ReadScriptModule(CFileChoice& fileChoice, int pageSet,
                                          const std::string& module);
    void PageSets_PrepareSections();
    void PageSets_PrepareSection(int pageSet, const std::string& section);
    // A new set of layout texts; logLine gets one line per loaded page set.
    std::unique_ptr<CQVTemplate>
    PageSets_LoadLayouts(const std::function<void(const std::string&)>& logLine = {});

    const std::map<std::string, std::string>& StaticContent() const { return m_static; }

private:
    CQVProgramFiles& m_files;
    CQVDFile& m_site;
    CQVScriptHost& m_host;
    std::shared_ptr<CScriptPage> m_pageContext;
    std::string m_tagClose;
    std::map<std::string, std::string> m_static;
};
