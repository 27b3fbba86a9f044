#include "templating/SortTable.h"

#include "foundation/FileFunctions.h"
#include "foundation/ProgramFolders.h"
#include "templating/CQVScriptHost.h"
#include "templating/ICollationTable.h"

namespace SortTable {

namespace {

void IdentityOrder(ICollationTable& table) {
    table.Clear();
    table.AddCodes(0, 255);
}

// A sort sequence names a file of the Sorts folder, nothing outside it.
bool IsPlainName(const std::string& name) {
    return name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

} // namespace

void SortTable_Load(const std::string& sortSequence, const std::string& sortsFolder,
                    ICollationTable& table, CQVScriptHost& host,
                    const std::function<void(const std::string&)>& showMessage) {
    const std::string fileName = sortSequence + ".qvs";
    if (!IsPlainName(sortSequence)) {
        IdentityOrder(table);
        if (showMessage) {
            showMessage(fileName + "\r\nThe sort sequence is not a file name of the Sorts "
                                   "folder; the standard order is used.");
        }
        return;
    }
    std::string text;
    if (!sortSequence.empty()) {
        if (auto path =
                ProgramFolders::FindEntry(ProgramFolders::WithSlash(sortsFolder), fileName)) {
            text = FileFunctions::ReadTextFileBom(path->string(), 0);
        }
    }
    if (text.empty()) {
        IdentityOrder(table);
        return;
    }
    if (text.compare(0, 2, "<%") != 0) {
        text = "<%" + text + "%>";
    }
    std::shared_ptr<IScriptObject> sortObject = table.NewSortObject();
    table.Clear();
    host.Host().Reset();
    host.Host().AddObject("SortTable", sortObject, true);
    // The sort table's failures are shown in its message below. Counted as page-script
    // failures, they would make every style sheet of the build fail with "Error in script",
    // naming a style sheet that has none.
    const int32_t pageErrors = host.ScriptErrorCount;
    host.Script_ExpandTemplate(text);
    host.ScriptErrorCount = pageErrors;
    if (!host.ScriptOutput().empty() && showMessage) {
        showMessage(fileName + "\r\n" + host.ScriptOutput());
    }
}

} // namespace SortTable
