// Editing the marks hung on the score and the page symbols: stretching a
// mark by a handle, nudging it from the keyboard, moving, copying and
// re-anchoring it, and moving page symbols, each planned on a small score
// and read back from the text it compiles to.

#include "ModelTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TItem = TrecNvx4SectionItem_Attachments;
// Wider than rounding in memory needs, because the values compared have usually been written out
// as text and parsed again.
constexpr float Eps = 2e-3f;

// The item hung on basic symbol ABasic by index.
TItem At(TItem AItem, int32_t ABasic, const TGPPointF& AOffset = {0, -2.5f})
{
    // The mark is located by its index among all basic symbols, barlines included. AItem is a
    // copy, so the caller's mark keeps its own header.
    AItem.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(ABasic);
    // The offset counts in digit widths and digit heights, not millimetres; a negative Y lies
    // above the anchor.
    AItem.Header.OffsetCoef = AOffset;
    return AItem;
}
TItem Dynamic(float ALength)
{
    TItem item;
    item.SetToDefaultForDynamic();
    item.ADynamic.Length = ALength;
    return item;
}
TItem Arc(float ALength)
{
    TItem item;
    // The arc is set up as a full one, so Length_Full is the length that the tests read back.
    item.SetToDefaultForArc(lscsFull, false);
    item.Arc.Length_Full = ALength;
    return item;
}
TItem Brace(TNvx4AttachBraceDirection ADirection, float ALength)
{
    TItem item;
    item.SetToDefaultForBrace();
    // The direction also settles the axis of the length: abdRight makes an upright brace that
    // grows vertically, abdUp a lying one that grows horizontally.
    item.Brace.Direction = ADirection;
    item.Brace.BracketLength = ALength;
    return item;
}
// What the mark becomes depends on the string: a plain word stays normal text, while a form in
// braces such as "{slh:10.0}" gives a line whose length can be edited.
TItem Text(const char* AText_ABC)
{
    TItem item;
    item.SetToDefaultForText();
    item.Text.SetABCText(QString::fromUtf8(AText_ABC));
    return item;
}
TItem Extend()
{
    TItem item;
    item.InitializeToExtend(u'\xf00c', 0, -2.0f, 1, 1, {});
    return item;
}

// Four notes on one line with the marks hung on them (attach index k is
// the k-th mark) and a memo on page 0.
QString Doc(std::initializer_list<TItem> AItems)
{
    QString text = ScoreDoc({".Voice", "1 2 3 4", ".Page", "Memo@1,20,30 = 0, Memo1, AlignLeft, True, $FF000000, 一段话"});
    // The section heading is written even for an empty list, so Doc({}) is a score with the memo
    // but no marks.
    text += QStringLiteral("\r.Attachments");
    // Each mark becomes one line, in the order given. The tests that count attach indices from 0
    // rely on this order and on the notes carrying no lyrics.
    for (const TItem& item : AItems)
        text += u'\r' + item.ToABCText();
    return text;
}

// The item of mark AAttach after a plan of one item.
TItem After(const TCompiledScore& AScore, const TrecNvx4ABCTextReplaceItem& AItem, int32_t AAttach = 0)
{
    // Builds a second score from the edited text and leaves AScore as it was, so a test can plan
    // several independent edits on one score.
    TCompiledScore next(ApplyPlan(AScore, {AItem}));
    const TrecNvx4AttachmentsItem* item = next.Model.Attachments_GetItemPtr_FromAttachIndex(AAttach);
    // A fatal assertion cannot be used in a function that returns a value, so the null case is
    // guarded again below and ends in a default record.
    EXPECT_NE(item, nullptr);
    TItem record;
    // The item belongs to the local score, which is gone after the return, so its content has to
    // be copied out.
    if (item)
        item->CopyTo(record);
    return record;
}
// For plans delivered as a list that must hold exactly one item. The check does not stop the
// function, hence the test for empty before front() is called.
TItem After(const TCompiledScore& AScore, const TNvx4ABCTextReplaceItems& AItems, int32_t AAttach = 0)
{
    EXPECT_EQ(AItems.size(), 1u);
    return AItems.empty() ? TItem() : After(AScore, AItems.front(), AAttach);
}

float Mm(float ADigitWidths) { return DigitWidthCoefToValue(ADigitWidths); }

} // namespace

// ---------------------------------------------------------------------------
// Stretching by a handle
// ---------------------------------------------------------------------------

