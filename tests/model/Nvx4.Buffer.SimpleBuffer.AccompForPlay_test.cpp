// The accompaniment a song plays: its markers, the right-repeat barline and
// the attached branches that open or close it, line by line, and which
// branch plays over which measure.

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A branch whose voice is AVoice hung on basic symbol ABasicIndex, above it
// (or below), in the text of the attachments section.
QByteArray Branch(int32_t ABasicIndex, const char* AVoice, bool bAbove = true, float AOffsetX = 0)
{
    // The text numbers basic symbols from 1 while the model counts from 0, hence the + 1. A
    // negative vertical offset puts the branch above the note. The voice is filled in last, so a
    // percent sign in it couldn't be taken for a placeholder.
    return QStringLiteral("Branch@@%1(%2,%3) = False, 4, 4, 0, {%4}")
        .arg(ABasicIndex + 1)
        .arg(AOffsetX)
        .arg(bAbove ? -2.7 : 2.7)
        .arg(QString::fromUtf8(AVoice))
        .toUtf8();
}

QString Doc(const char* AVoice, const std::vector<QByteArray>& AAttachments)
{
    // The section heading for attachments is written just when there are some, so a voice without
    // branches ends after its own line.
    QStringList lines{NvxABCFileHeaderLine(), QStringLiteral(".Voice"), QString::fromUtf8(AVoice)};
    if (!AAttachments.empty())
        lines << QStringLiteral(".Attachments");
    for (const QByteArray& line : AAttachments)
        lines << QString::fromUtf8(line);
    return lines.join(u'\r');
}

} // namespace

