/*
 * Holds a slide show's settings while they are edited, and the lists they are chosen from. The
 * constructor reads the effects from the program folder and starts with "none"; LoadItem then lays
 * the stored values over the starting ones, and SaveItem writes the state back. Effect names and
 * option texts share one index in two lists. Choosing an effect replaces the parameters, so stored
 * parameters must be applied after it.
 */
#include "ui/dialogs/exhibits/CSlideShowDialogModel.h"

#include "foundation/TextToolkit.h"
#include "platform/xml/XmlDocument.h"

#include <cctype>

CSlideShowDialogModel::CSlideShowDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_folders{NoFolder}, m_alignments(SplitChoices(AlignmentChoices)),
      m_timeouts(SplitChoices(TimeoutChoices)), m_controls(SplitChoices(ControlsChoices)),
      m_thumbs(SplitChoices(ThumbsChoices)) {
    const std::filesystem::path effects = context.ProgramFolder / EffectsFile;
    std::error_code missing;
    // With an empty program folder the path would be plain "effects.xml", looked up in the current
    // directory, so the list is then not read. The error code keeps exists from throwing.
    if (!context.ProgramFolder.empty() && std::filesystem::exists(effects, missing)) {
        try {
            const XmlDocument document = XmlDocument::LoadFile(effects);
            for (const XmlNode& fx : document.Node().SelectNodes("//fx")) {
                // An effect without a name still gets an entry, so that its option text lands at
                // the same index.
                m_effects.push_back(fx.Attribute("name").value_or(""));
                m_effectOptions.push_back(fx.Text());
            }
        } catch (const std::exception&) {
            // An unreadable list offers no effects; the stored one is kept.
        }
    }
    // Needs the effects read above: if they include "none", its option text becomes the starting
    // parameters. Otherwise the state keeps the name "none" with no parameters.
    ChooseEffect("none");
    if (context.InputSubFolders)
        for (std::string& name : context.InputSubFolders())
            if (Ascii::Lower(name) != "include")
                m_folders.push_back(std::move(name));
}

// Matches the exact spelling and takes the first of equal names. A name the list lacks changes
// neither the effect nor the parameters.
void CSlideShowDialogModel::ChooseEffect(const std::string& name) {
    for (std::size_t index = 0; index < m_effects.size(); ++index)
        if (m_effects[index] == name) {
            m_show.Effect = name;
            m_show.Parameters = m_effectOptions[index];
            return;
        }
}

// A stored show loads what the show writer reads: "1" ticks the title, start and enabled
// boxes; a show without a size, a caption height or a thumbnail size has the writer's (none,
// 50, the script's own).
void CSlideShowDialogModel::LoadItem(XmlNode item) {
    auto& show = m_show;
    const bool isNew = IsNew();
    // Serves the pause box, where any text but "0" is on; the boxes read through one need exactly
    // "1".
    const auto check = [item](const char* name, bool fallback) {
        return Has(item, name) ? Text(item, name) != "0" : fallback;
    };
    const auto one = [item, isNew](const char* name) {
        return Has(item, name) ? Text(item, name) == "1" : isNew;
    };
    Frame().Title = CrLf(Text(item, "title"));
    Frame().Enabled = one("enabled");
    show.ShowTitle = one("show-title");
    // Unlike the other boxes, a missing value is on for a stored show too.
    show.ShowCaption = Has(item, "show-caption") ? Text(item, "show-caption") == "1" : true;
    show.AutoStart = one("auto-start");
    show.Pause = check("pause", isNew);
    // Must run before the reads below, which fall back on the current state. Fields not reset here
    // keep their starting value for a stored show as well, such as "3000" for Timeout.
    if (!isNew) {
        show.Width = show.Height = "0";
        show.CaptionHeight = "50";
        show.Thumb = {};
    }
    show.PageSection.Load(Text(item, "ps", "0"));
    // Entry 0 is NoFolder and a failed match is negative, so a folder that is gone leaves
    // NoFolder, which Missing reports.
    if (const int32_t folder = ChoiceIndex(m_folders, Text(item, "folder")); folder > 0)
        show.Folder = m_folders[static_cast<std::size_t>(folder)];
    show.Width = Text(item, "width", show.Width);
    show.Height = Text(item, "height", show.Height);
    show.CaptionHeight = Text(item, "caption-height", show.CaptionHeight);
    show.ListWidth = Text(item, "list-width", show.ListWidth);
    show.Thumb.Load(item, "thumb");
    show.Alignment = ChoiceValue(m_alignments, Text(item, "slideshow-class", show.Alignment));
    show.Clear = ChoiceValue(ClearList(), Text(item, "clear", show.Clear));
    if (Has(item, "effect")) {
        const std::string effect = ChoiceValue(m_effects, Text(item, "effect"));
        // ChooseEffect brings in the option text but ignores an unlisted name, so the next line
        // sets the effect itself and a stored name survives.
        ChooseEffect(effect);
        show.Effect = effect;
    }
    show.ControlsPosition =
        ChoiceValue(m_controls, Text(item, "controls-position", show.ControlsPosition));
    show.Timeout = ChoiceValue(m_timeouts, Text(item, "timeout", show.Timeout));
    show.ThumbsPosition = ChoiceValue(m_thumbs, Text(item, "thumbs-position", show.ThumbsPosition));
    // Comes after the effect so that stored parameters win; without any, the option text of the
    // chosen effect remains.
    show.Parameters = Text(item, "parameters", show.Parameters);
}

// Writes values whose controls are disabled too, such as the pause flag while buttons are shown or
// the caption height without captions, so they return when enabled again.
void CSlideShowDialogModel::SaveItem(XmlNode item) const {
    const auto& show = m_show;
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", flag(Frame().Enabled));
    AddElement(item, "show-title", flag(show.ShowTitle));
    AddElement(item, "ps", show.PageSection.Stored());
    AddElement(item, "folder", show.Folder);
    AddElement(item, "width", show.Width);
    AddElement(item, "height", show.Height);
    AddElement(item, "slideshow-class", show.Alignment);
    AddElement(item, "clear", show.Clear);
    AddElement(item, "show-caption", flag(show.ShowCaption));
    AddElement(item, "caption-height", show.CaptionHeight);
    AddElement(item, "auto-start", flag(show.AutoStart));
    AddElement(item, "pause", flag(show.Pause));
    AddElement(item, "effect", show.Effect);
    AddElement(item, "parameters", show.Parameters);
    AddElement(item, "controls-position", show.ControlsPosition);
    AddElement(item, "timeout", show.Timeout);
    AddElement(item, "thumbs-position", show.ThumbsPosition);
    AddElement(item, "list-width", show.ListWidth);
    show.Thumb.Save(item, "thumb");
}

std::string CSlideShowDialogModel::Missing() const {
    if (Frame().Title.empty())
        return "Enter a title.";
    if (m_show.Folder.empty() || m_show.Folder == NoFolder)
        return "Choose the folder of the images.";
    return {};
}

// Compared in lower case because a stored text outside the list may be spelled in another way.
bool CSlideShowDialogModel::ThumbSizesEnabled() const {
    return Ascii::Lower(m_show.ThumbsPosition) != "none";
}

// Pause can be chosen while the show has no control buttons.
bool CSlideShowDialogModel::PauseEnabled() const {
    return Ascii::Lower(m_show.ControlsPosition) == "none";
}
