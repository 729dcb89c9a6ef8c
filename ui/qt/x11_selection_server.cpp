#include "ui/qt/x11_selection_server.h"

#include "engine/outside_text.h"
#include "ui/qt/selected_text_mime_data.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <xcb/xcb.h>

namespace {

// The increment that reached xclip fastest (256 KiB did about as well; 4 MiB
// and 16 MiB took longer, the more the larger).
constexpr std::size_t Increment = std::size_t{1} << 20;
// A reader that has asked for nothing for this long has gone away.
constexpr std::chrono::seconds Patience{5};
// Room for the header of the request that carries an increment.
constexpr std::size_t RequestHeader = 64;
// The bit of an event's type that says another client sent it.
constexpr std::uint8_t SentByAnotherClient = 0x80;

// The calls of the X connection library used here. Qt's X11 back end has it
// loaded already: they are looked up there rather than linked, so the
// program still needs Qt's libraries alone.
struct Xcb {
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_change_property) changeProperty = nullptr;
    decltype(&xcb_change_window_attributes) changeWindowAttributes = nullptr;
    decltype(&xcb_send_event) sendEvent = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_get_maximum_request_length) maximumRequestLength = nullptr;

    // Null when the library is not loaded or lacks one of them. The library
    // stays open: Qt keeps it loaded for the whole run anyway.
    static std::unique_ptr<Xcb> Load()
    {
        void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (library == nullptr)
            return nullptr;
        auto xcb = std::make_unique<Xcb>();
        const auto find = [library](const char* name, auto& function) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
            return function != nullptr;
        };
        if (find("xcb_intern_atom", xcb->internAtom) && find("xcb_intern_atom_reply", xcb->internAtomReply) &&
            find("xcb_change_property", xcb->changeProperty) &&
            find("xcb_change_window_attributes", xcb->changeWindowAttributes) &&
            find("xcb_send_event", xcb->sendEvent) && find("xcb_flush", xcb->flush) &&
            find("xcb_get_maximum_request_length", xcb->maximumRequestLength))
            return xcb;
        ::dlclose(library);
        return nullptr;
    }

    xcb_atom_t Atom(xcb_connection_t* connection, const char* name) const
    {
        const auto length = static_cast<std::uint16_t>(std::strlen(name));
        xcb_atom_t atom = XCB_ATOM_NONE;
        if (xcb_intern_atom_reply_t* reply = internAtomReply(connection, internAtom(connection, 0, length, name), nullptr)) {
            atom = reply->atom;
            std::free(reply);
        }
        return atom;
    }
};

// One reader's transfer: the text as it was copied, converted an increment
// at a time as the reader asks for the next.
class Transfer {
public:
    explicit Transfer(const SelectedTextMimeData& data)
        : bytes_(data.Bytes()), utf8_(&data.Code() == &Utf8CodePage())
    {
        if (utf8_) {
            // Each byte is one byte on the way out but for the CRs, left out.
            size_ = bytes_.Size();
            for (const std::string_view piece : bytes_.Pieces())
                size_ -= static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\r'));
        } else {
            // Other code pages convert the whole text at once, as Qt does.
            buffer_ = data.Utf8();
            size_ = static_cast<std::size_t>(buffer_.size());
        }
    }

    // The number of bytes the reader gets in all.
    std::size_t Size() const { return size_; }

    // The next at most `increment` bytes; empty once all went.
    std::string_view Next(std::size_t increment)
    {
        if (sent_ == static_cast<std::size_t>(buffer_.size()) && utf8_)
            ConvertPieces(increment);
        const std::size_t size = std::min(increment, static_cast<std::size_t>(buffer_.size()) - sent_);
        const std::string_view next(buffer_.constData() + sent_, size);
        sent_ += size;
        return next;
    }

    std::chrono::steady_clock::time_point lastAsked = std::chrono::steady_clock::now();

private:
    // Converts the next pieces that fit `increment` (at least one) into the
    // buffer, in place of what was sent.
    void ConvertPieces(std::size_t increment)
    {
        const std::span<const std::string_view> pieces(bytes_.Pieces());
        const std::size_t first = nextPiece_;
        std::size_t input = 0;
        while (nextPiece_ < pieces.size() && (nextPiece_ == first || input + pieces[nextPiece_].size() <= increment))
            input += pieces[nextPiece_++].size();
        buffer_.resize(static_cast<qsizetype>(input));
        buffer_.truncate(static_cast<qsizetype>(
            Utf8ForOtherPrograms(pieces.subspan(first, nextPiece_ - first), buffer_.data())));
        sent_ = 0;
    }

    TextSnapshot bytes_;
    bool utf8_;
    std::size_t size_ = 0;
    std::size_t nextPiece_ = 0;
    // Converted bytes, of which [0, sent_) went to the reader.
    QByteArray buffer_;
    std::size_t sent_ = 0;
};

