// In-line edit planners: one key's nudge of a highlighted mark (a move, a
// size, a length, a rotation or a mirroring) as its line rewritten whole.
// Each kind has its move steps, the size actions it knows, and a floor or
// a check on the result; a page symbol moves in millimetres and may not
// be pushed onto another page.

#include "Nvx4.Buffer.SimpleBuffer.h"

namespace {

using TItem = TrecNvx4SectionItem_Attachments;

// What an action does, taken apart.
struct TrecActionParts {
    // The move (-1, 0, +1 on each axis, Y down); zero for other actions.
    int32_t MoveX = 0;
    int32_t MoveY = 0;
    // Set for moves and sizes alike; Step reads it to pick the larger of the two amounts that each
    // caller passes.
    bool bLarge = false;
    // Size actions: which scales, and the sign.
    bool bSizeX = false;
    bool bSizeY = false;
    int32_t SizeSign = 0;
};

// Rotations and mirrorings come back with every field at its default, so IsMove and IsSize are
// both false for them. ApplyAction relies on that: its last else branch is where such actions are
// refused or handed to RotateOrMirror.
TrecActionParts PartsOf(TNvx4InlineChangeAction AAction)
{
    TrecActionParts p;
    switch (AAction) {
    case aticaMoveUp_Small: p.MoveY = -1; break;
    case aticaMoveUp_Large: p.MoveY = -1; p.bLarge = true; break;
    case aticaMoveDown_Small: p.MoveY = 1; break;
    case aticaMoveDown_Large: p.MoveY = 1; p.bLarge = true; break;
    case aticaMoveLeft_Small: p.MoveX = -1; break;
    case aticaMoveLeft_Large: p.MoveX = -1; p.bLarge = true; break;
    case aticaMoveRight_Small: p.MoveX = 1; break;
    case aticaMoveRight_Large: p.MoveX = 1; p.bLarge = true; break;
    default: break;
    }
    // The range test and the arithmetic need the size actions to stay consecutive in the enum:
    // four for XY, then four for X, then four for Y. An action put between them would shift the
    // decoding of those behind it.
    if (AAction >= aticaSizeXY_Enlarge_Small && AAction <= aticaSizeY_Narrow_Large) {
        // Each group of four: enlarge small, enlarge large, narrow small, narrow large.
        const int32_t group = (AAction - aticaSizeXY_Enlarge_Small) / 4;
        // For example, an action 7 places after the first has group 1 and k 3: group 1 scales X
        // alone, and k 3 means narrow, large. An action at place 8 has group 2 and k 0, so it
        // enlarges Y by the small step.
        const int32_t k = (AAction - aticaSizeXY_Enlarge_Small) % 4;
        p.bSizeX = group != 2;
        p.bSizeY = group != 1;
        p.SizeSign = k < 2 ? 1 : -1;
        p.bLarge = k % 2 == 1;
    }
    return p;
}

bool IsMove(const TrecActionParts& P) { return P.MoveX != 0 || P.MoveY != 0; }
// SizeSign is nonzero for size actions alone, so it also tells them apart from the rest. No action
// is both a move and a size.
bool IsSize(const TrecActionParts& P) { return P.SizeSign != 0; }
// The one-axis size actions that lengthen or shorten along X (Y).
bool IsSizeXOnly(const TrecActionParts& P) { return IsSize(P) && P.bSizeX && !P.bSizeY; }
// An XY action sets both flags and so matches neither one-axis test. Kinds with a single length
// therefore do not react to it.
bool IsSizeYOnly(const TrecActionParts& P) { return IsSize(P) && P.bSizeY && !P.bSizeX; }
float Step(const TrecActionParts& P, float ASmall, float ALarge) { return P.bLarge ? ALarge : ASmall; }

// The step is added to the stored offset and no limit is applied here. A large left move with
// steps 0.1 and 1.0 takes X from 0.3 to -0.7.
void Move(TItem& AItem, const TrecActionParts& P, float ASmall, float ALarge)
{
    AItem.Header.OffsetCoef.X += P.MoveX * Step(P, ASmall, ALarge);
    AItem.Header.OffsetCoef.Y += P.MoveY * Step(P, ASmall, ALarge);
}

// The step is added to the scale, not multiplied, so enlarging and then narrowing by the same size
// returns to the start: 1.0 to 1.1 and back. Nothing is limited here; the caller decides whether
// the result is acceptable.
void Scale(TrecNvx4SymbolTransform2& ATransform, const TrecActionParts& P, float ASmall, float ALarge)
{
    const float delta = P.SizeSign * Step(P, ASmall, ALarge);
    if (P.bSizeX)
        ATransform.Sx += delta;
    if (P.bSizeY)
        ATransform.Sy += delta;
}

// Negative scales fail this test too. A scale of 0.1 narrowed by a small step of 0.1 lands at
// about zero and is refused, not clamped.
bool ScaleTooSmall(const TrecNvx4SymbolTransform2& ATransform) { return ATransform.Sx < 0.01f || ATransform.Sy < 0.01f; }

// Rotations and mirroring of a text or an extended symbol; false for other actions.
bool RotateOrMirror(TrecNvx4SymbolTransform2& ATransform, TNvx4InlineChangeAction AAction, bool bWithHalfTurns)
{
    switch (AAction) {
    case aticaRotate_Clockwise_Large: ATransform.Rotate.AdjustAngle(90); return true;
    case aticaRotate_CounterClockwise_Large: ATransform.Rotate.AdjustAngle(-90); return true;
    case aticaRotate_Clockwise_Small: ATransform.Rotate.AdjustAngle(15); return true;
    case aticaRotate_CounterClockwise_Small: ATransform.Rotate.AdjustAngle(-15); return true;
    case aticaMirror: ATransform.bMirror = !ATransform.bMirror; return true;
    // Half turns count as known only when the caller asks for them, which ApplyAction does for a
    // text but not for an extended symbol. Otherwise the transform stays untouched and the result
    // is false.
    case aticaRotate180:
        if (bWithHalfTurns)
            ATransform.Rotate.AdjustAngle(180);
        return bWithHalfTurns;
    case aticaRotate180AndMirror:
        if (bWithHalfTurns) {
            ATransform.Rotate.AdjustAngle(180);
            ATransform.bMirror = !ATransform.bMirror;
        }
        return bWithHalfTurns;
    default: return false;
    }
}

// The action applied to a copy of the item by its kind; false refuses.
bool ApplyAction(TItem& AItem, TNvx4InlineChangeAction AAction)
{
    // The item is changed in place even when the result is false, so the caller must pass a copy
    // and drop it on refusal.
    const TrecActionParts p = PartsOf(AAction);
    switch (AItem.Header.aType) {
    case satitArc:
        if (IsMove(p)) {
            Move(AItem, p, 0.1f, 1.0f);
        } else if (IsSizeXOnly(p)) {
            // Both lengths take the same step, so their difference is kept until one of them
            // reaches its floor.
            AItem.Arc.Length_Full += p.SizeSign * Step(p, 0.5f, 5.0f);
            AItem.Arc.Length_LeftOrRight += p.SizeSign * Step(p, 0.5f, 5.0f);
        } else {
            return false;
        }
        // The floors clamp, where the scaled kinds refuse: a length of 4.0 shortened by 5.0
        // becomes 2.0. They also run after a move, so moving an arc whose length is below 2.0
        // lifts that length as well.
        AItem.Arc.Length_Full = std::max(AItem.Arc.Length_Full, 2.0f);
        AItem.Arc.Length_LeftOrRight = std::max(AItem.Arc.Length_LeftOrRight, 2.0f);
        return true;
    case satitDynamic:
        if (IsMove(p))
            Move(AItem, p, 0.1f, 1.0f);
        else if (IsSizeXOnly(p))
            AItem.ADynamic.Length += p.SizeSign * Step(p, 1.0f, 10.0f);
        else
            return false;
        AItem.ADynamic.Length = std::max(AItem.ADynamic.Length, 3.0f);
        return true;
    case satitFangZi:
        if (IsMove(p))
            Move(AItem, p, 0.05f, 0.5f);
        else if (IsSizeXOnly(p))
            AItem.FangZi.Length += p.SizeSign * Step(p, 0.5f, 5.0f);
        else
            return false;
        AItem.FangZi.Length = std::max(AItem.FangZi.Length, 5.0f);
        return true;
    case satitOften:
        if (IsMove(p))
            Move(AItem, p, 0.1f, 1.0f);
        else if (IsSize(p))
            Scale(AItem.Often.Transform, p, 0.1f, 1.0f);
        else
            return false;
        // The check follows moves as well as sizes, so an item whose scale is already below the
        // limit cannot be moved either.
        return !ScaleTooSmall(AItem.Often.Transform);
    case satitText:
        if (IsMove(p))
            Move(AItem, p, 0.1f, 1.0f);
        else if (IsSize(p))
            Scale(AItem.Text.Transform, p, 0.1f, 1.0f);
        else
            RotateOrMirror(AItem.Text.Transform, AAction, true);
        return !ScaleTooSmall(AItem.Text.Transform);
    case satitExtend:
        // An extended symbol takes any scale, even a mirroring one.
        if (IsMove(p))
            Move(AItem, p, 0.1f, 1.0f);
        else if (IsSize(p))
            Scale(AItem.Extend.Transform, p, 0.1f, 1.0f);
        else
            RotateOrMirror(AItem.Extend.Transform, AAction, false);
        return true;
    case satitBranch:
        if (IsMove(p))
            Move(AItem, p, 0.1f, 0.5f);
        else if (IsSize(p))
            Scale(AItem.Branch.Transform, p, 0.1f, 0.5f);
        return true;
    case satitBrace: {
        // A brace pointing up or down has its bracket lying along X, so the X actions change its
        // length. For the other directions the Y actions do.
        const bool bHorzBrace = AItem.Brace.Direction == abdUp || AItem.Brace.Direction == abdDown;
        if (IsMove(p))
            Move(AItem, p, 0.1f, 1.0f);
        else if ((IsSizeXOnly(p) && bHorzBrace) || (IsSizeYOnly(p) && !bHorzBrace))
            AItem.Brace.BracketLength += p.SizeSign * Step(p, 0.5f, 5.0f);
        // The allowance of 0.01 keeps a length that repeated float steps left just under 4.0
        // acceptable. Shortening 4.0 by 0.5 gives 3.5 and is refused, so the bracket stops at its
        // limit without a clamp.
        return AItem.Brace.BracketLength >= 4.0f - 0.01f;
    }
    default: return false;
    }
}

} // namespace

