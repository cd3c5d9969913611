/*
 * Gives score symbols their common behaviour and the layout its shared records. Create copies a
 * symbol's record and sets its colour and width coefficient; Update then drops the old elements
 * and works out the bounds, while the elements themselves are built by EnsureElements when
 * drawing, path export or the black box first needs them. Draw places the symbol at its position
 * and picks colours from its hide level, highlight and kind. The remaining records join the bounds
 * of a symbol with those of its attachments, carry spacing facts between neighbours, and check
 * measures against their meters.
 */
#include "Nvx4.Symbol.Common.h"

#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.Math.h"
#include "MyUtils.Prefetch.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.PureNoteStyle.h"

#include <algorithm>
#include <array>
#include <stdexcept>

// ===========================================================================
// Hide levels
// ===========================================================================

namespace {

// One row per hide level: the note elements it draws in the hidden colour,
// and whether it hides a note, or another basic symbol, as a whole.
struct THideLevelRow {
    // Bit i stands for element i of a note's element list, as DrawNoteElements reads it.
    TNvx4NoteElementMask NoteElementMask;
    bool bHidesNote;
    bool bHidesOtherBasicSymbol;
};

// The bits name what is hidden, not what stays: a level with this mask fades the digit and the
// accidental and leaves the other elements in the normal colour.
constexpr TNvx4NoteElementMask DigitAndAccidental = NoteElementBit(pneDigit) | NoteElementBit(pneAccidental);
constexpr TNvx4NoteElementMask WithOctaveDots = DigitAndAccidental | NoteElementBit(pneOctaveDots);

// Indexed by the level's value, so the rows have to follow the order of the enumeration. The two
// levels ending in 2 treat a note like their namesakes but also hide other basic symbols as a
// whole; shlNote and shlOther each cover one side only.
constexpr std::array<THideLevelRow, SymbolHideLevelCount> HideLevelTable = {{
    {0, false, false},                     // shlNone
    {NoteElementMask_All, true, true},     // shlAll
    {WithOctaveDots, false, false},        // shlDurationExclude
    {DigitAndAccidental, false, false},    // shlDigitOnly
    {WithOctaveDots, false, true},         // shlDurationExclude2
    {DigitAndAccidental, false, true},     // shlDigitOnly2
    {NoteElementMask_All, true, false},    // shlNote
    {0, false, true},                      // shlOther
}};

// A level outside the enumeration hides nothing.
const THideLevelRow& HideLevelRow(TNvx4SymbolHideLevel AHideLevel)
{
    return AHideLevel < SymbolHideLevelCount ? HideLevelTable[AHideLevel] : HideLevelTable[shlNone];
}

// Empty in the GDI+ sense: a side not above the rectangle epsilon.
bool RectIsEmpty(const TGPRectF& R) { return R.Width <= GPRectEpsilon || R.Height <= GPRectEpsilon; }

} // namespace

TNvx4NoteElementMask SymbolHideLevel_GetNoteElementMask(TNvx4SymbolHideLevel AHideLevel)
{
    return HideLevelRow(AHideLevel).NoteElementMask;
}

bool SymbolHideLevel_HidesNote(TNvx4SymbolHideLevel AHideLevel) { return HideLevelRow(AHideLevel).bHidesNote; }

bool SymbolHideLevel_HidesOtherBasicSymbol(TNvx4SymbolHideLevel AHideLevel)
{
    return HideLevelRow(AHideLevel).bHidesOtherBasicSymbol;
}

// ===========================================================================
// Path items
// ===========================================================================

void TrecNvx4SymbolPathItem::InitializeToFill(const IGPGraphicsPath& AAPath)
{
    // The pen and dash fields keep what they held, since a fill has no use for them.
    AType = TNvx4SymbolPathItemType::spitFill;
    APath = AAPath;
}

void TrecNvx4SymbolPathItem::InitializeToStroke_Solid(const IGPGraphicsPath& AAPath, float APenWidth)
{
    // The dashed form sets the path, the width and bDashed = true, so the flag can only be cleared
    // after the call.
    InitializeToStroke_Dashed(AAPath, APenWidth, 0, 0);
    bDashed = false;
}

void TrecNvx4SymbolPathItem::InitializeToStroke_Dashed(const IGPGraphicsPath& AAPath, float APenWidth,
                                                      float ADashPatternLength_Solid, float ADashPatternLength_Gap)
{
    AType = TNvx4SymbolPathItemType::spitStroke;
    APath = AAPath;
    PenWidth = APenWidth;
    bDashed = true;
    DashPatternLength_Solid = ADashPatternLength_Solid;
    DashPatternLength_Gap = ADashPatternLength_Gap;
}

// The Init functions replace the whole list with one item, even when the path is empty. The Add
// functions further down append, and skip an empty path.
void SymbolPathes_InitFill(const IGPGraphicsPath& APath, TNvx4SymbolPathes& AItems)
{
    AItems.assign(1, TrecNvx4SymbolPathItem());
    AItems[0].InitializeToFill(APath);
}

void SymbolPathes_InitStroke_Solid(const IGPGraphicsPath& APath, TNvx4SymbolPathes& AItems, float APenWidth)
{
    AItems.assign(1, TrecNvx4SymbolPathItem());
    AItems[0].InitializeToStroke_Solid(APath, APenWidth);
}

void SymbolPathes_InitStroke_Dashed(const IGPGraphicsPath& APath, TNvx4SymbolPathes& AItems, float APenWidth)
{
    AItems.assign(1, TrecNvx4SymbolPathItem());
    AItems[0].InitializeToStroke_Dashed(APath, APenWidth, SymbolDash_LengthSolid, SymbolDash_LengthGap);
}

void SymbolPathes_AddFill(TNvx4SymbolPathes& AItems, const IGPGraphicsPath& APath)
{
    if (TQkGDIPlusPath::PathIsEmpty(APath))
        return;
    AItems.emplace_back().InitializeToFill(APath);
}

void SymbolPathes_AddStroke_Solid(TNvx4SymbolPathes& AItems, const IGPGraphicsPath& APath, float APenWidth)
{
    if (TQkGDIPlusPath::PathIsEmpty(APath))
        return;
    AItems.emplace_back().InitializeToStroke_Solid(APath, APenWidth);
}

// A dashed stroke takes the shared dash lengths; a caller that needs others has to fill the item
// with InitializeToStroke_Dashed.
void SymbolPathes_AddStroke(TNvx4SymbolPathes& AItems, const IGPGraphicsPath& APath, float APenWidth, bool bDashed)
{
    if (!bDashed) {
        SymbolPathes_AddStroke_Solid(AItems, APath, APenWidth);
        return;
    }
    if (TQkGDIPlusPath::PathIsEmpty(APath))
        return;
    AItems.emplace_back().InitializeToStroke_Dashed(APath, APenWidth, SymbolDash_LengthSolid, SymbolDash_LengthGap);
}

// Only the paths are transformed: pen widths and dash lengths stay as they are, even under a
// scaling matrix.
void SymbolPathes_Transform(TNvx4SymbolPathes& AItems, const IGPMatrix& AMatrix)
{
    for (TrecNvx4SymbolPathItem& item : AItems)
        TQkGDIPlusPath::PathTransform(item.APath, AMatrix);
}

