/*
 * Runs the program's report, question and password windows over the owner window and hands the
 * user's answer back to the caller. Each call first puts an ArrowCursor on the stack, so the arrow
 * covers the window's whole life and goes however the call ends.
 */
#include "ui/window/CQtMessageSink.h"

#include "ui/window/frmErrorMessage.h"
#include "ui/window/frmMessage.h"
#include "ui/window/frmPassword.h"

#include <QApplication>

namespace {

// The normal arrow while a window waits for the user, whatever the program showed before.
class ArrowCursor {
public:
    // Qt keeps override cursors on a stack, so this push needs exactly one pop; a wait cursor set
    // earlier comes back afterwards.
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor a second time.
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

} // namespace

void CQtMessageSink::ShowReport(const std::string& title, const std::string& text) {
    ArrowCursor arrow;
    frmErrorMessage window(m_owner);
    window.setWindowTitle(QString::fromStdString(title));
    window.SetMessage(text);
    window.exec();
}

int16_t CQtMessageSink::ShowMessage(const std::string& title, const std::string& text,
                                    const std::vector<std::string>& captions,
                                    int16_t defaultIndex) {
    ArrowCursor arrow;
    frmMessage window(m_owner);
    window.setWindowTitle(QString::fromStdString(title));
    // A button's number is its place in captions. With two captions and defaultIndex 1 the second
    // is the default; an index outside the list, such as -1, marks none.
    for (std::size_t index = 0; index < captions.size(); ++index)
        window.AddButton(static_cast<int>(index), captions[index],
                         static_cast<int16_t>(index) == defaultIndex);
    window.SetMessage(text);
    window.exec();
    return window.ResultCode();
}

std::string CQtMessageSink::AskPassword(const std::string& caption, const std::string& prompt) {
    ArrowCursor arrow;
    return frmPassword::AskPassword(m_owner, caption, prompt);
}
