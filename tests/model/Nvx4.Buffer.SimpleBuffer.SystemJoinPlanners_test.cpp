// Barline joins of multi-part systems, removing joins and braces over
// lines, recomputing a system brace; the braces hung on a basic symbol
// (a curly brace, grouped brackets, hiding) and the brace queries they use.

#include "BracedScoreSupport.h"
#include "PlannerTestSupport.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.AttachBrace.h"
#include "Nvx4.Symbol.AttachExtend.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// A join stroke as the compiled score holds it.
struct TStroke {
    // Offset of the stroke from the basic symbol it hangs on. The expected tables use 0 for the
    // first stroke of a join and 0.35 or 0.7 for the ones drawn to its right.
    float OffsetCoefX;
    // Horizontal scale of the stroke's text transform, which is how thickness is expressed: 1.0
    // for a thin stroke, 3.0 for a thick one.
    float ScaleX;
    // The comparison is exact, so an expected 0.35f must come back from the document text as the
    // very same float. No tolerance is applied here, unlike for the stroke lengths.
    bool operator==(const TStroke&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of TStroke. Without it a mismatch would be printed as raw bytes.
void PrintTo(const TStroke& AStroke, std::ostream* AStream)
{
    *AStream << "(" << AStroke.OffsetCoefX << ", " << AStroke.ScaleX << ")";
}

// The vertical solid lines and the repeat-dot glyphs hung on a basic symbol.
struct TJoinMarks {
    std::vector<TStroke> Strokes;
    // Filled in attachment order and never sorted, while Strokes is sorted at the end. An index
    // into one vector therefore does not pick the matching entry of the other; use the lengths
    // only as a set.
    std::vector<float> StrokeLengths;
    int32_t DotsBefore = 0;
    int32_t DotsAfter = 0;
};

// Scans all attachments and keeps those hung on ABasicIndex. A vertical solid line becomes a
// stroke, the repeat-dot glyph raises one of the two counters, and anything else, such as a brace
// on the same symbol, is ignored. A symbol without attachments gives empty vectors and zero
// counts.
TJoinMarks JoinMarksOn(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex)
{
    TJoinMarks marks;
    for (int32_t k = 0; k < AModel.Attach_GetCount(); ++k) {
        if (AModel.Attach_GetBasicIndex(k) != ABasicIndex)
            continue;
        bool bVert = false;
        float length = 0;
        const TrecNvx4AttachmentsItem* item = AModel.Attachments_GetItemPtr_FromAttachIndex(k);
        // The call reports direction and length through its output arguments, so bVert may only be
        // read after it, which the order of the && operands guarantees. The item pointer is tested
        // last because the stroke's scale is read through it.
        if (AModel.Attach_IsAttachText_SolidLine(k, bVert, length) && bVert && item) {
            marks.Strokes.push_back({AModel.Attach_GetOffsetCoef(k).X, item->GetText().Transform.Sx});
            marks.StrokeLengths.push_back(length);
            continue;
        }
        const auto* extend = Symbol_As<TNvx4SymbolAttachExtend>(AModel.Attach_GetSymbol(k));
        char16_t glyph = 0;
        // The sign of the X offset decides the side: a negative one is before the barline, zero or
        // more is after it. The conditional yields a reference to the chosen counter, so +=
        // changes the field in marks.
        if (extend && extend->IsSingleChar(glyph) && glyph == 0xF02C)
            (AModel.Attach_GetOffsetCoef(k).X < 0 ? marks.DotsBefore : marks.DotsAfter) += 1;
    }
    // Items added together land in the section in text order, not in plan order.
    std::sort(marks.Strokes.begin(), marks.Strokes.end(),
              [](const TStroke& A, const TStroke& B) { return A.OffsetCoefX < B.OffsetCoefX; });
    return marks;
}

// A symbol without control options is not hidden, hence the pointer test. Only the level shlAll
// counts; any other level reads as visible. ABasicIndex must name an existing symbol, because the
// symbol is used without a test.
bool IsHidden(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex)
{
    const TrecNvx4SymbolControlOptions* options = AModel.Basic_GetSymbol(ABasicIndex)->GetControlOptionsPtr();
    return options && options->GetHideLevel() == shlAll;
}

// The plan applied, compiled again.
QString Applied(const TCompiledScore& AScore, const TNvx4ABCTextReplaceItems& AItems)
{
    // The items describe replacements in the text of AScore, so they must go with the score whose
    // model planned them. The tests that plan twice pass the recompiled score the second time for
    // this reason.
    return ApplyPlan(AScore, AItems);
}

// Some planners hand back one item instead of a list; wrapping it lets their tests go through
// Applied as well.
TNvx4ABCTextReplaceItems OneItem(const TrecNvx4ABCTextReplaceItem& AItem) { return {AItem}; }

// The non-empty .Attachments lines of a document text.
QStringList AttachmentLines(const QString& AText)
{
    // The document text separates its lines with a carriage return alone, so splitting at a line
    // feed would find a single line.
    const QStringList lines = AText.split(u'\r');
    // The header must match a whole line. When it is missing indexOf gives -1 and the result is an
    // empty list. Everything after the header is taken up to the end of the text, so the helper
    // relies on .Attachments being the last section.
    const int32_t section = static_cast<int32_t>(lines.indexOf(QStringLiteral(".Attachments")));
    QStringList items = section < 0 ? QStringList() : lines.mid(section + 1);
    items.removeAll(QString());
    return items;
}

} // namespace

// ===========================================================================
// Joins
// ===========================================================================

TEST(SystemJoinPlannerTest, AJoinIsRefusedAtDashedAndInvisibleBarlinesAndOutsideSystemsOfParts)
{
    // Measure 0 closes with a dashed barline, 1 with an invisible one, 2 plainly.
    TBracedScore score("1 2 :: 3 4 [|] 5 6 | $ 7 1 :: 2 3 [|] 4 5 | $ 6 7 | $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1)}));
    const TNvx4SimpleBuffer& m = compiled.Model;
    // Without this check a brace that failed to make a system would let the refusals below pass
    // for the wrong reason.
    ASSERT_EQ(m.System_GetPartsCount_FromSystemLineIndex(0), 2);
    struct TCase {
        const char* Name;
        int32_t Measure;
        bool bOk;
    };
    const TCase cases[] = {
        {"dashed", 0, false}, {"invisible", 1, false}, {"plain", 2, true},
        {"the second part's measure joins the system's", 5, true}, {"a one-part system", 6, false},
        {"no measure", 99, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TNvx4ABCTextReplaceItems items;
        EXPECT_EQ(m.System_CanAddSolidLineToBarline_FromMeasureIndex(c.Measure, items), c.bOk);
        // The list doubles as a result: a refusal must leave it empty, so that a caller never
        // applies half a plan.
        EXPECT_EQ(items.empty(), !c.bOk);
    }
}

TEST(SystemJoinPlannerTest, EachBarlineStyleGetsItsStrokesAndRepeatDotsAcrossAllParts)
{
    struct TCase {
        const char* Barline;
        std::vector<TStroke> Strokes;
        int32_t DotsBefore;
        int32_t DotsAfter;
    };
    // A thin stroke has scale 1 and a thick one 3, listed from left to right, so "|:" begins with
    // the thick one. The dot counts are per side and summed over both parts: two parts with one
    // glyph each give 2.
    const TCase cases[] = {
        {"|", {{0, 1.0f}}, 0, 0},
        {"|]", {{0, 1.0f}, {0.35f, 3.0f}}, 0, 0},
        {"||", {{0, 1.0f}, {0.25f, 1.0f}}, 0, 0},
        {":|", {{0, 1.0f}, {0.35f, 3.0f}}, 2, 0},
        {"|:", {{0, 3.0f}, {0.35f, 1.0f}}, 0, 2},
        {":|:", {{0, 1.0f}, {0.35f, 3.0f}, {0.7f, 1.0f}}, 2, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Barline);
        // QString::arg replaces every occurrence of the lowest marker, so both lines get the same
        // barline from one argument. The bytes are held in a named variable so that the pointer
        // from constData stays valid while the score is built.
        const QByteArray voice = QStringLiteral("1 2 %1 3 4 | $ 5 6 %1 7 1 | $").arg(QLatin1String(c.Barline)).toUtf8();
        TBracedScore score(voice.constData());
        TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1)}));
        const TNvx4SimpleBuffer& m = compiled.Model;
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(m.System_CanAddSolidLineToBarline_FromMeasureIndex(0, items));
        // Y grows downwards, so the expected length runs from the top of the first part's barline
        // to the bottom of the second part's. It is taken from the score before joining, where
        // both barlines are still plain.
        const float length = m.Line_GetBarlineBottom(1) - m.Line_GetBarlineTop(0);

