/*
 * Checks how cCustomClipboard lists, names and reads what the system clipboard holds. Each test
 * fills the application's clipboard through Offer and then asks the wrapper about it. Format
 * queries and HTML reading work without opening the clipboard, while GetBinaryData throws until
 * ClipboardOpen has been called.
 */
#include "ui/window/cCustomClipboard.h"

#include "platform/base/QVError.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Puts data of the given MIME types on the clipboard, as another application would.
void Offer(std::initializer_list<std::pair<const char*, QByteArray>> formats) {
    // Not deleted here, because setMimeData hands ownership to the clipboard.
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : formats)
        data->setData(type, bytes);
    QApplication::clipboard()->setMimeData(data);
}

TEST(ClipboardTest, HtmlFragmentOfTheClipboard) {
    cCustomClipboard clipboard;
    Offer({{"text/plain", "plain"},
           {"text/html", "<html><body><!--StartFragment--><b>Hi</b><!--EndFragment--></body>"}});
    EXPECT_EQ(clipboard.GetCurrentFormats(nullptr), 2);
    EXPECT_NE(clipboard.FormatIDForName(nullptr, "Text"), 0u);
    // The HTML was offered as text/html, so this format name has no ID, yet ClipboardHasHTML still
    // finds the data.
    EXPECT_EQ(clipboard.FormatIDForName(nullptr, "html format"), 0u);
    EXPECT_TRUE(clipboard.ClipboardHasHTML(nullptr));
    EXPECT_EQ(clipboard.GetClipboardHTML(nullptr), "<b>Hi</b>");
    EXPECT_FALSE(clipboard.IsOpen());

    // A Windows format named "HTML" serves too; without markers the whole text is the fragment.
    Offer({{"application/x-qt-windows-mime;value=\"HTML\"", "<p>x</p>"}});
    EXPECT_TRUE(clipboard.ClipboardHasHTML(nullptr));
    EXPECT_EQ(clipboard.GetClipboardHTML(nullptr), "<p>x</p>");

    Offer({{"text/plain", "no html"}});
    EXPECT_FALSE(clipboard.ClipboardHasHTML(nullptr));
    EXPECT_EQ(clipboard.GetClipboardHTML(nullptr), "");
}

TEST(ClipboardTest, ReadingNeedsAnOpenClipboardAndAnOfferedFormat) {
    cCustomClipboard clipboard;
    Offer({{"text/plain", "plain"}});
    const uint32_t text = clipboard.FormatIDForName(nullptr, "Text");
    // Filled beforehand, so that the check after the throw shows the vector was emptied and not
    // just left alone.
    std::vector<uint8_t> data{1, 2};
    try {
        clipboard.GetBinaryData(text, data);
        ADD_FAILURE() << "read from a closed clipboard";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), cCustomClipboard::ErrorNotOpen);
        EXPECT_EQ(error.Description(), "Attempt to access the clipboard when clipboard not Open.");
    }
    EXPECT_TRUE(data.empty());
    ASSERT_TRUE(clipboard.ClipboardOpen(nullptr));
    std::string out = "kept";
    // No offered format has this ID: the call returns false and leaves the string as it was,
    // without throwing, since the clipboard is open.
    EXPECT_FALSE(clipboard.GetTextData(0xC0FF, out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(clipboard.GetTextData(text, out));
    EXPECT_EQ(out, "plain");
    clipboard.ClipboardClose();
    // Format names can be asked for with the clipboard closed again; a number without a known name
    // gives an empty string.
    EXPECT_EQ(clipboard.FormatName(2), "Bitmap Picture");
    EXPECT_EQ(clipboard.FormatName(16), "");
}

} // namespace
