// Editing one symbol by edit type and through its dialog: which path an
// edit takes (the symbol given or the highlight), what each refuses, what
// is highlighted after an add, and the keys that open the editors.

#include "EditorTestSupport.h"
#include "MyUtils.KeyCodes.h"

#include <gtest/gtest.h>

namespace {

using TItem = TrecNvx4SectionItem_Attachments;

// Four notes, a hairpin hung on the second (attach index 0).
QString HairpinDoc()
{
    // The item writes its own line through ToABCText, so the document always matches the format
    // the model reads. Length 10 is the value the tests later change to 20 or 25, and index 1 is
    // the second note because symbols count from 0.
    TItem hairpin;
    hairpin.SetToDefaultForDynamic();
    hairpin.ADynamic.Length = 10;
    hairpin.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(1);
    return ScoreDoc({".Voice", "1 2 3 4", ".Attachments"}) + u'\r' + hairpin.ToABCText();
}

// The defaults go in first, so the text set after them is what the item ends up holding.
TItem NewText()
{
    TItem item;
    item.SetToDefaultForText();
    item.Text.SetABCText(QStringLiteral("rit."));
    return item;
}
TItem NewArc()
{
    TItem item;
    item.SetToDefaultForArc(lscsFull, false);
    return item;
}

} // namespace

TEST(SymbolEditsTest, AnAddOfATextTakesTheHighlightAndOfAnArcTheSymbolGiven)
{
    TEditorScope s(HairpinDoc());
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(2));
    // The index 5 serves the arc's add, which has no anchor that way; the
    // text's add goes to the highlighted note.
    EXPECT_TRUE(s.Ed.Operation_EditAttachText(setAdd, 5, NewText(), true));
    // Still in standard mode: the notes are symbols 0 to 3, so index 5 names nothing, and the
    // highlight on note 2 does not step in for it.
    EXPECT_FALSE(s.Ed.Operation_EditAttachArc(setAdd, 5, NewArc(), true));
    // The same arc call with the same useless index now succeeds, because in extend mode the
    // highlight supplies the anchor. The highlight is set again so that the result does not hang
    // on the mode switch keeping it.
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(2));
    EXPECT_TRUE(s.Ed.Operation_EditAttachArc(setAdd, 5, NewArc(), true));
    // A change given the hairpin in standard mode rewrites it directly.
    s.Ed.Operation_SetEditMode(emStandard);
    // The change hands over a whole item, so the current hairpin is copied out and only its length
    // altered; everything else goes back as it was.
    TItem longer;
    s.Model().Attachments_GetItemPtr_FromAttachIndex(0)->CopyTo(longer);
    longer.ADynamic.Length = 20;
    // For a change the index names an attachment, while for the adds above it named a symbol: 0 is
    // the hairpin here, not the first note.
    ASSERT_TRUE(s.Ed.Operation_EditAttachDynamic(setChange, 0, longer, false));
    // The item is looked up again through the model instead of through a kept pointer, because a
    // redraw builds a new model and the old one is freed.
    TItem after;
    s.Model().Attachments_GetItemPtr_FromAttachIndex(0)->CopyTo(after);
    EXPECT_FLOAT_EQ(after.ADynamic.Length, 20);
}

TEST(SymbolEditsTest, ANoteIsNeverRemovedAndAVoiceNeedsANoteAfterTheCaret)
{
    TEditorScope s(VoiceDoc("1 2 3"));
    // The highlight is set anew in each mode, so the refusal is tested with the note both given by
    // index and highlighted. The mode is printed on failure to tell the rounds apart.
    for (TNvx4EditMode mode : {emStandard, emExtend, emPage, emLayout}) {
        s.Ed.Operation_SetEditMode(mode);
        s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(1));
        EXPECT_FALSE(s.Ed.Operation_EditSymbol_Note(setRemove, 1, QStringLiteral("5"), true)) << mode;
    }
    s.Ed.Operation_SetEditMode(emStandard);
    // The same index and text pass as a change, so it was the edit type that was refused above.
    // The expected "1 5 3" also shows that the four refused removals left the other notes alone.
    ASSERT_TRUE(s.Ed.Operation_EditSymbol_Note(setChange, 1, QStringLiteral("5"), false));
    EXPECT_EQ(s.Voice(), QStringLiteral("1 5 3"));

    TItem voice;
    voice.SetToDefaultForBranch();
    voice.Branch.SetABCText_Voice(QStringLiteral("6 7"));
    // The index -1 leaves the choice of note to the caret. Here it stands after symbol 2, the last
    // of three, so no note follows to carry the voice; before symbol 1 the second note does.
    s.PutCaret(2, true);
    EXPECT_FALSE(s.Ed.Operation_EditAttachBranch(setAdd, -1, voice, true, false));
    s.PutCaret(1, false);
    EXPECT_TRUE(s.Ed.Operation_EditAttachBranch(setAdd, -1, voice, true, false));
}

