/*
 * Sends key presses, key releases and characters through the editor's form handlers and checks the
 * resulting score text, selection, state and whether the key was consumed. A scope joins an editor
 * to a recording view, and its helpers return the key or character as the handler left it, where 0
 * or a null character means taken. The first tests check the key tables directly, the later ones
 * the standard mode, the shared handling of Escape, undo, and the text tab. Application options
 * are global, so tests that depend on one set it themselves.
 */
#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"
#include "FakeClock.h"
#include "Nvx4.Editor.KeyTables.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace {

// A view with a tab switch that records the pop-ups and tab switches asked of it.
class TKeysView : public TTestEditorView {
public:
    // The editor asks this to decide whether a key belongs to the score or to the text. The switch
    // below flips the same flag, so a tab change made by a key is visible to the next key.
    bool IsTextTabShown() const override { return bTextTab; }
    void CreateAndPopupMenuForSetDuration_FromCaretOrSelection() override { ++DurationPopups; }
    void SwitchScoreAndTextTab() override { bTextTab = !bTextTab; }
    void ShowAllToolbarsWhenMainToolbarHidden() override { ++ToolbarShows; }

    bool bTextTab = false;
    int DurationPopups = 0;
    int ToolbarShows = 0;
};

// An editor with a view; keys go in through FormKeyDown.
struct TKeysScope : TEditorScope {
    explicit TKeysScope(const QString& AText = TNvx4ABCBuffer::CreateEmptyDoc()) : TEditorScope(AText)
    {
        Ed.SetView(&View);
    }
    // View belongs to this struct and Ed to its base, so View is destroyed first. Detaching it
    // here keeps the editor from holding a pointer to a dead view.
    ~TKeysScope() { Ed.SetView(nullptr); }
    // The key as FormKeyDown leaves it: 0 when it was taken.
    uint16_t Press(uint16_t AKey, TShiftState AShift = 0)
    {
        Ed.FormKeyDown(AKey, AShift);
        return AKey;
    }
    // Digits and capital letters have virtual-key codes equal to their character codes, so they
    // pass through unchanged. Lower-case letters would arrive as other keys.
    void Type(const char* AKeys)
    {
        for (const char* c = AKeys; *c; ++c)
            Press(static_cast<uint16_t>(*c == ' ' ? VK_SPACE : *c));
    }
    QChar TypeChar(QChar AChar)
    {
        Ed.FormKeyPress(AChar);
        return AChar;
    }

    TKeysView View;
};

} // namespace

// ---------------------------------------------------------------------------
// The tables

TEST(EditorKeysTest, EveryTableRowNamesItsOperationOnce)
{
    for (const TrecNvx4NamedKeyTable& named : KeyTables_All()) {
        SCOPED_TRACE(named.Name);
        // The condition is part of the entry, so two rows may share a key and modifiers as long as
        // they run under different conditions.
        std::set<std::tuple<uint16_t, uint8_t, bool (*)(const Editor&)>> seen;
        for (const TrecNvx4KeyRow& row : *named.Table) {
            SCOPED_TRACE(row.Operation);
            EXPECT_STRNE(row.Operation, "");
            // A second row with the same key, modifiers and condition could never run.
            EXPECT_TRUE(seen.insert({row.Key, row.Shift, row.Condition}).second);
        }
    }
}

TEST(EditorKeysTest, ARowRunsOnlyForItsExactModifiers)
{
    const TrecNvx4KeyRow row{VK_LEFT, ssCtrl, "test"};
    EXPECT_TRUE(row.Matches(VK_LEFT, ssCtrl | ssLeft)); // mouse buttons do not count
    EXPECT_FALSE(row.Matches(VK_LEFT, ssCtrl | ssShift));
    EXPECT_FALSE(row.Matches(VK_RIGHT, ssCtrl));
    const TrecNvx4KeyRow any{KeyAny, KeyShiftAny, "test"};
    EXPECT_TRUE(any.Matches(VK_RIGHT, ssAlt));
}

// ---------------------------------------------------------------------------
// Standard mode

