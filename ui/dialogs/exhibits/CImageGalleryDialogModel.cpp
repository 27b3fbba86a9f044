/*
 * Carries the settings of an image gallery between its stored XML item and the state the window
 * edits. The constructor builds the option and folder lists first, because LoadItem matches stored
 * texts against them. LoadItem and SaveItem use the same element names, so a name changed in one
 * must change in the other.
 */
#include "ui/dialogs/exhibits/CImageGalleryDialogModel.h"

CImageGalleryDialogModel::CImageGalleryDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context),
      m_thumbOptions(SplitChoices(ThumbOptionChoices)), m_folders{NoFolder} {
    // Without this callback the list is NoFolder alone, and LoadItem can match no stored folder.
    if (context.InputSubFolders)
        for (std::string& name : context.InputSubFolders())
            if (ChoiceIndex({IncludeFolder}, name) < 0)
                m_folders.push_back(std::move(name));
}

// The text "0" turns a box off and other text, such as "1" or "yes", turns it on. The fallback
// counts when the item has no such value.
bool CImageGalleryDialogModel::Check(XmlNode item, const char* name, bool fallback) {
    return Has(item, name) ? Text(item, name) != "0" : fallback;
}

// A stored gallery shows what the gallery writer reads; a value it lacks, what the writer
// assumes: not shown, no caption, thumbnails linked to their page, the site's thumbnail size
// and no box size.
void CImageGalleryDialogModel::LoadItem(XmlNode item) {
    auto& gallery = m_gallery;
    // Must come before the reads below, which pass the current state as their fallback. A new
    // gallery skips this and keeps the starting values, such as "Both" for Clear.
    if (!IsNew()) {
        gallery.Clear = "None";
        gallery.ThumbOption = "Thumbnail link to page";
        gallery.ShowCaption = false;
        gallery.Box = gallery.Thumb = {};
    }
    // A missing value enables a new gallery but leaves a stored one disabled.
    Frame().Enabled = IsNew() ? Check(item, "enabled", true) : Text(item, "enabled") == "1";
    Frame().Title = CrLf(Text(item, "title"));
    gallery.ShowTitle = Check(item, "show-title", false);
    gallery.PageSection.Load(Text(item, "ps", "0"));
    // A folder that is not there now leaves the choice to the user: OK waits for it.
    if (const int32_t folder = ChoiceIndex(m_folders, Text(item, "folder")); folder > 0)
        gallery.Folder = m_folders[static_cast<std::size_t>(folder)];
    gallery.Clear = ChoiceValue(ClearList(), Text(item, "clear", gallery.Clear));
    gallery.ThumbOption =
        ChoiceValue(m_thumbOptions, Text(item, "thumb-option", gallery.ThumbOption));
    gallery.ShowCaption = Check(item, "show-caption", gallery.ShowCaption);
    gallery.ShowFilename = Check(item, "show-filename", false);
    gallery.Lightbox = Check(item, "enable-lightbox", true);
    gallery.Box.Load(item, "box");
    gallery.Thumb.Load(item, "thumb");
}

void CImageGalleryDialogModel::SaveItem(XmlNode item) const {
    const auto& gallery = m_gallery;
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    AddElement(item, "enabled", flag(Frame().Enabled));
    AddElement(item, "title", Frame().Title);
    AddElement(item, "show-title", flag(gallery.ShowTitle));
    AddElement(item, "ps", gallery.PageSection.Stored());
    AddElement(item, "folder", gallery.Folder);
    AddElement(item, "clear", gallery.Clear);
    AddElement(item, "thumb-option", gallery.ThumbOption);
    AddElement(item, "show-caption", flag(gallery.ShowCaption));
    AddElement(item, "show-filename", flag(gallery.ShowFilename));
    AddElement(item, "enable-lightbox", flag(gallery.Lightbox));
    gallery.Box.Save(item, "box");
    gallery.Thumb.Save(item, "thumb");
}

// LoadItem passes over list entry 0 and a failed match, so a stored folder that is gone leaves
// NoFolder here and is asked for again.
std::string CImageGalleryDialogModel::Missing() const {
    if (Frame().Title.empty())
        return "Enter a title.";
    if (m_gallery.Folder.empty() || m_gallery.Folder == NoFolder)
        return "Choose the folder of the images.";
    return {};
}
