/*
 * Writes one page of person-entry XML as HTML by walking its elements and sending markup to an
 * HtmlWriter. Matches tells by two hashes whether this code may stand in for the style sheets, and
 * both Transform overloads build a fresh PageWriter, so output and loaded strings belong to one
 * page. PageWriter is a template over the node type, which lets a parsed document and a built tree
 * take the same path. Its constructor loads the site's strings first; Page then writes either the
 * style rules or the ppe entries, each passing through EntryParts to the writers of its parts.
 * Output order is simply call order, so each StartElement needs its EndElement at the right place.
 */
#include "templating/CQVStandardEntryFormat.h"

#include "platform/xml/HtmlWriter.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlTree.h"

#include <cstdlib>
#include <optional>

namespace {

// The shipped Standard.xsl and includes/common.xsl. Changing either file changes its
// fingerprint, and the format then runs as XSLT until this code and the value follow it.
constexpr uint64_t StandardFormatFingerprint = 0x364e9a5bcb13cee7ull;
constexpr uint64_t CommonFormatFingerprint = 0x3a9b2ebe85915661ull;

// These are the four characters XML counts as white space. A no-break space is not among them, so
// a text holding only that counts as content.
constexpr std::string_view Whitespace = " \t\r\n";

// XPath's normalize-space(text) != ''.
bool HasContent(std::string_view text) {
    return text.find_first_not_of(Whitespace) != std::string_view::npos;
}

// A missing attribute and an empty one both give an empty string. Callers that must tell them
// apart, such as Section and FootnoteId, ask the node for the attribute itself.
template <typename Node>
std::string Attr(Node node, std::string_view name) {
    return node.Attribute(name).value_or(std::string());
}

template <typename Node>
bool AttrIs(Node node, std::string_view name, std::string_view value) {
    return node.AttributeIs(name, value);
}

// A null node gives an empty string, so an optional child can be passed on without a test.
template <typename Node>
std::string Str(Node node) {
    return node ? node.Text() : std::string();
}

// Child elements of one name, in document order.
template <typename Node, typename Visit>
void ForEachChild(Node node, std::string_view name, Visit visit) {
    for (Node child = node.FirstChildElement(name); child; child = child.NextSiblingElement(name))
        visit(child);
}

// The first child v[@t=type].
template <typename Node>
Node Value(Node node, std::string_view type) {
    for (Node v = node.FirstChildElement("v"); v; v = v.NextSiblingElement("v"))
        if (AttrIs(v, "t", type))
            return v;
    return {};
}

// v[@t=type] != '': some such value is not empty.
template <typename Node>
bool ValueNotEmpty(Node node, std::string_view type) {
    // The test covers all values of the type, while Value returns the first one. With two labels,
    // the first empty and the second "Born", this is true although Value gives the empty one.
    for (Node v = node.FirstChildElement("v"); v; v = v.NextSiblingElement("v"))
        if (AttrIs(v, "t", type) && !v.Text().empty())
            return true;
    return false;
}

// The first name/child element below any of the node's first-level "first" elements, in
// document order (the XPath first/second).
template <typename Node>
Node FirstBelow(Node node, std::string_view first, std::string_view second) {
    // An outer element without the inner one is passed over: if the first pref has no n and the
    // second has one, the n of the second is returned.
    for (Node outer = node.FirstChildElement(first); outer; outer = outer.NextSiblingElement(first))
        if (Node inner = outer.FirstChildElement(second))
            return inner;
    return {};
}

template <typename Node>
bool IsTextNode(Node node) {
    // 3 and 4 are the DOM's node type numbers for text and CDATA sections.
    return node.NodeType() == 3 || node.NodeType() == 4;
}

// The id of the first pref child that has one (pref/@id).
template <typename Node>
std::string FirstPrefId(Node owner) {
    // An id that is present but empty also ends the search, and the result is then empty even if a
    // later pref has an id.
    for (Node pref = owner.FirstChildElement("pref"); pref; pref = pref.NextSiblingElement("pref"))
        if (std::optional<std::string> id = pref.Attribute("id"))
            return *id;
    return {};
}

// The 64-bit FNV-1a hash the shipped files are recognised by.
uint64_t Fingerprint(std::string_view text) {
    // The start value and the multiplier below are the standard FNV constants for 64 bits. The
    // multiplication is meant to wrap modulo 2^64, which unsigned arithmetic guarantees.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Without the cast a byte such as 0xE9 would be sign-extended where char is signed, which
        // would flip the upper bits of the hash and make it depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// XPath number(text) = 1.
bool NumberIsOne(const std::string& text) {
    const std::size_t start = text.find_first_not_of(Whitespace);
    if (start == std::string::npos)
        return false;
    const std::size_t end = text.find_last_not_of(Whitespace);
    const std::string trimmed = text.substr(start, end + 1 - start);
    // strtod accepts more than XPath does, such as "1e0", "0x1", "+1" or "inf". XPath turns these
    // into NaN, which is not equal to 1, so they are refused here before the conversion.
    if (trimmed.find_first_not_of("0123456789.-") != std::string::npos)
        return false;
    char* stop = nullptr;
    const double value = std::strtod(trimmed.c_str(), &stop);
    // The whole text must have been used: "1.0" and "01" count as one, while "1-" or "1.0.0" stop
    // strtod early and do not.
    return stop == trimmed.c_str() + trimmed.size() && value == 1.0;
}

// One page written the way the style sheets write it; the member functions are their
// templates, named alike.
template <typename Node>
class PageWriter {
public:
    // Both functions are looked up before LoadStrings runs, because it calls them. Either pointer
    // stays null when there is no site or the site lacks the function, and the fallback words then
    // apply.
    PageWriter(Node page, const XsltExtensions* site)
        : m_page(page), m_getValue(SiteFunction(site, "GetValue")),
          m_getHeadingFormat(SiteFunction(site, "GetHeadingFormat")) {
        LoadStrings();
    }

    std::string Page(const std::string& styleRules) {
        // A page with a styles element gives the style element alone; its ppe children, if there
        // are any, are not visited.
        if (m_page.FirstChildElement("styles")) {
            m_out.StartElement("style");
            m_out.Raw(styleRules);
            m_out.EndElement();
        } else {
            ForEachChild(m_page, "ppe", [&](Node ppe) { Entry(ppe); });
        }
        // The HTML output ends a document that has content with a line break.
        std::string html = m_out.TakeResult();
        if (!html.empty())
            html += '\n';
        return html;
    }

private:
    // A "urn:site" function when the transformation has it (function-available()).
    static const XsltFunction* SiteFunction(const XsltExtensions* site, const char* name) {
        return site ? site->Find("urn:site", name) : nullptr;
    }

    // Gives empty text when there is no GetValue function, which SiteString then replaces by its
    // fallback.
    std::string SiteValue(const std::string& name) const {
        if (m_getValue == nullptr)
            return {};
        const XsltValue argument = name;
        return XsltText((*m_getValue)(std::span<const XsltValue>(&argument, 1)));
    }

    std::string Word(std::string_view name, std::string_view fallback) const {
        for (Node words = m_page.FirstChildElement("qv-words"); words;
             words = words.NextSiblingElement("qv-words")) {
            for (Node word = words.FirstChildElement(); word; word = word.NextSiblingElement()) {
                // The first element with this local name decides. If its text is blank the
                // fallback is returned at once, and later elements of the same name are not tried.
                if (LocalName(word) == name)
                    return HasContent(word.Text()) ? word.Text() : std::string(fallback);
            }
        }
        return std::string(fallback);
    }

    static std::string LocalName(Node node) {
        std::string name = node.Name();
        // The namespace prefix is cut off, so "x:and" and "and" name the same word.
        const std::size_t colon = name.find(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }

    std::string SiteString(const std::string& name, std::string fallback) const {
        std::string value = SiteValue(name);
        return HasContent(value) ? value : fallback;
    }

    void LoadStrings() {
        // Without GetHeadingFormat the flag keeps its default of false, and families get the
        // numbered heading.
        if (m_getHeadingFormat)
            m_headingIsOne = NumberIsOne(XsltText((*m_getHeadingFormat)({})));
        // This string has no fallback, unlike the ones below: Fex writes it into an attribute just
        // as the site gives it, empty or not.
        m_parentsText = SiteValue("People Strings.Parents");
        // The site's own string comes first, then the word given in the page's qv-words, then the
        // English word. A string of white space counts as missing at the first two steps.
        m_childrenText = SiteString("People Strings.Children", Word("children", "Children"));
        m_familyText = SiteString("People Strings.Family", Word("family", "Family"));
        m_fexButtonText = SiteString("Family Explorer Strings.Button Text", "Family");
        m_dpButtonText = SiteString("Interactive Pedigree Strings.Button Text", "Pedigree");
    }

    // The text of these values is itself HTML, so it goes out through Raw. Plain words such as
    // labels and roles go through Text instead. A null node writes nothing.
    void Html(Node value) { m_out.Raw(Str(value)); }

    // Leaves the element open, so the caller can still add attributes before the first content and
    // has to call EndElement afterwards.
    void Open(std::string_view element, std::string cssClass) {
        m_out.StartElement(element);
        m_out.Attribute("class", std::move(cssClass));
    }

    void TextElement(std::string_view element, std::string cssClass, std::string_view text) {
        Open(element, std::move(cssClass));
        m_out.Text(text);
        m_out.EndElement();
    }

    void Span(const char* cssClass, Node html) {
        Open("span", cssClass);
        Html(html);
        m_out.EndElement();
    }

    void Entry(Node ppe) {
        Open("article", "ppe");
        // The id is "i" followed by the first person id, so a pref with id 12 gives "i12".
        m_out.Attribute("id", "i" + FirstPrefId(ppe));
        EntryParts(ppe);
        m_out.EndElement();
    }

    void EntryParts(Node ppe) {
        // An entry with s children sets its own layout: only the listed sections are written, in
        // their order. Without them the fixed order below applies.
        if (ppe.FirstChildElement("s")) {
            ForEachChild(ppe, "s", [&](Node s) { Section(s, ppe); });
            return;
        }
        SubjectName(ppe);
        SubjectLine(ppe);
        Exhibits(ppe);
        Parents(ppe);
        ForEachChild(ppe, "tag-groups", [&](Node groups) {
            ForEachChild(groups, "tag-group", [&](Node group) { TagGroup(group); });
        });
        ForEachChild(ppe, "family", [&](Node family) { Family(family); });
        // Both kinds of button are handled in one walk so that they keep their document order. Two
        // separate loops would put every fex before every dp.
        for (Node child = ppe.FirstChildElement(); child; child = child.NextSiblingElement()) {
            if (child.IsElement("fex"))
                Fex(child);
            else if (child.IsElement("dp"))
                Dp(child);
        }
        Citations(ppe);
    }

    void Section(Node s, Node ppe) {
        // A section without a type, or with one not listed here, writes nothing. The types lit,
        // clr and flg carry their own content, while the others mark the place where parts of the
        // entry itself are written.
        const std::optional<std::string> type = s.Attribute("t");
        if (!type)
            return;
        const std::string& t = *type;
        if (t == "sn")
            SubjectName(ppe);
        else if (t == "ls")
            SubjectLine(ppe);
        else if (t == "pe")
            Exhibits(ppe);
        else if (t == "ps")
            Parents(ppe);
        else if (t == "tg")
            TagGroupSection(s, ppe);
        else if (t == "fs")
            ForEachChild(ppe, "family", [&](Node family) { Family(family); });
        else if (t == "fex")
            ForEachChild(ppe, "fex", [&](Node fex) { Fex(fex); });
        else if (t == "dp")
            ForEachChild(ppe, "dp", [&](Node dp) { Dp(dp); });
        else if (t == "cs")
            Citations(ppe);
        else if (t == "lit" || t == "clr")
            Html(s);
        else if (t == "flg")
            FieldsGroup(s);
    }

    void TagGroupSection(Node s, Node ppe) {
        const std::optional<std::string> ref = s.Attribute("ref");
        if (!ref)
            return;
        // The person's exhibits are written in front of this group only if the entry has no pe
        // section of its own, since they would otherwise appear twice, and if the tag-groups
        // element whose id is ref has pe="1".
        bool personExhibitsPlaced = false;
        ForEachChild(ppe, "s", [&](Node other) {
            personExhibitsPlaced = personExhibitsPlaced || AttrIs(other, "t", "pe");
        });
        bool carriesExhibits = false;
        ForEachChild(ppe, "tag-groups", [&](Node groups) {
            carriesExhibits =
                carriesExhibits || (AttrIs(groups, "pe", "1") && AttrIs(groups, "id", *ref));
        });
        if (!personExhibitsPlaced && carriesExhibits)
            Exhibits(ppe);
        // Here ref is compared with the gid of the single groups, not with the id of their
        // container, so matching groups are taken from every tag-groups element of the entry.
        ForEachChild(ppe, "tag-groups", [&](Node groups) {
            ForEachChild(groups, "tag-group", [&](Node group) {
                if (AttrIs(group, "gid", *ref))
                    TagGroup(group);
            });
        });
    }

    void FieldsGroup(Node s) {
        Open("div", "qv-fields");
        for (Node child = s.FirstChildElement(); child; child = child.NextSiblingElement()) {
            if (child.IsElement("field"))
                Field(child);
            else if (child.IsElement("list"))
                List(child);
        }
        m_out.EndElement();
    }

    void Field(Node field) {
        Open("p", "qv-field qv-" + Attr(field, "t"));
        // The label and its colon depend on the element being there, not on its text. List
        // differs: it writes its heading only for a label with text.
        if (Node label = Value(field, "label")) {
            TextElement("span", "qv-label", label.Text());
            m_out.Text(": ");
        }
        const Node date = Value(field, "date");
        const Node memo = Value(field, "memo");
        m_out.Text(Str(date));
        // The space separates the two values, so it is written only when both elements exist.
        if (date && memo)
            m_out.Text(" ");
        Html(memo);
        m_out.EndElement();
    }

    void List(Node list) {
        Open("div", "qv-list qv-" + Attr(list, "t"));
        if (ValueNotEmpty(list, "label")) {
            TextElement("h3", "qv-label", Str(Value(list, "label")));
        }
        m_out.StartElement("ul");
        ForEachChild(list, "item", [&](Node item) {
            m_out.StartElement("li");
            // The link depends on the attribute being there; a target without an href is ignored.
            if (const std::optional<std::string> href = item.Attribute("href")) {
                m_out.StartElement("a");
                m_out.Attribute("href", *href);
                if (const std::optional<std::string> target = item.Attribute("target"))
                    m_out.Attribute("target", *target);
                Html(item);
                m_out.EndElement();
            } else {
                Html(item);
            }
            m_out.EndElement();
        });
        m_out.EndElement();
        m_out.EndElement();
    }

    void SubjectName(Node ppe) {
        m_out.StartElement("h2");
        SubjectHeading(ppe);
        m_out.EndElement();
    }

    void SubjectHeading(Node ppe) {
        FlagIcons(ppe, "b");
        Html(FirstBelow(ppe, "pref", "n"));
        ForEachChild(ppe, "pref",
                     [&](Node pref) { ForEachChild(pref, "cref", [&](Node c) { Cref(c); }); });
        FlagIcons(ppe, "a");
        const Node lifespan = ppe.FirstChildElement("lifespan");
        // The lifespan is written once at most. Without sections it stands here; with both sn and
        // ls sections it also stands here; with ls but no sn, SubjectLine writes it; with sn alone
        // it is left out. The test in SubjectLine must stay the counterpart of this one.
        if (lifespan && (!ppe.FirstChildElement("s") || HasSection(ppe, "ls"))) {
            m_out.Text(" ");
            Span("qv-lifespan", lifespan);
        }
    }

    static bool HasSection(Node ppe, std::string_view type) {
        for (Node s = ppe.FirstChildElement("s"); s; s = s.NextSiblingElement("s"))
            if (AttrIs(s, "t", type))
                return true;
        return false;
    }

    // The flag icons of every pref child of owner at one location.
    void FlagIcons(Node owner, std::string_view loc) {
        ForEachChild(owner, "pref", [&](Node pref) { PrefFlagIcons(pref, loc); });
    }

    void PrefFlagIcons(Node pref, std::string_view loc) {
        ForEachChild(pref, "flagicon", [&](Node icon) {
            if (!AttrIs(icon, "loc", loc))
                return;
            // The space goes on the side that faces the name: before an icon at "a", which follows
            // the name, and after an icon at "b", which precedes it.
            if (loc == "a")
                m_out.Text(" ");
            Span("qv-flag", icon);
            if (loc == "b")
                m_out.Text(" ");
        });
    }

    // qv-person for the pref elements given by visit (the children "pref" of owner, or one).
    template <typename Prefs>
    void Person(Prefs prefs) {
        // prefs is a function that applies a visitor to each pref of the person. It is run three
        // times, for the icons before the name, for the parts, and for the icons after it, so it
        // must give the same elements on each run.
        prefs([&](Node pref) { PrefFlagIcons(pref, "b"); });
        Node href, name, role, children;
        prefs([&](Node pref) {
            // Each part is taken from the first pref that has it, independently of the others, so
            // the link may come from one pref and the name from another. Several prefs still make
            // one person.
            href = href ? href : pref.FirstChildElement("href");
            name = name ? name : pref.FirstChildElement("n");
            role = role ? role : pref.FirstChildElement("role");
            children = children ? children : pref.FirstChildElement("children");
        });
        if (href) {
            m_out.StartElement("a");
            m_out.Attribute("href", href.Text());
            Html(name);
            m_out.EndElement();
        } else {
            Html(name);
        }
        if (role) {
            m_out.Text(" (");
            m_out.Text(role.Text());
            m_out.Text(")");
        }
        prefs([&](Node pref) { PrefFlagIcons(pref, "a"); });
        // The marker itself is hidden from screen readers with aria-hidden, and the qv-sr span
        // beside it says the same in words.
        if (children) {
            m_out.Text(" ");
            Open("span", "qv-children");
            m_out.StartElement("span");
            m_out.Attribute("aria-hidden", "true");
            m_out.Text(children.Text());
            m_out.EndElement();
            Open("span", "qv-sr");
            m_out.Text("(");
            m_out.Text(Word("has-children", "has children"));
            m_out.Text(")");
            m_out.EndElement();
            m_out.EndElement();
        }
    }

    void PersonOf(Node owner) {
        Person([&](auto visit) { ForEachChild(owner, "pref", visit); });
    }

    void Relative(Node relative) {
        PersonOf(relative);
        if (Node lifespan = relative.FirstChildElement("lifespan")) {
            m_out.Text(" ");
            Span("qv-lifespan", lifespan);
        }
        ForEachChild(relative, "cref", [&](Node c) { Cref(c); });
        if (Node memo = Value(relative, "memo")) {
            m_out.Text(" ");
            Span("qv-memo", memo);
        }
    }

    // Cref builds its link and Citations its anchor from this one method, so the two always agree.
    // With p="3" and n="2" the id is "c3.2"; without p it is "c2".
    static std::string FootnoteId(Node cite) {
        std::string id = "c";
        if (const std::optional<std::string> p = cite.Attribute("p"))
            id += *p + ".";
        return id + Attr(cite, "n");
    }

    void Cref(Node cref) {
        Open("sup", "qv-cref");
        m_out.StartElement("a");
        m_out.Attribute("href", "#" + FootnoteId(cref));
        m_out.Text(Attr(cref, "n"));
        m_out.EndElement();
        m_out.EndElement();
    }

    void Citations(Node owner) {
        // Returning here avoids an empty list element; Exhibits and Parents do the same.
        if (!owner.FirstChildElement("cit"))
            return;
        Open("ol", "qv-citations");
        ForEachChild(owner, "cit", [&](Node cit) {
            m_out.StartElement("li");
            m_out.Attribute("id", FootnoteId(cit));
            for (Node child = cit.FirstChild(); child; child = child.NextSibling()) {
                // Only the first text child is the note, and it is taken even if it is blank.
                // Child elements before it are skipped, and the exhibits follow after it.
                if (IsTextNode(child)) {
                    Html(child);
                    break;
                }
            }
            Exhibits(cit);
            m_out.EndElement();
        });
        m_out.EndElement();
    }

    void Exhibits(Node owner) {
        if (!owner.FirstChildElement("exhibit"))
            return;
        Open("div", "qv-exhibits");
        ForEachChild(owner, "exhibit", [&](Node exhibit) { Exhibit(exhibit); });
        m_out.EndElement();
    }

    void Exhibit(Node exhibit) {
        Open("div", "qv-exhibit qv-" + Attr(exhibit, "type"));
        Node markup;
        // The exhibit's own text wins if it is not blank, then its caption, then its name. The
        // first two are markup, the name is plain text.
        for (Node child = exhibit.FirstChild(); child && !markup; child = child.NextSibling())
            if (IsTextNode(child) && HasContent(child.Text()))
                markup = child;
        if (markup)
            Html(markup);
        else if (Node caption = Value(exhibit, "caption"))
            Html(caption);
        else
            m_out.Text(Str(Value(exhibit, "name")));
        m_out.EndElement();
    }

    void SubjectLine(Node ppe) {
        const Node gender = FirstBelow(ppe, "pref", "gender");
        const Node lifespan = ppe.FirstChildElement("lifespan");
        // This is the counterpart of the test in SubjectHeading: the lifespan belongs here only
        // when the entry has sections but none of them writes the name.
        const bool lifespanHere = lifespan && ppe.FirstChildElement("s") && !HasSection(ppe, "sn");
        if (!gender && !lifespanHere)
            return;
        Open("p", "qv-gender");
        m_out.Text(Str(gender));
        if (lifespanHere) {
            if (gender)
                m_out.Text(" ");
            Html(lifespan);
        }
        m_out.EndElement();
    }

    void Parents(Node ppe) {
        if (!ppe.FirstChildElement("parent"))
            return;
        Open("ul", "qv-parents");
        ForEachChild(ppe, "parent", [&](Node parent) {
            m_out.StartElement("li");
            m_out.Text(Str(Value(parent, "label")));
            if (ValueNotEmpty(parent, "label"))
                m_out.Text(": ");
            Relative(parent);
            m_out.EndElement();
        });
        m_out.EndElement();
    }

    void TagGroup(Node group) {
        const std::optional<std::string> type = group.Attribute("t");
        // A group without a type is treated like one of type "body".
        if (type && *type != "body")
            Panel(group, *type);
        else
            Story(group);
    }

    void Titles(Node group) {
        ForEachChild(group, "title", [&](Node title) {
            Open("h3", "qv-tg-title");
            Html(title);
            m_out.EndElement();
        });
    }

    void Story(Node group) {
        Open("div", "qv-story");
        Titles(group);
        TagParagraphs(group);
        m_out.EndElement();
    }

    // The tags of a body group or a family, one paragraph each.
    void TagParagraphs(Node owner) {
        ForEachChild(owner, "tag", [&](Node tag) {
            Open("p", "qv-" + Attr(tag, "t"));
            Tag(tag);
            m_out.EndElement();
        });
    }

    void Panel(Node group, const std::string& type) {
        m_out.StartElement("section");
        // A group of type "block" with gid "7" and class "wide" gets "qv-panel qv-block panel-7
        // wide". The gid is added for blocks only.
        std::string cssClass = "qv-panel qv-" + type;
        if (type == "block")
            cssClass += " panel-" + Attr(group, "gid");
        const std::string extra = Attr(group, "class");
        if (!extra.empty())
            cssClass += " " + extra;
        m_out.Attribute("class", cssClass);
        if (const std::optional<std::string> style = group.Attribute("style"))
            m_out.Attribute("style", *style);
        Titles(group);
        if (type == "narrative")
            NarrativePanel(group);
        else if (type == "list")
            ListPanel(group);
        else if (type == "table")
            TablePanel(group);
        else
            Sentences(group);
        m_out.EndElement();
    }

    void Sentences(Node group) {
        // Only the sentence is written. Tags without one leave nothing behind, and roles,
        // citations and exhibits are not shown, unlike in Tag.
        ForEachChild(group, "tag", [&](Node tag) { Html(Value(tag, "sentence")); });
    }

    void NarrativePanel(Node group) {
        if (!group.FirstChildElement("tag"))
            return;
        m_out.StartElement("p");
        // All tags run on in one paragraph here, while TagParagraphs gives each its own.
        ForEachChild(group, "tag", [&](Node tag) { Tag(tag); });
        m_out.EndElement();
    }

    void Items(Node owner) {
        m_out.StartElement("ul");
        ForEachChild(owner, "item", [&](Node item) {
            m_out.StartElement("li");
            Html(item);
            m_out.EndElement();
        });
        m_out.EndElement();
    }

    void ListPanel(Node group) {
        // A title of the group takes the place of the labels of its lists.
        const bool titled = static_cast<bool>(group.FirstChildElement("title"));
        ForEachChild(group, "list", [&](Node list) {
            if (!titled && ValueNotEmpty(list, "label")) {
                TextElement("h3", "qv-tg-title", Str(Value(list, "label")));
            }
            Items(list);
        });
        if (group.FirstChildElement("item"))
            Items(group);
        if (group.FirstChildElement("tag")) {
            // No li elements are written around the sentences, so they have to bring their own.
            m_out.StartElement("ul");
            Sentences(group);
            m_out.EndElement();
        }
    }

    void TablePanel(Node group) {
        if (!group.FirstChildElement("tag"))
            return;
        Open("div", "qv-table");
        m_out.StartElement("table");
        // The headings and the sentences go out as they stand and have to contain the table rows
        // themselves.
        Html(group.FirstChildElement("headings"));
        m_out.StartElement("tbody");
        Sentences(group);
        m_out.EndElement();
        m_out.EndElement();
        m_out.EndElement();
    }

    void Tag(Node tag) {
        if (Node role = tag.FirstChildElement("role")) {
            TextElement("span", "qv-role", role.Text());
            m_out.Text(": ");
        }
        if (ValueNotEmpty(tag, "label")) {
            TextElement("span", "qv-label", Str(Value(tag, "label")));
            m_out.Text(" ");
        }
        const Node sentence = Value(tag, "sentence");
        Html(sentence);
        // The fields are a substitute for a missing sentence element. One that is there but empty
        // still suppresses them.
        if (!sentence)
            TagFields(tag);
        ForEachChild(tag, "cref", [&](Node c) { Cref(c); });
        if (Node memo = Value(tag, "memo")) {
            m_out.Text(" ");
            Span("qv-memo", memo);
        }
        Exhibits(tag);
    }

    void TagFields(Node tag) {
        int position = 0;
        for (Node child = tag.FirstChildElement(); child; child = child.NextSiblingElement()) {
            const bool field =
                child.IsElement("v") && (AttrIs(child, "t", "date") || AttrIs(child, "t", "name") ||
                                         AttrIs(child, "t", "place"));
            const bool pref = child.IsElement("pref");
            if (!field && !pref)
                continue;
            // Only children that are written count, so the comma stands between them and not
            // before the first. A date, a skipped memo and a place give "date, place".
            if (++position > 1)
                m_out.Text(", ");
            if (pref)
                Person([&](auto visit) { visit(child); });
            else
                Html(child);
        }
    }

    void Family(Node family) {
        Node sentence;
        // The first fsh with content becomes the heading, and the partners then get paragraphs of
        // their own. Without one the heading is built from the partner's name, and only the memos
        // of the partners follow.
        ForEachChild(family, "fsh", [&](Node fsh) {
            if (!sentence && HasContent(fsh.Text()))
                sentence = fsh;
        });
        Open("section", "qv-family");
        if (sentence) {
            Open("h3", "qv-fsh");
            Html(sentence);
            m_out.EndElement();
            ForEachChild(family, "partner", [&](Node partner) {
                Open("p", "qv-partner");
                Relative(partner);
                m_out.EndElement();
            });
        } else {
            Open("h3", "qv-family-heading");
            if (m_headingIsOne)
                ChildrenOfHeading(family);
            else
                FamilyNumberHeading(family);
            m_out.EndElement();
            ForEachChild(family, "partner", [&](Node partner) {
                if (Node memo = Value(partner, "memo")) {
                    Open("p", "qv-memo");
                    Html(memo);
                    m_out.EndElement();
                }
            });
        }
        if (family.FirstChildElement("child")) {
            // The heading is left out when the family heading already begins with the words for
            // "Children of".
            if (sentence || !m_headingIsOne) {
                TextElement("h4", "qv-children-heading", m_childrenText);
            }
            Open("ol", "qv-children");
            ForEachChild(family, "child", [&](Node child) {
                m_out.StartElement("li");
                Relative(child);
                m_out.EndElement();
            });
            m_out.EndElement();
        }
        TagParagraphs(family);
        m_out.EndElement();
    }

    static Node FirstPartnerWithPerson(Node family) {
        for (Node p = family.FirstChildElement("partner"); p; p = p.NextSiblingElement("partner"))
            if (p.FirstChildElement("pref"))
                return p;
        return {};
    }

    void FamilyNumberHeading(Node family) {
        m_out.Text(m_familyText);
        m_out.Text(" ");
        int number = 1;
        // The number is the family's position among its family siblings: two before it make it 3.
        for (Node before = family.Parent().FirstChildElement("family");
             before && !(before == family); before = before.NextSiblingElement("family"))
            ++number;
        m_out.Text(std::to_string(number));
        if (Node partner = FirstPartnerWithPerson(family)) {
            m_out.Text(": ");
            PartnerName(partner);
        }
    }

    void ChildrenOfHeading(Node family) {
        m_out.Text(Word("children-of", "Children of"));
        m_out.Text(" ");
        Html(FirstBelow(family.Parent(), "pref", "n"));
        // Without a partner who has a pref, the heading ends after the subject's name.
        if (Node partner = FirstPartnerWithPerson(family)) {
            m_out.Text(" ");
            m_out.Text(Word("and", "and"));
            m_out.Text(" ");
            PartnerName(partner);
        }
    }

    // Does the same as Relative but leaves out the memo, because Family writes the memos below the
    // heading.
    void PartnerName(Node partner) {
        PersonOf(partner);
        if (Node lifespan = partner.FirstChildElement("lifespan")) {
            m_out.Text(" ");
            Span("qv-lifespan", lifespan);
        }
        ForEachChild(partner, "cref", [&](Node c) { Cref(c); });
    }

    void Fex(Node fex) {
        m_out.StartElement("button");
        m_out.Attribute("type", "button");
        m_out.Attribute("class", "qv-fex");
        m_out.Attribute("id", Attr(fex, "id"));
        m_out.Attribute("aria-expanded", "false");
        // The attribute depends on the function being there, not on the string, so it can be
        // present and empty.
        if (m_getValue)
            m_out.Attribute("data-parents", m_parentsText);
        ButtonFace(fex, "fex-icon", "fex-text", m_fexButtonText);
        m_out.EndElement();
    }

    void Dp(Node dp) {
        Open("a", "qv-dp");
        // The person is taken from the entry around the button. With ext ".htm" and person id 12
        // the link is "i-p.htm?p=12".
        m_out.Attribute("href", "i-p" + Attr(dp, "ext") + "?p=" + FirstPrefId(dp.Parent()));
        ButtonFace(dp, "dp-icon", "dp-text", m_dpButtonText);
        m_out.EndElement();
    }

    void ButtonFace(Node button, std::string_view icon, std::string_view text,
                    const std::string& siteText) {
        if (button.FirstChildElement(icon)) {
            Open("span", "qv-icon");
            m_out.Attribute("aria-hidden", "true");
            m_out.Text(" ");
            m_out.EndElement();
        }
        const std::string words = Str(button.FirstChildElement(text));
        m_out.Text(HasContent(words) ? words : siteText);
        // The name and lifespan of the person are added in a qv-sr span, so that buttons with the
        // same words can be told apart when read out. Without a name the span is left out.
        const Node entry = button.Parent();
        const Node name = FirstBelow(entry, "pref", "n");
        if (!name)
            return;
        Open("span", "qv-sr");
        m_out.Text(": ");
        Html(name);
        if (Node lifespan = entry.FirstChildElement("lifespan")) {
            m_out.Text(" ");
            Html(lifespan);
        }
        m_out.EndElement();
    }

    const Node m_page;
    // Null when the site does not offer the function. Fex also tests it to decide on an attribute.
    const XsltFunction* m_getValue;
    const XsltFunction* m_getHeadingFormat;
    HtmlWriter m_out;
    // Chooses between the "Children of" heading and the numbered one for families without an fsh
    // sentence.
    bool m_headingIsOne = false;
    std::string m_parentsText;
    std::string m_childrenText;
    std::string m_familyText;
    std::string m_fexButtonText;
    std::string m_dpButtonText;
};

} // namespace

bool CQVStandardEntryFormat::Matches(std::string_view formatText, std::string_view commonText) {
    // Both texts must match, since the output rests on both. Every byte counts, so a copy saved
    // with other line endings no longer matches.
    return Fingerprint(formatText) == StandardFormatFingerprint &&
           Fingerprint(commonText) == CommonFormatFingerprint;
}

CQVStandardEntryFormat::CQVStandardEntryFormat(std::string styleRules)
    : m_styleRules(std::move(styleRules)) {}

std::string CQVStandardEntryFormat::Transform(const XmlDocument& page,
                                              const XsltExtensions* site) const {
    return PageWriter<XmlNode>(page.Root(), site).Page(m_styleRules);
}

std::string CQVStandardEntryFormat::Transform(const XmlTree& page,
                                              const XsltExtensions* site) const {
    return PageWriter<XmlTree::Node>(page.Root(), site).Page(m_styleRules);
}
