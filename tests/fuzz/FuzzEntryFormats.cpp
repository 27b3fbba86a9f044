// The shipped Standard person-entry format runs as C++ and as its style sheet, and the two must
// write the same bytes for every page: pages switch between them as soon as a user edits the
// format. Whatever the page holds, the C++ form on the page's tree, the C++ form on the parsed
// text and the style sheet on the parsed text give the same HTML, or all three refuse the page.
//
// The first byte sets what the site answers (heading format, strings, or no site at all); the
// rest is the page's person-entry XML, handed over as a page writer hands it: through a
// CStringBuilder that builds the tree.
#include "foundation/CFileChoice.h"
#include "foundation/CStringBuilder.h"
#include "foundation/XmlTreeBuilder.h"
#include "platform/base/QVError.h"
#include "platform/xml/XsltExtensions.h"
#include "templating/CQVPersonEntryFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

const std::filesystem::path DataFolder = std::filesystem::path(QV_SOURCE_DIR) / "data";

// The "urn:site" functions the formats call, answering what the mode byte chose.
class FuzzSite : public XsltExtensionObject {
public:
    void Choose(uint8_t mode) {
        static const std::array<const char*, 4> strings = {"", " \t", "Kin & <Folk> \"x\"",
                                                           "F\xC3\xB6r\xC3\xA4ldrar"};
        static const std::array<double, 4> headings = {0, 1, 2, 1.5};
        m_heading = headings[mode & 3];
        m_parents = strings[(mode >> 3) & 3];
        m_family = strings[(mode >> 5) & 3];
        m_buttons = strings[(mode >> 7) ? 2 : 0];
    }

    void RegisterMembers(XsltExtensions& extensions, const std::string& uri) const override {
        extensions.Register(uri, "GetHeadingFormat",
                            [this](auto) -> XsltValue { return m_heading; });
        extensions.Register(uri, "GetValue", [this](auto arguments) -> XsltValue {
            const std::string name = arguments.empty() ? std::string() : XsltText(arguments[0]);
            if (name == "People Strings.Parents")
                return std::string(m_parents);
            if (name == "People Strings.Children" || name == "People Strings.Family")
                return std::string(m_family);
            return std::string(m_buttons);
        });
    }

private:
    double m_heading = 0;
    std::string_view m_parents, m_family, m_buttons;
};

struct Formats {
    CQVPersonEntryFormat compiled{DataFolder};
    CQVPersonEntryFormat styleSheet{DataFolder};

    Formats() {
        CFileChoice choice;
        choice.SetProgramFolder((DataFolder / "Scripts/Formats").string());
        PersonEntryFormatSettings settings;
        compiled.XML_SetFormat(choice, "Standard", false, settings);
        styleSheet.XML_SetFormat(choice, "Standard", false, settings);
        styleSheet.UseCompiledStandard(false);
        if (!compiled.UsesCompiledStandard())
            std::abort(); // the shipped files no longer match the C++ form
    }
};

// The page's HTML, or none when the format refuses the page.
template <typename Page>
std::optional<std::string> Transform(const CQVPersonEntryFormat& format, const Page& page,
                                     const XsltExtensionObject* site) {
    try {
        return format.XML_Transform_Page(page, site);
    } catch (const QVError&) {
        return std::nullopt;
    }
}

void ExpectSame(const std::optional<std::string>& first, const std::optional<std::string>& second,
                const char* what, const std::string& page) {
    if (first == second)
        return;
    std::fprintf(stderr, "%s differ on the page\n%s\n--- first (%s)\n%s\n--- second (%s)\n%s\n",
                 what, page.c_str(), first ? "html" : "refused", first ? first->c_str() : "",
                 second ? "html" : "refused", second ? second->c_str() : "");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const Formats formats;
    static FuzzSite site;
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    site.Choose(mode);
    const XsltExtensionObject* siteObject = (mode & 4) ? &site : nullptr;

    CStringBuilder page;
    page.BuildTree(true);
    page.Append(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::string& text = page.Text();

    const auto fromText = Transform(formats.compiled, text, siteObject);
    ExpectSame(fromText, Transform(formats.styleSheet, text, siteObject),
               "The C++ form and the style sheet", text);
    if (page.Tree() != nullptr && page.Tree()->Faithful())
        ExpectSame(Transform(formats.compiled, page, siteObject), fromText,
                   "The C++ form on the tree and on the parsed text", text);
    return 0;
}
