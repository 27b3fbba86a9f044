/*
 * Reads the web font families from the parsed list, passing over those that cannot be offered; a
 * null root gives an empty list.
 */
#include "items/CQVUWebFontList.h"

#include "sitedef/XmlDoc.h"

namespace {

XmlNode LatinSubset(XmlNode family) {
    for (XmlNode subset : XmlDoc::Children(family, "subset"))
        if (XmlDoc::Attr(subset, "name") == "latin")
            return subset;
    // The null node tells Families that the family has no latin subset and is to be skipped.
    return {};
}

} // namespace

std::vector<CQVUWebFontList::Family> CQVUWebFontList::Families(XmlNode root) {
    std::vector<Family> families;
    if (!root)
        return families;
    for (XmlNode node : XmlDoc::Children(root, "family")) {
        XmlNode latin = LatinSubset(node);
        Family family{XmlDoc::Attr(node, "name"),
                      XmlDoc::Attr(node, "code"),
                      XmlDoc::Attr(node, "alt", "serif"),
                      {}};
        if (XmlDoc::Attr(node, "source") != "Google" || !latin || family.Name.empty())
            continue;
        for (XmlNode variant : XmlDoc::Children(latin, "variant")) {
            if (family.Variants.size() == MaxVariants)
                break;
            std::string name = XmlDoc::Attr(variant, "name");
            // A variant without a name is dropped and does not count towards MaxVariants; a family
            // left with no variants is still listed.
            if (!name.empty())
                family.Variants.push_back({std::move(name), XmlDoc::Attr(variant, "code")});
        }
        families.push_back(std::move(family));
    }
    return families;
}
