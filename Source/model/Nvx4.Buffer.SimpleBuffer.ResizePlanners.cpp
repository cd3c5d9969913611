// Resize planners: a length change at one handle of a mark that has a
// length (an arc, a volta, a hairpin, a brace, a line-like common mark or
// extended symbol, the line-like kinds of attached text) turned into the
// mark's line rewritten whole: the kind's length changes and the offset
// moves so that the far end (or, for centred kinds, the centre) stays put.
// Most kinds hold a shortest length; the delta is cut before the change.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachArc.h"
#include "Nvx4.Symbol.AttachExtend.h"
#include "Nvx4.Symbol.AttachFangZi.h"
#include "Nvx4.Symbol.AttachText.h"

#include <algorithm>
#include <functional>

namespace {

using TItem = TrecNvx4SectionItem_Attachments;

// The delta that keeps length L + delta at least AMinimum.
float HoldToMinimum(float L, float ADelta, float AMinimum) { return std::max(L + ADelta, AMinimum) - L; }

bool IsHorzHandle(const TrecNvx4SymbolResizeInfo& AInfo) { return AInfo.ResizeType <= srtToRight; }

// Moves the offset so that the end away from the handle stays: the left
// (top) handle pulls the offset by the delta.
void KeepFarEnd(TItem& AItem, const TrecNvx4SymbolResizeInfo& AInfo)
{
    if (AInfo.ResizeType == srtToLeft)
        AItem.Header.OffsetCoef.X -= ValueToDigitWidthCoef(AInfo.LengthDelta);
    else if (AInfo.ResizeType == srtToTop)
        AItem.Header.OffsetCoef.Y -= ValueToDigitHeightCoef(AInfo.LengthDelta);
}

// Moves a centred mark half the delta towards the dragged side.
void KeepCentreOnSide(TItem& AItem, const TrecNvx4SymbolResizeInfo& AInfo)
{
    const float half = AInfo.LengthDelta / 2;
    switch (AInfo.ResizeType) {
    case srtToLeft: AItem.Header.OffsetCoef.X -= ValueToDigitWidthCoef(half); break;
    case srtToRight: AItem.Header.OffsetCoef.X += ValueToDigitWidthCoef(half); break;
    case srtToTop: AItem.Header.OffsetCoef.Y -= ValueToDigitHeightCoef(half); break;
    case srtToBottom: AItem.Header.OffsetCoef.Y += ValueToDigitHeightCoef(half); break;
    }
}

// A part that continues from the line before (or into the next) moves
// with the handle on its open side.
template <typename TRec>
void MovePartOffset(TItem& AItem, const TRec& ARec, const TrecNvx4SymbolResizeInfo& AInfo)
{
    const float delta = ValueToDigitWidthCoef(AInfo.LengthDelta);
    if (AInfo.ResizeType == srtToLeft && (ARec.IsFull() || ARec.IsLeft()))
        AItem.Header.OffsetCoef.X -= delta;
    else if (AInfo.ResizeType == srtToRight && ARec.IsRight())
        AItem.Header.OffsetCoef.X += delta;
}

// The attached-text kinds that have a length: how to read it and write
// the text again with another.
struct TrecTextLengthKind {
    float Minimum;
    // true when the text is of the kind: its length and whether it stands upright.
    std::function<bool(const TrecNvx4SymbolAttachText&, float& L, bool& bVert)> Read;
    std::function<void(TrecNvx4SymbolAttachText&, float NewLength)> Write;
};

const std::vector<TrecTextLengthKind>& TextLengthKinds()
{
    static const std::vector<TrecTextLengthKind> kinds{
        // Wave line.
        {4,
         [](const TrecNvx4SymbolAttachText& R, float& L, bool& V) {
             int32_t type = 0;
             return R.IsWaveLine(V, L, type);
         },
         [](TrecNvx4SymbolAttachText& R, float N) {
             bool v = false;
             float l = 0;
             int32_t type = 0;
             R.IsWaveLine(v, l, type);
             R.SetABCTextToWaveLine(v, N, type);
         }},
        // Solid line.
        {4, [](const TrecNvx4SymbolAttachText& R, float& L, bool& V) { return R.IsSolidLine(V, L); },
         [](TrecNvx4SymbolAttachText& R, float N) {
             bool v = false;
             float l = 0;
             R.IsSolidLine(v, l);
             R.SetABCTextToSolidLine(v, N);
         }},
        // General line.
        {4,
         [](const TrecNvx4SymbolAttachText& R, float& L, bool& V) {
             TNvx4GeneralLineType type;
             QString text;
             TNvx4FangZiTextPos pos;
             bool down = false;
             return R.IsGeneralLine(type, V, L, text, pos, down);
         },
         [](TrecNvx4SymbolAttachText& R, float N) {
             TNvx4GeneralLineType type;
             QString text;
             TNvx4FangZiTextPos pos;
             bool down = false;
             bool v = false;
             float l = 0;
             R.IsGeneralLine(type, v, l, text, pos, down);
             R.SetABCTextToGeneralLine(type, v, N, text, pos, down);
         }},
        // Rectangle: its width.
        {4,
         [](const TrecNvx4SymbolAttachText& R, float& L, bool& V) {
             TGPSizeF size;
             bool dashed = false;
             bool filled = false;
             V = false;
             const bool b = R.IsRectangle(size, dashed, filled);
             L = size.Width;
             return b;
         },
         [](TrecNvx4SymbolAttachText& R, float N) {
             TGPSizeF size;
             bool dashed = false;
             bool filled = false;
             R.IsRectangle(size, dashed, filled);
             R.SetABCTextToRectangle(TGPSizeF(N, size.Height), dashed, filled);
         }},
        // Text arc.
        {4,
         [](const TrecNvx4SymbolAttachText& R, float& L, bool& V) {
             int32_t style = 0;
             V = false;
             return R.IsArc(L, style);
         },
         [](TrecNvx4SymbolAttachText& R, float N) {
             float l = 0;
             int32_t style = 0;
             R.IsArc(l, style);
             R.SetABCTextToArc(N, style);
         }},
        // Inside-measure symbol.
        {4,
         [](const TrecNvx4SymbolAttachText& R, float& L, bool& V) {
             int32_t type = 0;
             QString text;
             V = false;
             return R.IsInsideMeasureSymbol(type, L, text);
         },
         [](TrecNvx4SymbolAttachText& R, float N) {
             int32_t type = 0;
             float l = 0;
             QString text;
             R.IsInsideMeasureSymbol(type, l, text);
             R.SetABCTextToInsideMeasure(type, N, text);
         }},
        // Scatter text.
        {4,
         [](const TrecNvx4SymbolAttachText& R, float& L, bool& V) {
             QStringList strings;
             V = false;
             return SymbolAttachText_IsScatterText(R, L, strings);
         },
         [](TrecNvx4SymbolAttachText& R, float N) {
             float l = 0;
             QStringList strings;
             SymbolAttachText_IsScatterText(R, l, strings);
             R.SetABCTextToScatterText(N, strings);
         }},
        // Beat drawing: its total width.
        {1,
         [](const TrecNvx4SymbolAttachText& R, float& L, bool& V) {
             TrecBeatDrawingData data;
             V = false;
             const bool b = SymbolAttachText_IsBeatDrawing(R, data);
             L = b ? data.GetTotalWidth_mm() : 0;
             return b;
         },
         [](TrecNvx4SymbolAttachText& R, float N) {
             TrecBeatDrawingData data;
             SymbolAttachText_IsBeatDrawing(R, data);
             data.AdjustLength(N);
             R.SetABCTextToBeatDrawing(data);
         }},
    };
    return kinds;
}

// The handle lies on the mark's axis.
bool HandleOnAxis(const TrecNvx4SymbolResizeInfo& AInfo, bool bVert) { return IsHorzHandle(AInfo) != bVert; }

// The mark's length along its axis (mm), from its drawn bounds.
float BoundsLength(const TNvx4Symbol* ASymbol, bool bVert)
{
    const TGPRectF bounds = ASymbol->GetBounds();
    return bVert ? bounds.Height : bounds.Width;
}

} // namespace

