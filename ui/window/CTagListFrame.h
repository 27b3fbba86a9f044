#pragma once

#include "sitedef/CQVDFile.h"

#include <QGroupBox>

#include <cstdint>
#include <functional>
#include <vector>

class QListWidget;

// The tag list of the property panel: one check box per tag type of the open project and the
// three buttons that mark all, none, or the birth, marriage, death and burial types. The marks
// live in the open file's tag list, which saving writes to the document.
class CTagListFrame : public QGroupBox {
    Q_OBJECT

public:
    struct Callbacks {
        // True while the panel is being built: a mark set then is no user change.
        std::function<bool()> Building;
        // The user changed a mark: the document counts as changed.
        std::function<void()> MarkChanged;
        // The command state follows.
        std::function<void()> Refresh;
    };

    CTagListFrame(std::vector<CQVListEntry>& tags, std::vector<int32_t> groups, Callbacks callbacks,
                  QWidget* parent);

    // The buttons' action: mode 0 all, 1 none, 2 the vital groups only.
    void CheckTags(int mode);

private:
    void Sync();

    std::vector<CQVListEntry>& m_tags;
    std::vector<int32_t> m_groups;
    Callbacks m_callbacks;
    QListWidget* m_list = nullptr;
};
