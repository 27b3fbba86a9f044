#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads HTML as a run of tokens: text, start tags (with their attributes) and end tags.
// Comments, declarations and processing instructions are passed over. Tag names are given in
// lower case; attribute names as written, and found by name without regard to case. Values
// are given as they stand in the text, without their quotes and without decoding character
// references. Malformed markup never makes the scanner read past the end of the text: an
// unclosed tag or quote ends at the end of the text.
class HtmlTagScanner {
public:
    // The scanner keeps a view of html: the text must outlive it. Positions on the first token.
    explicit HtmlTagScanner(std::string_view html);

    // True once every token has been read.
    bool AtEnd() const { return m_atEnd; }
    void Next();

    bool IsTag() const { return m_kind != Kind::Text; }
    bool IsEndTag() const { return m_kind == Kind::EndTag; }
    // A start tag written "<name ... />".
    bool IsSelfClosing() const { return m_selfClosing; }
    const std::string& TagName() const { return m_name; }
    // The text of a text token; empty for tags.
    std::string_view Text() const { return m_text; }

    std::size_t AttributeCount() const { return m_attributes.size(); }
    const std::string& AttributeName(std::size_t index) const;
    const std::string& AttributeValue(std::size_t index) const;
    // The value of the first attribute of that name (letter case ignored); "" when none.
    std::string AttributeValue(std::string_view name) const;

private:
    enum class Kind { Text, StartTag, EndTag };
    struct Attribute {
        std::string Name;
        std::string Value;
    };

    void Clear();
    void SkipMarkupDeclaration();
    void ReadText();
    void ReadEndTag();
    void ReadStartTag();
    void ReadAttributes();
    std::string ReadValue();
    void SkipBlanks();
    std::string ReadName();

    std::string_view m_html;
    std::size_t m_pos = 0;
    bool m_atEnd = false;
    Kind m_kind = Kind::Text;
    bool m_selfClosing = false;
    std::string m_name;
    std::string_view m_text;
    std::vector<Attribute> m_attributes;
};
