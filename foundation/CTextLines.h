#pragma once

#include <string>
#include <string_view>

// Hands out a text line by line, whatever line ends (CR LF, LF, CR) it had. A text that ends
// with a line end yields no empty last line; two line ends in a row yield an empty line.
class CTextLines {
public:
    void SetText(std::string_view text);
    int LineCount() const { return m_lineCount; }
    // The next line without its line end.
    std::string ReadLine();
    bool AtEnd() const { return m_position >= m_text.size(); }

private:
    std::string m_text; // every line end a single CR
    int m_lineCount = 0;
    std::size_t m_position = 0;
};
