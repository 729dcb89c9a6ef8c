#include "app/qt/error_box.h"

#include "app/error_text.h"
#include "ui/qt/modal_scope.h"
#include "vcl/application.h"
#include "vcl/qt/qt_bridge.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

namespace {

void ShowStopBox(const std::string& title, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, ToQString(title), ToQString(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void ShowErrorBox(std::exception_ptr error)
{
    // A control that holds the mouse lets go before the box takes over.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The window that was active, and the control that had the focus, get
    // both back when the box closes.
    const ModalScope modal;
    ShowStopBox(Application().Title(), ErrorBoxText(ErrorMessage(error)));
}

void ShowStartupFailure(std::exception_ptr error, const std::string& module)
{
    const std::string text = StartupFailureText(error, module);
    std::fputs(text.c_str(), stderr);
    ShowStopBox("Application Error", text);
}