        TCompiledScore joined(Applied(compiled, items));
        const TNvx4SimpleBuffer& j = joined.Model;
        const int32_t barline = j.Measure_GetLastBasicIndex(0);
        const TJoinMarks marks = JoinMarksOn(j, barline);
        EXPECT_EQ(marks.Strokes, c.Strokes);
        // Rounding to a tenth can shift the length by up to 0.05; the remaining 0.001 leaves room
        // for float error.
        for (float strokeLength : marks.StrokeLengths)
            EXPECT_NEAR(strokeLength, length, 0.051f); // written to a tenth
        // One dot glyph per part on each side that has dots.
        EXPECT_EQ(marks.DotsBefore, c.DotsBefore);
        EXPECT_EQ(marks.DotsAfter, c.DotsAfter);
        // Both parts' barlines are hidden behind the strokes; the next ones are not.
        EXPECT_TRUE(IsHidden(j, barline));
        EXPECT_TRUE(IsHidden(j, j.Measure_GetLastBasicIndex(2)));
        EXPECT_FALSE(IsHidden(j, j.Measure_GetLastBasicIndex(1)));
    }
}

// The second plan is made from the already joined score, so it has to remove the old marks before
// adding its own. The barline with dots on both sides is used because it carries the most marks;
// simply adding again would give 6 strokes and 4 dots on each side.
TEST(SystemJoinPlannerTest, JoiningTwiceLeavesOneSetOfStrokes)
{
    TBracedScore score("1 2 :|: 3 4 | $ 5 6 :|: 7 1 | $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1)}));
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(compiled.Model.System_CanAddSolidLineToBarline_FromMeasureIndex(0, items));
    TCompiledScore once(Applied(compiled, items));
    ASSERT_TRUE(once.Model.System_CanAddSolidLineToBarline_FromMeasureIndex(0, items));
    TCompiledScore twice(Applied(once, items));
    const TJoinMarks marks = JoinMarksOn(twice.Model, twice.Model.Measure_GetLastBasicIndex(0));
    EXPECT_EQ(marks.Strokes.size(), 3u);
    EXPECT_EQ(marks.DotsBefore, 2);
    EXPECT_EQ(marks.DotsAfter, 2);
}

TEST(SystemJoinPlannerTest, ASystemIsJoinedAtEveryBarlineOrOnlyAtTheLineEnd)
{
    TBracedScore score("1 2 | 3 4 | 5 6 | $ 7 1 | 2 3 | 4 5 | $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1)}));
    const TNvx4SimpleBuffer& m = compiled.Model;
    // The planner is addressed by the attachment index of the brace, which the layout keeps for
    // each system, and not by the index of the system.
    const int32_t brace = m.Layout().SystemLineInfoArray[0].AttachIndex_Brace;
    for (bool bOnlyForLineEnd : {false, true}) {
        SCOPED_TRACE(bOnlyForLineEnd);
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(m.System_CanAddSolidLineToBarline_FromBrace(brace, bOnlyForLineEnd, items));
        TCompiledScore joined(Applied(compiled, items));
        // The strokes hang on the barlines of the first part, so only its measures 0..2 are looked
        // at. With bOnlyForLineEnd set, measure 2 alone has a stroke; otherwise all three have
        // one.
        for (int32_t measure = 0; measure < 3; ++measure)
            EXPECT_EQ(JoinMarksOn(joined.Model, joined.Model.Measure_GetLastBasicIndex(measure)).Strokes.size(),
                      !bOnlyForLineEnd || measure == 2 ? 1u : 0u)
                << measure;
    }
    // Not from something that is no system's brace.
    TNvx4ABCTextReplaceItems items;
    EXPECT_FALSE(m.System_CanAddSolidLineToBarline_FromBrace(-1, false, items));
}

// ===========================================================================
// Removing joins and braces over lines
// ===========================================================================

namespace {

// Four systems of two parts each, every barline joined.
struct TFourJoinedSystems {
    // Eight lines of two measures each. Score is declared before Text and is thus ready when the
    // constructor body asks it for braces.
    TBracedScore Score{"1 | 2 | $ 3 | 4 | $ 5 | 6 | $ 7 | 1 | $ 2 | 3 | $ 4 | 5 | $ 6 | 7 | $ 1 | 2 | $"};
    QString Text;

    // Expectations in here use EXPECT and not ASSERT, since a fatal GoogleTest assertion returns
    // from the function and cannot be used in a constructor.
    TFourJoinedSystems()
    {
        QStringList braces;
        for (int32_t s = 0; s < 4; ++s)
            braces << Score.Brace(2 * s, 2 * s, 2 * s + 1);
        // A curly brace far right of the line starts.
        braces << QStringLiteral("Brace@@3(30.00,1.25) = HuaKuoHao, Left, 7.0, []");
        TCompiledScore plain(Score.Doc(braces));
        // The four plans are all made from the same unjoined score, collected, and applied in one
        // go. Applying them one by one would change the text that the remaining plans were made
        // for.
        TNvx4ABCTextReplaceItems all;
        for (int32_t s = 0; s < 4; ++s) {
            TNvx4ABCTextReplaceItems items;
            EXPECT_TRUE(plain.Model.System_CanAddSolidLineToBarline_FromSystemLineIndex(s, false, items));
            ABCTextReplaceItems_AddItems(all, items);
        }
        Text = ApplyPlan(plain, all);
    }
};

// How many barlines of each system line carry strokes.
std::vector<int32_t> JoinedBarlinesPerSystem(const TNvx4SimpleBuffer& AModel)
{
    std::vector<int32_t> counts;
    for (int32_t s = 0; s < AModel.System_GetSystemLineCount(); ++s) {
        int32_t count = 0;
        // Only the line of part 0 is examined, because a join hangs its strokes on the first
        // part's barline. Counting the other parts' lines would add nothing.
        const TQkRange measures = AModel.Line_GetMeasureRange(AModel.System_GetLineIndex(s, 0));
        for (int32_t m = measures.StartIndex; m <= measures.GetEndIndex(); ++m)
            count += !JoinMarksOn(AModel, AModel.Measure_GetLastBasicIndex(m)).Strokes.empty();
        counts.push_back(count);
    }
    return counts;
}

} // namespace

TEST(SystemJoinPlannerTest, RemovingJoinsTouchesOnlyTheSystemsOfTheLineRange)
{
    TFourJoinedSystems systems;
    TCompiledScore joined(systems.Text);
    const TNvx4SimpleBuffer& m = joined.Model;
    ASSERT_EQ(m.System_GetSystemLineCount(), 4);
    // Every line has two measures, so a fully joined system counts 2. Checking this first makes
    // sure that the zero found after the removal was caused by the removal.
    ASSERT_EQ(JoinedBarlinesPerSystem(m), (std::vector<int32_t>{2, 2, 2, 2}));
    TNvx4ABCTextReplaceItems items;
    // The third system's lines.
    ASSERT_TRUE(m.DeleteAllSolidLines_LineRange(TQkRange::Create2(4, 5), items));
    TCompiledScore removed(Applied(joined, items));
    const TNvx4SimpleBuffer& r = removed.Model;
    EXPECT_EQ(JoinedBarlinesPerSystem(r), (std::vector<int32_t>{2, 2, 0, 2}));
    // Its parts' barlines show again; the others' stay hidden.
    for (int32_t measure : r.System_GetMeasureArray(2, 0))
        EXPECT_FALSE(IsHidden(r, r.Measure_GetLastBasicIndex(measure))) << measure;
    // System 3 lies directly below the cleared one, so its first barline would be the first to
    // show again if the range were taken one system too far.
    EXPECT_TRUE(IsHidden(r, r.Measure_GetLastBasicIndex(r.System_GetMeasureArray(3, 0).front())));
    EXPECT_FALSE(m.DeleteAllSolidLines_LineRange(TQkRange::Create2(4, 99), items));
}

TEST(SystemJoinPlannerTest, RemovingBracesTakesOnlyThoseAtTheLineStartsOfTheRange)
{
    TFourJoinedSystems systems;
    TCompiledScore joined(systems.Text);
    const TNvx4SimpleBuffer& m = joined.Model;
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(m.DeleteAllBraces_LineRange(TQkRange::Create2(0, 3), items));
    TCompiledScore removed(Applied(joined, items));
    int32_t braces = 0;
    for (int32_t k = 0; k < removed.Model.Attach_GetCount(); ++k)
        braces += removed.Model.Attach_IsAttachBrace(k);
    // The two systems' brackets of the lines 4..7 and the curly brace by the note stay.
    EXPECT_EQ(braces, 3);
    EXPECT_EQ(removed.Model.System_GetSystemLineCount(), 6);
    EXPECT_FALSE(m.DeleteAllBraces_LineRange(TQkRange::Create2(0, 99), items));
}

// ===========================================================================
// Recomputing a system brace
// ===========================================================================

TEST(SystemJoinPlannerTest, TheAutomaticRecomputationTakesInALineStartingAboveTheBraceBottom)
{
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $ 7 1 | $");
    // The bracket's bottom just past line 2's barline top, within the gap a
    // bracket keeps below its last barline: the lines under it end at line 1.
    TCompiledScore plain(score.Doc({}));
    const float gap = TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(true);
    const float reachLine2 = plain.Model.Line_GetBarlineTop(2) + gap / 2 - (score.Baselines[1] + score.DigitHeight / 2);
    struct TCase {
        const char* Name;
        QStringList Braces;
        int32_t Parts;
    };
    const TCase cases[] = {
        {"a brace over its own lines", {score.Brace(0, 0, 1)}, 2},
        {"reaching into the next line", {score.Brace(0, 0, 1, reachLine2)}, 3},
        {"reaching into a line with its own brace", {score.Brace(0, 0, 1, reachLine2), score.Brace(2, 2, 3)}, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore compiled(score.Doc(c.Braces));
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_TRUE(compiled.Model.System_CanUpdateLengthAndPos_ForBrace(0, item));
        TCompiledScore updated(Applied(compiled, OneItem(item)));
        TrecNvx5BraceBasicInfo basic;
        TrecNvx5BraceLineInfo lines;
        ASSERT_TRUE(updated.Model.BraceIsSystemBrace_FromGlyph(0, basic, lines));
        EXPECT_EQ(lines.GetPartsCount_Total(), c.Parts);
        EXPECT_NEAR(basic.GetBarlineBottom(), updated.Model.Line_GetBarlineBottom(c.Parts - 1), 0.05f);
        EXPECT_NEAR(basic.OffsetCoef.X, -1.5f, 0.001f);
    }
}

TEST(SystemJoinPlannerTest, ASystemBraceIsRemadeFromCountsOfParts)
{
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1)}));
    const TNvx4SimpleBuffer& m = compiled.Model;
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(m.SystemBrace_CanUpdate_FromPartsCount(0, -2.0f, 3, 1, absHuaKuoHao2, true, item));
    TCompiledScore updated(Applied(compiled, OneItem(item)));
    TrecNvx5BraceBasicInfo basic;
    TrecNvx5BraceLineInfo lines;
    ASSERT_TRUE(updated.Model.BraceIsSystemBrace_FromGlyph(0, basic, lines));
    EXPECT_EQ(lines.LineArray_ExtraLine, (std::vector<int32_t>{0}));
    EXPECT_EQ(lines.LineArray_Bracket, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(basic.SymbolRec.Style, absHuaKuoHao2);
    EXPECT_TRUE(basic.IsDirectionLeft());
    EXPECT_NEAR(basic.OffsetCoef.X, -2.0f, 0.001f);
    // As many parts under the extra line as in all; more parts than lines; not a brace.
    EXPECT_FALSE(m.SystemBrace_CanUpdate_FromPartsCount(0, 0, 2, 2, absZhiKuoHao, false, item));
    EXPECT_FALSE(m.SystemBrace_CanUpdate_FromPartsCount(0, 0, 4, 0, absZhiKuoHao, false, item));
    EXPECT_FALSE(m.SystemBrace_CanUpdate_FromPartsCount(-1, 0, 2, 0, absZhiKuoHao, false, item));
}

