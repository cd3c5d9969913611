// In-line multi-part passages and the lines of a part group made one
// system: what the check finds, what the copy, hide, bracket and join plan,
// and where the symbols stand once the aligned text is laid out again.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TCheckResult {
    bool bOk = false;
    TQkRange Copy;
    std::vector<TQkRange> Hides;
    std::vector<int32_t> Pastes;
    int32_t Brace = -1;
};

TCheckResult Check(const TNvx4SimpleBuffer& AModel, bool bMultiPartsToSinglePart)
{
    TCheckResult r;
    const std::vector<int32_t> lines =
        AModel.GetNonEmptyLineArrayFromLineIndexRange(TQkRange::Create(0, AModel.Line_GetCount()));
    r.bOk = AModel.LineMiddleMultiParts_Check(lines, bMultiPartsToSinglePart, r.Copy, r.Hides, r.Pastes, r.Brace);
    return r;
}

// Opening measure, then two measures line 1 matches; line 1 starts at 16.
const char* const OneToTwo = "1 2 3 4 | 5 6 7 1 | 2 3 4 5 | $ 1 2 3 4 | 5 6 7 1 | $";

} // namespace

TEST(MultiPartCheckTest, FromOnePartToSeveral)
{
    TCompiledScore two(VoiceDoc(OneToTwo));
    const TCheckResult r = Check(two.Model, false);
    ASSERT_TRUE(r.bOk);
    // The opening measure and the barline that closes it.
    EXPECT_EQ(r.Copy, TQkRange::Create2(0, 4));
    EXPECT_EQ(r.Brace, 4);
    EXPECT_EQ(r.Pastes, std::vector<int32_t>{16});
    EXPECT_EQ(r.Hides, std::vector<TQkRange>{TQkRange::Create(16, 5)});

    // A third part: its paste position counts the copy pasted into the second once.
    // Line 1 is 16 .. 26, line 2 starts at 27.
    TCompiledScore three(VoiceDoc("1 2 3 4 | 5 6 7 1 | 2 3 4 5 | $ 1 2 3 4 | 5 6 7 1 | $ 1 2 3 4 | 5 6 7 1 | $"));
    const TCheckResult r3 = Check(three.Model, false);
    ASSERT_TRUE(r3.bOk);
    EXPECT_EQ(r3.Pastes, (std::vector<int32_t>{16, 27 + 5}));
    EXPECT_EQ(r3.Hides.back(), TQkRange::Create(32, 5));
}

TEST(MultiPartCheckTest, RefusesWhatIsNoPassage)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        bool bMultiPartsToSinglePart;
    } cases[] = {
        {"equal totals", "1 2 3 4 | 5 6 7 1 | $ 1 2 3 4 | 5 6 7 1 | $", false},
        {"one line", "1 2 3 4 | 5 6 7 1 | $", false},
        {"a second part longer than the first", "1 2 3 4 | $ 1 2 3 4 | 5 6 7 1 | $", false},
        {"a line without its return", "1 2 3 4 | 5 6 7 1 | 2 3 4 5 | $ 1 2 3 4 | 5 6 7 1 |", false},
        {"a shared measure of another duration", "1 2 3 4 | 5 6 7 1 | 2 3 4 5 | $ 1 2 3 4 | 5 6 7 | $", false},
        // From several to one: a shorter last measure must not end with a barline.
        {"a shorter last measure closed by a barline", "1 2 3 4 | 5 6 7 1 | 2 3 4 5 | $ 1 2 3 4 | 5 6 | $", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(VoiceDoc(c.Voice));
        const TCheckResult r = Check(score.Model, c.bMultiPartsToSinglePart);
        EXPECT_FALSE(r.bOk);
        EXPECT_FALSE(r.Copy.IsValid());
        EXPECT_TRUE(r.Pastes.empty());
        EXPECT_EQ(r.Brace, -1);
    }
}

