#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the memo editor's Macro menu: it wraps the selected text in an opening and a
// closing text ("<b>|</b>": the part before the first "|" and the part up to a second one).
struct MemoMacro {
    std::string Caption;
    std::string Key; // the key name that runs it together with Ctrl; "" for none
    std::string Text;
    // The key's code (DialogControls::KeyCodeFromName); 0 when Key names no key.
    int32_t KeyCode = 0;

    // The menu caption: the caption, a tab, "Ctrl+" and the key, or the caption alone.
    std::string MenuCaption() const;
};

// The text area's content after an edit, with its selection, in UTF-16 code units as the
// window's text area counts them.
struct MemoEdit {
    std::u16string Text;
    int Start = 0;
    int Length = 0;
};

// The memo editor's logic without the window: the macros, whether the text was edited, and
// the result the caller reads when the window returns (1 when a changed text was saved,
// else 2, the caller's field then staying as it was).
class CQVMemoEditor {
public:
    static constexpr const char* DefaultCaption = "Edit Memo";
    static constexpr const char* SaveChangesQuestion = "Save changes?";
    static constexpr int ResultSaved = 1;
    static constexpr int ResultUnchanged = 2;

    // The answer to "Save changes?" when the window is closed with a changed text.
    enum class CloseAnswer { Yes, No, Cancel };

    void AddMacro(const std::string& caption, const std::string& key, const std::string& text);
    const std::vector<MemoMacro>& Macros() const { return m_macros; }
    // The first macro run by Ctrl and the key of that code; -1 when none is (code 0 is no key).
    int MacroForKey(int32_t keyCode) const;
    // Forgets the macros and marks the text unchanged.
    void Reset();

    // The text put into the area: unchanged from here.
    void SetText(const std::string& text);
    void MarkChanged() { m_changed = true; }
    bool Changed() const { return m_changed; }

    // Wraps the selection (start and length in the text) in macro number index: trailing
    // blanks of the selection stay outside it, and the wrapped text is selected again
    // (with no selection the caret goes between the two parts). Marks the text changed.
    MemoEdit ApplyMacro(int index, const std::u16string& text, int start, int length);

    // Save and Close: a changed text becomes the result.
    void SaveAndClose(const std::string& areaText);
    // Cancel Changes: the edits are dropped without asking.
    void CancelChanges();
    // The close box or Escape; true when the window may close. The question is asked only
    // for a changed text.
    template <class Ask>
    bool Close(const std::string& areaText, Ask ask) {
        if (!m_changed)
            return true;
        return CloseWith(areaText, ask());
    }
    bool CloseWith(const std::string& areaText, CloseAnswer answer);

    int Result() const { return m_result; }
    const std::string& Text() const { return m_text; }

private:
    std::vector<MemoMacro> m_macros;
    std::string m_text;
    bool m_changed = false;
    int m_result = ResultUnchanged;
};
