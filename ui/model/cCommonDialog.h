#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One description and its wildcards ("*.jpg;*.jpeg") of a file dialog's filter list.
struct CommonDialogFilter {
    std::string Description;
    std::string Pattern;
};

// What the file-open or file-save dialog is asked to show.
struct CommonFileDialogRequest {
    bool Save = false;
    std::string Title;
    std::string InitDir;
    std::string FileName;
    std::string DefaultExt;
    // The dialog's name filters ("Image files (*.jpg *.JPG)"), one per filter pair.
    std::vector<std::string> NameFilters;
    int FilterIndex = 1; // 1-based, always within NameFilters when there are any
    bool FileMustExist = false;
    bool MultiSelect = false;
    bool OverwritePrompt = false;
};

// How the file dialog closed: the chosen paths (empty after a cancel) and the filter left
// selected (1-based).
struct CommonFileDialogAnswer {
    std::vector<std::string> Files;
    int FilterIndex = 1;
};

// The font the font dialog starts from and returns.
struct CommonDialogFont {
    std::string Name;
    double Size = 0; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethru = false;
};

// The platform's dialogs, run modally. Each returns true only when the user pressed OK.
class ICommonDialogLayer {
public:
    virtual ~ICommonDialogLayer() = default;
    virtual bool RunFileDialog(const CommonFileDialogRequest& request,
                               CommonFileDialogAnswer& answer) = 0;
    virtual bool RunFontDialog(CommonDialogFont& font) = 0;
};

// The program's object for the file-open, file-save and font dialogs. A caller makes
// a fresh one, sets its properties, calls one Show operation and reads the results from the
// properties. Option bits in Flags have the platform's file and font dialog values; only the
// bits named below mean anything here.
class cCommonDialog {
public:
    // Option bits of the file dialogs.
    static constexpr int32_t OfnReadOnly = 0x1;
    static constexpr int32_t OfnOverwritePrompt = 0x2;
    static constexpr int32_t OfnHideReadOnly = 0x4;
    static constexpr int32_t OfnEnableTemplate = 0x40;
    static constexpr int32_t OfnAllowMultiSelect = 0x200;
    static constexpr int32_t OfnFileMustExist = 0x1000;
    static constexpr int32_t OfnExplorer = 0x80000;
    // Option bits of the font dialog.
    static constexpr int32_t CfScreenFonts = 0x1;
    static constexpr int32_t CfPrinterFonts = 0x2;
    static constexpr int32_t CfEnableHook = 0x8;
    static constexpr int32_t CfEnableTemplate = 0x10;
    static constexpr int32_t CfInitToLogFontStruct = 0x40;
    static constexpr int32_t CfEffects = 0x100;
    static constexpr int32_t CfApply = 0x200;
    static constexpr int32_t CfLimitSize = 0x2000;

    static constexpr int32_t CancelErrorNumber = 20001;
    static constexpr const char* CancelErrorText = "User selected cancel.";
    static constexpr const char* ErrorSource = "quorvel.cCommonDialog";
    static constexpr std::size_t FileBufferSize = 260;
    static constexpr std::size_t MultiSelectBufferSize = 8192;

    explicit cCommonDialog(std::unique_ptr<ICommonDialogLayer> layer);
    ~cCommonDialog();
    cCommonDialog(cCommonDialog&&) noexcept;
    cCommonDialog& operator=(cCommonDialog&&) noexcept;

    // True: a cancelled dialog raises error 20001 "User selected cancel." after the results
    // are emptied; false: the Show operation returns quietly.
    bool CancelError = false;
    // In: the name the dialog starts with. Out: the chosen path; after a multiple selection
    // the whole result (see MultiSelectResult); "" after a cancel.
    std::string FileName;
    // Out: the chosen file's name without its folder (single selection only).
    std::string FileTitle;
    // In: "description|patterns|description|patterns"; out after OK: the chosen pair as
    // description, NUL, pattern; "" after a cancel.
    std::string Filter;
    int32_t FilterIndex = 1;
    // Added, after a full stop, to a chosen name that has no extension.
    std::string DefaultExt;
    std::string DialogTitle;
    std::string InitDir;
    int32_t Flags = 0;
    int32_t FontColor = 0;
    int32_t Min = 0;
    int32_t Max = 0;
    CommonDialogFont Font;

    void ShowOpen();
    void ShowSave();
    void ShowFont();

    // The font size in whole points, halves to the even neighbour (10.5 reads 10).
    int32_t FontSize() const;
    void SetFontSize(int32_t points) { Font.Size = points; }

    // ---- the conversions, for the dialog layer and the tests ----
    // The filter pairs; "|" and ":" both separate, an empty piece ends the list.
    static std::vector<CommonDialogFilter> ParseFilter(std::string_view filter);
    // The pair at index (from 1) as description, NUL, pattern; "" when there is none.
    static std::string ChosenPair(std::string_view filter, int index);
    // "Image files (*.jpg *.JPG)": the description without a pattern list of its own, each
    // wildcard in lower and upper case (the names on disk may have either) and "*.*" as "*".
    static std::string NameFilter(const CommonDialogFilter& filter);
    // The options the file dialogs take from flags; PassedFlags is what the dialog gives back.
    struct FileOptions {
        bool FileMustExist = false;
        bool MultiSelect = false;
        bool OverwritePrompt = false;
        int32_t PassedFlags = 0;
    };
    static FileOptions OpenOptions(int32_t flags);
    static FileOptions SaveOptions(int32_t flags);
    // The font dialog's options as they are written back into Flags before it runs.
    static int32_t FontFlags(int32_t flags, int32_t fontColor, int32_t minSize, int32_t maxSize);
    // name with "." + extension added when its last component has no full stop.
    static std::string WithDefaultExt(const std::string& name, const std::string& extension);
    // The result of a multiple selection: one path followed by NUL; or the folder, NUL, each
    // name followed by NUL; then a closing NUL; padded with NULs to 8192 characters.
    static std::string MultiSelectResult(const std::vector<std::string>& paths);

private:
    void ShowFileDialog(bool save);
    void Cancelled();
    ICommonDialogLayer& Layer() { return *m_layer; }

    std::unique_ptr<ICommonDialogLayer> m_layer;
};
