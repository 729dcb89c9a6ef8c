#pragma once
// How the Win32 back end's windows share their messages. The header needs
// only the basic Win32 types (<windef.h>), so it may be included in any order.
//
// A child control's notifications (WM_COMMAND from a control, WM_CTLCOLOR*,
// WM_DRAWITEM, WM_NOTIFY, a scroll bar's WM_HSCROLL/WM_VSCROLL) go to its
// parent window. When the child has asked for them (WantNotifications), the
// containers of the back end (every TWinControl's client window, the parking
// window) send each one back to the child as ReflectedMessage(message) with
// the same parameters, before the container's own window procedure sees it,
// so that a control handles its own notifications in its own procedure. For
// WM_CTLCOLOR*, a child that answers 0 leaves the colours to the container.
//
// A form's frame window first offers every message to the form message
// handlers: the menu takes its WM_COMMAND (menu ids, lParam 0), its
// WM_MEASUREITEM/WM_DRAWITEM of owner-drawn rows and WM_INITMENUPOPUP there.

#include <windef.h>

#include <functional>

// The message a container sends a child for one of the child's notifications.
// (WM_APP + 0x1000 + message: the notifications are all below 0x1000.)
constexpr UINT ReflectedMessage(UINT message) { return 0x8000 + 0x1000 + message; }

// Marks a control's window as one that takes its notifications back.
void WantNotifications(HWND control);

// Sends a child's notification back to the child; true (with the child's
// answer in `result`) when the message was one that is reflected and names a
// child window that wants it. Container window procedures call it first.
bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// A handler of a form's frame window messages: true (with `result` set) when
// it has handled the message.
using FormMessageHandler = std::function<bool(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
void AddFormMessageHandler(FormMessageHandler handler);
bool RunFormMessageHandlers(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// A hidden top-level window that a child control's window is made in before
// the control has a parent (WS_CHILD windows need one); SetParent later
// moves it into its container. It reflects notifications as containers do.
HWND ParkingWindow();

// Runs code for a message in a window procedure: an error that leaves it goes
// to the application's error box (exceptions must not cross the system's
// frames), and `failed` is returned in its place.
LRESULT CallGuarded(const std::function<LRESULT()>& code, LRESULT failed = 0);
