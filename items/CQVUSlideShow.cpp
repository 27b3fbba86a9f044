#include "items/CQVUSlideShow.h"

#include "foundation/CStrings.h"
#include "foundation/FileFunctions.h"
#include "foundation/Utility.h"
#include "media/CImageUtility.h"
#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "platform/files/PathResolver.h"
#include "sitedef/XmlDoc.h"
#include "templating/CScriptPage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr const char* Source = "CQVUSlideShow.GetSubPageContent";

std::optional<double> PlainNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A size of the site file as a number; a text that is not one fails the item, as a type
// mismatch of the page writer.
double Number(XmlNode item, const char* child, const char* fallback) {
    const std::string text = XmlDoc::ChildText(item, child, fallback);
    if (std::optional<double> value = PlainNumber(text))
        return *value;
    throw QVError(13, "Type mismatch: " + std::string(child) + " \"" + text + "\" is not a number",
                  Source);
}

// Plain decimal, without a fraction when whole.
std::string NumberText(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A number for a script argument: the site's text when it is a plain number, else 0 (the
// script's own default), so that an empty value cannot break the page's script.
std::string ScriptNumber(XmlNode item, const char* child) {
    std::optional<double> value = PlainNumber(XmlDoc::ChildText(item, child));
    return NumberText(value ? *value : 0);
}

// The folder's image files by name: a listing of this platform has no order of its own.
// The pictures of the folder; a link to a file outside the input folder is none of them.
std::vector<std::filesystem::path> SlideFiles(const std::filesystem::path& folder,
                                              const std::vector<std::filesystem::path>& inside) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) &&
            FileFunctions::IsWebImageExtension(entry.path().extension().string()) &&
            (!entry.is_symlink(error) || PathResolver::LiesInside(entry.path(), inside)))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        const std::string nameA = a.filename().string(), nameB = b.filename().string();
        const std::string lowerA = Ascii::Lower(nameA), lowerB = Ascii::Lower(nameB);
        return lowerA != lowerB ? lowerA < lowerB : nameA < nameB;
    });
    return files;
}

struct Buttons {
    std::string Prev, Play, Next;
};

Buttons ButtonSelectors(const std::string& id, const std::string& position) {
    const CStrings strings;
    Buttons buttons;
    for (const char* row : {"top", "bot"}) {
        if (position.find(row[0] == 't' ? "Top" : "Bottom") == std::string::npos)
            continue;
        const std::string prefix = "#" + id + row;
        strings.AppendWithSeparator(buttons.Prev, prefix + "prev", ",");
        strings.AppendWithSeparator(buttons.Play, prefix + "play", ",");
        strings.AppendWithSeparator(buttons.Next, prefix + "next", ",");
    }
    return buttons;
}

} // namespace

CQVUSlideShow::CQVUSlideShow(UserItemServices services) : m_services(std::move(services)) {}

std::string CQVUSlideShow::GetSubPageContent(XmlNode item, CScriptPage& page, const std::string&) {
    std::string folderText = XmlDoc::ChildText(item, "folder");
    std::replace(folderText.begin(), folderText.end(), '\\', '/');
    const std::filesystem::path inputFolder(m_services.InputFolder);
    // The show names a folder below the input folder, as the image gallery does: a rooted
    // path, a drive, a ".." step or a link out would show (and publish) any folder.
    const std::vector<std::filesystem::path> inside = PathResolver().AllowedFolders({inputFolder});
    std::optional<std::filesystem::path> folder;
    if (!inputFolder.empty())
        folder = folderText.empty() ? std::optional(inputFolder)
                                    : PathResolver().Resolve(folderText, inputFolder);
    if (!FileFunctions::IsRelativeBelow(folderText) ||
        (folder && !PathResolver::LiesInside(*folder, inside))) {
        if (m_services.ReportError)
            m_services.ReportError(2, "Slideshow folder outside the input folder refused: " +
                                          folderText);
        return {};
    }
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error)) {
        if (m_services.ReportError)
            m_services.ReportError(2, "Slideshow folder not found: " +
                                          (inputFolder / folderText).string());
        return {};
    }
    std::string html = ShowHtml(item, *folder);
    AddShowScript(item, page);
    return html;
}

std::string CQVUSlideShow::ShowHtml(XmlNode item, const std::filesystem::path& folder) {
    const std::string id = XmlDoc::Attr(item, "id");
    const bool withCaptions = XmlDoc::ChildText(item, "show-caption", "1") == "1";
    const bool withList = Ascii::Lower(XmlDoc::ChildText(item, "thumbs-position")) != "none";
    const bool autoStart = XmlDoc::ChildText(item, "auto-start") == "1";
    const std::string controls = XmlDoc::ChildText(item, "controls-position");
    const std::string showClass = Ascii::Lower(XmlDoc::ChildText(item, "slideshow-class"));

    const double frameWidth = Number(item, "width", "0") + 2;
    double frameHeight = Number(item, "height", "0") + 2;
    if (withCaptions)
        frameHeight += Number(item, "caption-height", "50");
    const double showWidth = frameWidth + (withList ? Number(item, "list-width", "160") + 8 : 0);

    std::string html =
        "<div style=\"" + Utility::ClearStyle(item) + "width:" + NumberText(showWidth) + "px;\"";
    if (!showClass.empty())
        html += " class=\"slsco slsco" + showClass + "\"";
    html += ">";
    if (XmlDoc::ChildText(item, "show-title") == "1")
        html += "<div class=\"slstitle\">" + CStrings().HTMLText(XmlDoc::ChildText(item, "title")) +
                "</div>";
    if (controls.find("Top") != std::string::npos)
        html += GetControlsHtml(id + "top", autoStart);
    html += "<div class=\"sls\" id=\"show" + id + "\" style=\"width:" + NumberText(frameWidth) +
            "px;height:" + NumberText(frameHeight) + "px;\">";
    html += SlidesHtml(folder, withCaptions && Number(item, "caption-height", "50") > 0);
    html += "</div>";
    if (controls.find("Bottom") != std::string::npos)
        html += GetControlsHtml(id + "bot", autoStart);
    html += "<div class=\"stretch\"></div></div>";
    return html;
}

