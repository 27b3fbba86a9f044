#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"
#include "ui/dialogs/frame/CPixelSize.h"

// "Edit SlideShow": the slides of one sub-folder of the input folder shown one after another
// in a frame on a custom page, with a transition effect from the program folder's
// "effects.xml", buttons and a thumbnail list.
class CSlideShowDialogModel : public CItemDialogModel {
public:
    static constexpr const char* EffectsFile = "effects.xml";
    static constexpr const char* AlignmentChoices = "Left||Center||Right";
    static constexpr const char* TimeoutChoices =
        "1000||1500||2000||2500||3000||3500||4000||4500||5000||7500||10000||15000";
    static constexpr const char* ControlsChoices = "None||Top||Top, Bottom||Bottom";
    static constexpr const char* ThumbsChoices = "None||Left||Right";
    static constexpr const char* NoFolder = "<Select Folder>";
    static constexpr int SizeLength = 4;

    // Stored list values the lists do not offer are written back as they were.
    struct ShowState {
        bool ShowTitle = true;
        CPageSectionChoice PageSection;
        std::string Folder = NoFolder;
        std::string Width = "300";
        std::string Height = "300";
        std::string Alignment = "Left";
        std::string Clear = "Both";
        bool ShowCaption = true;
        std::string CaptionHeight = "40";
        bool AutoStart = true;
        bool Pause = true;
        std::string Effect = "none";
        std::string Parameters;
        std::string ControlsPosition = "None";
        std::string Timeout = "3000";
        std::string ThumbsPosition = "None";
        std::string ListWidth = "160";
        CPixelSize Thumb{"50", "50"};
    };

    explicit CSlideShowDialogModel(const ItemDialogContext& context);

    ShowState& Show() { return m_show; }
    const ShowState& Show() const { return m_show; }

    std::string Caption() const override { return "Edit SlideShow"; }
    std::string HelpPage() const override { return "userslideshow.htm"; }
    // A title and a folder.
    std::string Missing() const override;
    bool ThumbSizesEnabled() const;
    bool PauseEnabled() const;
    bool CaptionHeightEnabled() const { return m_show.ShowCaption; }

    // Chooses an effect and puts its option text into the parameters.
    void ChooseEffect(const std::string& name);

    const std::vector<std::string>& EffectList() const { return m_effects; }
    const std::vector<std::string>& FolderList() const { return m_folders; }
    const std::vector<std::string>& AlignmentList() const { return m_alignments; }
    const std::vector<std::string>& TimeoutList() const { return m_timeouts; }
    const std::vector<std::string>& ControlsList() const { return m_controls; }
    const std::vector<std::string>& ThumbsList() const { return m_thumbs; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    ShowState m_show;
    std::vector<std::string> m_effects;
    std::vector<std::string> m_effectOptions;
    std::vector<std::string> m_folders;
    std::vector<std::string> m_alignments;
    std::vector<std::string> m_timeouts;
    std::vector<std::string> m_controls;
    std::vector<std::string> m_thumbs;
};
