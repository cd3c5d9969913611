#pragma once
// The often-used marks: forty-nine marks a score needs again and again
// (the breath mark, the repeat words and signs, the dynamics letters, the
// articulations, the accompaniment brackets, glides, fine pitch arrows,
// tremolo, vertical and horizontal lines and waves, ring, dot, "rit"), each
// one glyph of the core font with a default offset from its anchor and a
// default transform. The table of the marks, the record that names one of
// them with its own transform, sides and colour, its text form
//
//     HuanQi, {}, [], $FF000000, True
//     YuanKuoHao-Left, {1.30, 1.00}, [U], $FF000000, True
//
// and the reader of its parameters. The drawing is one layer up
// (Nvx4.Symbol.AttachOften).

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>

// One row of the table: TrecNvx4CoreFontAttachmentsSymbolInfoItem of the music font.
using PNvx4CoreFontAttachmentsSymbolInfoItem = const TrecNvx4CoreFontAttachmentsSymbolInfoItem*;

// The one table of the marks, indexed by TNvx4AttachmentsGroupItemType_Often.
class TNvx4AttachmentsGroupItemArray_Often {
public:
    // Fills the table once; later calls do nothing.
    static void Init();
    // The row of the mark (the table filled on first use); nullptr outside
    // the enumeration.
    static PNvx4CoreFontAttachmentsSymbolInfoItem GetItemPtr(TNvx4AttachmentsGroupItemType_Often AItemType);
};

struct TrecNvx4SymbolAttachOften {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TNvx4AttachmentsGroupItemType_Often ItemType = agitoHuanQi;
    TrecNvx4SymbolTransform2 Transform;
    TNvx4AttachmentsOcupyTypes Ocupy;
    // Used when bAutoColor is off.
    TGPColor Color = 0xFF000000;
    bool bAutoColor = true;

    // Default style, the mark, its row's transform and sides, the page
    // foreground colour of the application options, automatic colour.
    void Initialize(TNvx4AttachmentsGroupItemType_Often AItemType);
    // The breath mark.
    void SetToDefault() { Initialize(agitoHuanQi); }
    void AdjustScaleX(float AFactor) { Transform.Sx *= AFactor; }
    void AdjustScaleY(float AFactor) { Transform.Sy *= AFactor; }
    // The page foreground colour with bAutoColor, else Color.
    TGPColor GetColor() const;
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    // The glyph row of the mark; nullptr for a mark outside the table.
    PNvx4CoreFontSymbolInfoItem GetFontInfoPtr() const;
    // true for the vertical line (bVert true) and the horizontal line
    // (bVert false); false for every other mark, the waves included.
    bool IsLineSymbol(bool& bVert) const;
    // "%s, %s, %s, %s, %s": the keyword, the transform in braces, the sides
    // "[UDLR]", the colour and bAutoColor.
    QString ToABCText() const;
};

struct TrecNvx4ABCParseInfo_AttachOften {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolAttachOften Value;

    void SetToInvalid();
};

// The parameters of an often-used mark: its keyword (required, any case,
// the longest that matches), then transform, sides, colour and bAutoColor,
// each kept at the mark's default when it does not read. EndIndex at the
// last parameter read.
bool ABC_Parse_AttachOften(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachOften& Info,
                           int32_t& EndIndex);
