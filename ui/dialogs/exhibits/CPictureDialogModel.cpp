/*
 * Moves one picture's settings between its XML item and the window's state, and looks after the
 * image files brought in for it. LoadItem and ImportImageFile both choose their graphic through
 * SelectImage, which adds an unlisted name to the image list. Copies made by an import are
 * remembered in m_imported, and the return code at destruction decides whether they stay.
 */
#include "ui/dialogs/exhibits/CPictureDialogModel.h"

#include "foundation/TextToolkit.h"
#include "platform/base/WholeFile.h"

#include <algorithm>
#include <cctype>

CPictureDialogModel::CPictureDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_images(ImageChoices()),
      m_alignments(SplitChoices(AlignmentChoices)), m_topMargins(SplitChoices(TopMarginChoices)),
      m_thumbOptions(SplitChoices(ThumbOptionChoices)) {
    // Only graphics the build finds a file for: the button names the site draws itself
    // ("charts", "home") have none, and a picture of one shows nothing.
    if (context.GraphicPath)
        std::erase_if(m_images, [&context](const std::string& name) {
            // "none" has no file either but stays in the list, since SelectImage reads it as no
            // graphic.
            return Ascii::Lower(name) != "none" && context.GraphicPath(name).empty();
        });
}

// Tests for OK rather than for Cancel, so a dialog that ends in any other way also removes its
// copies. If DiscardImports has run before, the list is empty and this does nothing.
CPictureDialogModel::~CPictureDialogModel() {
    if (ReturnCode() != ReturnOK)
        DiscardImports();
}

// A new picture starts with the dialog's values. A stored one shows what the picture writer
// reads: "1" ticks a box, and a value it lacks is what the writer assumes (no alignment
// class, the thumbnail size given here, the site's thumbnail size when none is).
void CPictureDialogModel::LoadItem(XmlNode item) {
    auto& picture = m_picture;
    const bool isNew = IsNew();
    // For a missing value, a new picture takes the starting value and a stored one is off,
    // whatever that value says.
    const auto check = [item, isNew](const char* name, bool starting) {
        return Has(item, name) ? Text(item, name) == "1" : isNew && starting;
    };
    // The element "title" holds the graphic's name, not a heading. A missing one reads as "None",
    // which leaves Image empty.
    SelectImage(Text(item, "title", "None"));
    picture.PageSection.Load(Text(item, "ps", "0"));
    Frame().Enabled = check("enabled", true);
    picture.UseCaption = check("use-caption", false);
    // Read the other way round from check: any text but "0" ticks this box, so "yes" is on here
    // and off there.
    picture.UseSiteThumbnailSize =
        Has(item, "use-site-thumbnail-size") ? Text(item, "use-site-thumbnail-size") != "0" : isNew;
    picture.Lightbox = check("enable-lightbox", false);
    // Taken as stored, without a look at the alignment list; an empty text stands for no alignment
    // class.
    picture.Alignment = Text(item, "image-class", isNew ? picture.Alignment : std::string());
    picture.Clear = ChoiceValue(ClearList(), Text(item, "clear", picture.Clear));
    picture.TopMargin = ChoiceValue(m_topMargins, Text(item, "top-margin", picture.TopMargin));
    picture.Caption = CrLf(Text(item, "caption"));
    picture.HtmlTitle = CrLf(Text(item, "html-title"));
    picture.AltText = CrLf(Text(item, "alt-text"));
    picture.Href = CrLf(Text(item, "href"));
    // Width and height fall back separately: a stored picture with just a width of 150 loads as
    // 150 and an empty height, while a new one would get 150 and 200.
    const std::string size = isNew ? "200" : "";
    picture.Thumb.Width = CrLf(Text(item, "thumb-width", size));
    picture.Thumb.Height = CrLf(Text(item, "thumb-height", size));
    picture.ThumbOption = ChoiceValue(m_thumbOptions, Text(item, "thumb-option", "None"));
    picture.TargetTop = Ascii::Lower(Text(item, "target")) == "_top";
}

void CPictureDialogModel::SaveItem(XmlNode item) const {
    const auto& picture = m_picture;
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    AddElement(item, "title", picture.Image);
    AddElement(item, "enabled", flag(Frame().Enabled));
    AddElement(item, "ps", picture.PageSection.Stored());
    AddElement(item, "image-class", picture.Alignment);
    AddElement(item, "clear", picture.Clear);
    AddElement(item, "top-margin", picture.TopMargin);
    AddElement(item, "use-caption", flag(picture.UseCaption));
    AddElement(item, "caption", picture.Caption);
    AddElement(item, "thumb-option", picture.ThumbOption);
    AddElement(item, "use-site-thumbnail-size", flag(picture.UseSiteThumbnailSize));
    picture.Thumb.Save(item, "thumb");
    // Greyed unless the thumbnail links to the image or its page; it keeps its value.
    if (WritesDependent(LightboxEnabled(), "enable-lightbox"))
        AddElement(item, "enable-lightbox", flag(picture.Lightbox));
    AddElement(item, "html-title", picture.HtmlTitle);
    AddElement(item, "alt-text", picture.AltText);
    AddElement(item, "href", picture.Href);
    // Left out when the box is off; LoadItem reads a missing target as off.
    if (picture.TargetTop)
        AddElement(item, "target", "_top");
}

