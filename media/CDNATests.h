#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XsltStylesheet.h"
#include "tmg/IDNATestCatalogue.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

// The catalogue of DNA tests the program knows ("dna-tests.xml"): each test's id, TMG's name
// for it (its key), its display name and its markers in order, and the presentation of each
// marker (its column heading lines, whether it changes fast). A "convert.xsl" beside the file
// brings a result of one test into the marker order of another.
//
// Lookups compare whole texts exactly; the first test of a key, name or id wins. They are
// answered from maps made once when the file loads, so a text holding an apostrophe is found
// like any other.
class CDNATests : public IDNATestCatalogue {
public:
    CDNATests() = default;
    CDNATests(const CDNATests&) = delete;
    CDNATests& operator=(const CDNATests&) = delete;

    // Loads the catalogue at path and, when one lies beside it, compiles "convert.xsl" (a new
    // load keeps an earlier style sheet when the new folder has none). A missing or malformed
    // catalogue raises the parser's code with its reason, line and text; a malformed style
    // sheet raises -1.
    const XmlDocument& Load(const std::filesystem::path& path);

    std::string GetIdByKey(const std::string& key) const override;
    XmlNode FindByKey(const std::string& key) const;
    std::string GetIdByShortName(const std::string& name) const;
    XmlNode FindByShortName(const std::string& name) const;
    // The test-definition element of that id, or a null node.
    XmlNode FindById(const std::string& id) const;
    // The number of markers of the test; a test the catalogue lacks is an error.
    int32_t MarkerCount(const std::string& id) const;
    // The mp element of a marker id, or a null node.
    XmlNode FindPresentation(const std::string& markerId) const;

    const std::filesystem::path& Folder() const { return m_folder; }
    // The compiled "convert.xsl", or nullptr when there was none.
    const XsltStylesheet* ConvertTemplate() const { return m_convert.get(); }

private:
    void Index();

    XmlDocument m_document;
    std::filesystem::path m_folder;
    std::unique_ptr<XsltStylesheet> m_convert;
    std::map<std::string, XmlNode, std::less<>> m_byKey, m_byShortName, m_byId, m_presentations;
};
