#pragma once
// The component layer's error classes. Every failure a user can cause is one
// of these; its message is exactly the text the user sees in the error box
// (before the box's full-stop rule is applied).

#include <cstdint>
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);
    // The class name shown in the start-up failure box ("EFOpenError", ...).
    virtual const char* ClassName() const noexcept { return "Exception"; }
    const std::string& Message() const noexcept { return message_; }
    // Where the error was raised, as an offset into the executable image
    // (0 when it cannot be told).
    std::uintptr_t ModuleOffset() const noexcept { return moduleOffset_; }

private:
    std::string message_;
    std::uintptr_t moduleOffset_;
};

#define LISTOK_DECLARE_EXCEPTION(Name, Base)                                 \
    class Name : public Base {                                               \
    public:                                                                  \
        using Base::Base;                                                    \
        const char* ClassName() const noexcept override { return #Name; }    \
    }

LISTOK_DECLARE_EXCEPTION(EStreamError, Exception);
LISTOK_DECLARE_EXCEPTION(EFCreateError, EStreamError);
LISTOK_DECLARE_EXCEPTION(EFOpenError, EStreamError);
LISTOK_DECLARE_EXCEPTION(EWriteError, EStreamError);
LISTOK_DECLARE_EXCEPTION(EReadError, EStreamError);
LISTOK_DECLARE_EXCEPTION(EInvalidOperation, Exception);
// Memory ran out; whatever the failed command was changing is as it was.
LISTOK_DECLARE_EXCEPTION(EOutOfMemory, Exception);
// A form definition that cannot be read; the message names line, column and
// Component.Property.
LISTOK_DECLARE_EXCEPTION(EFormError, Exception);
// The desktop cannot give what start-up needs (no display, no window).
LISTOK_DECLARE_EXCEPTION(EOSError, Exception);

#undef LISTOK_DECLARE_EXCEPTION
