/*
 * Handles the Ctrl+Shift diagnostic keys of the main window. KeyDown picks the action from the
 * key, and its answer tells the caller whether the key was used up. Questions go through InputBox
 * and results to the status line or, for the property search, to a message box. Only the ID switch
 * is kept in this object; the page limit lives in the program and its build.
 */
#include "ui/window/CDiagnosticKeys.h"

#include "foundation/Preferences.h"
#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/CQVUtilityCommands.h"
#include "ui/model/CQVWindowDiagnostics.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QWidget>

namespace {

std::optional<std::string> AskText(QWidget* owner, const std::string& title,
                                   const std::string& prompt, const std::string& text) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner, QString::fromStdString(title), QString::fromStdString(prompt),
                              QLineEdit::Normal, QString::fromStdString(text), &ok);
    // Cancel also returns an empty string, so only ok tells it from an empty entry that was
    // confirmed.
    if (!ok)
        return std::nullopt;
    return answer.toStdString();
}

std::filesystem::path UserTempFolder() {
    // The overload with an error code does not throw when there is no usable temporary folder;
    // /tmp then takes its place.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : folder;
}

} // namespace

CDiagnosticKeys::CDiagnosticKeys(QWidget& window, CQVProgram& program, IMessageSink& messages,
                                 StatusLine status)
    : TempFolder(UserTempFolder()), m_window(window), m_program(program), m_messages(messages),
      m_status(std::move(status)) {
    // The default input box holds this object's address, so the object has to outlive each use of
    // InputBox and must not be copied or moved while this default is in place.
    InputBox = [this](const std::string& title, const std::string& prompt,
                      const std::string& text) { return AskText(&m_window, title, prompt, text); };
}

bool CDiagnosticKeys::KeyDown(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers();
    // Both modifiers are needed, while others held with them, such as Alt, make no difference.
    if (!(mods & Qt::ControlModifier) || !(mods & Qt::ShiftModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_I:
        m_showIDs = !m_showIDs;
        m_status(std::string("ID message=") + (m_showIDs ? "True" : "False"));
        return true;
    case Qt::Key_H:
        HtmlEditorFolder_Delete();
        return true;
    case Qt::Key_T:
        PersonPageLimit_Ask();
        return true;
    case Qt::Key_N:
        Properties_Search(true);
        return true;
    case Qt::Key_V:
        Properties_Search(false);
        return true;
    case Qt::Key_W:
        // The maximised or minimised state is left first, so that the geometry then applies to a
        // normal window.
        m_window.setWindowState(Qt::WindowNoState);
        m_window.setGeometry(20, 20, 800, 600);
        return true;
    default:
        return false;
    }
}

void CDiagnosticKeys::HtmlEditorFolder_Delete() {
    m_status(CQVWindowDiagnostics::HtmlEditorFolder_Delete(TempFolder));
}

void CDiagnosticKeys::PersonPageLimit_Ask() {
    // Cancel, or an answer that does not parse, leaves the limit alone. A valid one is written to
    // the build and the program together, so the two stay equal. The status line shows the limit
    // in force in either case.
    if (const std::optional<std::string> answer = InputBox("Testing", "Pages?", "0"))
        if (const std::optional<int32_t> limit =
                CQVWindowDiagnostics::PersonPageLimit_Parse(*answer))
            m_program.PersonPageLimit = m_program.Build().PersonPageLimit = *limit;
    m_status(CQVWindowDiagnostics::PersonPageLimit_Text(m_program.PersonPageLimit));
}

void CDiagnosticKeys::Properties_Search(bool byName) {
    const std::optional<std::string> term =
        InputBox("Search Properties", byName ? "Name search term?" : "Value search term?", "");
    // Cancel, an empty term and a document that is not loaded all end the search without a
    // message.
    if (!term || term->empty() || !m_program.Document().IsLoaded())
        return;
    Preferences::ShowMessage(
        m_messages, CQVUtilityCommands::Properties_Search(m_program.Document(), *term, byName));
}
