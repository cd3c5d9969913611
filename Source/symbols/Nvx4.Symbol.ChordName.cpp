/*
 * Turns a chord name written as text into one path of core-font glyphs and its box.
 * TextElement_CreatePath_ChordName takes off the frame keyword, and SetChordText splits the rest
 * into plain runs and bracket groups and feeds them from left to right to a TChordNameSetter,
 * which keeps a pen, a growing box and a growing path. The layout starts at X = 0 but already has
 * its final height on the page, so the result only has to move sideways before a frame is put
 * round it. With bOnlyCalc set the same steps run for the box alone.
 */
#include "Nvx4.Symbol.ChordName.h"

#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

#include <cmath>

namespace {

// The "o" keys stand in the table in both cases for one glyph, while "R1" and "r1" name different
// glyphs, so keys are compared with their case.
struct TChordKeyGlyph {
    const char16_t* Key;
    char16_t Unicode;
};

// The glyph keys; a key names one core glyph.
constexpr TChordKeyGlyph ChordKeyGlyphs[] = {
    {u"A", 0xF716},  {u"B", 0xF717},  {u"C", 0xF718},  {u"D", 0xF719},  {u"E", 0xF71A},  {u"F", 0xF71B},
    {u"G", 0xF71C},  {u"o1", 0xF70D}, {u"O1", 0xF70D}, {u"o2", 0xF70E}, {u"O2", 0xF70E}, {u"o3", 0xF70F},
    {u"O3", 0xF70F}, {u"o4", 0xF710}, {u"O4", 0xF710}, {u"o5", 0xF711}, {u"O5", 0xF711}, {u"o6", 0xF712},
    {u"O6", 0xF712}, {u"o7", 0xF713}, {u"O7", 0xF713}, {u"R1", 0xF71D}, {u"R2", 0xF71E}, {u"R3", 0xF71F},
    {u"R4", 0xF720}, {u"R5", 0xF721}, {u"R6", 0xF722}, {u"R7", 0xF723}, {u"r1", 0xF724}, {u"r2", 0xF725},
    {u"r3", 0xF726}, {u"r4", 0xF727}, {u"r5", 0xF728}, {u"r6", 0xF729}, {u"r7", 0xF72A},
};

// The position in this list is the frame type that ChordName_TakeFrameKeyword returns, so the
// order is fixed and "[frame]" has to stay at index 6, ChordNameFrameType_NoFrame.
const QStringList& FrameKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("[frame0]"), QStringLiteral("[frame1]"), QStringLiteral("[frame2]"), QStringLiteral("[frame3]"),
        QStringLiteral("[frame4]"), QStringLiteral("[frame5]"), QStringLiteral("[frame]"),
    };
    return keywords;
}

// Superscripts, subscripts and stacked pairs: their scale against the main
// one, and their baselines from the main baseline in core-font heights.
constexpr float SmallScale = 0.7f;
constexpr float SuperscriptRise = 0.35f;
constexpr float SubscriptDrop = 0.05f;
constexpr float StackedUpperRise = 0.55f;
constexpr float StackedLowerDrop = 0.25f;
// The narrower part of a stacked pair moves right by sqrt(wider / narrower
// - 1) x this x its width.
constexpr float StackedShiftCoef = 0.4f;
// A frame stands this far round the name, this thick, and the framed name
// is shrunk about the pen position.
constexpr float FrameMargin = 0.7f;
constexpr float FrameThickness = 0.2f;
constexpr float FrameScale = 0.85f;

// Typesets one chord name from X = 0 along its baseline.
class TChordNameSetter {
public:
    TChordNameSetter(float ABaseline, float AMainScale, float ACoreHeight, bool bOnlyCalc)
        : FBaseline(ABaseline), FScale(AMainScale), FCoreHeight(ACoreHeight), FbOnlyCalc(bOnlyCalc)
    {
    }

    void PlainRun(const QString& ARun) { Grow(Run(ARun, FBaseline, FScale, FPath)); }

    // AUpper and ALower are the first two parts of a bracket group. "[m]" has no lower part and
    // goes up, "[,9]" has no upper part and goes down, "[7,b9]" is stacked, and "[]" draws nothing
    // and leaves the pen where it is.
    void Group(const QString& AUpper, const QString& ALower)
    {
        if (AUpper.isEmpty() && ALower.isEmpty())
            return;
        if (ALower.isEmpty()) {
            Superscript(AUpper);
        } else if (AUpper.isEmpty()) {
            const TGPRectF lower = Run(ALower, FBaseline + SubscriptDrop * FCoreHeight, Small(), FPath);
            RectF_AddRect(FBounds, lower, false, false);
            FX = lower.GetRight();
        } else {
            Stacked(AUpper, ALower);
        }
    }

