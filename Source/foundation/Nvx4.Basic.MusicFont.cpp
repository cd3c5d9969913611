#include "Nvx4.Basic.MusicFont.h"

#include <utility>

#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.GDIPlus.Text.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "MyUtils.Math.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Keys of both caches match when their sizes or positions lie within this.
constexpr float CacheEps = 0.01f;
// The core font's size: its design units are then 0.006 mm.
constexpr float CoreFontSize = 6.0f;

// ---------------------------------------------------------------------------
// Index of a cache whose keys have an exact part and two tolerant numbers.
//
// Layout asks for the same glyphs and texts thousands of times, so a lookup
// must not walk the whole cache. Items are filed under their exact part and
// the cells of their two numbers; a cell is twice the tolerance wide, so any
// number within the tolerance of a key lies in the key's cell or a
// neighbouring one, and an item is filed under each of those. The answer is
// the earliest matching item, exactly what a scan from the first item would
// find.
// ---------------------------------------------------------------------------

constexpr double CellSize = 2.0 * CacheEps;
constexpr double MaxCell = 1e15;

bool CellOf(float AValue, int64_t& ACell)
{
    // A number that is not finite never matches anything (its difference to
    // any key is not below the tolerance), so it needs no cell.
    if (!std::isfinite(AValue))
        return false;
    ACell = static_cast<int64_t>(std::clamp(std::floor(static_cast<double>(AValue) / CellSize), -MaxCell, MaxCell));
    return true;
}

struct TBucketKey {
    uint64_t Exact = 0;
    int64_t CellA = 0;
    int64_t CellB = 0;
    bool operator==(const TBucketKey&) const = default;
};

// One filing of an item: the key of a cell pair and the item, -1 in a free slot.
struct TBucketSlot {
    TBucketKey Key;
    int32_t Item = -1;
};

size_t BucketKeyHash(const TBucketKey& k)
{
    uint64_t h = k.Exact * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.CellA) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.CellB) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<size_t>(h);
}

// The filings lie in one open-addressed table probed linearly: a lookup
// reads the slots of its key's run and no list of its own. Slots are never
// freed, so filings of one key lie along its run in the order they were
// made, and the first that matches is the earliest item.
class TNearKeyIndex {
public:
    void Clear()
    {
        FSlots.clear();
        FUsed = 0;
    }

    // Files the item under every cell that a number within the tolerance
    // of its own can lie in, so that a lookup probes its own cell alone:
    // lookups outnumber additions by far. Item indexes must be added in
    // increasing order.
    void Add(uint64_t AExact, float A, float B, int32_t AItemIndex)
    {
        int64_t ca = 0, cb = 0;
        if (!CellOf(A, ca) || !CellOf(B, cb))
            return;
        int64_t cellsA[3], cellsB[3];
        const int countA = CellsNear(A, ca, cellsA);
        const int countB = CellsNear(B, cb, cellsB);
        for (int i = 0; i < countA; ++i)
            for (int j = 0; j < countB; ++j)
                Insert({{AExact, cellsA[i], cellsB[j]}, AItemIndex});
    }

    // The smallest item index for which AMatches holds, or -1.
    template <typename TMatches>
    int32_t Find(uint64_t AExact, float A, float B, const TMatches& AMatches) const
    {
        int64_t ca = 0, cb = 0;
        if (FSlots.empty() || !CellOf(A, ca) || !CellOf(B, cb))
            return -1;
        const TBucketKey key{AExact, ca, cb};
        const size_t mask = FSlots.size() - 1;
        for (size_t i = BucketKeyHash(key) & mask;; i = (i + 1) & mask) {
            const TBucketSlot& slot = FSlots[i];
            if (slot.Item < 0)
                return -1;
            if (slot.Key == key && AMatches(slot.Item))
                return slot.Item;
        }
    }

private:
    // The cells a number within the tolerance of AValue (in ACell) can lie
    // in: its own and the neighbour whose edge is within the tolerance, both
    // only near the middle of the cell. The reach has some slack beyond the
    // tolerance for the rounding of the comparison; a clamped cell keeps
    // both neighbours.
    static int CellsNear(float AValue, int64_t ACell, int64_t (&ACells)[3])
    {
        int count = 0;
        ACells[count++] = ACell;
        const double value = static_cast<double>(AValue);
        const double reach = 1.05 * CacheEps + std::fabs(value) * 1e-6;
        const double fromLeft = value - static_cast<double>(ACell) * CellSize;
        const bool bClamped = std::fabs(static_cast<double>(ACell)) >= MaxCell;
        if (bClamped || fromLeft < reach)
            ACells[count++] = ACell - 1;
        if (bClamped || CellSize - fromLeft < reach)
            ACells[count++] = ACell + 1;
        return count;
    }

