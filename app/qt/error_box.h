#pragma once
// The error box in which every failure of a command is shown, and the box
// for an error that escapes start-up (their texts: app/error_text.h).

#include <exception>
#include <string>

// Shows the error box for an error: the application title as its title, the
// stop icon, one OK button, modal to the whole application.
void ShowErrorBox(std::exception_ptr error);

// Shows the "Application Error" box for an error that escaped start-up.
void ShowStartupFailure(std::exception_ptr error, const std::string& module);
