// The conducting figures a range gets: one per note, half beat, beat or
// measure, each covering its notes' durations from their place in the
// measure, dashed over rests only when asked, the old figures replaced and
// a remove-only request that adds nothing.
#include "Nvx4.Buffer.BeatDrawingPlanner.h"

#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// "start:d,d,..[-]@note" of each figure in the score AText, in attach
// order ("-" for a dashed one).
QStringList Figures(const QString& AText)
{
    TCompiledScore score(AText);
    QStringList figures;
    for (int32_t k = 0; k < score.Model.Attach_GetCount(); ++k) {
        TrecBeatDrawingData data;
        if (!score.Model.Attach_IsAttachText_BeatDrawing(k, data))
            continue;
        QStringList durations;
        for (int32_t d : data.DurationArray_16th)
            durations << QString::number(d);
        figures << QStringLiteral("%1:%2%3@%4")
                       .arg(data.StartBeatPos_16th)
                       .arg(durations.join(u','))
                       .arg(data.bDashed ? QStringLiteral("-") : QString())
                       .arg(score.Model.Attach_GetBasicIndex(k));
    }
    return figures;
}

// The text after the planner ran over every symbol of AText.
QString AfterPlan(const QString& AText, const TrecBeatDrawingOperationInfo& AInfo, bool bOnlyRemove, bool& bAgreed)
{
    TCompiledScore score(AText);
    TNvx4ABCTextReplaceItems items;
    bAgreed = SimpleBuffer_CanAddBeatDrawing_Range(score.Model, TQkRange::Create(0, score.Model.Basic_GetCount()),
                                                   AInfo, bOnlyRemove, items);
    return ApplyPlan(score, items);
}

TrecBeatDrawingOperationInfo Info(TBeatDrawingDivideType ADivide, bool bDashedRests = true)
{
    TrecBeatDrawingOperationInfo info;
    info.DivideType = ADivide;
    info.bUseDashedStyleForRest = bDashedRests;
    return info;
}

TEST(BeatDrawingPlannerTest, EachUnitOfTheDivisionGetsOneFigure)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        TrecBeatDrawingOperationInfo Info;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"by beat: the eighths share a figure, the rest's is dashed", "1 2 3_4_ 0 |", Info(bddtByOneBeat),
         {"0:4@0", "4:4@1", "8:2,2@2", "12:4-@4"}},
        {"rests drawn solid when not asked", "1 2 3_4_ 0 |", Info(bddtByOneBeat, false),
         {"0:4@0", "4:4@1", "8:2,2@2", "12:4@4"}},
        {"by note", "1 2 3_4_ 0 |", Info(bddtByNote), {"0:4@0", "4:4@1", "8:2@2", "10:2@3", "12:4-@4"}},
        {"by half beat: a quarter note stays one figure", "1 3_4_ |", Info(bddtByHalfBeat),
         {"0:4@0", "4:2@1", "6:2@2"}},
        {"by measure: one figure per measure, a rest inside is not dashed", "1 2 0 3 | 5 6 7 1 |",
         Info(bddtByMoreBeat), {"0:4,4,4,4@0", "0:4,4,4,4@5"}},
        {"three beats: a triangle per measure", "3/4 1 2 3 | 4 5 6 |", Info(bddtByMoreBeat),
         {"0:4,4,4@1", "0:4,4,4@5"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        bool bAgreed = false;
        const QString after = AfterPlan(VoiceDoc(c.Voice), c.Info, false, bAgreed);
        EXPECT_TRUE(bAgreed);
        EXPECT_EQ(Figures(after), c.Expected);
    }
}

TEST(BeatDrawingPlannerTest, OldFiguresAreReplacedOrOnlyRemoved)
{
    bool bAgreed = false;
    const QString once = AfterPlan(VoiceDoc("1 2 3 4 |"), Info(bddtByOneBeat), false, bAgreed);
    ASSERT_TRUE(bAgreed);
    ASSERT_EQ(Figures(once).size(), 4);
    // Again by measure: the four figures give way to one.
    const QString again = AfterPlan(once, Info(bddtByMoreBeat), false, bAgreed);
    EXPECT_TRUE(bAgreed);
    EXPECT_EQ(Figures(again), (QStringList{"0:4,4,4,4@0"}));
    // Remove only: nothing is added.
    const QString removed = AfterPlan(again, Info(bddtByOneBeat), true, bAgreed);
    EXPECT_TRUE(bAgreed);
    EXPECT_TRUE(Figures(removed).isEmpty());
    // Nothing to remove: refused, the text as it was.
    EXPECT_EQ(AfterPlan(removed, Info(bddtByOneBeat), true, bAgreed), removed);
    EXPECT_FALSE(bAgreed);
}

TEST(BeatDrawingPlannerTest, FiguresStandAboveTheirNotesInTheChosenLook)
{
    TrecBeatDrawingOperationInfo info = Info(bddtByOneBeat);
    info.Color = 0xFF0000FF;
    info.Height_mm = 6.0f;
    info.bOcupy = false;
    info.bCenterAlign = false;
    bool bAgreed = false;
    TCompiledScore score(AfterPlan(VoiceDoc("1 2 |"), info, false, bAgreed));
    ASSERT_TRUE(bAgreed);
    int32_t found = 0;
    for (int32_t k = 0; k < score.Model.Attach_GetCount(); ++k) {
        TrecBeatDrawingData data;
        if (!score.Model.Attach_IsAttachText_BeatDrawing(k, data))
            continue;
        ++found;
        const TrecNvx4AttachmentsItem* found_item = score.Model.Attachments_GetItemPtr_FromAttachIndex(k);
        ASSERT_NE(found_item, nullptr);
        TrecNvx4SectionItem_Attachments item;
        found_item->CopyTo(item);
        EXPECT_FLOAT_EQ(data.Height_mm, 6.0f);
        EXPECT_EQ(item.Text.Color, 0xFF0000FFu);
        EXPECT_FALSE(item.Text.bAutoColor);
        EXPECT_TRUE(item.Text.Ocupy.IsEmpty());
        EXPECT_LT(item.Header.OffsetCoef.Y, 0.0f);  // above the notes
        EXPECT_GT(item.Header.OffsetCoef.X, 0.0f);  // starting at the note, not centred on it
        // The figure of the first beat reaches the second note.
        const TGPRectF bounds = score.Model.Attach_GetSymbol(k)->GetBoundsWithPos();
        EXPECT_GT(bounds.Width, 0.0f);
    }
    EXPECT_EQ(found, 2);
}

} // namespace
