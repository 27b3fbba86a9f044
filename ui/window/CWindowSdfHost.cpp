#include "ui/window/CWindowSdfHost.h"

#include "ui/window/frmChooseDefault.h"
#include "ui/window/frmMain.h"

void CWindowSdfHost::Status(const std::string& text) {
    m_window.Status_Show(text, false);
}

void CWindowSdfHost::ClearWindow() {
    m_window.Window_Clear();
}

void CWindowSdfHost::SetCaption(const std::string& caption) {
    m_window.setWindowTitle(QString::fromStdString(caption));
}

void CWindowSdfHost::FillSectionTree(const CQVSections& sections) {
    m_window.SectionTree_Fill(sections);
}

void CWindowSdfHost::ShowSection(const std::string& sectionName) {
    m_window.Properties_ShowSection(sectionName);
}

void CWindowSdfHost::CommandsRefresh() {
    m_window.Commands_Refresh();
}

void CWindowSdfHost::CommandsEnableAll(bool enabled) {
    m_window.Commands_EnableAll(enabled);
}

void CWindowSdfHost::RecentFileSelect(const std::string& path) {
    m_window.Files().RecentFiles_Select(path);
}

std::string CWindowSdfHost::ChooseDefault(const std::string& choices) {
    frmChooseDefault dialog(&m_window);
    dialog.HelpOpen = [this](const std::string& page) { m_window.Help_Page(page); };
    dialog.SetChoices(choices);
    dialog.exec();
    return dialog.FileName();
}
