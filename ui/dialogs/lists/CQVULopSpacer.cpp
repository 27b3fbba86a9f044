/*
 * Empties the element before adding the title, so nothing of its former children survives; no
 * window opens.
 */
#include "ui/dialogs/lists/CQVULopSpacer.h"

#include "sitedef/XmlDoc.h"

int32_t CQVULopSpacer::ShowDialog(XmlNode element) {
    for (XmlNode child : XmlDoc::ChildNodes(element))
        XmlDoc::Remove(child);
    XmlDoc::AppendElement(element, "title", Title);
    return 1;
}
