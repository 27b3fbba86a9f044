#pragma once

#include "foundation/CStrings.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class XmlTreeBuilder;

// An appendable text buffer for page writers, with helpers that write XML elements and
// optional pretty-printing. Element values pass through CStrings::XMLText, so a value may
// hold markup and any character. Lengths are in characters.
//
// A builder can instead build the document's tree (BuildTree): the person pages hand their
// entries to the person-entry format as a tree, never as text to be parsed again. Text() then
// writes the text from the calls made, for the few callers that want it.
class CStringBuilder {
public:
    CStringBuilder();
    ~CStringBuilder();
    CStringBuilder(const CStringBuilder& other);
    CStringBuilder(CStringBuilder&&) noexcept;

    std::size_t Length() const { return m_chars; }
    // Growth step in characters; writers raise it before large work.
    void ChunkSize(std::size_t chars);
    const std::string& Text() const;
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

    // Builds the tree (on, without indentation) or the text (off) from now on; either way the
    // builder starts empty.
    void BuildTree(bool on);
    // The tree being built, or none in text mode.
    const XmlTreeBuilder* Tree() const { return m_tree.get(); }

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
    std::unique_ptr<XmlTreeBuilder> m_tree;
    // Text() of a tree: written when asked for.
    mutable std::string m_printed;
};
