// Blocked close requests on the Qt back end. Qt drops the window manager's
// request to close a window that a modal window blocks on X11; a native
// event filter catches it first. Elsewhere (Wayland) Qt delivers the request
// itself and there is nothing to keep.

#include "ui/blocked_close_requests.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <xcb/xcb.h>

namespace {

// How often a kept request looks whether the modal window has gone.
constexpr std::chrono::milliseconds RetryInterval{50};
// The bit of an event's type that says another client (the window manager)
// sent it.
constexpr std::uint8_t SentByAnotherClient = 0x80;

// The atom of `name`, or XCB_ATOM_NONE. Qt's X11 back end has the X
// connection library loaded already: its two functions are looked up there
// rather than linked, so the program still needs Qt's libraries alone.
xcb_atom_t ExistingAtom(xcb_connection_t* connection, const char* name)
{
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr)
        return XCB_ATOM_NONE;
    auto* intern = reinterpret_cast<decltype(&xcb_intern_atom)>(::dlsym(library, "xcb_intern_atom"));
    auto* reply = reinterpret_cast<decltype(&xcb_intern_atom_reply)>(::dlsym(library, "xcb_intern_atom_reply"));
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (intern != nullptr && reply != nullptr) {
        // Qt made both atoms when it set up its windows: only look them up.
        const auto length = static_cast<std::uint16_t>(std::strlen(name));
        if (xcb_intern_atom_reply_t* answer = reply(connection, intern(connection, 1, length, name), nullptr)) {
            atom = answer->atom;
            std::free(answer);
        }
    }
    ::dlclose(library);
    return atom;
}

} // namespace

class BlockedCloseRequests::Watch : public QAbstractNativeEventFilter {
public:
    Watch(xcb_atom_t protocols, xcb_atom_t deleteWindow) : protocols_(protocols), deleteWindow_(deleteWindow) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_client_message_event_t*>(message);
        if ((event->response_type & ~SentByAnotherClient) != XCB_CLIENT_MESSAGE || event->format != 32 ||
            event->type != protocols_ || event->data.data32[0] != deleteWindow_)
            return false;
        QWidget* window = QWidget::find(event->window);
        const QWidget* modal = QApplication::activeModalWidget();
        // Qt delivers a request for the modal window itself.
        if (window == nullptr || !window->isWindow() || modal == nullptr || window == modal)
            return false;
        CloseOnceUnblocked(*window);
        return true;
    }

private:
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
};

BlockedCloseRequests::BlockedCloseRequests()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    const xcb_atom_t protocols = ExistingAtom(x11->connection(), "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = ExistingAtom(x11->connection(), "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE)
        return;
    watch_ = std::make_unique<Watch>(protocols, deleteWindow);
    QCoreApplication::instance()->installNativeEventFilter(watch_.get());
}

BlockedCloseRequests::~BlockedCloseRequests()
{
    if (watch_)
        QCoreApplication::instance()->removeNativeEventFilter(watch_.get());
}

void CloseOnceUnblocked(QWidget& window)
{
    // The timer goes with the window, should the window go first.
    QTimer::singleShot(RetryInterval, &window, [target = &window] {
        if (QApplication::activeModalWidget() != nullptr)
            CloseOnceUnblocked(*target);
        else
            target->close();
    });
}