TEST(AttachmentEditsTest, AHandleChangesTheLengthAndKeepsTheFarEndOrTheCentre)
{
    struct TCase {
        const char* Name;
        TItem Mark;
        TrecNvx4SymbolResizeInfo Resize;
        std::function<float(const TItem&)> Length;
        float ExpectedLength;
        // Each mark starts with an X offset of 0, so the offset read back is the move itself.
        float ExpectedOffsetX_mm; // the offset's move, mm
    };
    const auto textLength = [](const TItem& I) { return LineTextLength(I); };
    const auto arcLength = [](const TItem& I) { return I.Arc.Length_Full; };
    const auto dynLength = [](const TItem& I) { return I.ADynamic.Length; };
    // A positive delta pulls the handle outwards, a negative one pushes it in. The hairpin stops
    // at 3 mm: of the 20 mm asked only 7 are removed, and since the left handle is held, the
    // offset moves 7 mm right to keep the right end in place. The arc pulled at its right handle
    // keeps its left end, so its offset stays 0.
    const std::vector<TCase> cases{
        // A centred line moves half the delta towards the dragged side.
        {"general line, left +4", Text("{glh:0,10.0,,0,False}"), {srtToLeft, 4}, textLength, 14, -2},
        {"solid line, right +4", Text("{slh:10.0}"), {srtToRight, 4}, textLength, 14, 2},
        // The arc keeps 2 mm: only 1 mm is removed and the offset follows it.
        {"arc 3, left -5", Arc(3), {srtToLeft, -5}, arcLength, 2, 1},
        {"arc 3, right +2", Arc(3), {srtToRight, 2}, arcLength, 5, 0},
        {"hairpin 10, left -20", Dynamic(10), {srtToLeft, -20}, dynLength, 3, 7},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(Doc({At(c.Mark, 1)}));
        TNvx4ABCTextReplaceItems items;
        // One call both answers whether the edit is possible and fills in the text replacement
        // that would carry it out; the model itself is left alone.
        ASSERT_TRUE(score.Model.CanResizeAttachmentsSymbol(0, c.Resize, items));
        const TItem after = After(score, items);
        EXPECT_NEAR(c.Length(after), c.ExpectedLength, 0.06f);
        EXPECT_NEAR(Mm(after.Header.OffsetCoef.X), c.ExpectedOffsetX_mm, 0.06f);
    }
}

TEST(AttachmentEditsTest, AHandleAcrossTheAxisOrAZeroDeltaIsRefused)
{
    TCompiledScore score(Doc({At(Dynamic(10), 1), At(Text("{glh:0,10.0,,0,False}"), 2), At(Text("rit."), 3)}));
    TNvx4ABCTextReplaceItems items;
    // A hairpin and a horizontal line can only be stretched sideways, so the top and bottom
    // handles are refused.
    EXPECT_FALSE(score.Model.CanResizeAttachmentsSymbol(0, {srtToTop, 3}, items));
    EXPECT_FALSE(score.Model.CanResizeAttachmentsSymbol(1, {srtToBottom, 3}, items));
    EXPECT_FALSE(score.Model.CanResizeAttachmentsSymbol(1, {srtToRight, 0}, items));
    // A plain text has no length.
    EXPECT_FALSE(score.Model.CanResizeAttachmentsSymbol(2, {srtToRight, 3}, items));
    // The four refusals share one list, so this shows that none of them left a replacement behind.
    EXPECT_TRUE(items.empty());
}

TEST(AttachmentEditsTest, TheLengthKeysStretchAtTheFarHandle)
{
    // The small vertical step on a brace lengthens it at the bottom: its top stays.
    TCompiledScore score(Doc({At(Brace(abdRight, 15), 1, {-1.5f, -0.5f})}));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.CanResizeLineSymbol(0, aticaLength_Vert_Enlarge_Small, items));
    const TItem after = After(score, items);
    // The small step is 0.2 of a digit height, while the brace length is in millimetres, hence the
    // conversion.
    EXPECT_NEAR(after.Brace.BracketLength, 15 + DigitHeightCoefToValue(0.2f), 0.06f);
    EXPECT_NEAR(after.Header.OffsetCoef.Y, -0.5f, Eps);
    // The call answers only to the length actions; a move action is refused rather than treated as
    // a stretch.
    EXPECT_FALSE(score.Model.CanResizeLineSymbol(0, aticaMoveUp_Small, items));
}

// ---------------------------------------------------------------------------
// Nudging from the keyboard
// ---------------------------------------------------------------------------

