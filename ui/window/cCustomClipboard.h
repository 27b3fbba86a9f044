#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QClipboard;
class QWidget;

// Reads what other applications put on the clipboard in formats of their own, HTML above all.
// Formats are listed as the system names them: plain text is the standard format 1 "Text",
// HTML is "HTML Format", a Windows format carried by Qt keeps its Windows name, and any other
// format is named by its MIME type. Such named formats get identifiers from 0xC000 on, as
// registered formats have. Writing to the clipboard goes through QClipboard's text directly.
class cCustomClipboard {
public:
    static constexpr int32_t ErrorUnableToOpen = static_cast<int32_t>(0x80040623u);
    static constexpr int32_t ErrorNotOpen = static_cast<int32_t>(0x80040622u);
    static constexpr uint32_t FirstRegisteredFormat = 0xC000;

    // clipboard: the application's clipboard when null.
    explicit cCustomClipboard(QClipboard* clipboard = nullptr);
    ~cCustomClipboard();
    cCustomClipboard(const cCustomClipboard&) = delete;
    cCustomClipboard& operator=(const cCustomClipboard&) = delete;

    // Raises ErrorUnableToOpen "Unable to Open Clipboard." when there is no clipboard.
    bool ClipboardOpen(QWidget* owner);
    void ClipboardClose();
    bool IsOpen() const { return m_open; }

    // Lists the formats on the clipboard; their number.
    int32_t GetCurrentFormats(QWidget* owner);
    std::string FormatName(uint32_t formatId) const;
    // The format of that exact name on the clipboard; 0 when none.
    uint32_t FormatIDForName(QWidget* owner, const std::string& name);
    // The data of a format; false (and data empty) when the clipboard does not offer it or
    // offers it empty. Raises ErrorNotOpen when the clipboard is not open.
    bool GetBinaryData(uint32_t formatId, std::vector<uint8_t>& data);
    // The data as text; text is left as it was when there is none.
    bool GetTextData(uint32_t formatId, std::string& text);

    // Whether the clipboard offers HTML, and the HTML fragment it holds ("" when none).
    bool ClipboardHasHTML(QWidget* owner);
    std::string GetClipboardHTML(QWidget* owner);

private:
    uint32_t FormatId(const std::string& mimeType);
    std::string MimeType(uint32_t formatId) const;
    void RequireOpen() const;

    QClipboard* m_clipboard = nullptr;
    // The MIME types named so far; a type's identifier is 0xC000 plus its index.
    std::vector<std::string> m_mimeTypes;
    std::vector<uint32_t> m_formatIds;
    std::vector<std::string> m_formatNames;
    bool m_open = false;
    QWidget* m_owner = nullptr;
};