// The result is a new path even for an empty list. Fills and strokes end up in it alike, so pen
// widths and dashes are lost.
void SymbolPathes_Join(const TNvx4SymbolPathes& AItems, IGPGraphicsPath& APath)
{
    APath = TGPGraphicsPath::Create();
    for (const TrecNvx4SymbolPathItem& item : AItems)
        TQkGDIPlusPath::PathAdd(APath, item.APath, false, true);
}

// ===========================================================================
// Elements
// ===========================================================================

namespace {

IGPGraphicsPath CloneOrNil(const IGPGraphicsPath& APath) { return APath ? APath->Clone() : nullptr; }

// A null path gives an empty box. The bounds are asked for without a pen, so the width of a stroke
// is not counted in.
void PathBlackBox(const IGPGraphicsPath& APath, TGPRectF& ABlackBox)
{
    ABlackBox = APath ? APath->GetBounds() : TGPRectF();
}

} // namespace

// The element keeps a clone, so later changes to the caller's path do not reach it.
// Create_Adopting below skips that copy for a path its caller gives up.
TNvx4SymbolElementFillPath::TNvx4SymbolElementFillPath(const IGPGraphicsPath& srcPath) : FPath(CloneOrNil(srcPath))
{
}

// The element takes the path itself, so the caller must not go on changing it through another
// reference.
std::unique_ptr<TNvx4SymbolElementFillPath> TNvx4SymbolElementFillPath::Create_Adopting(IGPGraphicsPath APath)
{
    std::unique_ptr<TNvx4SymbolElementFillPath> element(new TNvx4SymbolElementFillPath());
    element->FPath = std::move(APath);
    return element;
}

void TNvx4SymbolElementFillPath::GetBlackBox(TGPRectF& ABlackBox) const { PathBlackBox(FPath, ABlackBox); }

void TNvx4SymbolElementFillPath::Draw(const IGPGraphics& g, TGPColor AColor) const
{
    if (FPath)
        TQkGDIPlusPath::PathFill(g, FPath, AColor, true);
}

void TNvx4SymbolElementFillPath::AddToSymbolPathes(TNvx4SymbolPathes& ASymbolPathes) const
{
    // Adds an item even for a null or empty path, unlike SymbolPathes_AddFill, and hands over the
    // element's own path without cloning it.
    ASymbolPathes.emplace_back().InitializeToFill(FPath);
}

TNvx4SymbolElementStrokePath::TNvx4SymbolElementStrokePath(const IGPGraphicsPath& srcPath, float APenWidth,
                                                           bool AbDashed, float ADashPatternLength_Solid,
                                                           float ADashPatternLength_Gap)
    : FPath(CloneOrNil(srcPath)), FPenWidth(APenWidth), FbDashed(AbDashed),
      FDashPatternLength_Solid(ADashPatternLength_Solid), FDashPatternLength_Gap(ADashPatternLength_Gap)
{
}

std::unique_ptr<TNvx4SymbolElementStrokePath> TNvx4SymbolElementStrokePath::Create_Solid(
    const IGPGraphicsPath& srcPath, float APenWidth)
{
    return std::make_unique<TNvx4SymbolElementStrokePath>(srcPath, APenWidth, false, 0.0f, 0.0f);
}

std::unique_ptr<TNvx4SymbolElementStrokePath> TNvx4SymbolElementStrokePath::Create_Dashed(
    const IGPGraphicsPath& srcPath, float APenWidth)
{
    return std::make_unique<TNvx4SymbolElementStrokePath>(srcPath, APenWidth, true, SymbolDash_LengthSolid,
                                                          SymbolDash_LengthGap);
}

void TNvx4SymbolElementStrokePath::GetBlackBox(TGPRectF& ABlackBox) const { PathBlackBox(FPath, ABlackBox); }

void TNvx4SymbolElementStrokePath::Draw(const IGPGraphics& g, TGPColor AColor) const
{
    if (FbDashed)
        TQkGDIPlusPath::PathStroke_Dashed(g, FPath, AColor, FPenWidth, FDashPatternLength_Solid,
                                          FDashPatternLength_Gap);
    else
        TQkGDIPlusPath::PathStroke_Solid(g, FPath, AColor, FPenWidth);
}

void TNvx4SymbolElementStrokePath::AddToSymbolPathes(TNvx4SymbolPathes& ASymbolPathes) const
{
    // Filled in as dashed first so that the stored dash lengths are carried over, then given the
    // element's real flag; a solid stroke would otherwise come out dashed.
    ASymbolPathes.emplace_back().InitializeToStroke_Dashed(FPath, FPenWidth, FDashPatternLength_Solid,
                                                           FDashPatternLength_Gap);
    ASymbolPathes.back().bDashed = FbDashed;
}

// ===========================================================================
// Layout facts
// ===========================================================================

TQkRange TrecNvx4CalcInfo_WhenAsAttachSymbol::GetBasicIndexRange() const
{
    // A negative SourceIndex2 marks something attached to a single symbol, which gives a range of
    // length 1.
    if (SourceIndex2 < 0)
        return TQkRange::Create(SourceIndex, 1);
    TQkRange range;
    range.Initialize2_Any(SourceIndex, SourceIndex2);
    return range;
}

void TrecNvx4CalcInfo_BoundsInfo::MyOffset(const TGPPointF& AOffset)
{
    Black.Offset(AOffset.X, AOffset.Y);
    Layout.Offset(AOffset.X, AOffset.Y);
}

void TrecNvx4CalcInfo_BoundsInfo::MyOffsetY(float AOffsetY) { MyOffset({0, AOffsetY}); }

// bNoHorz and bNoVert keep the union from growing in that direction, for the black and the layout
// box alike.
void TrecNvx4CalcInfo_BoundsInfo::MyUnion(const TrecNvx4CalcInfo_BoundsInfo& APValue, bool bNoHorz, bool bNoVert)
{
    RectF_AddRect(Black, APValue.Black, bNoHorz, bNoVert);
    RectF_AddRect(Layout, APValue.Layout, bNoHorz, bNoVert);
}

// The five lists are named here and again in GetAllAttachIndexArray; a new kind of attachment has
// to be added in both places.
void TrecNvx4CalcInfo_AttachmentsInfo::SetToDefault()
{
    Bounds = TrecNvx4CalcInfo_AttachBounds();
    TrecNvx4CalcInfo_AttachIndexArrays& a = AttachIndexArray;
    for (TNvx4AttachIndexList* list : {&a.Lyrics, &a.Articulations, &a.Arcs, &a.FangZis, &a.Attachments})
        list->clear();
}

// The indexes come out grouped by kind in the order written here, not sorted, and an index held by
// two lists appears twice.
std::vector<int32_t> TrecNvx4CalcInfo_AttachmentsInfo::GetAllAttachIndexArray() const
{
    std::vector<int32_t> result;
    const TrecNvx4CalcInfo_AttachIndexArrays& a = AttachIndexArray;
    for (const TNvx4AttachIndexList* list : {&a.Lyrics, &a.Articulations, &a.Arcs, &a.FangZis, &a.Attachments})
        result.insert(result.end(), list->begin(), list->end());
    return result;
}