TEST(SymbolEditsTest, AMarkAddedThroughItsDialogIsHighlightedOnlyInExtendMode)
{
    TEditorScope s(VoiceDoc("1 2 3 4"));
    s.PutCaret(1, true);
    const TrecNvx4Selection caret = s.Ed.GetSelection();
    ASSERT_TRUE(s.Ed.Operation_AddAttachDynamic_CaretOrHighlight_WithDialog());
    EXPECT_TRUE(s.Model().Attach_IsAttachDynamic(0));
    // The caret must still be beside the note it was on, so that typing can go on after the mark
    // is added.
    EXPECT_EQ(s.Ed.GetSelection().GetCaretPos().BasicIndex, caret.GetCaretPos().BasicIndex);
    EXPECT_TRUE(s.Ed.GetHighlight().IsEmpty());

    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(3));
    ASSERT_TRUE(s.Ed.Operation_AddAttachDynamic_CaretOrHighlight_WithDialog());
    // The first mark took attach index 0 on note 1, so the new one on note 3 is index 1. The
    // highlight moves from the note to the mark.
    EXPECT_EQ(s.Ed.GetHighlight().AttachIndex, 1);
    EXPECT_TRUE(s.Model().Attach_IsAttachDynamic(1));
    EXPECT_EQ(s.Model().Attach_GetBasicIndex(1), 3);
}

TEST(SymbolEditsTest, AMarkAddedWithASelectionShowsTheCaretMessageAndNoDialog)
{
    TEditorScope s(VoiceDoc("1 2 3 4"));
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    EXPECT_FALSE(s.Ed.Operation_AddAttachArc_CaretOrHighlight_WithDialog());
    // Exactly one call means the message came alone, with no dialog behind it. This is an ASSERT
    // because front() on an empty list is undefined.
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls.front().startsWith(QStringLiteral("Message: ")));
}

TEST(SymbolEditsTest, EnterOnAHighlightedHairpinEditsItAsOneUndoStep)
{
    TEditorScope s(HairpinDoc());
    s.Ed.Operation_SetEditMode(emExtend);
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateAttach(0));
    s.Dialogs.EditAttachmentsUser = [](TrecNvx4FormInfo_EditAttachments& AInfo) { AInfo.Value.ADynamic.Length = 25; };
    // The whole text is kept, so that a single undo can be compared with it: a second undo step
    // made by the edit would leave the texts different.
    const QString before = s.Text();
    uint16_t key = VK_RETURN;
    s.Ed.FormKeyDown(key, 0);
    ASSERT_EQ(s.Dialogs.Calls, QStringList{"Dialog EditAttachDynamic"});
    ASSERT_TRUE(s.Model().Attach_IsAttachDynamic(0));
    TItem after;
    s.Model().Attachments_GetItemPtr_FromAttachIndex(0)->CopyTo(after);
    EXPECT_FLOAT_EQ(after.ADynamic.Length, 25);
    // The edit recompiles the score, yet the hairpin stays highlighted, so further keys still act
    // on it.
    EXPECT_EQ(s.Ed.GetHighlight().AttachIndex, 0);
    ASSERT_TRUE(s.Ed.Operation_Undo());
    EXPECT_EQ(s.Text(), before);
}

TEST(SymbolEditsTest, EnterOnAHighlightedNoteOpensTheNoteDialog)
{
    TEditorScope s(VoiceDoc("1 2 3 4"));
    s.Ed.Operation_SetEditMode(emExtend);
    // Symbol 2 is the third note, so the answer "6" turns "1 2 3 4" into "1 2 6 4".
    s.Ed.SetHighlight(TrecNvx4Highlight::CreateBasic(2));
    s.Dialogs.EditNoteAnswer = QStringLiteral("6");
    uint16_t key = VK_RETURN;
    s.Ed.FormKeyDown(key, 0);
    EXPECT_EQ(s.Dialogs.Calls, QStringList{"Dialog EditNote"});
    EXPECT_EQ(s.Voice(), QStringLiteral("1 2 6 4"));
}