TEST(AttachmentEditsTest, ANudgeHoldsEachKindToItsFloorAndChecks)
{
    struct TCase {
        const char* Name;
        TItem Mark;
        TNvx4SectionAttachmentsItemType Kind;
        TNvx4InlineChangeAction Action;
        // Whether the edit is accepted; for a refused one, Value and Expected are not used.
        bool bAgrees;
        std::function<float(const TItem&)> Value;
        float Expected;
    };
    const auto dyn = [](const TItem& I) { return I.ADynamic.Length; };
    const auto arc = [](const TItem& I) { return I.Arc.Length_Full; };
    const auto sx = [](const TItem& I) { return I.Text.Transform.Sx; };
    const auto extendSx = [](const TItem& I) { return I.Extend.Transform.Sx; };
    const auto brace = [](const TItem& I) { return I.Brace.BracketLength; };
    const auto y = [](const TItem& I) { return I.Header.OffsetCoef.Y; };
    const auto x = [](const TItem& I) { return I.Header.OffsetCoef.X; };
    // Kinds differ in how they treat a limit. The hairpin at 2.5 is raised to its floor of 3 even
    // though it was to be narrowed, while the upright brace at 4.2 is refused. Text that would
    // shrink too far is refused, yet the extended symbol accepts and ends at scale 0. An action
    // along the wrong axis can be accepted without effect: the lying brace stays at 15 and the
    // text at scale 1. Moves count in digit sizes, so a large step up takes Y from -2.5 to -3.5.
    const std::vector<TCase> cases{
        {"hairpin 2.5 narrowed small", Dynamic(2.5f), satitDynamic, aticaSizeX_Narrow_Small, true, dyn, 3.0f},
        {"arc 2.0 enlarged small", Arc(2.0f), satitArc, aticaSizeX_Enlarge_Small, true, arc, 2.5f},
        {"arc rotated", Arc(5), satitArc, aticaRotate_Clockwise_Small, false, arc, 0},
        {"text narrowed below 0.01", Text("rit."), satitText, aticaSizeX_Narrow_Large, false, sx, 0},
        {"extend narrowed below 0.01", Extend(), satitExtend, aticaSizeX_Narrow_Large, true, extendSx, 0},
        {"text given a length action", Text("rit."), satitText, aticaLength_Horz_Enlarge_Large, true, sx, 1},
        {"horizontal brace, vertical size", Brace(abdUp, 15), satitBrace, aticaSizeY_Enlarge_Large, true, brace, 15},
        {"vertical brace 4.2 shortened", Brace(abdRight, 4.2f), satitBrace, aticaSizeY_Narrow_Small, false, brace, 0},
        {"hairpin moved up large", Dynamic(10), satitDynamic, aticaMoveUp_Large, true, y, -3.5f},
        {"text moved right small", Text("rit."), satitText, aticaMoveRight_Small, true, x, 0.1f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(Doc({At(c.Mark, 1)}));
        TrecNvx4ABCTextReplaceItem item;
        // The answer is compared first, because the replacement item may only be applied when the
        // edit was accepted.
        ASSERT_EQ(score.Model.CanInlineEditAttachments(0, c.Kind, c.Action, item), c.bAgrees);
        if (c.bAgrees) {
            EXPECT_NEAR(c.Value(After(score, item)), c.Expected, Eps);
        }
    }
}

TEST(AttachmentEditsTest, ANudgeNeedsTheKindAndTheHighlightStays)
{
    TCompiledScore score(Doc({At(Text("rit."), 1)}));
    TrecNvx4ABCTextReplaceItem item;
    // The mark is a text, so asking for a hairpin edit fails although the same action would suit a
    // text.
    EXPECT_FALSE(score.Model.CanInlineEditAttachments(0, satitDynamic, aticaMoveUp_Small, item));
    // Nothing is highlighted yet, so this variant has no mark to act on.
    EXPECT_FALSE(score.Model.CanInlineEditAttachments_Highlight(satitText, aticaMoveUp_Small, item));
    score.Model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(0);
    ASSERT_TRUE(score.Model.CanInlineEditAttachments_Highlight(satitText, aticaRotate_Clockwise_Large, item));
    // The text starts unrotated, so one large clockwise step reads back as 90 degrees.
    EXPECT_NEAR(After(score, item).Text.Transform.Rotate.ToAngle(), 90, Eps);
}

// ---------------------------------------------------------------------------
// Moving, copying and re-anchoring marks
// ---------------------------------------------------------------------------

TEST(AttachmentEditsTest, AnOffsetThatLeavesThePaperIsRefused)
{
    TCompiledScore score(Doc({At(Text("rit."), 1)}));
    TrecNvx4ABCTextReplaceItem item;
    // The offset given replaces the old one and is not added to it: the mark starts at (0, -2.5)
    // and ends at (3, -4).
    ASSERT_TRUE(score.Model.CanChangeAttachmentsSymbolOffsetCoef(0, {3, -4}, item));
    const TItem after = After(score, item);
    EXPECT_NEAR(after.Header.OffsetCoef.X, 3, Eps);
    EXPECT_NEAR(after.Header.OffsetCoef.Y, -4, Eps);
    // The paper ignores the margins: far above the top edge is off it.
    EXPECT_FALSE(score.Model.CanChangeAttachmentsSymbolOffsetCoef(0, {0, -1000}, item));
    EXPECT_FALSE(score.Model.CanChangeAttachmentsSymbolOffsetCoef(0, {-1000, 0}, item));
}

TEST(AttachmentEditsTest, ACopyHangsOnTheNewSymbolAndTheOriginalStays)
{
    TCompiledScore score(Doc({At(Text("rit."), 1, {0.5f, -3})}));
    score.Model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(0);
    TrecNvx4ABCTextReplaceItem item;
    TrecNvx4Highlight highlight;
    ASSERT_TRUE(score.Model.CanDuplicateAttachmentsSymbol_Highlight(3, {0.5f, -3}, item, highlight));
    // The highlight returned refers to the score after the edit, where the original keeps index 0
    // and the copy follows as 1.
    EXPECT_EQ(highlight.AttachIndex, 1);
    TCompiledScore next(ApplyPlan(score, {item}));
    ASSERT_EQ(next.Model.Attach_GetCount(), 2);
    EXPECT_EQ(next.Model.Attach_GetBasicIndex(0), 1);
    EXPECT_EQ(next.Model.Attach_GetBasicIndex(1), 3);
    EXPECT_NEAR(next.Model.Attachments_GetItemPtr_FromAttachIndex(1)->Header.OffsetCoef.X, 0.5f, Eps);
}

TEST(AttachmentEditsTest, ReanchoringKeepsTheMarkWhereItStandsUnlessGivenAnOffset)
{
    TCompiledScore score(Doc({At(Text("rit."), 1, {0, -3})}));
    // Taken on the page rather than relative to the anchor, since the offset must change when the
    // anchor does.
    const TGPPointF before = score.Model.Attach_GetSymbolBounds_RectAtPage(0).Rect.GetLocation();
    TrecNvx4ABCTextReplaceItem item;
    // With false the offset argument is ignored, and a new one is worked out so that the mark
    // stays where it stands on the page.
    ASSERT_TRUE(score.Model.CanChangeAttachmentsSymbolAttachTo(0, 3, false, {}, item));
    TCompiledScore kept(ApplyPlan(score, {item}));
    EXPECT_EQ(kept.Model.Attach_GetBasicIndex(0), 3);
    EXPECT_NEAR(kept.Model.Attach_GetSymbolBounds_RectAtPage(0).Rect.X, before.X, 0.05f);
    EXPECT_NEAR(kept.Model.Attach_GetSymbolBounds_RectAtPage(0).Rect.Y, before.Y, 0.05f);
    // With true the mark takes the given offset from the new anchor, wherever that puts it. The
    // plan again starts from the original score, where the mark hangs on symbol 1.
    ASSERT_TRUE(score.Model.CanChangeAttachmentsSymbolAttachTo(0, 3, true, {1, -2}, item));
    EXPECT_NEAR(After(score, item).Header.OffsetCoef.X, 1, Eps);
    // The four notes have indices 0 to 3, so 99 names no symbol.
    EXPECT_FALSE(score.Model.CanChangeAttachmentsSymbolAttachTo(0, 99, false, {}, item));
}

TEST(AttachmentEditsTest, TheMarksOfOneSymbolAreRemovedTogether)
{
    TCompiledScore score(Doc({At(Text("rit."), 1), At(Dynamic(10), 1), At(Text("a tempo"), 2)}));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.AttachmentsOfSingleBasicSymbol_CanRemove(1, items));
    // The items are applied in one go, since each refers to positions in the same original text.
    TCompiledScore next(ApplyPlan(score, items));
    ASSERT_EQ(next.Model.Attach_GetCount(), 1);
    // The text on symbol 2 was attach 2 and moves up to 0 once the two marks before it are gone.
    EXPECT_EQ(next.Model.Attach_GetBasicIndex(0), 2);
    // A symbol without marks gives a refusal, not an empty plan that succeeds.
    EXPECT_FALSE(score.Model.AttachmentsOfSingleBasicSymbol_CanRemove(0, items));
}

