/*
 * Creates the script objects of one build from the site definition and the data set's details,
 * then registers them with the script host on request. The constructor fills the objects
 * completely, so Attach only passes on shared pointers and the host works on the same objects as
 * the public members. The exhibit page context is not registered by Attach and is reached through
 * its member.
 */
#include "templating/CQVPageObjects.h"

#include "sitedef/CQVDFile.h"
#include "templating/CQVScriptHost.h"
#include "templating/CScriptDatabase.h"
#include "templating/CScriptExhibit.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"

CQVPageObjects::CQVPageObjects(std::shared_ptr<CQVDFile> site,
                               std::shared_ptr<const PageServices> services,
                               std::shared_ptr<CTMGExtExhibitLoader> exhibitLoader,
                               bool siteIsFramed, const std::string& dataSetName,
                               const std::string& dataSetMemo,
                               const std::string& exhibitFolderURL) {
    // Reads through site at once, so it must not be null. Only the exact value "Ignore" turns the
    // button images off; an empty value leaves them on.
    bool buttonImages = site->GetValue("Styles.Button Images") != "Ignore";
    // Each call makes a separate page object with the same starting values, so fields set later on
    // one context do not show in the other. The services and the site are shared by both.
    auto makePage = [&] {
        auto page = std::make_shared<CScriptPage>(services, site);
        page->SiteIsFramed = siteIsFramed;
        page->NextTitle = site->GetValue("Page Strings.Next Page Link Text");
        page->PreviousTitle = site->GetValue("Page Strings.Previous Page Link Text");
        page->InitPageItems(buttonImages);
        return page;
    };
    PageContext = makePage();
    ExhibitPageContext = makePage();
    ScriptDatabase = std::make_shared<CScriptDatabase>();
    ScriptDatabase->SetName(dataSetName);
    ScriptDatabase->SetMemo(dataSetMemo);
    // Without services the tag close falls back to ">", the form used outside XHTML.
    ScriptExhibit = std::make_shared<CScriptExhibit>(std::move(exhibitLoader), *site,
                                                     services ? services->TagClose : ">");
    ScriptExhibit->FolderURL = exhibitFolderURL;
}

void CQVPageObjects::Attach(CQVScriptHost& host) const {
    host.SetMainPageContext(PageContext);
    host.SetDatabase(ScriptDatabase);
    host.SetDefaultExhibit(ScriptExhibit);
}
