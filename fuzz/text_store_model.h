#pragma once
// The text store's answers worked out the slow way from one plain string,
// for the fuzzer to hold the store against. Nothing here shares code with the
// store: character edges come from the code page's decoder alone.

#include "vcl/code_page.h"

#include <algorithm>
#include <string>
#include <string_view>

class TextStoreModel {
public:
    TextStoreModel(const CodePage& code, std::string text) : code_(code), text(std::move(text)) {}

    const CodePage& code_;
    std::string text;

    std::size_t Units(std::string_view bytes) const { return code_.DecodedLength(bytes, LineBreaks::Paragraphs); }
    bool InsidePair(std::size_t at) const { return at > 0 && at < text.size() && text[at - 1] == '\r'; }

    // A character edge: decoding the bytes around it in one piece gives as
    // many units as decoding the two sides apart.
    bool IsCharacterEdge(std::size_t at) const
    {
        if (at == 0 || at == text.size())
            return true;
        if (InsidePair(at))
            return false;
        const std::size_t from = at >= 3 ? at - 3 : 0;
        const std::size_t to = std::min(text.size(), at + 4);
        const std::string_view all(text.data() + from, to - from);
        return Units(all) == Units(all.substr(0, at - from)) + Units(all.substr(at - from));
    }
    std::size_t CharacterStart(std::size_t at) const
    {
        while (!IsCharacterEdge(at))
            --at;
        return at;
    }
    std::size_t Utf16Offset(std::size_t at) const { return Units(std::string_view(text).substr(0, CharacterStart(at))); }
    std::size_t OffsetOfUtf16(std::size_t unit) const
    {
        // The last offset whose UTF-16 position is at most `unit`.
        std::size_t low = 0, high = text.size();
        while (low < high) {
            const std::size_t middle = (low + high + 1) / 2;
            if (Utf16Offset(middle) <= unit)
                low = middle;
            else
                high = middle - 1;
        }
        return CharacterStart(low);
    }

    std::size_t ParagraphStart(std::size_t at) const
    {
        const std::size_t lineFeed = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        return lineFeed == std::string::npos ? 0 : lineFeed + 1;
    }
    std::size_t ParagraphEnd(std::size_t at) const
    {
        if (InsidePair(at))
            return at - 1;
        const std::size_t carriageReturn = text.find('\r', at);
        return carriageReturn == std::string::npos ? text.size() : carriageReturn;
    }
    std::size_t ParagraphIndex(std::size_t at) const
    {
        return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    }
    std::size_t ParagraphStartAt(std::size_t index) const
    {
        std::size_t at = 0;
        for (; index > 0; --index)
            at = text.find('\n', at) + 1;
        return at;
    }
};
