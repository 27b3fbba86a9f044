#include "ui/dialogs/ItemDialogs.h"

#include "sitedef/IUserItem.h"
#include "ui/dialogs/frmUICalendar.h"
#include "ui/dialogs/frmUIChartRelationship.h"
#include "ui/dialogs/frmUIChartVCF.h"
#include "ui/dialogs/frmUICharts.h"
#include "ui/dialogs/frmUICustomIndex.h"
#include "ui/dialogs/frmUIDna.h"
#include "ui/dialogs/frmUIExhibitGallery.h"
#include "ui/dialogs/frmUIFlagEvents.h"
#include "ui/dialogs/frmUIFlagIcon.h"
#include "ui/dialogs/frmUIHeading.h"
#include "ui/dialogs/frmUIIconDescription.h"
#include "ui/dialogs/frmUIIdLookup.h"
#include "ui/dialogs/frmUIImageGallery.h"
#include "ui/dialogs/frmUILink.h"
#include "ui/dialogs/frmUIListType.h"
#include "ui/dialogs/frmUILoP.h"
#include "ui/dialogs/frmUIMap.h"
#include "ui/dialogs/frmUIPersonSection.h"
#include "ui/dialogs/frmUIPicture.h"
#include "ui/dialogs/frmUIPlaceIndex.h"
#include "ui/dialogs/frmUIRssFeed.h"
#include "ui/dialogs/frmUISearchForm.h"
#include "ui/dialogs/frmUISlideShow.h"
#include "ui/dialogs/frmUISubPage.h"
#include "ui/dialogs/frmUITableRow.h"
#include "ui/dialogs/frmUIText.h"
#include "ui/dialogs/frmUITimeline.h"
#include "ui/dialogs/frmUTagGroups.h"
#include "ui/dialogs/frmUWebFont.h"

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

bool ItemDialogs::Has(const std::string& t, const std::string& st) const {
    return Find(t, st) != nullptr;
}

const ItemDialogs::Dialog* ItemDialogs::Find(const std::string& t, const std::string& st) const {
    if (auto exact = m_bySubtype.find({t, st}); exact != m_bySubtype.end())
        return &exact->second;
    if (auto any = m_byType.find(t); any != m_byType.end())
        return &any->second;
    return nullptr;
}

int32_t ItemDialogs::RunItemDialog(IUserItem& object, XmlNode item) {
    const Dialog* dialog =
        Find(item.Attribute("t").value_or(""), item.Attribute("st").value_or(""));
    return dialog ? (*dialog)(item, m_context, m_owner) : object.ShowDialog(item);
}

CQVUserItemEditor::DialogRunner ItemDialogs::Runner() {
    return [this](IUserItem& object, XmlNode item) { return RunItemDialog(object, item); };
}
