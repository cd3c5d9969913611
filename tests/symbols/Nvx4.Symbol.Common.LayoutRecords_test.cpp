/*
 * Checks the plain records that describe a measure, a line, a system of lines and the bar numbers,
 * with no symbol created. The tests fill a record by hand, call its query or reset methods and
 * compare the answers with values worked out from the same inputs. Measures are judged by
 * comparing their length in quarter notes with their meter, and systems by mapping part numbers to
 * line numbers. The line test also reads and changes the document options, so it alone opens a
 * TDrawingGlobalsScope.
 */
#include "Nvx4.Symbol.Common.h"

#include "DrawingGlobalsScope.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ADVSum is counted in quarter notes, so a full 3/8 holds 3 * 4 / 8 = 1.5. AMetersSystem lists the
// meters found in the parts of the same system and may stay empty.
TrecNvx4MeasureInfoItem Measure(TrecNvx4Meter AMeter, float ADVSum, TNvx4MeterArray AMetersSystem = {})
{
    TrecNvx4MeasureInfoItem m;
    // Has to come before the assignments: it puts Meter_Final back to 0/0 and DVSum to 0.
    m.SetToDefault();
    m.Meter_Final = AMeter;
    m.DVSum = ADVSum;
    m.Meters_System = std::move(AMetersSystem);
    return m;
}

// Turns a meter into text, {3, 8} into "3/8", so that the table can hold plain literals and a
// failed comparison prints readably.
std::string MeterText(const TrecNvx4Meter& AMeter)
{
    return std::to_string(AMeter.FenZi) + "/" + std::to_string(AMeter.FenMu);
}

} // namespace

