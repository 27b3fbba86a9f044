#pragma once

#include "foundation/IMessageSink.h"

class QWidget;

// The program's report and message windows as modal Qt dialogs over the main window.
class CQtMessageSink : public IMessageSink {
public:
    void SetOwner(QWidget* owner) { m_owner = owner; }

    void ShowReport(const std::string& title, const std::string& text) override;
    int16_t ShowMessage(const std::string& title, const std::string& text,
                        const std::vector<std::string>& captions, int16_t defaultIndex) override;
    std::string AskPassword(const std::string& caption, const std::string& prompt) override;

private:
    QWidget* m_owner = nullptr;
};