TEST(MultiPartCheckTest, FromSeveralPartsToOne)
{
    // Line 1 is 16 .. 23: its last measure (5 6) is shorter, so the switch falls inside it.
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5 6 7 1 | 2 3 4 5 | $ 1 2 3 4 | 5 6 $"));
    const TCheckResult r = Check(score.Model, true);
    ASSERT_TRUE(r.bOk);
    // The tail lasting the six quarters line 1 lacks.
    EXPECT_EQ(r.Copy, TQkRange::Create2(7, 14));
    EXPECT_EQ(r.Brace, 7);
    EXPECT_EQ(r.Pastes, std::vector<int32_t>{23});
}

TEST(MultiPartPlannersTest, CopyLeavesTheClipboardAndHideHidesEveryRange)
{
    TCompiledScore score(VoiceDoc(OneToTwo));
    auto& slot = score.Model.InternalStatus.ClipBoardData_StandardMode;
    slot.Initialize(QStringLiteral("7 7"), 2, 2, {});
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model._CopyBasicIndexRangeToPos(TQkRange::Create2(0, 4), 16, true, items));
    // The user's copy stays in the slot; the range is pasted all the same.
    EXPECT_EQ(slot.ABCText_VoiceSection, QStringLiteral("7 7"));
    EXPECT_EQ(slot.BasicSymbolCount, 2);
    TCompiledScore pasted(ApplyPlan(score, items));
    EXPECT_EQ(pasted.Model.Line_GetMeasureCount(1), 3);
    EXPECT_NEAR(pasted.Model.GetTotalDuration_FromLine(1), 12, 0.01);

    EXPECT_FALSE(score.Model._CopyBasicIndexRangeToPos(TQkRange(), 16, true, items));
    EXPECT_TRUE(items.empty());

    ASSERT_TRUE(pasted.Model.LineMiddleMultiParts_CanHideRangeArray({TQkRange::Create(16, 5)}, items));
    TCompiledScore hidden(ApplyPlan(pasted, items));
    for (int32_t i = 16; i <= 20; ++i)
        EXPECT_TRUE(hidden.Model.Basic_IsHided(i)) << i;
    EXPECT_FALSE(hidden.Model.Basic_IsHided(21));
    EXPECT_FALSE(pasted.Model.LineMiddleMultiParts_CanHideRangeArray({}, items));
}

TEST(MultiPartPlannersTest, TheMiddleBracketOpensTowardsTheParts)
{
    TCompiledScore score(VoiceDoc(OneToTwo));
    for (const bool bToOne : {false, true}) {
        SCOPED_TRACE(bToOne);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_TRUE(score.Model.LineMiddleMultiParts_CanAddMiddleBrace(4, TQkRange::Create(0, 2), bToOne, item));
        TCompiledScore braced(ApplyPlan(score, {item}));
        int32_t brace = -1;
        for (int32_t k = 0; k < braced.Model.Attach_GetCount(); ++k)
            if (braced.Model.Attach_IsAttachBrace(k))
                brace = k;
        ASSERT_GE(brace, 0);
        EXPECT_EQ(braced.Model.Attach_GetBasicIndex(brace), 4);
        EXPECT_NEAR(braced.Model.Attach_GetOffsetCoef(brace).X, bToOne ? -0.28f : -0.52f, 0.005f);
    }
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(score.Model.LineMiddleMultiParts_CanAddMiddleBrace(-1, TQkRange::Create(0, 2), false, item));
}

namespace {

// One paragraph of measures "1 2 3 4 |" just long enough to wrap to a second line.
QString TwoLineParagraph()
{
    QString voice;
    for (int32_t n = 1; n < 60; ++n) {
        voice += QStringLiteral("1 2 3 4 | ");
        TCompiledScore score(VoiceDoc((voice + u'$').toUtf8().constData()));
        if (score.Model.Paragraph_GetLineCount(0) == 2)
            return voice + u'$';
    }
    return QString();
}

} // namespace

