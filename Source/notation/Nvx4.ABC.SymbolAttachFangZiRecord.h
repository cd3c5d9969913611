#pragma once
// What the .Attachments section stores for an attached bracket: a stretch
// of music spanned by a volta bracket with its pass text (whole, or the
// left or right piece of one broken over a line end), a repeat-without-count
// mark, a dashed line, a solid line or a wave line, with its length, the
// sides it keeps free, whether the layout aligns it, and its colour.
//
//     Full,30.00,1.,False,True,$FF000000,True
//
// The pass numbers of the text and the symbol are one layer up
// (Nvx4.Symbol.AttachFangZi).

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>

// The longest bracket text an attached bracket keeps (UTF-16 units).
constexpr int32_t AttachFangZi_MaxTextLength = 300;

struct TrecNvx4SymbolAttachFangZi {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TNvx4AttachFangZiType FangZiType = afztFangZi;
    TNvx4LineSymbolContinueStyle ContinueStyle = lscsFull;
    float Length = 30.0f; // mm
    // The bracket text (the pass numbers of a volta), at most 300 units.
    QString Text_ABC = QStringLiteral("1.");
    bool bOcupy = false;
    bool bAutoAlign = true;
    // Used when bAutoColor is off.
    TGPColor Color = aclBlack;
    bool bAutoColor = true;

    // Default style, the kind and continue style given, 30 mm, "1.", not
    // occupying, bAutoAlign as given, the page foreground colour of the
    // application options, automatic colour.
    void SetToDefault(TNvx4AttachFangZiType AFangZiType, TNvx4LineSymbolContinueStyle AContinueStyle,
                      bool AbAutoAlign);
    // Stores the text cut to 300 units.
    void SetText(const QString& AText_ABC);
    // The page foreground colour with bAutoColor, else Color.
    TGPColor GetColor() const;
    // The digit size of the record's own note style.
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    bool IsFangZiType() const { return FangZiType == afztFangZi; }
    bool IsFull() const { return ContinueStyle == lscsFull; }
    bool IsLeft() const { return ContinueStyle == lscsLeft; }
    bool IsRight() const { return ContinueStyle == lscsRight; }
    // "%s,%.2f,%s,%s,%s,%s,%s" of the kind keyword ("Full", "Left" or
    // "Right" for a volta, else "RepeatNoCount", "DashedLine", "Line" or
    // "WaveLine"), the length, the text, bOcupy, bAutoAlign, the colour and
    // bAutoColor. A comma outside brace groups or a blank at either end of
    // the text is written as an escape, so that it reads back as one
    // parameter.
    QString ToABCText() const;
};