    void Insert(const TBucketSlot& AFiling)
    {
        // At most half full, so that runs stay short and a free slot ends each.
        if ((FUsed + 1) * 2 > FSlots.size())
            Grow();
        Place(AFiling);
        ++FUsed;
    }

    void Place(const TBucketSlot& AFiling)
    {
        const size_t mask = FSlots.size() - 1;
        size_t i = BucketKeyHash(AFiling.Key) & mask;
        while (FSlots[i].Item >= 0)
            i = (i + 1) & mask;
        FSlots[i] = AFiling;
    }

    // Twice the slots. The old ones are placed again going round from a
    // free slot: no run crosses one, so each run's filings keep their order.
    void Grow()
    {
        const std::vector<TBucketSlot> old =
            std::exchange(FSlots, std::vector<TBucketSlot>(std::max<size_t>(64, FSlots.size() * 2)));
        if (old.empty())
            return;
        size_t start = 0;
        while (old[start].Item >= 0)
            ++start;
        for (size_t k = 1; k <= old.size(); ++k) {
            const TBucketSlot& slot = old[(start + k) % old.size()];
            if (slot.Item >= 0)
                Place(slot);
        }
    }

    std::vector<TBucketSlot> FSlots;
    size_t FUsed = 0;
};

uint64_t TextKeyExactPart(const TNvx4MusicFont::TrecCachedTextPathItem_Key& AKey)
{
    const uint64_t kinds = (static_cast<uint64_t>(AKey.FontUsage) << 8) | AKey.PtPos;
    return static_cast<uint64_t>(qHash(AKey.Text)) ^ (kinds * 0xC2B2AE3D27D4EB4Full);
}

bool TextKeysMatch(const TNvx4MusicFont::TrecCachedTextPathItem_Key& A,
                   const TNvx4MusicFont::TrecCachedTextPathItem_Key& B)
{
    return A.FontUsage == B.FontUsage && A.PtPos == B.PtPos && SameValueEps(CacheEps, A.Pt.X, B.Pt.X) &&
           SameValueEps(CacheEps, A.Pt.Y, B.Pt.Y) && A.Text == B.Text;
}

bool CoreCharKeysMatch(const TNvx4MusicFont::TrecCachedCoreCharPathItem_Key& A,
                       const TNvx4MusicFont::TrecCachedCoreCharPathItem_Key& B)
{
    return A.Unicode == B.Unicode && SameValueEps(CacheEps, A.BlackBoxSize.Width, B.BlackBoxSize.Width) &&
           SameValueEps(CacheEps, A.BlackBoxSize.Height, B.BlackBoxSize.Height);
}

// ---------------------------------------------------------------------------

const TrecNvx4CoreFontSymbolInfoItem& CatalogueRow(const char16_t* AShortName)
{
    const PNvx4CoreFontSymbolInfoItem row = CoreFont_GetSymbolInfoPtr(QString::fromUtf16(AShortName));
    Q_ASSERT(row);
    return *row;
}

const TrecNvx4CoreFontSymbolInfoItem& Digit0Row()
{
    static const TrecNvx4CoreFontSymbolInfoItem& row = CatalogueRow(u"Digit0");
    return row;
}

const TrecNvx4CoreFontSymbolInfoItem& NaturalRow()
{
    static const TrecNvx4CoreFontSymbolInfoItem& row = CatalogueRow(u"Natural");
    return row;
}

TNvx4DrumCharPlacementProvider& DrumCharPlacementProvider()
{
    static TNvx4DrumCharPlacementProvider provider;
    return provider;
}

// The width or height ratio of a digit to the normal style's digit; a
// normal size that is not above zero leaves the axis unscaled.
float RatioTo(float AValue, float ANormal)
{
    return ANormal > 0.0f ? AValue / ANormal : 1.0f;
}

} // namespace

struct TNvx4MusicFont::TCacheIndexes {
    TNearKeyIndex TextPath;
    TNearKeyIndex CoreCharPath;
};

// ===========================================================================
// Life
// ===========================================================================

TNvx4MusicFont::TNvx4MusicFont()
    : FPrivateFontCollection(std::make_unique<TQkGDIPlusPrivateFontCollection>()),
      FIndexes(std::make_unique<TCacheIndexes>())
{
    const int32_t index =
        FPrivateFontCollection->AddMemoryFont(CoreFont_LoadFontData(), QString::fromUtf16(CoreFontResourceName));
    const IGPFontFamily family = FPrivateFontCollection->GetFontInfoItem(index).Family;
    // Without its own font the core usage stays empty rather than drawing
    // glyphs of an installed font.
    if (family)
        FontInfoArray_Set(fuCore, family, CoreFontSize, FontStyleRegular);
}

TNvx4MusicFont::~TNvx4MusicFont() = default;

