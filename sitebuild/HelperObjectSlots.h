#pragma once

#include "narrative/CQVCitationStack.h"
#include "narrative/CQVTagGroups.h"

#include <memory>
#include <string>

struct BuildSettings;
class CLogHTML;
class CQVBuild;
class CQVDFile;
class CQVHelperObjects;
class CTMGPersonLoader;
class IMessageSink;
class ITagSentenceFormatter;

// The narrative objects that every build's set-up makes at their place in the order: the
// citation stack, put into the build's locator for the page writers.
namespace HelperObjectSlots {

void Install(CQVHelperObjects& helpers);
// What a footnote table takes from the build's helper objects; a caller with its own host or
// source handler adds them.
CQVCitations::Services CitationServices(const CQVHelperObjects& helpers);
// A citation stack that shows citations and hides e-mail addresses as the site asks.
std::unique_ptr<CQVCitationStack> NewCitationStack(const CQVDFile& site,
                                                   CQVCitationStack::ServiceSource services);
// The tag groups of the person entry's sections, read with the build's settings and the
// site's flag test; the caller chooses whose tags they format, with what, and who hears of
// bad settings.
void LoadTagGroups(CQVTagGroups& groups, XmlNode sections, const CQVHelperObjects& helpers,
                   CTMGPersonLoader* persons, ITagSentenceFormatter* formatter,
                   TagGroupReport report);
// The build's settings of the person entry's tag groups.
CQVTagGroups::Settings TagGroupSettings(const CQVHelperObjects& helpers,
                                        const BuildSettings& settings);
// The flag icon rules of the site's Icon Flag items, put into the build's locator; unknown
// flags are logged and asked about.
void FlagIcons(CQVHelperObjects& helpers, CLogHTML* log, IMessageSink* messages,
               const std::string& inputFolder);
// The name and lifespan writer of the index pages, linking names through the build's person
// pages and adding the flag icons of the build's locator, both looked up when a name is
// written (they are made after it).
void NameLifespan(CQVHelperObjects& helpers, CQVBuild& build);
// The chart state of the build and its work table.
void Charts(CQVHelperObjects& helpers, CQVBuild& build);

} // namespace HelperObjectSlots
