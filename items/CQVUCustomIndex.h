#pragma once

#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

#include <chrono>
#include <functional>
#include <string>

// The "Custom Index" user item: an index of people by a TMG flag ("st" 0), of the people edited
// since a date (1), of one person's events (2) or of events of chosen tag types by date (3).
// A "Page Item" is a page of its own (written by the custom index writer) and a link on the
// custom page that holds it; any other item class places the index inside that page.
class CQVUCustomIndex : public CQVUItemBase {
public:
    using Today = std::function<std::chrono::year_month_day()>;

    explicit CQVUCustomIndex(UserItemServices services);

    // A page item is a link in the custom page's list of links; an index placed in the page is
    // free HTML, which the page writes outside its lists (a "dl" cannot stand in a "ul").
    int32_t ContentType(XmlNode item) override;
    std::string GetContent(XmlNode item, CScriptPage& page) override;
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    // The flag index; an unknown flag label is logged and gives an empty index.
    std::string GetCustomFlag(XmlNode item);
    std::string GetLastEdited(XmlNode item);
    std::string GetEventsByDate(XmlNode item);
    // The first edit date listed, as "yyyymmdd", from "since-type", "periods" and "since";
    // raises error 13 for a "periods" or "since" that is not a number or a date.
    static std::string GetThresholdDate(XmlNode item, std::chrono::year_month_day today);

private:
    void Warn(XmlNode item, const std::string& text) const;

    UserItemServices m_services;
    Today m_today;
};
