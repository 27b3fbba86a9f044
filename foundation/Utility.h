#pragma once

#include "foundation/CSetLong.h"
#include "foundation/XML_Utilities.h"
#include "platform/base/QVError.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small procedures shared by the windows, the page writers and the TMG loaders.
namespace Utility {

// --- Errors -------------------------------------------------------------------------------

// The source of an error passed on by objectName.procName: "[objectName.procName]", then a
// blank and previousSource when that is not empty.
std::string ErrorSourceText(const std::string& objectName, const std::string& procName,
                            const std::string& previousSource);

// --- Text and numbers ---------------------------------------------------------------------

// The text read as hexadecimal; a character that is not a hex digit counts as 0, and only
// the last eight digits survive (32-bit accumulation), so "FFFFFFFF" is -1.
int32_t HexToLong(std::string_view text);
bool IsHex(std::string_view text);
// Pads with blanks to width characters; a longer text is returned whole.
std::string PadRight(std::string_view text, int32_t width);
// "f" or "m" (from either case), anything else "u".
std::string NormalizeSex(std::string_view code);
// Splits "Section.Property" at its first "."; false when there is none or it comes first.
bool SplitAtDot(std::string_view text, std::string& left, std::string& right);
// Removes a pair of enclosing quotes (" or '), or a lone opening quote.
std::string UnQuote(std::string_view text);
// One value of an image's EXIF text block ("EXIF V..." with "tag:<TAB>value" lines), trimmed;
// "" when the block, the tag or the line end after it is missing.
std::string ExifValue(std::string_view exifText, std::string_view tagName);

// --- Sorting ------------------------------------------------------------------------------

// Reorders order[low..high] so that keys[order[i]] ascend in UTF-16 code-unit order (an
// ordinal comparison; upper case before lower case). Not stable: equal keys end where the
// quicksort's swaps leave them. keys is not changed.
void QuickSortByKey(std::span<const std::string> keys, std::span<int32_t> order, int32_t low,
                    int32_t high);
// Reorders values[low..high] and keys[low..high] together so that keys ascend; stable.
void InsertionSortByLong(std::span<int32_t> values, std::span<int32_t> keys, int32_t low,
                         int32_t high);
// Compares two UTF-8 texts by their UTF-16 code units: negative, zero or positive.
int CompareUtf16Order(std::string_view a, std::string_view b);

// --- Whole text files ---------------------------------------------------------------------

// Reads a Windows-1252 text file whole, as UTF-8. Errors name the file: "... reading path".
std::string GetFileContents(const std::string& path);

// --- Site items and legends ---------------------------------------------------------------

// "clear:" and the item's "clear" value lower-cased and ";", or "" when it is "none" (the
// default) in any letter case.
std::string ClearStyle(XmlNode itemNode);
// The part of path after inputFolder when path begins with it (letter case ignored), else "".
// An empty input folder (no site open) gives the whole path.
std::string PathBelowInputFolder(std::string_view path, std::string_view inputFolder);
// The site address of a file of the input folder: its path below that folder with forward
// slashes, or the bare file name of a file elsewhere.
std::string RelativeURL(std::string_view path, std::string_view inputFolder);
// A readable name of a settings node for messages: the enclosing property's name, then
// " entry " and the item's title (or " property " when it has none).
std::string DescribePropertyNode(XmlNode node);
// The legend of a chart: one box per label with its class (boxPrefix + class), in a div of
// classes "legend legend" + legendClass, followed by a stretch div and CR LF.
std::string LegendHTML(std::string_view legendClass, std::span<const std::string> labels,
                       std::span<const std::string> classes, std::string_view boxPrefix);

// The legend of a chart item's named accents; "" when it has none. AccentClass offers
// Load(node), NamedCount(), AccentName(i) and AccentNumber(i) (as text) for i from 1.
template <typename AccentClass>
std::string AccentLegendHTML(XmlNode accentNode, std::string_view accentPrefix,
                             std::string_view legendClass) {
    AccentClass accents;
    accents.Load(accentNode);
    std::vector<std::string> labels;
    std::vector<std::string> classes;
    for (int32_t i = 1; i <= accents.NamedCount(); ++i) {
        labels.push_back(accents.AccentName(i));
        classes.push_back(std::string(accentPrefix) + accents.AccentNumber(i));
    }
    if (labels.empty())
        return {};
    return LegendHTML(legendClass, labels, classes, {});
}

// The tag-type numbers an item's "event-filter" asks for: "selected" (the default) gives the
// types named by its "event-types/v" elements (a name no type has adds 0, which matches
// nothing); "bmdb only" gives every type of the groups birth, death, marriage, divorce and
// burial; anything else ("all") gives an empty set, which callers read as every type.
// TagTypes offers FindTypeByName, GetCount, GetTypeByIndex and GetGroup (the tag-type list of
// the TMG layer, which this layer cannot link).
std::string EventFilterMode(XmlNode itemNode);
template <typename TagTypes>
CSetLong GetEventTypeFilter(XmlNode itemNode, const TagTypes& tagTypes) {
    CSetLong types;
    const std::string mode = EventFilterMode(itemNode);
    if (mode == "selected") {
        for (XmlNode value : itemNode.SelectNodes("event-types/v")) {
            std::string name = value.Text();
            if (!name.empty())
                types.Add(tagTypes.FindTypeByName(name));
        }
    } else if (mode == "bmdb only") {
        for (int slot = 0; slot < tagTypes.GetCount(); ++slot) {
            const int32_t type = tagTypes.GetTypeByIndex(slot);
            switch (tagTypes.GetGroup(type)) {
            case 4:
            case 5:
            case 6:
            case 7:
            case 9:
                types.Add(type);
                break;
            default:
                break;
            }
        }
    }
    return types;
}

} // namespace Utility