// What BufferIndex counts depends on aType: voices, lyric prefixes, attachment buffers or pages.
// The verse position is written for lyrics only, so it has no meaning under the other types.
void TrecNvx4CalcInfo_SymboABCTextInfo::InitializeForVoice(int32_t VoiceBufferIndex)
{
    aType = spwabtSectionVoice;
    BufferIndex = VoiceBufferIndex;
}

void TrecNvx4CalcInfo_SymboABCTextInfo::InitializeForLyrics(int32_t PrefixIndex, int32_t IndexWithinPrefix)
{
    aType = spwabtSectionLyrics;
    BufferIndex = PrefixIndex;
    SectionLyrics_VerseBufferPos = IndexWithinPrefix;
}

void TrecNvx4CalcInfo_SymboABCTextInfo::InitializeForAttachments(int32_t AttachmentsBufferIndex)
{
    aType = spwabtSectionAttachments;
    BufferIndex = AttachmentsBufferIndex;
}

void TrecNvx4CalcInfo_SymboABCTextInfo::InitializeForPage(int32_t PageBufferIndex)
{
    aType = spwabtSectionPage;
    BufferIndex = PageBufferIndex;
}

void TrecNvx4SymbolCalcInfo::SetToDefault()
{
    Arc.SetToDefault();
    DV.SetToDefault();
    InfoWhenAsAttachSymbol.SetToDefault();
    Bounds_Self.SetToDefault();
    Bounds_Total.SetToDefault();
    ExtraBoundsForLyric_Left = 0;
    ExtraBoundsForLyric_Right = 0;
    bIsLyricVerseStart = false;
    SymbolABCTextInfo.SetToInvalid();
}

// Y runs down, so the smaller value is the higher edge. A symbol with top -3 and articulations
// with top -5 give -5. Without attachment bounds the result is never below the baseline: a top of
// 2 gives 0.
float TrecNvx4SymbolCalcInfo::GetArticulationsTop(const TrecNvx4CalcInfo_AttachBounds* AAttachBounds) const
{
    const float top = Bounds_Self.Layout.GetTop();
    return AAttachBounds ? std::min(top, AAttachBounds->Articulations.Layout.GetTop()) : std::min(top, 0.0f);
}

// Starts from the articulations' top, so the result lies at or above it.
float TrecNvx4SymbolCalcInfo::GetArcsTop(const TrecNvx4CalcInfo_AttachBounds* AAttachBounds) const
{
    const float top = GetArticulationsTop(AAttachBounds);
    return AAttachBounds ? std::min(top, AAttachBounds->Arcs.Layout.GetTop()) : top;
}

void TrecNvx4SymbolCalcInfo::Update_Bounds_Total(const TrecNvx4CalcInfo_AttachBounds* AAttachBounds, bool bLyricOcupy,
                                                 bool bIsReturn)
{
    constexpr float ReturnHeightCoef = 0.8f;
    // Starting afresh from the symbol's own bounds lets this run again without adding the
    // attachments or lyric extras twice.
    Bounds_Total = Bounds_Self;
    // A return gets a fixed layout height of 0.8 of the digit measure, standing on the baseline;
    // its X, its width and its black box stay those of the symbol.
    if (bIsReturn) {
        const float h = DigitHeightCoefToValue(ReturnHeightCoef);
        Bounds_Total.Layout.Y = -h;
        Bounds_Total.Layout.Height = h;
    }
    // Most symbols carry none of most kinds: empty bounds add nothing.
    const auto join = [this](const TrecNvx4CalcInfo_BoundsInfo& ABounds, bool bNoHorz) {
        if (!ABounds.Black.IsEmptyArea() || !ABounds.Layout.IsEmptyArea())
            Bounds_Total.MyUnion(ABounds, bNoHorz, false);
    };
    if (AAttachBounds) {
        const TrecNvx4CalcInfo_AttachBounds& a = *AAttachBounds;
        for (const TrecNvx4CalcInfo_BoundsInfo* bounds : {&a.Articulations, &a.Arcs, &a.FangZis, &a.Attachments})
            join(*bounds, false);
        // Lyrics add their height in any case, but widen the symbol only when bLyricOcupy says
        // that they take up room in the line.
        join(a.Lyrics, !bLyricOcupy);
    }
    // The extras come after the unions and go into both boxes. The left one moves X as well, so
    // the right edge holds: X 0 and width 10 with extras 2 and 3 become X -2 and width 15.
    for (TGPRectF* r : {&Bounds_Total.Black, &Bounds_Total.Layout}) {
        if (ExtraBoundsForLyric_Left != 0) {
            r->X -= ExtraBoundsForLyric_Left;
            r->Width += ExtraBoundsForLyric_Left;
        }
        if (ExtraBoundsForLyric_Right != 0)
            r->Width += ExtraBoundsForLyric_Right;
    }
}

// ===========================================================================
// Attachment buffer items
// ===========================================================================

TrecNvx4AttachBufferItem::TrecNvx4AttachBufferItem() = default;
TrecNvx4AttachBufferItem::TrecNvx4AttachBufferItem(TrecNvx4AttachBufferItem&&) noexcept = default;
TrecNvx4AttachBufferItem& TrecNvx4AttachBufferItem::operator=(TrecNvx4AttachBufferItem&&) noexcept = default;
TrecNvx4AttachBufferItem::~TrecNvx4AttachBufferItem() = default;

// Releases the symbol an item already held, so an item can be used again. SourceIndex2 = -1 marks
// an item with a single source symbol.
void TrecNvx4AttachBufferItem::Initialize(int32_t StartIndex)
{
    Symbol.reset();
    SourceIndex = StartIndex;
    SourceIndex2 = -1;
    AttachOffset = {0, 0};
}

void TrecNvx4AttachBufferItem::Initialize2_Full(int32_t StartIndex, int32_t EndIndex)
{
    // Has to come first, because it resets SourceIndex2.
    Initialize(StartIndex);
    SourceIndex2 = EndIndex;
}

// Stores the ends swapped: a call with 3 and 7 gives SourceIndex 7 and SourceIndex2 3, which makes
// the right-hand symbol the main source.
void TrecNvx4AttachBufferItem::Initialize2_Right(int32_t StartIndex, int32_t EndIndex)
{
    Initialize2_Full(EndIndex, StartIndex);
}

// An item without a symbol reports sbstNone, so callers can ask before one is made.
TNvx4SymbolType TrecNvx4AttachBufferItem::GetSymbolType() const
{
    return Symbol ? Symbol->GetSymbolType() : sbstNone;
}

// ===========================================================================
// Spacing facts
// ===========================================================================

float SimpleBuffer_GetAWCoefFromDV(float ADV) { return GetDocOptions().Param_HorzSpacing_AW.GetAWCoef(ADV); }

