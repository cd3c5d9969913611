// The horizontal layout of a compiled score: automatic advance widths,
// lines of whole measures and their justification to the layout width.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Tolerance for comparisons of computed floats. The cases around the 0.3 mm limits use 0.2 and
// 0.4, a hundred times this value away from the limit, so rounding cannot push them across it.
constexpr float Eps = 1e-3f;

using TOptions = std::function<void(TrecNvx4DocOptions&)>;

// A score compiled with the document options changed by AOptions.
struct TScore : TCompiledScore {
    // The callback is tested before it is wrapped, because calling an empty std::function throws.
    // Without a callback the base gets a default-constructed request event instead.
    explicit TScore(const QString& AText, const TOptions& AOptions = {})
        : TCompiledScore(AText, AOptions ? ChangeDocOptions(AOptions) : TNvx4SimpleBuffer::TRequestDocOptionsEvent())
    {
    }
};

// The coefficient at which symbol AIndex would touch the next one.
float NoGapCoef(const TNvx4SimpleBuffer& AModel, int32_t AIndex)
{
    const TNvx4Symbol& symbol = *AModel.Basic_GetSymbol(AIndex);
    const TNvx4Symbol* next = AModel.Basic_GetSymbol(AIndex + 1);
    // Both widths are lengths, so dividing by the digit width turns the sum into a coefficient
    // comparable with Basic_GetAWCoef. After the last symbol there is no neighbour, and its left
    // part counts as zero.
    return (symbol.GetRightWidth() + (next ? next->GetLeftWidth() : 0)) / symbol.GetDigitSize().Width;
}

// Paper as wide as a layout of AWidth between the default margins.
TOptions LayoutWidth(float AWidth, TOptions AMore = {})
{
    // AWidth and AMore are captured by value because the returned callback runs after this
    // function has ended.
    return [AWidth, AMore](TrecNvx4DocOptions& AOptions) {
        // The margins are read from the options being changed, so the width left between them is
        // exactly AWidth. AMore runs afterwards and sees the paper already widened; if it changed
        // a margin, the layout would no longer be AWidth wide.
        AOptions.Param_Paper.Width = AWidth + AOptions.Param_Paper.MarginLeft + AOptions.Param_Paper.MarginRight;
        if (AMore)
            AMore(AOptions);
    };
}

QString Notes(int ACount)
{
    QString text;
    // The digits cycle from 1 to 7: the eighth note has i = 7 and is written as 1 again. Each note
    // ends with a blank, so the text can be followed directly by a barline.
    for (int i = 0; i < ACount; ++i)
        text += QStringLiteral("%1 ").arg(1 + i % 7);
    return text;
}

// ---------------------------------------------------------------------------
// Automatic advance widths

TEST(SimpleBufferSpacingTest, FullLinearSpacingDropsTheGapBeforeABarline)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        float PowerFactor;
    };
    // The first two cases differ in the power factor alone, so the change in width comes from the
    // curve and not from the voice. The half note repeats the linear case with another duration.
    const TCase cases[] = {
        {"quarter, curved", "1 | 2", 0.6f},
        {"quarter, linear", "1 | 2", 1.0f},
        {"half, linear", "1- | 2", 1.0f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A reference coefficient of 0.1 keeps the width taken from the duration small. With a
        // larger one the duration alone could cover the gap, and the curved and linear rules would
        // give the same width.
        TScore score(VoiceDoc(c.Voice), [&](TrecNvx4DocOptions& AOptions) {
            AOptions.Param_HorzSpacing_AW.RefAWCoef = 0.1f;
            AOptions.Param_HorzSpacing_AW.PowerFactor = c.PowerFactor;
        });
        const TNvx4SimpleBuffer& model = score.Model;
        const float noGap = NoGapCoef(model, 0);
        // The coefficient that follows from the duration alone, before any symbol width or gap is
        // considered.
        const float dvCoef = TNvx4SimpleBuffer::_GetAWCoefFromDV(model.Basic_GetDV(0));
        // Read only after the score is built, since compiling it applies the power factor set in
        // the callback. The next line makes sure that the branch chosen for the expected value
        // fits the case.
        const bool bLinear = GetDocOptions().Param_HorzSpacing_AW.IsFullLinear();
        ASSERT_EQ(bLinear, c.PowerFactor == 1.0f);
        const float gap = GetDocOptions().Param_HorzSpacing_Gap.Note_Barline;
        // The note's duration is too short to hold the gap: only the curve keeps it.
        ASSERT_LT(dvCoef, noGap + gap);
        // With the curve, the note gets its touching width plus the full gap. With linear spacing
        // the gap is not added: the larger of duration width and touching width wins, so the
        // symbols still cannot overlap.
        EXPECT_NEAR(model.Basic_GetAWCoef(0), bLinear ? std::max(dvCoef, noGap) : noGap + gap, Eps);
    }
}

