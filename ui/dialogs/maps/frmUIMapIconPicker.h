#pragma once

#include "ui/dialogs/maps/CMapIconPicker.h"

#include <QDialog>
#include <QImage>

#include <filesystem>
#include <string>

// "Choose Marker Icon": the picture of all marker icons; pointing at a cell outlines it in
// blue and a click chooses it. "&Standard" and "&Numbered" choose those icon sets; "Cancel"
// (Escape) chooses none. Every way out hides the window; the caller reads IconName.
class frmUIMapIconPicker : public QDialog {
    Q_OBJECT

public:
    frmUIMapIconPicker(const std::filesystem::path& programFolder, QWidget* owner);

    // The chosen icon's name; "" when nothing was chosen.
    std::string IconName() const { return m_picker.Result(); }
    // Opens the window modally over owner and answers the chosen name.
    static std::string Choose(const std::filesystem::path& programFolder, QWidget* owner);

    void reject() override;

private:
    class IconGrid;

    CMapIconPicker m_picker;
};
