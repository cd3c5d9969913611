#pragma once
// What the .Attachments section stores for a crescendo or diminuendo
// hairpin: its length, its direction, whether it is the part continuing
// from the previous line (open at its narrow end), whether it keeps room
// above and below, and its colour:
//
//     15.00, False, False, False, $FF000000, True
//
// The drawing is one layer up (Nvx4.Symbol.AttachDynamic).

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>

struct TrecNvx4SymbolAttachDynamic {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    float Length = 15.0f; // mm
    // A diminuendo; a crescendo when false.
    bool bJianRuo = false;
    // The part of a hairpin continuing from the previous line.
    bool bPartial = false;
    bool bOcupy = false;
    // Used when bAutoColor is off.
    TGPColor Color = 0xFF000000;
    bool bAutoColor = true;

    // Default style, the given values, the page foreground colour of the
    // application options, automatic colour.
    void Initialize(float ALength, bool AbJianRuo, bool AbPartial, bool AbOcupy);
    // A crescendo 15 mm long, whole, not occupying.
    void SetToDefault() { Initialize(15.0f, false, false, false); }
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    // The opening: 0.5 digit heights (0.7 with the application's bigger
    // hairpins); the pen: 0.07 digit heights. ALength is not used.
    void GetHeightAndThickness(float ALength, float& AHeight, float& AThickness) const;
    // (0, -h/2, Length, h).
    TGPRectF GetBounds() const;
    // The page foreground colour with bAutoColor, else Color.
    TGPColor GetColor() const;
    // "%.2f, %s, %s, %s, %s, %s": the length, bJianRuo, bPartial, bOcupy,
    // the colour and bAutoColor.
    QString ToABCText() const;
};

struct TrecNvx4ABCParseInfo_AttachDynamic {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolAttachDynamic Value;

    void SetToInvalid();
};

// The parameters of a hairpin item: length and bJianRuo (both required),
// then bPartial, bOcupy, colour and bAutoColor, each kept at its default
// when it does not read. EndIndex at the last parameter read.
bool ABC_Parse_AttachDynamic(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachDynamic& Info,
                             int32_t& EndIndex);
