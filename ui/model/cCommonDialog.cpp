/*
 * Runs the file and font dialogs through a layer given at construction, and translates between the
 * caller's properties and that layer's request and answer. Opening and saving share one path:
 * options are derived from Flags, name lengths are checked, the request is filled, the dialog
 * runs, and the results overwrite the properties that held the input. A cancelled file dialog
 * empties its results, a cancelled font dialog leaves Font alone, and either may then throw. The
 * static conversions use no properties, so they can be called without a dialog.
 */
#include "ui/model/cCommonDialog.h"

#include "platform/base/Ascii.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "sitedef/SdfText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

constexpr int32_t InvalidArgument = 5;
constexpr const char* InvalidArgumentText = "Invalid procedure call or argument";

// Index of the separator that ends a path's folder part ("/" here, "\" in site files).
size_t LastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

} // namespace

cCommonDialog::cCommonDialog(std::unique_ptr<ICommonDialogLayer> layer)
    : m_layer(std::move(layer)) {}

cCommonDialog::~cCommonDialog() = default;
// The layer moves along with the properties. A moved-from object has none, and Layer()
// dereferences without a test, so no dialog may be run on it.
cCommonDialog::cCommonDialog(cCommonDialog&&) noexcept = default;
cCommonDialog& cCommonDialog::operator=(cCommonDialog&&) noexcept = default;

void cCommonDialog::ShowOpen() {
    ShowFileDialog(false);
}

void cCommonDialog::ShowSave() {
    ShowFileDialog(true);
}

void cCommonDialog::ShowFileDialog(bool save) {
    // Read before Flags changes below; the rest of the method relies on this copy.
    const FileOptions options = save ? SaveOptions(Flags) : OpenOptions(Flags);
    const size_t buffer = options.MultiSelect ? MultiSelectBufferSize : FileBufferSize;
    // The limit is 260 for one file and 8192 for a multiple selection. A longer name is refused
    // before any property has changed.
    if (Utf8::Length(FileName) > buffer || Utf8::Length(FileTitle) > buffer)
        throw QVError(InvalidArgument, InvalidArgumentText, ErrorSource);
    // Custom dialog templates do not exist here.
    Flags &= ~OfnEnableTemplate;
    if (FilterIndex == 0)
        FilterIndex = 1;

    CommonFileDialogRequest request;
    request.Save = save;
    request.Title = DialogTitle;
    request.InitDir = InitDir;
    request.FileName = FileName;
    request.DefaultExt = DefaultExt;
    for (const CommonDialogFilter& filter : ParseFilter(Filter))
        request.NameFilters.push_back(NameFilter(filter));
    const int filters = static_cast<int>(request.NameFilters.size());
    // Any other index outside the list falls back to the first filter in the request: 5 with three
    // filters asks for 1.
    request.FilterIndex = FilterIndex >= 1 && FilterIndex <= filters ? FilterIndex : 1;
    request.FileMustExist = options.FileMustExist;
    request.MultiSelect = options.MultiSelect;
    request.OverwritePrompt = options.OverwritePrompt;

    CommonFileDialogAnswer answer;
    // Set beforehand, so a layer that leaves the index alone reports the filter that was asked
    // for.
    answer.FilterIndex = request.FilterIndex;
    // OK without any file counts as a cancel. The results are emptied before Cancelled(), because
    // that call may throw; FilterIndex is kept.
    if (!Layer().RunFileDialog(request, answer) || answer.Files.empty()) {
        FileName.clear();
        FileTitle.clear();
        Filter.clear();
        Flags = 0;
        Cancelled();
        return;
    }
    if (options.MultiSelect) {
        FileName = MultiSelectResult(answer.Files);
    } else {
        // The extension is added before the name is cut off, so FileTitle carries it too.
        FileName = WithDefaultExt(answer.Files.front(), DefaultExt);
        const size_t separator = LastSeparator(FileName);
        FileTitle = separator == std::string::npos ? FileName : FileName.substr(separator + 1);
    }
    Flags = options.PassedFlags;
    FilterIndex = answer.FilterIndex;
    // FilterIndex must already hold the answer here. The new Filter has no "|" or ":" left, so
    // ParseFilter would find no pair in it; a caller has to set Filter again before another file
    // dialog.
    Filter = ChosenPair(Filter, FilterIndex);
}

void cCommonDialog::ShowFont() {
    // Flags keeps these changes even when the dialog is cancelled.
    Flags = FontFlags(Flags, FontColor, Min, Max);
    // The dialog works on a copy, which is what keeps Font unchanged after a cancel.
    CommonDialogFont font = Font;
    if (!Layer().RunFontDialog(font)) {
        Cancelled();
        return;
    }
    // The dialog answers in tenths of a point.
    font.Size = std::round(font.Size * 10) / 10;
    Font = font;
}

void cCommonDialog::Cancelled() {
    if (CancelError)
        throw QVError(CancelErrorNumber, CancelErrorText, ErrorSource);
}

int32_t cCommonDialog::FontSize() const {
    const double whole = std::floor(Font.Size);
    const double rest = Font.Size - whole;
    // An exact half goes up only from an odd whole number: 11.5 gives 12, 10.5 gives 10.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2) != 0))
        return static_cast<int32_t>(whole) + 1;
    return static_cast<int32_t>(whole);
}