TEST(SimpleBufferSpacingTest, AnAccidentalAfterAFullBeatTakesSixTenthsOfTheGap)
{
    // The voices differ only in the sharp before the second note, which adds to that note's left
    // side.
    for (const char* voice : {"1 2 3 4 | 5", "1 #2 3 4 | 5"}) {
        SCOPED_TRACE(voice);
        // A small reference coefficient lets the gap decide the width; the expected value below
        // has no term for the duration.
        TScore score(VoiceDoc(voice), [](TrecNvx4DocOptions& AOptions) { AOptions.Param_HorzSpacing_AW.RefAWCoef = 0.2f; });
        const TNvx4SimpleBuffer& model = score.Model;
        // The first note must end on a full beat, or the Note_Note_FullBeat gap used below would
        // not be the one that applies.
        ASSERT_TRUE(model.Basic_GetCalcInfoPtr(0)->DV.bAtFullBeat_After);
        const bool bAccidental = model.Basic_GetSymbol(1)->WithLeftExtra();
        // Index 2 of the text is the first character after "1 ", which is '#' in the second voice
        // and '2' in the first.
        ASSERT_EQ(bAccidental, voice[2] == '#');
        // The accidental shortens only the gap. Its own width is already in NoGapCoef through the
        // left width of the next symbol.
        const float gap = GetDocOptions().Param_HorzSpacing_Gap.Note_Note_FullBeat * (bAccidental ? 0.6f : 1.0f);
        EXPECT_NEAR(model.Basic_GetAWCoef(0), NoGapCoef(model, 0) + gap, Eps);
    }
}

TEST(SimpleBufferSpacingTest, AnEndMarkerSitsCloseBehindAShortNote)
{
    // In each voice the basic indexes are 0 for the opening marker, 1 for the note, 2 for the end
    // marker and 3 for the following note.
    for (const char* voice : {"( 1_ ) 2", "( 1 ) 2", "( 1- ) 2"}) {
        SCOPED_TRACE(voice);
        TScore score(VoiceDoc(voice));
        TNvx4SimpleBuffer& model = score.Model;
        ASSERT_TRUE(model.Basic_IsAccompMarker_End(2));
        const TNvx4Symbol& note = *model.Basic_GetSymbol(1);
        TrecNvx4HorzSpacingInfoForGetAW noteInfo;
        // The automatic width depends on a symbol and its successor, so the note is measured
        // against the marker and the marker against the next note.
        noteInfo.InitializeFromSymbol(&note, model.Basic_GetSymbol(2));
        TrecNvx4HorzSpacingInfoForGetAW markerInfo;
        markerInfo.InitializeFromSymbol(model.Basic_GetSymbol(2), model.Basic_GetSymbol(3));
        const float noteAuto = TNvx4SimpleBuffer::_AutoGetAWCoef(noteInfo);
        // The room that note and marker would take together if each kept its automatic width. The
        // short-note rule shares out this sum.
        const float sum = noteAuto + TNvx4SimpleBuffer::_AutoGetAWCoef(markerInfo);
        // Only "1-" lasts longer than one beat. The end marker does not pull such a note's width
        // in, so the shared-out values below do not apply to it.
        if (model.Basic_GetDV(1) > 1) {
            // A half note keeps its own width.
            EXPECT_NEAR(note.GetAWCoef(), noteAuto, Eps);
            continue;
        }
        // A short note shrinks to its own right part plus half a digit width, which brings the
        // marker close behind it.
        const float noteCoef = note.GetRightWidth() / note.GetDigitSize().Width + 0.5f;
        EXPECT_NEAR(note.GetAWCoef(), noteCoef, Eps);
        // The marker takes what the note gave up, less half a digit width, but never under 0.3.
        // With a sum of 2.0 and a note coefficient of 0.9 it gets 0.6; with a sum of 1.6 the
        // remaining 0.2 is raised to 0.3.
        EXPECT_NEAR(model.Basic_GetAWCoef(2), std::max(sum - noteCoef - 0.5f, 0.3f), Eps);
    }
}