    const TGPRectF& GetBounds() const { return FBounds; }
    const IGPGraphicsPath& GetPath() const { return FPath; }

private:
    float Small() const { return SmallScale * FScale; }

    // The pen follows the right edge of the whole box, not that of the last run alone.
    void Grow(const TGPRectF& ABox)
    {
        RectF_AddRect(FBounds, ABox, false, false);
        FX = FBounds.GetRight();
    }

    // A run of the chord glyph range at the pen, appended to APath.
    TGPRectF Run(const QString& AText, float ABaseline, float AScale, IGPGraphicsPath& APath) const
    {
        TGPRectF box;
        const IGPGraphicsPath path = GMusicFont()->CoreFont_GetTextPath_AtPos_Scale_String(
            DestGraphics_Get(), AText, {FX, ABaseline}, rpLeftBaseline, AScale, AScale, box,
            CoreFontUnicode_TextStart_x0021, FbOnlyCalc);
        TQkGDIPlusPath::PathAdd(APath, path, false, true);
        return box;
    }

    void Superscript(const QString& AUpper)
    {
        // The whole text has to be a key: "[C]" sets its glyph on the main baseline at full scale,
        // while "[m]" goes on to the small raised text below.
        if (const char16_t glyph = ChordName_GetKeyGlyph(AUpper)) {
            Grow(ChordName_AddCoreGlyph(FPath, glyph, {FX, FBaseline}, FScale, FbOnlyCalc));
            return;
        }
        // "[o1]" and "[o2]" inside a superscript are the two small circles
        // at the start of the glyph range.
        QString text = AUpper;
        // The brackets keep "[o1]" from matching the key "o1" above, so it is still in the text
        // here.
        text.replace(QStringLiteral("[o1]"), QStringLiteral("!"));
        text.replace(QStringLiteral("[o2]"), QStringLiteral("\""));
        Grow(Run(text, FBaseline - SuperscriptRise * FCoreHeight, Small(), FPath));
    }

    // Both parts start at the same pen position, and each gets a path of its own so that one can
    // still move against the other. The box and the pen come from the unshifted runs, which is why
    // measuring can stop before the shift.
    void Stacked(const QString& AUpper, const QString& ALower)
    {
        IGPGraphicsPath upperPath, lowerPath;
        const TGPRectF upper = Run(AUpper, FBaseline - StackedUpperRise * FCoreHeight, Small(), upperPath);
        const TGPRectF lower = Run(ALower, FBaseline + StackedLowerDrop * FCoreHeight, Small(), lowerPath);
        RectF_AddRect(FBounds, upper, false, false);
        RectF_AddRect(FBounds, lower, false, false);
        FX = FBounds.GetRight();
        if (FbOnlyCalc)
            return;
        // The narrower part moves towards the middle of the wider one.
        if (upper.Width > lower.Width && lower.Width > 0)
            TQkGDIPlusPath::PathTranslate(lowerPath, Shift(upper.Width, lower.Width), 0);
        else if (lower.Width > upper.Width && upper.Width > 0)
            TQkGDIPlusPath::PathTranslate(upperPath, Shift(lower.Width, upper.Width), 0);
        TQkGDIPlusPath::PathAdd(FPath, upperPath, false, true);
        TQkGDIPlusPath::PathAdd(FPath, lowerPath, false, true);
    }

    static float Shift(float AWider, float ANarrower)
    {
        // The caller passes AWider above ANarrower and ANarrower above 0, which keeps the division
        // and the root defined. Widths 5 and 1 give sqrt(5 - 1) x 0.4 x 1 = 0.8.
        return std::sqrt(AWider / ANarrower - 1) * StackedShiftCoef * ANarrower;
    }

    // An absolute Y, whereas FX counts from the left edge of the name.
    float FBaseline;
    float FScale;
    float FCoreHeight;
    bool FbOnlyCalc;
    float FX = 0;
    TGPRectF FBounds;
    IGPGraphicsPath FPath;
};

