#include "app/qt/error_box.h"

#include "ui/qt/modal_scope.h"
#include "vcl/application.h"
#include "vcl/exceptions.h"
#include "vcl/qt/qt_bridge.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

namespace {

struct ErrorFacts {
    std::string className;
    std::string message;
    std::uintptr_t offset = 0;
};

ErrorFacts FactsOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return {e.ClassName(), e.Message(), e.ModuleOffset()};
    } catch (const std::exception& e) {
        return {"Exception", e.what(), 0};
    } catch (...) {
        return {"Exception", "Unknown error", 0};
    }
}

void ShowStopBox(const std::string& title, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, ToQString(title), ToQString(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

std::string ErrorBoxText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

void ShowErrorBox(std::exception_ptr error)
{
    // A control that holds the mouse lets go before the box takes over.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The window that was active, and the control that had the focus, get
    // both back when the box closes.
    const ModalScope modal;
    ShowStopBox(Application().Title(), ErrorBoxText(FactsOf(error).message));
}

std::string StartupFailureText(std::exception_ptr error, const std::string& module)
{
    const ErrorFacts facts = FactsOf(error);
    char address[32];
    std::snprintf(address, sizeof address, "%08llX", static_cast<unsigned long long>(facts.offset));
    const bool needsStop = !facts.message.empty() && facts.message.back() != '.';
    return "Exception " + facts.className + " in module " + module + " at " + address + ".\r\n" + facts.message +
           (needsStop ? "." : "") + "\r\n";
}

void ShowStartupFailure(std::exception_ptr error, const std::string& module)
{
    const std::string text = StartupFailureText(error, module);
    std::fputs(text.c_str(), stderr);
    ShowStopBox("Application Error", text);
}