TEST(MultiPartPlannersTest, ATwoLineParagraphJoinsWithinItsFactorBounds)
{
    const QString voice = TwoLineParagraph();
    ASSERT_FALSE(voice.isEmpty());
    TCompiledScore plain(VoiceDoc(voice.toUtf8().constData()));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(plain.Model.Layout_CanMakeIntoParagraphToSingleLine(0, items));
    TCompiledScore joined(ApplyPlan(plain, items));
    EXPECT_EQ(joined.Model.Paragraph_GetLineCount(0), 1);
    EXPECT_EQ(joined.Model.Line_GetMeasureCount(0), plain.Model.Paragraph_GetMeasureCount(0));

    // A paragraph wrapped only by its locked spacing would need a factor far above 3.0.
    TCompiledScore sparse(VoiceDoc("1{C:30.000} 2{C:30.000} 3{C:30.000} | 4 | $"));
    ASSERT_EQ(sparse.Model.Paragraph_GetLineCount(0), 2);
    EXPECT_FALSE(sparse.Model.Layout_CanMakeIntoParagraphToSingleLine(0, items));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(plain.Model.Layout_CanMakeIntoParagraphToSingleLine(1, items));
}

TEST(MultiPartPlannersTest, ALastMeasureMovesOutAcrossItsReturnOrByWrapping)
{
    TCompiledScore returns(VoiceDoc("1 2 | 3 4 | $ 5 6 | $"));
    TNvx4ABCTextReplaceItems items;
    bool bMovedReturn = false;
    ASSERT_TRUE(returns.Model.Layout_CanMakeOut_NewMethod(0, items, bMovedReturn));
    EXPECT_TRUE(bMovedReturn);
    EXPECT_EQ(VoiceAfterPlan(returns, items), QStringLiteral("1 2 | $ 3 4 | 5 6 | $"));
    // Pulled back in, the return moves after the next line's first measure.
    TCompiledScore out(ApplyPlan(returns, items));
    ASSERT_TRUE(out.Model.Layout_CanPullMeasureIn(0, items, bMovedReturn));
    EXPECT_TRUE(bMovedReturn);
    EXPECT_EQ(VoiceAfterPlan(out, items), QStringLiteral("1 2 | 3 4 | $ 5 6 | $"));

    // A wrapped line: its other measures stretched past the edge, the last
    // measure starts the next line and nothing else changes.
    const QString voice = TwoLineParagraph();
    ASSERT_FALSE(voice.isEmpty());
    TCompiledScore wrapped(VoiceDoc(voice.toUtf8().constData()));
    const int32_t first = wrapped.Model.Line_GetMeasureCount(0);
    ASSERT_TRUE(wrapped.Model.Layout_CanMakeOut_NewMethod(0, items, bMovedReturn));
    EXPECT_FALSE(bMovedReturn);
    TCompiledScore pushed(ApplyPlan(wrapped, items));
    EXPECT_EQ(pushed.Model.Line_GetMeasureCount(0), first - 1);
    EXPECT_EQ(pushed.Model.Paragraph_GetMeasureCount(0), wrapped.Model.Paragraph_GetMeasureCount(0));
    // And pulled in again, squeezed into the line.
    ASSERT_TRUE(pushed.Model.Layout_CanPullMeasureIn(0, items, bMovedReturn));
    EXPECT_FALSE(bMovedReturn);
    TCompiledScore pulled(ApplyPlan(pushed, items));
    EXPECT_EQ(pulled.Model.Line_GetMeasureCount(0), first);

    // One measure, or no line after it: nothing to give away.
    TCompiledScore single(VoiceDoc("1 2 | $ 3 4 | 5 6 |"));
    EXPECT_FALSE(single.Model.Layout_CanMakeOut_NewMethod(0, items, bMovedReturn));
    EXPECT_FALSE(single.Model.Layout_CanMakeOut_NewMethod(1, items, bMovedReturn));
}

