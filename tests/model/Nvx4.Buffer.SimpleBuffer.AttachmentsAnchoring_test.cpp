/*
 * Checks how text marks of an .Attachments section stay tied to the voice symbols they hang on
 * while symbols are inserted, deleted or renamed. Each test compiles a small score, asks a planner
 * method of the const model for text replacements, and compares the text that ApplyPlan yields
 * with a document built by MarksDoc. The planners report through their bool result and an output
 * list and leave the model as it was, so one score serves several plans in a row. Two numberings
 * run side by side: the item's place in the section and the index of the symbol made from it.
 */
#include "Nvx4.Buffer.SimpleBuffer.h"

#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// 0:1 1:2 2:3 3:4 4:| 5:5 6:6 7:7 8:1 9:| 10:2 11:3 12:4 13:5 14:$
const char* const Voice = "1 2 3 4 | 5 6 7 1 | 2 3 4 5 $";
// Item 0 hangs on the note at 10, item 1 on the opening barline of a
// measure that starts with a note (nothing), item 2 on the barline at 4.
const char* const MarkOn10 = "Text@@11(0.00,-2.50) = AttachText1, a";
// The barline at 4 belongs to measure 1 as its closing barline, so it answers to 1R. 2L would need
// a barline symbol inside measure 2, which begins with the note at 5, and so this item gets no
// symbol.
const char* const MarkOnNothing = "Text@2L(0.00,-2.50) = AttachText1, b";
// Written indexes count from 1, so @@5 names symbol 4 just as @@11 names symbol 10.
const char* const MarkOn4 = "Text@@5(0.50,-2.00) = AttachText1, c";

// The three item lines keep their order, because the tests address items by their place in the
// section: 0, 1 and 2.
QString MarksDoc(const char* AMark0, const char* AMark1, const char* AMark2)
{
    return ScoreDoc({".Voice", Voice, ".Attachments", AMark0, AMark1, AMark2});
}

struct TMarkedScore : TCompiledScore {
    // The base class has finished compiling before the constructor body runs, so
    // HangAttachmentsItems is handed a built model.
    TMarkedScore() : TCompiledScore(MarksDoc(MarkOn10, MarkOnNothing, MarkOn4)) { HangAttachmentsItems(*this); }
};

// Follows the mapping from section item to attach index to voice symbol, and from the attach index
// back to the item's source text.
TEST(AttachmentsAnchoringTest, ItemsReachTheirSymbolsAndBack)
{
    TMarkedScore score;
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Attachments_GetCount(), 3);
    // The attach index is looked up and not assumed to be 0, since an item that names nothing
    // takes a place in the section but yields no symbol.
    const int32_t on10 = model.Attachments_GetAttachIndexFromAttachmentsIndex(0);
    ASSERT_GE(on10, 0);
    EXPECT_EQ(model.Attach_GetBasicIndex(on10), 10);
    // -1 has two causes here: item 1 exists but resolves to no symbol, while 3 is one past the
    // last item.
    EXPECT_EQ(model.Attachments_GetAttachIndexFromAttachmentsIndex(1), -1);
    EXPECT_EQ(model.Attachments_GetAttachIndexFromAttachmentsIndex(3), -1);
    EXPECT_EQ(model.Attachments_GetPtr_FromAttachmentsIndex(3), nullptr);
    EXPECT_TRUE(model.Attachments_HorzLocationIsAbsBasic(on10));
    EXPECT_EQ(model.GetABCText(model.Attachments_GetABCTextRange(on10)), QString::fromUtf8(MarkOn10));
    EXPECT_FALSE(model.Attachments_GetABCTextRange(-1).IsValid());
}

// An edit rewrites a mark's index when the symbol it names shifts. A mark before the edit keeps
// its text, and so does the unresolved 2L item, which carries no symbol index.
TEST(AttachmentsAnchoringTest, InsertingAndDeletingSymbolsKeepsMarksOnTheirSymbols)
{
    TMarkedScore score;
    const TNvx4SimpleBuffer& model = score.Model;
    struct TCase {
        const char* Name;
        std::function<bool(TNvx4ABCTextReplaceItems&)> Plan;
        QString Expected;
    };
    // Worked shifts: two symbols at 6 take the mark from 10 to 12, written @@13, and leave the one
    // at 4 alone. One symbol at 4 pushes both marks, giving @@12 and @@6, so the insert position
    // itself counts as shifted. Removing 5 takes 10 to 9, written @@10.
    const TCase cases[] = {
        {"two symbols inserted before the mark at 10",
         [&](auto& i) { return model.Attachments_CanInsertBasicSymbol(6, 2, i); },
         MarksDoc("Text@@13(0.00,-2.50) = AttachText1, a", MarkOnNothing, MarkOn4)},
        {"inserted at a mark's own symbol: it moves too",
         [&](auto& i) { return model.Attachments_CanInsertBasicSymbol(4, 1, i); },
         MarksDoc("Text@@12(0.00,-2.50) = AttachText1, a", MarkOnNothing, "Text@@6(0.50,-2.00) = AttachText1, c")},
        {"the symbol a mark hangs on deleted", [&](auto& i) { return model.Attachments_CanDeleteBasicSymbol(10, 1, i); },
         MarksDoc("", MarkOnNothing, MarkOn4)},
        {"a symbol before the mark deleted", [&](auto& i) { return model.Attachments_CanDeleteBasicSymbol(5, 1, i); },
         MarksDoc("Text@@10(0.00,-2.50) = AttachText1, a", MarkOnNothing, MarkOn4)},
    };
    // The plans are made against the same unchanged score, so the cases do not add up.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(c.Plan(items));
        EXPECT_EQ(ApplyPlan(score, items), c.Expected);
    }
    // The list starts with a stale entry to prove that a planner with nothing to do empties its
    // output. The last mark sits at 10, so inserting at 11 moves nothing.
    TNvx4ABCTextReplaceItems items{TrecNvx4ABCTextReplaceItem()};
    EXPECT_FALSE(model.Attachments_CanInsertBasicSymbol(11, 1, items));
    EXPECT_TRUE(items.empty());
}