// ===========================================================================
// The brace queries
// ===========================================================================

TEST(SystemJoinPlannerTest, ASystemBraceIsKnownByItsLookAndTheLinesUnderIt)
{
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $");
    // All three attachments hang on the first symbol, so position alone cannot tell them apart.
    // The queries below address them as 0, 1 and 2 in the order written here.
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 1), QStringLiteral("Brace@@1(0.90,1.25) = HuaKuoHao, Left, 7.0, []"),
                                       QStringLiteral("Text@@1(0,-2.5) = AttachText1, x, {}, [], $FF000000, True, False")}));
    const TNvx4SimpleBuffer& m = compiled.Model;
    TrecNvx5BraceBasicInfo basic;
    TrecNvx5BraceLineInfo lines;
    EXPECT_TRUE(m.BraceIsSystemBrace_FromGlyph(0, basic, lines));
    EXPECT_EQ(lines.LineArray_Bracket, (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(m.BraceIsSystemBrace_FromGlyph(1, basic, lines)); // the plain curly brace
    EXPECT_FALSE(m.BraceIsSystemBrace_FromGlyph(2, basic, lines)); // a text
    EXPECT_FALSE(m.BraceIsSystemBrace_FromGlyph(99, basic, lines));
    // The result is the attachment index of the brace, so 0 is a hit and -1 means none.
    EXPECT_EQ(m.FindSystemBraceAtLine(0), 0);
    EXPECT_EQ(m.FindSystemBraceAtLine(1), -1); // under the brace, but not its first part
    EXPECT_EQ(m.FindSystemBraceAtLine(2), -1);
}

TEST(SystemJoinPlannerTest, AnAutomaticBraceEndsAGapBeyondTheBarlineForBracketsOnly)
{
    TCompiledScore score(VoiceDoc("1 2 |"));
    const TNvx4SimpleBuffer& m = score.Model;
    const float gap = TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(true);
    // With a gap of zero the bracket and the curly brace would get the same ends, and the two
    // halves of this test could no longer be told apart.
    ASSERT_GT(gap, 0);
    float top = 0, bottom = 0;
    ASSERT_TRUE(m.GetBracePosY_ForAutoPlacement(0, absZhiKuoHao, top, bottom));
    EXPECT_NEAR(top, m.Line_GetBarlineTop(0) - gap, 0.001f);
    EXPECT_NEAR(bottom, m.Line_GetBarlineBottom(0) + gap, 0.001f);
    ASSERT_TRUE(m.GetBracePosY_ForAutoPlacement(0, absHuaKuoHao3, top, bottom));
    EXPECT_NEAR(top, m.Line_GetBarlineTop(0), 0.001f);
    EXPECT_NEAR(bottom, m.Line_GetBarlineBottom(0), 0.001f);
    EXPECT_FALSE(m.GetBracePosY_ForAutoPlacement(1, absZhiKuoHao, top, bottom));
}

// ===========================================================================
// Braces hung on a basic symbol
// ===========================================================================

TEST(BracePlannerTest, ACurlyBraceOpensRightOrLeftBesideItsSymbol)
{
    TCompiledScore score(VoiceDoc("1 2 |"));
    struct TCase {
        int32_t Index;
        // False puts the brace at X -1.40, before the symbol, with direction Right; true puts it
        // at 0.90, after the symbol, with direction Left. The opening thus faces away from the
        // side named by the offset.
        bool bLeft;
        bool bOk;
        const char* Line;
    };
    const TCase cases[] = {
        {1, false, true, "(-1.40,1.25) = HuaKuoHao, Right, 7.0, []"},
        {1, true, true, "(0.90,1.25) = HuaKuoHao, Left, 7.0, []"},
        {99, false, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_EQ(score.Model.CanAddAttachBrace_HuaKuoHao(c.Index, c.bLeft, item), c.bOk);
        if (!c.bOk)
            continue;
        const QStringList lines = AttachmentLines(Applied(score, OneItem(item)));
        // The exact count guards the access to lines[0] and shows that one plan adds one
        // attachment. Only the start and the tail of the line are compared, which leaves the way
        // the symbol is addressed open.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Brace@"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.Line))) << lines[0].toStdString();
    }
}

TEST(BracePlannerTest, GroupedBracketsReplaceTheOverallBracketOnlyWhenAGroupMapsToLines)
{
    TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $");
    TCompiledScore compiled(score.Doc({score.Brace(0, 0, 2)}));
    const TNvx4SimpleBuffer& m = compiled.Model;
    ASSERT_EQ(m.System_GetPartsCount_FromSystemLineIndex(0), 3);
    TNvx4ABCTextReplaceItems items;
    // Parts the system does not have; a curly group over the first two parts.
    EXPECT_FALSE(m.CanAddAGroupedBraces(0, {{TQkRange::Create(3, 2), false}}, items));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(m.CanAddAGroupedBraces(-1, {{TQkRange::Create(0, 2), true}}, items));
    // One usable group is enough. Parts 3..4 do not exist in a system of parts 0..2, so that group
    // is passed over, while the flagged group over parts 0..1 is turned into a curly brace.
    ASSERT_TRUE(m.CanAddAGroupedBraces(0, {{TQkRange::Create(3, 2), false}, {TQkRange::Create(0, 2), true}}, items));

    TCompiledScore grouped(Applied(compiled, items));
    const TNvx4SimpleBuffer& g = grouped.Model;
    const QStringList lines = AttachmentLines(grouped.Buffer.GetABCText());
    // The three lines are the overall bracket, kept but hidden, one vertical line, and the curly
    // brace of the group.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("= ZhiKuoHao_Hide, Right, "))) << lines[0].toStdString();
    // The group's curly brace over lines 0 and 1, hung where the overall bracket hangs.
    int32_t group = -1;
    int32_t vertLines = 0;
    for (int32_t k = 0; k < g.Attach_GetCount(); ++k) {
        bool bVert = false;
        float length = 0;
        // Attachment 0 is the hidden overall bracket, so the other brace must be the group's. If
        // there were none, group would stay -1 and the query below would fail.
        if (g.Attach_IsAttachBrace(k) && k != 0)
            group = k;
        vertLines += g.Attach_IsAttachText_SolidLine(k, bVert, length) && bVert;
    }
    EXPECT_EQ(vertLines, 1);
    TrecNvx5BraceBasicInfo basic;
    TrecNvx5BraceLineInfo under;
    ASSERT_TRUE(g.GetBraceBasicInfoAndLineInfo(group, basic, under));
    EXPECT_EQ(basic.SymbolRec.Style, absHuaKuoHao3);
    EXPECT_EQ(basic.AttachTo, g.Attach_GetBasicIndex(0));
    EXPECT_NEAR(basic.OffsetCoef.X, -1.5f, 0.001f);
    EXPECT_EQ(under.GetLineRange_Total(), TQkRange::Create2(0, 1));
}

TEST(BracePlannerTest, HidingABraceKeepsItsShapeAndAHiddenOneStaysHidden)
{
    TBracedScore score("1 2 | $ 3 4 | $");
    struct TCase {
        const char* Brace;
        // The complete line expected afterwards. Comparing all of it shows that only the style
        // name gains its _Hide ending, while position, direction, length and the trailing extra
        // line length of 5.00 stay as they were.
        const char* Hidden;
    };
    const TCase cases[] = {
        {"Brace@@1(-1.50,-0.50) = HuaKuoHao3, Left, 40.0, [], 5.00",
         "Brace@@1(-1.50,-0.50) = HuaKuoHao3_Hide, Left, 40.0, [], 5.00"},
        {"Brace@@1(-1.50,-0.50) = ZhiKuoHao_Hide, Right, 20.0, []", "Brace@@1(-1.50,-0.50) = ZhiKuoHao_Hide, Right, 20.0, []"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Brace);
        TCompiledScore compiled(score.Doc({QString::fromUtf8(c.Brace)}));
        TrecNvx4ABCTextReplaceItem item;
        // The planner also succeeds for a brace that is hidden already; its plan then leaves the
        // text as it is, so hiding twice does no harm.
        ASSERT_TRUE(compiled.Model.CanHideAttachBrace(0, item));
        EXPECT_EQ(AttachmentLines(Applied(compiled, OneItem(item))), QStringList{QString::fromUtf8(c.Hidden)});
    }
    TCompiledScore plain(score.Doc({}));
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(plain.Model.CanHideAttachBrace(0, item));
}