TEST(SystemAlignPlannersTest, NotesOfOneBeatShareTheirPageX)
{
    // Two parts of two measures; the second's rhythms differ inside the beats.
    TCompiledScore score(VoiceDoc("1 2 3 4 | 5 6 6 7 | $ 1_ 2_ 3 4 5 | 6 7_ 1_ 2 3 | $"));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(score.Model.AlignLines_CanAlignBeats_FromLineRange(TQkRange::Create(0, 2), items));
    TCompiledScore aligned(ApplyPlan(score, items));
    const TNvx4SimpleBuffer& m = aligned.Model;
    auto x = [&](int32_t i) { return m.Basic_GetSymbol(i)->GetPos().X; };
    auto at = [&](int32_t ALine, int32_t AMeasure, float AOnset) {
        const TQkRange r = m.Line_GetBasicIndexRange_NoReturn(ALine);
        for (int32_t i = r.StartIndex; i <= r.GetEndIndex(); ++i)
            if (m.Basic_IsNote(i) && m.GetMeasureIndexFromBasicIndex(i) - m.Line_GetMeasureRange(ALine).StartIndex == AMeasure &&
                std::fabs(m.Basic_GetDVSumWithinMeasure_Before(i) - AOnset) < 0.01f)
                return i;
        return -1;
    };
    int32_t compared = 0;
    for (int32_t k = 0; k < 2; ++k)
        for (float onset : {0.0f, 1.0f, 2.0f, 3.0f}) {
            const int32_t a = at(0, k, onset), b = at(1, k, onset);
            if (a < 0 || b < 0)
                continue;
            SCOPED_TRACE(testing::Message() << "measure " << k << " beat " << onset);
            EXPECT_NEAR(x(a), x(b), 0.2f);
            ++compared;
        }
    EXPECT_GE(compared, 6);
    // The closing barlines too.
    EXPECT_NEAR(x(m.Line_GetBasicIndexRange_NoReturn(0).GetEndIndex()),
                x(m.Line_GetBasicIndexRange_NoReturn(1).GetEndIndex()), 0.2f);
    // Every gap keeps at least the room the line had.
    for (int32_t i = 0; i + 1 < m.Line_GetBasicIndexRange_NoReturn(1).GetEndIndex(); ++i) {
        if (m.Line_IsAtSameLine_FromBasicIndex(i, i + 1)) {
            EXPECT_GE(x(i + 1) - x(i) + 0.01f, score.Model.Basic_GetSymbol(i)->GetAW()) << i;
        }
    }
}

TEST(SystemAlignPlannersTest, LinesThatDoNotShareTheirMeasuresAreRefused)
{
    TNvx4ABCTextReplaceItems items;
    TCompiledScore counts(VoiceDoc("1 2 3 4 | 5 6 7 1 | $ 1 2 3 4 | $"));
    EXPECT_FALSE(counts.Model.AlignLines_CanAlignBeats_FromLineRange(TQkRange::Create(0, 2), items));
    TCompiledScore durations(VoiceDoc("1 2 3 4 | $ 1 2 3 | $"));
    EXPECT_FALSE(durations.Model.AlignLines_CanAlignBeats_FromLineRange(TQkRange::Create(0, 2), items));
    TCompiledScore one(VoiceDoc("1 2 3 4 | $"));
    EXPECT_FALSE(one.Model.AlignLines_CanAlignBeats_FromLineRange(TQkRange::Create(0, 1), items));
    EXPECT_TRUE(items.empty());
}

