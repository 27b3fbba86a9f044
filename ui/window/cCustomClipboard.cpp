/*
 * Lists and reads the clipboard's formats by number and name on top of Qt's MIME types. Opening
 * and closing only set a flag and an owner in this object, but reading data insists on that flag.
 * Listing opens and closes by itself, so a caller looks up a format first, then opens, reads and
 * closes. Identifiers are handed out as types are first met and mean something only to the object
 * that gave them.
 */
#include "ui/window/cCustomClipboard.h"

#include "foundation/ClipboardHtml.h"
#include "platform/base/QVError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {

constexpr const char* PlainTextType = "text/plain";
constexpr const char* HtmlType = "text/html";
constexpr uint32_t TextFormat = 1;
constexpr const char* ErrorSource = "quorvel.cCustomClipboard";

// The name the system gives a MIME type: Windows formats that Qt carries keep their own name.
std::string SystemName(const std::string& mimeType) {
    if (mimeType == HtmlType)
        return "HTML Format";
    const std::string prefix = "application/x-qt-windows-mime;value=\"";
    // A type with the value "Rich Text Format" yields Rich Text Format without its quotes. The
    // length must exceed the prefix, which itself ends in a quote; for the bare prefix the length
    // passed to substr would wrap below zero.
    if (mimeType.size() > prefix.size() && mimeType.starts_with(prefix) && mimeType.back() == '"')
        return mimeType.substr(prefix.size(), mimeType.size() - prefix.size() - 1);
    return mimeType;
}

} // namespace

cCustomClipboard::cCustomClipboard(QClipboard* clipboard)
    : m_clipboard(clipboard ? clipboard : QGuiApplication::clipboard()) {}

cCustomClipboard::~cCustomClipboard() {
    ClipboardClose();
}

// Closing before the throw leaves no owner or open flag behind from an earlier call.
bool cCustomClipboard::ClipboardOpen(QWidget* owner) {
    if (!m_clipboard) {
        ClipboardClose();
        throw QVError(ErrorUnableToOpen, "Unable to Open Clipboard.", ErrorSource);
    }
    m_open = true;
    m_owner = owner;
    return true;
}

void cCustomClipboard::ClipboardClose() {
    m_open = false;
    m_owner = nullptr;
}

// Rebuilds both lists in step, so that one index finds a format's identifier and its name. The
// object is closed on return, even if it was open before the call.
int32_t cCustomClipboard::GetCurrentFormats(QWidget* owner) {
    m_formatIds.clear();
    m_formatNames.clear();
    ClipboardOpen(owner);
    if (const QMimeData* data = m_clipboard->mimeData()) {
        for (const QString& format : data->formats()) {
            const uint32_t id = FormatId(format.toStdString());
            m_formatIds.push_back(id);
            m_formatNames.push_back(FormatName(id));
        }
    }
    ClipboardClose();
    return static_cast<int32_t>(m_formatIds.size());
}

// Standard names come first, then the types this object has met; an identifier that is neither
// gives an empty name.
std::string cCustomClipboard::FormatName(uint32_t formatId) const {
    if (std::optional<std::string> standard = ClipboardHtml::StandardFormatName(formatId))
        return *standard;
    const std::string mimeType = MimeType(formatId);
    return mimeType.empty() ? std::string() : SystemName(mimeType);
}

// Lists the formats anew on each call, so the answer fits what the clipboard holds now. The first
// match wins when two formats share a name.
uint32_t cCustomClipboard::FormatIDForName(QWidget* owner, const std::string& name) {
    GetCurrentFormats(owner);
    const auto found = std::find(m_formatNames.begin(), m_formatNames.end(), name);
    return found == m_formatNames.end()
               ? 0
               : m_formatIds[static_cast<std::size_t>(found - m_formatNames.begin())];
}

// The data is cleared before the open check, so the caller's old bytes are gone even when that
// check throws.
bool cCustomClipboard::GetBinaryData(uint32_t formatId, std::vector<uint8_t>& data) {
    data.clear();
    RequireOpen();
    const QMimeData* offered = m_clipboard->mimeData();
    const QString mimeType = QString::fromStdString(MimeType(formatId));
    if (!offered || mimeType.isEmpty() || !offered->hasFormat(mimeType))
        return false;
    const QByteArray bytes = offered->data(mimeType);
    data.assign(bytes.begin(), bytes.end());
    return !data.empty();
}

// The bytes are copied as they stand, with no change of encoding.
bool cCustomClipboard::GetTextData(uint32_t formatId, std::string& text) {
    std::vector<uint8_t> data;
    if (!GetBinaryData(formatId, data))
        return false;
    text.assign(data.begin(), data.end());
    return true;
}

bool cCustomClipboard::ClipboardHasHTML(QWidget* owner) {
    return FormatIDForName(owner, "HTML Format") != 0 || FormatIDForName(owner, "HTML") != 0;
}

std::string cCustomClipboard::GetClipboardHTML(QWidget* owner) {
    uint32_t id = FormatIDForName(owner, "HTML Format");
    if (id == 0)
        id = FormatIDForName(owner, "HTML");
    // The lookups above left the object closed, so it is opened again for the read. If nothing is
    // read, the extraction below gets an empty text.
    std::string text;
    if (id > 0 && ClipboardOpen(owner)) {
        if (!GetTextData(id, text))
            text.clear();
        ClipboardClose();
    }
    return ClipboardHtml::GetClipboardHTML(text);
}

// A type keeps its number for the object's life, because the list only grows: the first new type
// gets 0xC000, the second 0xC001, and either gets the same number when met again.
uint32_t cCustomClipboard::FormatId(const std::string& mimeType) {
    if (mimeType == PlainTextType)
        return TextFormat;
    auto found = std::find(m_mimeTypes.begin(), m_mimeTypes.end(), mimeType);
    // The iterator returned by insert is the one to use, since growing the vector can invalidate
    // the old one.
    if (found == m_mimeTypes.end())
        found = m_mimeTypes.insert(m_mimeTypes.end(), mimeType);
    return FirstRegisteredFormat + static_cast<uint32_t>(found - m_mimeTypes.begin());
}

std::string cCustomClipboard::MimeType(uint32_t formatId) const {
    if (formatId == TextFormat)
        return PlainTextType;
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // identifier.
    if (formatId < FirstRegisteredFormat || formatId - FirstRegisteredFormat >= m_mimeTypes.size())
        return {};
    return m_mimeTypes[formatId - FirstRegisteredFormat];
}

void cCustomClipboard::RequireOpen() const {
    if (!m_open)
        throw QVError(ErrorNotOpen, "Attempt to access the clipboard when clipboard not Open.",
                      ErrorSource);
}