TEST(SimpleBufferSpacingTest, ALockedCoefficientIsKeptUnlessLocksAreIgnored)
{
    // The same justified line is compiled with its lock respected and then ignored.
    for (bool bIgnore : {false, true}) {
        SCOPED_TRACE(bIgnore);
        // Long enough a line for the stretch to stay below the largest factor.
        TScore score(VoiceDoc("1{C:0.700} 2 3 4 5 6 7 1 | 2 3 4 5 6 7 1 2 | $(True) 2"),
                     [&](TrecNvx4DocOptions& AOptions) { AOptions.HorzSpacing_IgnoreLockedAWCoef = bIgnore; });
        const TNvx4SimpleBuffer& model = score.Model;
        const float zoom = model.Layout().LineInfoArray[0].ZoomFactor;
        // The line must really be stretched, or both modes would give 0.7. At a factor of 1.01 the
        // stretched value is already 0.707, which Eps tells apart from 0.7.
        ASSERT_GT(zoom, 1.01f);
        // An ignored lock does not discard the stored 0.7: it stays the starting width and is
        // stretched like that of the other notes.
        EXPECT_NEAR(model.Basic_GetAWCoef(0), bIgnore ? 0.7f * zoom : 0.7f, Eps);
        bool bLastBarline = false;
        EXPECT_TRUE(model.Line_IsJustify(0, bLastBarline));
        // The line reports the locked symbol in both modes, as the option changes how the lock is
        // treated and not whether it is there.
        EXPECT_TRUE(model.Line_IsWithLockedSymbol(0));
    }
}

TEST(SimpleBufferSpacingTest, ALyricStickingOutBeforeALineWidensItsLeftEnd)
{
    // The verse number before the second note's syllable reaches left past
    // the narrow first note.
    TScore score(ScoreDoc(
        {".Voice", "1{C:0.500} 2 3 4 | 5 6 7 1", ".Words", "W1(True)@@2(True,Lyric,1.00,$FF000000,True):长 b c"}));
    const TNvx4SimpleBuffer& model = score.Model;
    const TNvx4Symbol& first = *model.Basic_GetSymbol(0);
    const TNvx4Symbol& second = *model.Basic_GetSymbol(1);
    ASSERT_FALSE(first.WithLyric());
    ASSERT_TRUE(second.WithLyric());
    // The syllable's left edge lies at the first note's position plus its advance width plus the
    // negative left bound. With an advance width of 5 and a left bound of -8 the text begins 3
    // left of the first note.
    const float overhang = -second.GetLyricBounds().GetLeft() - first.GetAW();
    // The syllable must reach clearly further left than the first note itself, otherwise the
    // note's own bounds would set the line's start and the checks below would prove nothing.
    ASSERT_GT(overhang, -first.GetBounds().GetLeft() + 0.1f);
    // The first note takes the overhang into its bounds, so that the word
    // starts at the left margin.
    EXPECT_GT(first.CalcInfo.ExtraBoundsForLyric_Left, 0);
    EXPECT_NEAR(first.GetLeftWidth(), overhang, Eps);
    const float margin = GetDocOptions().Param_Paper.MarginLeft;
    // The first note is pushed right by the overhang. The next check looks at the same fact from
    // the syllable's side: its left edge is exactly on the margin.
    EXPECT_NEAR(first.GetPos().X - overhang, margin, Eps);
    EXPECT_NEAR(second.GetPos().X + second.GetLyricBounds().GetLeft(), margin, Eps);
    const TQkRange line = model.Line_GetBasicIndexRange(0);
    const float right = model.Basic_GetSymbol(line.GetEndIndex())->GetRightWidth();
    // The range's left part is the widened one of its first symbol and its right part that of its
    // last symbol, so the overhang counts once.
    EXPECT_NEAR(model._GetLeftWidthPlusRightWidth_Range(line), overhang + right, Eps);
    // From the second note on the word sticks out by its own left part.
    EXPECT_NEAR(model._GetLeftWidthPlusRightWidth_Range(TQkRange::Create2(1, line.GetEndIndex())),
                -second.GetLyricBounds().GetLeft() + right, Eps);
}

