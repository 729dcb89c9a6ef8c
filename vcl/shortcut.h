#pragma once

#include <cstdint>

// A menu shortcut: the virtual-key code in the low byte plus these modifier
// bits; 0 means none.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

#include <string>

// The display text of a shortcut: "Shift+", "Ctrl+", "Alt+" as set, then the
// key's name; empty when the key has no name.
std::string ShortCutToText(TShortCut shortcut);
