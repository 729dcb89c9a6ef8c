// TMemo's rules that do not depend on the control behind it: the capacity,
// nested update blocks, the stored lines and when the colours are painted.

#include "ui/memo.h"

#include <cstring>

bool TMemo::SetTextBuf(const char* text)
{
    const std::size_t length = std::strlen(text);
    if (length > capacity_)
        return false;
    return PutText(text, length);
}

bool TMemo::SetText(std::string&& bytes)
{
    return SetText(std::move(bytes), ChunkPlan{});
}

bool TMemo::SetText(std::string&& bytes, ChunkPlan&& plan)
{
    if (bytes.size() > capacity_)
        return false;
    return PutText(std::move(bytes), std::move(plan));
}

void TMemo::ClearText()
{
    PutText(std::string(), ChunkPlan{});
}

void TMemo::BeginUpdate()
{
    if (updateCount_++ == 0)
        SetRepainting(false);
}

void TMemo::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0)
        SetRepainting(true);
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    SetTextBuf(text.c_str());
}

// The colours follow the font's colour too.
void TMemo::FontChanged()
{
    ShowFont();
    ApplyPalette();
}

void TMemo::ColorChanged()
{
    ApplyPalette();
}

// Painting the colours may report a change of palette back to the memo (the
// Qt back end watches for the desktop's); the guard keeps that from painting
// them again.
void TMemo::ApplyPalette()
{
    if (applyingPalette_)
        return;
    applyingPalette_ = true;
    PaintColors();
    applyingPalette_ = false;
}