// Copies what spacing needs out of a symbol, so that InitializeFromFacts can work without the
// symbols themselves.
void TrecNvx4HorzSpacingSymbolFacts::ReadFromSymbol(const TNvx4Symbol& ASymbol)
{
    Type = ASymbol.GetSymbolType();
    Duration = ASymbol.GetDuration();
    DV = ASymbol.GetDV();
    LeftWidth = ASymbol.GetLeftWidth();
    RightWidth = ASymbol.GetRightWidth();
    NoteStyleIndex = ASymbol.GetNoteStyleIndex();
    DigitWidth = ASymbol.GetDigitSize().Width;
    // Read from the layout facts, not worked out here, so those have to be filled in before the
    // spacing facts are read.
    bAtFullBeat_After = ASymbol.CalcInfo.DV.bAtFullBeat_After;
    const bool bNote = Type == sbstNote;
    bWithLeftExtra = bNote && ASymbol.WithLeftExtra();
    const TrecNvx4SymbolControlOptions* options = ASymbol.GetControlOptionsPtr();
    // A note without control options counts as not locked.
    bWithRightlineAndRightlineSpacingIsNotLocked =
        bNote && Duration_WithRightLine(Duration) && !(options && options->RightLineSpacingCoefIsLocked());
}

void TrecNvx4HorzSpacingInfoForGetAW::InitializeFromSymbol(const TNvx4Symbol* Symbol_This,
                                                           const TNvx4Symbol* Symbol_Next)
{
    // Without a first symbol nothing is written, and the fields keep their earlier values.
    if (!Symbol_This)
        return;
    TrecNvx4HorzSpacingSymbolFacts facts;
    TrecNvx4HorzSpacingSymbolFacts next;
    facts.ReadFromSymbol(*Symbol_This);
    if (Symbol_Next)
        next.ReadFromSymbol(*Symbol_Next);
    // A null second argument means that the symbol is the last one; the default facts in next are
    // not passed on in its place.
    InitializeFromFacts(facts, Symbol_Next ? &next : nullptr);
}

void TrecNvx4HorzSpacingInfoForGetAW::InitializeFromFacts(const TrecNvx4HorzSpacingSymbolFacts& AThis,
                                                          const TrecNvx4HorzSpacingSymbolFacts* ANext)
{
    ThisSymbol_Type = AThis.Type;
    ThisSymbol_Duration = AThis.Duration;
    ThisSymbol_DV = AThis.DV;
    ThisSymbol_RightWidth = AThis.RightWidth;
    ThisSymbol_NoteStyleIndex = AThis.NoteStyleIndex;
    ThisSymbol_DigitWidth = AThis.DigitWidth;
    ThisSymbol_bAtFullBeat_After = AThis.bAtFullBeat_After;
    ThisSymbol_WithRightlineAndRightlineSpacingIsNotLocked = AThis.bWithRightlineAndRightlineSpacingIsNotLocked;
    if (ANext) {
        NextSymbol_Type = ANext->Type;
        NextSymbol_Duration = ANext->Duration;
        NextSymbol_DV = ANext->DV;
        NextSymbol_LeftWidth = ANext->LeftWidth;
        NextSymbol_NoteStyleIndex = ANext->NoteStyleIndex;
        NextSymbol_bWithLeftExtra = ANext->bWithLeftExtra;
    } else {
        // Written out in full so that a record used again for the last symbol keeps nothing of an
        // earlier neighbour.
        NextSymbol_Type = sbstNone;
        NextSymbol_Duration = sdNone;
        NextSymbol_DV = 0;
        NextSymbol_LeftWidth = 0;
        NextSymbol_NoteStyleIndex.SetToDefault();
        NextSymbol_bWithLeftExtra = false;
    }
}

// The smallest coefficient at which two neighbours just touch, in digit widths. A right width of
// 3, a next left width of 1 and a digit width of 2 give (3 + 1) / 2 = 2; for the last symbol it is
// 3 / 2 = 1.5. A digit width of 0 gives 0 instead of a division by zero.
float TrecNvx4HorzSpacingInfoForGetAW::GetAWCoefForNoGap() const
{
    if (ThisSymbol_DigitWidth == 0)
        return 0;
    const float width = ThisSymbol_RightWidth + (ThisSymbolIsLastSymbol() ? 0 : NextSymbol_LeftWidth);
    return width / ThisSymbol_DigitWidth;
}

// ===========================================================================
// TNvx4Symbol: creation and kinds
// ===========================================================================

// The members' initialisers give the default marks and layout facts.
TNvx4Symbol::TNvx4Symbol() = default;

TNvx4Symbol::~TNvx4Symbol() = default;

namespace {

// One pointer for each thread, set by TNvx4SymbolPoolScope; threads do not see each other's pool.
thread_local TNvx4ParseRecordPool* GSymbolPool = nullptr;

// A symbol's block, in whole cache lines: the pool hands out blocks of one
// size back to back from line-aligned slabs, so every symbol starts a cache
// line and its first fields (kind, position, coefficient, styles, own
// bounds, flags), which every walk over the symbols reads, lie in one line
// instead of two.
std::size_t SymbolBlockSize(std::size_t ASize)
{
    // Rounds up to a whole number of lines: with lines of 64 bytes a size of 200 becomes 256, and
    // 256 stays 256.
    return (ASize + CacheLineBytes - 1) / CacheLineBytes * CacheLineBytes;
}

} // namespace

namespace {

// Gives a symbol's block back: to APool when the block came from there,
// else to the heap, as operator new took it.
void ReleaseSymbolBlock(void* APtr, std::size_t ASize, TNvx4ParseRecordPool* APool)
{
    // The same rounding as in operator new. Keeps is asked about the rounded size in both places,
    // and a different size here could send a block back to the wrong owner.
    const std::size_t size = SymbolBlockSize(ASize);
    if (APool && TNvx4ParseRecordPool::Keeps(size))
        APool->Release(APtr, size);
    else
        ::operator delete(APtr);
}

} // namespace

// A current parse record pool goes before the pool of a symbol scope; nullptr means that blocks
// come from the heap.
TNvx4ParseRecordPool* Symbol_CurrentPool()
{
    TNvx4ParseRecordPool* records = TNvx4ParseRecordPool::Current();
    return records ? records : GSymbolPool;
}

// Keeps the pool that was set before, so scopes can nest as long as they end in reverse order.
// Only a pointer to APool is held, so the pool has to outlive the scope.
TNvx4SymbolPoolScope::TNvx4SymbolPoolScope(TNvx4ParseRecordPool& APool) : FPrevious(GSymbolPool)
{
    GSymbolPool = &APool;
}

TNvx4SymbolPoolScope::~TNvx4SymbolPoolScope() { GSymbolPool = FPrevious; }

void* TNvx4Symbol::operator new(std::size_t ASize)
{
    const std::size_t size = SymbolBlockSize(ASize);
    TNvx4ParseRecordPool* pool = Symbol_CurrentPool();
    // A size that the pool does not keep goes to the heap even while a pool is current, and
    // ReleaseSymbolBlock makes the same choice from the same size.
    if (pool && TNvx4ParseRecordPool::Keeps(size))
        return pool->Allocate(size);
    return ::operator new(ASize);
}

// An ordinary delete expression takes the destroying form below. This one serves a constructor
// that throws: there is then no finished symbol whose FBlockPool could be read, and the current
// pool is asked instead.
void TNvx4Symbol::operator delete(void* APtr, std::size_t ASize)
{
    if (APtr)
        ReleaseSymbolBlock(APtr, ASize, Symbol_CurrentPool());
}