void TrecNvx4CoreFontAttachmentsSymbolInfoItem::SetToDefault()
{
    ShortName.clear();
    DetailName.clear();
    OffsetCoef = TGPPointF(0, 0);
    Transform.SetToDefault();
    Ocupy = {atotUp, atotDown};
}

std::unique_ptr<TNvx4MusicFont>& GMusicFont()
{
    static std::unique_ptr<TNvx4MusicFont> instance;
    return instance;
}

TNvx4DrumCharPlacementProvider TNvx4MusicFont::SetDrumCharPlacementProvider(TNvx4DrumCharPlacementProvider AProvider)
{
    return std::exchange(DrumCharPlacementProvider(), std::move(AProvider));
}

TrecNvx4DrumCharPlacement TNvx4MusicFont::GetDrumCharPlacement()
{
    const TNvx4DrumCharPlacementProvider& provider = DrumCharPlacementProvider();
    return provider ? provider() : TrecNvx4DrumCharPlacement();
}

// ===========================================================================
// Fonts by usage
// ===========================================================================

const TrecNvx4CachedFontInfoItem* TNvx4MusicFont::DrawingFontInfo(TNvx4FontUsage AUsage) const
{
    const TrecNvx4CachedFontInfoItem& own = FontInfoArray[AUsage];
    if (own.IsAssigned())
        return &own;
    if (AUsage == fuCore || !FontInfoArray[fuDefault].IsAssigned())
        return nullptr;
    return &FontInfoArray[fuDefault];
}

IGPFont TNvx4MusicFont::GetFont(TNvx4FontUsage AUsage) const
{
    const TrecNvx4CachedFontInfoItem* info = DrawingFontInfo(AUsage);
    return info ? info->Font : nullptr;
}

IGPFont TNvx4MusicFont::GetCoreFont() const { return FontInfoArray[fuCore].Font; }

const TrecNvx4CachedFontInfoItem* TNvx4MusicFont::GetFontInfoPtr(TNvx4FontUsage AUsage) const
{
    return &FontInfoArray[AUsage];
}

const TrecNvx4CachedFontInfoItem* TNvx4MusicFont::GetCoreFont_FontInfoPtr() const { return &FontInfoArray[fuCore]; }

float TNvx4MusicFont::GetFontSize(TNvx4FontUsage AUsage) const
{
    const IGPFont font = GetFont(AUsage);
    return font ? font->GetSize() : 0.0f;
}

TrecNvx4FontInfos TNvx4MusicFont::GetFontInfos() const
{
    TrecNvx4FontInfos result;
    for (int i = 0; i < FontUsageCount; ++i)
        result.Value[i].Initialize(FontInfoArray[i].Font);
    return result;
}

template <typename TUsagePredicate>
void TNvx4MusicFont::DropTextPaths(const TUsagePredicate& ADrop)
{
    const auto removed = std::erase_if(CachedTextPathArray, [&](const TrecCachedTextPathItem& AItem) {
        return ADrop(AItem.Key.FontUsage);
    });
    if (removed > 0)
        RebuildTextPathIndex();
}

void TNvx4MusicFont::TextFontChanged(TNvx4FontUsage AUsage)
{
    // Usages without a font of their own draw with the default font, so
    // their outlines go with it too.
    DropTextPaths([&](TNvx4FontUsage AItemUsage) {
        return AItemUsage == AUsage ||
               (AUsage == fuDefault && AItemUsage != fuCore && !FontInfoArray[AItemUsage].IsAssigned());
    });
}

void TNvx4MusicFont::FontInfoArray_Set(TNvx4FontUsage AUsage, const IGPFont& AFont, const QString& AFamilyName_Init)
{
    const IGPFont before = FontInfoArray[AUsage].Font;
    FontInfoArray[AUsage].Initialize(AFont, AFamilyName_Init);
    if (AFont != before)
        TextFontChanged(AUsage);
}

void TNvx4MusicFont::CopyFontInfo(TNvx4FontUsage AUsage, int32_t ASourceUsage)
{
    // Every compile applies the document's fonts again, mostly the fonts
    // the usages already have: a usage that keeps its font object keeps
    // its outlines.
    const IGPFont before = FontInfoArray[AUsage].Font;
    FontInfoArray[AUsage] = FontInfoArray[ASourceUsage];
    if (FontInfoArray[AUsage].Font != before)
        TextFontChanged(AUsage);
}

void TNvx4MusicFont::FontInfoArray_Set(TNvx4FontUsage AUsage, const IGPFontFamily& AFamily, float AFontSize,
                                       TGPFontStyle AFontStyle)
{
    const int32_t same = FontInfoArray_IndexOf(AFamily, AFontSize, AFontStyle);
    if (same >= 0) {
        CopyFontInfo(AUsage, same);
        return;
    }
    const IGPFont font = TQkGDIPlusFont::CreateFont(AFamily, AFontSize, AFontStyle, UnitMillimeter);
    FontInfoArray_Set(AUsage, font, TQkGDIPlusFont::GetFamilyNameFromFont(font));
}

