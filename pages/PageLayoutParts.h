#pragma once

#include "templating/PageSets.h"

#include <cstdint>
#include <memory>
#include <string>

class CGroupFile;
class CScriptPage;
class IBuildContext;
class IScriptObject;

// A page set's layout with its page script run for one page, cut where the page's own content
// goes ("%%PAGE-DATA%%"). The layout is run before the content is put in, so text from the site
// file or the project in the content is never run as page script.
struct PageLayoutParts {
    std::string Before;
    std::string After;
    // Whether the layout marks the place of the content; when not, all of it is in Before.
    bool Marked = false;

    // The whole page with content in its place.
    std::string Around(const std::string& content) const { return Before + content + After; }

    // "" parts before the page sets are loaded or when the site has no pages. The page's own
    // object (a chart page's "Chart"), when given, is seen by the layout's scripts by its name.
    static PageLayoutParts Expand(IBuildContext& build, PageSet pageSet,
                                  const std::shared_ptr<CScriptPage>& page,
                                  std::shared_ptr<IScriptObject> pageObject = nullptr,
                                  const std::string& objectName = {});
    // Writes one page of the set: its layout run for the page, then data in the layout's place,
    // into fileSpec of file, or, with no fileSpec, the file the page names once its layout ran.
    static void PageOut(IBuildContext& build, PageSet pageSet,
                        const std::shared_ptr<CScriptPage>& page, CGroupFile& file,
                        const std::string& data, const std::string& fileSpec = {},
                        std::shared_ptr<IScriptObject> pageObject = nullptr,
                        const std::string& objectName = {});
};