void TNvx4Symbol::operator delete(TNvx4Symbol* ASymbol, std::destroying_delete_t, std::size_t ASize)
{
    // Read before the destructor runs, as the field is gone afterwards. The block goes back to the
    // pool it came from, whichever pool is current by then, so that pool has to live as long as
    // its symbols.
    TNvx4ParseRecordPool* pool = ASymbol->FBlockPool;
    ASymbol->~TNvx4Symbol();
    ReleaseSymbolBlock(ASymbol, ASize, pool);
}

void TNvx4Symbol::Create(const void* APSymbolRec)
{
    // Works once: a second call changes nothing, even with another record.
    if (FbCreated)
        return;
    FbCreated = true;
    FColor = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
    FNeedUpdate = true;
    // The record has to be in place before the colour, the control options and the duration are
    // read from it below.
    if (APSymbolRec)
        CopySymbolRecFrom(APSymbolRec);
    RecordColor(FColor);
    if (!IsBasicSymbol())
        return;
    const TrecNvx4SymbolControlOptions* options = GetControlOptionsPtr();
    // A locked coefficient wins over the one derived from a note's duration. Another basic symbol
    // without a lock keeps the coefficient it was constructed with.
    if (options && options->AWCoefIsLocked())
        SetAWCoef(options->AWCoef.AWCoef);
    else if (IsNote())
        SetAWCoef(SimpleBuffer_GetAWCoefFromDV(Duration_GetDV(GetDuration())));
    // SetAWCoef leaves locked right-line spacing alone, so the locked values are brought into the
    // note here.
    if (IsNote())
        CopyLockedRightLineSpacing();
}

bool TNvx4Symbol::IsBasicSymbol() const
{
    return SymbolType_IsBasic(GetSymbolType());
}

bool TNvx4Symbol::IsAttachments() const
{
    // Relies on the attachment kinds lying next to each other in the enumeration; sbstAttachBrace
    // lies outside that run and is named by itself. A kind inserted between the two ends counts as
    // an attachment.
    const TNvx4SymbolType t = GetSymbolType();
    return (t >= sbstAttachText && t <= sbstAttachBranch) || t == sbstAttachBrace;
}

bool TNvx4Symbol::IsAttach() const
{
    switch (GetSymbolType()) {
    case sbstArc:
    case sbstLyric:
    case sbstArticulation:
    case sbstFangZi:
        return true;
    default:
        return IsAttachments();
    }
}

bool TNvx4Symbol::IsPage() const { return IsMemo() || IsTitleBlock(); }

// The kind is tested first, so the record is asked about overlays only for an attached text. The
// next two methods do the same.
bool TNvx4Symbol::IsOverlaySymbol() const
{
    return IsAttachText() && RecordIsOverlay();
}

bool TNvx4Symbol::IsFullOverlaySymbol() const
{
    return IsAttachText() && RecordIsFullOverlay();
}

bool TNvx4Symbol::IsComplexPlaySymbol() const
{
    return IsAttachText() && RecordIsComplexPlay();
}

// ===========================================================================
// TNvx4Symbol: elements
// ===========================================================================

bool TNvx4Symbol::DropElementsForUpdate()
{
    FElementList.clear();
    FBlackBox = TGPRectF();
    FBounds = TGPRectF();
    FNeedUpdate = true;
    FElementsPending = false;
    // A hidden symbol of an attached branch, other than a note, ends up with no elements, none
    // pending and FNeedUpdate still set, so the next Update looks at it again. Notes go on,
    // because a hide level can cover just some of their elements.
    if (bWithinAttachBranch && !IsNote() && GetHided())
        return false;
    // Only marks the elements as due; EnsureElements builds them at first use, so a layout that
    // needs no more than bounds does not pay for them.
    FElementsPending = true;
    return true;
}

void TNvx4Symbol::Update(bool bForce)
{
    if (!bForce && !FNeedUpdate)
        return;
    if (!DropElementsForUpdate())
        return;
    // The cached bounds were just emptied, so this call makes the kind compute them again. The
    // flag is cleared after that, as the last step.
    GetBounds();
    FNeedUpdate = false;
}

// For a caller that already knows the bounds: CalcBounds is not needed, unless ABounds is empty,
// which GetBounds takes as not yet computed. FNeedUpdate is not looked at, so the elements are
// dropped on every call.
void TNvx4Symbol::UpdateToBounds(const TGPRectF& ABounds)
{
    if (!DropElementsForUpdate())
        return;
    FBounds = ABounds;
    FNeedUpdate = false;
}

// Building is not a change a caller can see: the elements are what the
// record and its bounds already say, so this is const like the bounds cache.
// The builders place glyphs and text through the drawing target; a symbol
// first drawn where none is set (the target of its compile has gone) gets a
// measuring one, so that it never draws empty.
void TNvx4Symbol::EnsureElements() const
{
    if (!FElementsPending)
        return;
    // Cleared before building, because AddElement calls this method again; with the flag still
    // set, a builder that adds its elements that way would never return.
    FElementsPending = false;
    auto* self = const_cast<TNvx4Symbol*>(this);
    // AddElement sets FNeedUpdate. The old value is put back at the end, so that drawing a symbol
    // does not mark it as changed.
    const bool bNeedUpdate = FNeedUpdate;
    if (DestGraphics_Get()) {
        self->CreateElements();
    } else {
        TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
        self->CreateElements();
    }
    self->FNeedUpdate = bNeedUpdate;
}

void TNvx4Symbol::AddElement(PNvx4SymbolElement AElement)
{
    if (!AElement)
        return;
    // Pending elements are built first, so the new one comes after them in the list and thus in
    // the drawing order.
    EnsureElements();
    FElementList.push_back(std::move(AElement));
    // This asks for an update, and an update clears the list: an element added from outside lasts
    // only until then.
    FNeedUpdate = true;
}

void TNvx4Symbol::AddElement_FillPath(const IGPGraphicsPath& APath)
{
    AddElement(std::make_unique<TNvx4SymbolElementFillPath>(APath));
}

void TNvx4Symbol::AddElementsFromSymbolPathes(const TNvx4SymbolPathes& ASymbolPathes)
{
    // A dashed item gets the shared dash lengths through Create_Dashed, not the lengths stored in
    // the item. Each path is cloned by its new element.
    for (const TrecNvx4SymbolPathItem& item : ASymbolPathes) {
        if (!item.IsStroke())
            AddElement_FillPath(item.APath);
        else if (item.IsDashed())
            AddElement(TNvx4SymbolElementStrokePath::Create_Dashed(item.APath, item.PenWidth));
        else
            AddElement(TNvx4SymbolElementStrokePath::Create_Solid(item.APath, item.PenWidth));
    }
}

// The items follow the order of the elements. FPos is not applied, so a caller that needs page
// coordinates has to move the paths itself.
TNvx4SymbolPathes TNvx4Symbol::GetSymbolPathes() const
{
    EnsureElements();
    TNvx4SymbolPathes result;
    result.reserve(FElementList.size());
    for (const PNvx4SymbolElement& element : FElementList)
        element->AddToSymbolPathes(result);
    return result;
}

TNvx4SymbolElement& TNvx4Symbol::ReadElement(int32_t Index) const
{
    // Built before the check, since the count is only right once pending elements exist.
    EnsureElements();
    if (Index < 0 || Index >= ElementsCount())
        throw std::out_of_range("List index out of bounds");
    return *FElementList[static_cast<size_t>(Index)];
}

