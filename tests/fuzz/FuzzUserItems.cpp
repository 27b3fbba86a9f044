// The user items of a site file (its custom pages, their headings, texts, lists, charts and
// media) come from the user and from older program versions, and may have been edited by hand:
// whatever the items hold, making each item's object and writing its part of a page never
// crashes. The items run as outside a build: no project, no images, no feeds.
#include "items/CQVUserItemFactory.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "templating/CScriptPage.h"
#include "templating/PageServices.h"
#include "tests/fuzz/FuzzSiteDocuments.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

using namespace SiteFuzzing;

namespace {

// More items than this in one input only slow the fuzzer down.
constexpr std::size_t MaxItems = 200;

UserItemServices ItemServices(const std::shared_ptr<CQVDFile>& site) {
    UserItemServices services;
    services.Site = site;
    services.InputFolder = Folder().string() + "/";
    services.ProgramFolder = DataFolder();
    services.ExpandTemplate = [](const std::string&) { return std::string(); };
    services.ItemGetLink = [](XmlNode, const std::string& listTag, const std::string&) {
        return std::optional<std::string>("<" + listTag + "><a href=\"x.htm\">x</a>");
    };
    services.ItemGetURL = [](XmlNode, const std::string&) { return std::string("x.htm"); };
    services.MakeChart = [](XmlNode, CScriptPage&) { return std::string(); };
    services.LogLine = [](const std::string&) {};
    services.ReportError = [](int32_t, const std::string&) {};
    services.GraphicPath = [](const std::string&) { return std::string(); };
    services.ImageMap = [](const std::string& map, const std::string&) { return map; };
    services.FormatMemo = [](const std::string& memo) { return memo; };
    return services;
}

void WriteItems(const std::shared_ptr<CQVDFile>& site) {
    const XmlNode items = site->UserItemsElement();
    if (!items)
        return;
    const UserItemServices services = ItemServices(site);
    CScriptPage page(std::make_shared<PageServices>(), site);
    std::size_t written = 0;
    for (XmlNode item : items.SelectNodes(".//item")) {
        if (++written > MaxItems)
            break;
        try {
            std::unique_ptr<IUserItem> object = UserItems_NewByNode(item, services);
            if (!object)
                continue;
            object->ContentType(item);
            object->GetContent(item, page);
            object->GetSubPageContent(item, page, "li");
        } catch (const QVError&) {
            // An item the program refuses (an unknown type, a value it cannot read).
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = Folder() / "items.sdf";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    FreshDocuments fresh;
    auto site = std::make_shared<CQVDFile>(fresh.Docs());
    try {
        site->Load(file);
    } catch (const QVError&) {
        return 0;
    }
    site->LoadUserItems();
    WriteItems(site);
    site->ReleaseUserItems();
    return 0;
}
