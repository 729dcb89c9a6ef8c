#pragma once
// Messages the components see before the message loop translates and
// dispatches them: the menu's shortcuts are taken here, so that a key that
// runs a command never reaches the focused control. The header names MSG
// without <windows.h>, so it may be included in any order.

#include <functional>

struct tagMSG;

// Adds a filter; it returns true when it has handled the message, which then
// goes no further. Filters run in the order they were added.
void AddMessageFilter(std::function<bool(tagMSG&)> filter);

// Runs the filters on a message taken from the queue; true when one of them
// handled it. The main message loop calls this before TranslateMessage; a
// modal loop calls it only if the menu's shortcuts are to work during it.
bool RunMessageFilters(tagMSG& message);

// Takes, filters, translates and dispatches one message; false once the
// loop is to end (WM_QUIT), which is put back for the outer loop to see.
bool PumpOneMessage();
