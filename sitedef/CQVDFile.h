#pragma once

#include "platform/xml/XsltExtensions.h"
#include "sitedef/XmlDoc.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CQVSiteDocuments;

// One entry of a multi-selection list, for SaveListSelection and LoadListSelection.
struct CQVListEntry {
    std::string Text;
    bool Selected = false;
};

// The Site Definition File in memory: the values document of CQVSiteDocuments, read and
// written by full property names ("Section.Property") with the definitions' defaults behind
// it. It is also the Site object of page scripts and XSLT formats (the members in the second
// half of this class); as an XSLT extension object it offers them to style sheets.
class CQVDFile : public XsltExtensionObject {
public:
    explicit CQVDFile(CQVSiteDocuments& documents);

    // ---- the document ----
    void Reset();
    void Clear() { Reset(); }
    // Parses a Site Definition File without touching the open document; a file that is not
    // XML or whose root is not "values" raises QVError -1 (source "CQVDFile").
    static XmlDoc ParseFile(const std::filesystem::path& path);
    void Load(const std::filesystem::path& path);
    // Merges an already parsed file (ParseFile) into the values document.
    void LoadParsed(const XmlDoc& file, const std::filesystem::path& path);
    void MergeSection(XmlNode targetRoot, XmlNode sourceSection, bool overwrite);
    void MergeProperty(XmlNode target, XmlNode sourceProperty, bool overwrite);
    void RenumberItemIds(XmlNode item, bool recursive);
    // The next item id ("ui" and the counter), advancing the counter.
    std::string NewItemId();
    // Writes the values document with the version stamp to a temporary file and renames it
    // over the path. Password properties are written empty. True; failures are raised.
    bool Save(const std::filesystem::path& path);

    int GetChoiceIndex(const std::string& name, int fallback) const;
    std::string GetChoiceList(const std::string& name) const;
    std::string GetRawValue(const std::string& name) const;
    std::string GetPEValue(const std::string& peProperty, const std::string& fallback) const;
    int GetHeadingFormat() const;
    std::string GetValue(const std::string& name) const;
    void SetValue(const std::string& name, const std::string& value);
    std::string Item(const std::string& name) const { return GetValue(name); }
    void SetItem(const std::string& name, const std::string& value) { SetValue(name, value); }
    std::string SystemStyleValue(const std::string& key) const;
    std::string ThemeStyleValue(const std::string& key) const;
    std::string CustomStyleValue(const std::string& styleType, const std::string& styleId,
                                 const std::string& key) const;

