#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XsltExtensions.h"

#include <memory>
#include <stdexcept>
#include <string>

struct _xsltStylesheet;

// Why a style sheet did not compile or a transformation failed.
struct XsltError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A compiled XSLT 1.0 style sheet (EXSLT and msxsl:node-set available), run as often as
// needed. A transformation may read files (document(), which never expands external
// entities) but cannot write files, create folders or use the network.
class XsltStylesheet {
public:
    // Compiles a copy of styleSheet; the document itself is not changed or kept.
    static XsltStylesheet Compile(const XmlDocument& styleSheet);
    // The version of the XSLT library in use, e.g. "1.1.35".
    static std::string Version();
    ~XsltStylesheet();
    XsltStylesheet(XsltStylesheet&&) noexcept;
    XsltStylesheet& operator=(XsltStylesheet&&) noexcept;

    // The output as the style sheet's xsl:output describes it, always UTF-8 text.
    std::string Transform(const XmlDocument& input,
                          const XsltExtensions* extensions = nullptr) const;

private:
    struct Free {
        void operator()(_xsltStylesheet* style) const;
    };
    explicit XsltStylesheet(_xsltStylesheet* style);

    std::unique_ptr<_xsltStylesheet, Free> m_style;
};
