/*
 * Lets the user pick one entry of a list. The caller fills the window with SetPrompt and
 * SetChoices and reads Result and ChoiceIndex afterwards; the index is taken over only on OK.
 */
#include "ui/window/frmGetChoice.h"

#include "ui/controls/OkCancelButtons.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmGetChoice::frmGetChoice(QWidget* owner) : QDialog(owner) {
    setObjectName("frmGetChoice");
    setWindowTitle("Choose");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_lblPrompt = new QLabel(this);
    m_lblPrompt->setObjectName("lblPrompt");
    m_lblPrompt->setWordWrap(true);
    m_lblPrompt->setMinimumWidth(320);
    layout->addWidget(m_lblPrompt);
    m_cmbChoices = new QComboBox(this);
    m_cmbChoices->setObjectName("cmbChoices");
    m_cmbChoices->setEditable(false);
    layout->addWidget(m_cmbChoices);
    const auto [ok, cancel] = AddOkCancelButtons(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, [this] {
        // An empty list gives -1 here, so OK alone does not prove that an entry was chosen.
        m_choiceIndex = m_cmbChoices->currentIndex();
        m_result = ResultOK;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &frmGetChoice::reject);
}

void frmGetChoice::SetPrompt(const std::string& prompt) {
    m_lblPrompt->setText(QString::fromStdString(prompt));
}

void frmGetChoice::SetChoices(const std::string& choices, int index) {
    m_cmbChoices->clear();
    const QString text = QString::fromStdString(choices);
    // Splitting an empty text would give one blank entry. "A||B||C" with index 1 selects B; an
    // index out of range leaves the first entry, which the box selects by itself.
    if (!text.isEmpty())
        m_cmbChoices->addItems(text.split("||"));
    if (index >= 0 && index < m_cmbChoices->count())
        m_cmbChoices->setCurrentIndex(index);
}

// Escape arrives here as well as the Cancel button, so both leave ResultCancel.
void frmGetChoice::reject() {
    m_result = ResultCancel;
    QDialog::reject();
}

void frmGetChoice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && HelpOpen && !HelpPageLink.empty()) {
        HelpOpen(HelpPageLink);
        return;
    }
    QDialog::keyPressEvent(event);
}
