#pragma once

#include <functional>
#include <string>

class CQVScriptHost;
class ICollationTable;

// Loading the collation table of a build from the sort-table script named by the site's sort
// sequence ("Language.Sort Sequence").
namespace SortTable {

// Fills the table from "<sortSequence>.qvs" in sortsFolder (the program folder's Sorts
// folder; no user overlay): a missing or empty file gives the identity order of the codes 0 to
// 255; otherwise the script runs with the object "SortTable" (members global) on a freshly
// reset host. Any output of the script, error lines included, goes to showMessage headed by
// the file name. A sort sequence that is not a plain file name is refused with a message and
// gives the identity order. Script failures here do not count as page-script errors of the
// build: the message reports them.
void SortTable_Load(const std::string& sortSequence, const std::string& sortsFolder,
                    ICollationTable& table, CQVScriptHost& host,
                    const std::function<void(const std::string&)>& showMessage);

} // namespace SortTable
