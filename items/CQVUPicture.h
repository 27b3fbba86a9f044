#pragma once

#include "items/CQVUImageItem.h"

#include <string>

// The "Picture" user item: one image on a custom page, at its own size, as a thumbnail, or as
// a thumbnail that opens the image or its image page in the lightbox, with a caption, a link,
// a tooltip and alt text. It refers to the image where the input folder copy puts it (a theme
// graphic by its bare name) and copies no file itself.
class CQVUPicture : public CQVUImageItem {
public:
    static constexpr int32_t PictureContent = 10;

    explicit CQVUPicture(UserItemServices services);

    int32_t ContentType(XmlNode) override { return PictureContent; }
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;

private:
    std::string PictureHtml();
    std::string GetImageHtml(const std::string& path);
    std::string GetThumbnailHtml(const std::string& path);
    // The two forms that open the picture in the lightbox: the image itself, or its page.
    std::string GetThumbnailLightboxHtml(const std::string& path, bool toPage);
    void AddLightBoxScript(CScriptPage& page);

    void AppendBlockStart(std::string& out, bool scaled, int32_t width) const;
    std::string GetIdAndClass(bool scaled) const;
    std::string GetTopMarginStyle() const;
    // Opens the item's own link; false when it has none.
    bool AppendLinkStart(std::string& out) const;
    // linkedPath: the image's file when the image is all a link shows, else empty; without an
    // alt text of its own the image is then named by its caption or its file's name.
    void AppendImageTag(std::string& out, const std::string& src, int32_t width, bool useMap,
                        const std::string& linkedPath = {});
    void AppendCaption(std::string& out);
    std::pair<int32_t, int32_t> GetThumbnailBox() const;

    XmlNode m_item;
    std::string m_altText;
};
