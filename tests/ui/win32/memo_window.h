#pragma once
// A TMemo in a window of its own on the screen, as the main window holds
// it, with the EDIT inside reachable for the checks.
#include "ui/memo.h"
#include "ui/win32/memo_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

class MemoWindow : public ::testing::Test {
protected:
    // One window on the screen for the suite: showing one under Wine takes
    // a while.
    static void SetUpTestSuite()
    {
        frame_ = CreateWindowExW(0, L"STATIC", L"Memo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 500, 400,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(frame_, SW_SHOW);
        SetForegroundWindow(frame_);
    }
    static void TearDownTestSuite() { DestroyWindow(frame_); }

    // The memo as the main window's form definition sets it up.
    MemoWindow()
    {
        SetParent(memo.Handle(), frame_);
        MoveWindow(memo.Handle(), 0, 0, 480, 300, TRUE);
        memo.SetScrollBars(ssVertical);
        memo.SetWantTabs(true);
    }

    HWND Edit() const { return MemoHost::Of(memo.Handle()).Edit(); }
    LONG_PTR EditStyle() const { return GetWindowLongPtrW(Edit(), GWL_STYLE); }
    // Where the selection starts and ends.
    std::pair<DWORD, DWORD> Selection() const
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // Types `bytes` over the selection as the user would: undoable.
    void Type(const std::string& bytes)
    {
        SendMessageA(Edit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(bytes.c_str()));
    }
    // Hands on whatever the windows have queued.
    static void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    static inline HWND frame_ = nullptr;
    TMemo memo{nullptr};
};
