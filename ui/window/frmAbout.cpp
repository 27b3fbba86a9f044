/*
 * Builds a small fixed-size dialog without a frame, placing its labels by hand, and ends it from
 * the keyboard or the mouse. The close face is a label and not a button, so its clicks arrive
 * through an event filter, while keys come to the dialog's own handler. Both ways end in accept,
 * so the dialog result is Accepted however the user leaves.
 */
#include "ui/window/frmAbout.h"

#include "foundation/ProgramInfo.h"
#include "ui/model/AboutText.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

const char* const Orange = "rgb(255, 115, 20)";

// The label belongs to its parent, so callers may ignore the returned pointer. The transparent
// background lets the dialog's dark grey show through.
QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& place,
              const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(Orange));
    return label;
}

QFont Font(const char* family, int points, bool bold = false) {
    QFont font(family);
    // The hint steers Qt to a sans-serif face when the named family is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
    setObjectName("frmAbout");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(AboutText::WindowTitle);
    setFixedSize(404, 295);
    // The selector matches the object name set above, which confines the dark background to this
    // dialog; renaming the object would lose it.
    setStyleSheet("QDialog#frmAbout { background: rgb(64, 64, 64); }");

    m_lblTitle = Label(this, "lblTitle",
                       QString::fromStdString(AboutText::Title(ProgramInfo::VersionMajor,
                                                               ProgramInfo::VersionMinor,
                                                               ProgramInfo::VersionRevision)),
                       QRect(12, 12, 281, 39), Font("Arial", 18));
    Label(this, "lblDescription", QString::fromStdString(AboutText::Description()),
          QRect(12, 56, 381, 80), Font("Sans", 9));
    Label(this, "lblMsgs", {}, QRect(12, 197, 381, 97), Font("Sans", 9));

    // The close face: an orange rounded box with a white caption.
    m_lblClose = new QLabel("Close", this);
    m_lblClose->setObjectName("lblClose");
    m_lblClose->setGeometry(304, 16, 89, 33);
    m_lblClose->setAlignment(Qt::AlignCenter);
    m_lblClose->setFont(Font("Sans", 12, true));
    m_lblClose->setCursor(Qt::PointingHandCursor);
    m_lblClose->setStyleSheet(QString("color: white; background: %1; border: 1px solid rgb(249, "
                                      "211, 165); border-radius: 8px;")
                                  .arg(Orange));
    // QLabel has no clicked signal, so the dialog watches the label's mouse events.
    m_lblClose->installEventFilter(this);
}

QString frmAbout::TitleText() const {
    return m_lblTitle->text();
}

// Other keys are accepted and go no further: they reach neither QDialog's own key handling nor the
// owner window.
void frmAbout::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        accept();
        return;
    default:
        event->accept();
    }
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Acting on the release, not the press, means no stray release is left over for whatever lies
    // beneath once the dialog has gone.
    if (watched == m_lblClose && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