TEST(SymbolEditsTest, TheHideLevelKeysHideTheSelectionInOneStep)
{
    TEditorScope s(VoiceDoc("1 2 3 4"));
    // The range is a start and a length: (1, 2) covers symbols 1 and 2, which is why symbol 0 is
    // checked to stay visible.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(1, 2));
    s.Dialogs.HideLevelAnswer = shlAll;
    uint16_t key = 'H';
    s.Ed.FormKeyDown(key, ssShift | ssCtrl);
    ASSERT_EQ(s.Dialogs.Calls, QStringList{"Dialog EditHideLevelForSelection"});
    EXPECT_FALSE(s.Model().Basic_IsHided(0));
    EXPECT_TRUE(s.Model().Basic_IsHided(1));
    EXPECT_TRUE(s.Model().Basic_IsHided(2));
    // The selection is made again so that the showing key has the same two notes to work on,
    // whatever the hiding left selected.
    s.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(1, 2));
    key = VK_OEM_COMMA;
    s.Ed.FormKeyDown(key, ssShift | ssAlt);
    EXPECT_FALSE(s.Model().Basic_IsHided(1));
    // Without a selection: the standard-mode message, nothing hidden.
    s.PutCaret(0, true);
    // The earlier dialog call is dropped, so the count of 1 below is the message alone.
    s.Dialogs.Calls.clear();
    EXPECT_FALSE(s.Ed.Operation_ChangeHideLevel_Selection(shlAll));
    EXPECT_EQ(s.Dialogs.Calls.size(), 1);
}

TEST(SymbolEditsTest, TheF5KeysAddAnAttachedTextAndEditTheTextAtTheCaret)
{
    TEditorScope s(VoiceDoc("1 2 \"abc\" 3"));
    s.Dialogs.EditAttachmentsUser = [](TrecNvx4FormInfo_EditAttachments& AInfo) {
        AInfo.Value.Text.SetABCText(QStringLiteral("rit."));
    };
    s.PutCaret(1, true);
    // Function key codes run in sequence, so VK_F1 + 4 is F5. Alt adds a text to the note left of
    // the caret, here symbol 1; Shift, further down, edits a text that is itself a symbol.
    uint16_t key = VK_F1 + 4;
    s.Ed.FormKeyDown(key, ssAlt);
    ASSERT_EQ(s.Dialogs.Calls, QStringList{"Dialog EditAttachText"});
    EXPECT_EQ(s.Dialogs.LastEditAttachments.AttachTo, 1);
    ASSERT_TRUE(s.Model().Attach_IsAttachText(0));
    EXPECT_EQ(s.Model().Attach_GetBasicIndex(0), 1);

    s.Dialogs.Calls.clear();
    s.Dialogs.EditTextAnswer = QStringLiteral("xyz");
    // The quoted text counts as a symbol: the notes are 0, 1 and 3 and "abc" is 2, so the caret
    // stands right after it.
    s.PutCaret(2, true);
    key = VK_F1 + 4;
    s.Ed.FormKeyDown(key, ssShift);
    EXPECT_EQ(s.Dialogs.Calls, QStringList{"Dialog EditText"});
    EXPECT_EQ(s.Dialogs.LastEditText.Text_ABC, QStringLiteral("abc"));
    EXPECT_TRUE(s.Text().contains(QStringLiteral("\"xyz\"")));
}

