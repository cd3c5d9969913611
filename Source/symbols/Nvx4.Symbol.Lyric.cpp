/*
 * Lays out, measures and draws one lyric syllable with its prefix, verse number and underlines.
 * The main text is centred on x = 0 with its top at y = 0, and the other parts are placed from its
 * rectangle. Measuring and drawing both start from that layout; the symbol's bounds and elements
 * then apply the same compression to it. Underline counts per character are gathered in a buffer,
 * joined into ranges level by level and turned into rectangles. Two pieces of state lie outside
 * the calls: a switch that adds underlines to the path, and an optional measure cache per thread.
 */
#include "Nvx4.Symbol.Lyric.h"

#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Text.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Math.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"

#include <QHash>

#include <algorithm>
#include <memory>

// Returns a reference to a single value shared by all threads, so callers set the switch by
// assigning to the result. CreatePath_Lyric reads it when it draws; the bounds it reports are the
// same either way.
bool& Lyric_bPathWithUnderlines()
{
    static bool bValue = false;
    return bValue;
}

// ---------------------------------------------------------------------------
// Measure cache

namespace {

// What the main text's rectangle depends on besides the fonts, the options
// and the drawing target: the whole text and its centred range (which give
// the main text and its centred part) and the font usage.
struct TLyricMeasureKey {
    // The whole text, not just the main part, because the centred range counts its positions in
    // it.
    QString Text;
    TQkRange CenteredRange;
    TNvx4FontUsage FontUsage = fuLyric;

    // Compares all the members. Anything else that comes to influence the unscaled rectangle has
    // to become a member, or syllables would share a wrong result. The scale is left out on
    // purpose, as it is applied after the lookup.
    bool operator==(const TLyricMeasureKey& o) const = default;
};

// FNV-1a over the few characters of a syllable and the other numbers.
size_t qHash(const TLyricMeasureKey& AKey, size_t ASeed)
{
    // Each value is mixed in before the multiplication, so the order of the characters counts.
    // Equal keys must give equal hashes, so only members that the comparison looks at may be added
    // here.
    constexpr size_t Prime = 0x100000001b3;
    size_t hash = ASeed ^ 0xcbf29ce484222325;
    const auto add = [&hash](uint32_t AValue) { hash = (hash ^ AValue) * Prime; };
    for (const QChar c : AKey.Text)
        add(c.unicode());
    add(static_cast<uint32_t>(AKey.CenteredRange.StartIndex));
    add(static_cast<uint32_t>(AKey.CenteredRange.Length));
    add(static_cast<uint32_t>(AKey.FontUsage));
    return hash;
}

} // namespace

// Lives as long as its scope object, and holds the rectangles before the syllable's own scale is
// applied.
struct TNvx4LyricMeasureCacheScope::TCache {
    QHash<TLyricMeasureKey, TGPRectF> MainRects;
};

namespace {

// The cache in force on this thread, or null when no scope is open. Being thread-local, it needs
// no lock, but a scope has no effect on work done in other threads.
thread_local TNvx4LyricMeasureCacheScope::TCache* GLyricMeasureCache = nullptr;

} // namespace

// A nested scope starts with an empty cache and hides the outer one until it ends. Fonts, options
// and the drawing target are not in the key, so they must not change while a scope is open.
TNvx4LyricMeasureCacheScope::TNvx4LyricMeasureCacheScope()
    : FCache(std::make_unique<TCache>()), FPrevious(GLyricMeasureCache)
{
    GLyricMeasureCache = FCache.get();
}

// Puts back the outer cache or null. Scopes therefore have to end in the reverse of their order of
// creation and on the thread that opened them.
TNvx4LyricMeasureCacheScope::~TNvx4LyricMeasureCacheScope() { GLyricMeasureCache = FPrevious; }

// ---------------------------------------------------------------------------
// Underline buffer

void TrecNvx4LyricUnderlineBuffer::Initialize(float ATop, float AHeight, float AGap)
{
    // Must be called before items are added, since it also empties the list. The gap is the clear
    // space between two underlines, not the distance from top to top.
    Top_FirstUnderline = ATop;
    UnderlineHeight = AHeight;
    UnderlineGap = AGap;
    Items.clear();
}

bool TrecNvx4LyricUnderlineBuffer::IsEmpty() const
{
    // True for a buffer without items, and also for one whose characters all have no underline
    // left.
    return std::all_of(Items.begin(), Items.end(), [](const auto& item) { return item.IsEmpty(); });
}