TEST(AttachmentEditsTest, AMarkMovedFifteenMillimetresAwayIsTooFar)
{
    TCompiledScore score(Doc({At(Text("rit."), 1, {0, -2.5f})}));
    TrecNvx4RulesCheckItem_TooFar found;
    EXPECT_FALSE(score.Model.RulesCheck_TooFar_SingleSymbol(0, {0, 0}, found));
    // The check takes its move in digit heights, so the 20 mm are converted first. The value lies
    // well past the 15 mm bound, which keeps rounding from deciding the test.
    const float downTwentyMm = ValueToDigitHeightCoef(20);
    // The negated value moves the mark upwards, further away from the note it already stands
    // above.
    ASSERT_TRUE(score.Model.RulesCheck_TooFar_SingleSymbol(0, {0, -downTwentyMm}, found));
    EXPECT_EQ(found.AttachIndex, 0);
    EXPECT_GE(found.Distance, 15);
}

// ---------------------------------------------------------------------------
// Page symbols
// ---------------------------------------------------------------------------

TEST(AttachmentEditsTest, PageSymbolsMoveCopyAndCycleOnTheirPage)
{
    TCompiledScore score(Doc({}));
    ASSERT_EQ(score.Model.PageBuffer_GetCount(), 1);
    TrecNvx4Highlight highlight;
    // Nothing highlighted: the first page symbol of the caret's page.
    ASSERT_TRUE(score.Model.CanToggleHighlight_PageSymbol(highlight));
    EXPECT_EQ(highlight.PageSymbolIndex, 0);
    score.Model.InternalStatus.Highlight = highlight;
    // The memo is the only page symbol, so cycling on from it comes back to it.
    ASSERT_TRUE(score.Model.CanToggleHighlight_PageSymbol(highlight));
    EXPECT_EQ(highlight.PageSymbolIndex, 0);

    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(score.Model.CanChangePageSymbolLocation(0, TrecNvx4PagePos::Create(0, {40, 50}), item));
    TCompiledScore moved(ApplyPlan(score, {item}));
    EXPECT_NEAR(moved.Model.PageBuffer_GetPageLocation(0).PosAtPage.X, 40, Eps);
    // The copy is made from the highlighted symbol, set above, and its new index is returned with
    // the plan.
    ASSERT_TRUE(score.Model.CanDuplicatePageSymbol_Highlight(TrecNvx4PagePos::Create(0, {60, 70}), item, highlight));
    EXPECT_EQ(highlight.PageSymbolIndex, 1);
    // This plan too is applied to the untouched score, so the count is 2: the memo at its first
    // place and the copy.
    TCompiledScore copied(ApplyPlan(score, {item}));
    ASSERT_EQ(copied.Model.PageBuffer_GetCount(), 2);
    EXPECT_NEAR(copied.Model.PageBuffer_GetPageLocation(1).PosAtPage.Y, 70, Eps);
    // Nothing is left to highlight once the symbol is deleted, so the highlight comes back empty.
    ASSERT_TRUE(score.Model.CanDeletePageSymbol_Highlight(item, highlight));
    EXPECT_TRUE(highlight.IsEmpty());
}

