#pragma once

#include <memory>
#include <string>

class CQVDFile;
class CQVScriptHost;
class CScriptDatabase;
class CScriptExhibit;
class CScriptPage;
class CTMGExtExhibitLoader;
struct PageServices;

// The page-script objects one build owns from its set-up to its end: the main page context,
// the page context of exhibit and image pages, the Database object and the default Exhibit
// object. The rest of a build's helper objects (loaders, people filter, citations, search
// writers) are made by their own subsystems.
class CQVPageObjects {
public:
    // dataSetName: the project's table-file prefix; dataSetMemo: the data set's memo, already
    // formatted; exhibitFolderURL: the site's exhibit folder as pages link to it.
    CQVPageObjects(std::shared_ptr<CQVDFile> site, std::shared_ptr<const PageServices> services,
                   std::shared_ptr<CTMGExtExhibitLoader> exhibitLoader, bool siteIsFramed,
                   const std::string& dataSetName, const std::string& dataSetMemo,
                   const std::string& exhibitFolderURL);

    // Registers the objects with the host for the pages of this build.
    void Attach(CQVScriptHost& host) const;

    std::shared_ptr<CScriptPage> PageContext;
    std::shared_ptr<CScriptPage> ExhibitPageContext;
    std::shared_ptr<CScriptDatabase> ScriptDatabase;
    std::shared_ptr<CScriptExhibit> ScriptExhibit;
};