std::string CPictureDialogModel::Missing() const {
    return m_picture.Image.empty() ? "Choose an image." : "";
}

// The indexes follow the order of ThumbOptionChoices: 2 links to the image, 3 to the page.
// Reordering that text changes this rule and HrefEnabled. A stored option outside the list matches
// neither, so both are then off.
bool CPictureDialogModel::LightboxEnabled() const {
    return m_picture.ThumbOption == m_thumbOptions[2] || m_picture.ThumbOption == m_thumbOptions[3];
}

// With no thumbnail (0) or one that links nowhere (1), the picture is free to carry a link of its
// own.
bool CPictureDialogModel::HrefEnabled() const {
    return m_picture.ThumbOption == m_thumbOptions[0] || m_picture.ThumbOption == m_thumbOptions[1];
}

// A graphic the folders do not hold now is kept by its name, so OK does not lose it.
void CPictureDialogModel::SelectImage(const std::string& name) {
    if (name.empty() || Ascii::Lower(name) == "none") {
        m_picture.Image.clear();
        return;
    }
    // On a match the list's own spelling is taken, not the one passed in.
    const int32_t index = ChoiceIndex(m_images, name);
    if (index >= 0) {
        m_picture.Image = m_images[static_cast<std::size_t>(index)];
        return;
    }
    // The list grows here, so a control filled from ImageList earlier does not show this name
    // until it is filled again.
    m_images.push_back(name);
    m_picture.Image = name;
}

std::string CPictureDialogModel::ImagePath() const {
    if (m_picture.Image.empty() || !Context().GraphicPath)
        return {};
    return Context().GraphicPath(m_picture.Image);
}

// While the embedded caption is not chosen, the typed one is left alone. Once it is, the caption
// is replaced, and emptied when there is no path or no way to read one.
void CPictureDialogModel::TakeEmbeddedCaption(const std::string& path) {
    if (!m_picture.UseCaption)
        return;
    m_picture.Caption =
        path.empty() || !Context().ImageCaption ? std::string() : Context().ImageCaption(path);
}

CPictureDialogModel::ImportResult
CPictureDialogModel::ImportImageFile(const std::filesystem::path& file) {
    // Without an input folder the result is empty in both parts: no graphic and no message.
    const std::filesystem::path input = Context().InputFolder ? Context().InputFolder() : "";
    if (input.empty())
        return {};
    // The comparison ignores the case of ASCII letters. The closing slash keeps
    // "/site/input2/oak.jpg" from counting as a file below "/site/input".
    const std::string folder = Ascii::Lower(input.lexically_normal().string());
    const std::string chosen = file.lexically_normal().string();
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    if (Ascii::Lower(chosen).rfind(prefix, 0) == 0) {
        // Cut from the unlowered path, so the name keeps its capitals; lowering does not change
        // the length, so the prefix size fits both. With the input folder "/site/input", the file
        // "/site/input/Trees/oak.jpg" becomes "Trees\oak"; a file directly in the folder becomes
        // just "oak".
        const std::filesystem::path below = std::filesystem::path(chosen.substr(prefix.size()));
        std::string name = below.parent_path().string();
        std::replace(name.begin(), name.end(), '/', '\\');
        if (!name.empty())
            name += "\\";
        name += below.stem().string();
        SelectImage(name);
        return {name, {}};
    }
    const std::filesystem::path target = input / file.filename();
    std::error_code error;
    // exists gives false when the test itself fails; the copy is then tried, and its error becomes
    // the message.
    if (std::filesystem::exists(target, error))
        return {{},
                "A file with the name " + file.filename().string() +
                    " already exists in the input folder."};
    if (!WholeFile::Copy(file, target, false, error))
        return {{}, error.message()};
    // Recorded after the copy has succeeded. Files chosen where they already lay in the input
    // folder returned earlier and are not listed, so DiscardImports leaves them alone.
    m_imported.push_back(target);
    const std::string name = file.stem().string();
    SelectImage(name);
    return {name, {}};
}

// A file that cannot be removed is passed over without an exception, which matters because the
// destructor calls this.
void CPictureDialogModel::DiscardImports() {
    std::error_code error;
    for (const auto& file : m_imported)
        std::filesystem::remove(file, error);
    m_imported.clear();
}

std::string CPictureDialogModel::InputFolder() const {
    return Context().InputFolder ? Context().InputFolder().string() : std::string();
}
