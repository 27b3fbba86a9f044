/*
 * Replaces the working copy with a fresh root, then copies the stored children in.
 */
#include "ui/dialogs/frame/CWorkingSubItems.h"

void CWorkingSubItems::Load(XmlNode item) {
    m_copy = XmlDoc::WithRoot(Element);
    if (XmlNode stored = item.FirstChildElement(Element))
        for (XmlNode child : XmlDoc::Children(stored))
            XmlDoc::AppendCopy(m_copy.Root(), child);
}
