/*
 * Edits an image gallery item: the folder it shows, its page section, thumbnail and caption
 * options, and box sizes. The constructor builds the folder list with a placeholder as its first
 * entry, and LoadItem accepts a stored folder only if the list still offers it. CanOK refuses the
 * placeholder, so OK in the base reaches SaveItem only with a folder chosen.
 */
#include "ui/dialogs/model/CImageGalleryDialogModel.h"

// NoFolder takes index 0 and the input folders follow it. A subfolder matching IncludeFolder is
// left out, so it cannot be chosen.
CImageGalleryDialogModel::CImageGalleryDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_pageSections(SplitChoices(PageSectionChoices)),
      m_clears(SplitChoices(ClearChoices)),
      m_thumbOptions(SplitChoices(ThumbOptionChoices)), m_folders{NoFolder} {
    if (context.InputSubFolders)
        for (std::string& name : context.InputSubFolders())
            if (ChoiceIndex({IncludeFolder}, name) < 0)
                m_folders.push_back(std::move(name));
}

// The fallback applies only when the element is missing. An element that is present counts as on
// unless its text is "0".
bool CImageGalleryDialogModel::Check(XmlNode item, const char* name, bool fallback) {
    return Has(item, name) ? Text(item, name) != "0" : fallback;
}

// Missing elements take the fixed defaults given here for the check boxes and the page section,
// and the current state for the sizes and lists.
void CImageGalleryDialogModel::LoadItem(XmlNode item) {
    auto& gallery = m_gallery;
    Frame().Enabled = Check(item, "enabled", true);
    Frame().Title = CrLf(Text(item, "title"));
    gallery.ShowTitle = Check(item, "show-title", false);
    gallery.PageSection = Text(item, "ps", "0");
    // A folder that is not there now leaves the choice to the user: OK waits for it.
    if (const int32_t folder = ChoiceIndex(m_folders, Text(item, "folder")); folder > 0)
        gallery.Folder = m_folders[static_cast<std::size_t>(folder)];
    // ChoiceValue gives the list's own spelling, and a value the list lacks is kept as stored.
    gallery.Clear = ChoiceValue(m_clears, Text(item, "clear", gallery.Clear));
    gallery.ThumbOption =
        ChoiceValue(m_thumbOptions, Text(item, "thumb-option", gallery.ThumbOption));
    gallery.ShowCaption = Check(item, "show-caption", true);
    gallery.ShowFilename = Check(item, "show-filename", false);
    gallery.Lightbox = Check(item, "enable-lightbox", true);
    // The sizes stay text from load to save; no number is parsed here.
    gallery.BoxWidth = Text(item, "box-width", gallery.BoxWidth);
    gallery.BoxHeight = Text(item, "box-height", gallery.BoxHeight);
    gallery.ThumbWidth = Text(item, "thumb-width", gallery.ThumbWidth);
    gallery.ThumbHeight = Text(item, "thumb-height", gallery.ThumbHeight);
}

// These names match the elements added by SaveItem. One missing here would be left in the item and
// doubled at the next save.
std::vector<std::string> CImageGalleryDialogModel::OwnElements() const {
    return {"enabled",       "title",           "show-title",   "ps",
            "folder",        "clear",           "thumb-option", "show-caption",
            "show-filename", "enable-lightbox", "box-width",    "box-height",
            "thumb-width",   "thumb-height"};
}

void CImageGalleryDialogModel::SaveItem(XmlNode item) const {
    const auto& gallery = m_gallery;
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    AddElement(item, "enabled", flag(Frame().Enabled));
    AddElement(item, "title", Frame().Title);
    AddElement(item, "show-title", flag(gallery.ShowTitle));
    AddElement(item, "ps", gallery.PageSection);
    AddElement(item, "folder", gallery.Folder);
    AddElement(item, "clear", gallery.Clear);
    AddElement(item, "thumb-option", gallery.ThumbOption);
    AddElement(item, "show-caption", flag(gallery.ShowCaption));
    AddElement(item, "show-filename", flag(gallery.ShowFilename));
    AddElement(item, "enable-lightbox", flag(gallery.Lightbox));
    AddElement(item, "box-width", gallery.BoxWidth);
    AddElement(item, "box-height", gallery.BoxHeight);
    AddElement(item, "thumb-width", gallery.ThumbWidth);
    AddElement(item, "thumb-height", gallery.ThumbHeight);
}

// The folder must be neither empty nor the placeholder; the title must not be empty.
bool CImageGalleryDialogModel::CanOK() const {
    return !Frame().Title.empty() && !m_gallery.Folder.empty() && m_gallery.Folder != NoFolder;
}

// Only the single characters "0" to "2" have an index. "3" or "01" gives -1, and the stored text
// is still saved unchanged.
int32_t CImageGalleryDialogModel::PageSectionIndex() const {
    const std::string& stored = m_gallery.PageSection;
    if (stored.size() == 1 && stored[0] >= '0' && stored[0] <= '2')
        return stored[0] - '0';
    return -1;
}

// Ignores an index outside the list, so clearing the selection does not overwrite the stored
// section.
void CImageGalleryDialogModel::SetPageSectionIndex(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(m_pageSections.size()))
        m_gallery.PageSection = std::to_string(index);
}
