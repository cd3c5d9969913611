/*
 * Checks the small records the score buffer works with: how they reset, and the values they derive
 * from their fields. Records are filled by hand, without compiling a score, and where a reset is
 * tested, fields are first given other values so that a field left out would show. Unset indices
 * and ranges are -1 or invalid, and that is what the derived values fall back to. The numeric
 * cases cover cutting ties, the line ranges of braces and the ends of their barlines.
 */
#include "Nvx4.Buffer.SimpleBuffer.Records.h"

#include "DrawingGlobalsScope.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Symbol.AttachBrace.h"

#include <gtest/gtest.h>

namespace {

TEST(SimpleBufferRecordsTest, TieCutAtANote)
{
    struct TCase {
        int32_t Cut;
        TQkRange First;
        TQkRange Second;
    };
    // A tie over notes 10..12 going on at 20..21 after a line break.
    const TCase cases[] = {
        {11, TQkRange::Create2(10, 11), TQkRange::Invalid()},
        {20, TQkRange::Create2(10, 12), TQkRange::Create2(20, 20)},
        {9, TQkRange::Invalid(), TQkRange::Invalid()},
        // Between the halves: nothing to cut.
        {15, TQkRange::Create2(10, 12), TQkRange::Create2(20, 21)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Cut);
        // Built anew for each row, because the cut changes the tie in place.
        TrecNvx5TieArcInfoForMultiParts tie{TQkRange::Create2(10, 12), TQkRange::Create2(20, 21)};
        tie.ModifyByMaxValue(c.Cut);
        EXPECT_EQ(tie.BasicIndexRange1, c.First);
        EXPECT_EQ(tie.BasicIndexRange2, c.Second);
    }

    // A tie within one line is cut alone and keeps its empty second half.
    TrecNvx5TieArcInfoForMultiParts single{TQkRange::Create2(4, 6), TQkRange::Create(7, 0)};
    // The empty half starts at 7, behind the cut, and yet is not turned into an invalid range as a
    // real second half would be.
    single.ModifyByMaxValue(5);
    EXPECT_EQ(single.BasicIndexRange1, TQkRange::Create2(4, 5));
    EXPECT_EQ(single.BasicIndexRange2, TQkRange::Create(7, 0));
    EXPECT_EQ(single.GetFirstNote(), 4);
    EXPECT_EQ(single.GetLine1EndNote(), 5);
    // The tie begins at 4, so a cut at 3 leaves nothing and both note queries answer -1.
    single.ModifyByMaxValue(3);
    EXPECT_TRUE(single.IsInvalid());
    EXPECT_EQ(single.GetFirstNote(), -1);
    EXPECT_EQ(single.GetLine1EndNote(), -1);
    // Without a first half nothing changes.
    single.BasicIndexRange2 = TQkRange::Create2(8, 9);
    // The cut at 8 would shorten 8..9 to 8..8 if the second half were looked at on its own.
    single.ModifyByMaxValue(8);
    EXPECT_EQ(single.BasicIndexRange2, TQkRange::Create2(8, 9));
}

TEST(SimpleBufferRecordsTest, BraceLinesAndPositions)
{
    TrecNvx5BraceLineInfo lines;
    lines.LineArray_Bracket = {3, 4};
    lines.LineArray_ExtraLine = {1, 2};
    EXPECT_EQ(lines.GetLineRange_Bracket(), TQkRange::Create2(3, 4));
    EXPECT_EQ(lines.GetLineRange_Extraline(), TQkRange::Create2(1, 2));
    EXPECT_EQ(lines.GetLineRange_Total(), TQkRange::Create2(1, 4));
    EXPECT_EQ(lines.GetLine_FirstPart(), 1);
    EXPECT_EQ(lines.GetLine_LastPart(), 4);
    EXPECT_EQ(lines.GetPartsCount_Total(), 4);
    EXPECT_TRUE(lines.IsSystemBrace());

    // Only an extra line: no system brace, the total is the extra line's.
    lines.LineArray_Bracket.clear();
    EXPECT_FALSE(lines.IsSystemBrace());
    EXPECT_EQ(lines.GetLineRange_Total(), TQkRange::Create2(1, 2));
    lines.SetToDefault();
    EXPECT_FALSE(lines.GetLineRange_Total().IsValid());
    EXPECT_EQ(lines.GetLine_FirstPart(), -1);
    EXPECT_EQ(lines.GetLine_LastPart(), -1);
    EXPECT_EQ(lines.GetPartsCount_Total(), 0);

    TrecNvx4BracePosInfo pos{10, 40, 5, 7, {1, 2}};
    // The extra line reaches from the top at 10 over its length of 5 down to 15. The total length
    // is 40 - 10 = 30 and includes it.
    EXPECT_FLOAT_EQ(pos.GetExtraLineBottom(), 15);
    EXPECT_FLOAT_EQ(pos.GetTotalLength(), 30);
    pos.SetToDefault();
    EXPECT_EQ(pos.FirstBasicIndex, -1);
    EXPECT_FLOAT_EQ(pos.GetTotalLength(), 0);
}

TEST(SimpleBufferRecordsTest, SongStartsWithNothingSet)
{
    // Each range starts out valid, so one that the reset forgets is caught by the loop.
    TrecNvx4SectionInfoItem song{TQkRange::Create(0, 3), TQkRange::Create(0, 1), TQkRange::Create(0, 1),
                                 TQkRange::Create(0, 1), TQkRange::Create(0, 1), {}};
    song.SetToDefault();
    for (const TQkRange& range : {song.BasicIndexRange, song.MeasureIndexRange, song.LineIndexRange,
                                  song.SystemMeasureIndexRange, song.SystemLineIndexRange})
        EXPECT_EQ(range, TQkRange::Invalid());
    EXPECT_FALSE(song.InitMeterAndKeyAndTempo_FromTitleBlock.MeterIsValid());
    EXPECT_FALSE(song.InitMeterAndKeyAndTempo_FromTitleBlock.KeyIsValid());
    EXPECT_FLOAT_EQ(song.InitMeterAndKeyAndTempo_FromTitleBlock.Tempo, 0);
}

TEST(SimpleBufferRecordsTest, InternalStatusClearsEverythingItCarries)
{
    TrecNvx4SimpleBufferInternalStatus status;
    // Create takes a start and a count, so this selects 2, 3 and 4. The caret is then behind the
    // last of them, at 5, and that place outlives the clearing.
    status.Selection.InitializeFromBasicIndexRange(TQkRange::Create(2, 3));
    status.Highlight.InitializeToAttach(4);
    status.ClipBoardData_StandardMode.BasicSymbolCount = 3;
    status.ClipBoardData_ExtendMode.Initialize(QStringLiteral("Text@@1:x"));
    status.ClipBoardData_PageMode.Initialize(QStringLiteral("Memo@1,1,1:x"));
    status.WithinSymbolEditStatusInfo.bEnable = true;
    status.WithinSymbolEditStatusInfo.BufferIndex_Branch = 4;
    EXPECT_FALSE(status.IsEmpty_SelectionAndHighlight());
    EXPECT_TRUE(status.WithinSymbolEditStatusInfo.IsBranch());
    EXPECT_FALSE(status.WithinSymbolEditStatusInfo.IsNote());

    status.ClearAll();
    // The selection collapses to its caret.
    EXPECT_TRUE(status.IsEmpty_SelectionAndHighlight());
    EXPECT_EQ(status.Selection.GetCaretRightPos(), 5);
    EXPECT_TRUE(status.ClipBoardData_StandardMode.IsEmpty());
    EXPECT_TRUE(status.ClipBoardData_ExtendMode.IsEmpty());
    EXPECT_TRUE(status.ClipBoardData_PageMode.ABCText.isEmpty());
    EXPECT_FALSE(status.WithinSymbolEditStatusInfo.Enabled());
    // The two positions have different resting values: 0 within a branch, but -1 within a note.
    EXPECT_EQ(status.WithinSymbolEditStatusInfo.WithinSymbolPos_Branch, 0);
    EXPECT_EQ(status.WithinSymbolEditStatusInfo.WithinSymbolPos_Note, -1);

    // Setting the index is enough to make it a note: the clearing above has switched editing off,
    // and IsNote does not ask for that.
    status.WithinSymbolEditStatusInfo.BufferIndex_NoteWithRighline = 2;
    EXPECT_TRUE(status.WithinSymbolEditStatusInfo.IsNote());
}

TEST(SimpleBufferRecordsTest, DrawOptionsNumberPagesAsTheHeaderOptionSays)
{
    TDrawingGlobalsScope globals;
    for (bool bEnable : {true, false}) {
        SCOPED_TRACE(bEnable);
        // Has to be set before SetToDefault, which takes the page number flag from this option.
        GetApplicationOptions().Page.HeadAndFoot.bEnable = bEnable;
        TrecNvx4DrawOptions options;
        // Switched on so that the reset has something to undo.
        options.bFillBkGnd = true;
        options.SetToDefault();
        EXPECT_EQ(options.bPageNumber, bEnable);
        EXPECT_FALSE(options.bFillBkGnd);
        EXPECT_FALSE(options.bNotFillWhite);
        EXPECT_FALSE(options.ABkGndImage);
    }
    TrecNvx4BufferPos pos;
    pos.BasicIndex = 3;
    pos.SetToDefault();
    EXPECT_EQ(pos.BasicIndex, -1);
    EXPECT_FLOAT_EQ(pos.PosAtPage.X, -1);
    EXPECT_FALSE(pos.ABCTextRange_Basic.IsValid());
}

} // namespace

