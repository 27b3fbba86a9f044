#pragma once

#include "items/CQVUWebFontList.h"
#include "ui/dialogs/frame/CItemDialogModel.h"

#include <filesystem>

// "Edit Web Font": one font family of the program folder's "webfonts.xml" with the variants
// the site's pages ask the web-font service for.
class CWebFontDialogModel : public CItemDialogModel {
public:
    static constexpr const char* FontListFile = "webfonts.xml";
    static constexpr const char* AlternateChoices =
        "serif||sans-serif||cursive||fantasy||monospace";
    static constexpr const char* PageSetChoices =
        "All||Main Page||Surname Index||Person Indexes||Person Pages||Source Pages||Chart Pages||"
        "List Pages||Image Pages||User Pages||Place Indexes||Custom 1||Custom 2";
    static constexpr const char* PreviewTemplate = "font-preview.htm";
    static constexpr const char* PreviewPage = "qv-font-preview.htm";

    struct VariantBox {
        std::string Name;
        std::string Code;
        bool Checked = false;
    };

    struct FontState {
        std::string Family;
        std::string Code;
        std::string Alternate = "serif";
        // A stored page set the list does not offer is written back as it was.
        std::string PageSet = "All";
        std::vector<VariantBox> Variants;
        // Variant codes of the item the family does not list now, kept while it stays chosen.
        std::vector<std::string> OtherVariants;
    };

    explicit CWebFontDialogModel(const ItemDialogContext& context);

    FontState& Font() { return m_font; }
    const FontState& Font() const { return m_font; }

    std::string Caption() const override { return "Edit Web Font"; }
    std::string HelpPage() const override { return "secwebfonts.htm"; }
    // A family and at least one of its variants.
    std::string Missing() const override;

    // The families of "webfonts.xml"; empty when there is none or it cannot be read.
    std::vector<std::string> FamilyNames() const;
    // Why "webfonts.xml" could not be read; "" when it was or there is none.
    const std::string& FontListError() const { return m_fontListError; }
    const std::vector<std::string>& AlternateList() const { return m_alternates; }
    const std::vector<std::string>& PageSetList() const { return m_pageSets; }

    // Chooses a family by name: its code, fallback and variants, "Regular" (or a lone variant)
    // checked. An unknown name chooses none.
    void ChooseFamily(const std::string& name);

    // The preview page: the template's fields filled from the family and its first checked
    // variant; "" without a family or template.
    std::string PreviewHtml() const;
    std::filesystem::path WritePreview(const std::filesystem::path& folder) const;
    // What the dialog says under its own preview, which cannot fetch the web-font service's
    // style sheet: "" without a family or when the family is installed on this computer (the
    // preview then shows it); else that the preview shows a local font in its place.
    std::string PreviewNote(bool familyInstalled) const;
    // The style of a variant code: italic and the weight it names.
    static std::string StyleParameters(const std::string& variantCode);

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    // The values as OK writes them; variants: every checked one, or only the first.
    void WriteValues(XmlNode item, bool firstVariantOnly) const;
    const VariantBox* FirstChecked() const;

    FontState m_font;
    std::vector<CQVUWebFontList::Family> m_families;
    std::string m_fontListError;
    std::vector<std::string> m_alternates;
    std::vector<std::string> m_pageSets;
};
