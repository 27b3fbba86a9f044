#pragma once

#include "foundation/CSetLong.h"
#include "foundation/CSetString.h"
#include "foundation/CStringBuilder.h"
#include "items/UserItemServices.h"
#include "sitedef/IUserItem.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class CDNATests;
class CQVMarkerValues;
class CTMGDNALoader;

// The "DNA" user item (the user's "DNA Grid"): on a custom page, the Y-DNA marker values of
// chosen people side by side, one row per person's result, the people in groups, with rows of
// modal values, the values that differ from their group's modal value marked, haplogroup and
// comment columns, a title row, group headings and a caption. Every member is shown in the
// markers of the item's test; a result of another test is converted to it.
//
// One object writes one table: the group counter is not reset between calls.
class CQVUDna : public IUserItem {
public:
    static constexpr int32_t DnaContent = 15;

    explicit CQVUDna(UserItemServices services);
    ~CQVUDna() override;

    int32_t ContentType(XmlNode) override { return DnaContent; }
    // A DNA table has no page of its own.
    std::string GetContent(XmlNode, CScriptPage&) override { return {}; }
    std::string GetSubPageContent(XmlNode item, CScriptPage& page,
                                  const std::string& enclosureTag) override;
    bool IgnoreEmptyContent() override { return true; }
    // The item's dialogs come with the item editors.
    int32_t ShowDialog(XmlNode) override { return DialogCancel; }
    int32_t PreAddDialog(XmlNode) override { return 0; }

    // The program folder's "Scripts/DNA", which holds the test catalogue.
    const std::filesystem::path& DnaFolder() const { return m_dnaFolder; }

    // Links "dna.css" once per page, whatever number of DNA tables and charts it holds.
    static void AddDnaCss(CScriptPage& page);

private:
    struct Settings {
        std::string TestId;
        bool Alphabetic = false;
        bool Abbreviated = false;
        std::string Haplogroup;      // upper case
        int32_t CommentPosition = 0; // 1 left, 2 right
        bool GroupNumber = false;
        int32_t NameOption = 0;
    };

    std::string WriteTable();
    void ReadSettings();
    int32_t ColumnCount() const;
    void WriteHeader(bool withHead);
    void HeaderCell(const std::string& text);
    void WriteGroup(XmlNode group);
    void WriteMemberRow(const CQVMarkerValues& table, int32_t row, const std::string& rowClass,
                        const CSetString& modal);
    void WriteModalRow(const CSetString& modalTexts, const std::string& rowClass);
    CSetString ModalValues(XmlNode element, CQVMarkerValues* groupTable);
    std::unique_ptr<CQVMarkerValues> LoadMarkerValues(XmlNode element);
    void AddMember(XmlNode node, CQVMarkerValues& table);
    std::string ChooseTest(const CSetString& ids) const;
    int32_t TestScore(const std::string& candidate, const std::string& tableTest) const;
    std::string NameCell(const CQVMarkerValues& table, int32_t row);
    std::string MemberName(int32_t personNo, int32_t nameRec);
    std::string CommentText(const CQVMarkerValues& table, int32_t row);

    UserItemServices m_services;
    std::filesystem::path m_dnaFolder;
    std::string m_commentHeader;
    std::string m_nameHeader;
    std::string m_haplogroupHeader;
    std::string m_lineBreak;

    // The table being written.
    XmlNode m_item;
    Settings m_settings;
    CStringBuilder m_html;
    std::unique_ptr<CTMGDNALoader> m_loader;
    std::unique_ptr<CDNATests> m_tests;
    std::unique_ptr<CQVMarkerValues> m_itemTable;
    CSetString m_itemModal;
    CSetLong m_varying;
    CSetLong m_displayed;
    int32_t m_groupCounter = 0;
};
