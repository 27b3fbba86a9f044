#include "foundation/CStringBuilder.h"

#include "foundation/XmlTreeBuilder.h"
#include "platform/base/Utf8.h"

#include <algorithm>

CStringBuilder::CStringBuilder() = default;
CStringBuilder::~CStringBuilder() = default;
CStringBuilder::CStringBuilder(CStringBuilder&&) noexcept = default;

CStringBuilder::CStringBuilder(const CStringBuilder& other)
    : m_strings(other.m_strings), m_buffer(other.m_buffer), m_chars(other.m_chars),
      m_chunkBytes(other.m_chunkBytes), m_encode(other.m_encode), m_indent(other.m_indent),
      m_lineEnd(other.m_lineEnd), m_indentation(other.m_indentation), m_level(other.m_level),
      m_tree(other.m_tree ? std::make_unique<XmlTreeBuilder>(*other.m_tree) : nullptr) {}

const std::string& CStringBuilder::Text() const {
    if (!m_tree)
        return m_buffer;
    m_printed = m_tree->Print();
    return m_printed;
}

void CStringBuilder::BuildTree(bool on) {
    Clear();
    if (on) {
        m_indent = false;
        ResetIndent();
        if (!m_tree)
            m_tree = std::make_unique<XmlTreeBuilder>();
        m_tree->Clear();
    } else {
        m_tree.reset();
    }
}

void CStringBuilder::ChunkSize(std::size_t chars) {
    m_chunkBytes = std::max<std::size_t>(chars, 1);
}

void CStringBuilder::SetText(std::string_view text) {
    m_buffer.clear();
    m_chars = 0;
    Append(text);
}

void CStringBuilder::Clear() {
    m_buffer.clear(); // keeps the allocation for the next page
    m_chars = 0;
    ResetIndent();
    if (m_tree)
        m_tree->Clear();
}

void CStringBuilder::Append(std::string_view text) {
    if (text.empty())
        return;
    if (m_tree) {
        m_tree->Raw(text);
        m_chars += Utf8::Length(text);
        return;
    }
    // Grow by whole chunks so that a page built from many small pieces reallocates rarely.
    if (m_buffer.capacity() < m_buffer.size() + text.size())
        m_buffer.reserve(m_buffer.capacity() + std::max(m_chunkBytes, text.size()));
    m_buffer.append(text);
    m_chars += Utf8::Length(text);
}

void CStringBuilder::Element(std::string_view name, std::string_view value,
                             std::string_view attributes) {
    if (m_tree) {
        m_tree->Element(name, value, attributes);
        m_chars += name.size() + value.size() + attributes.size();
        return;
    }
    std::string element = m_indentation;
    element += '<';
    element += name;
    if (!attributes.empty()) {
        element += ' ';
        element += attributes;
    }
    if (value.empty()) {
        element += "/>";
    } else {
        element += '>';
        element += m_encode ? m_strings.XMLText(value) : std::string(value);
        element += "</";
        element += name;
        element += '>';
    }
    element += m_lineEnd;
    Append(element);
}

void CStringBuilder::AppendLine(std::string_view text) {
    Append(text);
    Append("\r\n");
}

void CStringBuilder::Attribute(std::string_view name, std::string_view value) {
    std::string attribute(name);
    attribute.reserve(name.size() + value.size() + 3);
    attribute += "=\"";
    attribute += value;
    attribute += '"';
    Append(attribute);
}

void CStringBuilder::OpenElement(std::string_view name, std::string_view attributes) {
    if (m_tree) {
        m_tree->Open(name, attributes);
        m_chars += name.size() + attributes.size();
        return;
    }
    std::string tag = m_indentation;
    tag += '<';
    tag += name;
    if (!attributes.empty()) {
        tag += ' ';
        tag += attributes;
    }
    tag += '>';
    tag += m_lineEnd;
    Append(tag);
    if (m_indent) {
        ++m_level;
        RebuildIndentation();
    }
}

void CStringBuilder::CloseElement(std::string_view name) {
    if (m_tree) {
        m_tree->Close(name);
        m_chars += name.size();
        return;
    }
    if (m_indent && m_level > 0) {
        --m_level;
        RebuildIndentation();
    }
    std::string tag = m_indentation;
    tag += "</";
    tag += name;
    tag += '>';
    tag += m_lineEnd;
    Append(tag);
}

void CStringBuilder::Indent(bool on) {
    // A tree holds no indentation.
    m_indent = on && !m_tree;
    ResetIndent();
}

void CStringBuilder::ResetIndent() {
    m_lineEnd = m_indent ? "\r\n" : "";
    m_level = 0;
    m_indentation.clear();
}

void CStringBuilder::RebuildIndentation() {
    m_indentation.assign(static_cast<std::size_t>(m_level), ' ');
}
