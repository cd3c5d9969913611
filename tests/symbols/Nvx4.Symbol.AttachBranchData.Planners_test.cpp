/*
 * Tests planners that answer an edit request with text replacements and leave the branch data as
 * it is. Build parses a voice text, a planner says whether the edit is possible and fills in one
 * replacement or a list, and Apply runs them on that same voice text. The outcome is compared as
 * text or parsed again to check symbols, arcs, positions and play items. Planners address symbols
 * either by index, where notes, barlines and accompaniment markers each count as one, or by caret
 * position, where -1 is home and each right line of a note has a position of its own.
 */
#include "Nvx4.Symbol.AttachBranchData.h"

#include "MyUtils.Format.h"
#include "MyUtils.Math.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Symbol.Note.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// General tolerance for values computed directly. Values that have passed through the text are
// compared with 2e-3 instead, because coefficients are written there with three decimals.
constexpr float Eps = 1e-3f;

// Branch planners over branches laid out on a measuring target; each plan
// is checked on the text it makes.
class AttachBranchPlannersTest : public TSymbolDrawingTest {
protected:
    static TrecNvx4AttachBranchData Build(const char* AVoice)
    {
        TrecNvx4AttachBranchData data;
        // The voice is read as UTF-8 because some tests put drum names such as 中 into it.
        data.BuildFromABCText(QString::fromUtf8(AVoice), QString());
        return data;
    }
    // A plain pitch of the digit, with no accidental.
    static TrecNvx4Pitch Pitch(TNvx4Digit ADigit, int32_t AOctave = 0)
    {
        TrecNvx4Pitch pitch;
        pitch.Initialize_ToNormalPitch(ADigit, AOctave, ssNone);
        return pitch;
    }
    static QString Apply(const TrecNvx4AttachBranchData& AData, const TNvx4ABCTextReplaceItems& AItems)
    {
        // Replacement positions are offsets into the voice text the plan was made from, so a plan
        // must be applied to its own data and not to the result of an earlier one.
        return ABCTextReplaceItems_ApplyToText(AData.ABCText_Voice, AItems);
    }
    static QString Apply(const TrecNvx4AttachBranchData& AData, const TrecNvx4ABCTextReplaceItem& AItem)
    {
        return Apply(AData, TNvx4ABCTextReplaceItems{AItem});
    }

    // A plan of one replacement and the text it makes of the data's voice;
    // no text for a plan that must refuse.
    struct TItemPlan {
        const char* Name;
        std::function<bool(TrecNvx4ABCTextReplaceItem&)> Plan;
        const char* Expected;
    };
    // A failed ASSERT leaves just this function: the remaining plans of the list are skipped,
    // while the calling test goes on.
    static void ExpectItemPlans(const TrecNvx4AttachBranchData& AData, std::initializer_list<TItemPlan> APlans)
    {
        for (const TItemPlan& plan : APlans) {
            SCOPED_TRACE(plan.Name);
            // A new item for each plan, so a refused plan cannot appear to succeed through a
            // replacement left by the one before.
            TrecNvx4ABCTextReplaceItem item;
            ASSERT_EQ(plan.Plan(item), plan.Expected != nullptr);
            if (plan.Expected) {
                EXPECT_EQ(Apply(AData, item), QString::fromUtf8(plan.Expected));
            }
        }
    }
};

// ===========================================================================
// Inserting, toggling and deleting symbols
// ===========================================================================

TEST_F(AttachBranchPlannersTest, InsertedSymbolsKeepTheirNeighboursApart)
{
    // Four symbols: two notes, a barline and a note. An insert position is a symbol index, so 1
    // means before the second note, and 9999 appends.
    const TrecNvx4AttachBranchData data = Build("1 2 | 3");
    struct TCase {
        const char* Name;
        int32_t InsertPos;
        const char* Expected;
    } cases[] = {
        {"before a note", 1, "1  | 2 | 3"},
        {"before a barline after a note", 2, "1 2 |  | 3"},
        {"at the start", 0, " | 1 2 | 3"},
        {"past the end", 9999, "1 2 | 3  | "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_TRUE(data.CanInsertSymbol_Barline(c.InsertPos, item));
        EXPECT_EQ(Apply(data, item), QString::fromUtf8(c.Expected));
        // Parsing again must give five symbols. Without blanks around it, a barline put next to
        // another would read as a single double barline "||" and the count would stay at four.
        EXPECT_EQ(Build(Apply(data, item).toUtf8().constData()).Basic_GetCount(), 5);
    }
    TrecNvx4ABCTextReplaceItem item;
    EXPECT_FALSE(data.CanInsertSymbol_Barline(-1, item));
    EXPECT_TRUE(item.IsInvalid());

    // Before a barline that follows a barline, and before one at the start.
    const TrecNvx4AttachBranchData bars = Build("| | 1");
    // A default pitch is written as digit 1 and an eighth as one underline, hence "1_". The note
    // brings one blank after it, while an inserted barline or marker has blanks on both sides.
    ASSERT_TRUE(bars.CanInsertSymbol_PureNote(1, TrecNvx4MusicPureNote{TrecNvx4Pitch(), sd8th}, item));
    EXPECT_EQ(Apply(bars, item), "| 1_ | 1");
    ASSERT_TRUE(bars.CanInsertSymbol_PureNote(0, TrecNvx4MusicPureNote{TrecNvx4Pitch(), sd8th}, item));
    EXPECT_EQ(Apply(bars, item), "1_ | | 1");
    ASSERT_TRUE(bars.CanInsertSymbol_AccompMarker(1, true, item));
    EXPECT_EQ(Apply(bars, item), "|  ) | 1");

    // An empty branch accepts, but has nothing to insert into.
    const TrecNvx4AttachBranchData empty = Build("  ");
    EXPECT_TRUE(empty.CanInsertSymbol_Barline(0, item));
    // The item still held the marker plan from above, so the call has cleared it. A true result
    // alone therefore does not promise a usable replacement; the item has to be checked too.
    EXPECT_TRUE(item.IsInvalid());
}

TEST_F(AttachBranchPlannersTest, InsertedNoteMovesTheCaretOverItsRightLines)
{
    // The caret can stand at 0 on the first digit, at 1 on its right line and at 2 on the second
    // note.
    const TrecNvx4AttachBranchData data = Build("1- 2");
    // A half note is written "1-" and takes up two caret positions, its digit and its line.
    TrecNvx4MusicPureNote half{TrecNvx4Pitch(), sd2th};
    struct TCase {
        int32_t EditPos;
        int32_t NewEditPos;
        const char* Expected;
    } cases[] = {
        {-1, 1, "1-1- 2"}, // home: the new note's positions 0 and 1
        {0, 3, "1- 1-2"},  // on the first note's digits: after all of that note
        {1, 3, "1- 1-2"},
        {2, 4, "1- 2 1-"}, // at the end: appended
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.EditPos);
        // A value no plan returns, so a caret position that was left unset would show up.
        int32_t newPos = -9;
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_TRUE(data.CanInsertSymbol_PureNote(c.EditPos, half, newPos, item));
        // The caret lands on the last line of the new note. Inserted after the first note, the
        // half note takes positions 2 and 3, so the caret goes to 3.
        EXPECT_EQ(newPos, c.NewEditPos);
        EXPECT_EQ(Apply(data, item), c.Expected);
    }
    // A whole note has three right lines and so four positions. Inserted after position 2 it takes
    // 3 to 6, and the caret ends on 6.
    EXPECT_EQ(data.GetEditPosAfterInsertNote(2, TrecNvx4MusicPureNote{TrecNvx4Pitch(), sd1th}), 6);
}

