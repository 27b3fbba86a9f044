/*
 * Keeps the state of one memo edit: the text, the macros, the changed mark and the result.
 * AddMacro turns key names into codes, and MacroForKey searches these to give the index ApplyMacro
 * takes. ApplyMacro works on the text passed in and returns the new content without touching
 * m_text, which takes the edited text only in SaveAndClose. CloseWith ends in the same two ways as
 * the Save and Cancel commands, or leaves everything as it is.
 */
#include "ui/model/CQVMemoEditor.h"

#include "platform/base/Utf8.h"
#include "ui/model/DialogControls.h"

namespace {

// The window's text area counts in UTF-16 code units.
std::u16string Utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = Utf8::Decode(text, pos);
        if (c >= 0x10000) {
            // A code point above the 16-bit range becomes a surrogate pair: U+1F600 less 0x10000
            // is 0xF600, giving 0xD83D here and 0xDE00 below.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

} // namespace

std::string MemoMacro::MenuCaption() const {
    return Key.empty() ? Caption : Caption + "\tCtrl+" + Key;
}

void CQVMemoEditor::AddMacro(const std::string& caption, const std::string& key,
                             const std::string& text) {
    m_macros.push_back({caption, key, text, DialogControls::KeyCodeFromName(key)});
}

int CQVMemoEditor::MacroForKey(int32_t keyCode) const {
    // Macros without a key carry code 0, so without this test code 0 would run the first of them.
    if (keyCode == 0)
        return -1;
    for (std::size_t index = 0; index < m_macros.size(); ++index)
        if (m_macros[index].KeyCode == keyCode)
            return static_cast<int>(index);
    return -1;
}

void CQVMemoEditor::Reset() {
    m_macros.clear();
    m_changed = false;
}

void CQVMemoEditor::SetText(const std::string& text) {
    m_text = text;
    m_changed = false;
}

MemoEdit CQVMemoEditor::ApplyMacro(int index, const std::u16string& text, int start, int length) {
    // at() throws for the -1 of MacroForKey, so callers must test for it first.
    const std::string& macro = m_macros.at(static_cast<std::size_t>(index)).Text;
    const std::size_t bar = macro.find('|');
    // Without a bar this takes the whole macro, which then goes in front of the selection with
    // nothing after it.
    const std::string opening = macro.substr(0, bar);
    std::string closing;
    // In "<b>|</b>|x" the bars are at 3 and 8, so 4 characters are taken. Without a second bar the
    // count stays huge and substr stops at the end of the macro.
    if (bar != std::string::npos)
        closing = macro.substr(bar + 1, macro.find('|', bar + 1) - (bar + 1));
    const std::u16string open16 = Utf16(opening);
    const std::u16string close16 = Utf16(closing);

    const auto first = static_cast<std::size_t>(start);
    auto selected = text.substr(first, static_cast<std::size_t>(length));
    // The tail below starts after the shortened selection, so the blanks removed here reappear
    // behind the closing text: "ab  cd" with start 0 and length 3 becomes "<b>ab</b>  cd", with
    // start 3 and length 2.
    while (!selected.empty() && selected.back() == u' ')
        selected.pop_back();
    MemoEdit edit;
    edit.Text =
        text.substr(0, first) + open16 + selected + close16 + text.substr(first + selected.size());
    edit.Start = start + static_cast<int>(open16.size());
    edit.Length = static_cast<int>(selected.size());
    m_changed = true;
    return edit;
}

void CQVMemoEditor::SaveAndClose(const std::string& areaText) {
    if (m_changed) {
        m_result = ResultSaved;
        m_text = areaText;
    } else {
        m_result = ResultUnchanged;
    }
    m_changed = false;
}

void CQVMemoEditor::CancelChanges() {
    m_result = ResultUnchanged;
    m_changed = false;
}

bool CQVMemoEditor::CloseWith(const std::string& areaText, CloseAnswer answer) {
    switch (answer) {
    case CloseAnswer::Yes:
        SaveAndClose(areaText);
        return true;
    case CloseAnswer::No:
        CancelChanges();
        return true;
    case CloseAnswer::Cancel:
        // Text, changed mark and result all stay, so editing can go on.
        break;
    }
    return false;
}
