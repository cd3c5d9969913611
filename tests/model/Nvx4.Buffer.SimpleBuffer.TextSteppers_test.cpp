// Stepping the value a highlighted mark holds: the first character of a
// plain text, circled and small notes, bar numbers with their leading zeros,
// chord-name octaves, glyphs, tuplet numbers and part names, each planned on
// a small score and read back from the text it compiles to; and the ocarina
// planners over a range.

#include "ModelTestSupport.h"
#include "Nvx4.ABC.SymbolText.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using TItem = TrecNvx4SectionItem_Attachments;

TItem TextAt(const QString& AText_ABC, int32_t ABasic, TNvx4FontUsage AFontUsage = fuAttachText1)
{
    TItem item;
    item.SetToDefaultForText();
    item.Text.SetABCText(AText_ABC);
    item.Text.FontUsage = AFontUsage;
    item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(ABasic);
    return item;
}

QString Doc(const char* AVoice, const std::vector<TItem>& AItems)
{
    QString text = ScoreDoc({".Voice", AVoice, ".Attachments"});
    for (const TItem& item : AItems)
        text += u'\r' + item.ToABCText();
    return text;
}

// The element text of the first mark after the plan.
QString FirstMarkText(const TCompiledScore& AScore, const TrecNvx4ABCTextReplaceItem& AItem)
{
    TCompiledScore next(ApplyPlan(AScore, {AItem}));
    const TrecNvx4AttachmentsItem* item = next.Model.Attachments_GetItemPtr_FromAttachIndex(0);
    return item ? item->GetText().GetABCText() : QString();
}

using TStepper = bool (TNvx4SimpleBuffer::*)(int32_t, bool, TrecNvx4ABCTextReplaceItem&) const;

} // namespace

