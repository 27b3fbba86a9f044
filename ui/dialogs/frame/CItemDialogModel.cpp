/*
 * Carries an item's values from its XML element into a dialog's fields and back. Loading
 * classifies the item as new or existing and nested or top-level, prepares the choice lists, and
 * lets the derived class read its values through the helpers here. It then runs the derived
 * class's SaveItem into a scratch document and keeps the result as a baseline. OK runs SaveItem
 * again and compares both results by element name, so a default assumed while loading is not taken
 * for an edit. Only differing values are merged into the item, and elements the dialog does not
 * know keep their place.
 */
#include "ui/dialogs/frame/CItemDialogModel.h"

#include "ui/model/DialogControls.h"

#include <algorithm>
#include <optional>

namespace {

// Bounds the split lists: text after the 512th entry is dropped.
constexpr std::size_t MaxChoices = 512;

} // namespace

CItemDialogModel::CItemDialogModel(const ItemDialogContext& context) : m_context(context) {
    m_imageChoices = SplitChoices(m_context.GraphicChoices ? m_context.GraphicChoices() : "none");
    if (m_imageChoices.empty())
        m_imageChoices.push_back("none");
    m_frame.Image = m_imageChoices.front();
}

// The order matters: type, subtype and the menu and page lists are ready before SetupMode and
// LoadItem run, and the baseline is taken only after all values are loaded.
void CItemDialogModel::SetItem(XmlNode item) {
    m_item = item;
    if (!m_item)
        return;
    const XmlNode parent = item.Parent();
    // An item that hangs under no other element counts as new. Its baseline stays empty, which
    // makes WriteChanges treat every written value as changed.
    m_new = !parent || parent.NodeType() == XmlNode::DocumentNode;
    // A missing marker reads as "0", so an item is nested unless the marker holds some other text.
    m_nested = Text(item, RootItemElement, "0") == "0";
    m_type = item.Attribute("t").value_or("");
    m_subType = item.Attribute("st").value_or("");
    m_menuChoices = SplitChoices(m_nested ? NestedMenuChoices : TopMenuChoices);
    // Preselects the entry for an item without a stored menu; LoadMenu may replace it later. The
    // entry numbers must lie within the list chosen just above, as the index is not checked.
    m_frame.Menu =
        m_menuChoices[static_cast<std::size_t>(m_nested ? NestedMenuEntry() : TopMenuEntry())];
    if (HasPageProperties())
        m_pageProperties.FillList(PagesHaveMainContent());
    SetupMode();
    LoadItem(item);
    if (HasPageProperties()) {
        m_pageProperties.Load(item);
        m_pageProperties.SelectFirstUsed();
    }
    // A proposed file name is the dialog's change: OK writes it.
    m_loaded = m_new ? XmlDoc() : Saved();
    // A file name that was loaded is never replaced; only an empty one gets a proposal.
    if (ProposesFileName() && m_frame.Url.empty() && m_context.ProposeName)
        m_frame.Url = m_context.ProposeName();
}

// Without an item, or while CanOK fails, nothing is written and the return code keeps its earlier
// value.
void CItemDialogModel::OK() {
    if (!m_item || !CanOK())
        return;
    WriteChanges(Saved());
    SaveSiteValues();
    m_returnCode = ReturnOK;
}

// Reports one problem at a time, the title first; an empty answer means nothing is missing.
std::string CItemDialogModel::Missing() const {
    if (IsBlank(m_frame.Title))
        return "Enter a title.";
    if (HasItemClass() && IsPageItem() && IsBlank(m_frame.Url))
        return "Enter a file name for the page.";
    return {};
}

// The result is negative when the list does not hold the value; callers test for that before they
// index.
int32_t CItemDialogModel::ChoiceIndex(const std::vector<std::string>& choices,
                                      const std::string& value) {
    return DialogControls::FindExact(choices, value);
}

// The list is split once, on the first call, and the reference stays valid from then on.
const std::vector<std::string>& CItemDialogModel::ClearList() {
    static const std::vector<std::string> clears = SplitChoices(ClearChoices);
    return clears;
}

// Splits at "||" and keeps empty entries: "a||b" gives "a" and "b", "a||" gives "a" and an empty
// entry, and an empty text gives one empty entry.
std::vector<std::string> CItemDialogModel::SplitChoices(std::string_view list) {
    std::vector<std::string> entries;
    while (entries.size() < MaxChoices) {
        const std::size_t separator = list.find("||");
        entries.emplace_back(list.substr(0, separator));
        if (separator == std::string_view::npos)
            break;
        list.remove_prefix(separator + 2);
    }
    return entries;
}

// An empty text is blank too, since all_of holds for an empty range.
bool CItemDialogModel::IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string CItemDialogModel::FileNameOf(const std::string& typed) {
    const auto kept = DialogControls::ForceIdentifier({typed, 0, 0});
    return kept ? kept->Text : typed;
}

