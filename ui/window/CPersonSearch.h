#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CQVProgram;
class CTMGDB;
class CTMGPickList;
class IMessageSink;
class QWidget;

// Search by Name: the person pick list over the site's TMG project, opened for a search and
// closed again. The same search serves the Utilities menu, the panel's find-person buttons
// and the item dialogs.
class CPersonSearch {
public:
    CPersonSearch(QWidget& window, CQVProgram& program, IMessageSink& messages);
    ~CPersonSearch();

    // The chosen person's ID, 0 when none was chosen. A project that cannot be opened is
    // reported; names that cannot be read answer 0 without a word, as a cancelled search.
    int32_t Search();
    // The name of the person chosen last; "" when none was.
    std::string PickedName() const;
    // A fresh pick list: the next search reads the project's names again.
    void Renew();
    // The project's names, read without a window for the item dialogs; nothing when the
    // project cannot be read (tried once until Renew).
    const CTMGPickList* Names();

private:
    // Opens or builds the pick list; a failure leaves it unready, unreported.
    void Prepare(CTMGDB& db);

    QWidget& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
    // Made anew for each site file and each choice of its TMG project; its search window
    // saves its placement into the program's settings.
    std::unique_ptr<CTMGPickList> m_pickList;
    bool m_namesFailed = false;
};