// ===========================================================================
// TNvx4Symbol: drawing
// ===========================================================================

TNvx4Symbol::TDrawColors TNvx4Symbol::NoteDrawColors() const
{
    const TrecNvx4References& refs = GetReferences();
    TDrawColors c;
    c.Normal = FColor;
    if (FHighlighted) {
        c.Background = refs.HighlightColor_Back;
        c.Normal = refs.HighlightColor_Fore;
    }
    // Hidden elements take the symbol's own colour even in a highlighted note. They are drawn
    // faint when hidden symbols are to be shown, and with alpha 0 otherwise.
    c.Hidden = GPColor_SetAlpha(FColor, refs.AuxInfo.bShowHidedSymbol ? SymbolHiddenAlpha_Shown : 0);
    return c;
}

TNvx4Symbol::TDrawColors TNvx4Symbol::OtherDrawColors() const
{
    const TrecNvx4References& refs = GetReferences();
    const TrecNvx4References_AuxInfo& aux = refs.AuxInfo;
    TDrawColors c;
    c.Normal = FColor;
    // The first case that fits decides, so a highlighted return takes the highlight colours and
    // not SymbolReturnColor, and a highlighted attachment does not get its marking background.
    if (FHighlighted && bWithinSymbolEditStatus) {
        c.Normal = aclBlack;
        c.Background = MakeGPColor(128, 255, 255, 255);
    } else if (FHighlighted) {
        c.Normal = refs.HighlightColor_Fore;
        c.Background = refs.HighlightColor_Back;
    } else if (IsReturn()) {
        c.Normal = SymbolReturnColor;
    } else if (CalcInfo.bIsLyricVerseStart && aux.LyricVerseStart_bShow) {
        c.Background = aux.LyricVerseStart_BackColor;
    } else if (IsAttachments() && aux.AttachmentsSymbol_bShow) {
        c.Background = aux.AttachmentsSymbol_BackColor;
    } else if (IsPage() && aux.PageSymbol_bShow) {
        c.Background = aux.PageSymbol_BackColor;
    }
    // Comes last, so that it fades whichever colour was chosen above. The background keeps its own
    // alpha.
    if (GetHided())
        c.Normal = GPColor_SetAlpha(c.Normal, aux.bShowHidedSymbol ? SymbolHiddenAlpha_Shown : 0);
    return c;
}

void TNvx4Symbol::DrawNoteElements(const IGPGraphics& g, const TDrawColors& AColors) const
{
    const TNvx4NoteElementMask mask = SymbolHideLevel_GetNoteElementMask(GetHideLevel());
    // A note holds its seven elements once updated; a shorter list (not
    // updated yet) draws what it has.
    const int32_t count = std::min(ElementsCount(), NoteElementCount);
    for (int32_t i = 0; i < count; ++i) {
        // The bit number is the place in the list, so a note's elements have to be added in the
        // order of the element enumeration; another order would hide the wrong parts.
        const bool bHidden = (mask & (1u << i)) != 0;
        FElementList[static_cast<size_t>(i)]->Draw(g, bHidden ? AColors.Hidden : AColors.Normal);
    }
}

void TNvx4Symbol::DrawOtherElements(const IGPGraphics& g, const TDrawColors& AColors) const
{
    // A full overlay is drawn as a box with a diagonal while attachments are marked, or when it is
    // highlighted or hidden; in other cases its real elements are drawn.
    const bool bOutlineOnly =
        IsFullOverlaySymbol() && (GetReferences().AuxInfo.AttachmentsSymbol_bShow || FHighlighted || GetHided());
    if (bOutlineOnly) {
        TQkGDIPlusPath::PathStroke_Solid(g, TQkGDIPlusPath::CreateRectWithDiagonal(GetBounds()), AColors.Normal,
                                         SymbolOverlayOutlinePenWidth);
        return;
    }
    for (const PNvx4SymbolElement& element : FElementList)
        element->Draw(g, AColors.Normal);
}

void TNvx4Symbol::Draw(const IGPGraphics& g, float ScaleX, float ScaleY) const
{
    // A return leaves no mark at all, not even a background, unless returns are to be shown.
    if (!g || (IsReturn() && !GetReferences().AuxInfo.bShowReturn))
        return;
    EnsureElements();
    const uint32_t state = g->Save();
    // Both steps are prepended, so scaling acts first and about the symbol's own origin: with
    // FPos.X = 10 and ScaleX = 2, a point at 3 lands at 10 + 2 x 3 = 16. In the other order the
    // position would be scaled as well.
    g->TranslateTransform(FPos.X, FPos.Y, MatrixOrderPrepend);
    g->ScaleTransform(ScaleX, ScaleY, MatrixOrderPrepend);
    const TDrawColors colors = IsNote() ? NoteDrawColors() : OtherDrawColors();
    // The top byte is the alpha, and 0 means no background. It is painted first so that the
    // elements lie over it.
    if ((colors.Background >> 24) != 0)
        TQkGDIPlusPath::PathFill_Rectangle(g, GetBounds(), colors.Background);
    if (IsNote())
        DrawNoteElements(g, colors);
    else
        DrawOtherElements(g, colors);
    g->Restore(state);
}

// ===========================================================================
// TNvx4Symbol: colour and style
// ===========================================================================

void TNvx4Symbol::SetHighlighted(bool AValue)
{
    // A change asks for a rebuild; setting the same value again must not
    // cancel a rebuild that another change still needs.
    if (FHighlighted != AValue)
        FNeedUpdate = true;
    FHighlighted = AValue;
}

// The kind's hook hears of the new style before the rebuild is asked for. Setting the style
// already in use asks for a rebuild too.
void TNvx4Symbol::SetMainStyle(TNvx4NoteMainStyle AValue)
{
    FMainStyle = AValue;
    MainStyleChanged(AValue);
    FNeedUpdate = true;
}

void TNvx4Symbol::SetSubStyle(TNvx4NoteSubStyle AValue)
{
    FSubStyle = AValue;
    SubStyleChanged(AValue);
    FNeedUpdate = true;
}

void TNvx4Symbol::SetNoteStyleIndex(const TrecNvx4NoteStyleIndex& AValue)
{
    FNoteStyleIndex = AValue;
    NoteStyleIndexChanged(AValue);
    FNeedUpdate = true;
}

const TrecNvx4PureNoteStyle* TNvx4Symbol::GetPureNoteStylePtr() const
{
    return GetPureNoteStylePtr_FromStyles(FMainStyle, FSubStyle);
}

TGPSizeF TNvx4Symbol::GetDigitSize() const { return GetPureNoteStylePtr()->GetDigitSize(); }

// Needs no rebuild, because the elements get their colour when they are drawn. The record is not
// asked for a colour of its own, as it is in Create.
void TNvx4Symbol::UpdateColorToDefault()
{
    FColor = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
}

// Goes through the setters, so that the kind's hooks run and a rebuild is asked for.
void TNvx4Symbol::UpdateStyleToDefault()
{
    const TrecNvx4DocOptions& o = GetDocOptions();
    SetMainStyle(o.NoteMainStyle_Default);
    SetSubStyle(o.NoteSubStyle_Default);
}