// Cleaning and normalising are tried apart first and then in one call, which must give both
// results together.
TEST(AttachmentsAnchoringTest, CleanUpDeletesItemsThatNameNothingAndNormalisesTheRest)
{
    TMarkedScore score;
    const TNvx4SimpleBuffer& model = score.Model;
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(model.Attachments_CleanUpInvalidSectionItem(items));
    EXPECT_EQ(ApplyPlan(score, items), MarksDoc(MarkOn10, "", MarkOn4));

    // Written by index already: nothing to do.
    EXPECT_FALSE(model.Attachments_NormalizeHorzLocation(true, items));
    // With false the planner turns indexes into measure forms: 10 is the first note of measure 3,
    // hence @3,1, and 4 closes measure 1, hence @1R. The item that names nothing keeps its text in
    // this step.
    ASSERT_TRUE(model.Attachments_NormalizeHorzLocation(false, items));
    EXPECT_EQ(ApplyPlan(score, items), MarksDoc("Text@3,1(0.00,-2.50) = AttachText1, a", MarkOnNothing,
                                                "Text@1R(0.50,-2.00) = AttachText1, c"));

    ASSERT_TRUE(model.Attachments_CleanUpInvalidItemAndNormalizeHorzLocation(false, items));
    EXPECT_EQ(ApplyPlan(score, items),
              MarksDoc("Text@3,1(0.00,-2.50) = AttachText1, a", "", "Text@1R(0.50,-2.00) = AttachText1, c"));
}

TEST(AttachmentsAnchoringTest, MarksMoveAndAreDeletedOneByOne)
{
    TMarkedScore score;
    const TNvx4SimpleBuffer& model = score.Model;
    TNvx4ABCTextReplaceItems items;
    // The move is added to the written offset: 0.50 + 0.25 gives 0.75 and -2.00 - 0.50 gives
    // -2.50. Symbol 3 carries no mark, so the second call has nothing to plan.
    ASSERT_TRUE(model.AttachmentsOfSingleBasicSymbol_CanMove(4, TGPPointF(0.25f, -0.5f), items));
    EXPECT_EQ(ApplyPlan(score, items), MarksDoc(MarkOn10, MarkOnNothing, "Text@@5(0.75,-2.50) = AttachText1, c"));
    EXPECT_FALSE(model.AttachmentsOfSingleBasicSymbol_CanMove(3, TGPPointF(0.25f, 0), items));

    const int32_t on10 = model.Attachments_GetAttachIndexFromAttachmentsIndex(0);
    TrecNvx4ABCTextReplaceItem item;
    // Unlike the move above, this sets the offset outright, and the replacement covers just the
    // bracketed pair. 1.125 lies exactly between two hundredths and comes out as 1.12.
    ASSERT_TRUE(model.Attachments_CanSetOffsetCoef(on10, TGPPointF(-1, 1.125f), item));
    EXPECT_EQ(item.NewText, QStringLiteral("(-1.00,1.12)"));
    // Deleting goes by section index, so it also reaches item 1, which has no attach index.
    ASSERT_TRUE(model.Attachments_CanDelete_FromAttachmentsIndex(1, item));
    EXPECT_EQ(ApplyPlan(score, {item}), MarksDoc(MarkOn10, "", MarkOn4));
    EXPECT_FALSE(model.Attachments_CanDelete_FromAttachmentsIndex(3, item));
    // A refused call must overwrite the item left by the successful delete, or the caller could
    // apply that old edit again.
    EXPECT_TRUE(item.IsInvalid());
    TrecNvx4HorzLocation invalid;
    invalid.SetToInvalid();
    EXPECT_FALSE(model.Attachments_CanChangeHorzLocation(on10, invalid, item));
}