TEST(SystemAlignPlannersTest, BraceAndPartNamesGoOnTheLinesStart)
{
    TCompiledScore score(VoiceDoc("1 2 3 4 | $ 5 6 7 1 | $"));
    TrecNvx4ABCTextReplaceItem brace;
    ASSERT_TRUE(score.Model.System_CanAddSystemBrace_FromLineRange(TQkRange::Create(0, 2), true, brace));
    TNvx4ABCTextReplaceItems names;
    ASSERT_TRUE(score.Model.System_CanAddPartNames_FromLineRange(TQkRange::Create(0, 2),
                                                                 {QStringLiteral("男"), QStringLiteral("女")}, names));
    // Each applied as its own step, as the editor does.
    TCompiledScore named(ApplyPlan(score, names));
    ASSERT_TRUE(named.Model.System_CanAddSystemBrace_FromLineRange(TQkRange::Create(0, 2), true, brace));
    TCompiledScore done(ApplyPlan(named, {brace}));
    QStringList found;
    int32_t braces = 0;
    for (int32_t k = 0; k < done.Model.Attach_GetCount(); ++k) {
        QString name;
        if (done.Model.Attach_IsAttachText_PartName(k, name))
            found << name + u'@' + QString::number(done.Model.GetLineIndexFromAttachIndex(k));
        if (done.Model.Attach_IsAttachBrace(k)) {
            ++braces;
            EXPECT_EQ(done.Model.Attach_GetBasicIndex(k), 0);
        }
    }
    EXPECT_EQ(found, (QStringList{QStringLiteral("男@0"), QStringLiteral("女@1")}));
    EXPECT_EQ(braces, 1);

    // Adding them again replaces the names; deleting takes them all.
    ASSERT_TRUE(done.Model.System_CanAddPartNames_FromLineRange(TQkRange::Create(0, 2), {QStringLiteral("S")}, names));
    TCompiledScore again(ApplyPlan(done, names));
    int32_t count = 0;
    for (int32_t k = 0; k < again.Model.Attach_GetCount(); ++k) {
        QString name;
        count += again.Model.Attach_IsAttachText_PartName(k, name) ? 1 : 0;
    }
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(again.Model.System_CanDeletePartNames_FromLineRange(TQkRange::Create(0, 2), names));
    EXPECT_FALSE(score.Model.System_CanAddSystemBrace_FromLineRange(TQkRange::Create(0, 1), false, brace));
}

TEST(SystemAlignPlannersTest, AnExtraLineTakesTheFirstPartAndTheBraceStandsWhereTheLayoutPutsIt)
{
    const struct {
        TNvx4AttachBraceStyle Style;
        bool bExtraLine;
    } cases[] = {
        {absZhiKuoHao, true},
        {absHuaKuoHao2, true},
        {absHuaKuoHao, false}, // the plain curly brace draws none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        TCompiledScore score(VoiceDoc("1 2 3 4 | $ 5 6 7 1 | $ 2 3 4 5 | $"));
        TrecNvx4ABCTextReplaceItem brace;
        ASSERT_TRUE(
            score.Model.System_CanAddSystemBrace_FromLineRange(TQkRange::Create(0, 3), false, brace, c.Style, 1));
        TCompiledScore done(ApplyPlan(score, {brace}));
        int32_t found = 0;
        for (int32_t k = 0; k < done.Model.Attach_GetCount(); ++k) {
            if (!done.Model.Attach_IsAttachBrace(k))
                continue;
            ++found;
            TrecNvx4BracePosInfo now;
            TrecNvx4BracePosInfo automatic;
            ASSERT_TRUE(done.Model.GetBracePosInfo_FromBrace(k, now, automatic));
            EXPECT_EQ(now.ExtraLineLength > 0, c.bExtraLine);
            // What the brace check compares: nothing to mend, within the
            // tenth of a millimetre the bracket's length is written in.
            EXPECT_NEAR(now.Top, automatic.Top, 0.05);
            EXPECT_NEAR(now.Bottom, automatic.Bottom, 0.05);
            EXPECT_NEAR(now.ExtraLineLength, automatic.ExtraLineLength, 0.05);
        }
        EXPECT_EQ(found, 1);
    }
    // A line must stay for the bracket.
    TCompiledScore two(VoiceDoc("1 2 3 4 | $ 5 6 7 1 | $"));
    TrecNvx4ABCTextReplaceItem brace;
    EXPECT_FALSE(two.Model.System_CanAddSystemBrace_FromLineRange(TQkRange::Create(0, 2), false, brace, absZhiKuoHao, 2));
}