TEST(MeasureInfoItem, FullnessErrorTypeAndTheMeterOfTheRealLength)
{
    // A NewMeter of "0/0" means that no meter is proposed. In these rows a wrong sum of whole
    // quarters gives detError, or detMaybe when another part has the fitting meter, while a sum
    // with half a quarter left over gives detBigError. 2.5 quarters in 6/8 are five eighths, hence
    // "5/8"; 3 quarters in 2/2 make one and a half halves, so the proposal changes to "3/4".
    const struct {
        const char* Name;
        TrecNvx4MeasureInfoItem Item;
        bool bFull;
        TNvx4DVErrorType Error;
        const char* NewMeter;
    } cases[] = {
        {"3/8 full", Measure({3, 8}, 1.5f), true, detFine, "0/0"},
        {"3/8 holding a quarter", Measure({3, 8}, 1.0f), false, detError, "2/8"},
        {"6/8 holding two and a half quarters", Measure({6, 8}, 2.5f), false, detBigError, "5/8"},
        {"4/4 holding 3.5", Measure({4, 4}, 3.5f), false, detBigError, "0/0"},
        {"4/4 holding 3", Measure({4, 4}, 3.0f), false, detError, "3/4"},
        {"4/4 holding 3, another part in 3/4", Measure({4, 4}, 3.0f, {{4, 4}, {3, 4}}), false, detMaybe, "3/4"},
        {"4/4 holding 4.005", Measure({4, 4}, 4.005f), true, detFine, "0/0"},
        {"4/4 holding 8 quarters", Measure({4, 4}, 8.0f), false, detError, "0/0"},
        {"2/2 holding 3", Measure({2, 2}, 3.0f), false, detError, "3/4"},
        {"empty measure", Measure({4, 4}, 0), true, detFine, "0/0"},
        {"free meter", Measure({0, 4}, 2.5f), true, detFine, "0/0"},
        {"invalid meter", Measure({4, 0}, 0), false, detFine, "0/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Item.bDVSumIsFull(), c.bFull);
        // bWithDVError follows the fullness and not the error type: the invalid meter 4/0 is not
        // full, yet its type is detFine.
        EXPECT_EQ(c.Item.bWithDVError(true), !c.bFull);
        EXPECT_EQ(c.Item.GetErrorType(false), c.Error);
        EXPECT_EQ(c.Item.GetErrorType(true), c.Error);
        EXPECT_EQ(MeterText(c.Item.GetNewMeterFromRealDV()), c.NewMeter);
    }
}

TEST(MeasureInfoItem, SetToDefaultKeepsTheRepeatMarks)
{
    // The fields get values other than their defaults first, otherwise the reset could not be
    // seen.
    TrecNvx4MeasureInfoItem m = Measure({3, 4}, 2);
    m.BasicIndexRange = TQkRange::Create(3, 4);
    m.SongInfo.PartIndex = 2;
    m.ErrorType = detBigError;
    m.RepeatInfo.Types.set(agitoRepeat_DC);
    m.SetToDefault();
    EXPECT_EQ(m.BasicIndexRange, TQkRange::Invalid());
    EXPECT_EQ(m.Meter_Final, (TrecNvx4Meter{0, 0}));
    EXPECT_EQ(m.Meterrr, (TrecNvx4Meter{0, 0}));
    EXPECT_FLOAT_EQ(m.DVSum, 0);
    EXPECT_EQ(m.ErrorType, detFine);
    EXPECT_EQ(m.SongInfo.PartIndex, 0);
    // The repeat marks survive the reset, so code that reuses a record has to clear them itself.
    EXPECT_TRUE(m.RepeatInfo.Types.test(agitoRepeat_DC));
}

TEST(LineInfoItem, RangesAndHeightsFromTheDocumentOptions)
{
    TDrawingGlobalsScope globals;
    TrecNvx4LineInfoItem line;
    line.SetToDefault();
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_EQ(line.LyricVerseBufferIndex_RelocatedCompoundVerse_CompoundToSplit, -1);
    EXPECT_FLOAT_EQ(line.ZoomFactor, 1.0f);
    EXPECT_EQ(line.GetBasicIndexRangeExcludeReturn(), TQkRange::Invalid());

    // Create takes a start and a length, so this is 10..15. With a return at the end of the line
    // its last index drops out, which leaves 10..14, a length of 5.
    line.BasicIndexRange = TQkRange::Create(10, 6);
    line.MeasureIndexRange = TQkRange::Create(2, 2);
    EXPECT_EQ(line.GetBasicIndexRangeExcludeReturn(), TQkRange::Create(10, 6));
    line.bWithReturn = true;
    EXPECT_EQ(line.GetBasicIndexRangeExcludeReturn(), TQkRange::Create(10, 5));

    line.BaselineY = 50;
    TrecNvx4DocOptions& options = GetDocOptions();
    options.BarlineHeightCoef_Top = 1.5f;
    options.BarlineHeightCoef_Bottom = 0.25f;
    const float digit = GetNormalDigitSize().Height;
    // With a digit height of 0 the three checks below would hold for any coefficient.
    ASSERT_GT(digit, 0);
    // The coefficients count in digit heights and y grows downwards, so the top is subtracted from
    // the baseline and the bottom added to it.
    EXPECT_FLOAT_EQ(line.GetBarlineTop(), 50 - 1.5f * digit);
    EXPECT_FLOAT_EQ(line.GetBarlineBottom(), 50 + 0.25f * digit);
    EXPECT_FLOAT_EQ(line.GetDigitMiddle(), 50 - 0.5f * digit);

    line.VertOffset_FirstLyricLine = 7;
    EXPECT_FLOAT_EQ(line.GetLyricOffsetY(0), 7);
    // Verses count from 0: the third one lies two line spacings below the first.
    EXPECT_FLOAT_EQ(line.GetLyricOffsetY(2), 7 + 2 * options.GetLyricTextLineTotalSpacing());

    line.Bounds.Layout = TGPRectF(0, -12, 100, 30);
    EXPECT_FLOAT_EQ(line.GetBoundsTop(), -12);
    // The layout box is given as x, y, width and height, so its bottom is -12 + 30 = 18; the
    // BaselineY of 50 is not added.
    EXPECT_FLOAT_EQ(line.GetBoundsBottom(), 18);
}

TEST(SystemLineInfoItem, PartsAndLines)
{
    TrecNvx4SystemLineInfoItem system;
    EXPECT_TRUE(system.IsSinglePart());
    EXPECT_EQ(system.GetMeterForLastMeasure(), (TrecNvx4Meter{0, 0}));
    system.NonEmptyLineArray = {4, 6, 7};
    system.MeasureMeterArray = {{4, 4}, {3, 4}};
    EXPECT_EQ(system.GetPartsCount(), 3);
    EXPECT_TRUE(system.IsMultiParts());
    EXPECT_FALSE(system.IsSinglePart());
    EXPECT_EQ(system.GetLineIndex(0), 4);
    EXPECT_EQ(system.GetLineIndex(3), -1);
    EXPECT_EQ(system.GetLineIndex(-1), -1);
    EXPECT_EQ(system.GetPartIndex(6), 1);
    EXPECT_EQ(system.GetPartIndex(5), -1);
    EXPECT_EQ(system.GetMeterForLastMeasure(), (TrecNvx4Meter{3, 4}));

    const struct {
        TQkRange Parts;
        TQkRange Lines;
    } ranges[] = {
        {TQkRange::Create(1, 2), TQkRange::Create2(6, 7)},
        {TQkRange::Create(0, 1), TQkRange::Create(4, 1)},
        {TQkRange::Create(1, 0), TQkRange::Invalid()},
        {TQkRange::Invalid(), TQkRange::Invalid()},
        {TQkRange::Create(2, 2), TQkRange::Invalid()}, // a part the system does not have
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(::testing::Message() << r.Parts.StartIndex << "+" << r.Parts.Length);
        EXPECT_EQ(system.GetLineRangeFromPartRange(r.Parts), r.Lines);
    }
}

TEST(BarNumberRecords, Defaults)
{
    // Both records start with values that differ from the defaults, so a field the reset left out
    // would show.
    TrecNvx4BarNumberMode mode{true, 1, 9};
    mode.SetToDefault();
    EXPECT_FALSE(mode.bEveryLine);
    EXPECT_EQ(mode.EveryCount, 5);
    EXPECT_EQ(mode.Start, 1);
    TrecNvx4BarNumberStyle style{0, 0, true, 0, 0};
    style.SetToDefault();
    EXPECT_FLOAT_EQ(style.PosYCoef, -2.0f);
    EXPECT_FLOAT_EQ(style.ScaleXY, 1.0f);
    EXPECT_FALSE(style.bOcupy);
    EXPECT_EQ(style.FrameType, 1);
    EXPECT_EQ(style.DigitCount, 2);
}
