#pragma once

#include "pages/PageWriterContext.h"
#include "platform/xml/XmlNode.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

struct BuildSettings;
class CQVStyles;
class IBuildContext;
class IUserItem;

// The site's custom pages (enabled "SubPage" items, nested ones included), the frameset page of
// a framed site and the support files that user items need. A custom page is its item's
// content, expanded once as page script, in the layout of its page set.
//
// Names from the site file stay inside the output folder: a page whose name would leave it is
// refused with a log error, and a page in a sub-folder gets its folder made. A page whose
// script fails is logged with its name and left out; the build goes on.
class CQVCustomPages {
public:
    // What the pages take besides the build's page context (its page object, encoding and
    // footnotes).
    struct Services {
        // The object of an item by its "t" and "st"; may raise the factory's error.
        std::function<std::unique_ptr<IUserItem>(XmlNode item)> NewItem;
        // The page's address from the item's "url" (the window's Item_GetURL); PageURL when
        // not given.
        std::function<std::string(XmlNode item)> ItemGetURL;
        // The title with "[P]" replaced by the name of the person the item names; the title
        // as written when not given.
        std::function<std::string(XmlNode item, const std::string& title)> FixSubjectReference;
        // Forgets the sentence state of the page before, so that a name on this page is
        // written as on a fresh page; nothing to forget when not given.
        std::function<void()> ResetSentenceVariables;
        // Starts the box anchors of the charts on the page anew; no charts when not given.
        std::function<void()> StartChartAnchors;
        // Runs the writing of a page that changes nothing but its file, the log and the
        // counts, possibly beside the pages after it; each page is written in its turn when
        // not given.
        std::function<void(const std::function<void()>& write)> WriteBeside;
    };

    CQVCustomPages(IBuildContext& build, PageWriterContext page, Services services);

    // "Custom pages".
    void CustomPages_Make();
    // One custom page.
    void Write(XmlNode subPage);
    // "Frames page": the frameset "index" of a framed site from the layouts' frameset file.
    void FramesPage_Make();
    // A program-folder template (path below the program folder with "/") expanded by the
    // page-script host without a Page object; "" when the file is missing. Each template is
    // read once per build.
    std::string ExpandTemplate(const std::string& path);

    // The address of a custom page whose "url" is value: the value with the page suffix unless
    // its extension is one of the link extensions; a top-level "index" is "main" on a framed
    // site, whose "index" is the frameset.
    static std::string PageURL(const std::string& value, const BuildSettings& settings);
    // Whether the custom page may be written beside the steps after it: writing it changes
    // nothing the pages after it read (its enabled items are lists of people, DNA tables,
    // texts, headings and links, and no text of it runs page script). Galleries, pictures,
    // charts, maps and index contents number thumbnails, copy exhibits or fill tables that
    // later pages read; a calendar writes its events in parts across the build's workers.
    static bool WritesOnlyItsPage(XmlNode subPage);

    // "Support files": the map images and the indented charts' scripts when enabled items need
    // them (unless stylesOnly), and "qvsearch.css" from "Scripts/Search/qvSearch.css" when the
    // site holds an enabled Search or ID Lookup item.
    static void SupportFiles_Copy(IBuildContext& build, CQVStyles& styles, bool stylesOnly);

private:
    const std::string& TemplateText(const std::string& path);
    // The text expanded once by the page-script host; "" for "".
    std::string Page_RunScriptText(const std::string& text);
    std::string PageText(XmlNode subPage, const std::string& title);
    void WritePage(const std::string& fileSpec, const std::string& text);

    IBuildContext& m_build;
    PageWriterContext m_page;
    Services m_services;
    std::map<std::string, std::string> m_templateTexts;
};
