#pragma once
// The error box in which every failure of a command is shown, and the box
// for an error that escapes start-up.

#include <exception>
#include <string>

// The box's text for an error message: a full stop is added when the message
// ends in a character that sorts after "." (a letter, a digit, "?", ":").
std::string ErrorBoxText(const std::string& message);

// Shows the error box for an error: the application title as its title, the
// stop icon, one OK button, modal to the whole application.
void ShowErrorBox(std::exception_ptr error);

// The text of the start-up failure box: the error's class, the module and
// the offset in it where it was raised, and its message.
std::string StartupFailureText(std::exception_ptr error, const std::string& module);

// Shows the "Application Error" box for an error that escaped start-up.
void ShowStartupFailure(std::exception_ptr error, const std::string& module);
