#pragma once
// The platform's part of start-up and shutdown: the toolkit's application,
// the application object with its title, icon and error box, the orderly
// end on a termination signal, and the refusal to start without a display.
// Each platform's back end (app/qt/, ...) holds what it needs in Parts.

#include <exception>
#include <memory>


class ApplicationObject {
public:
    // Makes the application object. Without a display to connect to, it
    // says so on standard error and ends the process with exit code 1.
    ApplicationObject();
    ~ApplicationObject();
    ApplicationObject(const ApplicationObject&) = delete;
    ApplicationObject& operator=(const ApplicationObject&) = delete;

    // Shows the start-up failure box for an error that escaped the entry
    // code and gives the exit code, 1.
    int StartupFailed(std::exception_ptr error);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
