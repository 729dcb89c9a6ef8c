#pragma once
// The texts of the error box and of the start-up failure box; plain C++,
// the same on every platform.

#include <exception>
#include <string>

// The box's text for an error message: a full stop is added when the message
// ends in a character that sorts after "." (a letter, a digit, "?", ":").
std::string ErrorBoxText(const std::string& message);

// The message of an error, as the error box shows it before ErrorBoxText.
std::string ErrorMessage(std::exception_ptr error);

// The text of the start-up failure box: the error's class, the module and
// the offset in it where it was raised, and its message.
std::string StartupFailureText(std::exception_ptr error, const std::string& module);
