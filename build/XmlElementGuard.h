#pragma once

#include "foundation/CStringBuilder.h"

#include <string>

// Opens an element of the page XML and closes it when the scope ends, also when an error
// passes, so the page document stays well-formed.
class XmlElementGuard {
public:
    XmlElementGuard(CStringBuilder& page, std::string name, const std::string& attributes = {})
        : m_page(page), m_name(std::move(name)) {
        m_page.OpenElement(m_name, attributes);
    }
    ~XmlElementGuard() { m_page.CloseElement(m_name); }
    XmlElementGuard(const XmlElementGuard&) = delete;
    XmlElementGuard& operator=(const XmlElementGuard&) = delete;

private:
    CStringBuilder& m_page;
    std::string m_name;
};
