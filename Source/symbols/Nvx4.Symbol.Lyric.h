#pragma once
// The lyric symbol: one syllable hung under a note. The centred part of the
// syllable is centred on the note's centre line (x = 0), the postfix runs on
// to its right, the prefix and the verse number («1.», «1-3.») stand to its
// left on the same baseline, and all of it becomes one filled path. The
// symbol also measures the melisma underlines of its characters, which the
// model joins across consecutive syllables into melisma lines.
//
// Geometry is in millimetres relative to the symbol's reference point, the
// top of the syllable's text cell at y = 0; y grows downwards. Text is
// measured on the current drawing target (DestGraphics_Get).

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.SymbolLyricRecord.h"
#include "Nvx4.Symbol.Common.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// While true, a syllable's path holds its underline rectangles too (the
// preview of one syllable); in the score the model draws the underlines.
// false at start; main thread only.
bool& Lyric_bPathWithUnderlines();

// While one lives, the main text of a syllable (the part from the centred
// characters on) is measured once per text, centred range and font usage on
// this thread: a score sings a few dozen syllables thousands of times. The
// answers hold only while the fonts, the document options and the drawing
// target stay as they are, so the model keeps one over the creation of a
// compile's lyrics and drops it after. Scopes nest; each starts empty.
class TNvx4LyricMeasureCacheScope {
public:
    TNvx4LyricMeasureCacheScope();
    ~TNvx4LyricMeasureCacheScope();
    TNvx4LyricMeasureCacheScope(const TNvx4LyricMeasureCacheScope&) = delete;
    TNvx4LyricMeasureCacheScope& operator=(const TNvx4LyricMeasureCacheScope&) = delete;

    struct TCache;

private:
    std::unique_ptr<TCache> FCache;
    TCache* FPrevious = nullptr;
};

// One character of the lyric text and its underlines.
struct TrecNvx4LyricUnderlineInfoItem {
    int32_t UnderlineCount = 0;
    // The character's rectangle in symbol coordinates.
    TGPRectF CharRect;

    void SetToDefault() { *this = TrecNvx4LyricUnderlineInfoItem(); }
    bool IsEmpty() const { return UnderlineCount < 1; }
    void DecCount()
    {
        if (UnderlineCount > 0)
            --UnderlineCount;
    }
};

// One underline segment: a run of characters on one level.
struct TrecNvx4LyricUnderlineConnectRangeInfoItem {
    // The level, 0 the topmost.
    int32_t Deepth = 0;
    // Character indexes in the lyric text.
    TQkRange CharIndexRange;
    float X_Left = 0;
    float X_Right = 0;
};
using TNvx4LyricUnderlineConnectRangeInfoArray = std::vector<TrecNvx4LyricUnderlineConnectRangeInfoItem>;

// The underlines of one syllable: one item per character of its lyric text.
struct TrecNvx4LyricUnderlineBuffer {
    float Top_FirstUnderline = 0;
    float UnderlineHeight = 0;
    float UnderlineGap = 0;
    std::vector<TrecNvx4LyricUnderlineInfoItem> Items;

    // Stores the three values and empties the items.
    void Initialize(float ATop, float AHeight, float AGap);
    void SetToDefault() { Initialize(0, 0, 0); }
    void AddItem(const TrecNvx4LyricUnderlineInfoItem& AItem) { Items.push_back(AItem); }
    // No item has an underline (also when there are none).
    bool IsEmpty() const;
    // Level by level from the top, one segment per run of characters that
    // still have an underline on that level.
    TNvx4LyricUnderlineConnectRangeInfoArray ToUnderlineConnectRangeInfoArray() const;
    // The segments as rectangles with the buffer's own top, height and gap.
    std::vector<TGPRectF> ToUnderlineRectArray() const;
};

// Where the parts of one syllable stand.
struct TrecNvx4LyricLayout {
    QString LyricText;
    QString PrefixText;
    QString VerseNumberText;
    // The prefix is one opening bracket or quote, drawn in the syllable's own font.
    bool bPrefixIsLeftBiaoDian = false;
    TGPRectF Main;
    TGPRectF Prefix;
    TGPRectF VerseNumber;
    TGPRectF Bounds;
};