TEST(TextSteppersTest, EachStepperMovesItsValueOneStep)
{
    struct TCase {
        const char* Name;
        const char* Mark;
        TStepper Stepper;
        bool bDecrease;
        const char* Expected; // null: refused
    };
    const TStepper firstChar = &TNvx4SimpleBuffer::CanChangeAttachText_NormalText_ChangeFirstChar;
    const TStepper circled = &TNvx4SimpleBuffer::CanChangeAttachText_NoteWithCircle;
    const TStepper barNumber = &TNvx4SimpleBuffer::CanChangeAttachText_BarNumber;
    const TStepper chordName = &TNvx4SimpleBuffer::CanChangeAttachText_ChordName;
    const TStepper pureNote = &TNvx4SimpleBuffer::CanChangeAttachText_PureNote;
    const std::vector<TCase> cases{
        {"plain text up", "Allegro", firstChar, false, "Bllegro"},
        {"plain text down", "B", firstChar, true, "A"},
        {"not a plain text", "{bny:12,0}", firstChar, false, nullptr},
        {"circled note with a pitch only", "{nwc:3}", circled, false, "{nwc:4,0}"},
        {"circled note with its number", "{nwc:3,5}", circled, true, "{nwc:2,5}"},
        {"bar number 09 up", "{bny:09,1}", barNumber, false, "{bny:10,1}"},
        {"bar number 9 down keeps two digits", "{bny:9,0}", barNumber, true, "{bny:08,0}"},
        {"bar number 099 up keeps three", "{bny:099,0}", barNumber, false, "{bny:100,0}"},
        {"bar number that is no number", "{bny:x,0}", barNumber, false, nullptr},
        {"chord name [o7] up stays", "{cnn:C[o7]}", chordName, false, "{cnn:C[o7]}"},
        {"chord name [o1] and [O3] up", "{cnn:C[o1]/G[O3]}", chordName, false, "{cnn:C[o2]/G[O4]}"},
        {"chord name [o1] down stays", "{cnn:C[o1][o2]}", chordName, true, "{cnn:C[o1][o1]}"},
        {"small note up", "{5}", pureNote, false, "{6}"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(Doc("1 2 |", {TextAt(QString::fromUtf8(c.Mark), 0)}));
        TrecNvx4ABCTextReplaceItem item;
        const bool bDone = (score.Model.*c.Stepper)(0, c.bDecrease, item);
        ASSERT_EQ(bDone, c.Expected != nullptr);
        if (bDone) {
            EXPECT_EQ(FirstMarkText(score, item), QString::fromUtf8(c.Expected));
        }
    }
}

TEST(TextSteppersTest, TheHighlightedMarkIsSteppedAndNothingWithoutAHighlight)
{
    TCompiledScore score(Doc("1 2 |", {TextAt(QStringLiteral("{bny:04,1}"), 0)}));
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(score.Model.CanChangeAttachText_BarNumber_Highlight(false, item));
    score.Model.InternalStatus.Highlight = TrecNvx4Highlight::CreateAttach(0);
    ASSERT_TRUE(score.Model.CanChangeAttachText_BarNumber_Highlight(true, item));
    EXPECT_EQ(FirstMarkText(score, item), "{bny:03,1}");
}

TEST(TextSteppersTest, AGlyphStepsThroughTheCoreFont)
{
    TItem glyph;
    glyph.InitializeToExtend(0xF20D, 0, -1, 1, 1, {});
    glyph.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(0);
    TCompiledScore score(Doc("1 2 |", {glyph}));
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(score.Model.CanEditAttachExtend_ChangeFirstChar(0, false, item));
    TCompiledScore next(ApplyPlan(score, {item}));
    char16_t c = 0;
    ASSERT_TRUE(next.Model.Attachments_GetItemPtr_FromAttachIndex(0)->GetExtend().IsSingleChar(c));
    EXPECT_GT(c, 0xF20D);
    // A text is no glyph.
    TCompiledScore text(Doc("1 2 |", {TextAt(QStringLiteral("A"), 0)}));
    EXPECT_FALSE(text.Model.CanEditAttachExtend_ChangeFirstChar(0, false, item));
}

TEST(TextSteppersTest, APartNameIsRenamedButNeverEmptied)
{
    TCompiledScore score(Doc("1 2 |", {TextAt(QStringLiteral("高音"), 0, fuPartName), TextAt(QStringLiteral("A"), 1)}));
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(score.Model.System_CanChangePartName(0, QString(), item));
    EXPECT_FALSE(score.Model.System_CanChangePartName(1, QStringLiteral("低音"), item));
    ASSERT_TRUE(score.Model.System_CanChangePartName(0, QStringLiteral("低音"), item));
    EXPECT_EQ(FirstMarkText(score, item), "低音");
}

TEST(TextSteppersTest, ATupletNumberNeedsASpecialArcDrawnWhole)
{
    TItem whole;
    whole.SetToDefaultForArc(lscsFull, false);
    whole.Arc.Length_Full = 10;
    whole.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(0);
    TItem split = whole;
    split.SetToDefaultForArc(lscsLeft, false);
    split.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(0);
    TrecNvx4ABCTextReplaceItem item;
    TCompiledScore wholeScore(Doc("1 2 3 |", {whole}));
    ASSERT_TRUE(wholeScore.Model.CanChangeAttachArc_TupletNumber(0, 3, item));
    TCompiledScore next(ApplyPlan(wholeScore, {item}));
    EXPECT_EQ(next.Model.Attachments_GetItemPtr_FromAttachIndex(0)->GetArc().TupletNumber, 3);
    TCompiledScore splitScore(Doc("1 2 3 |", {split}));
    EXPECT_FALSE(splitScore.Model.CanChangeAttachArc_TupletNumber(0, 3, item));
}

TEST(TextSteppersTest, OcarinaPlannersFindNoMarkWhereNoTextIsAnOcarinaChart)
{
    // No attached text reads as an ocarina chart yet, so the whole document
    // offers nothing to recolour, nudge or delete.
    TCompiledScore score(Doc("1 2 |", {TextAt(QStringLiteral("A"), 0)}));
    TNvx4ABCTextReplaceItems items;
    TrecNvx4Selection selection;
    EXPECT_FALSE(score.Model.CanChangeTaoDiColor_FromSelection(0xFFFF0000, items, selection));
    EXPECT_FALSE(score.Model.CanChangeTaoDi_FromSelection(aticaMirror, items, selection));
    EXPECT_FALSE(score.Model.CanDeleteTaoDi_FromSelection(items, selection));
    EXPECT_FALSE(score.Model.CanDeleteTaoDi_FromRange(TQkRange::Create(5, 2), items));
    EXPECT_TRUE(items.empty());
}
