#pragma once

#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"

#include <memory>
#include <string>
#include <vector>

// Item elements made from markup, kept alive for the test.
class ItemMarkup {
public:
    XmlNode Item(const std::string& markup) {
        m_docs.push_back(XmlDoc::FromString(markup, "test"));
        return m_docs.back().Root();
    }

private:
    std::vector<XmlDoc> m_docs;
};

inline CScriptPage NewPage(const std::string& tagClose = ">") {
    auto services = std::make_shared<PageServices>();
    services->TagClose = tagClose;
    return CScriptPage(services);
}
