// TMenuItem's rows on Windows: each item is a row of a menu handle.

#include "ui/menu_item.h"
#include "ui/menu_item_picture.h"
#include "ui/picture_catalog.h"
#include "ui/win32/menu_messages.h"
#include "ui/win32/menu_picture.h"
#include "ui/win32/menu_text.h"
#include "ui/win32/native_menu_item.h"

#include <map>

namespace {

// A row's record lives as long as the program: a menu component may be
// asked for it after its bar has gone, and a record is two handles.
NativeMenuItem* RowRecord(const TMenuItem* item)
{
    static std::map<const TMenuItem*, NativeMenuItem> records;
    return &records[item];
}

// Leaves the item in the row's data, for the command's way back to it.
void SetRowData(HMENU menu, UINT position, const TMenuItem* item, const std::string& bitmap)
{
    MENUITEMINFOW row{};
    row.cbSize = sizeof(row);
    row.fMask = MIIM_DATA;
    row.dwItemData = reinterpret_cast<ULONG_PTR>(item);
    if (!bitmap.empty())
        SetMenuRowPicture(row, row.dwItemData, bitmap);
    SetMenuItemInfoW(menu, position, TRUE, &row);
}

} // namespace

bool MenuPictureExists(const std::string& name)
{
    return FindPicture(name) != nullptr;
}

void TMenuItem::AddTo(HMENU menu)
{
    const UINT position = static_cast<UINT>(GetMenuItemCount(menu));
    action_ = RowRecord(this);
    *action_ = NativeMenuItem{menu, 0, nullptr};
    if (IsSeparator()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    const std::wstring text = MenuRowText(caption_, shortcut_);
    if (items_.empty()) {
        action_->id = NextMenuCommandId();
        AppendMenuW(menu, MF_STRING, action_->id, text.c_str());
    } else {
        action_->submenu = CreatePopupMenu();
        for (TMenuItem* item : items_)
            item->AddTo(action_->submenu);
        AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(action_->submenu), text.c_str());
    }
    SetRowData(menu, position, this, bitmap_);
}