bool TNvx4SimpleBuffer::CanResizeAttachmentsSymbol(int32_t AAttachments, const TrecNvx4SymbolResizeInfo& ResizeInfo,
                                                   TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    const TrecNvx4AttachmentsItem* found = ResizeInfo.IsValid() && Attach_CheckIndex(AAttachments) && Attach_IsAttachments(AAttachments)
                             ? Attachments_GetItemPtr_FromAttachIndex(AAttachments)
                             : nullptr;
    const TQkRange range = Attachments_GetABCTextRange(AAttachments);
    if (!found || range.IsInvalidOrEmpty())
        return false;
    const TNvx4Symbol* symbol = Attach_GetSymbol(AAttachments);
    TItem item;
    found->CopyTo(item);
    TrecNvx4SymbolResizeInfo info = ResizeInfo;
    bool bPlanned = false;
    switch (item.Header.aType) {
    case satitDynamic:
        if (!IsHorzHandle(info))
            return false;
        info.LengthDelta = HoldToMinimum(item.ADynamic.Length, info.LengthDelta, 3);
        item.ADynamic.Length += info.LengthDelta;
        KeepFarEnd(item, info);
        bPlanned = true;
        break;
    case satitArc:
        if (!IsHorzHandle(info))
            return false;
        info.LengthDelta = HoldToMinimum(item.Arc.GetLength(), info.LengthDelta, 2);
        item.Arc.AdjustLength(info.LengthDelta);
        MovePartOffset(item, item.Arc, info);
        bPlanned = true;
        break;
    case satitFangZi:
        if (!IsHorzHandle(info))
            return false;
        info.LengthDelta = HoldToMinimum(item.FangZi.Length, info.LengthDelta, 5);
        item.FangZi.Length += info.LengthDelta;
        MovePartOffset(item, item.FangZi, info);
        bPlanned = true;
        break;
    case satitBrace:
        if (IsHorzHandle(info))
            return false;
        info.LengthDelta = HoldToMinimum(item.Brace.BracketLength, info.LengthDelta, 4);
        item.Brace.BracketLength += info.LengthDelta;
        KeepFarEnd(item, info);
        bPlanned = true;
        break;
    case satitText:
        for (const TrecTextLengthKind& kind : TextLengthKinds()) {
            float L = 0;
            bool bVert = false;
            if (!kind.Read(item.Text, L, bVert))
                continue;
            if (!HandleOnAxis(info, bVert))
                return false;
            info.LengthDelta = HoldToMinimum(L, info.LengthDelta, kind.Minimum);
            kind.Write(item.Text, L + info.LengthDelta);
            KeepCentreOnSide(item, info);
            bPlanned = true;
            break;
        }
        break;
    case satitOften: {
        bool bVert = false;
        if (!item.Often.IsLineSymbol(bVert) || !HandleOnAxis(info, bVert))
            return false;
        const float L = BoundsLength(symbol, bVert);
        if (L <= 0)
            return false;
        const float factor = (L + info.LengthDelta) / L;
        if (bVert)
            item.Often.AdjustScaleY(factor);
        else
            item.Often.AdjustScaleX(factor);
        KeepFarEnd(item, info);
        bPlanned = true;
        break;
    }
    case satitExtend: {
        bool bVert = false;
        float L = 0;
        const auto* extend = Symbol_As<TNvx4SymbolAttachExtend>(symbol);
        if (!extend || !extend->IsLineSymbol(bVert, L) || !IsHorzHandle(info) || L <= 0)
            return false;
        const float factor = (L + info.LengthDelta) / L;
        item.Extend.Transform.Sx *= factor;
        item.Extend.Transform.Sy *= factor;
        KeepCentreOnSide(item, info);
        bPlanned = true;
        break;
    }
    case satitBranch:
        // A temporary voice is stretched through its own spacing; the left
        // handle also moves it by the delta so that its right end stays.
        if (!IsHorzHandle(info))
            return false;
        return CanEditAttachBranch_AdjustLengthAndPos(AAttachments, info.LengthDelta,
                                                      info.IsToLeft() ? -info.LengthDelta : 0, TextReplaceItems);
    default: return false;
    }
    if (!bPlanned)
        return false;
    TrecNvx4ABCTextReplaceItem replace;
    replace.Initialize(range, item.ToABCText());
    ABCTextReplaceItems_Add(TextReplaceItems, replace);
    return true;
}

