/*
 * Carries out the file and font requests of cCommonDialog with Qt's dialogs. Each run fills a
 * dialog from the request, waits for the user, and writes the result back only if the dialog was
 * accepted; on cancel it returns false and the caller's data stays as it was.
 */
#include "ui/controls/GCommonDialog.h"

#include "ui/controls/QtText.h"

#include <QFileDialog>
#include <QFontDialog>

// The returned object owns the layer through the unique_ptr. The layer holds the owner weakly, so
// a dialog run after the owner is gone simply has no parent.
cCommonDialog GCommonDialog::For(QWidget* owner) {
    return cCommonDialog(std::make_unique<GCommonDialog>(owner));
}

bool GCommonDialog::RunFileDialog(const CommonFileDialogRequest& request,
                                  CommonFileDialogAnswer& answer) {
    QFileDialog dialog(m_owner, Q(request.Title), Q(request.InitDir));
    dialog.setObjectName("CommonDialog");
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // MultiSelect is tested first and so outranks FileMustExist; a save dialog without it accepts
    // names that do not exist yet.
    if (request.MultiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (request.FileMustExist && !request.Save)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option has the opposite sense, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    dialog.setDefaultSuffix(Q(request.DefaultExt));
    QStringList nameFilters;
    for (const std::string& nameFilter : request.NameFilters)
        nameFilters << Q(nameFilter);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        // FilterIndex counts from 1, so 2 selects nameFilters.at(1). With filters present it must
        // lie between 1 and their number.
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
    // Goes back to counting from 1. Without a match, as when no filters were given, the requested
    // index is returned.
    answer.FilterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : request.FilterIndex;
    return true;
}

bool GCommonDialog::RunFontDialog(CommonDialogFont& font) {
    QFont start(Q(font.Name));
    // A size of zero or less keeps the default, since Qt refuses such point sizes.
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
