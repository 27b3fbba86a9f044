/*
 * Loads an XML catalogue of tests and answers lookups in it by key, short name, id and marker id.
 * Load parses the file into m_document, has Index rebuild the four maps from it and then compiles
 * the style sheet lying beside it. The lookups read only those maps, so before a Load they find
 * nothing.
 */
#include "media/CDNATests.h"

#include "platform/base/QVError.h"

namespace {

// A text that is not in the map gives a null node, which callers can test; the map itself is not
// changed by a miss.
XmlNode Find(const std::map<std::string, XmlNode, std::less<>>& map, const std::string& text) {
    const auto found = map.find(text);
    return found == map.end() ? XmlNode() : found->second;
}

// A null node and a test without an id both give "", so callers cannot tell an unknown test from
// one lacking its id.
std::string IdOf(XmlNode test) {
    return test ? test.Attribute("id").value_or("") : std::string();
}

} // namespace

const XmlDocument& CDNATests::Load(const std::filesystem::path& path) {
    m_folder = path.parent_path();
    try {
        m_document = XmlDocument::LoadFile(path);
    } catch (const XmlParseError& error) {
        throw QVError(error.code,
                      error.reason + " at line " + std::to_string(error.line) + " near " +
                          error.sourceText,
                      "CDNATests.Load");
    }
    // The maps are made before the style sheet is tried, so lookups already answer from the new
    // catalogue when a malformed style sheet raises an error, and the earlier m_convert then stays
    // in place.
    Index();

    const std::filesystem::path convert = m_folder / "convert.xsl";
    std::error_code ignored;
    // With an error code the check does not throw; a path that cannot be examined counts as having
    // no style sheet.
    if (std::filesystem::is_regular_file(convert, ignored)) {
        try {
            XmlLoadOptions options;
            options.preserveWhiteSpace = false;
            m_convert = std::make_unique<XsltStylesheet>(
                XsltStylesheet::Compile(XmlDocument::LoadFile(convert, options)));
        } catch (const XmlParseError& error) {
            throw QVError(-1, error.reason + " in " + convert.string(), "CDNATests.Load");
        } catch (const XsltError& error) {
            throw QVError(-1, std::string(error.what()) + " in " + convert.string(),
                          "CDNATests.Load");
        }
    }
    return m_document;
}

void CDNATests::Index() {
    m_byKey.clear();
    m_byShortName.clear();
    m_byId.clear();
    m_presentations.clear();
    // emplace keeps the first of equal texts.
    for (XmlNode test : m_document.Node().SelectNodes("//test-definition")) {
        if (XmlNode key = test.FirstChildElement("key"))
            m_byKey.emplace(key.Text(), test);
        if (XmlNode name = test.FirstChildElement("shortname"))
            m_byShortName.emplace(name.Text(), test);
        if (std::optional<std::string> id = test.Attribute("id"))
            m_byId.emplace(*id, test);
    }
    for (XmlNode presentation : m_document.Node().SelectNodes("//mp"))
        if (std::optional<std::string> id = presentation.Attribute("mkid"))
            m_presentations.emplace(*id, presentation);
}

std::string CDNATests::GetIdByKey(const std::string& key) const {
    return IdOf(FindByKey(key));
}

XmlNode CDNATests::FindByKey(const std::string& key) const {
    return Find(m_byKey, key);
}

std::string CDNATests::GetIdByShortName(const std::string& name) const {
    return IdOf(FindByShortName(name));
}

XmlNode CDNATests::FindByShortName(const std::string& name) const {
    return Find(m_byShortName, name);
}

XmlNode CDNATests::FindById(const std::string& id) const {
    return Find(m_byId, id);
}

int32_t CDNATests::MarkerCount(const std::string& id) const {
    const XmlNode test = FindById(id);
    if (!test)
        throw QVError(-1, "The DNA test catalogue has no test \"" + id + "\".",
                      "CDNATests.MarkerCount");
    // Only mr elements directly below the test count. A known test without them gives 0; only an
    // unknown id raises the error.
    int32_t count = 0;
    for (XmlNode marker = test.FirstChildElement("mr"); marker;
         marker = marker.NextSiblingElement("mr"))
        ++count;
    return count;
}

XmlNode CDNATests::FindPresentation(const std::string& markerId) const {
    return Find(m_presentations, markerId);
}
