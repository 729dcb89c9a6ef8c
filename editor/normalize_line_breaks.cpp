#include "editor/text_file.h"

#include <cstring>

namespace {

// Calls `onBreak(position, length)` for each line break, in order, and
// returns the number of lone CRs and LFs. A break is CR LF (length 2) or a
// lone CR or LF (length 1).
// The next CR or LF at or after `from`, found with bulk searches; each byte
// is searched at most once per kind, since the positions found are kept.
class BreakFinder {
public:
    BreakFinder(const char* begin, const char* end) : end_(end), cr_(Find(begin, '\r')), lf_(Find(begin, '\n')) {}
    const char* Next(const char* from)
    {
        if (cr_ != nullptr && cr_ < from)
            cr_ = Find(from, '\r');
        if (lf_ != nullptr && lf_ < from)
            lf_ = Find(from, '\n');
        if (cr_ == nullptr || lf_ == nullptr)
            return cr_ != nullptr ? cr_ : lf_;
        return cr_ < lf_ ? cr_ : lf_;
    }

private:
    const char* Find(const char* from, char byte) const
    {
        return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(end_ - from)));
    }
    const char* end_;
    const char* cr_;
    const char* lf_;
};

// The next line-break byte at or after `p` when lead bytes of a double-byte
// code page hide the byte behind them; `end` when there is none.
const char* NextBreakAfterLeadBytes(const char* p, const char* end, bool (*isLeadByte)(unsigned char))
{
    while (p < end) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte == '\r' || byte == '\n')
            return p;
        p += (isLeadByte(byte) && p + 1 < end) ? 2 : 1;
    }
    return end;
}

// Calls `onBreak(position, length)` for each line break, in order, and
// returns the number of lone CRs and LFs. A break is CR LF (length 2) or a
// lone CR or LF (length 1).
template <class OnBreak>
std::size_t ForEachLineBreak(std::string_view bytes, bool (*isLeadByte)(unsigned char), OnBreak onBreak)
{
    std::size_t lone = 0;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    BreakFinder finder(begin, end);
    for (const char* p = begin; p < end;) {
        if (isLeadByte != nullptr)
            p = NextBreakAfterLeadBytes(p, end, isLeadByte);
        else if (const char* next = finder.Next(p))
            p = next;
        else
            break;
        if (p == end)
            break;
        const bool pair = *p == '\r' && p + 1 < end && p[1] == '\n';
        onBreak(static_cast<std::size_t>(p - begin), pair ? 2u : 1u);
        lone += pair ? 0 : 1;
        p += pair ? 2 : 1;
    }
    return lone;
}

} // namespace

// Two passes: the first counts the result's length, the second copies into
// a buffer of exactly that length.
std::string NormalizeLineBreaks(std::string_view bytes, bool (*isLeadByte)(unsigned char))
{
    if (bytes.empty())
        return {};
    const std::size_t lone = ForEachLineBreak(bytes, isLeadByte, [](std::size_t, std::size_t) {});
    if (lone == 0)
        return std::string(bytes);
    std::string result(bytes.size() + lone, '\0');
    char* out = result.data();
    std::size_t copied = 0;
    ForEachLineBreak(bytes, isLeadByte, [&](std::size_t at, std::size_t length) {
        std::memcpy(out, bytes.data() + copied, at - copied);
        out += at - copied;
        *out++ = '\r';
        *out++ = '\n';
        copied = at + length;
    });
    std::memcpy(out, bytes.data() + copied, bytes.size() - copied);
    return result;
}