class Server : public QObject, public QAbstractNativeEventFilter {
public:
    Server(xcb_connection_t* connection, std::unique_ptr<Xcb> xcb)
        : QObject(QCoreApplication::instance()), connection_(connection), xcb_(std::move(xcb)),
          clipboard_(xcb_->Atom(connection, "CLIPBOARD")), utf8String_(xcb_->Atom(connection, "UTF8_STRING")),
          incr_(xcb_->Atom(connection, "INCR"))
    {
        const std::size_t largest = std::size_t{xcb_->maximumRequestLength(connection)} * 4;
        increment_ = std::min(Increment, largest > 2 * RequestHeader ? largest - RequestHeader : RequestHeader);
        idleCheck_.setInterval(std::chrono::seconds(1));
        connect(&idleCheck_, &QTimer::timeout, this, [this] { DropIdleTransfers(); });
    }

    bool Ready() const { return clipboard_ != XCB_ATOM_NONE && utf8String_ != XCB_ATOM_NONE && incr_ != XCB_ATOM_NONE; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~SentByAnotherClient) {
        case XCB_SELECTION_REQUEST:
            return Answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
        case XCB_PROPERTY_NOTIFY:
            return Continue(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
        default:
            return false;
        }
    }

private:
    using Key = std::pair<xcb_window_t, xcb_atom_t>;

    // Starts a transfer for a request of ours; false leaves it to Qt.
    bool Answer(const xcb_selection_request_event_t& request)
    {
        // A transfer in increments would not outlive the program: on the way
        // out (handing the clipboard to a clipboard manager) Qt answers.
        if (request.target != utf8String_ || QCoreApplication::closingDown())
            return false;
        QClipboard* clipboard = QGuiApplication::clipboard();
        QClipboard::Mode mode = QClipboard::Clipboard;
        if (request.selection == XCB_ATOM_PRIMARY)
            mode = QClipboard::Selection;
        else if (request.selection != clipboard_)
            return false;
        if (mode == QClipboard::Clipboard ? !clipboard->ownsClipboard() : !clipboard->ownsSelection())
            return false;
        const auto* data = dynamic_cast<const SelectedTextMimeData*>(clipboard->mimeData(mode));
        if (data == nullptr || data->Bytes().Size() <= increment_)
            return false;
        // A client older than the convention names no property: the target is it.
        const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
        const Key key{request.requestor, property};
        transfers_.insert_or_assign(key, Transfer(*data));
        // Its deletions of the property ask for the next increment.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_->changeWindowAttributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
        const auto size = static_cast<std::uint32_t>(
            std::min<std::size_t>(transfers_.at(key).Size(), std::numeric_limits<std::uint32_t>::max()));
        xcb_->changeProperty(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, incr_, 32, 1, &size);
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_->sendEvent(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_->flush(connection_);
        idleCheck_.start();
        return true;
    }

    // Sends the next increment when the reader has taken the last one.
    bool Continue(const xcb_property_notify_event_t& event)
    {
        const auto found = transfers_.find({event.window, event.atom});
        if (found == transfers_.end())
            return false;
        // Our own writes of the property come back as new values.
        if (event.state != XCB_PROPERTY_DELETE)
            return true;
        Transfer& transfer = found->second;
        transfer.lastAsked = std::chrono::steady_clock::now();
        const std::string_view next = transfer.Next(increment_);
        xcb_->changeProperty(connection_, XCB_PROP_MODE_REPLACE, event.window, event.atom, utf8String_, 8,
                             static_cast<std::uint32_t>(next.size()), next.data());
        if (next.empty()) {
            // The empty increment ends the transfer; the window is the
            // reader's again.
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_->changeWindowAttributes(connection_, event.window, XCB_CW_EVENT_MASK, &none);
            transfers_.erase(found);
        }
        xcb_->flush(connection_);
        return true;
    }

    void DropIdleTransfers()
    {
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(transfers_, [now](const auto& entry) { return now - entry.second.lastAsked > Patience; });
        if (transfers_.empty())
            idleCheck_.stop();
    }

    xcb_connection_t* connection_;
    std::unique_ptr<Xcb> xcb_;
    xcb_atom_t clipboard_;
    xcb_atom_t utf8String_;
    xcb_atom_t incr_;
    std::size_t increment_ = Increment;
    std::map<Key, Transfer> transfers_;
    QTimer idleCheck_;
};

} // namespace

void ServeLargeSelectionsInIncrements()
{
    static const bool serving = [] {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr)
            return false;
        std::unique_ptr<Xcb> xcb = Xcb::Load();
        if (!xcb)
            return false;
        // The application owns the server; it goes with it.
        auto* server = new Server(x11->connection(), std::move(xcb));
        if (!server->Ready()) {
            delete server;
            return false;
        }
        QCoreApplication::instance()->installNativeEventFilter(server);
        return true;
    }();
    (void)serving;
}