    void SaveListSelection(const std::string& name, const std::vector<CQVListEntry>& list);
    void LoadListSelection(const std::string& name, std::vector<CQVListEntry>& list) const;

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }
    bool IsLoaded() const { return m_loaded; }
    const std::string& Folder() const { return m_folder; }
    const std::string& FileTitle() const { return m_fileTitle; }
    const std::string& FileSpec() const { return m_fileSpec; }
    void SetFileSpec(const std::string& path);

    bool PropertyExists(const std::string& name) const;
    int AddChildToNodes(const std::string& xpath, const std::string& childName,
                        const std::string& text);
    int DeleteNodes(const std::string& xpath);
    std::string TakeValue(const std::string& name, const std::string& fallback = {});
    int DeleteSection(const std::string& sectionName);
    int SetAttributeOnNodes(const std::string& xpath, const std::string& attribute,
                            const std::string& value);
    int SetTextOfNodes(const std::string& xpath, const std::string& text);
    void CopyValue(const std::string& fromName, const std::string& toName);
    int AddChildToItems(const std::string& itemType, const std::string& childName,
                        const std::string& text, const std::string& sectionName,
                        const std::string& condition);
    int RenameItemChildren(const std::string& itemType, const std::string& childName,
                           const std::string& newName, const std::string& sectionName);
    int DeleteItemChildren(const std::string& itemType, const std::string& childName,
                           const std::string& sectionName, const std::string& condition);
    int ReplaceItemChildText(const std::string& itemType, const std::string& childName,
                             const std::string& oldText, const std::string& newText,
                             const std::string& sectionName);
    std::vector<XmlNode> ItemsOf(const std::string& itemType, const std::string& sectionName,
                                 const std::string& condition) const;

    void ReadFileVersion(const XmlDoc& loaded);
    std::string FileVersionString() const;
    std::string FileVersionText() const;
    bool VersionDiffers() const;
    int CountUserItemsOfType(const std::string& itemType, bool enabledOnly,
                             bool topLevelOnly) const;
    // enabledOnly: items whose "enabled" is "1" inside no disabled item (a disabled page
    // builds nothing below it).
    std::vector<XmlNode> SelectUserItems(const std::string& itemType, bool enabledOnly,
                                         bool topLevelOnly,
                                         const std::string& extraCondition) const;
    // Whether a build makes the item: its "enabled" is "1" and no item that holds it is
    // disabled.
    static bool IsUserItemEnabled(XmlNode item);
    // The user item, enabled or not, whose "url" is url or url followed by suffix (a page's
    // own item, giving it a title and description); none when no item has that address.
    // The property element of "User Items.Items", which holds the item tree; none when the
    // document has no such property.
    XmlNode UserItemsElement() const;
    XmlNode UserItem_FindByUrl(const std::string& url, const std::string& suffix) const;

    // ---- secrets ----
    // True for a property whose definition is a password box.
    bool IsSecret(const std::string& name) const;
    // The value as page scripts see it: "" for a password property.
    std::string ScriptGetValue(const std::string& name) const;
    // A copy of the values document for style sheets, with every password value emptied.
    XmlDoc CopyValuesWithoutSecrets() const;
    // True when a values document (such as a starting file) holds a password value.
    bool HoldsSecrets(const XmlDoc& values) const;

    // ---- the Site object ----
    const std::string& ProgramVersion() const { return m_programVersion; }
    const std::string& Title() const { return m_buildTitle; }
    const std::string& SubTitle() const { return m_buildSubTitle; }
    const std::string& BuildDate() const { return m_buildDate; }
    const std::string& BuildTime() const { return m_buildTime; }
    const std::string& BuildCount() const { return m_buildCount; }
    const std::string& HiddenEMailURL() const { return m_hiddenEMailURL; }
    const std::string& CreditLine() const { return m_creditLine; }
    std::string CloseBuild(const std::string& buildInformation) const;
    static std::string Capitalize(const std::string& text);
    static std::string GetTextOnly(const std::string& text);
    bool InputFileExists(const std::string& fileSpec) const;
    bool OutputFileExists(const std::string& fileSpec) const;
    bool IsXHTML() const { return m_isXHTML; }
    void SetIsXHTML(bool isXHTML) { m_isXHTML = isXHTML; }
    bool IsHTML() const { return !m_isXHTML; }
    void SetIsHTML(bool isHTML) { m_isXHTML = !isHTML; }
    bool IsFramed() const { return m_framed; }
    static int32_t MaxOf(int32_t value1, int32_t value2) {
        return value2 > value1 ? value2 : value1;
    }
    static int32_t MinOf(int32_t value1, int32_t value2) {
        return value2 < value1 ? value2 : value1;
    }
    const std::string& MarkOfTheWeb() const { return m_markOfTheWeb; }
    static std::string QuoteValue(const std::string& text);
    std::string StaticContent(const std::string& key) const;
    // An empty result (no value) when inside is empty.
    static std::optional<std::string> Wrapper(const std::string& prefix, const std::string& inside,
                                              const std::string& suffix);
    // Last-modified time as an automation date (days since 30 December 1899, local time);
    // 0 when the file cannot be read.
    double GetFileDate(const std::string& fileName) const;
    std::string GetFileDateString(const std::string& fileName, const std::string& format) const;
    std::string Include(const std::string& fileName) const;
    std::string IncludeOptional(const std::string& fileName) const;
    std::string Param(const std::string& name) const;
    void SetParam(const std::string& name, const std::string& value);
    // The text output of the style sheet over the XML file (the values document, without its
    // secrets, when xmlFile is empty), with extension (this object when none is given) as
    // extension "user"; "" and an error report when anything fails.
    std::string Transform(const std::string& xmlFile, const std::string& xslFile,
                          const XsltExtensionObject* extension = nullptr);

    // The Site members style sheets call, in the namespace they are given ("urn:site" for the
    // person-entry formats, "urn:user" inside Transform).
    void RegisterMembers(XsltExtensions& extensions,
                         const std::string& namespaceUri) const override;

    // Build driver only.
    void PrepareBuildValues();
    void MakeCreditLine();
    // The parameter table lives from LoadUserItems to ReleaseUserItems.
    void LoadUserItems();
    void ReleaseUserItems();

    // Context the program gives the Site object.
    void SetInputFolder(const std::filesystem::path& folder) { m_inputFolder = folder; }
    void SetOutputFolder(const std::filesystem::path& folder) { m_outputFolder = folder; }
    // The program's and the user's data folders, which style sheets may also read.
    void SetDataFolders(std::vector<std::filesystem::path> folders) {
        m_dataFolders = std::move(folders);
    }
    const std::filesystem::path& InputFolder() const { return m_inputFolder; }
    const std::filesystem::path& OutputFolder() const { return m_outputFolder; }
    void SetMarkOfTheWeb(const std::string& text) { m_markOfTheWeb = text; }
    // The web addresses the credit line links the author's and the product's names to (from
    // quorvel.ini); a name without one stays plain text. Used by the next MakeCreditLine.
    void SetCreditAddresses(std::string author, std::string product) {
        m_creditAuthorURL = std::move(author);
        m_creditProductURL = std::move(product);
    }
    void SetStaticContent(std::map<std::string, std::string> table) {
        m_staticContent = std::move(table);
    }
    // Where Include reports a missing or unreadable file (the build log during a build).
    void SetErrorSink(std::function<void(const std::string&)> sink) {
        m_errorSink = std::move(sink);
    }
    // Where Include names a file it read as UTF-8 (the build log during a build).
    void SetNoteSink(std::function<void(const std::string&)> sink) { m_noteSink = std::move(sink); }

    CQVSiteDocuments& Documents() { return *m_docs; }

