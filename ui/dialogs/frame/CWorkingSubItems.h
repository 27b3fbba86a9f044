#pragma once

#include "sitedef/XmlDoc.h"

// The copy of an item's "subitems" that a dialog's list commands edit: Load takes the item's
// children of "subitems" (none for a new item), AppendTo puts the copy back as the item's last
// child on OK; Cancel simply drops it.
class CWorkingSubItems {
public:
    static constexpr const char* Element = "subitems";

    CWorkingSubItems() : m_copy(XmlDoc::WithRoot(Element)) {}

    void Load(XmlNode item);
    void AppendTo(XmlNode item) const { XmlDoc::AppendCopy(item, m_copy.Root()); }
    // The copied "subitems" element, the parent the list commands work on.
    XmlNode Root() const { return m_copy.Root(); }

private:
    XmlDoc m_copy;
};