void TNvx4MusicFont::FontInfoArray_Set(TNvx4FontUsage AUsage, const QString& AFamilyName, float AFontSize,
                                       TGPFontStyle AFontStyle)
{
    const int32_t same = FontInfoArray_IndexOf(AFamilyName, AFontSize, AFontStyle);
    if (same >= 0) {
        CopyFontInfo(AUsage, same);
        // The shared font may have been asked for under another name (it
        // stood in for a missing family); this usage asked for AFamilyName.
        FontInfoArray[AUsage].FamilyName_Init = AFamilyName;
        return;
    }
    const IGPFont font = TQkGDIPlusFont::CreateFont(AFamilyName, AFontSize, AFontStyle, UnitMillimeter);
    FontInfoArray_Set(AUsage, font, AFamilyName);
}

void TNvx4MusicFont::FontInfoArray_Set(TNvx4FontUsage AUsage, const TrecNvx4FontInfo& APFontInfo)
{
    FontInfoArray_Set(AUsage, APFontInfo.FamilyName, APFontInfo.Size, APFontInfo.Style);
}

void TNvx4MusicFont::FontInfoArray_SetAllButCore(const TrecNvx4FontInfos& AFontInfos)
{
    for (int i = fuDefault; i < FontUsageCount; ++i)
        FontInfoArray_Set(static_cast<TNvx4FontUsage>(i), AFontInfos.Value[i]);
}

template <typename TSameFamily>
int32_t TNvx4MusicFont::IndexOfFont(float AFontSize, TGPFontStyle AFontStyle, const TSameFamily& ASameFamily) const
{
    for (int32_t i = 0; i < FontUsageCount; ++i) {
        const TrecNvx4CachedFontInfoItem& item = FontInfoArray[static_cast<size_t>(i)];
        if (item.Font && ASameFamily(item) && item.Font->GetStyle() == AFontStyle &&
            SameValueEps(CacheEps, item.Font->GetSize(), AFontSize))
            return i;
    }
    return -1;
}

int32_t TNvx4MusicFont::FontInfoArray_IndexOf(const IGPFontFamily& AFamily, float AFontSize,
                                              TGPFontStyle AFontStyle) const
{
    return IndexOfFont(AFontSize, AFontStyle, [&](const TrecNvx4CachedFontInfoItem& AItem) {
        return AItem.Family == AFamily;
    });
}

int32_t TNvx4MusicFont::FontInfoArray_IndexOf(const QString& AFamilyName, float AFontSize,
                                              TGPFontStyle AFontStyle) const
{
    return IndexOfFont(AFontSize, AFontStyle, [&](const TrecNvx4CachedFontInfoItem& AItem) {
        return AItem.FamilyName == AFamilyName;
    });
}

void TNvx4MusicFont::FontInfoArray_Clear()
{
    for (TrecNvx4CachedFontInfoItem& item : FontInfoArray)
        item.Free();
    CachedTextPathArray_ClearAll();
}

// ===========================================================================
// Text paths
// ===========================================================================

IGPGraphicsPath TNvx4MusicFont::GetTextPath_AtPos_NoCached(const IGPGraphics& g, TNvx4FontUsage FontUsage,
                                                           const QString& Text, const TGPPointF& Pt,
                                                           TTextRectPos PtPos, TGPRectF& Bounds, bool bOnlyCalc)
{
    Bounds = TGPRectF();
    const TrecNvx4CachedFontInfoItem* info = DrawingFontInfo(FontUsage);
    if (!g || !info)
        return nullptr;
    Bounds = TQkGDIPlusText::MeasureStringAtPos(g, Text, info->Font, Pt, PtPos, info->Family);
    if (bOnlyCalc)
        return nullptr;
    return TQkGDIPlusPath::CreateTextPath_AtLT(info->Font, Text, Bounds.GetLocation(), info->Family);
}

int32_t TNvx4MusicFont::CachedTextPathArray_IndexOf(const TrecCachedTextPathItem_Key& AKey) const
{
    return FIndexes->TextPath.Find(TextKeyExactPart(AKey), AKey.Pt.X, AKey.Pt.Y, [&](int32_t AIndex) {
        return TextKeysMatch(CachedTextPathArray[static_cast<size_t>(AIndex)].Key, AKey);
    });
}

