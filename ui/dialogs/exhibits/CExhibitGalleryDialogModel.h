#pragma once

#include "ui/dialogs/frame/CFlagFilterLists.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPixelSize.h"

#include <utility>

// "Edit Exhibit Gallery": the settings of an exhibit gallery's pages (sizes, page parts, image
// options) and its filters: a text filter on an exhibit field and, by record type, a person
// filter (primary, a TMG flag) or an event filter (a tag type).
class CExhibitGalleryDialogModel : public CItemDialogModel {
public:
    static constexpr const char* FieldChoices = "None||Caption||Description||Filename||Topic";
    static constexpr const char* OperatorChoices =
        "Contains||Does Not Contain||Equals||Does Not Equal";
    static constexpr const char* RecordTypeChoices = "All||Person||Event||Source||Citation||Place";
    static constexpr const char* SortChoices = "None||Exhibit Topic";
    static constexpr const char* PrimaryChoices = "Both||Primary Only||Non-primary Only";
    static constexpr const char* IncludeChoices = CFlagFilterLists::IncludeChoices;
    static constexpr const char* NoFlag = CFlagFilterLists::NoFlag;
    static constexpr const char* NoEventType = "<No Event Type Filter>";
    static constexpr int PerPageLength = 7;

    enum class FilterFrame { Other, Person, Event };

    struct GalleryState {
        std::string PerPage;
        CPixelSize Box{"100", "200"};
        CPixelSize Thumb{"100", "100"};
        bool ShowFilename = false;
        bool Lightbox = true;
        std::string TextField = "None";
        std::string TextOperator = "Contains";
        std::string TextContains;
        std::string RecordType = "All";
        std::string SortOther = "None";
        std::string SortPerson = "None";
        std::string SortEvent = "None";
        std::string Primary = "Both";
        std::string FlagLabel = NoFlag;
        // "0" Exclude, "1" Include.
        std::string FlagInclude = "1";
        std::string FlagValues;
        std::string EventType = NoEventType;
        std::string EventNumber;
    };

    explicit CExhibitGalleryDialogModel(const ItemDialogContext& context);

    GalleryState& Gallery() { return m_gallery; }
    const GalleryState& Gallery() const { return m_gallery; }

    std::string Caption() const override { return "Edit Exhibit Gallery"; }
    std::string HelpPage() const override { return "exhibitgalleries.htm"; }
    // Title and file name, the text to find while a field is chosen, and the flag values while
    // a person gallery filters on a flag.
    std::string Missing() const override;

    const std::vector<std::string>& FieldList() const { return m_fields; }
    const std::vector<std::string>& OperatorList() const { return m_operators; }
    const std::vector<std::string>& RecordTypeList() const { return m_recordTypes; }
    const std::vector<std::string>& SortList() const { return m_sorts; }
    const std::vector<std::string>& PrimaryList() const { return m_primaries; }
    const std::vector<std::string>& IncludeList() const { return m_flags.IncludeList(); }
    // NoFlag, then the label of every flag.
    const std::vector<std::string>& FlagList() const { return m_flags.Labels(); }
    // NoEventType, then the tag type names in order.
    const std::vector<std::string>& EventTypeList() const { return m_eventTypes; }

    FilterFrame Filter() const;
    bool FieldChosen() const;
    bool FlagChosen() const { return CFlagFilterLists::Chosen(m_gallery.FlagLabel); }
    bool EventTypeChosen() const;
    // The chosen flag's list of values; "" without one.
    std::string FlagValueList() const { return m_flags.ValuesOf(m_gallery.FlagLabel); }
    // -1 for a stored text that is not "0" or "1" (it is written back as it was).
    int32_t IncludeIndex() const { return CFlagFilterLists::IncludeIndex(m_gallery.FlagInclude); }
    void SetIncludeIndex(int32_t index) {
        CFlagFilterLists::SetIncludeIndex(m_gallery.FlagInclude, index);
    }
    // Chooses the event type of the list and its number.
    void SetEventType(const std::string& name);

protected:
    bool HasPageProperties() const override { return true; }
    bool ProposesFileName() const override { return true; }
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    void LoadPersonFilter(XmlNode item);
    void LoadEventFilter(XmlNode item);
    void SaveFilter(XmlNode item) const;

    GalleryState m_gallery;
    std::vector<std::string> m_fields;
    std::vector<std::string> m_operators;
    std::vector<std::string> m_recordTypes;
    std::vector<std::string> m_sorts;
    std::vector<std::string> m_primaries;
    CFlagFilterLists m_flags;
    std::vector<std::string> m_eventTypes;
    std::vector<int32_t> m_eventNumbers;
};