// Puts a carriage return before each line feed that lacks one: "a\nb\r\nc" becomes "a\r\nb\r\nc".
// Existing pairs stay as they are, so a second pass changes nothing.
std::string CItemDialogModel::CrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))
            result += '\r';
        result += text[at];
    }
    return result;
}

// The fallback stands in for a missing element only; an element that is present but empty gives
// its own empty text.
std::string CItemDialogModel::Text(XmlNode item, std::string_view name,
                                   const std::string& fallback) {
    const XmlNode child = item.FirstChildElement(name);
    return child ? child.Text() : fallback;
}

bool CItemDialogModel::Has(XmlNode item, std::string_view name) {
    return static_cast<bool>(item.FirstChildElement(name));
}

// A stored text the list does not offer is passed through, so that saving does not lose it.
std::string CItemDialogModel::ChoiceValue(const std::vector<std::string>& list,
                                          const std::string& stored) {
    const int32_t index = ChoiceIndex(list, stored);
    return index >= 0 ? list[static_cast<std::size_t>(index)] : stored;
}

// For an absent element, a new item gets the starting value and an existing one the assumed value.
std::string CItemDialogModel::Stored(XmlNode item, std::string_view name,
                                     const std::string& starting,
                                     const std::string& assumed) const {
    return Text(item, name, m_new ? starting : assumed);
}

// A value whose parent option is off is still written if the item already holds it, so switching
// the parent off does not delete it. This relies on m_item keeping its stored children until
// WriteChanges rebuilds them.
bool CItemDialogModel::WritesDependent(bool parentOn, std::string_view name) const {
    return parentOn || Has(m_item, name);
}

// Only "1" counts as ticked here, whereas LoadCheck takes everything but "0" as ticked; an empty
// element therefore reads differently in the two.
bool CItemDialogModel::StoredCheck(XmlNode item, std::string_view name, bool starting) const {
    if (!Has(item, name))
        return m_new && starting;
    return Text(item, name) == "1";
}

// Without the element the value keeps what the caller preset; LoadCheck does the same.
void CItemDialogModel::LoadChoice(XmlNode item, std::string_view name,
                                  const std::vector<std::string>& list, std::string& value) {
    if (!Has(item, name))
        return;
    value = ChoiceValue(list, Text(item, name));
}

void CItemDialogModel::LoadCheck(XmlNode item, std::string_view name, bool& value) {
    if (Has(item, name))
        value = Text(item, name) != "0";
}

void CItemDialogModel::AddElement(XmlNode item, const std::string& name, const std::string& text) {
    item.AddElement(name, text);
}

// A new item without a menu keeps the entry SetItem preselected, while an existing one shows
// "None".
void CItemDialogModel::LoadMenu(XmlNode item) {
    if (Has(item, "menu"))
        m_frame.Menu = ChoiceValue(m_menuChoices, Text(item, "menu"));
    else if (!m_new)
        m_frame.Menu = "None";
}

// A missing and an empty element are treated alike: the image already set stays.
void CItemDialogModel::LoadImage(XmlNode item) {
    const std::string value = Text(item, "image");
    if (value.empty())
        return;
    const int32_t index = ChoiceIndex(m_imageChoices, value);
    m_frame.Image = index >= 0 ? m_imageChoices[static_cast<std::size_t>(index)] : value;
}

XmlDoc CItemDialogModel::Saved() const {
    // A copy of the item keeps its attributes; its children are the dialog's to write.
    XmlDoc saved = XmlDoc::WithRoot("saved");
    XmlNode copy = saved.Root().AppendCopy(m_item);
    for (XmlNode child : copy.Children())
        copy.RemoveChild(child);
    SaveItem(copy);
    return saved;
}

namespace {

// All elements of one name with their markup, in matching order; the markup is what gets compared.
struct WrittenValue {
    std::string Name;
    std::vector<XmlNode> Elements;
    std::vector<std::string> Markup;
};

// The elements SaveItem wrote, grouped by name in the order it first wrote each name.
std::vector<WrittenValue> WrittenValues(XmlNode saved) {
    std::vector<WrittenValue> values;
    for (XmlNode child = saved.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const std::string name = child.Name();
        auto value = std::find_if(values.begin(), values.end(),
                                  [&name](const WrittenValue& v) { return v.Name == name; });
        if (value == values.end())
            value = values.insert(values.end(), WrittenValue{name, {}, {}});
        value->Elements.push_back(child);
        value->Markup.push_back(XmlDoc::OuterXml(child));
    }
    return values;
}

const WrittenValue* Find(const std::vector<WrittenValue>& values, const std::string& name) {
    for (const WrittenValue& value : values)
        if (value.Name == name)
            return &value;
    return nullptr;
}

bool IsElementNamed(XmlNode node, const std::string& name) {
    return node.NodeType() == XmlNode::ElementNode && node.Name() == name;
}

} // namespace