IGPGraphicsPath TNvx4MusicFont::GetCachedTextPath_AtPos(const IGPGraphics& g, TNvx4FontUsage FontUsage,
                                                        const QString& Text, const TGPPointF& Pt, TTextRectPos PtPos,
                                                        TGPRectF& Bounds, bool bOnlyCalc)
{
    Bounds = TGPRectF();
    if (!g)
        return nullptr;
    const TrecCachedTextPathItem_Key key{FontUsage, Text, Pt, PtPos};
    int32_t index = CachedTextPathArray_IndexOf(key);
    if (index < 0) {
        if (CachedTextPathArray_GetItemCount() >= CachedTextPathLimit)
            CachedTextPathArray_ClearAll();
        TrecCachedTextPathItem item{key, {}};
        item.Value.Path = GetTextPath_AtPos_NoCached(g, FontUsage, Text, Pt, PtPos, item.Value.Bounds, bOnlyCalc);
        index = DynArray_Add(CachedTextPathArray, item);
        FIndexes->TextPath.Add(TextKeyExactPart(key), Pt.X, Pt.Y, index);
    }
    TrecCachedTextPathItem_Value& value = CachedTextPathArray[static_cast<size_t>(index)].Value;
    Bounds = value.Bounds;
    if (bOnlyCalc)
        return nullptr;
    // The layout measures every text but draws only the shown pages: the
    // outline is made by the first call that draws it.
    if (!value.Path) {
        TGPRectF measured;
        value.Path = GetTextPath_AtPos_NoCached(g, FontUsage, Text, Pt, PtPos, measured, false);
    }
    return value.Path ? value.Path->Clone() : nullptr;
}

IGPGraphicsPath TNvx4MusicFont::GetTextPath_AtPos_Scale(const IGPGraphics& g, TNvx4FontUsage FontUsage,
                                                        const QString& Text, const TGPPointF& Pt, TTextRectPos PtPos,
                                                        float ScaleX, float ScaleY, TGPRectF& Bounds, bool bOnlyCalc)
{
    Bounds = TGPRectF();
    const TrecNvx4CachedFontInfoItem* info = DrawingFontInfo(FontUsage);
    if (!g || !info)
        return nullptr;
    const TGPRectF measured = TQkGDIPlusText::MeasureStringAtPos(g, Text, info->Font, Pt, PtPos, info->Family);
    Bounds = TQkGDIPlusTransform::Rect_ScaleAt(measured, Pt, ScaleX, ScaleY);
    if (bOnlyCalc)
        return nullptr;
    IGPGraphicsPath path = TQkGDIPlusPath::CreateTextPath_AtLT(info->Font, Text, measured.GetLocation(), info->Family);
    TQkGDIPlusPath::PathScaleAt(path, ScaleX, ScaleY, Pt);
    return path;
}

char16_t TNvx4MusicFont::CoreFont_MapChar(char16_t AChar, char16_t StartUnicode_x0021)
{
    // Wrapping round the 16-bit range would land on unrelated glyphs
    // (digits, accidentals); such a character draws nothing instead.
    const int32_t mapped = static_cast<int32_t>(AChar) + static_cast<int32_t>(StartUnicode_x0021) - 0x21;
    return mapped < 0 || mapped > 0xFFFF ? char16_t(0xFFFF) : static_cast<char16_t>(mapped);
}

IGPGraphicsPath TNvx4MusicFont::CoreFont_GetTextPath_AtPos_Scale_String(const IGPGraphics& g, const QString& Text,
                                                                        const TGPPointF& Pt, TTextRectPos PtPos,
                                                                        float ScaleX, float ScaleY, TGPRectF& Bounds,
                                                                        char16_t StartUnicode_x0021, bool bOnlyCalc)
{
    QString mapped(Text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Text.size(); ++i)
        mapped[i] = QChar(CoreFont_MapChar(Text.at(i).unicode(), StartUnicode_x0021));
    return GetTextPath_AtPos_Scale(g, fuCore, mapped, Pt, PtPos, ScaleX, ScaleY, Bounds, bOnlyCalc);
}

void TNvx4MusicFont::RebuildTextPathIndex()
{
    FIndexes->TextPath.Clear();
    for (size_t i = 0; i < CachedTextPathArray.size(); ++i) {
        const TrecCachedTextPathItem_Key& key = CachedTextPathArray[i].Key;
        FIndexes->TextPath.Add(TextKeyExactPart(key), key.Pt.X, key.Pt.Y, static_cast<int32_t>(i));
    }
}

void TNvx4MusicFont::CachedTextPathArray_Clear(TNvx4FontUsage AFontUsage)
{
    DropTextPaths([AFontUsage](TNvx4FontUsage AItemUsage) { return AItemUsage == AFontUsage; });
}

void TNvx4MusicFont::CachedTextPathArray_ClearAll()
{
    CachedTextPathArray.clear();
    FIndexes->TextPath.Clear();
}

// ===========================================================================
// Core glyphs
// ===========================================================================

