#pragma once

#include "narrative/CQVTagGroups.h"

#include <string>

struct BuildSettings;
class CLogHTML;
class CQVHelperObjects;
class IMessageSink;

// The narrative objects that every build's set-up makes at their place in the order: the
// citation stack, put into the build's locator for the page writers.
namespace HelperObjectSlots {

void Install(CQVHelperObjects& helpers);
// The build's settings of the person entry's tag groups.
CQVTagGroups::Settings TagGroupSettings(const CQVHelperObjects& helpers,
                                        const BuildSettings& settings);
// The flag icon rules of the site's Icon Flag items, put into the build's locator; unknown
// flags are logged and asked about.
void FlagIcons(CQVHelperObjects& helpers, CLogHTML* log, IMessageSink* messages,
               const std::string& inputFolder);

} // namespace HelperObjectSlots