TEST_F(AttachBranchPlannersTest, BarlineStylesCycle)
{
    const TrecNvx4AttachBranchData data = Build("1 | |: :| |] || [|] :|: |");
    // Each entry is the style that follows the barline of the same place in the list below. The
    // cycle runs | to |: to :| to |] to || to :: and back to |, and an invisible barline also
    // becomes a normal one.
    const char* next[] = {"|:", ":|", "|]", "||", "::", "|"};
    // Normal, repeat start, repeat end, final, double, invisible.
    const int32_t barlines[] = {1, 2, 3, 4, 5, 6};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_TRUE(data.CanToggleBarlineStyle(barlines[k], item));
        EXPECT_EQ(item.NewText, next[k]);
    }
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(data.CanToggleBarlineStyle(7, item)); // repeat both
    EXPECT_EQ(item.NewText, "|");
    EXPECT_FALSE(data.CanToggleBarlineStyle(0, item)); // a note
    // The item was filled by the toggle just before, so the refusal must have reset it.
    EXPECT_TRUE(item.IsInvalid());
}

TEST_F(AttachBranchPlannersTest, BarlineKeyTogglesTheBarlineBeforeTheCaret)
{
    const TrecNvx4AttachBranchData data = Build("1 2 |]");
    bool bToggled = false;
    TrecNvx4ABCTextReplaceItem item;
    // Position 9999 is past the end, so the barline before the caret is the final one, and the
    // next style after |] is ||.
    ASSERT_TRUE(data.CanInsertOrToggleBarline(9999, bToggled, item));
    EXPECT_TRUE(bToggled);
    EXPECT_EQ(Apply(data, item), "1 2 ||");

    // What stands before position 1 is a note, so a barline is inserted instead. The flag is still
    // true from the first call and must be written as false.
    ASSERT_TRUE(data.CanInsertOrToggleBarline(1, bToggled, item));
    EXPECT_FALSE(bToggled);
    EXPECT_EQ(Apply(data, item), "1  | 2 |]");
}

TEST_F(AttachBranchPlannersTest, AccompMarkersAtBothEnds)
{
    bool bLeft = false, bLeftHide = false, bRight = false, bRightHide = false;
    TNvx4ABCTextReplaceItems items;

    const TrecNvx4AttachBranchData plain = Build("1 2");
    // The four flags are left marker, left hidden, right marker and right hidden, in the order in
    // which GetInfo_AccompMarkerOfTwoSides returns them.
    ASSERT_TRUE(plain.CanSetupAccompMarkerOfTwoSides(true, true, true, false, items));
    const TrecNvx4AttachBranchData marked = Build(Apply(plain, items).toUtf8().constData());
    marked.GetInfo_AccompMarkerOfTwoSides(bLeft, bLeftHide, bRight, bRightHide);
    EXPECT_TRUE(bLeft && bLeftHide && bRight);
    EXPECT_FALSE(bRightHide);
    // The two markers count as symbols, so the two notes become four. Removing both markers
    // further down brings the count back to two.
    EXPECT_EQ(marked.Basic_GetCount(), 4);

    // The existing markers replaced, then removed.
    ASSERT_TRUE(marked.CanSetupAccompMarkerOfTwoSides(true, false, true, true, items));
    Build(Apply(marked, items).toUtf8().constData())
        .GetInfo_AccompMarkerOfTwoSides(bLeft, bLeftHide, bRight, bRightHide);
    EXPECT_TRUE(bLeft && !bLeftHide && bRight && bRightHide);
    ASSERT_TRUE(marked.CanSetupAccompMarkerOfTwoSides(false, false, false, false, items));
    const TrecNvx4AttachBranchData bare = Build(Apply(marked, items).toUtf8().constData());
    EXPECT_EQ(bare.Basic_GetCount(), 2);

    // There are no markers to remove, so the plan is refused, and the removal plan still in the
    // list is cleared.
    EXPECT_FALSE(plain.CanSetupAccompMarkerOfTwoSides(false, false, false, false, items));
    EXPECT_TRUE(items.empty());
}

TEST_F(AttachBranchPlannersTest, DeletingTakesTheOtherEndOfItsArcs)
{
    TNvx4ABCTextReplaceItems items;
    EXPECT_FALSE(Build("1").CanDeleteBasicSymbol(0, items)); // a branch keeps one symbol
    EXPECT_TRUE(items.empty());

    const TrecNvx4AttachBranchData data = Build("(1 2) 3");
    ASSERT_TRUE(data.CanDeleteBasicSymbol(0, items));
    // The note goes together with its opening mark, and the closing mark after the 2 goes as well,
    // since one mark left alone would unbalance the text. The blank between the notes stays.
    EXPECT_EQ(Apply(data, items), " 2 3");
    ASSERT_TRUE(data.CanDeleteBasicSymbol(1, items));
    EXPECT_EQ(Apply(data, items), "1  3");
    // Indices run from 0 to 2 here, so 3 is past the last symbol.
    EXPECT_FALSE(data.CanDeleteBasicSymbol(3, items));
}