void TNvx4Symbol::UpdateColorAndStyleToDefault()
{
    UpdateColorToDefault();
    UpdateStyleToDefault();
}

bool TNvx4Symbol::IsAutoColor() const
{
    return RecordIsAutoColor();
}

// ===========================================================================
// TNvx4Symbol: advance width
// ===========================================================================

bool TNvx4Symbol::RightLineSpacingIsLocked() const
{
    const TrecNvx4SymbolControlOptions* options = GetControlOptionsPtr();
    return options && options->RightLineSpacingCoefIsLocked();
}

// Copies the spacing locked in the control options into the note. The options are certain to exist
// here, since the lock test fails without them.
void TNvx4Symbol::CopyLockedRightLineSpacing()
{
    if (TrecNvx4PureNote* note = RecordMainNote(); note && RightLineSpacingIsLocked())
        note->Options.RightLineSpacingCoefArray =
            GetControlOptionsPtr()->AWCoef.RightLineSpacingCoefArray;
}

void TNvx4Symbol::SetAWCoef(float Value)
{
    FAWCoef = Value;
    TrecNvx4PureNote* note = IsNote() ? RecordMainNote() : nullptr;
    // The coefficient above is stored in any case; the lock only keeps the spacing of right lines
    // and dots from being derived from it.
    if (!note || RightLineSpacingIsLocked())
        return;
    // The lines are tested first, so a note that has both gets its line spacing adjusted and its
    // dot spacing left alone.
    if (note->WithRightLine()) {
        PureNote_AutoSetRightLineSpacing(*note, Value);
        FNeedUpdate = true;
    } else if (note->WithRightDot()) {
        PureNote_AutoSetRightDotSpacing(*note, Value);
        FNeedUpdate = true;
    }
}

// A digit width of 2 and a coefficient of 1.5 give an advance width of 3. The coefficient is what
// is stored, so a change of style changes this width with no further step.
float TNvx4Symbol::GetAW() const { return GetDigitSize().Width * FAWCoef; }

// Turns the width back into a coefficient; with a digit width of 0 the call changes nothing.
void TNvx4Symbol::SetAW(float AValue)
{
    const float width = GetDigitSize().Width;
    if (width > 0)
        SetAWCoef(AValue / width);
}

// Only the right lines or dots of a note move with the coefficient: any
// other symbol looks the same, and justifying a line leaves it unmarked.
void TNvx4Symbol::ZoomAWCoef(float ZoomFactor)
{
    // Scales the spacing the note already has, whereas SetAWCoef derives it anew from the
    // coefficient.
    FAWCoef *= ZoomFactor;
    if (TrecNvx4PureNote* note = IsNote() ? RecordMainNote() : nullptr) {
        if (note->WithRightLine()) {
            PureNote_ZoomRightLineSpacing(*note, ZoomFactor);
            FNeedUpdate = true;
        } else if (note->WithRightDot()) {
            PureNote_ZoomRightDotSpacing(*note, ZoomFactor);
            FNeedUpdate = true;
        }
    }
}

bool TNvx4Symbol::GetAWCoefIsLocked() const
{
    const TrecNvx4SymbolControlOptions* options = GetControlOptionsPtr();
    return options && options->AWCoefIsLocked();
}

void TNvx4Symbol::SetAWCoefIsLocked(bool Value)
{
    TrecNvx4SymbolControlOptions* options = GetControlOptionsPtr();
    if (!options)
        return;
    // Locks the coefficient in force at this moment, so locking by itself does not change the
    // advance width.
    if (Value)
        options->AWCoef.LockTo(FAWCoef);
    else
        options->AWCoef.UnlockAWCoef();
    // Has to follow the change of the options, from which it reads both the lock and the values.
    if (IsNote())
        CopyLockedRightLineSpacing();
    FNeedUpdate = true;
}

// ===========================================================================
// TNvx4Symbol: hiding, bounds and record facts
// ===========================================================================

TNvx4SymbolHideLevel TNvx4Symbol::GetHideLevel() const
{
    if (IsBasicSymbol()) {
        const TrecNvx4SymbolControlOptions* options = GetControlOptionsPtr();
        return options ? options->HideLevel : shlNone;
    }
    // A symbol that is not basic keeps a single flag, so shlAll is the only level that survives:
    // after SetHideLevel(shlNote) it reads back as shlNone.
    return FHideForNonBasicSymbol ? shlAll : shlNone;
}

void TNvx4Symbol::SetHideLevel(TNvx4SymbolHideLevel AValue)
{
    if (IsBasicSymbol()) {
        // The level of a basic symbol lives in its record's options; without options the new value
        // is dropped.
        if (TrecNvx4SymbolControlOptions* options = GetControlOptionsPtr())
            options->HideLevel = AValue;
        return;
    }
    FHideForNonBasicSymbol = AValue == shlAll;
}

bool TNvx4Symbol::GetHided() const
{
    if (IsNote())
        return SymbolHideLevel_HidesNote(GetHideLevel());
    if (IsBasicSymbol())
        return SymbolHideLevel_HidesOtherBasicSymbol(GetHideLevel());
    // For the other kinds a hidden state kept by the record goes before the symbol's own flag.
    bool bHided = false;
    if (RecordHasOwnHided(bHided))
        return bHided;
    return FHideForNonBasicSymbol;
}

// An empty rectangle serves as the mark for not yet computed, so a symbol whose bounds really are
// empty is computed again on every call.
TGPRectF TNvx4Symbol::GetBounds() const
{
    // The kind computes into the cache and may note what it found in its
    // layout facts; neither is a change a caller can see.
    if (RectIsEmpty(FBounds))
        const_cast<TNvx4Symbol*>(this)->CalcBounds(FBounds);
    return FBounds;
}

TGPRectF TNvx4Symbol::GetBlackBox() const
{
    if (RectIsEmpty(FBlackBox)) {
        // The box is the union of the boxes of the elements, so they have to exist first; asking
        // for it can therefore build a symbol that was never drawn.
        EnsureElements();
        FBlackBox = TGPRectF();
        for (const PNvx4SymbolElement& element : FElementList) {
            TGPRectF box;
            element->GetBlackBox(box);
            RectF_AddRect(FBlackBox, box, false, false);
        }
    }
    return FBlackBox;
}

TGPRectF TNvx4Symbol::GetBoundsWithPos() const { return RectF_OffsetByPoint(GetBounds(), FPos); }

TGPRectF TNvx4Symbol::GetBlackBoxWithPos() const { return RectF_OffsetByPoint(GetBlackBox(), FPos); }

// Uses the layout bounds as the black box too, which spares building the elements.
TrecNvx4CalcInfo_BoundsInfo Symbol_GetLayoutBoundsInfo(const TNvx4Symbol& ASymbol)
{
    const TGPRectF bounds = ASymbol.GetBounds();
    return {bounds, bounds};
}

// Gives nullptr for symbols that are not basic, and also when the record has no options, so
// callers have to test it. The const_cast lets reading methods share this one accessor with those
// that change the options.
TrecNvx4SymbolControlOptions* TNvx4Symbol::GetControlOptionsPtr() const
{
    return IsBasicSymbol() ? const_cast<TNvx4Symbol*>(this)->RecordControlOptions() : nullptr;
}

