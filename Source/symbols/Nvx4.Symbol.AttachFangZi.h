#pragma once
// The attached bracket: a stretch of music spanned by a volta bracket with
// its pass text (whole, or the left or right piece of one broken over a
// line end), a repeat-without-count mark, a dashed line, a solid line or a
// wave line. Every figure starts at the symbol's origin; the line figures
// are sized by the record's own note style. The model sets the length from
// the measures the bracket covers.
//
// The record and its text form are in the notation
// (Nvx4.ABC.SymbolAttachFangZiRecord). Millimetres, y down.

#include "Nvx4.ABC.SymbolAttachFangZiRecord.h"
#include "Nvx4.Symbol.Common.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The figure of the record's kind from (0, 0) and its rectangle: a volta
// of the continue style, length and text (height 0: the default); the
// repeat-without-count sign; a dashed line without arrow; a plain solid
// line; a plain wave of type 0. Only the rectangle with bOnlyCalc.
TNvx4SymbolPathes SymbolAttachFangZi_CreatePathes(const TrecNvx4SymbolAttachFangZi& ARec, TGPRectF& ABounds,
                                                  bool bOnlyCalc);
// The pass numbers of the text, by the volta's rules.
std::vector<int32_t> SymbolAttachFangZi_GetVerseArray(const TrecNvx4SymbolAttachFangZi& ARec);

class TNvx4SymbolAttachFangZi : public TNvx4SymbolOf<TrecNvx4SymbolAttachFangZi, sbstAttachFangZi> {
public:
    // Copies the record (a whole volta aligned automatically for nullptr).
    explicit TNvx4SymbolAttachFangZi(const TrecNvx4SymbolAttachFangZi* APRec);
    ~TNvx4SymbolAttachFangZi() override;

    bool GetIsFull() const { return SymbolRec.IsFull(); }
    bool GetIsLeft() const { return SymbolRec.IsLeft(); }
    bool GetIsRight() const { return SymbolRec.IsRight(); }
    const QString& GetText() const { return SymbolRec.Text_ABC; }
    float GetLength() const { return SymbolRec.Length; }
    void SetLength(float AValue) { SymbolRec.Length = AValue; }
    bool GetAutoAlign() const { return SymbolRec.bAutoAlign; }
    // Up and down when the bracket occupies room, else none.
    TNvx4AttachmentsOcupyTypes GetOcupy() const;
    // Any side makes the bracket occupy room; none makes it stop.
    void SetOcupy(TNvx4AttachmentsOcupyTypes AValue) { SymbolRec.bOcupy = !AValue.IsEmpty(); }
    bool IsFangZiType() const { return SymbolRec.IsFangZiType(); }
    std::vector<int32_t> GetVerseArray() const { return SymbolAttachFangZi_GetVerseArray(SymbolRec); }

protected:
    // The bounds of the figure (those of the last rebuild once built).
    void CalcBounds(TGPRectF& ABounds) override;
    void CreateElements() override;

private:
    TGPRectF FBounds;
};
using PNvx4SymbolAttachFangZi = std::unique_ptr<TNvx4SymbolAttachFangZi>;
