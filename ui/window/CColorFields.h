#pragma once

#include <functional>
#include <optional>
#include <string>

class CQVProgram;
class frmColorPicker;
class QAction;
class QLineEdit;
class QToolBar;
class QWidget;

namespace modQuorvel {
struct ShownColor;
}

// The main window's colour fields: the colour a value stands for ("theme:" references followed
// through the current theme; the value itself without a style sheet), the current theme's
// colours offered in the picker, and the colour picker that Open Editor shows on a colour
// field, and the toolbar's colour sample of the colour field being edited.
class CColorFields {
public:
    using Opener = std::function<void(const std::string& target)>;

    // open is the window's opener (of the picker's help page); tests replace it after the
    // window is made.
    CColorFields(QWidget& window, CQVProgram& program, const Opener& open);

    // Makes the one colour picker of the run, hidden between openings.
    void Create(const std::string& helpPage);
    std::string Color(const std::string& value);
    void AddThemeColorsToPicker(const std::string& propertyCode);
    // The picker on box when it is a colour field; false when it is none, so that the caller
    // opens its text editor instead.
    bool OpenEditor(QWidget* box);
    // The picker on the colour field with that tool tip, holding text: the chosen colour, or
    // nothing after Cancel.
    std::optional<std::string> Pick(const std::string& toolTip, const std::string& text);
    frmColorPicker* Picker() const { return m_picker; }

    // The colour sample ("txtColor"), added to the end of the toolbar, hidden until a colour
    // field has the focus.
    void Sample_Create(QToolBar& toolbar);
    void Sample_Show(const modQuorvel::ShownColor& shown);
    void Sample_SetVisible(bool visible);

private:
    QWidget& m_window;
    CQVProgram& m_program;
    const Opener& m_open;
    // Owned by the window, as its child.
    frmColorPicker* m_picker = nullptr;
    // Owned by the toolbar.
    QLineEdit* m_sample = nullptr;
    QAction* m_sampleAction = nullptr;
};