IGPGraphicsPath TNvx4MusicFont::UncachedGlyph(const IGPGraphics& g, char16_t AUnicode,
                                              const TrecNvx4CoreFontSymbolInfoItem& ARow,
                                              const TGPSizeF& BlackBoxSize, TGPRectF& Bounds, float& ScaleX,
                                              float& ScaleY, bool bOnlyCalc)
{
    Bounds = TGPRectF();
    ScaleX = 0;
    ScaleY = 0;
    const TrecNvx4CachedFontInfoItem& core = FontInfoArray[fuCore];
    const float k = core.FontSizePerDesignUnit;
    const TGPRectF& box = ARow.BlackBox;
    const TGPPointF& ref = ARow.RefPt;
    if (!core.IsAssigned() || k * box.Width == 0.0f || k * box.Height == 0.0f)
        return nullptr;
    ScaleX = BlackBoxSize.Width / (k * box.Width);
    ScaleY = BlackBoxSize.Height / (k * box.Height);
    Bounds = TGPRectF(k * (box.X - ref.X) * ScaleX, -k * (box.Y - ref.Y) * ScaleY, BlackBoxSize.Width,
                      BlackBoxSize.Height);
    if (bOnlyCalc || !g)
        return nullptr;
    // The text layout puts the baseline (design y = 0) the cell ascent below
    // the cell top; this cell top-left brings the reference point onto the
    // origin.
    const TGPPointF cellTopLeft(-k * ref.X, -(core.WinAscent - k * ref.Y));
    IGPGraphicsPath path = TQkGDIPlusPath::CreateTextPath_AtLT(core.Font, QString(QChar(AUnicode)), cellTopLeft,
                                                               core.Family);
    TQkGDIPlusPath::PathScaleAt(path, ScaleX, ScaleY, TGPPointF(0, 0));
    return path;
}

IGPGraphicsPath TNvx4MusicFont::CreatePath_CoreFont_Char_NoCached(const IGPGraphics& g,
                                                                  PNvx4CoreFontSymbolInfoItem APMusicFontSymbolInfo,
                                                                  const TGPSizeF& BlackBoxSize, TGPRectF& Bounds,
                                                                  float& ScaleX, float& ScaleY, bool bOnlyCalc)
{
    if (!APMusicFontSymbolInfo) {
        Bounds = TGPRectF();
        ScaleX = 0;
        ScaleY = 0;
        return nullptr;
    }
    return UncachedGlyph(g, APMusicFontSymbolInfo->Unicode, *APMusicFontSymbolInfo, BlackBoxSize, Bounds, ScaleX,
                         ScaleY, bOnlyCalc);
}

int32_t TNvx4MusicFont::CachedCoreCharPathArray_IndexOf(const TrecCachedCoreCharPathItem_Key& AKey) const
{
    return FIndexes->CoreCharPath.Find(AKey.Unicode, AKey.BlackBoxSize.Width, AKey.BlackBoxSize.Height,
                                       [&](int32_t AIndex) {
                                           return CoreCharKeysMatch(
                                               CachedCoreCharPathArray[static_cast<size_t>(AIndex)].Key, AKey);
                                       });
}

const TNvx4MusicFont::TrecCachedCoreCharPathItem_Value* TNvx4MusicFont::CachedGlyphValue(
    const IGPGraphics& g, char16_t AUnicode, const TrecNvx4CoreFontSymbolInfoItem& ARow, const TGPSizeF& BlackBoxSize)
{
    if (!g)
        return nullptr;
    // Only the code point and the size make the key: rows sharing a code
    // point share the glyphs built for the first of them.
    const TrecCachedCoreCharPathItem_Key key{AUnicode, BlackBoxSize};
    int32_t index = CachedCoreCharPathArray_IndexOf(key);
    if (index < 0) {
        TrecCachedCoreCharPathItem item{key, {}};
        float scaleX = 0, scaleY = 0;
        item.Value.Path = UncachedGlyph(g, AUnicode, ARow, BlackBoxSize, item.Value.Bounds, scaleX, scaleY, false);
        if (item.Value.Path)
            item.Value.PathBlackBox = item.Value.Path->GetBounds();
        index = DynArray_Add(CachedCoreCharPathArray, item);
        FIndexes->CoreCharPath.Add(AUnicode, BlackBoxSize.Width, BlackBoxSize.Height, index);
    }
    return &CachedCoreCharPathArray[static_cast<size_t>(index)].Value;
}

IGPGraphicsPath TNvx4MusicFont::CachedGlyph(const IGPGraphics& g, char16_t AUnicode,
                                            const TrecNvx4CoreFontSymbolInfoItem& ARow, const TGPSizeF& BlackBoxSize,
                                            TGPRectF& Bounds, bool bOnlyCalc)
{
    const TrecCachedCoreCharPathItem_Value* value = CachedGlyphValue(g, AUnicode, ARow, BlackBoxSize);
    if (!value) {
        Bounds = TGPRectF();
        return nullptr;
    }
    Bounds = value->Bounds;
    return bOnlyCalc || !value->Path ? nullptr : value->Path->Clone();
}

