#include "ui/dialogs/ItemDialogs.h"

#include "sitedef/IUserItem.h"
#include "ui/dialogs/frmUIChartVCF.h"
#include "ui/dialogs/frmUICustomIndex.h"
#include "ui/dialogs/frmUILink.h"
#include "ui/dialogs/frmUITimeline.h"

ItemDialogs::ItemDialogs(QWidget* owner, ItemDialogContext context)
    : m_owner(owner), m_context(std::move(context)) {
    RegisterProgramDialogs();
}

// One line per dialog.
void ItemDialogs::RegisterProgramDialogs() {
    Register("Link", RunForm<frmUILink>);
    Register("Person Link", RunForm<frmUILink>);
    Register("Pedigree Link", RunForm<frmUILink>);
    Register("Custom Index", RunForm<frmUICustomIndex>);
    Register("Chart", "Timeline", RunForm<frmUITimeline>);
    Register("Chart", "VCF", RunForm<frmUIChartVCF>);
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