TNvx4LyricUnderlineConnectRangeInfoArray TrecNvx4LyricUnderlineBuffer::ToUnderlineConnectRangeInfoArray() const
{
    TNvx4LyricUnderlineConnectRangeInfoArray result;
    // Each pass of the outer loop finds the unbroken runs of characters that still have an
    // underline and takes one off each of them. Counts of 1, 2, 0, 1 give ranges 0..1 and 3..3 at
    // level 0, leaving 0, 1, 0, 0, then 1..1 at level 1. The work is on a copy, so the buffer can
    // be asked again.
    std::vector<TrecNvx4LyricUnderlineInfoItem> items = Items; // counted down level by level
    const size_t count = items.size();
    for (int32_t level = 0;; ++level) {
        size_t i = 0;
        while (i < count) {
            if (items[i].IsEmpty()) {
                ++i;
                continue;
            }
            size_t j = i;
            for (; j < count && !items[j].IsEmpty(); ++j)
                items[j].DecCount();
            // j is one past the run, hence the - 1. The line spans from the left of the first
            // character to the right of the last, so it also covers the space between them.
            result.push_back({level, TQkRange::Create2(static_cast<int32_t>(i), static_cast<int32_t>(j) - 1),
                              items[i].CharRect.GetLeft(), items[j - 1].CharRect.GetRight()});
            i = j;
        }
        // Tested at the end of the pass, so a buffer without underlines returns an empty array
        // after level 0. The counts go down by one per pass, which is what ends the loop.
        if (std::all_of(items.begin(), items.end(), [](const auto& item) { return item.IsEmpty(); }))
            return result;
    }
}

std::vector<TGPRectF> TrecNvx4LyricUnderlineBuffer::ToUnderlineRectArray() const
{
    return TNvx4SymbolLyric::Underline_GetRectArray2(ToUnderlineConnectRangeInfoArray(), Top_FirstUnderline,
                                                     UnderlineHeight, UnderlineGap);
}

// ---------------------------------------------------------------------------
// Layout

