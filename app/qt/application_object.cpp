#include "app/application_object.h"

#include "app/qt/application_title.h"
#include "app/qt/error_box.h"
#include "app/qt/termination_signals.h"
#include "ui/qt/deferred_icons_style.h"
#include "ui/qt/picture.h"
#include "ui/qt/stored_settings.h"
#include "ui/qt/translations.h"
#include "vcl/application.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Every error that leaves code run for an event reaches the error box here,
// and the event loop goes on.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            Application().HandleException(std::current_exception());
            return false;
        }
    }
};

// Qt ends the process with an abort when it cannot reach a display; say what
// happened and end with exit code 1 instead.
void FatalMessagesEndQuietly(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    std::fprintf(stderr, "listok: cannot start: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    ::_exit(1);
}

// Qt is handed the program's name only, so not even Qt's own options are
// taken from the command line.
int argumentCount = 1;
char programName[] = "listok";
char* arguments[] = {programName, nullptr};

} // namespace

// In the order they are made; they go in reverse, the forms and their
// components before Qt does.
struct ApplicationObject::Parts {
    std::string module;
    std::unique_ptr<QApplication> qt;
    std::unique_ptr<Translations> translations;
    std::unique_ptr<TApplication> application;
};

ApplicationObject::ApplicationObject() : parts_(std::make_unique<Parts>())
{
    Parts& p = *parts_;
    p.module = ExecutablePath();
    qInstallMessageHandler(FatalMessagesEndQuietly);
    p.qt = std::make_unique<GuardedApplication>(argumentCount, arguments);
    qInstallMessageHandler(nullptr);
    QApplication::setStyle(new DeferredIconsStyle);
    // Only the close road ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    p.translations = std::make_unique<Translations>(QLocale::system());
    StoreNoSettings();
    const std::string title = ApplicationTitleFromPath(p.module);
    QApplication::setApplicationName(QString::fromStdString(title));
    // Ties the window to its desktop entry (the task bar's icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.listok.Listok"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(LoadPicture(QStringLiteral("mainicon")))));
    p.application = std::make_unique<TApplication>();
    p.application->SetTitle(title);
    p.application->SetExceptionHandler(ShowErrorBox);
    WatchTerminationSignals();
}

ApplicationObject::~ApplicationObject()
{
    // The forms and their components go before Qt does.
    parts_->application.reset();
    parts_->translations.reset();
    parts_->qt.reset();
}

int ApplicationObject::StartupFailed(std::exception_ptr error)
{
    const std::string module = parts_->module.substr(parts_->module.find_last_of('/') + 1);
    ShowStartupFailure(error, module);
    return 1;
}