IGPGraphicsPath TNvx4MusicFont::CreatePath_CoreFont_Char(const IGPGraphics& g,
                                                         PNvx4CoreFontSymbolInfoItem APMusicFontSymbolInfo,
                                                         const TGPSizeF& BlackBoxSize, TGPRectF& Bounds,
                                                         bool bOnlyCalc)
{
    if (!APMusicFontSymbolInfo) {
        Bounds = TGPRectF();
        return nullptr;
    }
    return CachedGlyph(g, APMusicFontSymbolInfo->Unicode, *APMusicFontSymbolInfo, BlackBoxSize, Bounds, bOnlyCalc);
}

TGPSizeF TNvx4MusicFont::CharSizeByDigit(const TrecNvx4CoreFontSymbolInfoItem& ARow, const TGPSizeF& ADigitSize,
                                         float AScale)
{
    const float factor = ADigitSize.Width / Digit0Row().BlackBox.Width * AScale;
    return TGPSizeF(ARow.BlackBox.Width * factor, ARow.BlackBox.Height * factor);
}

IGPGraphicsPath TNvx4MusicFont::CreatePath_CoreFont_Char(const IGPGraphics& g,
                                                         PNvx4CoreFontSymbolInfoItem APMusicFontSymbolInfo,
                                                         const TGPSizeF& ADigitSize, float AScale, TGPRectF& Bounds,
                                                         bool bOnlyCalc)
{
    if (!APMusicFontSymbolInfo) {
        Bounds = TGPRectF();
        return nullptr;
    }
    return CreatePath_CoreFont_Char(g, APMusicFontSymbolInfo, CharSizeByDigit(*APMusicFontSymbolInfo, ADigitSize, AScale),
                                    Bounds, bOnlyCalc);
}

TGPRectF TNvx4MusicFont::CoreFont_CharPathBlackBox(const IGPGraphics& g,
                                                   PNvx4CoreFontSymbolInfoItem APMusicFontSymbolInfo,
                                                   const TGPSizeF& ADigitSize, float AScale)
{
    if (!APMusicFontSymbolInfo)
        return TGPRectF();
    const TrecCachedCoreCharPathItem_Value* value =
        CachedGlyphValue(g, APMusicFontSymbolInfo->Unicode, *APMusicFontSymbolInfo,
                         CharSizeByDigit(*APMusicFontSymbolInfo, ADigitSize, AScale));
    return value ? value->PathBlackBox : TGPRectF();
}

IGPGraphicsPath TNvx4MusicFont::CreatePath_CoreFont_CharAt(const IGPGraphics& g, PNvx4CoreFontSymbolInfoItem ARow,
                                                           int32_t ACodeOffset, const TGPSizeF& BlackBoxSize,
                                                           const TGPPointF& APt, TGPRectF& Bounds, bool bOnlyCalc)
{
    const int32_t unicode = ARow ? ARow->Unicode + ACodeOffset : -1;
    if (unicode < 0 || unicode > 0xFFFF) {
        Bounds = TGPRectF();
        return nullptr;
    }
    IGPGraphicsPath path = CachedGlyph(g, static_cast<char16_t>(unicode), *ARow, BlackBoxSize, Bounds, bOnlyCalc);
    Bounds.Offset(APt.X, APt.Y);
    TQkGDIPlusPath::PathTranslate(path, APt.X, APt.Y);
    return path;
}

void TNvx4MusicFont::CachedCoreCharPathArray_Clear()
{
    CachedCoreCharPathArray.clear();
    FIndexes->CoreCharPath.Clear();
}

bool TNvx4MusicFont::CodePointExsitsForCoreFont(char16_t AUnicode) const
{
    return TQkGDIPlusFont::CodePointExists(GetCoreFont(), AUnicode);
}

// ===========================================================================
// Note glyphs
// ===========================================================================

IGPGraphicsPath TNvx4MusicFont::GlyphPath(const IGPGraphics& g, char16_t AUnicode,
                                          const TrecNvx4CoreFontSymbolInfoItem& ARow, const TGPSizeF& BlackBoxSize)
{
    TGPRectF bounds;
    return CachedGlyph(g, AUnicode, ARow, BlackBoxSize, bounds, false);
}

IGPGraphicsPath TNvx4MusicFont::CreatePath_NoteDigit(const IGPGraphics& g, TNvx4Digit Digit, int32_t Face,
                                                     const TGPSizeF& ADigitSize)
{
    TIntArray6& trace = DebugInfo();
    trace[2] = GetTickCount32();
    trace[3] = 0;
    const char16_t unicode = CoreFont_GetNoteDigitUnicode(Face, Digit);
    trace[3] = 1;
    if (unicode == 0)
        return nullptr;
    return GlyphPath(g, unicode, Digit0Row(), ADigitSize);
}

