#include "ui/controls/GCommonDialog.h"

#include "ui/controls/QtText.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace {

QColor ToQColor(int32_t color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int32_t FromQColor(const QColor& color) {
    return color.red() + color.green() * 256 + color.blue() * 65536;
}

} // namespace

cCommonDialog GCommonDialog::For(QWidget* owner) {
    return cCommonDialog(std::make_unique<GCommonDialog>(owner));
}

bool GCommonDialog::RunFileDialog(const CommonFileDialogRequest& request,
                                  CommonFileDialogAnswer& answer) {
    QFileDialog dialog(m_owner, Q(request.Title), Q(request.InitDir));
    dialog.setObjectName("CommonDialog");
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.MultiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (request.FileMustExist && !request.Save)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    dialog.setDefaultSuffix(Q(request.DefaultExt));
    QStringList nameFilters;
    for (const std::string& nameFilter : request.NameFilters)
        nameFilters << Q(nameFilter);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.at(request.FilterIndex - 1));
    }
    if (!request.FileName.empty())
        dialog.selectFile(Q(request.FileName));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    answer.Files.clear();
    for (const QString& file : dialog.selectedFiles())
        answer.Files.push_back(file.toStdString());
    const qsizetype chosen = nameFilters.indexOf(dialog.selectedNameFilter());
    answer.FilterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : request.FilterIndex;
    return true;
}

bool GCommonDialog::RunFontDialog(CommonDialogFont& font) {
    QFont start(Q(font.Name));
    if (font.Size > 0)
        start.setPointSizeF(font.Size);
    start.setBold(font.Bold);
    start.setItalic(font.Italic);
    start.setUnderline(font.Underline);
    start.setStrikeOut(font.Strikethru);
    QFontDialog dialog(start, m_owner);
    dialog.setObjectName("CommonDialog");
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    font.Name = chosen.family().toStdString();
    font.Size = chosen.pointSizeF();
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    font.Strikethru = chosen.strikeOut();
    return true;
}

bool GCommonDialog::RunColorDialog(std::string& color, std::array<int32_t, 16>& customColors) {
    // Qt keeps one set of custom colours for the process; this object's set is put in for
    // the dialog and read back after it.
    for (int i = 0; i < static_cast<int>(customColors.size()); ++i)
        QColorDialog::setCustomColor(i, ToQColor(customColors[static_cast<size_t>(i)]));
    QColorDialog dialog(m_owner);
    dialog.setObjectName("CommonDialog");
    if (!color.empty())
        dialog.setCurrentColor(QColor(Q(color)));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < static_cast<int>(customColors.size()); ++i)
        customColors[static_cast<size_t>(i)] = FromQColor(QColorDialog::customColor(i));
    if (accepted)
        color = dialog.selectedColor().name().toStdString();
    return accepted;
}

std::array<int32_t, 16> GCommonDialog::InitialCustomColors() {
    std::array<int32_t, 16> colors{};
    for (int i = 0; i < static_cast<int>(colors.size()); ++i)
        colors[static_cast<size_t>(i)] = FromQColor(QColorDialog::customColor(i));
    return colors;
}
