#pragma once
// TApplication: the one application object. It owns the forms, knows the main
// form, runs the event loop and hands every error that leaves an event
// handler to its error box.

#include "vcl/component.h"

#include <exception>
#include <functional>
#include <string>

class TForm;

// Window-showing requests a starter may hand the process.
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWDEFAULT = 10;

class TApplication : public TComponent {
public:
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    TApplication();
    ~TApplication() override;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // The request the process was started with; the desktop gives none, so
    // it is SW_SHOWDEFAULT unless a starter (or a test) sets it.
    int ShowRequest() const { return showRequest_; }
    void SetShowRequest(int request) { showRequest_ = request; }

    // Runs the platform's initialisation hook; none is installed.
    void Initialize() {}

    // Makes a form of class T owned by the application, with `ref` pointing
    // at it before its definition is read. The first form made is the main form.
    template <class T> void CreateForm(T*& ref)
    {
        T* form = new T(this);
        ref = form;
        FinishCreateForm(form);
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form as the show request asks and runs the event loop
    // until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Hands an error that left an event handler to the error box.
    void HandleException(std::exception_ptr error);
    void SetExceptionHandler(ExceptionHandler handler) { exceptionHandler_ = std::move(handler); }

private:
    void FinishCreateForm(TForm* form);

    std::string title_;
    int showRequest_ = SW_SHOWDEFAULT;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    ExceptionHandler exceptionHandler_;
};

// The application object; there is exactly one while the program runs.
TApplication& Application();

// The one close road: closes the main form, which ends the event loop.
void CloseMainWindow();