TEST(AttachmentEditsTest, AMovedPageSymbolMayLeaveEveryPageButNotEnterAnother)
{
    TCompiledScore score(Doc({}));
    // Two pages side by side, the second 10 mm right of the first.
    const TGPRectF paper = GetDocOptions().Param_Paper.GetPaperRect();
    // The keyboard step needs to know where the pages lie next to each other in the view;
    // positions on a single page cannot tell that a step would enter the neighbour.
    TrecNvx4ViewContext view;
    view.PageRectArray_View = {TGPRectF(0, 0, paper.Width, paper.Height),
                               TGPRectF(paper.Width + 10, 0, paper.Width, paper.Height)};
    const TGPRectF bounds = score.Model.PageBuffer_GetSymbol(0)->GetBounds();
    TrecNvx4ABCTextReplaceItem item;
    // Its centre 1 mm left of the gap's far side: a large step right enters page 1.
    const float nearGap = paper.Width + 9 - bounds.Width / 2;
    // Setting a position directly is allowed off the paper. The left edge is paper.Width + 9 less
    // half the symbol's width, so its centre is at paper.Width + 9, and page 1 begins at
    // paper.Width + 10.
    ASSERT_TRUE(score.Model.CanChangePageSymbolPos(0, TrecNvx4PagePos::Create(0, {nearGap, 30}), item));
    TCompiledScore atGap(ApplyPlan(score, {item}));
    EXPECT_FALSE(atGap.Model.CanInlineEditPageSymbol(view, 0, aticaMoveRight_Large, item));
    // In the gap, off every page, a small step is allowed.
    EXPECT_TRUE(atGap.Model.CanInlineEditPageSymbol(view, 0, aticaMoveRight_Small, item));
    // The small step is 0.5 mm, which brings the centre to paper.Width + 9.5, still short of page
    // 1.
    EXPECT_NEAR(TCompiledScore(ApplyPlan(atGap, {item})).Model.PageBuffer_GetPageLocation(0).PosAtPage.X, nearGap + 0.5f,
                0.02f);
}

// ---------------------------------------------------------------------------
// Adding, changing and removing by kind
// ---------------------------------------------------------------------------

namespace {

TItem Often()
{
    TItem item;
    item.SetToDefaultForOften(agitoZhenYin);
    return item;
}
TItem FangZi()
{
    TItem item;
    item.SetToDefaultForFangZi(afztFangZi, lscsFull, false);
    return item;
}
TItem Branch()
{
    TItem item;
    item.SetToDefaultForBranch();
    item.Branch.SetABCText_Voice(QStringLiteral("5 6"));
    return item;
}

using TWorker = bool (TNvx4SimpleBuffer::*)(TNvx4SymbolEditType, int32_t, int32_t, const TItem&,
                                            TrecNvx4ABCTextReplaceItem&) const;

// The kinds in the order Every() hangs them: attach index k is kind k.
struct TKindCase {
    const char* Name;
    // The arguments are the edit type, the basic symbol to hang on, the attach index, the mark and
    // the plan. An add passes -1 as attach index; a change or removal passes -1 as anchor.
    TWorker Worker;
    TItem Mark;
};
std::vector<TKindCase> EveryKind()
{
    using B = TNvx4SimpleBuffer;
    // The order counts: the change and removal test hangs these marks one after another and takes
    // the position in this list as the attach index.
    return {{"text", &B::CanEditAttachText, Text("abc")},     {"volta", &B::CanEditAttachFangZi, FangZi()},
            {"arc", &B::CanEditAttachArc, Arc(5)},            {"hairpin", &B::CanEditAttachDynamic, Dynamic(10)},
            {"mark", &B::CanEditAttachOften, Often()},        {"extended", &B::CanEditAttachExtend, Extend()},
            {"voice", &B::CanEditAttachBranch, Branch()},     {"brace", &B::CanEditAttachBrace, Brace(abdLeft, 10)}};
}

} // namespace

