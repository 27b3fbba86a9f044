#pragma once

#include <string>

class CLogHTML;
class CQVHelperObjects;
class IMessageSink;

// The narrative objects that every build's set-up makes at their place in the order: the
// citation stack, put into the build's locator for the page writers.
namespace HelperObjectSlots {

void Install(CQVHelperObjects& helpers);
// The flag icon rules of the site's Icon Flag items, put into the build's locator; unknown
// flags are logged and asked about.
void FlagIcons(CQVHelperObjects& helpers, CLogHTML* log, IMessageSink* messages,
               const std::string& inputFolder);

} // namespace HelperObjectSlots
