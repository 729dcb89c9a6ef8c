#include "app/application_object.h"

#include "app/win32/application_title.h"
#include "app/win32/error_box.h"
#include "vcl/application.h"
#include "vcl/win32/application_window.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace {

// The show request the starter put in the process's start-up information.
int StartupShowRequest()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0)
        return startup.wShowWindow;
    return SW_SHOWDEFAULT;
}

} // namespace

struct ApplicationObject::Parts {
    std::string module;
    std::unique_ptr<TApplication> application;
};

ApplicationObject::ApplicationObject() : parts_(std::make_unique<Parts>())
{
    Parts& p = *parts_;
    p.module = ExecutablePath();
    // The system's controls in the look of the running desktop.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    p.application = std::make_unique<TApplication>();
    p.application->SetTitle(ApplicationTitleFromPath(p.module));
    CreateApplicationWindow(p.application->Title());
    p.application->SetExceptionHandler(ShowErrorBox);
    p.application->SetShowRequest(StartupShowRequest());
}

ApplicationObject::~ApplicationObject()
{
    // The forms and their components go before the process does.
    parts_->application.reset();
    DestroyApplicationWindow();
}

int ApplicationObject::StartupFailed(std::exception_ptr error)
{
    const std::string module = parts_->module.substr(parts_->module.find_last_of("\\/") + 1);
    ShowStartupFailure(error, module);
    return 1;
}