TEST(AttachmentWorkersTest, EachKindHangsOnItsAnchorsByBarlineAndNote)
{
    // Basic symbols: 0 "1", 1 "2", 2 the barline, 3 "3", 4 "4".
    // Where: how the added line locates it; hltNone for a refusal, or for
    // an item the worker takes that makes no symbol.
    struct TCase {
        const char* Name;
        TWorker Worker;
        TItem Mark;
        int32_t Anchor;
        bool bAdded;
        TNvx4ABCHorzLocationType Where;
    };
    using B = TNvx4SimpleBuffer;
    constexpr auto note = hltAbsLocate_BarlineAndNote;
    // Text and hairpins may hang on a barline and are then located by the barline alone. The
    // special arc and the temporary voice accept a note but not a barline. Anchor 9 lies past the
    // five symbols of the score.
    const std::vector<TCase> cases{
        {"text on a note", &B::CanEditAttachText, Text("abc"), 1, true, note},
        {"text on a barline", &B::CanEditAttachText, Text("abc"), 2, true, hltAbsLocate_Barline},
        {"text that draws nothing", &B::CanEditAttachText, Text(""), 1, false, hltNone},
        // The extended symbol's worker neither tests the kind nor the drawing on an add.
        {"empty text as extended symbol", &B::CanEditAttachExtend, Text(""), 1, true, hltNone},
        {"hairpin on a barline", &B::CanEditAttachDynamic, Dynamic(10), 2, true, hltAbsLocate_Barline},
        {"special arc on a barline", &B::CanEditAttachArc, Arc(5), 2, false, hltNone},
        {"temporary voice on a barline", &B::CanEditAttachBranch, Branch(), 2, false, hltNone},
        {"special arc on a note", &B::CanEditAttachArc, Arc(5), 3, true, note},
        {"temporary voice on a note", &B::CanEditAttachBranch, Branch(), 3, true, note},
        {"an item of another kind", &B::CanEditAttachOften, Dynamic(10), 1, false, hltNone},
        {"no anchor", &B::CanEditAttachText, Text("abc"), 9, false, hltNone},
    };
    // The score has no marks of its own, so an added one is found at attach index 0.
    TCompiledScore score(ScoreDoc({".Voice", "1 2 | 3 4"}));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_EQ((score.Model.*c.Worker)(setAdd, c.Anchor, -1, c.Mark, item), c.bAdded);
        if (!c.bAdded) {
            // A refused edit must also leave the replacement unusable, so that a caller who
            // overlooks the answer has nothing to apply.
            EXPECT_TRUE(item.IsInvalid());
            continue;
        }
        // The empty text was accepted but draws no symbol, so there is nothing to look up.
        if (c.Where == hltNone)
            continue;
        TCompiledScore next(ApplyPlan(score, {item}));
        ASSERT_TRUE(next.Model.Attach_IsAttachments(0));
        EXPECT_EQ(next.Model.Attach_GetBasicIndex(0), c.Anchor);
        const TrecNvx4AttachmentsItem* line = next.Model.Attachments_GetItemPtr_FromAttachIndex(0);
        ASSERT_NE(line, nullptr);
        // The worker chooses the form of the location itself; the marks in the table carry no
        // anchor of their own.
        EXPECT_EQ(line->Header.HorzLocation.aType, c.Where);
    }
}

TEST(AttachmentWorkersTest, ChangeAndRemoveNeedTheKindOnBothSidesButForTheExtendedSymbol)
{
    std::vector<TItem> marks;
    for (const TKindCase& k : EveryKind())
        marks.push_back(At(k.Mark, 0));
    // Written out one by one because Doc takes an initializer list, which cannot be made from a
    // vector. A new kind needs an entry here as well.
    TCompiledScore score(Doc({marks[0], marks[1], marks[2], marks[3], marks[4], marks[5], marks[6], marks[7]}));
    const std::vector<TKindCase> kinds = EveryKind();
    for (size_t k = 0; k < kinds.size(); ++k) {
        SCOPED_TRACE(kinds[k].Name);
        const int32_t attach = static_cast<int32_t>(k);
        ASSERT_TRUE(score.Model.Attach_IsAttachments(attach));
        const bool bExtend = kinds[k].Worker == &TNvx4SimpleBuffer::CanEditAttachExtend;
        // A mark of some other kind: the hairpin when the kind tested is text, and text for the
        // rest.
        const TItem other = kinds[k].Mark.IsText() ? Dynamic(10) : Text("abc");
        TrecNvx4ABCTextReplaceItem item;
        EXPECT_TRUE((score.Model.*kinds[k].Worker)(setRemove, -1, attach, kinds[k].Mark, item));
        // The plan must cover the line of exactly this mark; trimming drops the line break that is
        // removed with it.
        EXPECT_EQ(score.Model.GetABCBuffer().GetABCText().mid(item.TextRange.StartIndex, item.TextRange.Length).trimmed(),
                  marks[k].ToABCText());
        // On a removal only the extended symbol's worker overlooks the kind of the mark handed in;
        // the others refuse.
        EXPECT_EQ((score.Model.*kinds[k].Worker)(setRemove, -1, attach, other, item), bExtend);
        // A change tests the kind in every worker, the extended symbol's included.
        EXPECT_FALSE((score.Model.*kinds[k].Worker)(setChange, -1, attach, other, item));
        // The mark of the next kind is not this worker's.
        EXPECT_FALSE((score.Model.*kinds[k].Worker)(setChange, -1, (attach + 1) % 8, kinds[k].Mark, item));
    }
}

