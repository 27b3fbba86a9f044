#pragma once

#include "items/CQVUItemBase.h"
#include "items/UserItemServices.h"

#include <filesystem>
#include <string>
#include <string_view>

// The "SlideShow" user item: the images of one folder below the input folder, one at a time in
// a frame of fixed size on a custom page, with an optional title, captions, a thumbnail pager
// and rows of previous, play/pause and next buttons. The slides refer to the files that the
// build copies with the input folder; the site's own script (slideshow.js, loaded once per
// page) changes them, so a site opened from disk works without a network.
class CQVUSlideShow : public CQVUItemBase {
public:
    static constexpr int32_t SlideShowContentType = 12;
    static constexpr const char* ScriptFile = "slideshow.js";

    explicit CQVUSlideShow(UserItemServices services);

    int32_t ContentType(XmlNode) override { return SlideShowContentType; }
    // The show's markup, or nothing (and an error in the build log) when the folder is missing.
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

    // One row of buttons; prefix is the item's id and "top" or "bot".
    static std::string GetControlsHtml(const std::string& prefix, bool autoStart);
    // ", name: value", or nothing when text already names the option (the site's own
    // parameters win). "none" is 0; a value that is not a plain number writes nothing, so
    // that the page's script stays valid.
    static std::string CycleOption(std::string_view text, const std::string& name,
                                   const std::string& value);

private:
    std::string ShowHtml(XmlNode item, const std::filesystem::path& folder);
    std::string SlidesHtml(const std::filesystem::path& folder, bool withCaptions);
    void AddShowScript(XmlNode item, CScriptPage& page);

    UserItemServices m_services;
};
