#pragma once
// Plays the user of a modal common dialog. The test's thread shows the
// dialog and waits in it; a thread of the driver's own waits until the
// dialog is on screen and then acts on it, as a user would: typing,
// choosing list entries, pressing buttons. Include before <windows.h>.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

class DialogDriver {
public:
    using Action = std::function<void(HWND dialog)>;

    // Starts waiting for a dialog of the calling thread; `act` must close it.
    explicit DialogDriver(Action act) : owner_(GetCurrentThreadId()), act_(std::move(act))
    {
        worker_ = std::thread([this] { Run(); });
    }

    ~DialogDriver() { worker_.join(); }

    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // True when a dialog appeared and `act` ran on it.
    bool Acted() const { return acted_; }
    // True when the dialog stayed open after `act` and had to be closed.
    bool Stuck() const { return stuck_; }

private:
    static constexpr auto Patience = std::chrono::seconds(15);

    static BOOL CALLBACK Match(HWND window, LPARAM found)
    {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (IsWindowVisible(window) && std::wstring(name) == L"#32770") {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    HWND Await() const
    {
        const auto end = std::chrono::steady_clock::now() + Patience;
        while (std::chrono::steady_clock::now() < end) {
            HWND found = nullptr;
            EnumThreadWindows(owner_, Match, reinterpret_cast<LPARAM>(&found));
            if (found != nullptr)
                return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }

    void Run()
    {
        HWND dialog = Await();
        if (dialog == nullptr)
            return;
        // Let the dialog finish what it does after it first shows.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        act_(dialog);
        acted_ = true;
        const auto end = std::chrono::steady_clock::now() + Patience;
        while (IsWindow(dialog) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (IsWindow(dialog)) {
            stuck_ = true;
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }

    DWORD owner_;
    Action act_;
    std::atomic<bool> acted_{false};
    std::atomic<bool> stuck_{false};
    std::thread worker_;
};

// Presses a button of the dialog as a click on it would.
inline void Press(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// Selects row `row` of the dialog's combo box `box` as a click on the row
// of its open list does: the selection changes, then the choice ends.
inline void Choose(HWND dialog, int box, int row)
{
    HWND combo = GetDlgItem(dialog, box);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(box, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

// The text of row `row` of a combo box.
inline std::wstring RowText(HWND dialog, int box, int row)
{
    HWND combo = GetDlgItem(dialog, box);
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length < 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}
