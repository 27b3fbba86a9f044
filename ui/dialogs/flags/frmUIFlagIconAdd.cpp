/*
 * Turns one picture file and one flag value into the file name of an icon. SetInputFile keeps the
 * file's name and puts a proposed value into the value box. Both that method and a change in the
 * value box lead to Recompute, which asks CFlagIconDialogModel::IconFileName for the name and
 * enables OK while the answer is not empty. The caller reads the result from OutputFileName; no
 * file is copied here.
 */
#include "ui/dialogs/flags/frmUIFlagIconAdd.h"

#include "ui/dialogs/flags/CFlagIconDialogModel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <filesystem>

frmUIFlagIconAdd::frmUIFlagIconAdd(const std::string& prefix, const std::string& valueList,
                                   QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_prefix(prefix) {
    setObjectName("frmUIFlagIconAdd");
    setWindowTitle("Add Icon");
    auto* form = new QFormLayout(this);
    m_input = new QLineEdit(this);
    m_input->setReadOnly(true);
    form->addRow("Input Filename:", m_input);
    m_preview = new QLabel(this);
    m_preview->setFixedSize(48, 48);
    form->addRow("", m_preview);
    auto* valueRow = new QHBoxLayout;
    m_value = new QLineEdit(this);
    m_value->setObjectName("txtValue");
    m_value->setMaxLength(1);
    m_value->setFixedWidth(40);
    auto* values = new QLineEdit(QString::fromStdString(valueList), this);
    values->setReadOnly(true);
    valueRow->addWidget(m_value);
    valueRow->addWidget(values, 1);
    form->addRow("For Flag Value:", valueRow);
    m_output = new QLineEdit(this);
    m_output->setReadOnly(true);
    form->addRow("Output Filename:", m_output);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText("&OK");
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_value, &QLineEdit::textChanged, this, &frmUIFlagIconAdd::Recompute);
    // No input file is set yet; this gives the output box and OK a state that agrees with that.
    Recompute();
}

void frmUIFlagIconAdd::keyPressEvent(QKeyEvent* event) {
    // The boxes pass F1 on to the window.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (OpenHelp)
            OpenHelp(HelpPage);
        // F1 is used up here even when OpenHelp is not set.
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmUIFlagIconAdd::SetInputFile(const std::string& path) {
    m_inputName = std::filesystem::path(path).filename().string();
    m_input->setText(QString::fromStdString(m_inputName));
    m_preview->setPixmap(QPixmap(QString::fromStdString(path))
                             .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A file already named by the rule proposes its value.
    const std::string base = std::filesystem::path(path).stem().string();
    std::string value;
    // With the prefix "sex", "sexM" proposes "M", "sexqm" proposes "?" and "sexMale" proposes
    // nothing, as its rest is neither one character long nor "qm". For "birthorder" the text "qm"
    // has the expected length of 2, so it needs the second test.
    if (!m_prefix.empty() && base.starts_with(m_prefix)) {
        value = base.substr(m_prefix.size());
        const std::size_t length = m_prefix == "birthorder" ? 2 : 1;
        if (value.size() != length)
            value = value == "qm" ? "?" : "";
        else if (value == "qm")
            value = "?";
    }
    m_value->setText(QString::fromStdString(value));
    // The box reports no change when the proposed value equals the old one, but the input name may
    // still be new.
    Recompute();
}

void frmUIFlagIconAdd::Recompute() {
    m_outputName =
        CFlagIconDialogModel::IconFileName(m_prefix, m_value->text().toStdString(), m_inputName);
    m_output->setText(QString::fromStdString(m_outputName));
    m_ok->setEnabled(!m_outputName.empty());
}
