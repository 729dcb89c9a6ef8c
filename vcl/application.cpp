/*
 * Keeps one global pointer to the live TApplication, set by its constructor and cleared only by
 * that object's destructor, so Application() throws once it is gone. The first form made becomes
 * the main form, and Run shows it as the show request asks before entering the back end's loop.
 * Errors go to the installed handler, or else to stderr.
 */
#include "vcl/application.h"

#include "vcl/application_native.h"
#include "vcl/exceptions.h"
#include "vcl/form.h"

#include <cstdio>

namespace {
TApplication* theApplication = nullptr;
}

TApplication::TApplication() : TComponent(nullptr)
{
    theApplication = this;
}

TApplication::~TApplication()
{
    // Forms go first, while the application object they report to still exists.
    DestroyComponents();
    // If a later application object replaced the pointer, destroying this one leaves the pointer
    // to the other.
    if (theApplication == this)
        theApplication = nullptr;
}

TApplication& Application()
{
    if (theApplication == nullptr)
        throw EInvalidOperation("No application object exists");
    return *theApplication;
}

void TApplication::FinishCreateForm(TForm* form)
{
    // The definition is read first, so a form whose reading throws never becomes the main form.
    form->ReadDefinitionAndCreate();
    if (mainForm_ == nullptr)
        mainForm_ = form;
}

void TApplication::Run()
{
    if (mainForm_ == nullptr)
        return;
    // Any request other than these two shows a normal window; SW_SHOWDEFAULT (10) does too.
    if (showRequest_ == SW_SHOWMINNOACTIVE)
        mainForm_->ShowMinimizedInactive();
    else
        mainForm_->ShowAs(showRequest_ == SW_SHOWMAXIMIZED ? wsMaximized : wsNormal);
    RunEventLoop(*this);
}

void TApplication::Terminate()
{
    terminated_ = true;
    QuitEventLoop();
}

void TApplication::HandleException(std::exception_ptr error)
{
    if (exceptionHandler_) {
        exceptionHandler_(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unknown error\n");
    }
}

void CloseMainWindow()
{
    if (TForm* form = Application().MainForm())
        form->Close();
}
