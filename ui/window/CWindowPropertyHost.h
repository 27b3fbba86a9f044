#pragma once

#include "ui/model/CQVPropertyChange.h"

class CQVProgram;
class IMessageSink;
class frmMain;

// What a property change needs of the main window and the program: the status line, the
// questions, the style reloads with the section tree refilled, the layouts, the date sample
// and the defaults files.
class CWindowPropertyHost : public CQVPropertyChange::Host {
public:
    CWindowPropertyHost(frmMain& window, CQVProgram& program, IMessageSink& messages)
        : m_window(window), m_program(program), m_messages(messages) {}

    void Status(const std::string& text) override;
    bool ConfirmOkCancel(const std::string& text) override;
    bool ConfirmYesNo(const std::string& text, bool defaultYes) override;
    void ReloadStyles(const std::string& key) override;
    std::filesystem::path LayoutFolder(const std::string& layout) override;
    std::string FormatTodayBefore(const std::string& dateTemplate) override;
    std::filesystem::path FindDefaultsFile(const std::string& fileName) override;

private:
    // The user data folder's sub-folder first, then the program folder's.
    std::filesystem::path FindIn(const std::string& folder, const std::string& name) const;

    frmMain& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
};
