#pragma once

#include "platform/xml/XmlNode.h"

#include <memory>

class CQVProgram;
class IMessageSink;
class ItemDialogs;
class frmMain;

// The item dialogs of the main window: what they may ask of it (help pages, a proposed page
// file name, the project's flags, person searches, the text editors) and the registry that
// CQVUserItemEditor shows them through.
class CWindowItemDialogs {
public:
    CWindowItemDialogs(frmMain& window, CQVProgram& program, IMessageSink& messages);
    ~CWindowItemDialogs();

    // The item dialogs by item type, made on first use.
    ItemDialogs& Dialogs();
    // Imports a Visual Chartform chart into a chart item (a new one, or again by "Reload VCF
    // Chart"), asking for the chart file and the JPEG quality; true when it was imported.
    bool Chart_ImportVCF(XmlNode item);

private:
    frmMain& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
    std::unique_ptr<ItemDialogs> m_itemDialogs;
};
