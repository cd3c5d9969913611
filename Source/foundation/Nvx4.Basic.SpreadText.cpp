/*
 * Builds glyph outlines for lines widened to a required width by an equal extra gap between
 * characters. The block function measures its lines first to settle a common width, then hands
 * each line with that width to the line function. That one measures the line again and either
 * takes its ordinary path or places the characters singly into a new path.
 */
#include "Nvx4.Basic.SpreadText.h"

#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Text.h"
#include "MyUtils.Range.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <vector>

namespace {

// The characters of a text as ranges of UTF-16 units; a surrogate pair is
// one character.
std::vector<TQkRange> CharacterRanges(const QString& AText)
{
    std::vector<TQkRange> ranges;
    for (int32_t i = 0; i < AText.size();) {
        // An unpaired surrogate counts as a character of one unit; the size test has to come
        // before the look at the next unit.
        const int32_t length = AText[i].isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate() ? 2 : 1;
        ranges.push_back(TQkRange::Create(i, length));
        i += length;
    }
    return ranges;
}

// The characters of AText drawn one by one, character i at its own place in
// the line plus i x AExtra.
IGPGraphicsPath SpreadCharacters(TNvx4FontUsage AFontUsage, const QString& AText, const TGPPointF& Pt_LT,
                                 const std::vector<TQkRange>& AChars, float AExtra)
{
    const IGPGraphics g = DestGraphics_Get();
    const IGPFont font = MusicFont_GetFont(AFontUsage);
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    for (size_t i = 0; i < AChars.size(); ++i) {
        // Measured inside the whole line, so the natural spacing between neighbours is kept; only
        // X is used, and the top stays at Pt_LT.Y for every character.
        const TGPRectF place = TQkGDIPlusText::MeasureStringRange(g, AText, font, Pt_LT, AChars[i]);
        TGPRectF box;
        const IGPGraphicsPath glyph = MusicFont_GetTextPath_AtPos_NoCached(
            AFontUsage, AText.mid(AChars[i].StartIndex, AChars[i].Length),
            {place.X + static_cast<float>(i) * AExtra, Pt_LT.Y}, rpLeftTop, box, false);
        TQkGDIPlusPath::PathAdd(path, glyph, false, true);
    }
    return path;
}

} // namespace

IGPGraphicsPath SpreadText_CreatePath_Line(TNvx4FontUsage AFontUsage, const QString& AText, const TGPPointF& Pt_LT,
                                           float AWidth, TGPRectF& Bounds, bool bOnlyCalc)
{
    Bounds = {};
    if (!DestGraphics_Get())
        return nullptr;
    TGPRectF natural;
    MusicFont_GetCachedTextPath_AtPos(AFontUsage, AText, Pt_LT, rpLeftTop, natural, true);
    const std::vector<TQkRange> chars = CharacterRanges(AText);
    // The count test also keeps the divisor below from being zero.
    if (chars.size() < 2 || natural.Width >= AWidth) {
        return MusicFont_GetCachedTextPath_AtPos(AFontUsage, AText, Pt_LT, rpLeftTop, Bounds, bOnlyCalc);
    }
    // Set by arithmetic, not from the drawn characters, so measuring and drawing report the same
    // bounds.
    Bounds = {natural.X, natural.Y, AWidth, natural.Height};
    if (bOnlyCalc)
        return nullptr;
    // Four characters, natural width 70, AWidth 100: 30 / 3 = 10, so they move by 0, 10, 20 and 30
    // and the last one ends at the new width.
    const float extra = (AWidth - natural.Width) / static_cast<float>(chars.size() - 1);
    return SpreadCharacters(AFontUsage, AText, Pt_LT, chars, extra);
}

IGPGraphicsPath TitleBlock_CreatePath_MultiLineText(const QStringList& ALines, TNvx4FontUsage AFontUsage,
                                                    float AMinWidth, const TGPPointF& Pt_LT, TGPRectF& Bounds,
                                                    bool bOnlyCalc)
{
    Bounds = {};
    const TrecNvx4CachedFontInfoItem* info = MusicFont_GetFontInfoPtr(AFontUsage);
    if (!DestGraphics_Get() || !info)
        return nullptr;
    float width = AMinWidth;
    for (const QString& line : ALines) {
        TGPRectF box;
        MusicFont_GetCachedTextPath_AtPos(AFontUsage, line, Pt_LT, rpLeftTop, box, true);
        width = std::max(width, box.Width);
    }
    IGPGraphicsPath path = bOnlyCalc ? nullptr : TGPGraphicsPath::Create();
    TGPRectF block;
    for (int32_t i = 0; i < ALines.size(); ++i) {
        TGPRectF box;
        const TGPPointF linePt{Pt_LT.X, Pt_LT.Y + static_cast<float>(i) * info->LineSpacing};
        const IGPGraphicsPath linePath = SpreadText_CreatePath_Line(AFontUsage, ALines[i], linePt, width, box, bOnlyCalc);
        if (path)
            TQkGDIPlusPath::PathAdd(path, linePath, false, true);
        // The first box starts the union; joining it with the untouched rectangle could take in an
        // area no line covers.
        block = i == 0 ? box : TGPRectF::Union(block, box);
    }
    // Without lines the bounds stay zero, though a drawing call still returns an empty path.
    if (!ALines.isEmpty())
        Bounds = {Pt_LT.X, block.Y, width, block.Height};
    return path;
}
