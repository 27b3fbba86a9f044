/*
 * Collects a search text and its options and turns them into a filled finder. Typing or clicking
 * an option runs Refresh, which sets what can be pressed; both buttons and Escape end in Finish,
 * which records the result before the dialog hides. The widgets keep their state between uses, and
 * the finder lives as long as the window, so a caller can read both after the dialog has ended.
 */
#include "ui/window/frmFind.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

frmFind::frmFind(QWidget* owner) : QDialog(owner) {
    setObjectName("frmFind");
    setWindowTitle("Find");
    // A fixed dialog without a close box: Find or Cancel end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* label = new QLabel("Find &What:", this);
    m_txtFindWhat = new QLineEdit(this);
    m_txtFindWhat->setObjectName("txtFindWhat");
    m_txtFindWhat->setToolTip("Find What");
    m_txtFindWhat->setMinimumWidth(280);
    label->setBuddy(m_txtFindWhat);
    m_chkWholeWord = CheckBox(this, "chkWholeWord", "Find Whole Word &Only");
    m_chkMatchCase = CheckBox(this, "chkMatchCase", "&Match Case");
    m_chkUsePattern = CheckBox(this, "chkUsePattern", "&Use Pattern Matching");

    const char* captions[] = {"&Find", "Cancel"};
    auto* buttons = new QVBoxLayout;
    // Index 0 is Find and 1 is Cancel; Finish and Refresh rely on these positions.
    for (int index = 0; index < 2; ++index) {
        m_cmds[index] = new QPushButton(captions[index], this);
        m_cmds[index]->setObjectName(QString("cmds(%1)").arg(index));
        // Neither button takes over Enter when it gets the focus; Enter stays with Find, the
        // default set below.
        m_cmds[index]->setAutoDefault(false);
        connect(m_cmds[index], &QPushButton::clicked, this, [this, index] { Finish(index); });
        buttons->addWidget(m_cmds[index]);
    }
    m_cmds[0]->setDefault(true);
    buttons->addStretch();

    connect(m_txtFindWhat, &QLineEdit::textChanged, this, &frmFind::Refresh);
    for (QCheckBox* box : {m_chkWholeWord, m_chkMatchCase, m_chkUsePattern})
        connect(box, &QCheckBox::clicked, this, &frmFind::Refresh);

    auto* fields = new QVBoxLayout;
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(m_txtFindWhat, 1);
    fields->addLayout(textRow);
    fields->addWidget(m_chkWholeWord);
    fields->addWidget(m_chkMatchCase);
    fields->addWidget(m_chkUsePattern);
    fields->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Sets the buttons for the empty text, as no signal has come yet.
    Refresh();
}

FindAndReplace& frmFind::oFindAndReplace() {
    if (!m_finder)
        m_finder = std::make_unique<FindAndReplace>();
    return *m_finder;
}

FindOptions frmFind::Options() const {
    FindOptions options;
    options.Text = m_txtFindWhat->text().toStdString();
    options.WholeWord = m_chkWholeWord->isChecked();
    options.MatchCase = m_chkMatchCase->isChecked();
    options.UsePattern = m_chkUsePattern->isChecked();
    return options;
}

void frmFind::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_txtFindWhat->setFocus();
    m_txtFindWhat->selectAll();
}

void frmFind::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (m_openHelp)
            m_openHelp();
        return;
    }
    // Goes through Finish rather than QDialog's own reject, so that m_result becomes 2 and does
    // not keep the value of an earlier search.
    if (event->key() == Qt::Key_Escape) {
        Finish(1);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmFind::Refresh() {
    const FindOptions options = Options();
    m_cmds[0]->setEnabled(options.FindEnabled());
    m_chkWholeWord->setEnabled(options.WholeWordEnabled());
}

void frmFind::Finish(int index) {
    // The finder is filled before accept ends the dialog, so it is ready when the caller goes on;
    // Cancel leaves it as it was.
    if (index == 0)
        Options().ApplyTo(oFindAndReplace());
    // Find, index 0, gives 1 and Cancel, index 1, gives 2, the values of ResultFind and
    // ResultCancel.
    m_result = static_cast<int16_t>(index + 1);
    m_txtFindWhat->setFocus();
    m_txtFindWhat->selectAll();
    if (index == 0)
        accept();
    else
        reject();
}
