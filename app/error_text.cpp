/*
 * Builds the texts of the error boxes from an escaped error. FactsOf rethrows the stored error to
 * read its class name, message and module offset. A standard exception is reported as "Exception"
 * with its what() text, and anything else as "Exception" with "Unknown error", both at offset 0.
 */
#include "app/error_text.h"

#include "vcl/exceptions.h"

#include <cstdint>
#include <cstdio>

namespace {

struct ErrorFacts {
    std::string className;
    std::string message;
    std::uintptr_t offset = 0;
};

ErrorFacts FactsOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return {e.ClassName(), e.Message(), e.ModuleOffset()};
    } catch (const std::exception& e) {
        return {"Exception", e.what(), 0};
    } catch (...) {
        return {"Exception", "Unknown error", 0};
    }
}

} // namespace

std::string ErrorBoxText(const std::string& message)
{
    // The byte is compared as unsigned so that UTF-8 bytes, 0x80 and up, count too. "Disk full"
    // becomes "Disk full.", but "Done!" and "(x)" stay as they are, since "!" and ")" sort before
    // ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string ErrorMessage(std::exception_ptr error)
{
    return FactsOf(error).message;
}

std::string StartupFailureText(std::exception_ptr error, const std::string& module)
{
    const ErrorFacts facts = FactsOf(error);
    char address[32];
    // An offset of 0x1A2B prints as 00001A2B.
    std::snprintf(address, sizeof address, "%08llX", static_cast<unsigned long long>(facts.offset));
    const bool needsStop = !facts.message.empty() && facts.message.back() != '.';
    return "Exception " + facts.className + " in module " + module + " at " + address + ".\r\n" + facts.message +
           (needsStop ? "." : "") + "\r\n";
}
