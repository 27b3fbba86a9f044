#pragma once

#include "sitedef/IUserItem.h"

#include <functional>

// The user item of a person-entry section ("Person Section"). It puts nothing on a page of its
// own: the person-page writer writes each enabled section into the person entry. Its dialog
// belongs to the window, which hands it in; without one (no display) editing is cancelled.
class CQVUPersonSection : public IUserItem {
public:
    using Dialog = std::function<int32_t(XmlNode item)>;
    explicit CQVUPersonSection(Dialog dialog = {}) : m_dialog(std::move(dialog)) {}

    int32_t ContentType(XmlNode) override { return SettingsOnly; }
    std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
    std::string GetSubPageContent(XmlNode, CScriptPage&, const std::string&) override { return {}; }
    bool IgnoreEmptyContent() override { return false; }
    int32_t ShowDialog(XmlNode item) override { return m_dialog ? m_dialog(item) : DialogCancel; }
    int32_t PreAddDialog(XmlNode) override { return 0; }

private:
    Dialog m_dialog;
};