bool TNvx4SimpleBuffer::CanResizeLineSymbol(int32_t AAttachments, TNvx4InlineChangeAction Action,
                                            TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    TrecNvx4SymbolResizeInfo info;
    switch (Action) {
    case aticaLength_Horz_Narrow_Large: info.Initialize(srtToRight, DigitWidthCoefToValue(-1.0f)); break;
    case aticaLength_Horz_Enlarge_Large: info.Initialize(srtToRight, DigitWidthCoefToValue(1.0f)); break;
    case aticaLength_Horz_Narrow_Small: info.Initialize(srtToRight, DigitWidthCoefToValue(-0.2f)); break;
    case aticaLength_Horz_Enlarge_Small: info.Initialize(srtToRight, DigitWidthCoefToValue(0.2f)); break;
    case aticaLength_Vert_Narrow_Large: info.Initialize(srtToBottom, DigitHeightCoefToValue(-1.0f)); break;
    case aticaLength_Vert_Enlarge_Large: info.Initialize(srtToBottom, DigitHeightCoefToValue(1.0f)); break;
    case aticaLength_Vert_Narrow_Small: info.Initialize(srtToBottom, DigitHeightCoefToValue(-0.2f)); break;
    case aticaLength_Vert_Enlarge_Small: info.Initialize(srtToBottom, DigitHeightCoefToValue(0.2f)); break;
    default: return false;
    }
    // The right-hand part of a mark continued from the line before grows at its left end.
    const TNvx4Symbol* symbol = Attach_CheckIndex(AAttachments) ? Attach_GetSymbol(AAttachments) : nullptr;
    const auto* arc = Symbol_As<TNvx4SymbolAttachArc>(symbol);
    const auto* volta = Symbol_As<TNvx4SymbolAttachFangZi>(symbol);
    if ((arc && arc->GetIsRight()) || (volta && volta->GetIsRight()))
        info.Initialize(srtToLeft, -info.LengthDelta);
    return CanResizeAttachmentsSymbol(AAttachments, info, TextReplaceItems);
}
