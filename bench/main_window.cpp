/*
 * Drives the program's own Form1 from benchmark code. The constructor builds the application
 * object and the form as the program does. The other methods send key and mouse events, paint at
 * once and then drain the posted events, so that each measured step includes what the user would
 * wait for. The destructor deletes the application object and clears the global Form1.
 */
#include "bench/main_window.h"

#include "editor/form1.h"
#include "ui/memo.h"
#include "vcl/application.h"
#include "vcl/code_page.h"
#include "vcl/exceptions.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstdio>
#include <fstream>

MainWindow::MainWindow(std::size_t capacity) : application_(new TApplication)
{
    // An error here would otherwise go to a message box nobody closes.
    application_->SetExceptionHandler([](std::exception_ptr error) {
        // Only Exception is caught; any other error rethrown here propagates out of the handler.
        try {
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            std::fprintf(stderr, "error: %s\n", e.Message().c_str());
        }
    });
    application_->CreateForm(Form1);
    Form1->Memo1->SetCapacity(capacity);
    Form1->ShowAs(wsNormal);
    Form1->Memo1->SetFocus();
    Paint();
}

MainWindow::~MainWindow()
{
    delete application_;
    Form1 = nullptr;
}

TMemo& MainWindow::Memo() const
{
    return *Form1->Memo1;
}

QWidget* MainWindow::TextWidget() const
{
    return Form1->Memo1->Handle();
}

// A scrolling widget paints its viewport; any other paints itself.
QWidget* MainWindow::PaintedWidget() const
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(TextWidget()))
        return area->viewport();
    return TextWidget();
}

void MainWindow::Paint() const
{
    PaintedWidget()->repaint();
    QCoreApplication::processEvents();
}

void MainWindow::PressKey(int key, bool control) const
{
    const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
    // Only an unmodified letter carries text, in its lower-case form: Qt::Key_C gives "c". With
    // Control held the event has no text, as with a real Ctrl+C.
    const QString text = !control && key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key - Qt::Key_A + 'a')) : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(TextWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(TextWidget(), &release);
}

void MainWindow::PutOnClipboard(const std::string& bytes) const
{
    const std::u16string text = SystemCodePage().Decode(bytes, LineBreaks::Keep);
    QGuiApplication::clipboard()->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

bool MainWindow::PlaceCaret(TextPlace place) const
{
    if (place != TextPlace::Middle) {
        // Ctrl+Home and Ctrl+End need no scroll bar, so these two places always succeed.
        PressKey(place == TextPlace::Start ? Qt::Key_Home : Qt::Key_End, true);
        Paint();
        return true;
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(TextWidget());
    if (!area)
        return false;
    QScrollBar* bar = area->verticalScrollBar();
    // This is the midpoint of the range: 0 to 1000 gives 500. The click at the viewport's centre
    // then puts the caret there.
    bar->setValue((bar->minimum() + bar->maximum()) / 2);
    Paint();
    QWidget* viewport = area->viewport();
    const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
    const QPointF global = viewport->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // The release holds no buttons, unlike the press, as in a real click.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    Paint();
    return true;
}

std::size_t PeakMemory()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kib = 0;
    // Reads whitespace-separated tokens until "VmHWM:", then the kB figure after it. If the key is
    // missing, the result is 0.
    while (status >> key)
        if (key == "VmHWM:" && status >> kib)
            break;
    return kib * 1024;
}
