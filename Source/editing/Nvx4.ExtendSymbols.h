#pragma once
// The extend symbols of the core music font in twelve named groups, so that
// the palettes (the float tool's core-symbol pages, the extend-symbol
// picker) show them page by page, one button per item in group order. The
// groups are filled once by the program's start-up (the shell's EditingStartup_Get) and
// never change afterwards; a code point whose glyph the font lacks keeps its
// item, so the buttons stay where users expect them. Main thread only.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

enum TNvx4ExtendSymbolGroupID : uint8_t {
    esgiGeneral1,
    esgiGeneral2,
    esgiGeneral3,
    esgiNote1,
    esgiNote2,
    esgiNumber,
    esgiASCII,
    esgiFigure,
    esgiFolkSong1,
    esgiFolkSong2,
    esgiStaff,
    esgiOther
};
inline constexpr int32_t ExtendSymbolGroupCount = 12;

struct TrecNvx4ExtendSymbolGroupItem {
    char16_t Unicode = 0;
    QString Hint;

    void Initialize(char16_t AUnicode, const QString& AHint)
    {
        Unicode = AUnicode;
        Hint = AHint;
    }
};
using TNvx4ExtendSymbolGroupItems = std::vector<TrecNvx4ExtendSymbolGroupItem>;

class TNvx4ExtendSymbols {
public:
    // Each appends its group's runs of code points.
    static void ExtendSymbolGroupInit_General1();
    static void ExtendSymbolGroupInit_General2();
    static void ExtendSymbolGroupInit_General3();
    static void ExtendSymbolGroupInit_Note1();
    static void ExtendSymbolGroupInit_Note2();
    static void ExtendSymbolGroupInit_Number();
    static void ExtendSymbolGroupInit_ASCII();
    static void ExtendSymbolGroupInit_Figure();
    static void ExtendSymbolGroupInit_FolkSong1();
    static void ExtendSymbolGroupInit_FolkSong2();
    static void ExtendSymbolGroupInit_Staff();
    static void ExtendSymbolGroupInit_Other();
    // Appends an item whose hint is "%s Unicode = x%.4X(%.5d)" of AHint.
    static void ExtendSymbolGroup_AddItem(TNvx4ExtendSymbolGroupID AGroupID, char16_t AUnicode, const QString& AHint);
    static void ExtendSymbolGroup_AddItem(TNvx4ExtendSymbolGroupID AGroupID, const TrecNvx4ExtendSymbolGroupItem& AItem);
    // The items of a group; empty outside the twelve.
    static const TNvx4ExtendSymbolGroupItems& GetItems(int32_t AGroupID);
    // The page caption of a group ("通用1" ... "其他"); empty outside.
    static QString GetCaption(int32_t AGroupID);
    // Empties every group (the finalisation).
    static void ClearAll();
};