TEST_F(AttachBranchPlannersTest, DeleteAndBackspaceFromTheCaret)
{
    // Edit positions: 0 note 1, 1-2 the half note and its line, 3 the barline.
    const TrecNvx4AttachBranchData data = Build("1 2- |");
    struct TCase {
        const char* Name;
        int32_t EditPos;
        bool bBackspace;
        bool bOk;
        int32_t NewEditPos;
        const char* Expected;
    } cases[] = {
        {"delete at home", -1, false, true, -1, " 2- |"},
        {"delete after the first note", 0, false, true, 0, "1  |"},
        {"delete on the right line", 2, false, true, 2, "1 2- "},
        {"delete at the end", 3, false, false, -1, ""},
        {"backspace at home", -1, true, false, -1, ""},
        {"backspace on the right line", 2, true, true, 0, "1  |"},
        {"backspace at the end", 3, true, true, 2, "1 2- "},
    };
    // Delete removes the symbol after the one holding the caret and leaves the caret alone.
    // Backspace removes the symbol holding the caret and moves to the last position of the symbol
    // before it. On position 2, the line of the half note, delete takes the barline, whereas
    // backspace takes the whole half note and goes to 0.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        int32_t newPos = -9;
        TNvx4ABCTextReplaceItems items;
        ASSERT_EQ(data.CanDeleteBasicSymbol_FromEditPos(c.EditPos, c.bBackspace, newPos, items), c.bOk);
        // Refused plans report -1, so the caret is checked in those cases as well.
        EXPECT_EQ(newPos, c.NewEditPos);
        if (c.bOk) {
            EXPECT_EQ(Apply(data, items), QString::fromUtf8(c.Expected));
        } else {
            EXPECT_TRUE(items.empty());
        }
    }
}

// ===========================================================================
// Notes
// ===========================================================================

TEST_F(AttachBranchPlannersTest, DurationsAndUnderlines)
{
    const TrecNvx4AttachBranchData data = Build("1_ 2 | 3.");
    // The positions passed to these plans are symbol indices, so 2 is the barline. Setting the
    // duration a note already has counts as no change and is refused instead of yielding an empty
    // edit.
    ExpectItemPlans(data, {
        {"a half", [&](auto& i) { return data.CanChangeNote_SetDuration(1, sd2th, i); }, "1_ 2- | 3."},
        {"a quarter", [&](auto& i) { return data.CanChangeNote_SetDuration(0, sd4th, i); }, "1 2 | 3."},
        {"no change", [&](auto& i) { return data.CanChangeNote_SetDuration(1, sd4th, i); }, nullptr},
        {"a barline", [&](auto& i) { return data.CanChangeNote_SetDuration(2, sd8th, i); }, nullptr},
        {"a dot", [&](auto& i) { return data.CanChangeNote_ToggleRightDot(1, i); }, "1_ 2. | 3."},
        {"an underline", [&](auto& i) { return data.CanChangeNote_ToggleUnderline(1, i); }, "1_ 2_ | 3."},
        {"a dash", [&](auto& i) { return data.CanChangeNote_ToggleRightline(1, i); }, "1_ 2- | 3."},
    });

    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(data.CanSetUnderline_Range(TQkRange::Create(0, 4), 2, items));
    // The count is set and not added: the first note goes from one underline to two. The dot of
    // the last note is dropped and the barline in the range is passed over.
    EXPECT_EQ(Apply(data, items), "1__ 2__ | 3__");
    EXPECT_FALSE(data.CanSetUnderline_Range(TQkRange::Create(2, 1), 2, items)); // only a barline
    EXPECT_FALSE(data.CanSetUnderline_Range(TQkRange::Invalid(), 2, items));
}

TEST_F(AttachBranchPlannersTest, ChordPitches)
{
    // No note has a right line, so caret positions and symbol indices are the same here.
    const TrecNvx4AttachBranchData data = Build("1 [35] X");
    const TrecNvx4Pitch three = Pitch(Digit3);
    const TrecNvx4Pitch one = Pitch(Digit1);
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(data.CanChangeNote_AddOrRemoveChordPitch_FromEditPos(0, three, item));
    // The pitch is toggled. A second pitch puts the note in brackets, and taking one out of a pair
    // removes the brackets again, as "[35]" becoming "5" shows below.
    EXPECT_EQ(Apply(data, item), "[13] [35] X");
    EXPECT_FALSE(data.CanChangeNote_AddOrRemoveChordPitch_FromEditPos(0, one, item)); // its only pitch
    ASSERT_TRUE(data.CanChangeNote_AddOrRemoveChordPitch_FromEditPos(1, three, item));
    EXPECT_EQ(Apply(data, item), "1 5 X");
    EXPECT_FALSE(data.CanChangeNote_AddOrRemoveChordPitch_FromEditPos(2, three, item)); // a drum note
    EXPECT_FALSE(data.CanChangeNote_AddOrRemoveChordPitch_FromEditPos(-1, three, item));

    const TrecNvx4AttachBranchData full = Build("[1234567'1'']");
    // Eight pitches are the most a chord takes. The parsed count is asserted first, so that the
    // refusal below is due to a full chord and not to a pitch lost in parsing.
    ASSERT_EQ(Symbol_As<TNvx4SymbolNote>(full.Basic_GetSymbol(0))->GetPitches().size(), 8u);
    // A 2 two octaves up is not in the chord yet, so toggling it would be an addition.
    const TrecNvx4Pitch high = Pitch(Digit2, 2);
    EXPECT_FALSE(full.CanChangeNote_AddOrRemoveChordPitch_FromEditPos(0, high, item)); // a ninth
}

TEST_F(AttachBranchPlannersTest, GracePitches)
{
    const TrecNvx4AttachBranchData data = Build("{12}3 4");
    const TrecNvx4Pitch two = Pitch(Digit2);
    const TrecNvx4Pitch five = Pitch(Digit5);
    TrecNvx4ABCTextReplaceItem item;
    // The 2 is already among the grace notes, so it is removed; the 5 in the next plan is missing
    // and goes to the end of the group.
    ASSERT_TRUE(data.CanChangeNote_AddOrRemoveGracePitch_FromEditPos(0, two, item));
    EXPECT_EQ(Apply(data, item), "{1}3 4");
    ASSERT_TRUE(data.CanChangeNote_AddOrRemoveGracePitch_FromEditPos(0, five, item));
    EXPECT_EQ(Apply(data, item), "{125}3 4");
    ASSERT_TRUE(data.CanChangeNote_AddOrRemoveGracePitch_FromEditPos(1, five, item));
    // A note without grace notes gets a new group in front of it.
    EXPECT_EQ(Apply(data, item), "{12}3 {5}4");
    EXPECT_FALSE(data.CanChangeNote_AddOrRemoveGracePitch_FromEditPos(-1, five, item));
    EXPECT_FALSE(Build("{12345671}3").CanChangeNote_AddOrRemoveGracePitch_FromEditPos(0, five, item));
}