// The item's children are rebuilt only when a value changed: a changed value's elements take
// the place of its stored ones, a value the item did not hold goes after the stored value
// the dialog writes before it (else before the first it writes after it, else before the
// item's sub items), and "root-item" goes.
void CItemDialogModel::WriteChanges(const XmlDoc& saved) {
    const XmlNode savedItem = saved.Root().FirstChildElement();
    const std::vector<WrittenValue> now = WrittenValues(savedItem);
    const std::vector<WrittenValue> before =
        m_loaded.IsEmpty() ? std::vector<WrittenValue>()
                           : WrittenValues(m_loaded.Root().FirstChildElement());

    // The names whose elements change, in the order the dialog writes them.
    std::vector<std::string> changed;
    // Compares the whole markup lists, so a changed count, order or attribute of same-named
    // elements counts as a difference too.
    auto differs = [&](const std::string& name) {
        const WrittenValue* a = Find(now, name);
        const WrittenValue* b = Find(before, name);
        const std::vector<std::string> none;
        return m_loaded.IsEmpty() || (a ? a->Markup : none) != (b ? b->Markup : none);
    };
    for (const WrittenValue& value : now)
        if (differs(value.Name))
            changed.push_back(value.Name);
    // Names that are no longer written join the list so that their stored elements are dropped
    // below.
    for (const WrittenValue& value : before)
        if (!Find(now, value.Name) && differs(value.Name))
            changed.push_back(value.Name);

    // A dialog may change the subtype (a custom index its kind).
    const XmlNode loadedItem = m_loaded.IsEmpty() ? XmlNode() : m_loaded.Root().FirstChildElement();
    // An attribute is set only if SaveItem changed it against the baseline and the item does not
    // already have that value.
    for (const char* name : {"t", "st"}) {
        const std::optional<std::string> value = savedItem.Attribute(name);
        if (value && (!loadedItem || value != loadedItem.Attribute(name)) &&
            value != m_item.Attribute(name))
            m_item.SetAttribute(name, *value);
    }
    // With no changed value the children are left untouched, apart from the marker.
    if (changed.empty()) {
        while (XmlNode marker = m_item.FirstChildElement(RootItemElement))
            m_item.RemoveChild(marker);
        return;
    }

    // The new list of children: stored nodes and written elements.
    std::vector<XmlNode> children;
    std::vector<std::string> placed;
    for (XmlNode child : m_item.Children()) {
        if (IsElementNamed(child, RootItemElement))
            continue;
        // Text and comment nodes get an empty name and so stay where they are.
        const std::string name = child.NodeType() == XmlNode::ElementNode ? child.Name() : "";
        if (name.empty() || std::find(changed.begin(), changed.end(), name) == changed.end()) {
            children.push_back(child);
            continue;
        }
        // The first stored element of a changed name marks the place for all its new elements;
        // later ones of that name are dropped.
        if (std::find(placed.begin(), placed.end(), name) != placed.end())
            continue;
        placed.push_back(name);
        if (const WrittenValue* value = Find(now, name))
            children.insert(children.end(), value->Elements.begin(), value->Elements.end());
    }
    // The position in the dialog's writing order, or -1 for a name the dialog does not write.
    auto order = [&now](const std::string& name) {
        for (std::size_t at = 0; at < now.size(); ++at)
            if (now[at].Name == name)
                return static_cast<std::ptrdiff_t>(at);
        return std::ptrdiff_t{-1};
    };
    for (const std::string& name : changed) {
        const WrittenValue* value = Find(now, name);
        if (!value || std::find(placed.begin(), placed.end(), name) != placed.end())
            continue;
        placed.push_back(name);
        const std::ptrdiff_t rank = order(name);
        std::ptrdiff_t at = -1;
        // The last match wins. If the dialog writes title, menu, image and the item holds title,
        // x, image, a new menu has rank 1: title (rank 0) sets the place to 1, x (-1) and image
        // (2) do not move it, and the result is title, menu, x, image.
        for (std::size_t i = 0; i < children.size(); ++i) {
            const XmlNode node = children[i];
            if (node.NodeType() != XmlNode::ElementNode)
                continue;
            const std::ptrdiff_t other = order(node.Name());
            if (other >= 0 && other < rank)
                at = static_cast<std::ptrdiff_t>(i) + 1;
        }
        if (at < 0)
            for (std::size_t i = 0; i < children.size() && at < 0; ++i)
                if (children[i].NodeType() == XmlNode::ElementNode &&
                    (order(children[i].Name()) > rank || children[i].Name() == "item"))
                    at = static_cast<std::ptrdiff_t>(i);
        if (at < 0)
            at = static_cast<std::ptrdiff_t>(children.size());
        children.insert(children.begin() + at, value->Elements.begin(), value->Elements.end());
    }

    // Copies in the new order, then the old nodes go.
    const std::vector<XmlNode> old = m_item.Children();
    // The list mixes the item's own nodes with nodes of the scratch document, hence copies. The
    // old children were noted before this loop; noted afterwards, they would include the copies
    // and the removal would empty the item.
    for (XmlNode node : children)
        m_item.AppendCopy(node);
    for (XmlNode node : old)
        m_item.RemoveChild(node);
}
