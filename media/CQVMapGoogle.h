#pragma once

#include "media/IMapService.h"

#include <string>

// The map service of the Google Maps JavaScript library: the library is loaded once per page
// with the site's language and key, and each map starts when the page's document is ready.
class CQVMapGoogle : public IMapService {
public:
    static constexpr const char* Code = "google-v3";
    // The site property that holds the key of the library; the program has no key of its own.
    static constexpr const char* KeyProperty = "Google API Key";
    static constexpr const char* LibraryAddress = "https://maps.googleapis.com/maps/api/js";

    // key: the site's key ("" for none); cultureCode: the site language's culture code.
    CQVMapGoogle(std::string key, std::string cultureCode);

    void MapOpen(CStringBuilder& sb, XmlNode item) override;
    void MapClose(CStringBuilder& sb, XmlNode item) override;
    void AddScriptToPage(CScriptPage& page, const CStringBuilder& sb, XmlNode item) override;
    void PageInitialization(CStringBuilder& sb, XmlNode item, CScriptPage& page) override;
    std::string ServiceCode() const override { return Code; }

    // The library's address as it stands in the script tag's src attribute.
    std::string LibraryURL() const;

private:
    std::string m_key;
    std::string m_cultureCode;
};