namespace {

// A scale within 0.01 of 1 draws at 1.
bool IsScaled(const TrecNvx4SymbolLyric& ARec) { return NotSameValueEps(0.01f, ARec.ExtraData.Scale, 1.0f); }

constexpr char16_t FullWidthComma = 0xFF0C;
constexpr char16_t IdeographicFullStop = 0x3002;

TGPRectF MeasureAtOrigin(const QString& AText, const IGPFont& AFont)
{
    return TQkGDIPlusText::MeasureStringAtLT(DestGraphics_Get(), AText, AFont, {0, 0});
}

// Places the prefix and the verse number left of the main text, on its
// baseline, and grows the bounds by them.
void PlacePrefixAndVerseNumber(const TrecNvx4SymbolLyric& ARec, const IGPFont& ALyricFont, TrecNvx4LyricLayout& ALayout)
{
    // A lone opening punctuation mark belongs to the words and takes the lyric font; another
    // prefix has its own font. CreatePath_Lyric makes the same choice when drawing, and the two
    // must agree or the glyphs would not fit their rectangle.
    const IGPFont prefixFont = ALayout.bPrefixIsLeftBiaoDian ? ALyricFont : MusicFont_GetFont(fuLyricPrefix);
    const IGPFont verseFont = MusicFont_GetFont(fuLyricVerseIndex);
    // Baselines are lined up through the ascents, as each text is placed by its top. With ascents
    // of 4 and 3 the prefix starts at y = 1. The main text is drawn scaled, so its ascent is
    // scaled too; prefix and number are not.
    float lyricAscent = TQkGDIPlusFont::GetFontMetrics_WinAscent(ALyricFont);
    if (IsScaled(ARec))
        lyricAscent *= ARec.ExtraData.Scale;
    if (!ALayout.PrefixText.isEmpty()) {
        ALayout.Prefix = MeasureAtOrigin(ALayout.PrefixText, prefixFont);
        ALayout.Prefix.Offset(ALayout.Main.X - ALayout.Prefix.Width,
                              lyricAscent - TQkGDIPlusFont::GetFontMetrics_WinAscent(prefixFont));
    }
    if (!ALayout.VerseNumberText.isEmpty()) {
        ALayout.VerseNumber = MeasureAtOrigin(ALayout.VerseNumberText, verseFont);
        // The number stands left of the prefix. Without a prefix that width is still 0 and the
        // number moves up to the main text, so the prefix has to be placed first. With the main
        // text at -3, a prefix 2 wide and a number 1.5 wide, the number starts at -6.5.
        ALayout.VerseNumber.Offset(ALayout.Main.X - ALayout.Prefix.Width - ALayout.VerseNumber.Width,
                                   lyricAscent - TQkGDIPlusFont::GetFontMetrics_WinAscent(verseFont));
    }
    RectF_AddRect(ALayout.Bounds, ALayout.Prefix, false, false);
    RectF_AddRect(ALayout.Bounds, ALayout.VerseNumber, false, false);
}

// The main text's rectangle, unscaled, centred on x = 0; from the cache
// when one is in force.
TGPRectF MeasureMainText(const TrecNvx4SymbolLyric& ARec)
{
    // Wrapped in a lambda so that neither the font nor the text is touched when the cache already
    // has the answer.
    const auto measure = [&] {
        return TNvx4SymbolLyric::MeasureText_Centered(ARec.Data.GetLyricText(),
                                                      MusicFont_GetFont(ARec.ExtraData.FontUsage), {0, 0},
                                                      TQkRange::Create(0, ARec.Data.GetCenteredTextCharCount()));
    };
    if (!GLyricMeasureCache)
        return measure();
    const TLyricMeasureKey key{ARec.Data.Text, ARec.Data.TextCenteredRange, ARec.ExtraData.FontUsage};
    // A miss is measured once and stored. The result is returned by value, so later insertions
    // into the hash cannot disturb it.
    auto found = GLyricMeasureCache->MainRects.constFind(key);
    if (found == GLyricMeasureCache->MainRects.constEnd())
        found = GLyricMeasureCache->MainRects.insert(key, measure());
    return *found;
}

// The main text's rectangle at the syllable's scale.
TGPRectF MainTextRect(const TrecNvx4SymbolLyric& ARec)
{
    const TGPRectF main = MeasureMainText(ARec);
    if (!IsScaled(ARec))
        return main;
    const float scale = ARec.ExtraData.Scale;
    // Scales the size and centres it on x = 0 again: a rectangle 10 wide at a scale of 0.8 runs
    // from -4 to 4.
    return {-scale * main.Width / 2, 0, scale * main.Width, scale * main.Height};
}

// The layout bounds of a syllable; those of most, which have neither a
// prefix nor a verse number, without laying out the parts.
TGPRectF LayoutBounds(const TrecNvx4SymbolLyric& ARec)
{
    // Has to give the same result as the full layout, whose bounds also begin as the main text's
    // rectangle and grow only by a prefix or a number.
    if (!ARec.Data.IsWithPrefixText() && ARec.VerseNumberText.isEmpty())
        return MainTextRect(ARec);
    return TNvx4SymbolLyric::GetLayoutRects(&ARec).Bounds;
}

} // namespace

TGPRectF TNvx4SymbolLyric::MeasureText_Centered(const QString& AText, const IGPFont& AFont, const TGPPointF& AAnchor,
                                                const TQkRange& ACenteredRange)
{
    // A range that is empty or reaches past the end of the text, or a missing font, gives an empty
    // rectangle instead of a failing measurement.
    if (AText.isEmpty() || ACenteredRange.IsInvalidOrEmpty() || ACenteredRange.GetEndIndex() >= AText.size() ||
        !AFont)
        return {};
    TGPRectF result = MeasureAtOrigin(AText, AFont);
    const QChar last = AText.back();
    // With the option on, a full-width comma or full stop at the end counts for half its width. A
    // text 10 wide that ends in a stop 4 wide is taken as 8, which also moves the centre when the
    // whole text is centred.
    if ((last == FullWidthComma || last == IdeographicFullStop) && GetDocOptions().Param_Lyric.bCompressBiaoDian)
        result.Width -= TQkGDIPlusText::GetStringWidth(DestGraphics_Get(), QString(last), AFont) / 2;
    if (ACenteredRange.StartIndex == 0 && ACenteredRange.Length == AText.size()) {
        result.Offset(AAnchor.X - result.Width / 2, AAnchor.Y);
        return result;
    }
    const TGPRectF centred =
        MeasureAtOrigin(AText.mid(ACenteredRange.StartIndex, ACenteredRange.Length), AFont);
    // Centres only the given part and lets the rest hang over to the right. If the centred part is
    // 6 wide and followed by a comma, the text starts at -3 and the comma lies beyond 3. This
    // holds for a range that starts at index 0, as MeasureMainText passes it.
    result.Offset(AAnchor.X - (centred.Width / 2 + centred.X), AAnchor.Y);
    return result;
}