TEST_F(AttachBranchPlannersTest, ArticulationCycles)
{
    struct TCase {
        const char* Voice;
        bool bOk;
        const char* Expected;
    } cases[] = {
        {"1", true, "{BoYin}1"},
        {"{BoYin}1", true, "{ZhongYin}1"},
        {"{ZhongYin}1", true, "{DunYin}1"},
        {"{DunYin}1", true, "{BaoChiYin}1"},
        {"{BaoChiYin}1", true, "{YanYin}1"},
        {"{YanYin}1", true, "{ChanYin}1"},
        {"{ChanYin}1", true, "1"},
        {"{DunYin2}1", true, "1"},
        {"{BoYin2}1", true, "1"},
        {"{DunYin,ZhongYin}1", false, ""},
        {"|", false, ""},
    };
    // The marks run BoYin, ZhongYin, DunYin, BaoChiYin, YanYin, ChanYin and then none. DunYin2 and
    // BoYin2 are outside that cycle and go straight to none. A note with two marks is refused, as
    // is a barline.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voice);
        const TrecNvx4AttachBranchData data = Build(c.Voice);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_EQ(data.CanChangeNote_ToggleArticulation(0, item), c.bOk);
        if (c.bOk) {
            EXPECT_EQ(Apply(data, item), c.Expected);
        }
    }
}

TEST_F(AttachBranchPlannersTest, PitchesDigitsAccidentalsAndDrums)
{
    // Caret positions: 0 is the sharp 1, 1 the eighth, 2 the chord, 3 the rest and 4 the drum
    // note.
    const TrecNvx4AttachBranchData data = Build("#1' 2_ [13] 0 X");
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(data.CanChangeNote_Digit(0, Digit5, item));
    EXPECT_EQ(Apply(data, item), "#5 2_ [13] 0 X"); // accidental kept, octave dropped
    EXPECT_FALSE(data.CanChangeNote_Digit(0, DigitHide, item));
    ASSERT_TRUE(data.CanChangeNote_ToggleAccidental_FromEditPos(0, item));
    // Accidentals go from none to sharp to flat. The octave is kept, but a rewritten pitch marks
    // it with g in place of the apostrophe; notes the replacement does not touch keep their own
    // spelling.
    EXPECT_EQ(Apply(data, item), "b1g 2_ [13] 0 X");
    ASSERT_TRUE(data.CanChangeNote_ToggleAccidental_FromEditPos(1, item));
    EXPECT_EQ(Apply(data, item), "#1' #2_ [13] 0 X");
    EXPECT_FALSE(data.CanChangeNote_ToggleAccidental_FromEditPos(2, item)); // chord
    EXPECT_FALSE(data.CanChangeNote_ToggleAccidental_FromEditPos(4, item)); // drum
    ASSERT_TRUE(data.CanChangeNoteToDrum(1, QString::fromUtf8("中"), false, item));
    // The drum name follows the X, and the underline of the eighth is kept.
    EXPECT_EQ(Apply(data, item), QString::fromUtf8("#1' X中_ [13] 0 X"));

    const TrecNvx4Pitch five = Pitch(Digit5);
    ASSERT_TRUE(data.CanChangeNote_Pitch(2, five, item));
    EXPECT_EQ(Apply(data, item), "#1' 2_ 5 0 X"); // a chord made one pitch
    ASSERT_TRUE(data.CanChangeNote_Pitches(1, TNvx4PitchArray{five, five}, item));
    // Equal pitches are not merged: two fives give "[55]". The underline stays because just the
    // pitch part is replaced.
    EXPECT_EQ(Apply(data, item), "#1' [55]_ [13] 0 X");
    EXPECT_FALSE(data.CanChangeNote_Pitches(1, TNvx4PitchArray{}, item)); // a note keeps a pitch
    // The item held the "[55]" plan, so the refusal has cleared it.
    EXPECT_TRUE(item.IsInvalid());

    TNvx4ABCTextReplaceItems items;
    // "/" keeps the first note, "0" rests the second, the chord becomes 中.
    ASSERT_TRUE(data.CanConvertNoteToDrum_Range(TQkRange::Create(0, 5), QString::fromUtf8("/0中"), items));
    // Characters are handed out to the notes in order, one each. The text has three for five
    // symbols, so the rest and the drum note at the end stay as they were. The eighth keeps its
    // underline when it becomes a rest.
    EXPECT_EQ(Apply(data, items), QString::fromUtf8("#1' 0_ X中 0 X"));
    EXPECT_FALSE(data.CanConvertNoteToDrum_Range(TQkRange::Create(0, 5), "", items));
    // The range asks for nine symbols where there are five, so it is refused and not cut short.
    EXPECT_FALSE(data.CanConvertNoteToDrum_Range(TQkRange::Create(0, 9), "0", items));
}

TEST_F(AttachBranchPlannersTest, OctavesMoveGraceNotesAndKeepMarksBetween)
{
    const TrecNvx4AttachBranchData data = Build("{12}{DunYin}3_ 0");
    // A plan is one replacement, so it has to run from the grace notes to the main pitch and write
    // back the DunYin mark lying between them. Grace notes move along with their note: g marks an
    // octave up and d an octave down.
    ExpectItemPlans(data, {
        {"up", [&](auto& i) { return data.CanChangeNote_Octave_FromEditPos(0, false, i); }, "{1g2g}{DunYin}3g_ 0"},
        {"down", [&](auto& i) { return data.CanChangeNote_Octave_FromEditPos(0, true, i); }, "{1d2d}{DunYin}3d_ 0"},
        {"a rest", [&](auto& i) { return data.CanChangeNote_Octave_FromEditPos(1, true, i); }, nullptr},
        {"no symbol", [&](auto& i) { return data.CanChangeNote_Octave_FromEditPos(-1, true, i); }, nullptr},
        {"the highest octave", [&](auto& i) { return Build("1'''").CanChangeNote_Octave_FromEditPos(0, false, i); },
         nullptr},
    });
}

TEST_F(AttachBranchPlannersTest, Transposition)
{
    const TrecNvx4AttachBranchData data = Build("1 [35] | 0 X");
    TrecNvx4ABCTextReplaceItem item;
    // The flag chooses the unit. With false the 2 counts scale steps, taking 1 to 3; with true the
    // 1 counts semitones, taking 3 to 4 and 5 to #5 in the chord below.
    ASSERT_TRUE(data.CanTranspose(0, 2, false, item));
    EXPECT_EQ(Apply(data, item), "3 [35] | 0 X");
    ASSERT_TRUE(data.CanTranspose(1, 1, true, item));
    EXPECT_EQ(Apply(data, item), "1 [4#5] | 0 X");
    EXPECT_FALSE(data.CanTranspose(3, 1, true, item)); // a rest
    EXPECT_FALSE(data.CanTranspose(4, 1, true, item)); // a drum note
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(data.CanTranspose_Range(TQkRange::Create(0, 5), 1, false, items));
    // A range passes over barlines, rests and drum notes, and is refused when it holds nothing
    // else, as symbols 2 to 4 show below.
    EXPECT_EQ(Apply(data, items), "2 [46] | 0 X");
    EXPECT_FALSE(data.CanTranspose_Range(TQkRange::Create(2, 3), 1, false, items));
}

// ===========================================================================
// Arcs
// ===========================================================================