TEST(AttachmentsAnchoringTest, CountsByKindOverABasicRange)
{
    TMarkedScore score;
    const TNvx4SimpleBuffer& model = score.Model;
    // The result holds one count per kind, with texts in the first slot. Item 1 hangs on no symbol
    // and is not counted, so the full range gives 2; starting at 5 leaves out the mark at 4 and
    // gives 1.
    EXPECT_EQ(model.AttachmentsOperation_GetItemsCount_FromBasicRange(TQkRange::Create2(0, 14)),
              (std::vector<int32_t>{2, 0, 0, 0, 0}));
    EXPECT_EQ(model.AttachmentsOperation_GetItemsCount_FromBasicRange(TQkRange::Create2(5, 14)),
              (std::vector<int32_t>{1, 0, 0, 0, 0}));
    const int32_t on4 = model.Attachments_GetAttachIndexFromAttachmentsIndex(2);
    TNvx5AttachmentsOperationObjectSet texts;
    texts.Include(aooAttachText);
    TNvx5AttachmentsOperationObjectSet branches;
    branches.Include(aooAttachBranch);
    EXPECT_TRUE(TNvx4SimpleBuffer::AttachmentsOperation_AttachmentsIsTypeOf(model.Attach_GetSymbol(on4), texts));
    EXPECT_FALSE(TNvx4SimpleBuffer::AttachmentsOperation_AttachmentsIsTypeOf(model.Attach_GetSymbol(on4), branches));
}

TEST(AttachmentsAnchoringTest, LocationsWrittenFromSymbols)
{
    TCompiledScore score(VoiceDoc(Voice));
    const TNvx4SimpleBuffer& model = score.Model;
    struct TCase {
        const char* Name;
        TrecNvx4HorzLocation Location;
        const char* Expected;
    };
    // Note 12 is the third note of measure 3, hence @3,3. One note on from the barline at 4 is
    // symbol 5, written @1,5: the rank runs on past the four notes of measure 1.
    const TCase cases[] = {
        {"a note by measure and rank", model.GetAbsHorzLocationFromBasicIndex_BarlineAndNote(12), "@3,3"},
        {"a closing barline", model.GetAbsHorzLocationFromBasicIndex_BarlineAndNote(9), "@2R"},
        {"a return in that form", model.GetAbsHorzLocationFromBasicIndex_BarlineAndNote(14), ""},
        {"a return by its index", model.GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(14), "@@15"},
        {"a note by its index", model.GetAbsHorzLocationFromBasicIndex_BasicIndex(5), "@@6"},
        {"the note after the barline at 4", model.GetAbsHorzLocationFromBasicIndexAndNoteOffset_NoteIndex(4, 1),
         "@1,5"},
        {"before the first note", model.GetAbsHorzLocationFromBasicIndexAndNoteOffset_NoteIndex(0, -2), ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Location.ToABCText(), QString::fromUtf8(c.Expected));
    }
}

TEST(AttachmentsAnchoringTest, PositionOnALineFindsASymbol)
{
    TCompiledScore score(VoiceDoc("1 2 3 $"));
    // Symbols 10 mm apart, whatever the layout makes of them.
    for (int32_t i = 0; i < score.Model.Basic_GetCount(); ++i)
        TNvx4SimpleBufferTestAccess::Basic_GetWritableSymbol(score.Model, i)->SetPos(TGPPointF(10.0f * i, 0));
    // Lines are made only when the layout has none, because the lookups below take a line index.
    if (score.Model.Layout().LineInfoArray.empty())
        SetLinesAtReturns(score.Model);
    const TNvx4SimpleBuffer& model = score.Model;
    // The probes use page positions read back from the model, since the layout may shift or scale
    // the 10 mm steps.
    const float x1 = model.Basic_GetPagePos(1).PosAtPage.X;
    const float x2 = model.Basic_GetPagePos(2).PosAtPage.X;
    ASSERT_LT(x1, x2);
    EXPECT_EQ(model.GetBasicIndexFromPosXAndLineIndex(-100, 0, false), 0);
    // Three quarters of the way from symbol 1 to symbol 2, the flag decides: false stays with the
    // symbol already passed, true gives the nearer one. Positions beyond either end fall to the
    // first or last symbol, and a line that does not exist gives -1.
    EXPECT_EQ(model.GetBasicIndexFromPosXAndLineIndex(x1 + (x2 - x1) * 0.75f, 0, false), 1);
    EXPECT_EQ(model.GetBasicIndexFromPosXAndLineIndex(x1 + (x2 - x1) * 0.75f, 0, true), 2);
    EXPECT_EQ(model.GetBasicIndexFromPosXAndLineIndex(1000, 0, true), 3);
    EXPECT_EQ(model.GetBasicIndexFromPosXAndLineIndex(0, 5, true), -1);
}

} // namespace