TEST(EditorKeysTest, TheGracePrefixAddsAPitchToTheNoteLeftOfTheCaret)
{
    TKeysScope s;
    s.Type("12");
    ASSERT_EQ(s.Voice(), QStringLiteral("12 $"));
    EXPECT_EQ(s.Press('I'), 0);
    EXPECT_EQ(s.Ed.GetQuickStatus(), gsGrace);
    s.Press('5');
    // Grace notes are written in front of their note, so the 5 added to the 2 appears before it.
    // The prefix lasts for one key: the status is normal again right after.
    EXPECT_EQ(s.Voice(), QStringLiteral("1{5}2 $"));
    EXPECT_EQ(s.Ed.GetQuickStatus(), qsNormal);
    // The next note key types a note again.
    s.Press('3');
    EXPECT_EQ(s.Voice(), QStringLiteral("1{5}23 $"));
    // The chord prefix.
    s.Press('O');
    s.Press('5');
    // The caret now stands after the 3, so the chord prefix adds the 5 to that note and not to the
    // 2.
    EXPECT_EQ(s.Voice(), QStringLiteral("1{5}2[35] $"));
}

TEST(EditorKeysTest, WithASelectionTheGracePrefixWaitsAndTheNoteKeyChangesTheNotes)
{
    TKeysScope s(VoiceDoc("1 2 3"));
    // Create2 takes the first and last index, whereas the second argument of Create is a count.
    // The range 0 to 1 covers two notes, hence the two fives below.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create2(0, 1));
    s.Press('I');
    EXPECT_EQ(s.Ed.GetQuickStatus(), qsNormal);
    s.Press('5');
    EXPECT_EQ(s.BasicSymbols(), QStringLiteral("5 5 3"));
}

TEST(EditorKeysTest, ShiftArrowsSelectAndCtrlArrowsStepTheDuration)
{
    TKeysScope s(VoiceDoc("1 2 3"));
    s.PutCaret(2, true);
    EXPECT_EQ(s.Press(VK_LEFT, ssShift), 0);
    EXPECT_EQ(s.Ed.GetSelection().GetBasicIndexRange(), TQkRange::Create(2, 1));
    s.PutCaret(2, true);
    s.Press(VK_LEFT, ssCtrl);
    // The expected value is the quarter note stepped by the same toggle function, so the test
    // doesn't repeat the duration arithmetic.
    TNvx4Duration stepped = sd4th;
    Duration_Toggle(stepped, true, false);
    EXPECT_EQ(s.Model().Basic_GetSymbol(2)->GetDuration(), stepped);
    EXPECT_TRUE(s.Ed.GetSelection().IsEmpty());
}

TEST(EditorKeysTest, TheDurationKeysOpenTheirPopUpsAfterTheKey)
{
    TKeysScope s(VoiceDoc("1 2"));
    s.PutCaret(1, true);
    GetApplicationOptions().General.KeyDefine.bToggleDVGroupIsTAB = false;
    s.Press(VK_TAB);
    EXPECT_EQ(s.View.DurationPopups, 0);
    // The pop-up is posted to the event loop and opens after the key handler has returned, so the
    // count is still 0 until the events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.View.DurationPopups, 1);
    s.Ed.SetTypedNoteCount(3);
    s.Press(VK_SPACE); // the duration-group key now
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 3);
    GetApplicationOptions().General.KeyDefine.bToggleDVGroupIsTAB = true;
    s.Press(VK_SPACE);
    // With the option on, space is no longer the pop-up key. It resets the typed-note count
    // instead, and the pop-up count below stays at 1.
    EXPECT_EQ(s.Ed.GetTypedNoteCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.View.DurationPopups, 1);
}

TEST(EditorKeysTest, EscapeIsHandledGloballyAndStillReachesTheMode)
{
    TKeysScope s(VoiceDoc("1 2"));
    int notesOff = 0;
    TNvx4EditorServices services;
    services.NotePreview_AllNotesOff = [&](bool) { ++notesOff; };
    s.Ed.SetServices(services);
    s.PutCaret(1, true);
    s.Press('I');
    ASSERT_EQ(s.Ed.GetQuickStatus(), gsGrace);
    EXPECT_EQ(s.Press(VK_ESCAPE), 0);
    EXPECT_EQ(s.View.ToolbarShows, 1);
    EXPECT_EQ(notesOff, 1);
    // The standard-mode handler got it too: the prefix is gone.
    EXPECT_EQ(s.Ed.GetQuickStatus(), qsNormal);
    // The callback refers to notesOff, which is destroyed before s because it was declared later.
    // Emptying the services first leaves the editor nothing to call with a dangling reference.
    s.Ed.SetServices({});
}