TEST_F(AttachBranchPlannersTest, NewArcsNestWithTheArcsThere)
{
    const TrecNvx4AttachBranchData data = Build("(1 2) 3 4");
    int32_t startPos = -1, endPos = -1;
    // Longer than the arc from the same note: written before its mark.
    ASSERT_TRUE(data.CanAddArc(0, 2, startPos, endPos));
    EXPECT_EQ(startPos, 0);
    // The end offset lies just after the digit 3: in "(1 2) 3 4" that digit is character 6, so the
    // mark goes in at 7.
    EXPECT_EQ(endPos, 7);
    // Inside none: after the note's marks.
    TNvx4ABCTextReplaceItems items;
    // Create2 takes the first and the last index, whereas Create takes a start and a count.
    ASSERT_TRUE(data.CanAddArc_Range(TQkRange::Create2(0, 3), false, items));
    const QString text = Apply(data, items);
    EXPECT_EQ(text, "((1 2) 3 4)");
    const TrecNvx4AttachBranchData nested = Build(text.toUtf8().constData());
    // The lookup gives a negative index for an arc that is missing, so both the new arc and the
    // one it encloses must have been parsed.
    EXPECT_GE(nested.ArcInfoArray_BasicIndexOf(0, 3), 0);
    EXPECT_GE(nested.ArcInfoArray_BasicIndexOf(0, 1), 0);

    EXPECT_FALSE(data.CanAddArc(0, 1, startPos, endPos)); // already there
    EXPECT_FALSE(data.CanAddArc(1, 1, startPos, endPos));
    EXPECT_FALSE(data.CanAddArc(1, 9, startPos, endPos));
    // A refusal resets the offsets, which held 0 and 7 from the plan accepted above.
    EXPECT_EQ(startPos, -1);
    // The arc there covers notes 0 to 2 and the new one would cover 1 to 3, so neither would lie
    // inside the other.
    EXPECT_FALSE(Build("(1 2 3) 4").CanAddArc(1, 3, startPos, endPos)); // crossing

    ASSERT_TRUE(data.CanAddArc_Range(TQkRange::Create(1, 3), true, items));
    // The flag asks for a tuplet, and its number 3 matches the three notes from index 1 to 3.
    // Sharing the note 2 with the existing arc does not count as crossing it.
    EXPECT_EQ(Apply(data, items), "(1 {(3}2) 3 4)");
    EXPECT_FALSE(data.CanAddArc_Range(TQkRange::Create(1, 1), false, items));
}

TEST_F(AttachBranchPlannersTest, ArcsFromANote)
{
    // The barline has index 1, so the notes 2, 3 and 4 happen to sit at the indices of the same
    // number.
    const TrecNvx4AttachBranchData data = Build("1 | 2 3 4");
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(data.CanAddArc_FromEditPos(0, items));
    EXPECT_EQ(Apply(data, items), "(1 | 2) 3 4"); // over the barline to the next note
    EXPECT_FALSE(data.CanAddArc_From(1, items));    // a barline
    EXPECT_FALSE(data.CanAddArc_From(4, items));    // nothing after it
    ASSERT_TRUE(data.CanAdd3TupletArc_FromEditPos(2, items));
    // The tuplet takes the starting note and the two after it. From index 3 just one note follows,
    // so the next plan is refused.
    EXPECT_EQ(Apply(data, items), "1 | {(3}2 3 4)");
    EXPECT_FALSE(data.CanAdd3TupletArc_From(3, items)); // runs past the end

    const TrecNvx4AttachBranchData slurred = Build("(1 2) 3 | 4");
    EXPECT_FALSE(slurred.CanAddArc_From(0, items)); // an arc starts there
    ASSERT_TRUE(slurred.CanExtendArc_FromEditPos(0, items));
    // Extending moves the closing mark on to the next note; the opening mark stays where it is.
    EXPECT_EQ(Apply(slurred, items), "(1 2 3) | 4");
    // The note 3 starts no arc, so there is nothing to extend.
    EXPECT_FALSE(slurred.CanExtendArc_From(2, items));
    EXPECT_FALSE(Build("((1 2) 3) 4").CanExtendArc_From(0, items)); // two arcs start there
}

TEST_F(AttachBranchPlannersTest, TupletNumbersAreClamped)
{
    const TrecNvx4AttachBranchData data = Build("(1 2) 3 |");
    struct TCase {
        int32_t Number;
        const char* Expected;
    } cases[] = {{40, "{(31}(1 2) 3) |"}, {-1, "{(3}(1 2) 3) |"}, {0, "{(2}(1 2) 3) |"}, {5, "{(5}(1 2) 3) |"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Number);
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(data.CanAddTupletArc_Range(TQkRange::Create(0, 3), c.Number, items));
        // Numbers are held between 2 and 31, so 40 becomes 31 and 0 becomes 2. The value -1 is not
        // clamped: it gives 3 for this range of three notes. The tuplet is longer than the arc
        // already there, so its mark is written before that one.
        EXPECT_EQ(Apply(data, items), c.Expected);
    }
    TNvx4ABCTextReplaceItems items;
    EXPECT_FALSE(data.CanAddTupletArc_Range(TQkRange::Create(0, 4), 3, items)); // a barline in it
    EXPECT_FALSE(data.CanAddTupletArc_Range(TQkRange::Create(0, 1), 3, items)); // one note
}

TEST_F(AttachBranchPlannersTest, ArcsToggleAndDelete)
{
    const TrecNvx4AttachBranchData data = Build("{(3}(1 2) 3) 4");
    TQkRange start, end;
    ASSERT_TRUE(data.CanDeleteArc(0, 2, start, end));
    // The opening mark "{(3}" is four characters long and starts the text. The closing mark of the
    // same arc is the second bracket, at offset 11; the first one, at 8, belongs to the inner arc.
    EXPECT_EQ(start, TQkRange::Create(0, 4));
    EXPECT_EQ(end, TQkRange::Create(11, 1));
    // The ends must be given in order, and the refusal leaves the range invalid although it was
    // filled just before.
    EXPECT_FALSE(data.CanDeleteArc(2, 0, start, end));
    EXPECT_FALSE(start.IsValid());
    EXPECT_FALSE(data.CanDeleteArc(0, 3, start, end));

    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(data.CanToggleArc_Range(TQkRange::Create2(0, 1), false, items));
    EXPECT_EQ(Apply(data, items), "{(3}1 2 3) 4");
    ASSERT_TRUE(data.CanToggleArc_Range(TQkRange::Create2(2, 3), false, items));
    // No arc joins the notes 3 and 4 yet, so the same call adds one. It meets the tuplet on the
    // note 3 without crossing it.
    EXPECT_EQ(Apply(data, items), "{(3}(1 2) (3) 4)");
    EXPECT_FALSE(data.CanToggleArc_Range(TQkRange::Create2(1, 3), false, items)); // would cross
}

