#pragma once
// The volta symbol (the bracket over the measures of one ending of a
// repeat): a horizontal line with hanging end strokes and the ending's text
// such as "1." or "Ⅱ.". A volta that crosses a line end is a left piece
// (with the text) and a right piece (without).
//
// Also the volta's text form, the text a barline carries for it: the real
// text, then optionally "+", a letter A..L for the two continuation types and
// a vertical offset ("2.+C-0.75"); and the verse numbers the real text names,
// with which the repeats choose the ending of each pass.

#include "Nvx4.Symbol.Common.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Where the left piece of a wrapped volta ends (the layout's to interpret).
enum TNvx4FangZiContinueType_Left : uint8_t { fzctlLineEnd, fzctlOneMeasure, fzctlTwoMeasure };
// Where the right piece of a wrapped volta begins.
enum TNvx4FangZiContinueType_Right : uint8_t { fzctrLineStart, fzctrOneMeasure, fzctrTwoMeasure, fzctrNone };

// A volta text read apart. RealText is in escaped notation form.
struct TrecNvx4FangZiTextInfo {
    QString RealText = QStringLiteral("1.");
    float ExtraYOffset = 0;
    TNvx4FangZiContinueType_Left ContinueType_Left = fzctlLineEnd;
    TNvx4FangZiContinueType_Right ContinueType_Right = fzctrLineStart;

    // "1.", 0, fzctlLineEnd, fzctrLineStart.
    void SetToDefault() { *this = TrecNvx4FangZiTextInfo(); }
    bool ValueIsDefault_ExtraYOffset() const { return ExtraYOffset == 0; }
    bool ValueIsDefault_ContinueType() const
    {
        return ContinueType_Left == fzctlLineEnd && ContinueType_Right == fzctrLineStart;
    }
    bool operator==(const TrecNvx4FangZiTextInfo&) const = default;
};

struct TrecNvx4SymbolFangZi {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TNvx4LineSymbolContinueStyle ContinueStyle = lscsFull;
    float FangZiLength = 30; // mm
    float FangZiHeight = 0;  // mm; 0 takes the default height
    QString Text_ABC = QStringLiteral("1.");

    // Default style, length 30, height 0, text "1.", whole.
    void SetToDefault() { *this = TrecNvx4SymbolFangZi(); }
    void Initialize(TNvx4LineSymbolContinueStyle AContinueStyle, float AFangZiLength, float AFangZiHeight,
                    const QString& AText_ABC);
    bool IsFull() const { return ContinueStyle == lscsFull; }
    bool IsLeft() const { return ContinueStyle == lscsLeft; }
    bool IsRight() const { return ContinueStyle == lscsRight; }

    // The pen width of the bracket, the text's top-left, the height of the
    // end strokes and the figure's bounds (a right piece lies left of its
    // reference point).
    void GetFangZiParams(float& AThickness, TGPPointF& TextOffset, float& AFangZiHeight, TGPRectF& Bounds) const;

    // ---- the text form ----
    // Reads a volta text; whatever does not read keeps its default.
    static TrecNvx4FangZiTextInfo GetInfoFromABCText(const QString& ABCText);
    // The real text without blanks, alone when the offset and the types are
    // their defaults, else followed by "+", the types' letter and the offset
    // with two decimals. A "+" of the real text is written as an escape, so
    // that it reads back as text.
    static QString GetABCTextFromInfo(const TrecNvx4FangZiTextInfo& AInfo);
    QString GetRealText() const { return GetInfoFromABCText(Text_ABC).RealText; }

    // ---- verse numbers ----
    // The verse numbers of the real text with its escapes decoded.
    std::vector<int32_t> GetVerseArray() const;
    // "I."/"Ⅰ." 1, "II."/"Ⅱ." 2, "III."/"Ⅲ." 3; "a-b" every number from a to
    // b (none when b < a, or for a range of more than 1000 numbers);
    // otherwise the numbers before each "." and after the last one, sorted.
    static std::vector<int32_t> GetVerseArrayFromRealText(const QString& ARealText);
};

class TNvx4SymbolFangZi : public TNvx4SymbolOf<TrecNvx4SymbolFangZi, sbstFangZi> {
public:
    // Copies the record (a default one for nullptr).
    explicit TNvx4SymbolFangZi(const TrecNvx4SymbolFangZi* APRec);
    ~TNvx4SymbolFangZi() override;

    // AHeight 0 takes the default height. A right piece shows no text.
    static std::unique_ptr<TNvx4SymbolFangZi> Create_Full(float ALength_Full, const QString& AText, float AHeight);
    static std::unique_ptr<TNvx4SymbolFangZi> Create_Left(float ALength_Left, const QString& AText, float AHeight);
    static std::unique_ptr<TNvx4SymbolFangZi> Create_Right(float ALength_Right, float AHeight);

    // The default height: 0.8 line spacings of the volta text's font.
    static float GetFangZiHeight();
    // The path items of a volta (solid strokes for the bracket, a fill for
    // the text) and its bounds; with bOnlyCalc only the bounds.
    static TNvx4SymbolPathes CreatePath_FangZi(const TrecNvx4SymbolFangZi& ARec, TGPRectF& Bounds, bool bOnlyCalc);

    bool GetIsFull() const { return SymbolRec.IsFull(); }
    bool GetIsLeft() const { return SymbolRec.IsLeft(); }
    bool GetIsRight() const { return SymbolRec.IsRight(); }
    const QString& GetText() const { return SymbolRec.Text_ABC; }
    std::vector<int32_t> GetVerseArray() const { return SymbolRec.GetVerseArray(); }
    // The basic symbol the layout hung the volta on: its end for a right
    // piece, else its start.
    int32_t GetHeaderBasicIndex() const;

protected:
    void CalcBounds(TGPRectF& ABounds) override;
    void CreateElements() override;

private:
    TGPRectF FBounds;
};
using PNvx4SymbolFangZi = std::unique_ptr<TNvx4SymbolFangZi>;