// Accompaniment markers count as basic symbols. In "1 ( 2 | 3 $ 4 ) 5 |" the opening one has index
// 1 and the closing one 7, and both belong to the ranges. An accompaniment that crosses a line end
// is returned as one range per line: [1, 5], then [6, 7].
TEST(AccompForPlayTest, AnAccompanimentOpenAtALineEndGoesOnUnlessABracketedBranchStandsAcross)
{
    // Branch voices: "( 7" opens an accompaniment after the measure it plays
    // over, "7 )" closes one the measure before.
    // Line 0 of the branch rows: 0 1, 1 |, 2 2, 3 |, 4 3, 5 $; line 1: 6 4, 7 |, 8 5, 9 |, 10 6, 11 $.
    const char* const TwoLines = "1 | 2 | 3 $ 4 | 5 | 6 $";
    struct TRow {
        const char* Name;
        QString Doc;
        bool bPlayBranches;
        TRangeArray Expected;
        int32_t Probe; // a basic index, and whether it plays as accompaniment
        bool bProbeIsAccomp;
    };
    // The branch on index 2 plays over symbols 2 and 3, so the accompaniment opens at 4 and runs
    // to the line end at 5, then through the next line, 6 to 11. With a closing branch on 8
    // nothing is carried into that line, and probe 6 turns false.
    const TRow rows[] = {
        {"markers open at the line end", Doc("1 ( 2 | 3 $ 4 ) 5 |", {}), true,
         {TQkRange::Create2(1, 5), TQkRange::Create2(6, 7)}, 6, true},
        {"a branch opens at the line end", Doc(TwoLines, {Branch(2, "( 7")}), true,
         {TQkRange::Create2(4, 5), TQkRange::Create2(6, 11)}, 6, true},
        {"and one that closes stands at the next line's start",
         Doc(TwoLines, {Branch(2, "( 7"), Branch(8, "7 )")}), true, {TQkRange::Create2(4, 5)}, 6, false},
        {"branches not played", Doc(TwoLines, {Branch(2, "( 7"), Branch(8, "7 )")}), false, {}, 6, false},
        {"a branch below the note is not played", Doc(TwoLines, {Branch(2, "( 7", false)}), true, {}, 6, false},
        {"a right-repeat barline ends it", Doc("( 1 :| 2 ) 3 $", {}), true, {TQkRange::Create2(0, 2)}, 4, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TCompiledScore score(row.Doc);
        TNvx4SimpleBuffer& model = score.Model;
        // This option belongs to the whole application, not to the model, so each row sets it
        // before asking for the ranges and doesn't inherit the value of the row before.
        GetApplicationOptions().MakeBufferOptions.bWithAttachBranch = row.bPlayBranches;
        const TRangeArray ranges = model.Song_GetAccompRangeArrayForPlay(0);
        EXPECT_EQ(ranges, row.Expected);
        // The ranges have to be handed to the model before the probe, which asks about single
        // symbols.
        model.SetAccompMarkerRangeArrayForPlay(ranges);
        EXPECT_EQ(model.Basic_IsAccompForPlay(row.Probe), row.bProbeIsAccomp);
    }
}

// From is the basic index where the search begins; Start and End are the indexes it must find, or
// -1.
TEST(AccompForPlayTest, AnAccompanimentEndsAtTheNearestOfItsEnds)
{
    struct TRow {
        const char* Name;
        QString Doc;
        int32_t From;
        int32_t Start;
        int32_t End;
    };
    // In "( 1 :| 2 ) 3" the barline at 2 comes before the marker at 4 and wins. With two such
    // barlines, at 2 and 4, the later one counts. The closing branch hangs on index 5, so the
    // accompaniment ends with the measure before it, at 4, ahead of the repeat at 6.
    const TRow rows[] = {
        {"markers", Doc("1 ( 2 ) 3", {}), 0, 1, 3},
        {"a right-repeat barline before the end marker", Doc("( 1 :| 2 ) 3", {}), 0, 0, 2},
        {"only the line's last right-repeat barline", Doc("( 1 :| 2 :| 3", {}), 0, 0, 4},
        {"a branch closing before the repeat", Doc("( 1 | 2 | 3 :| 4", {Branch(5, "7 )")}), 0, 0, 4},
        {"nothing after from", Doc("( 1 ) 2", {}), 3, -1, -1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TCompiledScore score(row.Doc);
        EXPECT_EQ(score.Model.FindAccompStart_WithinLine(row.From), row.Start);
        EXPECT_EQ(score.Model.FindAccompEnd_WithinLine(row.From), row.End);
    }
}

TEST(AccompForPlayTest, ABranchPlaysOverTheOneMeasureItStandsOver)
{
    // Measures: 0 "1 2 |", 1 "3 4 :|", 2 "5 6 |".
    const char* const Voice = "1 2 | 3 4 :| 5 6 |";
    struct TRow {
        const char* Name;
        std::vector<QByteArray> Branches;
        int32_t Measure;
        size_t Count; // the branches of the measure
        bool bPlayed; // the one played over it
    };
    // Index 2 is the first barline. A branch hung there with offset 3 belongs to measure 1, with
    // -1 to measure 0. Branches below the notes are still listed for the measure but not played.
    const TRow rows[] = {
        {"one above a note", {Branch(0, "3 4")}, 0, 1, true},
        {"one below", {Branch(0, "3 4", false)}, 0, 1, false},
        {"two", {Branch(0, "3 4"), Branch(1, "5")}, 0, 2, false},
        {"on a barline, right of it: the next measure", {Branch(2, "3 4", true, 3)}, 1, 1, true},
        {"on a barline, over it: its own measure", {Branch(2, "3 4", true, -1)}, 0, 1, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TCompiledScore score(Doc(Voice, row.Branches));
        const TNvx4SimpleBuffer& model = score.Model;
        const std::vector<int32_t> branches = model.GetAttachBranches_AttachToMeasure(row.Measure, false);
        // This has to stop the test on a mismatch, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(branches.size(), row.Count);
        // Two branches over one measure give -1 instead of a choice between them.
        EXPECT_EQ(model.GetAttachBranch_AttachToMeasure_ForPlay(row.Measure), row.bPlayed ? branches.front() : -1);
        EXPECT_EQ(model.AttachBranch_GetAttachedPartIndex(branches.front()), 0);
        // The branch voice has no barline of its own, yet its notes count as one measure.
        EXPECT_EQ(model.AttachBranch_GetMeasureCount(branches.front()), 1);
    }
    TCompiledScore score(Doc(Voice, {}));
    EXPECT_FALSE(score.Model.MeasureEndsWithBarline_RepeatEnd(0));
    EXPECT_TRUE(score.Model.MeasureEndsWithBarline_RepeatEnd(1));
    EXPECT_EQ(score.Model.AttachBranch_GetMeasureCount(0), 0) << "no branch";
}
