/*
 * Looks up a colour identifier from a definition in a fixed table of 21 names, comparing exactly.
 * The table holds the sixteen plain colours and five system colours, and the lookup returns that
 * name's TColor.
 */
#include "vcl/color.h"

#include <algorithm>
#include <array>
#include <utility>

std::optional<TColor> IdentToColor(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, TColor>, 21> names{{
        {"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},
        {"clOlive", clOlive},     {"clNavy", clNavy},       {"clPurple", clPurple},
        {"clTeal", clTeal},       {"clGray", clGray},       {"clSilver", clSilver},
        {"clRed", clRed},         {"clLime", clLime},       {"clYellow", clYellow},
        {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
        {"clWhite", clWhite},     {"clWindow", clWindow},   {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clBtnHighlight", clBtnHighlight},
    }};
    // Linear search; case must match, so "clbtnface" finds nothing and the function returns
    // nullopt.
    const auto found = std::find_if(names.begin(), names.end(), [&](const auto& entry) { return entry.first == name; });
    if (found == names.end())
        return std::nullopt;
    return found->second;
}