TEST_F(AttachBranchPlannersTest, ArcMarksSharingANoteAreTakenByDepth)
{
    // Toggling an arc that is there removes its own two marks, not those of
    // another arc that starts or ends at the same note.
    struct TCase {
        const char* Voice;
        int32_t Start, End;
        const char* Expected;
    } cases[] = {
        {"{(3}(1 2) 3) 4", 0, 1, "{(3}1 2 3) 4"},
        {"{(3}(1 2) 3) 4", 0, 2, "(1 2) 3 4"},
        {"({(3}1 2) 3) 4", 0, 1, "(1 2 3) 4"},
        {"({(3}1 2) 3) 4", 0, 2, "{(3}1 2) 3 4"},
        {"(1 {(2}2 3)) 4", 1, 2, "(1 2 3) 4"},
        {"(1 {(2}2 3)) 4", 0, 2, "1 {(2}2 3) 4"},
    };
    // Marks pair up like nested brackets. In "({(3}1 2) 3) 4" the first bracket closes last, so
    // the slur covers 0 to 2 and the tuplet 0 to 1. Toggling 0 to 1 must therefore take the inner
    // "{(3}" and the first closing mark, which leaves "(1 2 3) 4".
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Voice << " " << c.Start << ".." << c.End);
        const TrecNvx4AttachBranchData data = Build(c.Voice);
        // The arc has to be there beforehand, or the toggle would add one instead of removing it.
        ASSERT_GE(data.ArcInfoArray_BasicIndexOf(c.Start, c.End), 0);
        TNvx4ABCTextReplaceItems items;
        ASSERT_TRUE(data.CanToggleArc_Range(TQkRange::Create2(c.Start, c.End), false, items));
        // One replacement for each of the arc's two marks.
        EXPECT_EQ(items.size(), 2u);
        const QString text = Apply(data, items);
        EXPECT_EQ(text, QString::fromUtf8(c.Expected));
        // The other arc is still there, and this one is gone.
        const TrecNvx4AttachBranchData after = Build(text.toUtf8().constData());
        // Each voice starts with two arcs, so exactly one must be left.
        EXPECT_EQ(after.ArcInfoArray.size(), 1u);
        EXPECT_LT(after.ArcInfoArray_BasicIndexOf(c.Start, c.End), 0);
    }
}

// ===========================================================================
// Control options and spacing
// ===========================================================================

TEST_F(AttachBranchPlannersTest, HideLevels)
{
    const TrecNvx4AttachBranchData data = Build("1 | 2{C:0,None} |");
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(data.CanToggleHideLevel(0, item));
    // Hiding is written as an option after the symbol, and showing it again removes the whole
    // option, as the next plan does for the note 2.
    EXPECT_EQ(Apply(data, item), "1{C:0,None} | 2{C:0,None} |");
    ASSERT_TRUE(data.CanToggleHideLevel(2, item));
    EXPECT_EQ(Apply(data, item), "1 | 2 |");
    EXPECT_FALSE(data.CanToggleHideLevel(4, item));

    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(data.CanToggleAllBarlineHideLevel(items));
    const QString hidden = Apply(data, items);
    // Both barlines are hidden in one plan, while the hidden note between them keeps its own
    // option. Toggling the result shows the barlines again and still leaves the note hidden.
    EXPECT_EQ(hidden, "1 |{C:0,None} 2{C:0,None} |{C:0,None}");
    const TrecNvx4AttachBranchData again = Build(hidden.toUtf8().constData());
    ASSERT_TRUE(again.CanToggleAllBarlineHideLevel(items));
    EXPECT_EQ(Apply(again, items), "1 | 2{C:0,None} |");
    // Without a barline there is nothing to toggle.
    EXPECT_FALSE(Build("1 2").CanToggleAllBarlineHideLevel(items));
}

