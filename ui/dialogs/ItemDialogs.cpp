/*
 * Maps item types, and pairs of type and subtype, to functions that run the matching dialog. The
 * constructor fills both maps. RunItemDialog reads the type and subtype from the item's
 * attributes, looks up the function and calls it with the shared context and owner, or hands the
 * item to its object when nothing matches. Runner wraps that call for the item editor.
 */
#include "ui/dialogs/ItemDialogs.h"

#include "sitedef/IUserItem.h"
#include "ui/dialogs/calendar/frmUICalendar.h"
#include "ui/dialogs/charts/frmUIChartRelationship.h"
#include "ui/dialogs/charts/frmUIChartVCF.h"
#include "ui/dialogs/charts/frmUICharts.h"
#include "ui/dialogs/charts/frmUITimeline.h"
#include "ui/dialogs/dna/frmUIDna.h"
#include "ui/dialogs/exhibits/frmUIExhibitGallery.h"
#include "ui/dialogs/exhibits/frmUIImageGallery.h"
#include "ui/dialogs/exhibits/frmUIPicture.h"
#include "ui/dialogs/exhibits/frmUISlideShow.h"
#include "ui/dialogs/flags/frmUIFlagEvents.h"
#include "ui/dialogs/flags/frmUIFlagIcon.h"
#include "ui/dialogs/lists/frmUICustomIndex.h"
#include "ui/dialogs/lists/frmUILoP.h"
#include "ui/dialogs/lists/frmUIPlaceIndex.h"
#include "ui/dialogs/maps/frmUIMap.h"
#include "ui/dialogs/pages/frmUIHeading.h"
#include "ui/dialogs/pages/frmUIIconDescription.h"
#include "ui/dialogs/pages/frmUILink.h"
#include "ui/dialogs/pages/frmUIListType.h"
#include "ui/dialogs/pages/frmUIRssFeed.h"
#include "ui/dialogs/pages/frmUISubPage.h"
#include "ui/dialogs/pages/frmUITableRow.h"
#include "ui/dialogs/pages/frmUIText.h"
#include "ui/dialogs/search/frmUIIdLookup.h"
#include "ui/dialogs/search/frmUISearchForm.h"
#include "ui/dialogs/settings/frmUIPersonSection.h"
#include "ui/dialogs/settings/frmUTagGroups.h"
#include "ui/dialogs/settings/frmUWebFont.h"

ItemDialogs::ItemDialogs(QWidget* owner, ItemDialogContext context)
    : m_owner(owner), m_context(std::move(context)) {
    RegisterProgramDialogs();
}

// One line per dialog.
void ItemDialogs::RegisterProgramDialogs() {
    Register("Link", RunForm<frmUILink>);
    Register("Person Link", RunForm<frmUILink>);
    Register("Pedigree Link", RunForm<frmUILink>);
    Register("List Type", RunForm<frmUIListType>);
    Register("Row", RunForm<frmUITableRow>);
    Register("LoP", RunForm<frmUILoP>);
    Register("Tag Group", RunForm<frmUTagGroups>);
    Register("Flag Event", RunForm<frmUIFlagEvents>);
    Register("Person Section", RunForm<frmUIPersonSection>);
    Register("Search", RunForm<frmUISearchForm>);
    Register("ID Lookup", RunForm<frmUIIdLookup>);
    Register("Icon Description", RunForm<frmUIIconDescription>);
    Register("RSS Feed", RunForm<frmUIRssFeed>);
    Register("Place Index", RunForm<frmUIPlaceIndex>);
    Register("Exhibit Gallery", RunForm<frmUIExhibitGallery>);
    Register("SubPage", RunForm<frmUISubPage>);
    Register("Heading", RunForm<frmUIHeading>);
    Register("Text", RunForm<frmUIText>);
    Register("Custom Index", RunForm<frmUICustomIndex>);
    Register("Chart", "Timeline", RunForm<frmUITimeline>);
    Register("Icon Flag", RunForm<frmUIFlagIcon>);
    // Register replaces an earlier entry with the same key, so for a subtype that this list shares
    // with a line below, the later line wins; one shared with "Timeline" above would go to
    // frmUICharts.
    for (const CChartDialogModel::Kind& chart : CChartDialogModel::Kinds())
        Register("Chart", chart.Subtype, RunForm<frmUICharts>);
    Register("Chart", "Relationship", RunForm<frmUIChartRelationship>);
    Register("Image Gallery", RunForm<frmUIImageGallery>);
    Register("Web Font", RunForm<frmUWebFont>);
    Register("Picture", RunForm<frmUIPicture>);
    Register("SlideShow", RunForm<frmUISlideShow>);
    Register("Chart", "VCF", RunForm<frmUIChartVCF>);
    Register("Calendar", RunForm<frmUICalendar>);
    Register("DNA", RunForm<frmUIDna>);
    Register("Map", RunForm<frmUIMap>);
}

void ItemDialogs::Register(const std::string& t, Dialog dialog) {
    m_byType[t] = std::move(dialog);
}

void ItemDialogs::Register(const std::string& t, const std::string& st, Dialog dialog) {
    m_bySubtype[{t, st}] = std::move(dialog);
}

// False does not mean the item has no dialog: RunItemDialog then turns to the object's own.
bool ItemDialogs::Has(const std::string& t, const std::string& st) const {
    return Find(t, st) != nullptr;
}

// The pointer refers into one of the maps, whose entries stay in place when others are added; null
// means that no dialog is registered.
const ItemDialogs::Dialog* ItemDialogs::Find(const std::string& t, const std::string& st) const {
    // The pair is tried before the type alone. "Link" with "Locked" has no pair and gets the
    // "Link" dialog, while RegisterProgramDialogs enters "Chart" only by pair, so a chart with an
    // unlisted subtype finds nothing there.
    if (auto exact = m_bySubtype.find({t, st}); exact != m_bySubtype.end())
        return &exact->second;
    if (auto any = m_byType.find(t); any != m_byType.end())
        return &any->second;
    return nullptr;
}

int32_t ItemDialogs::RunItemDialog(IUserItem& object, XmlNode item) {
    // A missing attribute reads as an empty string, so an item without "st" can still match by its
    // type.
    const Dialog* dialog =
        Find(item.Attribute("t").value_or(""), item.Attribute("st").value_or(""));
    return dialog ? (*dialog)(item, m_context, m_owner) : object.ShowDialog(item);
}

CQVUserItemEditor::DialogRunner ItemDialogs::Runner() {
    // The lambda keeps a pointer to this object, not a copy, so it also sees dialogs registered
    // and context changes made after it was handed out.
    return [this](IUserItem& object, XmlNode item) { return RunItemDialog(object, item); };
}
