/*
 * Acts as the view of one upload run: the user starts it here, and CQVUploadRun reports back
 * through the IUploadView methods, which set texts and bars and ask questions. Initialize gives
 * the run its settings and so comes before StartUpload. The upload runs inside the start button's
 * click handler, so the window reacts to the user only when events are pumped. Cancel, Escape and
 * closing all consult the run before the window goes.
 */
#include "ui/window/frmUpload.h"

#include "foundation/IMessageSink.h"
#include "foundation/Preferences.h"
#include "publish/CQVUploadSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QProgressBar* Bar(const char* name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // A range of 0 to 0 would turn the bar into a moving busy indicator; 0 to 1 with value 0 shows
    // it empty.
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

// The run's texts end their lines with CR LF; a label breaks lines at LF alone.
QString Shown(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

} // namespace

// The run receives the window as its view before the labels and bars exist, so it must not call
// back until this constructor is done. messages and report are kept as references and must outlive
// the window.
frmUpload::frmUpload(QWidget* owner, IMessageSink& messages, std::ostream& report)
    : QDialog(owner), m_messages(messages), m_report(report), m_run(*this) {
    setObjectName("frmUpload");
    setWindowTitle("Upload to Pemmorow");
    // A fixed dialog without control box: the cancel button is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_lblJob = new QLabel(this);
    m_lblJob->setObjectName("lblJob");
    m_lblJob->setWordWrap(true);
    QFont large = m_lblJob->font();
    large.setPointSize(12);
    m_lblJob->setFont(large);
    m_lblJob->setMinimumHeight(60);
    layout->addWidget(m_lblJob);
    layout->addWidget(Caption("Overall Progress", this));
    m_pbOverall = Bar("pbOverall", this);
    layout->addWidget(m_pbOverall);
    layout->addWidget(Caption("Current Task", this));
    m_pbTask = Bar("pbTask", this);
    layout->addWidget(m_pbTask);
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName("lblStatus");
    m_lblStatus->setWordWrap(true);
    // The label is still empty here; room for two lines is reserved now because the window's
    // height is fixed at the end.
    m_lblStatus->setMinimumHeight(2 * m_lblStatus->fontMetrics().lineSpacing());
    m_lblStatus->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(m_lblStatus);

    auto* bottom = new QHBoxLayout;
    m_lblTaskCount = new QLabel(this);
    m_lblTaskCount->setObjectName("lblTaskCount");
    bottom->addWidget(m_lblTaskCount, 1);
    m_cmdUpload = new QPushButton("&Start Upload", this);
    m_cmdUpload->setObjectName("cmdUpload");
    m_cmdUpload->setDefault(true);
    m_cmdCancel = new QPushButton("&Cancel", this);
    m_cmdCancel->setObjectName("cmdCancel");
    bottom->addWidget(m_cmdUpload);
    bottom->addWidget(m_cmdCancel);
    layout->addLayout(bottom);
    connect(m_cmdUpload, &QPushButton::clicked, this, &frmUpload::StartUpload);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmUpload::CancelClicked);
    setFixedSize(520, sizeHint().height());
}

void frmUpload::Initialize(const CQVDFile& file) {
    m_run.Initialize(file);
}

void frmUpload::Initialize(CQVUploadSettings settings) {
    m_run.Initialize(std::move(settings));
}

void frmUpload::StartUpload() {
    if (m_run.Started())
        return;
    m_cmdUpload->setEnabled(false);
    m_cmdCancel->setText("&Stop Upload");
    // DoUploads blocks this handler, so the disabled button and the new caption get their chance
    // to be painted first. m_result stays -1 until the run returns.
    QCoreApplication::processEvents();
    m_result = m_run.DoUploads();
}

void frmUpload::CancelClicked() {
    // While a run is busy the button only asks it to stop; the run ends the modal display
    // when it has finished, once the user closes the window.
    if (m_run.CancelClicked())
        hide();
}

// QDialog::reject is not called, as it would close the window in the middle of a run.
void frmUpload::reject() {
    // Escape is the cancel button.
    CancelClicked();
}

void frmUpload::closeEvent(QCloseEvent* event) {
    // A busy run still needs its view, so the close is refused and turned into a stop request.
    // Otherwise the base class calls reject, which leads to CancelClicked.
    if (m_run.Busy()) {
        m_run.CancelClicked();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmUpload::SetTopLabel(const std::string& text) {
    m_lblJob->setText(Shown(text));
}

void frmUpload::SetStatus(const std::string& text) {
    m_lblStatus->setText(Shown(text));
    // Painted at once, since setText alone waits for the event loop.
    m_lblStatus->repaint();
}

void frmUpload::SetOverallBar(int value, int maximum) {
    // The range goes first because QProgressBar ignores a value outside it: with the initial 0 to
    // 1, a value of 40 out of 100 would be dropped.
    m_pbOverall->setRange(0, maximum);
    m_pbOverall->setValue(value);
}

void frmUpload::SetTaskBar(int value, int maximum) {
    m_pbTask->setRange(0, maximum);
    m_pbTask->setValue(value);
}

void frmUpload::SetTaskCountText(const std::string& text) {
    m_lblTaskCount->setText(Shown(text));
}

void frmUpload::PumpEvents() {
    // Clicks are delivered here while DoUploads is still on the stack, which lets Stop Upload
    // reach CancelClicked.
    QCoreApplication::processEvents();
}

std::string frmUpload::AskPassword(const std::string& caption, const std::string& prompt) {
    return m_messages.AskPassword(caption, prompt);
}

bool frmUpload::AskCreateFolder(const std::string& question) {
    // The answer is compared with 0, the position of "Create New Folder" in the list; any other
    // value refuses the folder.
    return Preferences::AskMessage(m_messages, question, {"Create New Folder", "Stop Upload"}, 1) ==
           0;
}

void frmUpload::ShowError(const std::string& words, const std::string& report) {
    m_report << report << std::endl;
    Preferences::ShowErrorText(m_messages, words, true);
}

void frmUpload::SetCancelCaption(const std::string& caption) {
    m_cmdCancel->setText(QString::fromStdString(caption));
}
