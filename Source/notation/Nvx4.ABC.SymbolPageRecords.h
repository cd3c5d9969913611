#pragma once
// What the .Page section stores for the two symbols that stand freely on a
// page: the memo (a text box of several lines, optionally framed) and the
// title block placed as a page symbol (a copy of a song's title block at
// any position and width), with their text forms:
//
//     0.0, Memo1, AlignLeft, False, $FF000000, True, LineSpacingCoef1.00, 第一行\n第二行
//     180.0, {}, {我的歌}, {}, {}, {}, {}, {}, 0.0, 0.0, 16.0, 20.0, 16.0, 16.0, 20.0, $FF000000, True
//
// The drawing is one layer up (Nvx4.Symbol.Memo).

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.SectionTitle.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>

// How the lines of a memo are aligned ("AlignLeft", "AlignCenter", "AlignRight").
enum TNvx4TextAlignType : uint8_t { matNear, matCenter, matFar };

// The longest text a memo keeps (UTF-16 units).
constexpr int32_t SymbolMemo_MaxTextLength = 5000;

struct TrecNvx4SymbolMemoPrivateOptions {
    // The width handed to the multi-line layout; 0 lets each line run (mm).
    float LayoutWidth = 0;
    TNvx4FontUsage FontUsage = fuMemo1;
    // The text in its written form, escapes included.
    QString ABCText;
    TNvx4TextAlignType Align = matNear;
    bool bWithFrame = false;
    float LineSpacingCoef = 1.0f;
    // Used when bAutoColor is off.
    TGPColor Color = 0xFF000000;
    bool bAutoColor = true;

    // Width 0, Memo1, no text, left aligned, no frame, single spacing, the
    // page foreground colour of the application options, automatic colour.
    void SetToDefault();
    // Stores the first 5000 characters.
    void SetABCText(const QString& AText) { ABCText = AText.left(SymbolMemo_MaxTextLength); }
    // The page foreground colour with bAutoColor, else Color.
    TGPColor GetColor() const;
    // "%.1f, %s, %s, %s, %s, %s, %s, %s": width, font usage, alignment,
    // bWithFrame, colour, bAutoColor, "LineSpacingCoef%.2f" and the text,
    // which comes last and may hold commas.
    QString ToABCText() const;
};

struct TrecNvx4SymbolMemo {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TrecNvx4SymbolMemoPrivateOptions PrivateOptions;

    void SetToDefault();
    TGPColor GetColor() const { return PrivateOptions.GetColor(); }
    bool GetbAutoColor() const { return PrivateOptions.bAutoColor; }
    QString ToABCText() const { return PrivateOptions.ToABCText(); }
};

struct TrecNvx4SymbolTitleBlock {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    // The width of the title block's layout (mm).
    float LayoutWidth = 0;
    TrecNvx4SectionTitleBuffer TitleBuffer;
    // Used when bAutoColor is off.
    TGPColor Color = 0xFF000000;
    bool bAutoColor = true;

    // Default style, the paper's layout width, the default title buffer, the
    // page foreground colour, automatic colour.
    void SetToDefault();
    TGPColor GetColor() const;
    // "%.1f, %s, %s, %s": width, the title buffer's single line without
    // outer braces, colour and bAutoColor.
    QString ToABCText() const;
};

// The align keywords, indexed by TNvx4TextAlignType.
const QStringList& ABC_TextAlignKeywords();
