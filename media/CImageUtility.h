#pragma once

#include "platform/script/IScriptObject.h"
#include "tmg/CExhibitImageSupport.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

// The facts of one image file (format, size, depth, embedded descriptions and IPTC texts), its
// side-car files (an image map and a text beside it), its img tag, and the numbering of image
// maps and image pages within a build. The program has one; the exhibit loader uses it as its
// image support so that map names stay unique across a build, and image pages offer it to page
// scripts as "Exhibit".
class CImageUtility : public CExhibitImageSupport, public IScriptObject {
public:
    // Reads every fact of the file; false when it cannot be read (ID is counted all the same).
    bool Load(const std::string& path, bool loadMap, bool loadText);
    // Pixel size only; touches no fact.
    bool GetImageSize(const std::string& path, int32_t& width, int32_t& height);
    std::string ImageTag() const { return ImageTagEx(false); }
    std::string ScaledImageTag() const { return ImageTagEx(true); }
    std::string ImageTagEx(bool scaled) const;
    const std::string& TitleText() const { return m_titleText; }
    void SetTitleText(const std::string& text);
    std::string GetBackLinks() const { return {}; }
    void ResetCounters();

    // Images loaded since the last ResetCounters.
    int32_t ID = 0;
    std::string AltText, Caption, Copyright, Creator, Description, FilePath, ImageComments,
        ImageDate, ImageDescription, MapHTML, MapName, Name, SpecialInstructions, Text, Writer;
    int32_t BitsPerPixel = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t MinWidth = 0;
    int32_t ImageFormatType = 0;
    bool IsDocument = true;
    bool IsExhibit = false;
    bool IsHTML = false;
    // Options set by every build from the site.
    bool UseSpecialInstructionsAsAlt = false;
    bool IncludeCreator = false;
    std::string CreatorPrefix;
    // The folder below which image sources are given as relative URLs, and the site's tag
    // close; set by every build.
    std::string InputFolder;
    std::string TagClose = ">";
    // Told, once per file and build, about an image file that cannot be read (an empty file, a
    // document under a picture's name); set by the build.
    std::function<void(const std::string& path)> ReportUnreadable;

    // The facts of the file; an unreadable one is reported.
    std::optional<ImageFacts> ReadImageFacts(const std::string& path) override;

    std::string TypeName() const override { return "CImageUtility"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

private:
    void Clear();

    std::string m_titleText;
    std::set<std::string> m_reportedUnreadable;
};