std::string CQVUSlideShow::SlidesHtml(const std::filesystem::path& folder, bool withCaptions) {
    if (!m_services.Images)
        return {};
    CImageUtility& images = *m_services.Images;
    const CStrings strings;
    std::string html;
    bool first = true;
    const std::vector<std::filesystem::path> inside =
        PathResolver().AllowedFolders({std::filesystem::path(m_services.InputFolder)});
    for (const std::filesystem::path& file : SlideFiles(folder, inside)) {
        if (!images.Load(file.string(), false, false))
            continue;
        html += first ? "<div>" : "<div style=\"display:none\">";
        first = false;
        html += images.ImageTag();
        // The caption is the file's embedded text, which anyone may have written: text only.
        if (withCaptions && !images.Caption.empty())
            html += "<div class=\"slscaption\">" + strings.HTMLText(images.Caption) + "</div>";
        html += "</div>";
    }
    return html;
}

std::string CQVUSlideShow::GetControlsHtml(const std::string& prefix, bool autoStart) {
    const std::string row = prefix.size() >= 3 ? prefix.substr(prefix.size() - 3) : prefix;
    std::string html = "<div class=\"slscontrols slscontrols" + row + "\">";
    const std::pair<const char*, const char*> buttons[] = {
        {"prev", "prev"}, {"play", autoStart ? "pause" : "play"}, {"next", "next"}};
    for (const auto& [name, icon] : buttons)
        html += "<button id=\"" + prefix + name + "\" class=\"icon icon" + icon + "\"></button>";
    return html + "</div>";
}

std::string CQVUSlideShow::CycleOption(std::string_view text, const std::string& name,
                                       const std::string& value) {
    if (Ascii::Lower(text).find(Ascii::Lower(name) + ":") != std::string::npos)
        return {};
    std::string lower = Ascii::Lower(value);
    if (lower == "none")
        lower = "0";
    if (!PlainNumber(lower))
        return {};
    return ", " + name + ": " + lower;
}

// One line of the page's ready script: the site's slide show script takes the frame, the
// options (the site's parameters first, so that they win) and whether the show starts paused.
void CQVUSlideShow::AddShowScript(XmlNode item, CScriptPage& page) {
    const CStrings strings;
    const std::string id = XmlDoc::Attr(item, "id");
    const std::string parameters = XmlDoc::ChildText(item, "parameters");
    const std::string position = Ascii::Lower(XmlDoc::ChildText(item, "thumbs-position"));
    const std::string selector = "\"#show" + strings.JSEscape(id) + "\"";
    auto quoted = [&strings](const std::string& text) {
        return "\"" + strings.JSEscape(text) + "\"";
    };

    // The options are joined by ", ", so an empty parameters text leaves no stray comma.
    std::string options = parameters;
    auto add = [&options](const std::string& option) {
        if (!option.empty())
            options += options.empty() ? option.substr(2) : option;
    };
    add(CycleOption("qv.slideShow(" + selector + ",{" + options, "timeout",
                    XmlDoc::ChildText(item, "timeout")));
    if (position != "none")
        add(", pager: {id:" + quoted(id + "thumbs") + ", position:" + quoted(position) +
            ", width:" + NumberText(Number(item, "list-width", "160")) +
            ", thumbWidth:" + ScriptNumber(item, "thumb-width") +
            ", thumbHeight:" + ScriptNumber(item, "thumb-height") + "}");
    const Buttons buttons = ButtonSelectors(id, XmlDoc::ChildText(item, "controls-position"));
    if (!buttons.Prev.empty())
        add(", prev: " + quoted(buttons.Prev) + ", next: " + quoted(buttons.Next));
    if (buttons.Play.empty())
        add(CycleOption(parameters, "pause", NumberText(std::fabs(Number(item, "pause", "0")))));
    else
        add(", play: " + quoted(buttons.Play));
    const bool paused = XmlDoc::ChildText(item, "auto-start") != "1";
    if (!page.BooleanProperty("HasCycle")) {
        page.SetBooleanProperty("HasCycle", true);
        page.AddScriptFile(ScriptFile, false);
    }
    page.AddReadyScript("qv.slideShow(" + selector + ",{" + options + "}," +
                        (paused ? "true" : "false") + ");");
}
