#pragma once

#include "foundation/CStrings.h"

#include <cstddef>
#include <string>
#include <string_view>

// An appendable text buffer for page writers, with helpers that write XML elements and
// optional pretty-printing. Element values pass through CStrings::XMLText, so a value may
// hold markup and any character. Lengths are in characters.
class CStringBuilder {
public:
    CStringBuilder() = default;

    std::size_t Length() const { return m_chars; }
    // Growth step in characters; writers raise it before large work.
    void ChunkSize(std::size_t chars);
    const std::string& Text() const { return m_buffer; }
    void SetText(std::string_view text);
    void Clear();

    void Append(std::string_view text);
    void Element(std::string_view name, std::string_view value, std::string_view attributes = {});
    void AppendLine(std::string_view text);
    void Attribute(std::string_view name, std::string_view value);
    void OpenElement(std::string_view name, std::string_view attributes = {});
    void CloseElement(std::string_view name);

    void Indent(bool on);
    void ResetIndent();
    bool Encode() const { return m_encode; }

private:
    void RebuildIndentation();

    CStrings m_strings;
    std::string m_buffer;
    std::size_t m_chars = 0;
    std::size_t m_chunkBytes = 4096;
    bool m_encode = true;
    bool m_indent = false;
    std::string m_lineEnd;
    std::string m_indentation;
    int m_level = 0;
};