TEST(SimpleBufferRecordsTest, BraceBasicInfoBarlineEnds)
{
    // Taken from the brace class, so the expected values follow if the gap changes.
    const float gap = TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(true);
    TrecNvx5BraceBasicInfo info;
    EXPECT_EQ(info.AttachTo, -1);
    info.BracketBounds = TGPRectF(0, 20, 2, 30);
    info.Top = 20;
    EXPECT_TRUE(info.IsSystemBrace());
    EXPECT_FALSE(info.HasExtraLine());
    EXPECT_FLOAT_EQ(info.GetBarlineTop(), 20 + gap);
    // The bracket starts at 20 and is 30 high, so it ends at 50, and the barline stops one gap
    // short of that.
    EXPECT_FLOAT_EQ(info.GetBarlineBottom(), 50 - gap);
    EXPECT_FLOAT_EQ(info.GetBracketTopBarlineTop(), 20 + gap);
    // With an extra line its top is the first barline's top.
    info.SymbolRec.Length_ExtraLine = 8;
    // Bracket top less the extra line, 20 - 8. No gap is added at this end, as the barline now
    // starts with the extra line.
    info.Top = 12;
    EXPECT_TRUE(info.HasExtraLine());
    EXPECT_FLOAT_EQ(info.GetBarlineTop(), 12);
    // The plain curly brace has no gap, no extra line and joins no system.
    info.SymbolRec.Style = absHuaKuoHao;
    EXPECT_FALSE(info.HasExtraLine());
    EXPECT_FALSE(info.IsSystemBrace());
    EXPECT_FLOAT_EQ(info.GetBarlineBottom(), 50);
    info.SymbolRec.Direction = abdLeft;
    EXPECT_TRUE(info.IsDirectionLeft());
    info.SetToDefault();
    EXPECT_FLOAT_EQ(info.GetBottom(), 0);
}
