#pragma once

#include "ui/model/CColorPicker.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

// The colour picker: swatch grids on the tabs "Palette", "Theme" and "Recent", the picked
// and the caller's colour, a box for typing six hexadecimal digits and the choice to keep a
// theme colour as its reference. One instance lives for the whole run (the main window owns
// it); OK and Cancel only hide it, so the recent colours stay from one opening to the next.
class frmColorPicker : public QDialog {
    Q_OBJECT

public:
    explicit frmColorPicker(QWidget* owner);
    ~frmColorPicker() override;

    const std::string& Color() const { return m_model.Color(); }
    const std::string& ColorValue() const { return m_model.ColorValue(); }
    void SetInitialColor(int32_t value, std::string_view name);
    int AddColor(int set, std::string_view colorText, std::string_view name);
    // Shows the picker modally and returns ReturnCode.
    int16_t ShowModal();
    // F1: the picker's help page.
    std::function<void()> HelpRequested;

    const CColorPicker& Model() const { return m_model; }
    // The grid of a set, for tests that click on it.
    QWidget* Grid(int set) const { return m_grids.at(static_cast<std::size_t>(set)); }
    // Where swatch position lies in its grid, in pixels.
    static QPoint SwatchCenter(int position);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout_Create();
    void Grid_Click(int set, int position);
    void Grid_DoubleClick(int set, int position);
    void Hex_Edited(const QString& text);
    void Ok();
    // Shows the model's state in the controls.
    void Sync();

    CColorPicker m_model;
    QTabWidget* m_tabs = nullptr;
    std::array<QWidget*, CColorPicker::SetCount> m_grids{};
    QFrame* m_colorPicked = nullptr;
    QFrame* m_colorCurrent = nullptr;
    QLineEdit* m_txtHexColor = nullptr;
    QCheckBox* m_chkUseThemeReference = nullptr;
    QLabel* m_lblThemeColor = nullptr;
};