TNvx4Duration TNvx4Symbol::GetDuration() const
{
    const TrecNvx4PureNote* note = IsNote() ? RecordMainNote() : nullptr;
    if (!note)
        return sdNone;
    const TNvx4Duration d = note->GetDuration();
    // A note without a duration of its own counts as a quarter, so sdNone is left to mean that
    // there is no main note.
    return d == sdNone ? sd4th : d;
}

bool TNvx4Symbol::WithUnderline() const
{
    return IsNote() && RecordMainNote() && RecordMainNote()->WithUnderline();
}

bool TNvx4Symbol::WithRightline() const
{
    return IsNote() && RecordMainNote() && RecordMainNote()->WithRightLine();
}

bool TNvx4Symbol::WithRightDot() const
{
    return IsNote() && RecordMainNote() && RecordMainNote()->WithRightDot();
}

bool TNvx4Symbol::WithLeftExtra() const
{
    return IsNote() && RecordWithLeftExtra();
}

// ===========================================================================
// Measure, line and system records of the layout
// ===========================================================================

namespace {

// Sums of float values rarely hit a meter exactly: three notes of 0.333 add up to 0.999, which
// still counts as 1.
constexpr float MeasureDVEps = 0.01f;

bool FitsMeter(float ADVSum, const TrecNvx4Meter& AMeter)
{
    return SameValueEps(MeasureDVEps, ADVSum, AMeter.GetFullDV());
}

} // namespace

void TrecNvx4MeasureInfoItem::SetToDefault()
{
    // The repeat facts are saved before the assignment below wipes the item, as they have to
    // outlast a reset.
    const TrecNvx4MeasureInfoItem_Repeat repeat = RepeatInfo;
    *this = TrecNvx4MeasureInfoItem();
    RepeatInfo = repeat;
}

bool TrecNvx4MeasureInfoItem::bDVSumIsFull() const
{
    // Without a valid meter there is nothing to fill, so the measure is not full.
    if (!Meter_Final.IsValid())
        return false;
    // Free beat takes any sum, and a measure with no duration in it is not held to the meter.
    if (Meter_Final.IsFreeBeat() || IsZeroEps(MeasureDVEps, DVSum))
        return true;
    return FitsMeter(DVSum, Meter_Final);
}

bool TrecNvx4MeasureInfoItem::bWithDVError(bool /*bFirstOrLastMeasure*/) const { return !bDVSumIsFull(); }

TNvx4DVErrorType TrecNvx4MeasureInfoItem::GetErrorType(bool /*bFirstOrLastMeasure*/) const
{
    if (Meter_Final.IsFreeBeat() || IsZeroEps(MeasureDVEps, DVSum) || FitsMeter(DVSum, Meter_Final))
        return detFine;
    // The sum misses the measure's own meter but fits another one in Meters_System, so it may be
    // right after all. This has to come before the test for a whole number, or such a measure
    // would be reported as an error.
    if (std::any_of(Meters_System.begin(), Meters_System.end(),
                    [this](const TrecNvx4Meter& m) { return FitsMeter(DVSum, m); }))
        return detMaybe;
    // When no meter fits, a sum of 3 gives detError and a sum of 3.5 gives detBigError.
    return IsIntegerEps(MeasureDVEps, DVSum) ? detError : detBigError;
}

TrecNvx4Meter TrecNvx4MeasureInfoItem::GetNewMeterFromRealDV() const
{
    const TrecNvx4Meter none{0, 0};
    if (Meter_Final.IsFreeBeat())
        return none;
    // Eighths 1..15 under an eighth meter, quarters 1..7 otherwise.
    const bool bEighths = Meter_Final.FenMuIs8();
    // Every denominator other than 8 is searched in quarters.
    const int32_t fenMu = bEighths ? 8 : 4;
    const int32_t maxCount = bEighths ? 15 : 7;
    // Under 4/4, a sum worth three quarters gives 3/4. A sum worth four gives {0, 0}, as the
    // present meter already has that length, and so does three and a half, which no count of
    // quarters fits.
    for (int32_t n = 1; n <= maxCount; ++n) {
        const TrecNvx4Meter meter{n, fenMu};
        if (FitsMeter(DVSum, meter))
            return SameValueEps(MeasureDVEps, meter.GetFullDV(), Meter_Final.GetFullDV()) ? none : meter;
    }
    return none;
}

TQkRange TrecNvx4LineInfoItem::GetBasicIndexRangeExcludeReturn() const
{
    // An empty line has no last symbol to leave out, and taking 1 from its length would give a
    // broken range.
    if (IsEmpty())
        return TQkRange::Invalid();
    // The return is the last symbol of the range: start 10 and length 5 become length 4. A line
    // that holds only a return gives length 0.
    TQkRange range = BasicIndexRange;
    if (bWithReturn)
        range.Length -= 1;
    return range;
}

float TrecNvx4LineInfoItem::GetBarlineTop() const
{
    // Y runs down, so the top is reached by subtracting. The coefficients are in normal digit
    // heights and are set separately for top and bottom.
    return BaselineY - GetDocOptions().BarlineHeightCoef_Top * GetNormalDigitSize().Height;
}

float TrecNvx4LineInfoItem::GetBarlineBottom() const
{
    return BaselineY + GetDocOptions().BarlineHeightCoef_Bottom * GetNormalDigitSize().Height;
}

// Digits stand on the baseline, so their middle is half a digit height above it.
float TrecNvx4LineInfoItem::GetDigitMiddle() const { return BaselineY - 0.5f * GetNormalDigitSize().Height; }

float TrecNvx4LineInfoItem::GetLyricOffsetY(int32_t VerseNumber) const
{
    // VerseNumber counts from 0: verse 0 lies at the offset of the first lyric line, and verse 2
    // two line spacings below it.
    return VertOffset_FirstLyricLine + static_cast<float>(VerseNumber) * GetDocOptions().GetLyricTextLineTotalSpacing();
}

int32_t TrecNvx4SystemLineInfoItem::GetLineIndex(int32_t APartIndex) const
{
    // -1 stands for no line; GetLineRangeFromPartRange tests for negative values on that account.
    if (APartIndex < 0 || APartIndex >= GetPartsCount())
        return -1;
    return NonEmptyLineArray[APartIndex];
}

TQkRange TrecNvx4SystemLineInfoItem::GetLineRangeFromPartRange(const TQkRange& APartRange) const
{
    if (APartRange.IsInvalidOrEmpty())
        return TQkRange::Invalid();
    // Only the two end parts are looked up. If either has no line the whole range is invalid, even
    // when parts between them have lines.
    const int32_t first = GetLineIndex(APartRange.StartIndex);
    const int32_t last = GetLineIndex(APartRange.GetEndIndex());
    if (first < 0 || last < 0)
        return TQkRange::Invalid();
    return TQkRange::Create2(first, last);
}

TrecNvx4Meter TrecNvx4SystemLineInfoItem::GetMeterForLastMeasure() const
{
    // A system without measures gives {0, 0}, the same value that GetNewMeterFromRealDV returns
    // for no meter.
    return MeasureMeterArray.empty() ? TrecNvx4Meter{0, 0} : MeasureMeterArray.back();
}
