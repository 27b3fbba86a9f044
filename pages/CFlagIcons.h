#pragma once

#include "pages/IFlagIconRule.h"

#include <cstdint>
#include <string>
#include <vector>

class XmlDoc;

// The icon table of one Icon Flag rule. The icons are the gif, jpg, jpeg and png files of one
// folder named by the rule's file prefix (the flag label, lower-cased, without blanks and
// question marks) followed by a flag value of the flag's width, or by "qm" for the value "?".
// Their titles and links come from the site's Icons list. Every write of the label, the value
// length or the folder lists the folder again once label and folder are both set.
class CFlagIcons : public IFlagIconRule {
public:
    // values: the site's values document, for the icons' titles and links (none: no titles).
    // tagClose: how the site closes an empty element, ">" or "/>".
    explicit CFlagIcons(const XmlDoc* values = nullptr, std::string tagClose = ">");

    void SetFlagLabel(const std::string& label) override;
    void SetValueLength(int16_t length) override;
    // Stored trimmed, with a final "/" when not empty.
    void SetFolder(const std::string& folder) override;
    const std::string& Folder() const { return m_folder; }
    // The prefix of the rule's icon file names: "Adopted?" gives "adopted", "Birth Order"
    // "birthorder", "Rel.Status" "rel".
    std::string FilePrefix() const;

    // Lists the folder again. A folder that cannot be listed raises its error; the rows found
    // before stay.
    void Reload();

    int32_t Count() const override { return static_cast<int32_t>(m_icons.size()); }
    // File name, title and link of an icon; "" for an index outside the table.
    std::string IconFile(int32_t index) const override;
    std::string IconTitle(int32_t index) const;
    std::string IconHRef(int32_t index) const;

    // The markup of the value's icon: an img element (in a link when the icon has one), ""
    // when no icon serves the value. The value is looked up lower-cased, "?" as "qm".
    std::string GetIconHtml(const std::string& flagValue, const std::string& imgAttributes,
                            const std::string& linkAttributes) const override;

private:
    struct Icon {
        std::string File;
        int32_t Width = 0;
        int32_t Height = 0;
        std::string Title;
        std::string HRef;
        std::string Key; // the first two characters of the value part
    };

    void AddIcon(const std::string& file, const std::string& valuePart);
    int32_t FindIcon(const std::string& flagValue) const;

    const XmlDoc* m_values;
    std::string m_tagClose;
    std::string m_flagLabel;
    int16_t m_valueLength = 1;
    std::string m_folder;
    std::vector<Icon> m_icons;
};