TrecNvx4LyricLayout TNvx4SymbolLyric::GetLayoutRects(const TrecNvx4SymbolLyric* APSymbolRec)
{
    TrecNvx4LyricLayout layout;
    if (!APSymbolRec)
        return layout;
    const TrecNvx4SymbolLyric& rec = *APSymbolRec;
    const TrecNvx4SymbolPureLyricData& data = rec.Data;
    layout.LyricText = data.GetLyricText();
    if (data.IsWithPrefixText())
        layout.PrefixText = data.GetPrefixText();
    layout.VerseNumberText = rec.VerseNumberText;
    // The length is tested first, so the first character is read only when there is one.
    layout.bPrefixIsLeftBiaoDian =
        layout.PrefixText.size() == 1 && ABC_IsOpeningPunctuation(layout.PrefixText[0]);

    // The main text comes first, since the prefix and the verse number take their position from it
    // and the bounds begin with it.
    layout.Main = MainTextRect(rec);
    layout.Bounds = layout.Main;
    // Most syllables have neither a prefix nor a verse number.
    if (!layout.PrefixText.isEmpty() || !layout.VerseNumberText.isEmpty())
        PlacePrefixAndVerseNumber(rec, MusicFont_GetFont(rec.ExtraData.FontUsage), layout);
    return layout;
}

IGPGraphicsPath TNvx4SymbolLyric::CreatePath_Lyric(const TrecNvx4SymbolLyric* APSymbolRec, TGPRectF& Bounds,
                                                   bool bOnlyCalc)
{
    // Measuring takes the shorter way that fetches no glyph paths. A null record gives empty
    // bounds and no path.
    if (bOnlyCalc || !APSymbolRec) {
        Bounds = APSymbolRec ? LayoutBounds(*APSymbolRec) : TGPRectF();
        return nullptr;
    }
    const TrecNvx4LyricLayout layout = GetLayoutRects(APSymbolRec);
    Bounds = layout.Bounds;
    const TrecNvx4SymbolLyric& rec = *APSymbolRec;
    TGPRectF textBounds;
    IGPGraphicsPath path;
    if (!layout.LyricText.isEmpty()) {
        path = MusicFont_GetCachedTextPath_AtLT(rec.ExtraData.FontUsage, layout.LyricText,
                                                layout.Main.GetLocation(), textBounds, false);
        // The text is fetched at full size with its corner at the main rectangle's corner and
        // scaled about that same point, so it fills the scaled rectangle from the layout.
        if (path && IsScaled(rec))
            TQkGDIPlusPath::PathScaleAt(path, rec.ExtraData.Scale, rec.ExtraData.Scale, layout.Main.GetLocation());
    }
    if (!layout.PrefixText.isEmpty()) {
        const TNvx4FontUsage usage = layout.bPrefixIsLeftBiaoDian ? rec.ExtraData.FontUsage : fuLyricPrefix;
        TQkGDIPlusPath::PathAdd(path,
                                MusicFont_GetCachedTextPath_AtLT(usage, layout.PrefixText, layout.Prefix.GetLocation(),
                                                                 textBounds, false),
                                false, false);
    }
    if (!layout.VerseNumberText.isEmpty())
        TQkGDIPlusPath::PathAdd(path,
                                MusicFont_GetCachedTextPath_AtLT(fuLyricVerseIndex, layout.VerseNumberText,
                                                                 layout.VerseNumber.GetLocation(), textBounds, false),
                                false, false);
    if (Lyric_bPathWithUnderlines()) {
        const std::vector<TGPRectF> rects = Underline_GetRectArray(APSymbolRec);
        if (!rects.empty()) {
            // A syllable may have underlines without any text path yet, so the path is made here
            // if needed.
            if (!path)
                path = TGPGraphicsPath::Create(FillModeWinding);
            path->AddRectangles(rects);
        }
    }
    return path;
}

// ---------------------------------------------------------------------------
// Underlines