IGPGraphicsPath TNvx4MusicFont::CreatePath_NoteDigit_Drum(const IGPGraphics& g, const TrecNvx4DrumPitch* APDrumPitch,
                                                          const TGPSizeF& ADigitSize)
{
    return CreatePath_NoteDigit_Drum(g, APDrumPitch, ADigitSize, GetDrumCharPlacement());
}

IGPGraphicsPath TNvx4MusicFont::CreatePath_NoteDigit_Drum(const IGPGraphics& g, const TrecNvx4DrumPitch* APDrumPitch,
                                                          const TGPSizeF& ADigitSize,
                                                          const TrecNvx4DrumCharPlacement& APlacement)
{
    if (!APDrumPitch || !APDrumPitch->IsValid())
        return GlyphPath(g, CoreFontUnicode_DrumPlaceholder, Digit0Row(), ADigitSize);

    TGPRectF bounds;
    const QString chars = APDrumPitch->GetChars();
    if (APDrumPitch->bUseCoreFont) {
        IGPGraphicsPath path = GetCachedTextPath_AtPos(g, fuCore, chars, TGPPointF(0, 0), rpMiddleBaseline, bounds,
                                                       false);
        const float scale = APlacement.CoreFont_Scale;
        TQkGDIPlusPath::PathScaleAt(path, scale, scale, TGPPointF(0, 0));
        TQkGDIPlusPath::PathTranslate(path, APlacement.CoreFont_OffsetCoef.X * ADigitSize.Width,
                                      APlacement.CoreFont_OffsetCoef.Y * ADigitSize.Height);
        return path;
    }
    const TGPPointF pt(APlacement.ExternalFont_OffsetCoef.X * ADigitSize.Width,
                       APlacement.ExternalFont_OffsetCoef.Y * ADigitSize.Height);
    IGPGraphicsPath path = GetCachedTextPath_AtPos(g, fuDrumPitch, chars, pt, rpMiddleBaseline, bounds, false);
    const TGPSizeF& normal = APlacement.NormalStyleDigitSize;
    TQkGDIPlusPath::PathScaleAt(path, RatioTo(ADigitSize.Width, normal.Width) * APlacement.ExternalFont_ScaleX,
                                RatioTo(ADigitSize.Height, normal.Height), TGPPointF(0, 0));
    return path;
}

IGPGraphicsPath TNvx4MusicFont::CreatePath_Accidental(const IGPGraphics& g, TNvx4Accidental Accidental,
                                                      float AccidentalWidth, float AccidentalHeight)
{
    char16_t unicode = 0;
    switch (Accidental) {
    case ssSharp:
        unicode = CoreFontUnicode_Sharp;
        break;
    case ssFlat:
        unicode = CoreFontUnicode_Flat;
        break;
    case ssNatural:
        unicode = CoreFontUnicode_Natural;
        break;
    default:
        return nullptr;
    }
    return GlyphPath(g, unicode, NaturalRow(), TGPSizeF(AccidentalWidth, AccidentalHeight));
}

IGPGraphicsPath TNvx4MusicFont::ScriptGlyphPath(const IGPGraphics& g, const TrecNvx4CoreFontSymbolInfoItem& ARow,
                                                const TGPRectF& ABounds)
{
    // The reference point of these rows is the black box's top-left corner,
    // so the glyph fills ABounds once moved by its top-left.
    IGPGraphicsPath path = GlyphPath(g, ARow.Unicode, ARow, ABounds.GetSize());
    TQkGDIPlusPath::PathTranslate(path, ABounds.X, ABounds.Y);
    return path;
}

IGPGraphicsPath TNvx4MusicFont::CreateScriptLine_Vert(const IGPGraphics& g, const TGPRectF& ABounds)
{
    static const TrecNvx4CoreFontSymbolInfoItem& row = CatalogueRow(u"ScriptVert");
    return ScriptGlyphPath(g, row, ABounds);
}

IGPGraphicsPath TNvx4MusicFont::CreateScriptLine_Horz(const IGPGraphics& g, const TGPRectF& ABounds)
{
    static const TrecNvx4CoreFontSymbolInfoItem& row = CatalogueRow(u"ScriptHorz");
    return ScriptGlyphPath(g, row, ABounds);
}

IGPGraphicsPath TNvx4MusicFont::CreateScriptDot(const IGPGraphics& g, const TGPRectF& ABounds)
{
    static const TrecNvx4CoreFontSymbolInfoItem& row = CatalogueRow(u"ScriptDot");
    return ScriptGlyphPath(g, row, ABounds);
}
