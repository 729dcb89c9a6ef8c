#include "ui/file_dialogs.h"

#include "ui/win32/dialog_placement.h"
#include "ui/win32/file_dialog_settings.h"
#include "vcl/win32/wide_text.h"

// It brings <windows.h>, which must follow the headers above.
#include "ui/win32/common_dialog_scope.h"

#include <windows.h>

#include <commdlg.h>

#include <vector>

namespace {

// Room for the longest path Windows can take, "\\?\" paths included.
constexpr std::size_t NameBufferLength = 32 * 1024;

// Places the dialog once the system has built it. With the Explorer look
// the hook runs in a child of the dialog, so the dialog is its parent.
UINT_PTR CALLBACK FileDialogHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
        if (notice->hdr.code == CDN_INITDONE)
            PlaceDialog(GetParent(child), notice->lpOFN->hwndOwner);
    }
    return 0;
}

DWORD FlagsOf(unsigned options)
{
    // No read-only box unless asked for it, no overwrite question, no
    // check that the file exists: the open dialog also returns new names.
    DWORD flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK;
    if ((options & ofHideReadOnly) != 0)
        flags |= OFN_HIDEREADONLY;
    if ((options & ofEnableSizing) != 0)
        flags |= OFN_ENABLESIZING;
    return flags;
}

// The folder of a full path; empty when it has none.
std::wstring FolderOf(const std::wstring& path)
{
    std::vector<wchar_t> full(NameBufferLength);
    wchar_t* name = nullptr;
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), &name);
    if (length == 0 || length >= full.size() || name == nullptr)
        return {};
    return std::wstring(full.data(), name);
}

} // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner)
{
}

bool TOpenDialog::Execute()
{
    const CommonDialogScope modal;
    const std::wstring filter = FilterList(Filter);
    const std::wstring initialDir = ToWide(InitialDir);
    const std::wstring title = ToWide(Title);
    const std::wstring defaultExt = DefaultExtension(DefaultExt);
    std::vector<wchar_t> name(NameBufferLength, L'\0');
    const std::wstring proposed = ToWide(FileName).substr(0, NameBufferLength - 1);
    proposed.copy(name.data(), proposed.size());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = modal.Owner();
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = FilterIndex >= 1 ? static_cast<DWORD>(FilterIndex) : 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    dialog.Flags = FlagsOf(Options);
    dialog.lpfnHook = FileDialogHook;
    const BOOL confirmed = IsSaveDialog() ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!confirmed || name[0] == L'\0')
        return false;
    const std::wstring chosen(name.data());
    FileName = FromWide(chosen);
    FilterIndex = static_cast<int>(dialog.nFilterIndex);
    // The folder chosen in the dialog becomes the working folder.
    const std::wstring folder = FolderOf(chosen);
    if (!folder.empty())
        SetCurrentDirectoryW(folder.c_str());
    return true;
}

bool IsExistingFile(const std::string& name)
{
    if (name.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(ToWide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