TEST(AttachmentWorkersTest, TheHighlightWrappersActOnTheHighlightAndSayWhatIsHighlightedNext)
{
    TCompiledScore score(Doc({At(Dynamic(10), 1), At(Text("abc"), 2)}));
    TNvx4SimpleBuffer& model = score.Model;
    TrecNvx4ABCTextReplaceItem item;
    TrecNvx4Highlight next;
    // Without a highlight there is no mark to change.
    EXPECT_FALSE(model.CanEditAttachDynamic_Highlight(setChange, Dynamic(20), item, next));

    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(0);
    ASSERT_TRUE(model.CanEditAttachDynamic_Highlight(setChange, At(Dynamic(20), 1), item, next));
    // A change leaves the mark at its index, so it stays highlighted; a removal clears the
    // highlight instead.
    EXPECT_EQ(next.AttachIndex, 0);
    EXPECT_FLOAT_EQ(After(score, item).ADynamic.Length, 20);
    ASSERT_TRUE(model.CanEditAttachDynamic_Highlight(setRemove, Dynamic(20), item, next));
    EXPECT_TRUE(next.IsEmpty());
    // The highlighted hairpin is no text.
    EXPECT_FALSE(model.CanEditAttachText_Highlight(setChange, Text("x"), item, next));
    // An add hangs on the symbol the highlighted mark hangs on; an extended
    // symbol only on a highlighted basic symbol.
    ASSERT_TRUE(model.CanEditAttachText_Highlight(setAdd, Text("x"), item, next));
    // The score already has marks 0 and 1, so the added one becomes 2.
    EXPECT_EQ(next.AttachIndex, 2);
    // The highlighted hairpin hangs on symbol 1, and so does the new text.
    EXPECT_EQ(TCompiledScore(ApplyPlan(score, {item})).Model.Attach_GetBasicIndex(2), 1);
    // The highlight is still on an attached mark here, which the extended symbol does not accept
    // as a place to hang.
    EXPECT_FALSE(model.CanEditAttachExtend_Highlight(setAdd, Extend(), item, next));
    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateBasic(3);
    ASSERT_TRUE(model.CanEditAttachExtend_Highlight(setAdd, Extend(), item, next));
    EXPECT_EQ(TCompiledScore(ApplyPlan(score, {item})).Model.Attach_GetBasicIndex(2), 3);
}

TEST(AttachmentWorkersTest, TheFirstMarkOfAScoreWithoutMarksLyricsOrArticulationsIsAttachZero)
{
    TCompiledScore score(VoiceDoc("1 2 3"));
    score.Model.InternalStatus.Highlight = TrecNvx4Highlight::CreateBasic(1);
    TrecNvx4ABCTextReplaceItem item;
    TrecNvx4Highlight next;
    ASSERT_TRUE(score.Model.CanEditAttachDynamic_Highlight(setAdd, Dynamic(10), item, next));
    // The index is foretold before the text is compiled; the compiled score below confirms that
    // the hairpin really is attach 0.
    EXPECT_EQ(next.AttachIndex, 0);
    TCompiledScore added(ApplyPlan(score, {item}));
    EXPECT_TRUE(added.Model.Attach_IsAttachDynamic(0));
}

TEST(AttachmentWorkersTest, DeletingAHighlightedSyllableKeepsTheIndexOnlyWhenASyllableFollows)
{
    // The two syllables fall on the first two notes and become attach 0 and 1; the third note has
    // none.
    TCompiledScore score(WordsDoc("1 2 3", {"W1@1,1:a b"}));
    ASSERT_TRUE(score.Model.Attach_IsLyric(0));
    ASSERT_TRUE(score.Model.Attach_IsLyric(1));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Highlight next;
    score.Model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(0);
    ASSERT_TRUE(score.Model.CanDeleteAttachSymbol_Highlight(items, next));
    // Another syllable comes after this one, so the highlight can stay on the same index.
    EXPECT_EQ(next.AttachIndex, 0);
    score.Model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(1);
    ASSERT_TRUE(score.Model.CanDeleteAttachSymbol_Highlight(items, next));
    // This was the last syllable, so the highlight falls back to the note it hung on and no
    // attached symbol is highlighted.
    EXPECT_EQ(next.BasicIndex, score.Model.Attach_GetBasicIndex(1));
    EXPECT_EQ(next.AttachIndex, -1);
}