TEST(EditorKeysTest, AReleasedKeyStopsThePreviewAfterItsHoldAndEscapeAtOnce)
{
    TKeysScope s(VoiceDoc("1 2"));
    std::vector<bool> offs;
    TNvx4EditorServices services;
    services.NotePreview_AllNotesOff = [&](bool bEnsureDuration) { offs.push_back(bEnsureDuration); };
    s.Ed.SetServices(services);
    uint16_t key = '5';
    s.Ed.FormKeyUp(key, 0);
    s.Press(VK_ESCAPE);
    // The flag asks for the note's duration to be kept: true for the released key, false for
    // Escape, in the order of the calls.
    EXPECT_EQ(offs, (std::vector<bool>{true, false}));
    s.Ed.SetServices({});
}

TEST(EditorKeysTest, UndoAtTheOldestSnapshotConsumesTheKey)
{
    TKeysScope s(VoiceDoc("1 2"));
    const QString text = s.Text();
    EXPECT_EQ(s.Press('Z', ssCtrl), 0);
    EXPECT_EQ(s.Text(), text);
}

TEST(EditorKeysTest, TypedEndToEndWithUndoAndRedo)
{
    TKeysScope s;
    GetApplicationOptions().General.bAutoInsertBarline = true;
    const QString empty = s.Text();
    s.Type("1234");
    s.Press(VK_CAPITAL);
    s.Press('5');
    EXPECT_EQ(s.Voice(), QStringLiteral("1234 | 5 $"));
    const QString typed = s.Text();
    s.Press('Z', ssCtrl);
    EXPECT_EQ(s.Voice(), QStringLiteral("1234 $"));
    s.Press('Z', ssCtrl | ssShift);
    EXPECT_EQ(s.Text(), typed);
    // Five steps lead back to the empty document: one for the 5 together with its bar line, then
    // one each for 4, 3, 2 and 1.
    for (int k = 0; k < 5; ++k)
        s.Press('Z', ssCtrl);
    EXPECT_EQ(s.Text(), empty);
}

// ---------------------------------------------------------------------------
// The text tab and characters

TEST(EditorKeysTest, TheTextTabTakesOnlyItsOwnKeys)
{
    TKeysScope s(VoiceDoc("1 2"));
    s.View.bTextTab = true;
    const bool bCompiled = s.Ed.GetCompiled();
    EXPECT_EQ(s.Press(VK_F1), 0);
    EXPECT_NE(s.Ed.GetCompiled(), bCompiled);
    s.Ed.DoRedraw(false, false);
    EXPECT_EQ(s.Press(VK_OEM_2, ssCtrl), 0);
    // A key that comes back unchanged was not taken and is left for the text control. The
    // unchanged score at the end confirms that the 5 typed no note.
    EXPECT_EQ(s.Press('A'), 'A');
    EXPECT_EQ(s.Press('5'), '5');
    EXPECT_EQ(s.TypeChar(u'a'), QChar(u'a'));
    EXPECT_EQ(s.Press(VK_TAB, ssCtrl), 0);
    EXPECT_FALSE(s.View.bTextTab);
    EXPECT_EQ(s.BasicSymbols(), QStringLiteral("1 2"));
}

TEST(EditorKeysTest, FastCharactersReachTheTextAndAskTheHintOnceInTheScore)
{
    TKeysScope s;
    TFakeClockScope clock;
    s.View.bTextTab = true;
    EXPECT_EQ(s.TypeChar(QChar(0x4E2D)), QChar(0x4E2D));
    clock.Clock().Advance(10);
    EXPECT_EQ(s.TypeChar(QChar(0x6587)), QChar(0x6587));
    EXPECT_TRUE(s.Dialogs.Calls.isEmpty());

    s.View.bTextTab = false;
    // The longer pause separates these characters from those typed in the text tab. The next one
    // follows after just 10, so both count as one burst and the hint is asked once, with the first
    // character.
    clock.Clock().Advance(500);
    EXPECT_EQ(s.TypeChar(QChar(0x4E2D)), QChar());
    clock.Clock().Advance(10);
    EXPECT_EQ(s.TypeChar(QChar(0x6587)), QChar());
    EXPECT_EQ(s.Dialogs.Calls,
              QStringList{QStringLiteral("Hint %1: ").arg(int(ofhtChineseCharEntered)) + QChar(0x4E2D)});
}