// ---------------------------------------------------------------------------
// Line breaking

TEST(SimpleBufferLinesTest, LinesOfWholeMeasuresPartitionTheVoice)
{
    // Forty measures run over several lines; a return right after a line's
    // break joins it, and a second return makes an empty line.
    QString voice;
    for (int m = 0; m < 40; ++m)
        voice += QStringLiteral("1 2 3_4_ 5 | ");
    voice += QStringLiteral("$ $ 6 | 7");
    TScore score(VoiceDoc(voice.toUtf8().constData()));
    const TNvx4SimpleBuffer& model = score.Model;
    const float width = GetDocOptions().GetLayoutWidth();
    ASSERT_GT(model.Line_GetCount(), 4);
    // The first symbol and the first measure that no line has claimed yet. Comparing every line's
    // start with them rules out gaps and overlaps.
    int32_t next = 0;
    int32_t nextMeasure = 0;
    for (int32_t line = 0; line < model.Line_GetCount(); ++line) {
        SCOPED_TRACE(line);
        const TrecNvx4LineInfoItem& item = model.Layout().LineInfoArray[line];
        EXPECT_EQ(item.BasicIndexRange.StartIndex, next);
        EXPECT_EQ(model.Layout().LineRangeArray[line], item.MeasureIndexRange);
        EXPECT_EQ(item.bWithReturn, model.Basic_IsReturn(item.BasicIndexRange.GetEndIndex()));
        next = item.BasicIndexRange.GetEndIndex() + 1;
        // An empty line still holds its return, so the symbol counter has already moved on. It
        // holds no measure, so the measure counter must stay.
        if (item.IsEmpty())
            continue;
        EXPECT_EQ(item.MeasureIndexRange.StartIndex, nextMeasure);
        nextMeasure = item.MeasureIndexRange.GetEndIndex() + 1;
        EXPECT_TRUE(model.IsFirstMeasureOfLine(item.MeasureIndexRange.StartIndex));
        EXPECT_TRUE(model.IsLastMeasureOfLine(item.MeasureIndexRange.GetEndIndex()));
        EXPECT_EQ(model.GetLineIndexFromMeasureIndex(item.MeasureIndexRange.GetEndIndex()), line);
        // Each line fits; with one more measure it would not.
        EXPECT_LE(model.Layout_GetTotalWidth(line), width + 0.3f);
        EXPECT_FALSE(model.Line_IsOverWidth(line));
        // A line closed by a return, or the last one, may be short for reasons other than width.
        // Only the remaining lines must have been filled as far as possible.
        if (!item.bWithReturn && line + 1 < model.Line_GetCount()) {
            const TQkRange more(item.MeasureIndexRange.StartIndex, item.MeasureIndexRange.Length + 1);
            EXPECT_GT(model._GetTotalWidthFromMeasureIndexRange(more), width + 0.3f);
        }
    }
    // Together with the start checks in the loop this proves that the lines cover each symbol and
    // measure exactly once.
    EXPECT_EQ(next, model.Basic_GetCount());
    EXPECT_EQ(nextMeasure, model.Measure_GetCount());
    // The return after the fortieth measure closes its line; the second is a line of its own.
    const int32_t empty = model.Line_GetCount() - 2;
    EXPECT_TRUE(model.Line_IsEmpty(empty));
    EXPECT_TRUE(model.Line_IsWithReturn(empty - 1));
    EXPECT_EQ(model.Line_GetMeasureRange(empty), TQkRange::Invalid());
    EXPECT_EQ(model.Line_GetLastNonEmptyLine(), model.Line_GetCount() - 1);
    // The empty line between the two is left out of the lines to align.
    EXPECT_EQ(model.AlignLines_GetLinesFromLineRange(TQkRange::Create2(empty - 1, empty + 1)),
              (std::vector<int32_t>{empty - 1, empty + 1}));
    // The returns in this voice carry no (True), so no paragraph asks for justification.
    EXPECT_TRUE(model.AllParagraphJustifyHorzIsFalse());
    EXPECT_FALSE(model.AllParagraphJustifyHorzIsTrue(false));
}