TEST(AttachmentWorkersTest, PageSymbolWorkersKeepToTheirKind)
{
    TCompiledScore score(Doc({}));
    const TrecNvx4SectionItem_Page memo = *score.Model.GetSectionItemPtr_Page(0);
    TrecNvx4SectionItem_Page moved = memo;
    moved.Header.Location.PosAtPage = TGPPointF(44, 55);
    TrecNvx4SectionItem_Page titleBlock = memo;
    // Only the kind differs from the memo, so a refusal can be due to nothing else.
    titleBlock.Header.aType = spitTitleBlock;
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(score.Model.CanEditMemo(setChange, 0, moved, item));
    EXPECT_NEAR(TCompiledScore(ApplyPlan(score, {item})).Model.PageBuffer_GetPageLocation(0).PosAtPage.X, 44, Eps);
    EXPECT_FALSE(score.Model.CanEditMemo(setChange, 0, titleBlock, item));
    // Here the item handed in has the right kind, but page symbol 0 is a memo, so the worker still
    // refuses.
    EXPECT_FALSE(score.Model.CanEditTitleBlockAsPageSymbol(setRemove, 0, titleBlock, item));
    // The memo is page symbol 0 and the only one, so index 1 does not exist.
    EXPECT_FALSE(score.Model.CanEditMemo(setRemove, 1, memo, item));
    ASSERT_TRUE(score.Model.CanEditMemo(setAdd, -1, moved, item));
    EXPECT_EQ(TCompiledScore(ApplyPlan(score, {item})).Model.PageBuffer_GetCount(), 2);

    TrecNvx4Highlight next;
    // Nothing is highlighted yet, so there is no page symbol to remove.
    EXPECT_FALSE(score.Model.CanEditMemo_Highlight(setRemove, memo, item, next));
    score.Model.InternalStatus.Highlight = TrecNvx4Highlight::CreatePage(0);
    // This wrapper does not add, even with a memo highlighted; adding goes through CanEditMemo
    // with index -1, as above.
    EXPECT_FALSE(score.Model.CanEditMemo_Highlight(setAdd, memo, item, next));
    EXPECT_FALSE(score.Model.CanEditTitleBlockAsPageSymbol_Highlight(setRemove, titleBlock, item, next));
    ASSERT_TRUE(score.Model.CanEditMemo_Highlight(setChange, moved, item, next));
    EXPECT_EQ(next.PageSymbolIndex, 0);
    ASSERT_TRUE(score.Model.CanEditMemo_Highlight(setRemove, memo, item, next));
    EXPECT_TRUE(next.IsEmpty());
    EXPECT_EQ(TCompiledScore(ApplyPlan(score, {item})).Model.PageBuffer_GetCount(), 0);
}

// ---------------------------------------------------------------------------
// What an attached symbol is
// ---------------------------------------------------------------------------

const char* const Beats = "{hpf:2/4,0,4.50,0.65,False,4,4,}";

TEST(AttachKindsTest, AttachedTextTestsAnswerByContent)
{
    TItem leftArc = Arc(5);
    leftArc.Arc.ContinueStyle = lscsLeft;
    // Attach indices follow this list: 0 plain text, 1 solid line, 2 beat drawing, 3 hairpin, 4
    // left arc, 5 beat drawing.
    TCompiledScore score(Doc({At(Text("abc"), 0), At(Text("{slh:10.0}"), 0), At(Text(Beats), 1),
                              At(Dynamic(10), 1), At(leftArc, 2), At(Text(Beats), 3)}));
    const TNvx4SimpleBuffer& model = score.Model;
    QString text;
    // Starts as true so that the false expected for a horizontal line has to come from the call.
    bool bVert = true;
    float length = 0;
    EXPECT_TRUE(model.Attach_IsAttachText_NormalText(0, text));
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_FALSE(model.Attach_IsAttachText_NormalText(1, text));
    // The earlier call left "abc" in the variable, so a negative answer must clear it.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(model.Attach_IsAttachText_SolidLine(1, bVert, length));
    EXPECT_FALSE(bVert);
    EXPECT_NEAR(length, 10, Eps);
    // A hairpin is no attached text whatever its shape.
    EXPECT_FALSE(model.Attach_IsAttachText_SolidLine(3, bVert, length));
    EXPECT_FALSE(model.Attach_IsAttachText_NormalText(-1, text));

    // The arc on symbol 2 continues on the left only, so just the left question is answered with
    // yes. Symbol 1 carries marks too, but no arc.
    EXPECT_TRUE(model.Basic_WithAttachArc_LeftSemiSide(2));
    EXPECT_FALSE(model.Basic_WithAttachArc_RightSemiSide(2));
    EXPECT_FALSE(model.Basic_WithAttachArc_LeftSemiSide(1));

    // The beat drawings on symbols 1 and 3; searches start at a symbol.
    EXPECT_EQ(model.FindBeatDrawingSymbol(2, false), 5);
    EXPECT_EQ(model.FindBeatDrawingSymbol(2, true), 2);
    EXPECT_EQ(model.FindBeatDrawingSymbol(0, true), -1);
}

TEST(AttachKindsTest, ToggleFromABeatDrawingJumpsToTheNextOneBeforeCycling)
{
    TCompiledScore score(Doc({At(Text(Beats), 1), At(Text("abc"), 1), At(Text(Beats), 3)}));
    TNvx4SimpleBuffer& model = score.Model;
    TrecNvx4Highlight next;
    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(0);
    // Moving forward skips the plain text, attach 1, although it hangs on the same symbol. The
    // result only goes into next, so the call after this one starts from attach 0 again.
    ASSERT_TRUE(model.CanToggleHighlight_BasicAndAttach(false, next));
    EXPECT_EQ(next.AttachIndex, 2);
    // None before symbol 1: the cycle of its own symbol goes back to it.
    ASSERT_TRUE(model.CanToggleHighlight_BasicAndAttach(true, next));
    EXPECT_EQ(next.BasicIndex, 1);
    model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(1);
    EXPECT_TRUE(model.Highlight_Is_AttachText_NormalText());
    EXPECT_FALSE(model.Highlight_Is_AttachText_BarNumber());
}