// Splits AText after its frame keyword into plain runs and bracket groups.
void SetChordText(const QString& AText, TChordNameSetter& ASetter)
{
    // "C[m][7,b9]" gives the run "C", the group from 1 to 3 with "m", and the group from 4 to 9
    // with "7" and "b9"; pos is then 10 and the loop ends.
    const int32_t n = static_cast<int32_t>(AText.size());
    int32_t pos = 0;
    while (pos < n) {
        if (AText[pos] != u'[') {
            qsizetype next = AText.indexOf(u'[', pos);
            if (next < 0)
                next = n;
            ASetter.PlainRun(AText.mid(pos, next - pos));
            pos = static_cast<int32_t>(next);
            continue;
        }
        const int32_t close =
            ABC_FindMatchingClose(AText, TQkRange::Create2(pos, n - 1), QStringLiteral("["), QStringLiteral("]"));
        // A bracket that is never closed is set as plain text, together with all that follows it.
        if (close < 0) {
            ASetter.PlainRun(AText.mid(pos));
            return;
        }
        TRangeArray parts;
        if (close > pos + 1)
            ABC_SplitRange(AText, TQkRange::Create2(pos + 1, close - 1), u',', true, true, parts);
        // A missing part reads as an empty string, and parts after the second are not used.
        const auto part = [&](size_t i) { return i < parts.size() ? ABC_GetTextOfRange(AText, parts[i]) : QString(); };
        ASetter.Group(part(0), part(1));
        pos = close + 1;
    }
}

} // namespace

int32_t ChordName_TakeFrameKeyword(QString& AText)
{
    int32_t index = -1, end = -1;
    if (!ABC_MatchLongestKeyword(AText, TQkRange::Create(0, static_cast<int32_t>(AText.size())), FrameKeywords(), true,
                                 false, index, end))
        return -1;
    // end is the index of the keyword's last character: for "[frame2]C" it is 7, so 8 characters
    // go and "C" is left.
    AText.remove(0, end + 1);
    return index;
}

char16_t ChordName_GetKeyGlyph(const QString& AKey)
{
    for (const TChordKeyGlyph& k : ChordKeyGlyphs)
        if (AKey == QStringView(k.Key))
            return k.Unicode;
    return 0;
}

TGPRectF ChordName_AddCoreGlyph(IGPGraphicsPath& APath, char16_t AUnicode, const TGPPointF& APt, float AScale,
                                bool bOnlyCalc)
{
    TGPRectF box;
    const IGPGraphicsPath glyph =
        MusicFont_GetTextPath_AtPos_Scale(fuCore, QString(QChar(AUnicode)), APt, rpLeftBaseline, AScale, AScale, box,
                                          bOnlyCalc);
    TQkGDIPlusPath::PathAdd(APath, glyph, false, true);
    return box;
}

IGPGraphicsPath TextElement_CreatePath_ChordName(const QString& AText, const TGPPointF& APt, TGPRectF& ABounds,
                                                 bool bOnlyCalc)
{
    // Set first, so that the early return leaves an empty box.
    ABounds = TGPRectF();
    const TNvx4MusicFont* font = GMusicFont().get();
    const TrecNvx4CachedFontInfoItem* core = font ? font->GetCoreFont_FontInfoPtr() : nullptr;
    const float Hc = core ? core->GetHeight() : 0;
    // Hc divides the scale below; written this way round, the comparison also turns away a NaN
    // height.
    if (!(Hc > 0) || !DestGraphics_Get())
        return nullptr;
    // APt lies on the middle line, so the baseline is half a digit height below it. Hd / Hc brings
    // the core font's height to that of a digit.
    const float Hd = DigitHeightCoefToValue(1);
    const float baseline = APt.Y + Hd / 2;

    QString text = AText;
    const int32_t frameType = ChordName_TakeFrameKeyword(text);
    TChordNameSetter setter(baseline, Hd / Hc, Hc, bOnlyCalc);
    SetChordText(text, setter);
    ABounds = setter.GetBounds();
    IGPGraphicsPath path = setter.GetPath();
    // A name that set nothing, such as "[]", may have no path yet; a drawing caller still gets an
    // empty one, and a frame has something to be added to.
    if (!bOnlyCalc && !path)
        path = TGPGraphicsPath::Create();
    // Only X moves, as the baseline already holds APt.Y.
    TQkGDIPlusPath::PathTranslate_WithBounds(path, {APt.X, 0}, ABounds);

    if (frameType < 0 || frameType == ChordNameFrameType_NoFrame)
        return path;
    // Only the width follows the name; the height is that of a digit. With Hd = 4 the frame
    // becomes 4 + 2 x 0.7 = 5.4 high.
    TGPRectF frame(ABounds.X, baseline - Hd, ABounds.Width, Hd);
    frame.Inflate(FrameMargin, FrameMargin);
    // The box shrinks by the same factor and about the same point as the path below, so the
    // measuring return gives the same box as drawing does.
    ABounds = TQkGDIPlusTransform::Rect_ScaleAt(frame, APt, FrameScale, FrameScale);
    if (bOnlyCalc)
        return path;
    TQkGDIPlusPath::PathAdd(path, TQkGDIPlusPath::CreateRoundedRectWithThickness(frame, FrameThickness, frameType),
                            false, true);
    // Scaled after the frame is added, so that name and frame shrink together.
    TQkGDIPlusPath::PathScaleAt(path, FrameScale, FrameScale, APt);
    return path;
}