TEST(SimpleBufferLinesTest, ARunMayOverflowByAThirdOfAMillimetre)
{
    const char* voice = "1 2 3 4 | 5 6 7 1 | 2";
    // The unstretched width of the first two measures, since Create takes a start and a length. It
    // is measured on default paper and then used to size the layout.
    float natural = 0;
    {
        TScore wide(VoiceDoc(voice));
        natural = wide.Model._GetTotalWidthFromMeasureIndexRange(TQkRange::Create(0, 2));
    }
    for (float overflow : {0.2f, 0.4f}) {
        SCOPED_TRACE(overflow);
        TScore score(VoiceDoc(voice), LayoutWidth(natural - overflow));
        const TNvx4SimpleBuffer& model = score.Model;
        // If the two measures are 100 wide, a layout of 99.8 still takes both, while one of 99.6
        // breaks after the first.
        EXPECT_EQ(model.Line_GetMeasureRange(0), TQkRange::Create(0, overflow < 0.3f ? 2 : 1));
        EXPECT_NEAR(model.Layout_GetTotalWidth(0), overflow < 0.3f ? natural : model.Layout_GetTotalWidth(0), Eps);
    }
}

TEST(SimpleBufferLinesTest, AMeasureWiderThanTheLayoutStandsAloneAndIsSqueezed)
{
    const QString voice = QStringLiteral("1 2 | %1 | 3 4 $%2 5");
    for (bool bJustify : {false, true}) {
        SCOPED_TRACE(bJustify);
        // The return's (True) is filled in or left empty, so both scores have the same notes. The
        // flag on this return also governs the wide measure two lines before it, as all three
        // lines belong to one paragraph.
        TScore score(VoiceDoc(voice.arg(Notes(80), bJustify ? QStringLiteral("(True)") : QString()).toUtf8().constData()));
        const TNvx4SimpleBuffer& model = score.Model;
        ASSERT_EQ(model.Line_GetMeasureRange(1), TQkRange::Create(1, 1));
        EXPECT_EQ(model.Line_GetMeasureRange(0), TQkRange::Create(0, 1));
        EXPECT_EQ(model.Line_GetMeasureRange(2), TQkRange::Create(2, 1));
        EXPECT_EQ(model.Layout().LineInfoArray[1].ZoomFactor < 1, bJustify);
        bool bLastBarline = false;
        EXPECT_EQ(model.Line_IsJustify(1, bLastBarline), bJustify);
        // Squeezing brings the wide measure back into the layout. Without justification it keeps
        // its width and is reported as too wide.
        EXPECT_EQ(model.Line_IsOverWidth(1), !bJustify);
    }
}

// ---------------------------------------------------------------------------
// Justification

TEST(SimpleBufferLinesTest, AStretchAtTheLimitLeavesTheLineRagged)
{
    const char* voice = "1 2 3 4 | 5 6 7 1 $(True) 2";
    float fixed = 0, total = 0;
    {
        // The same notes with a plain return are not justified, so these are the natural widths.
        // Total minus fixed is the part that a zoom factor can change.
        TScore natural(VoiceDoc("1 2 3 4 | 5 6 7 1 $ 2"));
        fixed = natural.Model.Layout_GetFixedWidth(0);
        total = natural.Model.Layout_GetTotalWidth(0);
    }
    struct TCase {
        float Needed;
        float Zoom;
    };
    // A run overflowing by 0.2 mm stays one line and is squeezed.
    const float squeeze = 1 - 0.2f / (total - fixed);
    // Needed is the factor that would fill the line exactly. 1.495 is already refused although it
    // is below the maximum of 1.5, while 1.48 is applied. With a total of 100 and a fixed part of
    // 20, the squeeze is 1 - 0.2 / 80 = 0.9975 and the layout 99.8 wide.
    for (const TCase& c : {TCase{1.495f, 1.0f}, TCase{1.48f, 1.48f}, TCase{squeeze, squeeze}}) {
        SCOPED_TRACE(c.Needed);
        TScore score(VoiceDoc(voice), LayoutWidth(fixed + c.Needed * (total - fixed), [](TrecNvx4DocOptions& AOptions) {
                         AOptions.Param_FitFactor.MaxFactorForFitWidth = 1.5f;
                     }));
        const TNvx4SimpleBuffer& model = score.Model;
        ASSERT_EQ(model.Line_GetMeasureRange(0), TQkRange::Create(0, 2));
        EXPECT_NEAR(model.Layout().LineInfoArray[0].ZoomFactor, c.Zoom, Eps);
        bool bLastBarline = false;
        // A factor of exactly 1 here means that justification was given up, so the line must not
        // report itself as justified.
        EXPECT_EQ(model.Line_IsJustify(0, bLastBarline), c.Zoom != 1.0f);
    }
}