class TNvx4SymbolLyric : public TNvx4SymbolOf<TrecNvx4SymbolLyric, sbstLyric> {
public:
    // A symbol of a copy of the record.
    explicit TNvx4SymbolLyric(const TrecNvx4SymbolLyric* APSymbolRec) { Create(APSymbolRec); }
    // A symbol that takes the record over.
    explicit TNvx4SymbolLyric(TrecNvx4SymbolLyric&& ARec) : TNvx4SymbolOf(std::move(ARec)) { Create(nullptr); }
    ~TNvx4SymbolLyric() override;

    bool IsEnglishLyric() const { return SymbolRec.IsEnglishLyric(); }
    // The syllable's data, through which the model merges syllables.
    PNvx4SymbolPureLyricData GetPureDataPtr() { return &SymbolRec.Data; }
    // The syllable takes horizontal room in the layout.
    bool GetIsOcupy() const { return SymbolRec.IsOcupy(); }

    // The syllable's path (nullptr with bOnlyCalc) and its layout bounds.
    static IGPGraphicsPath CreatePath_Lyric(const TrecNvx4SymbolLyric* APSymbolRec, TGPRectF& Bounds, bool bOnlyCalc);
    // The top of the first underline (the bottom of the main text), the
    // style's underline height, and the gap between two levels; all 0 for
    // invalid data.
    static void Underline_GetCommonParams(const TrecNvx4SymbolLyric* APSymbolRec, float& AFirstUnderlineTop,
                                          float& AUnderlineHeight, float& AUnderlineGap);
    // Empty without underlines.
    static TrecNvx4LyricUnderlineBuffer Underline_GetBuffer(const TrecNvx4SymbolLyric* APSymbolRec);
    static TNvx4LyricUnderlineConnectRangeInfoArray Underline_GeConnectRangeInfoArray(
        const TrecNvx4SymbolLyric* APSymbolRec);
    static std::vector<TGPRectF> Underline_GetRectArray(const TrecNvx4SymbolLyric* APSymbolRec);
    // One rectangle per segment with a character range, its level placing it
    // below the first underline.
    static std::vector<TGPRectF> Underline_GetRectArray2(
        const TNvx4LyricUnderlineConnectRangeInfoArray& AConnectRangeInfoArray, float AFirstUnderlineTop,
        float AUnderlineHeight, float AUnderlineGap);
    // The quarters the underlines span; 0 for invalid data or no underline.
    static float Underline_GetTotalDuration(const TrecNvx4SymbolLyric* APSymbolRec);
    static bool Underline_FirstCharIsWithUnderline(const TrecNvx4SymbolLyric* APSymbolRec);
    // false also when the postfix is closing punctuation only (it is not underlined).
    static bool Underline_LastCharIsWithUnderline(const TrecNvx4SymbolLyric* APSymbolRec);

    // The layout of one record (uncompressed).
    static TrecNvx4LyricLayout GetLayoutRects(const TrecNvx4SymbolLyric* APSymbolRec);
    // AText measured with the characters of ACenteredRange centred on
    // AAnchor (the whole text when the range covers it); a final "，" or
    // "。" counts half its width when the document compresses punctuation.
    // The zero rectangle for an empty text or range, a range outside the
    // text, or no font.
    static TGPRectF MeasureText_Centered(const QString& AText, const IGPFont& AFont, const TGPPointF& AAnchor,
                                         const TQkRange& ACenteredRange);

protected:
    // The layout bounds, compressed about (0, 0) when the syllable is.
    void CalcBounds(TGPRectF& ABounds) override;
    // One fill element: the syllable's path, compressed about (0, 0) when the syllable is.
    void CreateElements() override;
    bool RecordIsAutoColor() const override { return SymbolRec.ExtraData.bAutoColor; }
};
