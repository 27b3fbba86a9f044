/*
 * Offers a list of files to read default values from and keeps the chosen entry's text as the file
 * name. The caller fills the list with SetChoices before showing the dialog. OK and a double-click
 * both go through Choose, the one place that records the name and accepts.
 */
#include "ui/window/frmChooseDefault.h"

#include "ui/model/CQVFileCommands.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmChooseDefault::frmChooseDefault(QWidget* owner) : QDialog(owner) {
    setObjectName("frmChooseDefault");
    setWindowTitle("Set Default Values");
    // No minimise, maximise or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    m_lstFiles = new QListWidget(this);
    m_lstFiles->setObjectName("lstFiles");
    auto* label = new QLabel("&Read default values from:", this);
    // The buddy makes Alt+R in the label move the focus to the list.
    label->setBuddy(m_lstFiles);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmChooseDefault::Choose);
    connect(m_lstFiles, &QListWidget::itemDoubleClicked, this, &frmChooseDefault::Choose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_lstFiles);
    layout->addWidget(ok, 0, Qt::AlignRight);
    setFixedSize(320, 260);
}

void frmChooseDefault::SetChoices(const std::string& choices) {
    m_lstFiles->clear();
    const DefaultChoices list = DefaultChoices::FromList(choices);
    for (const std::string& entry : list.Entries)
        m_lstFiles->addItem(QString::fromStdString(entry));
    // The row is set after filling, since it refers to the entries just added.
    m_lstFiles->setCurrentRow(list.Selected);
}

void frmChooseDefault::Choose() {
    const QListWidgetItem* selected = m_lstFiles->currentItem();
    // With no current row the name becomes empty, though the dialog is still accepted.
    m_fileName = selected ? selected->text().toStdString() : std::string();
    accept();
}

void frmChooseDefault::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (HelpOpen)
            HelpOpen("sdf.htm");
        return;
    }
    // Swallowed because QDialog would reject on Escape and so leave without a choice. Enter still
    // reaches the base class, which presses the default OK button.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