std::vector<CommonDialogFilter> cCommonDialog::ParseFilter(std::string_view filter) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // Start may equal the size: after a closing separator one last empty piece is still taken.
    while (start <= filter.size()) {
        const size_t separator = filter.find_first_of("|:", start);
        pieces.push_back(filter.substr(start, separator - start));
        if (separator == std::string_view::npos)
            break;
        start = separator + 1;
    }
    std::vector<CommonDialogFilter> filters;
    // Pieces are taken two by two, so a last description without a pattern is dropped: "A|*.a|B"
    // gives one pair.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces[i].empty() || pieces[i + 1].empty())
            break;
        filters.push_back({std::string(pieces[i]), std::string(pieces[i + 1])});
    }
    return filters;
}

std::string cCommonDialog::ChosenPair(std::string_view filter, int index) {
    const std::vector<CommonDialogFilter> filters = ParseFilter(filter);
    if (index < 1 || index > static_cast<int>(filters.size()))
        return {};
    const CommonDialogFilter& chosen = filters[static_cast<size_t>(index - 1)];
    return chosen.Description + '\0' + chosen.Pattern;
}

// "Images (*.jpg)" with the pattern "*.jpg;*.*" becomes "Images (*.jpg *.JPG *)". The "*" appears
// once, since its upper and lower case are equal and wildcards already listed are skipped.
std::string cCommonDialog::NameFilter(const CommonDialogFilter& filter) {
    std::string description = filter.Description;
    if (!description.empty() && description.back() == ')') {
        // The last bracket is the one cut, so "Files (old) (*.txt)" keeps "Files (old)".
        const size_t open = description.rfind('(');
        if (open != std::string::npos)
            description = SdfText::Trim(description.substr(0, open));
    }
    std::vector<std::string> wildcards;
    size_t start = 0;
    while (start <= filter.Pattern.size()) {
        const size_t semicolon = filter.Pattern.find(';', start);
        std::string wildcard =
            SdfText::Trim(std::string_view(filter.Pattern).substr(start, semicolon - start));
        if (wildcard == "*.*")
            wildcard = "*";
        for (bool upper : {false, true}) {
            std::string cased = upper ? Ascii::Upper(wildcard) : Ascii::Lower(wildcard);
            if (!cased.empty() &&
                std::find(wildcards.begin(), wildcards.end(), cased) == wildcards.end())
                wildcards.push_back(std::move(cased));
        }
        if (semicolon == std::string::npos)
            break;
        start = semicolon + 1;
    }
    std::string list;
    for (const std::string& wildcard : wildcards)
        list += (list.empty() ? "" : " ") + wildcard;
    return description.empty() ? "(" + list + ")" : description + " (" + list + ")";
}

cCommonDialog::FileOptions cCommonDialog::OpenOptions(int32_t flags) {
    FileOptions options;
    options.FileMustExist = (flags & OfnFileMustExist) != 0;
    options.MultiSelect = (flags & OfnAllowMultiSelect) != 0;
    options.PassedFlags =
        flags & (OfnFileMustExist | OfnAllowMultiSelect | OfnReadOnly | OfnHideReadOnly);
    if (options.MultiSelect)
        options.PassedFlags |= OfnExplorer;
    return options;
}

// The bits for an existing file and for multiple selection are ignored, so a save dialog asks for
// a single name that may be new.
cCommonDialog::FileOptions cCommonDialog::SaveOptions(int32_t flags) {
    FileOptions options;
    options.OverwritePrompt = (flags & OfnOverwritePrompt) != 0;
    options.PassedFlags = OfnHideReadOnly | (options.OverwritePrompt ? OfnOverwritePrompt : 0);
    return options;
}

// The limit and effect bits follow from the values given: flags 0, colour 0 and sizes 8 and 0 give
// 0x2041.
int32_t cCommonDialog::FontFlags(int32_t flags, int32_t fontColor, int32_t minSize,
                                 int32_t maxSize) {
    if (!(flags & CfPrinterFonts))
        flags |= CfScreenFonts;
    if (fontColor != 0)
        flags |= CfEffects;
    if (minSize != 0 || maxSize != 0)
        flags |= CfLimitSize;
    flags &= ~(CfEnableHook | CfEnableTemplate | CfApply);
    return flags | CfInitToLogFontStruct;
}

std::string cCommonDialog::WithDefaultExt(const std::string& name, const std::string& extension) {
    if (name.empty() || extension.empty())
        return name;
    const size_t separator = LastSeparator(name);
    const size_t dot = name.rfind('.');
    // A full stop in a folder name does not count: "/v1.2/site" with "txt" becomes
    // "/v1.2/site.txt". A name ending in a full stop is left as it is.
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        return name;
    return name + "." + extension;
}

std::string cCommonDialog::MultiSelectResult(const std::vector<std::string>& paths) {
    std::string result;
    if (paths.size() == 1) {
        result = paths.front() + '\0';
    } else if (paths.size() > 1) {
        namespace fs = std::filesystem;
        // The folder comes from the first path alone, so the paths must share one folder.
        // "/p/a.jpg" and "/p/b.jpg" give "/p", "a.jpg" and "b.jpg", each followed by NUL.
        result = fs::path(paths.front()).parent_path().string() + '\0';
        for (const std::string& path : paths)
            result += fs::path(path).filename().string() + '\0';
    }
    result += '\0';
    // Only shorter results are padded; a longer one is returned whole, not cut.
    if (result.size() < MultiSelectBufferSize)
        result.resize(MultiSelectBufferSize, '\0');
    return result;
}
