// Normalising line breaks: the result is what a plain byte loop makes, has
// no lone CR or LF, normalising it again changes nothing, and every other
// byte survives in order.

#include "engine/normalize_line_breaks.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool LeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string WithoutBreaks(const std::string& bytes)
{
    std::string rest;
    for (char byte : bytes)
        if (byte != '\r' && byte != '\n')
            rest += byte;
    return rest;
}

// Every break, CR LF or a lone CR or LF, as CR LF: one byte at a time.
std::string Reference(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            out += "\r\n";
            i += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        } else {
            out += bytes[i];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string once = NormalizeLineBreaks(input);
    Check(once == Reference(input));
    std::string roomy = input;
    roomy.reserve(2 * input.size() + 1);
    Check(NormalizeLineBreaks(std::move(roomy)) == once);
    Check(NormalizeLineBreaks(once) == once);
    for (std::size_t i = 0; i < once.size(); ++i) {
        if (once[i] == '\r')
            Check(i + 1 < once.size() && once[i + 1] == '\n');
        if (once[i] == '\n')
            Check(i > 0 && once[i - 1] == '\r');
    }
    Check(WithoutBreaks(once) == WithoutBreaks(input));
    // With lead bytes the result must still be stable.
    const std::string lead = NormalizeLineBreaks(input, LeadByte);
    Check(NormalizeLineBreaks(lead, LeadByte) == lead);
    return 0;
}
