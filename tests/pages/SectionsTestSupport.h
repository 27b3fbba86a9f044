/*
 * Fixtures for tests that turn a small genealogy project into page sections. RelationsProject
 * writes the project into a scratch folder and opens its tables, while SectionsSite builds a site
 * document from the program's property definitions and adds the items a test passes as XML.
 * RelationNames supplies the names that sentences put in for their variables, and
 * ExpectValidPersonEntry checks finished XML against the schema.
 */
#pragma once

#include "narrative/ITMGSV.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVNoChoiceLists.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"
#include "tests/pages/PersonEntrySchema.h"
#include "tests/support/ScratchFolder.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPersonNumbers.h"
#include "tmg/CTMGTag.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <filesystem>
#include <map>
#include <string>

// The relations project (tests/fixtures/relations.tmgdesc) written and opened: person number
// = reference ID + 100.
struct RelationsProject {
    // The project has to be written, and the folder and prefix set, before OpenDataset can find
    // the files. A failed open is only recorded, because a fatal gtest assertion cannot be used in
    // a constructor, so the later steps still run.
    RelationsProject() {
        const auto description =
            std::filesystem::path(QV_SOURCE_DIR) / "tests/fixtures" / "relations.tmgdesc";
        TMGFixture::WriteProject(TMGFixture::ReadDescription(description.string()),
                                 (scratch.Path() / "proj").string());
        db.SetDataFolder((scratch.Path() / "proj").string());
        db.SetFilePrefix("relations__");
        EXPECT_TRUE(db.OpenDataset());
        db.DSID = 1;
        numbers.OpenTable(db);
        person.OpenTable(db);
    }
    // The body runs before any member is destroyed, so the data set is closed while its files
    // still exist.
    ~RelationsProject() { db.CloseDataset(); }

    // Returns the same loader on each call, so a reference kept from an earlier Load refers to the
    // object that the next call reloads.
    CTMGPersonLoader& Load(int32_t refId) {
        EXPECT_TRUE(person.LoadPersonByID(refId)) << refId;
        return person;
    }

    // Declared first and so destroyed last: the folder outlives the database and the tables that
    // use it.
    ScratchFolder scratch;
    CTMGDB db;
    CTMGPersonNumbers numbers;
    CTMGPersonLoader person;
};

// A site document from the program's property definitions, with items added to
// "Person Entry.Sections" and "User Items.Items".
struct SectionsSite {
    explicit SectionsSite(const std::string& sections, const std::string& userItems = "") {
        CQVNoChoiceLists lists;
        docs.Properties_Load(std::filesystem::path(QV_SOURCE_DIR) / "data" / "pd.xml", lists);
        docs.Values_Create();
        Append("Person Entry.Sections", sections);
        Append("User Items.Items", userItems);
    }
    void Append(const std::string& property, const std::string& items) {
        if (items.empty())
            return;
        XmlNode parent = docs.FindValueNode(property);
        // The added root lets several items stand side by side in one string, since an XML
        // document has a single root. Other children than "item" are passed over.
        XmlDoc parsed = XmlDoc::FromString("<p>" + items + "</p>", "test");
        for (XmlNode item : XmlDoc::Children(parsed.Root(), "item"))
            XmlDoc::AppendCopy(parent, item);
    }

    CQVSiteDocuments docs;
    // Built from docs, so it must stay declared after it.
    CQVDFile sdf{docs};
};

// The children go in as raw XML, so the caller must escape them. The id comes from the kind alone:
// "rl" gives "ps-rl", and two items of one kind share it.
inline std::string SectionItem(const std::string& kind, const std::string& children = "",
                               const std::string& enabled = "1") {
    return "<item t=\"Person Section\" st=\"" + kind + "\" id=\"ps-" + kind + "\"><title>" + kind +
           "</title><enabled>" + enabled + "</enabled>" + children + "</item>";
}

// [P1] and [P2] as the first names of the relations project's people.
class RelationNames : public ITMGSV {
public:
    int32_t ErrorCount() const override { return 0; }
    void SetErrorCount(int32_t) override {}
    std::string GetPrefix() const override { return {}; }
    void SetPrefix(const std::string&) override {}
    // Any variable other than "P1" yields the second person; a null tag yields an empty text.
    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t, bool,
                         bool) override {
        if (!tag)
            return {};
        return Name(variable == "P1" ? tag->Per1 : tag->Per2);
    }
    std::vector<std::string> GetVariables() const override { return {"P1", "P2"}; }
    std::string Name() const override { return "Relation names"; }
    bool NeedsContext() const override { return false; }
    void Reset() override {}
    void SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) override {}

    // Keys are person numbers, so reference ID 3 is looked up as 103. An unknown number comes back
    // as "#113", which shows up in a failed comparison.
    static std::string Name(int32_t perNo) {
        static const std::map<int32_t, std::string> names = {
            {101, "Adam"}, {102, "Eva"},  {103, "Karl"}, {104, "Anna"},
            {105, "Erik"}, {106, "Sara"}, {107, "Olof"}, {108, "Lars"},
            {109, "Loop"}, {110, "Pool"}, {111, "Nils"}, {112, "Ida"}};
        auto found = names.find(perNo);
        return found == names.end() ? "#" + std::to_string(perNo) : found->second;
    }
};

// Checks one page of person-entry XML against tests/pages/person-entry.rng.
inline void ExpectValidPersonEntry(const std::string& xml) {
    const PersonEntrySchema rng;
    xmlRelaxNGPtr schema = rng.Schema();
    ASSERT_NE(schema, nullptr);
    xmlRelaxNGValidCtxtPtr validator = rng.Validator();
    // Text that is not well formed gives a null document: the failure is recorded, validation is
    // skipped, and xmlFreeDoc accepts the null.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "page.xml", nullptr,
                                  XML_PARSE_NONET);
    EXPECT_NE(doc, nullptr) << xml;
    if (doc) {
        EXPECT_EQ(xmlRelaxNGValidateDoc(validator, doc), 0) << xml;
    }
    xmlFreeDoc(doc);
}
