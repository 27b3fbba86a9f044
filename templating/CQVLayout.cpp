/*
 * Looks up the selected layout's folder and stores it; after a root folder changes, SetFolder must
 * run again to refresh it.
 */
#include "templating/CQVLayout.h"

#include "foundation/Utility.h"
#include "platform/base/QVError.h"

void CQVLayout::SetName(const std::string& name) {
    m_name = name;
    SetFolder();
}

void CQVLayout::SetFolder() {
    m_layoutFolder = m_roots.Find(m_name);
    if (m_layoutFolder.empty()) {
        throw QVError(-1, "Folder \"" + m_name + "\" not found.",
                      Utility::ErrorSourceText("CQVLayout", "SetFolder", ""));
    }
}