void TNvx4SymbolLyric::Underline_GetCommonParams(const TrecNvx4SymbolLyric* APSymbolRec, float& AFirstUnderlineTop,
                                                 float& AUnderlineHeight, float& AUnderlineGap)
{
    // Set to 0 before the checks, so that a null or invalid record leaves defined values behind.
    AFirstUnderlineTop = 0;
    AUnderlineHeight = 0;
    AUnderlineGap = 0;
    if (!APSymbolRec || !APSymbolRec->IsValid())
        return;
    const TrecNvx4PureNoteStyle* style = APSymbolRec->NoteStyleIndex.GetStylePtr();
    AFirstUnderlineTop = GetLayoutRects(APSymbolRec).Main.GetBottom();
    AUnderlineHeight = style->GetUnderLineHeight();
    AUnderlineGap = style->GetUnderLinesGap() - AUnderlineHeight;
}

TrecNvx4LyricUnderlineBuffer TNvx4SymbolLyric::Underline_GetBuffer(const TrecNvx4SymbolLyric* APSymbolRec)
{
    TrecNvx4LyricUnderlineBuffer buffer;
    if (!APSymbolRec || !APSymbolRec->IsWithUnderline())
        return buffer;
    const TrecNvx4SymbolLyric& rec = *APSymbolRec;
    const TrecNvx4SymbolPureLyricData& data = rec.Data;
    float top = 0, height = 0, gap = 0;
    Underline_GetCommonParams(APSymbolRec, top, height, gap);
    buffer.Initialize(top, height, gap);

    const TrecNvx4LyricLayout layout = GetLayoutRects(APSymbolRec);
    const IGPFont font = MusicFont_GetFont(rec.ExtraData.FontUsage);
    const TGPPointF topLeft = layout.Main.GetLocation();
    const int32_t count = data.GetLyricTextCharCount();
    const bool bPostfixIsPunctuation = data.PostfixIsRightBiaoDian();
    // Adds an item for each character, also for those without an underline. Their empty items
    // break the runs, and they keep an item's index equal to its character's index in the lyric
    // text.
    for (int32_t i = 0; i < count; ++i) {
        TrecNvx4LyricUnderlineInfoItem item;
        // The counts are stored for the whole text including the prefix, while i counts within the
        // lyric text. With a range starting at 2, character 1 reads entry 3.
        item.UnderlineCount =
            data.TextUnderlineCountArray[data.TextCenteredRange.StartIndex + i];
        // Closing punctuation after the syllable is never underlined.
        if (i == count - 1 && bPostfixIsPunctuation)
            item.UnderlineCount = 0;
        if (item.UnderlineCount > 0) {
            // Measured only where an underline is due, as the rectangles of other characters are
            // never used. The measurement is at full size and is then scaled about the text's
            // corner, just as the glyphs are.
            item.CharRect = TQkGDIPlusText::MeasureStringRange(DestGraphics_Get(), layout.LyricText, font, topLeft,
                                                               TQkRange::Create(i, 1));
            if (IsScaled(rec))
                item.CharRect =
                    TQkGDIPlusTransform::Rect_ScaleAt(item.CharRect, topLeft, rec.ExtraData.Scale, rec.ExtraData.Scale);
        }
        buffer.AddItem(item);
    }
    return buffer;
}

TNvx4LyricUnderlineConnectRangeInfoArray TNvx4SymbolLyric::Underline_GeConnectRangeInfoArray(
    const TrecNvx4SymbolLyric* APSymbolRec)
{
    return Underline_GetBuffer(APSymbolRec).ToUnderlineConnectRangeInfoArray();
}

std::vector<TGPRectF> TNvx4SymbolLyric::Underline_GetRectArray(const TrecNvx4SymbolLyric* APSymbolRec)
{
    return Underline_GetBuffer(APSymbolRec).ToUnderlineRectArray();
}

std::vector<TGPRectF> TNvx4SymbolLyric::Underline_GetRectArray2(
    const TNvx4LyricUnderlineConnectRangeInfoArray& AConnectRangeInfoArray, float AFirstUnderlineTop,
    float AUnderlineHeight, float AUnderlineGap)
{
    std::vector<TGPRectF> rects;
    rects.reserve(AConnectRangeInfoArray.size());
    for (const TrecNvx4LyricUnderlineConnectRangeInfoItem& item : AConnectRangeInfoArray) {
        if (item.CharIndexRange.IsInvalidOrEmpty())
            continue;
        // Level 0 lies at the first underline's top and each level adds one gap and one thickness.
        // From a top of 10, with 0.6 and 0.2, level 2 starts at 11.6.
        const float top = AFirstUnderlineTop + item.Deepth * (AUnderlineGap + AUnderlineHeight);
        rects.push_back(RectF_FromTwoPoints({item.X_Left, top}, {item.X_Right, top + AUnderlineHeight}));
    }
    return rects;
}