TEST_F(AttachBranchPlannersTest, AWCoefActions)
{
    const TrecNvx4AttachBranchData data = Build("1 2 3");
    const float current = data.Basic_GetAWCoef_2(0);
    ASSERT_GT(current, 0.5f);
    // The coefficient is the distance to the next symbol, measured in digit widths of the symbol
    // itself.
    EXPECT_NEAR(current,
                (data.Basic_GetSymbolPos(1).X - data.Basic_GetSymbolPos(0).X) /
                    data.Basic_GetSymbol(0)->GetDigitSize().Width,
                Eps);
    EXPECT_EQ(data.Basic_GetAWCoef_2(2), 0); // the last, without right lines

    struct TCase {
        const char* Name;
        TNvx4InlineChangeAction_AWCoef Action;
        float Value;
        const char* Expected;
    } cases[] = {
        {"zoom by 0 keeps the least", nicaAWCoef_Zoom, 0, "1{C:0.010} 2 3"},
        {"set", nicaAWCoef_SetToValue, 2.5f, "1{C:2.500} 2 3"},
        {"far below 0", nicaAWCoef_Delta, -50, "1{C:0.010} 2 3"},
        {"none", nicaAWCoef_None, 3, "1{C:0.010} 2 3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_TRUE(data.CanChangeAWCoef(0, c.Action, c.Value, item));
        // Results are held at 0.010 or above: a zoom by 0 and a delta of -50 both end there. The
        // none action does not take over its value of 3 and ends at the same minimum. The value
        // set directly, 2.5, is written with three decimals.
        EXPECT_EQ(Apply(data, item), c.Expected);
    }
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(data.CanChangeAWCoef(0, nicaAWCoef_Delta, 1, item));
    // A delta is added to the coefficient the layout gave, even though the text had none written.
    EXPECT_EQ(Apply(data, item), Format("1{C:%.3f} 2 3", current + 1));

    // A coefficient written in the text is what counts as locked. Unlocking deletes the option,
    // and the spacing is then left to the layout again.
    const TrecNvx4AttachBranchData locked = Build("1{C:2.000} 2 3");
    ASSERT_TRUE(locked.CanChangeAWCoef(0, nicaAWCoef_Unlock, 0, item));
    EXPECT_EQ(Apply(locked, item), "1 2 3");
    ASSERT_TRUE(locked.CanUnlockAWCoef(0, true, item));
    EXPECT_EQ(Apply(locked, item), "1 2 3");
    EXPECT_FALSE(data.CanUnlockAWCoef(0, true, item)); // nothing locked
    ASSERT_TRUE(locked.CanChangeAWCoef(1, 0.5f, item));
    // This overload takes the coefficient itself with no action, and the option on the first note
    // is left alone.
    EXPECT_EQ(Apply(locked, item), "1{C:2.000} 2{C:0.500} 3");
    EXPECT_FALSE(locked.CanChangeAWCoef(3, 0.5f, item));

    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(locked.CanUnlockAWCoef_All(items));
    EXPECT_EQ(Apply(locked, items), "1 2 3");
    EXPECT_TRUE(data.CanUnlockAWCoef_Range(TQkRange::Create(0, 2), items)); // true, though nothing to do
    EXPECT_TRUE(items.empty());
    // The range runs past the three symbols, which is refused, unlike a valid range with nothing
    // to unlock.
    EXPECT_FALSE(data.CanUnlockAWCoef_Range(TQkRange::Create(1, 5), items));
}

TEST_F(AttachBranchPlannersTest, GridActionsPutTheNextSymbolOnTheGrid)
{
    const TrecNvx4AttachBranchData data = Build("1 2 3");
    const float step = GetAWGridStep();
    ASSERT_GT(step, 0);
    const float digitWidth = data.Basic_GetSymbol(0)->GetDigitSize().Width;
    ASSERT_NEAR(digitWidth, GetNormalDigitSize().Width, Eps);
    // Positions before the change. A symbol's coefficient moves what comes after it, so the first
    // symbol should stay at x0 while the second goes to the expected place.
    const float x0 = data.Basic_GetSymbolPos(0).X;
    const float x1 = data.Basic_GetSymbolPos(1).X;
    const float current = data.Basic_GetAWCoef_2(0);

    struct TCase {
        const char* Name;
        TNvx4InlineChangeAction_AWCoef Action;
        float ExpectedX1; // where the next symbol lands
    } cases[] = {
        {"next grid line", nicaAWCoef_SetToNextGrid, NextGridEps(0.01f, step, x1)},
        {"previous grid line", nicaAWCoef_SetToPrevGrid, PrevGridEps(0.01f, step, x1)},
        {"a small step on", nicaAWCoef_Increase_Small, x1 + step / 5},
        {"a large step back", nicaAWCoef_Decrease_Large, x1 - step},
    };
    // Large steps are one whole grid step and small steps a fifth of it, both measured from where
    // the next symbol stands now.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4ABCTextReplaceItem item;
        ASSERT_TRUE(data.CanChangeAWCoef(0, c.Action, 0, item));
        // The new text is parsed and laid out again, so the check is on the real position and not
        // on the coefficient. Rounding to three decimals on the way calls for the wider tolerance.
        const TrecNvx4AttachBranchData after = Build(Apply(data, item).toUtf8().constData());
        EXPECT_NEAR(after.Basic_GetSymbolPos(0).X, x0, 2e-3f);
        EXPECT_NEAR(after.Basic_GetSymbolPos(1).X, c.ExpectedX1, 2e-3f);
        EXPECT_NE(after.Basic_GetAWCoef_2(0), current);
    }

    // Both the coefficient and the right-line spacing, written as given.
    const TrecNvx4AttachBranchData half = Build("1-- 2");
    // The braces set the unused entries to 0. All seven are written out, and an unused one appears
    // as a plain 0.
    TRightLineSpacingCoefArray spacing{};
    spacing[0] = 1.5f;
    spacing[1] = 1.25f;
    TrecNvx4ABCTextReplaceItem item;
    ASSERT_TRUE(half.CanChangeAWCoefAndRightlineSpacingCoef(0, 4, spacing, item));
    EXPECT_EQ(Apply(half, item), "1--{C:4.000(1.500,1.250,0,0,0,0,0)} 2");
    EXPECT_FALSE(half.CanChangeAWCoefAndRightlineSpacingCoef(2, 4, spacing, item));
}

TEST_F(AttachBranchPlannersTest, WholeBranchZoom)
{
    const TrecNvx4AttachBranchData data = Build("1 2 3");
    const float first = data.Basic_GetAWCoef_2(0);
    const float second = data.Basic_GetAWCoef_2(1);
    // The last symbol has no right lines and contributes 0, so the sum is that of the first two.
    EXPECT_NEAR(data._GetAWCoefSum_All(), first + second, Eps);
    TNvx4ABCTextReplaceItems items;
    ASSERT_TRUE(data.CanZoomAWCoef_All(2, items));
    EXPECT_EQ(items.size(), 2u); // the last symbol keeps its spacing
    // Each coefficient is multiplied by the factor, so the proportions between the symbols are
    // kept.
    EXPECT_EQ(Apply(data, items), Format("1{C:%.3f} 2{C:%.3f} 3", 2 * first, 2 * second));

    // A large narrowing zooms by 0.3 at most.
    ASSERT_TRUE(data.CanAdjustAWCoef_All(-1000, items));
    // Taking 1000 off would make the widths negative. The factor stops at 0.3 instead and applies
    // to both symbols alike.
    EXPECT_EQ(Apply(data, items), Format("1{C:%.3f} 2{C:%.3f} 3", 0.3f * first, 0.3f * second));

    // One symbol: only a note with right lines.
    EXPECT_FALSE(Build("1").CanZoomAWCoef_All(2, items));
    const TrecNvx4AttachBranchData half = Build("1-");
    // The right line gives a single note an advance width of its own, so there is something to
    // zoom.
    EXPECT_GT(half._GetAWCoefSum_All(), 0);
    EXPECT_TRUE(half.CanZoomAWCoef_All(2, items));
    EXPECT_FALSE(Build("|").CanAdjustAWCoef_All(1, items));
}

