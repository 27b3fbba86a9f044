/*
 * Checks the page parts a dialog edits, such as description, head tags, header and footer, from
 * loading through editing and selection to saving. The parts are loaded from an item, and the
 * non-empty ones are written as elements to a separate document for comparison.
 */
#include "ui/dialogs/frame/CQVPageProperties.h"

#include "sitedef/XmlDoc.h"

#include <gtest/gtest.h>

namespace {

TEST(PageProperties, LoadEditSave) {
    XmlDoc document = XmlDoc::FromString(
        "<item><header>  top  </header><contents>main</contents><footer>a\nb</footer></item>",
        "test");
    const XmlNode item = document.Root();
    // Without a main part the list is one row shorter, and the loaded contents text is left out on
    // saving.
    for (bool hasMain : {true, false}) {
        SCOPED_TRACE(hasMain);
        CQVPageProperties parts;
        EXPECT_EQ(parts.FillList(hasMain).size(), hasMain ? 7u : 6u);
        EXPECT_EQ(parts.SelectedName(), "Description");
        parts.Load(item);
        parts.SelectFirstUsed();
        // Description and the head tags are empty in this item, so the header is the first part in
        // use.
        EXPECT_EQ(parts.SelectedName(), "Header");
        EXPECT_EQ(parts.EditContext(true), "TS");
        parts.SelectRow(1);
        EXPECT_EQ(parts.EditContext(true), "");
        parts.StorePart("<meta>");
        parts.SelectRow(0);
        // A part of blanks counts as empty, so no description element is saved.
        parts.StorePart("   ");
        // The index is that of the part, not of the list row: 6 is the footer even when the list
        // has six rows, 0 to 5. Line ends come back as CR LF, and the CR is saved as a character
        // reference.
        EXPECT_EQ(parts.Text(6), "a\r\nb");

        XmlDoc saved = XmlDoc::WithRoot("item");
        parts.Save(saved.Root());
        EXPECT_EQ(XmlDoc::OuterXml(saved.Root()),
                  hasMain ? "<item><head-tags>&lt;meta&gt;</head-tags><header>top</header>"
                            "<contents>main</contents><footer>a&#13;\nb</footer></item>"
                          : "<item><head-tags>&lt;meta&gt;</head-tags><header>top</header>"
                            "<footer>a&#13;\nb</footer></item>");
    }
    // All parts empty: the selection stays.
    CQVPageProperties empty;
    empty.FillList(true);
    empty.SelectRow(2);
    empty.SelectFirstUsed();
    EXPECT_EQ(empty.SelectedRow(), 2);
}

} // namespace