// Plans one replacement that covers the item's whole text range. The action is applied to a copy
// and the copy is written out as text, so the buffer itself stays as it was.
bool TNvx4SimpleBuffer::CanInlineEditAttachments(int32_t AAttachments, TNvx4SectionAttachmentsItemType AKind,
                                                 TNvx4InlineChangeAction Action,
                                                 TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4AttachmentsItem* found =
        Attach_CheckIndex(AAttachments) ? Attachments_GetItemPtr_FromAttachIndex(AAttachments) : nullptr;
    // The kind must match what the caller expects; an index that now points at another kind of
    // item is refused instead of being edited by the wrong rules.
    if (!found || found->Header.aType != AKind)
        return false;
    const TQkRange range = GetABCTextRangeFromAttachIndex(AAttachments, TGPPointF(0, 0));
    TItem item;
    found->CopyTo(item);
    if (range.IsInvalidOrEmpty() || !ApplyAction(item, Action))
        return false;
    TextReplaceItem.Initialize(range, item.ToABCText());
    return true;
}

bool TNvx4SimpleBuffer::CanInlineEditAttachments_Highlight(TNvx4SectionAttachmentsItemType AKind,
                                                           TNvx4InlineChangeAction Action,
                                                           TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const int32_t attach = Highlight_GetAttachIndex();
    // The index was read before it is known to belong to an attachment, so the two tests must stay
    // ahead of the call that uses it.
    return Highlight_IsAttach() && Attach_IsAttachments(attach) &&
           CanInlineEditAttachments(attach, AKind, Action, TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanInlineEditPageSymbol(const TrecNvx4ViewContext& AView, int32_t APageSymbolIndex,
                                                TNvx4InlineChangeAction Action,
                                                TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    const TrecNvx4SectionItem_Page* item = GetSectionItemPtr_Page(APageSymbolIndex);
    const TNvx4Symbol* symbol = PageBuffer_GetSymbol(APageSymbolIndex);
    if (!item || !symbol)
        return false;
    // Only the move part is used here. For any other action both axes are zero and the position
    // passed on is the present one.
    const TrecActionParts p = PartsOf(Action);
    const int32_t page = item->Header.Location.PageIndex;
    TGPPointF pos = item->Header.Location.PosAtPage;
    // With Y counted downwards, a large step up takes Y from 10.0 to 7.5, and a small step right
    // takes X from 10.0 to 10.5.
    pos.X += p.MoveX * Step(p, 0.5f, 2.5f);
    pos.Y += p.MoveY * Step(p, 0.5f, 2.5f);
    const TGPRectF bounds = symbol->GetBounds();
    // The centre decides which page the symbol is on, so it may hang over the page edge by up to
    // half its size before the move is refused.
    const TGPPointF centre(pos.X + bounds.Width / 2, pos.Y + bounds.Height / 2);
    // Going to view coordinates and back lets the view's own page layout say which page lies under
    // the new centre; the position on the page alone could not tell.
    const TrecNvx4PagePos roundTrip =
        ViewPosToPagePos(AView, PagePosToViewPos(AView, TrecNvx4PagePos::Create(page, centre)));
    // Moved off every page is allowed; onto another page it is not.
    if (roundTrip.IsValid() && roundTrip.PageIndex != page)
        return false;
    return CanChangePageSymbolPos(APageSymbolIndex, TrecNvx4PagePos::Create(page, pos), TextReplaceItem);
}

bool TNvx4SimpleBuffer::CanInlineEditPageSymbol_Highlight(const TrecNvx4ViewContext& AView,
                                                          TNvx4InlineChangeAction Action,
                                                          TrecNvx4ABCTextReplaceItem& TextReplaceItem) const
{
    TextReplaceItem.SetToInvalid();
    return Highlight_IsPage() && CanInlineEditPageSymbol(AView, Highlight_GetPageSymbolIndex(), Action, TextReplaceItem);
}
