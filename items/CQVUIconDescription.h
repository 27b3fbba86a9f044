#pragma once

#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

#include <string>

// The "Icon Description" user item: one row of an icon legend on a custom page, the icon (a
// site graphic or one of the buttons the site's style sheets draw) beside the author's
// description. The custom page wraps each run of rows in one legend table.
class CQVUIconDescription : public CQVUItemBase {
public:
    explicit CQVUIconDescription(UserItemServices services) : m_services(std::move(services)) {}

    int32_t ContentType(XmlNode) override { return 6; }
    // "<tr><td class="icondesc-icon">" icon "</td><td>" description "</td></tr>" CR LF; the
    // description is the author's HTML and goes out as it is.
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    // "iconlegend " and the style class of a button name (case ignored); "iconlegend " alone
    // for a name the style sheets do not draw.
    static std::string GetButtonClass(const std::string& name);
    // The character (UTF-8) the site's style sheet draws for a button name (case ignored); ""
    // for a name it does not draw.
    static std::string GetButtonGlyph(const std::string& name);

private:
    // The img element of a site graphic with its pixel size; "" when there is no such graphic.
    std::string ImageIcon(const std::string& graphicName) const;

    UserItemServices m_services;
};
