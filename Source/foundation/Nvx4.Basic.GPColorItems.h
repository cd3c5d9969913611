#pragma once
// The palette of 140 named colours (the CSS colour keywords without
// RebeccaPurple and the spellings with "Grey"), from which the colour picker
// of the program settings lets the user choose. It is filled once at start
// and, sorted, runs by hue and then by saturation, so that similar colours
// stand together. Main thread only.

#include "MyUtils.GDIPlus.Types.h"

#include <QString>

#include <cstdint>

struct TrecNvx5GPColorItem {
    QString Name;
    uint32_t ColorValue = 0xFF000000;  // ARGB

    TGPColor GetGpColor() const { return ColorValue; }
    // "Name, RGB=$RRGGBB, HSL=hhh,sss,lll".
    QString GetInfoStr() const;
};

constexpr int32_t GPColorItemCount = 140;

// Fills the palette in alphabetical order; with bSort it is then sorted by
// hue and, for equal hue, by saturation (HSL on the 0..240 scale).
void GPColorItems_Init(bool bSort);
// The number of items filled (0 before GPColorItems_Init).
int32_t GPColorItems_GetCount();
// The item at AIndex; nullptr outside the palette.
const TrecNvx5GPColorItem* GPColorItems_GetItem(int32_t AIndex);
// The colour at AIndex; opaque black outside the palette.
TGPColor GPColorItems_GetColor(int32_t AIndex);
// The index of the first item of that ARGB value; -1 when none.
int32_t GPColorItems_IndexOfColor(TGPColor AColor);