private:
    XmlNode ValueNode(const std::string& name) const;
    std::filesystem::path ResolveInputFile(const std::string& fileName) const;
    std::string IncludeFile(const std::string& fileName, bool optional) const;
    void ReportError(const std::string& text) const;

    CQVSiteDocuments* m_docs;
    bool m_changed = false;
    bool m_loaded = false;
    std::string m_fileTitle;
    std::string m_fileSpec;
    std::string m_folder;
    int m_versionMajor = 0;
    int m_versionMinor = 0;
    int m_versionRevision = 0;
    std::string m_programVersion;
    std::string m_buildTitle;
    std::string m_buildSubTitle;
    std::string m_buildDate;
    std::string m_buildTime;
    std::string m_buildCount;
    std::string m_hiddenEMailURL;
    std::string m_creditLine;
    std::string m_creditAuthorURL;
    std::string m_creditProductURL;
    bool m_isXHTML = false;
    bool m_framed = false;
    std::optional<std::map<std::string, std::string>> m_params;
    int m_itemCounter = 1;

    std::filesystem::path m_inputFolder;
    std::filesystem::path m_outputFolder;
    std::vector<std::filesystem::path> m_dataFolders;
    std::string m_markOfTheWeb;
    std::map<std::string, std::string> m_staticContent;
    std::function<void(const std::string&)> m_errorSink;
    std::function<void(const std::string&)> m_noteSink;
};