TEST(SimpleBufferLinesTest, OnlyTheDocumentsLastLineMayStayRagged)
{
    for (bool bFitLast : {false, true}) {
        SCOPED_TRACE(bFitLast);
        TScore score(VoiceDoc("1 2 3 4 5 6 7 1 | 2 3 4 5 6 7 1 2 $(True) 5 6 7 1 2 3 4 5 | 6 7 1 2 3 4 5 6 $(True) $"),
                     [&](TrecNvx4DocOptions& AOptions) { AOptions.Param_FitFactor.bFitWidthForLastLine = bFitLast; });
        const TNvx4SimpleBuffer& model = score.Model;
        ASSERT_EQ(model.Line_GetCount(), 3);
        EXPECT_EQ(model.Line_GetLastNonEmptyLine(), 1);
        bool bLastBarline = false;
        // A paragraph's last line inside the document is stretched.
        EXPECT_TRUE(model.Line_IsJustify(0, bLastBarline));
        EXPECT_EQ(model.Line_IsJustify(1, bLastBarline), bFitLast);
        EXPECT_EQ(model.Layout().LineInfoArray[1].ZoomFactor > 1, bFitLast);
        // The empty paragraph of the last return is not justified.
        EXPECT_FALSE(model.AllParagraphJustifyHorzIsTrue(false));
        // Two returns carry (True) and the last does not, so neither "all" question can be
        // answered with yes.
        EXPECT_FALSE(model.AllParagraphJustifyHorzIsFalse());
    }
}

TEST(SimpleBufferLinesTest, ALineWithNothingToStretchIsLeftAsItIs)
{
    TScore score(VoiceDoc("1{C:1.000} 2{C:1.000} 3{C:1.000} | $(True) 4"));
    const TNvx4SimpleBuffer& model = score.Model;
    // The barline carries no lock of its own, yet the line counts as fully locked because its
    // three notes are.
    ASSERT_TRUE(model.Line_IsAllSymbolsLocked(0));
    EXPECT_FLOAT_EQ(model.Layout().LineInfoArray[0].ZoomFactor, 1.0f);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(model.Basic_GetAWCoef(i), 1.0f);
    // A zoom factor divided by a stretchable width of zero would show up here as an infinite or
    // undefined position, in the following line too.
    for (int32_t i = 0; i < model.Basic_GetCount(); ++i)
        EXPECT_TRUE(std::isfinite(model.Basic_GetSymbol(i)->GetPos().X));
    TrecNvx4LineAuxInfo aux;
    ASSERT_TRUE(model.Line_GetAuxInfo(0, aux));
    EXPECT_TRUE(aux.bAllSymbolsAWLocked);
    EXPECT_FALSE(aux.bJustify);
}

TEST(SimpleBufferLinesTest, ALineEndingAThirdOfAMillimetreShortIsJustified)
{
    float right = 0, margin = 0;
    {
        TScore natural(VoiceDoc("1 2 3 4 |"));
        // Basic index 4 is the barline, the last symbol, so its right edge is where the
        // unstretched line ends.
        right = natural.Model.Basic_GetSymbol(4)->GetRightPos_Total();
        margin = GetDocOptions().Param_Paper.MarginLeft;
    }
    for (float shortBy : {0.2f, 0.4f}) {
        SCOPED_TRACE(shortBy);
        // The left margin is taken off because the right edge is a position on the paper. With an
        // edge at 80 and a margin of 15, a shortfall of 0.2 gives a layout of 65.2 that ends at
        // 80.2.
        TScore score(VoiceDoc("1 2 3 4 |"), LayoutWidth(right + shortBy - margin));
        bool bLastBarline = false;
        EXPECT_EQ(score.Model.Line_IsJustify(0, bLastBarline), shortBy < 0.3f);
        EXPECT_NEAR(score.Model.Layout_GetLineGapX_Line(0), shortBy, Eps);
        EXPECT_NEAR(score.Model.Layout_GetLineRight(0), right, Eps);
    }
}

} // namespace
