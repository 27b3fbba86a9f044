#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"

// "Edit RSS Feed": a box on a custom page with the latest entries of a news feed. The title
// and the feed's address live in the frame's Title and Url.
class CRssFeedDialogModel : public CItemDialogModel {
public:
    static constexpr const char* FormatChoices = "Links||Summary||Full";
    static constexpr int MaxEntriesLength = 4;

    struct FeedState {
        bool ShowTitle = false;
        CPageSectionChoice PageSection;
        std::string MaxEntries = "5";
        // A stored format the list does not offer is written back as it was.
        std::string Format = "Summary";
        std::string UserClass;
    };

    explicit CRssFeedDialogModel(const ItemDialogContext& context);

    FeedState& Feed() { return m_feed; }
    const FeedState& Feed() const { return m_feed; }

    std::string Caption() const override { return "Edit RSS Feed"; }
    std::string HelpPage() const override { return "userrssfeed.htm"; }
    // The title and the address are both given.
    std::string Missing() const override;

    const std::vector<std::string>& FormatList() const { return m_formats; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    FeedState m_feed;
    std::vector<std::string> m_formats;
};
