#include "vcl/win32/message_filters.h"

#include "vcl/application.h"

#include <windows.h>

#include <vector>

namespace {

std::vector<std::function<bool(MSG&)>>& Filters()
{
    static std::vector<std::function<bool(MSG&)>> filters;
    return filters;
}

} // namespace

void AddMessageFilter(std::function<bool(MSG&)> filter)
{
    Filters().push_back(std::move(filter));
}

bool RunMessageFilters(MSG& message)
{
    // An error in a filter (a command run by its shortcut) goes to the
    // error box like any other error of an event, and the loop goes on.
    try {
        for (const auto& filter : Filters())
            if (filter(message))
                return true;
    } catch (...) {
        Application().HandleException(std::current_exception());
        return true;
    }
    return false;
}

bool PumpOneMessage()
{
    MSG message;
    const BOOL result = GetMessageW(&message, nullptr, 0, 0);
    if (result == 0) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (result == -1)
        return false;
    if (RunMessageFilters(message))
        return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}
