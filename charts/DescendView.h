#pragma once

#include <string>

class CScriptPage;

// The collapsible-list script of the indented charts (the site's "descendview" folder).
namespace DescendView {

// Puts the script, its style sheets and the up links on the page once, and binds the chart
// whose list is "t" + id and whose buttons are "tc" + id; id must be safe inside a
// single-quoted script string. A collapsed chart opens with its lists folded.
void AddToPage(CScriptPage& page, const std::string& id, bool collapsed);

} // namespace DescendView
