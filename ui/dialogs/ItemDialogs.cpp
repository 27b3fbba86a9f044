#include "ui/dialogs/ItemDialogs.h"

#include "sitedef/IUserItem.h"
#include "ui/dialogs/frmUIExhibitGallery.h"
#include "ui/dialogs/frmUIIconDescription.h"
#include "ui/dialogs/frmUIImageGallery.h"
#include "ui/dialogs/frmUILink.h"
#include "ui/dialogs/frmUIPicture.h"
#include "ui/dialogs/frmUIPlaceIndex.h"
#include "ui/dialogs/frmUIRssFeed.h"
#include "ui/dialogs/frmUISlideShow.h"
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
    Register("Icon Description", RunForm<frmUIIconDescription>);
    Register("RSS Feed", RunForm<frmUIRssFeed>);
    Register("Place Index", RunForm<frmUIPlaceIndex>);
    Register("Exhibit Gallery", RunForm<frmUIExhibitGallery>);
    Register("Image Gallery", RunForm<frmUIImageGallery>);
    Register("Web Font", RunForm<frmUWebFont>);
    Register("Picture", RunForm<frmUIPicture>);
    Register("SlideShow", RunForm<frmUISlideShow>);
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