TEST(SymbolEditsTest, ANewVoiceStartsOnTheMeterAndBeatOfItsNoteAndIsAddedAsOneUndoStep)
{
    TEditorScope s(VoiceDoc("3/4 1 2 3 | 4 5 6"));
    const QString before = s.Text();
    // Caret before the third note (the meter is symbol 0): the voice hangs
    // on it, two quarters into the measure.
    s.PutCaret(3, false);
    // The answers are used up in order: the first goes to the hint, the second to the dialog.
    s.Dialogs.Answers = {true, true};
    TrecNvx4FormInfo_EditAttachments shown;
    // The copy is taken before the voice is written, so the checks on shown see what the editor
    // offered and not what the user typed.
    s.Dialogs.EditAttachmentsUser = [&shown](TrecNvx4FormInfo_EditAttachments& AInfo) {
        shown = AInfo;
        AInfo.Value.Branch.SetABCText_Voice(QStringLiteral("6_7_"));
    };
    ASSERT_TRUE(s.Ed.Operation_AddAttachBranch_Normal(true));
    EXPECT_EQ(s.Dialogs.Calls.at(0), QStringLiteral("Hint %1: ").arg(int(ofhtAddAttachBranch)));
    EXPECT_EQ(s.Dialogs.Calls.at(1), QStringLiteral("Dialog EditAttachBranch"));
    EXPECT_EQ(shown.EditType, setAdd);
    EXPECT_EQ(shown.AttachTo, 3);
    EXPECT_EQ(shown.Value.Branch.InitMeter, TrecNvx4Meter::Create(3, 4));
    // Two quarter notes come before the third, and each is two eighths long: 2 * 2 = 4.
    EXPECT_EQ(shown.Value.Branch.InitBeatPos_8thCount, 4);
    ASSERT_TRUE(s.Model().Attach_IsAttachBranch(0));
    EXPECT_EQ(s.Model().Attach_GetBasicIndex(0), 3);
    EXPECT_EQ(s.Model().Attachments_GetItemPtr_FromAttachIndex(0)->GetBranch().GetABCText_Voice(),
              QStringLiteral("6_7_"));
    // The dialog left bWithinSymbolEdit unset, so the voice is added without opening it for
    // editing in the score.
    EXPECT_FALSE(s.Model().WithinSymbolEdit_GetEnable());
    ASSERT_TRUE(s.Ed.Operation_Undo());
    EXPECT_EQ(s.Text(), before);

    // Hint answered No, or the dialog cancelled: nothing opens or changes.
    for (const std::deque<bool>& answers : {std::deque<bool>{false}, std::deque<bool>{true, false}}) {
        s.Dialogs.Answers = answers;
        s.Dialogs.Calls.clear();
        EXPECT_FALSE(s.Ed.Operation_AddAttachBranch_Normal(true));
        EXPECT_EQ(s.Dialogs.Calls.size(), answers.size());
        EXPECT_EQ(s.Text(), before);
    }
    // No note after the caret on its line: explained, no hint.
    s.PutCaret(7, true);
    s.Dialogs.Calls.clear();
    EXPECT_FALSE(s.Ed.Operation_AddAttachBranch_Normal(true));
    ASSERT_EQ(s.Dialogs.Calls.size(), 1);
    EXPECT_TRUE(s.Dialogs.Calls.at(0).startsWith(QStringLiteral("Message: 找不到要添加临时声部的音符")));
}

TEST(SymbolEditsTest, AVoiceLeftForEditingInPlaceIsEditedInTheScoreAfterItsAddOrChange)
{
    TEditorScope s(VoiceDoc("1 2 3 4"));
    s.PutCaret(1, false);
    s.Dialogs.EditAttachmentsUser = [](TrecNvx4FormInfo_EditAttachments& AInfo) {
        AInfo.Value.Branch.SetABCText_Voice(QStringLiteral("(  )"));
        AInfo.bWithinSymbolEdit = true;
    };
    // Without the hint (the in-place button of a toolbar asks nothing).
    ASSERT_TRUE(s.Ed.Operation_AddAttachBranch_Normal(false));
    EXPECT_EQ(s.Dialogs.Calls, QStringList{"Dialog EditAttachBranch"});
    ASSERT_TRUE(s.Model().Attach_IsAttachBranch(0));
    EXPECT_TRUE(s.Model().WithinSymbolEdit_GetEnable());
    // Unlike the mark added in standard mode, the voice becomes the highlight, since the in-place
    // edit works on it.
    EXPECT_EQ(s.Ed.GetHighlight().AttachIndex, 0);

    // A second editor covers the change path. The voice is first added without the flag, so the
    // in-place edit seen at the end can only come from the change.
    TEditorScope c(VoiceDoc("1 2 3 4"));
    c.PutCaret(1, false);
    c.Dialogs.EditAttachmentsUser = [](TrecNvx4FormInfo_EditAttachments& AInfo) {
        AInfo.Value.Branch.SetABCText_Voice(QStringLiteral("5 6"));
    };
    ASSERT_TRUE(c.Ed.Operation_AddAttachBranch_Normal(false));
    // The dialog function is replaced between the two calls. The check inside it proves that the
    // double-click opened the existing voice instead of adding another.
    c.Dialogs.EditAttachmentsUser = [](TrecNvx4FormInfo_EditAttachments& AInfo) {
        EXPECT_EQ(AInfo.EditType, setChange);
        AInfo.Value.Branch.SetABCText_Voice(QStringLiteral("5 6 7"));
        AInfo.bWithinSymbolEdit = true;
    };
    ASSERT_TRUE(c.Ed.Operation_DblClick_AttachBranch(0));
    EXPECT_EQ(c.Model().Attachments_GetItemPtr_FromAttachIndex(0)->GetBranch().GetABCText_Voice(),
              QStringLiteral("5 6 7"));
    EXPECT_TRUE(c.Model().WithinSymbolEdit_GetEnable());
}