float TNvx4SymbolLyric::Underline_GetTotalDuration(const TrecNvx4SymbolLyric* APSymbolRec)
{
    if (!APSymbolRec || !APSymbolRec->IsValid() || !APSymbolRec->IsWithUnderline())
        return 0;
    return APSymbolRec->Data.GetTotalDuration();
}

bool TNvx4SymbolLyric::Underline_FirstCharIsWithUnderline(const TrecNvx4SymbolLyric* APSymbolRec)
{
    if (!APSymbolRec || !APSymbolRec->IsWithUnderline())
        return false;
    const TrecNvx4SymbolPureLyricData& data = APSymbolRec->Data;
    // The entry at the range's start belongs to the first character of the lyric text; entries
    // before it belong to the prefix.
    return data.TextUnderlineCountArray[data.TextCenteredRange.StartIndex] > 0;
}

bool TNvx4SymbolLyric::Underline_LastCharIsWithUnderline(const TrecNvx4SymbolLyric* APSymbolRec)
{
    if (!APSymbolRec || !APSymbolRec->IsWithUnderline())
        return false;
    const TrecNvx4SymbolPureLyricData& data = APSymbolRec->Data;
    // Closing punctuation at the end counts as not underlined whatever its stored count, the same
    // rule by which Underline_GetBuffer sets that count to 0.
    return data.TextUnderlineCountArray.back() > 0 && !data.PostfixIsRightBiaoDian();
}

// ---------------------------------------------------------------------------
// The symbol

TNvx4SymbolLyric::~TNvx4SymbolLyric() = default;

void TNvx4SymbolLyric::CalcBounds(TGPRectF& ABounds)
{
    // The shared record layout is measured without compression, which is applied afterwards about
    // the origin. CreateElements scales the path by the same factors about the same point, and the
    // two must be changed together.
    CreatePath_Lyric(&SymbolRec, ABounds, true);
    if (SymbolRec.IsCompress()) {
        const TGPPointF scale = SymbolRec.GetScaleForCompress();
        ABounds = TQkGDIPlusTransform::Rect_ScaleAt(ABounds, {0, 0}, scale.X, scale.Y);
    }
}

void TNvx4SymbolLyric::CreateElements()
{
    TGPRectF bounds;
    IGPGraphicsPath path = CreatePath_Lyric(&SymbolRec, bounds, false);
    if (path && SymbolRec.IsCompress()) {
        const TGPPointF scale = SymbolRec.GetScaleForCompress();
        TQkGDIPlusPath::PathScaleAt(path, scale.X, scale.Y, {0, 0});
    }
    // The element takes over the path, so it must be complete, compression included, before this
    // call and may not be used after it.
    AddElement(TNvx4SymbolElementFillPath::Create_Adopting(std::move(path)));
}

// Declared with the attachment-buffer item; built here with its symbol.
void TrecNvx4AttachBufferItem::InitializeForLyric(int32_t ASourceIndex, float AttachPosY,
                                                  const TrecNvx4SymbolLyric* APLyricSymbolRec)
{
    if (APLyricSymbolRec) {
        // Passes on a copy, because the other overload moves from its record and the caller's must
        // stay as it is.
        InitializeForLyric(ASourceIndex, AttachPosY, TrecNvx4SymbolLyric(*APLyricSymbolRec));
        return;
    }
    // Without a record the item only gets its source index and offset, and no lyric symbol is
    // made.
    Initialize(ASourceIndex);
    AttachOffset = {0, AttachPosY};
}

void TrecNvx4AttachBufferItem::InitializeForLyric(int32_t ASourceIndex, float AttachPosY,
                                                  TrecNvx4SymbolLyric&& ALyricSymbolRec)
{
    Initialize(ASourceIndex);
    AttachOffset = {0, AttachPosY};
    // Read before the record is moved into the symbol, since a moved-from record can no longer be
    // relied on for its colour.
    const TGPColor color = ALyricSymbolRec.GetColor();
    Symbol = std::make_unique<TNvx4SymbolLyric>(std::move(ALyricSymbolRec));
    Symbol->UpdateColorAndStyleToDefault();
    // Has to follow the reset to defaults, which would otherwise replace the syllable's own
    // colour. The update comes last so that it works with the final settings.
    Symbol->SetColor(color);
    Symbol->Update(true);
}