TEST_F(AttachBranchPlannersTest, RightlineSpacing)
{
    const TrecNvx4AttachBranchData data = Build("1-- 2");
    const auto* note = Symbol_As<TNvx4SymbolNote>(data.Basic_GetSymbol(0));
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(note->GetRightlineCount(), 2);
    const float aw = data.Basic_GetAWCoef_2(0);
    const TRightLineSpacingCoefArray spacing = note->GetRightLineSpacingCoefArray();
    // The change a large step makes, asked from the same kind of action the plans use, so the
    // checks do not depend on a fixed number.
    const float step = InlineChangeAction_AWCoef_GetDelta(nicaAWCoef_Increase_Large, 0);

    // A line's gap grows, and the advance width with it.
    TrecNvx4ABCTextReplaceItem item;
    // The arguments after the action are the symbol index, the gap index and a value. With two
    // right lines, gaps 0 and 1 lie before the lines and gap 2 follows the last one.
    ASSERT_TRUE(data.CanAdjustRightlineSpacingCoef(nicaAWCoef_Increase_Large, 0, 1, 0, item));
    TrecNvx4AttachBranchData after = Build(Apply(data, item).toUtf8().constData());
    const auto* changed = Symbol_As<TNvx4SymbolNote>(after.Basic_GetSymbol(0));
    EXPECT_NEAR(changed->GetRightLineSpacingCoefArray()[1], spacing[1] + step, 2e-3f);
    EXPECT_NEAR(changed->GetRightLineSpacingCoefArray()[0], spacing[0], 2e-3f);
    // The advance width includes the gaps between the lines. It has to grow by the same step, or
    // the widened gap would eat into the space before the next symbol.
    EXPECT_NEAR(after.Basic_GetAWCoef_2(0), aw + step, 2e-3f);

    // Never below 1.0.
    const TrecNvx4AttachBranchData close = Build("1--{C:3.000(1.100,1.100,0,0,0,0,0)} 2");
    ASSERT_TRUE(close.CanAdjustRightlineSpacingCoef(nicaAWCoef_Decrease_Large, 0, 0, 0, item));
    // The gap can give up just 0.100 before it reaches 1.000, and the advance width drops by that
    // same amount, from 3.000 to 2.900. The space after the last line therefore stays as it was.
    EXPECT_EQ(Apply(close, item), "1--{C:2.900(1.000,1.100,0,0,0,0,0)} 2");

    // The gap after the last line: only the advance width.
    ASSERT_TRUE(data.CanAdjustRightlineSpacingCoef(nicaAWCoef_Increase_Large, 0, 2, 0, item));
    // The data is replaced here, so the note is fetched from it again below instead of being read
    // through the earlier pointer.
    after = Build(Apply(data, item).toUtf8().constData());
    EXPECT_NEAR(after.Basic_GetAWCoef_2(0), aw + step, 2e-3f);
    EXPECT_NEAR(Symbol_As<TNvx4SymbolNote>(after.Basic_GetSymbol(0))->GetRightLineSpacingCoefArray()[1], spacing[1],
                2e-3f);

    EXPECT_FALSE(data.CanAdjustRightlineSpacingCoef(nicaAWCoef_Increase_Large, 1, 0, 0, item)); // no lines
    EXPECT_FALSE(data.CanAdjustRightlineSpacingCoef(nicaAWCoef_Increase_Large, 0, -1, 0, item));
}

// ===========================================================================
// Play items
// ===========================================================================

TEST_F(AttachBranchPlannersTest, PlayItemsMergeOnlyTies)
{
    // Times are counted in quarter notes: a quarter is 1, an eighth 0.5 and a half 2.
    struct TItem {
        float AtTime, Duration;
    };
    struct TCase {
        const char* Name;
        const char* Voice;
        std::vector<TItem> Expected;
    } cases[] = {
        {"a tie from the second note to the third", "1 (2 2)", {{0, 1}, {1, 2}}},
        {"a chain of ties", "(1 (1) 1_) 2", {{0, 2.5f}, {2.5f, 1}}},
        {"a slur between other pitches", "(1 2) 3", {{0, 1}, {1, 1}, {2, 1}}},
        {"a note between equal pitches", "(1 2 1)", {{0, 1}, {1, 1}, {2, 1}}},
        {"a tuplet is no tie", "{(3}1_ 1_ 1_)", {{0, 1 / 3.0f}, {1 / 3.0f, 1 / 3.0f}, {2 / 3.0f, 1 / 3.0f}}},
        {"barlines take no time", "| 1- | 0 |", {{0, 2}, {2, 1}}},
        {"no note", "| |", {}},
    };
    // Notes merge when an arc joins neighbours of the same pitch. The chain adds up to 1 + 1 + 0.5
    // = 2.5. An arc from 1 over 2 to 1 is no tie, since another note lies between its ends. In the
    // tuplet, three eighths share the time of two, so each lasts 0.5 * 2 / 3 = 1/3.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TNvx5AttachBranchPlayInfoItems items = Build(c.Voice).GetPlayInfo();
        // The sizes must match before the loop, which indexes both lists with the same counter.
        ASSERT_EQ(items.size(), c.Expected.size());
        for (size_t k = 0; k < items.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(items[k].AtTime, c.Expected[k].AtTime, Eps);
            EXPECT_NEAR(items[k].Duration, c.Expected[k].Duration, Eps);
            EXPECT_EQ(items[k].PlayMode, abpmAuto);
        }
    }

    // A drum note is a drum in any play mode; a rest has no sounding pitch.
    const TNvx5AttachBranchPlayInfoItems mixed = Build("X 0 1").GetPlayInfo();
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_TRUE(mixed[0].bDrum);
    EXPECT_TRUE(mixed[1].bRest);
    EXPECT_FALSE(mixed[1].bDrum || mixed[2].bDrum || mixed[2].bRest);
    ASSERT_EQ(mixed[2].MidiNotes.size(), 1u);
    // Digit 1 without an octave mark sounds as middle C, MIDI note 60, in this key.
    EXPECT_EQ(mixed[2].MidiNotes[0], 60);
}

TEST_F(AttachBranchPlannersTest, TiedNotesPlayAsOne)
{
    // The tie runs across a barline, which neither takes time nor breaks it. The eighth rest after
    // it is an item of its own.
    const TrecNvx4AttachBranchData data = Build("1 (2 | 2_) 0_");
    const TNvx5AttachBranchPlayInfoItems items = data.GetPlayInfo();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NEAR(items[0].AtTime, 0, Eps);
    EXPECT_NEAR(items[0].Duration, 1, Eps);
    EXPECT_NEAR(items[1].AtTime, 1, Eps);
    // The quarter and the tied eighth give 1 + 0.5, so the rest begins at 1 + 1.5 = 2.5.
    EXPECT_NEAR(items[1].Duration, 1.5f, Eps);
    EXPECT_NEAR(items[2].AtTime, 2.5f, Eps);
    EXPECT_TRUE(items[2].bRest);
    EXPECT_FALSE(items[1].bDrum);
    ASSERT_EQ(items[1].MidiNotes.size(), 1u);
    // The merged item sounds its pitch once and does not list it for each of the two notes: one
    // entry, 62, a whole tone above 60.
    EXPECT_EQ(items[1].MidiNotes[0], 62);

    const TrecNvx4AttachBranchData three = Build("1 (2 2)");
    EXPECT_EQ(three.GetPlayInfo().size(), 2u);

    TrecNvx4AttachBranchData drums;
    // The mode is set on the data ahead of the build and is passed on to the play items.
    drums.PlayMode = abpmPlayAsDrum;
    drums.BuildFromABCText("[135] X", "");
    const TNvx5AttachBranchPlayInfoItems drumItems = drums.GetPlayInfo();
    ASSERT_EQ(drumItems.size(), 2u);
    EXPECT_TRUE(drumItems[0].bDrum);
    // Playing as a drum keeps the chord's three pitches as three MIDI notes; what changes is the
    // drum flag.
    EXPECT_EQ(drumItems[0].MidiNotes.size(), 3u);
    EXPECT_EQ(drumItems[0].PlayMode, abpmPlayAsDrum);
}

} // namespace
