// The openers of the key, tempo, pitch and duration tools on real
// documents: each asks its dialog, changes the document as one undo step,
// refuses in the wrong mode or target with the messages it quotes, and
// leaves everything as it was when its dialog is cancelled.

#include "Nvx4.Editor.h"

#include "EditorTestSupport.h"
#include "Nvx4.Symbol.AttachText.h"

#include <gtest/gtest.h>

namespace {

// The dialogs of the tools: each logs "Dialog <name>", keeps what it was
// opened with and answers OK (or Cancel when bCancel) with its answer.
struct TToolDialogs : TScriptedDialogProvider {
    bool bCancel = false;
    TrecNvx4FormInfo_CalcKeyAndTempo LastCalc;
    // Plays the user while the key and tempo dialog is open. It gets the live info, so it can
    // press buttons through the callbacks in it, and it runs before Open decides between OK and
    // Cancel.
    std::function<void(TrecNvx4FormInfo_CalcKeyAndTempo&)> CalcUser;
    TrecNvx4FormInfo_AddKeyChange KeyChangeAnswer;
    TrecNvx4FormInfo_SelectPitches LastPitches;
    TNvx4PitchArray PitchesAnswer;
    std::vector<int32_t> GroupsAnswer;
    bool bDecreaseAnswer = false;
    TrecNvx4RewriteAccidentAttr RewriteAnswer;
    TrecNvx4FormInfo_ChangeNoteToDrum LastDrum;
    QString DrumAnswer;

    // Logs before it answers, so a cancelled dialog still shows up in Calls. The result is the
    // dialog's OK.
    bool Open(const char* AName)
    {
        Calls << QStringLiteral("Dialog ") + QString::fromLatin1(AName);
        return !bCancel;
    }
    bool ShowFormCalcKeyAndTempo(TrecNvx4FormInfo_CalcKeyAndTempo& AInfo) override
    {
        // Copied before CalcUser runs, so LastCalc holds what the editor passed in and not what
        // the user's presses made of it.
        LastCalc = AInfo;
        if (CalcUser)
            CalcUser(AInfo);
        return Open("CalcKeyAndTempo");
    }
    bool ShowFormAddKeyChange(TrecNvx4FormInfo_AddKeyChange& AInfo) override
    {
        // On Cancel the && stops before the assignment, so AInfo goes back untouched. The comma
        // expression makes the OK branch true whatever the assignment yields. The overrides below
        // use the same form.
        return Open("AddKeyChange") && (AInfo = KeyChangeAnswer, true);
    }
    bool ShowFormSelectPitches(TrecNvx4FormInfo_SelectPitches& AInfo) override
    {
        // Kept before the answer overwrites NewPitches, and on Cancel too, so a test can look at
        // the opening state either way.
        LastPitches = AInfo;
        return Open("SelectPitches") && (AInfo.NewPitches = PitchesAnswer, true);
    }
    bool ShowFormSetUnderlineGroup(TrecNvx4FormInfo_SetUnderlineGroup& AInfo) override
    {
        return Open("SetUnderlineGroup") && (AInfo.AUnderlineGroup = GroupsAnswer, true);
    }
    bool ShowFormZoomDuration(bool& bDecrease) override
    {
        return Open("ZoomDuration") && (bDecrease = bDecreaseAnswer, true);
    }
    bool ShowFormSetupRewriteAccidentalAttr(TrecNvx4RewriteAccidentAttr& AInfo) override
    {
        return Open("RewriteAccidental") && (AInfo = RewriteAnswer, true);
    }
    bool ShowFormChangeNoteToDrum(TrecNvx4FormInfo_ChangeNoteToDrum& AInfo) override
    {
        LastDrum = AInfo;
        return Open("ChangeNoteToDrum") && (AInfo.Value = DrumAnswer, true);
    }
};

struct TToolScope : TEditorScope {
    explicit TToolScope(const char* AVoice) : TEditorScope(VoiceDoc(AVoice)) {}
    // Being a member, this provider is built after the base scope with its editor and destroyed
    // before it.
    TToolDialogs Tools;
    int32_t UndoSteps() const { return Ed.GetUndoRedoBuffer()->GetCount(); }
    // Both ends are basic indexes and both are included: Select(0, 4) takes five symbols.
    void Select(int32_t AFrom, int32_t ATo) { Ed.SetSelectionFromBasicIndexRange(TQkRange::Create2(AFrom, ATo)); }
};

TrecNvx4Pitch Pitch(int32_t ADigit, int32_t AOctave = 0, int32_t AAccidental = 0)
{
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    return pitch;
}

// One tool run on a voice: what the voice becomes and how many undo steps
// the run added (the voice unchanged and no step when refused).
struct TToolCase {
    const char* Name;
    const char* Voice;
    // Places the caret or selection and scripts the dialog answers. It runs before the snapshots
    // in RunToolCases, so nothing it does counts as part of the run.
    std::function<void(TToolScope&)> Prepare;
    std::function<bool(Editor&)> Run;
    bool bDone;
    // Compared only when bDone is true; refused rows pass an empty text that is not looked at.
    const char* Expected;
};

// Gives each row an editor of its own, so answers, selections and undo steps cannot leak from one
// row to the next. SCOPED_TRACE puts the row's name into a failure.
void RunToolCases(std::initializer_list<TToolCase> ACases)
{
    for (const TToolCase& c : ACases) {
        SCOPED_TRACE(c.Name);
        TToolScope s(c.Voice);
        c.Prepare(s);
        // The text and the step count are taken after Prepare, so the checks below measure the run
        // alone.
        const QString before = s.Text();
        const int32_t steps = s.UndoSteps();
        EXPECT_EQ(c.Run(s.Ed), c.bDone);
        EXPECT_EQ(s.UndoSteps(), steps + (c.bDone ? 1 : 0));
        // A refused run added no step, so there is nothing of its own to undo; the whole text has
        // to be equal instead.
        if (!c.bDone) {
            EXPECT_EQ(s.Text(), before);
            continue;
        }
        // The result is compared by the voice alone, but the undo by the whole text, so a change
        // left behind outside the voice would show as well.
        EXPECT_EQ(s.Voice(), QString::fromUtf8(c.Expected));
        s.Ed.Operation_Undo();
        EXPECT_EQ(s.Text(), before);
    }
}

// These five wrappers give the editor's member functions the plain bool(Editor&) form that
// TToolCase::Run and the table of cancelled tools store.
bool Zoom(Editor& E) { return E.Operation_ZoomDuration_Selection_WithDialog(); }
bool Groups(Editor& E) { return E.Operation_SetUnderlineGroup_Selection_WithDialog(); }
bool Respell(Editor& E) { return E.Operation_RewriteAccidental_Selection_WithDialog(); }
bool ToDrum(Editor& E) { return E.Operation_ChangeToToDrum_CaretOrSelection(); }
bool Chord(Editor& E) { return E.Operation_SetPitchesOfChord_Caret_WithDialog(); }

} // namespace

TEST(EditorPitchToolsTest, SelectionToolsChangeTheDocumentInOneStep)
{
    // An underscore halves a note and a dash adds a quarter. Doubling turns the dotted eighth
    // "1_." into the dotted quarter "1.", and the four quarters of "2---" into eight, a 2 with
    // seven dashes. The unselected 3 stays.
    RunToolCases({
        {"zoom doubles the selection", "1_. 2--- 3", [](TToolScope& s) { s.Select(0, 1); }, Zoom, true,
         "1. 2------- 3"},
        {"zoom halves the caret note only", "1 2 3", [](TToolScope& s) {
             s.Tools.bDecreaseAnswer = true;
             // False puts the caret before symbol 1 and true would put it behind. Without a
             // selection the note after the caret is taken, so only the 2 is halved.
             s.PutCaret(1, false);
         }, Zoom, true, "1 2_ 3"},
        {"a 64th alone is refused", "1____", [](TToolScope& s) {
             // The note has four underlines already and halving would need a fifth. As it is the
             // only note selected, the run returns false and adds no step.
             s.Tools.bDecreaseAnswer = true;
             s.Select(0, 0);
         }, Zoom, false, ""},
        {"beam groups 3+2", "1_ 2_ 3_ 4_ 5_", [](TToolScope& s) {
             // The groups 3 and 2 use up the five selected eighths. The last note of each group,
             // the 3 and the 5, gets Unconnect and the others get Connect.
             s.Tools.GroupsAnswer = {3, 2};
             s.Select(0, 4);
         }, Groups, true,
         "1_{C:0,All,Connect} 2_{C:0,All,Connect} 3_{C:0,All,Unconnect} 4_{C:0,All,Connect} "
         "5_{C:0,All,Unconnect}"},
        {"respelling the selection", "#1 #4 #5", [](TToolScope& s) {
             s.Tools.RewriteAnswer.Data.fill(aditFlat);
             // Index 0 is left out of the selection, so #1 keeps its sharp while #4 becomes b5 and
             // #5 becomes b6.
             s.Select(1, 2);
         }, Respell, true, "#1 b5 b6"},
        {"respelling the whole document without a selection", "#1 #4 {#1}#5", [](TToolScope& s) {
             // Only notes are respelled: the braced {#1} before the last note stays as written
             // while #5 becomes b6.
             s.Tools.RewriteAnswer.Data.fill(aditFlat);
             s.PutCaret(0, false);
         }, Respell, true, "b2 b5 {#1}b6"},
        {"drum characters over four quarters", "1 2 3 4", [](TToolScope& s) {
             // One character falls on each quarter: 仓 makes an X carrying that character, the
             // slash leaves the 2 alone, 0 makes a rest and 台 makes the last X.
             s.Tools.DrumAnswer = QStringLiteral("仓/0台");
             s.Select(0, 3);
         }, ToDrum, true, "X仓 2 0 X台"},
        {"drum characters inserted at the caret", "1 2", [](TToolScope& s) {
             s.Tools.DrumAnswer = QStringLiteral("仓0X");
             // The caret stands behind the 1, so the three new symbols go between the two notes
             // and neither note is replaced.
             s.PutCaret(0, true);
         }, ToDrum, true, "1 X仓 0 X 2"},
        {"a chord on the caret note", "1 2", [](TToolScope& s) {
             s.Tools.PitchesAnswer = {Pitch(1), Pitch(3), Pitch(5)};
             // The chord tool works on the note to the left of the caret, hence the position
             // behind symbol 0.
             s.PutCaret(0, true);
         }, Chord, true, "[135] 2"},
    });
}

TEST(EditorPitchToolsTest, CancelledDialogsLeaveTheDocument)
{
    const std::pair<const char*, std::function<bool(Editor&)>> tools[] = {
        {"zoom", Zoom}, {"groups", Groups}, {"respell", Respell}, {"drum", ToDrum}, {"chord", Chord},
        {"key change", [](Editor& E) { return E.Operation_AddKeyChange_CaretOrHighlight_WithDialog(); }},
        {"key and tempo", [](Editor& E) { return E.Operation_CalcKeyAndTempo(); }},
    };
    for (const auto& [name, run] : tools) {
        SCOPED_TRACE(name);
        TToolScope s("1 2 3");
        s.Tools.bCancel = true;
        // A target for the tools that work on a selection, so that they get as far as their
        // dialog.
        s.Select(0, 1);
        // These two work from the caret. The names are compared as std::string because == on two
        // const char* would compare addresses.
        if (std::string(name) == "chord" || std::string(name) == "key change")
            s.PutCaret(0, true);
        const QString before = s.Text();
        const int32_t steps = s.UndoSteps();
        EXPECT_FALSE(run(s.Ed));
        // A silent early refusal would leave Calls empty, and a message after the cancelled dialog
        // would make two entries.
        EXPECT_EQ(s.Tools.Calls.size(), 1);
        EXPECT_EQ(s.Text(), before);
        EXPECT_EQ(s.UndoSteps(), steps);
    }
}

TEST(EditorPitchToolsTest, WrongModesAndTargetsAreRefusedWithTheirMessages)
{
    TToolScope s("1 2 3");
    s.Ed.Operation_SetEditMode(emExtend);
    s.Tools.Calls.clear();
    EXPECT_FALSE(Zoom(s.Ed));
    EXPECT_FALSE(Respell(s.Ed));
    // The lists match exactly, so neither tool opened its dialog before it checked the mode.
    EXPECT_EQ(s.Tools.Calls, QStringList({QStringLiteral("Message: 此操作要求必须在标准模式下进行."),
                                          QStringLiteral("Message: 此操作要求必须在标准模式下进行.")}));
    s.Ed.Operation_SetEditMode(emStandard);
    s.Tools.Calls.clear();
    // Before the first note there is nothing on the caret's left, which the chord tool needs.
    s.PutCaret(0, false);
    EXPECT_FALSE(Chord(s.Ed));
    EXPECT_EQ(s.Tools.Calls, QStringList{QStringLiteral(
                                 "Message: 光标左侧不是音符.\n\n添加和弦时先把光标定位到主音的右侧，再按F3.")});
    s.Tools.Calls.clear();
    EXPECT_FALSE(Groups(s.Ed));
    ASSERT_EQ(s.Tools.Calls.size(), 1);
    EXPECT_TRUE(s.Tools.Calls[0].startsWith(QStringLiteral("Message: ")));
}

TEST(EditorPitchToolsTest, TheChordDialogOpensOnTheNotesPitchesAndTheChordSounds)
{
    TToolScope s("[15] 2");
    int32_t sounded = 0;
    // A copy is changed and set back, so the other services stay as they were and only the preview
    // is replaced by the counter.
    TNvx4EditorServices services = s.Ed.GetServices();
    services.NotePreview_PlayCaretNote = [&sounded] { ++sounded; };
    s.Ed.SetServices(services);
    s.PutCaret(0, true);
    s.Tools.PitchesAnswer = {Pitch(1), Pitch(3), Pitch(5)};
    ASSERT_TRUE(Chord(s.Ed));
    EXPECT_EQ(s.Tools.LastPitches.Mode, spmChord);
    EXPECT_EQ(s.Tools.LastPitches.MainPitch.Digit, Digit1);
    // The old pitches include the main one: [15] gives two.
    EXPECT_EQ(s.Tools.LastPitches.OldPitches.size(), 2u);
    EXPECT_EQ(sounded, 1);
    EXPECT_EQ(s.Voice(), QStringLiteral("[135] 2"));
}

TEST(EditorPitchToolsTest, TheDrumDialogIsToldWhatItConverts)
{
    TToolScope s("1 2 3");
    // Cancelling keeps the voice at "1 2 3", so the second opening is not affected by the first.
    s.Tools.bCancel = true;
    s.PutCaret(0, true);
    ToDrum(s.Ed);
    EXPECT_TRUE(s.Tools.LastDrum.bInsertChar);
    s.Select(1, 2);
    ToDrum(s.Ed);
    EXPECT_FALSE(s.Tools.LastDrum.bInsertChar);
    // simplified() trims and collapses white space, so only the notes of the selected part matter
    // here.
    EXPECT_EQ(s.Tools.LastDrum.ABCText_Voice.simplified(), QStringLiteral("2 3"));
}

TEST(EditorPitchToolsTest, TheKeyChangeMarkHangsOnTheNextNote)
{
    TToolScope s("| 1 2");
    s.Tools.KeyChangeAnswer.NewKey = 3;
    s.Tools.KeyChangeAnswer.bIncludeNoteRemark = true;
    s.Tools.KeyChangeAnswer.PrevNote = 11;
    // The caret stands before the barline at index 0. The mark is expected on index 1, the first
    // note after the caret, and not on the symbol at the caret.
    s.PutCaret(0, false);
    const int32_t steps = s.UndoSteps();
    ASSERT_TRUE(s.Ed.Operation_AddKeyChange_CaretOrHighlight_WithDialog());
    EXPECT_EQ(s.UndoSteps(), steps + 1);
    const TNvx4SimpleBuffer& model = s.Model();
    ASSERT_EQ(model.Attach_GetCount(), 1);
    EXPECT_EQ(model.Attach_GetBasicIndex(0), 1);
    const TNvx4SymbolAttachText* text = model.Attach_GetAttachText(0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->SymbolRec.Text_ABC, QStringLiteral("转 {1=D} (前{5}=后{1})"));
    EXPECT_EQ(text->SymbolRec.FontUsage, fuAttachText1);
    EXPECT_TRUE(text->SymbolRec.Ocupy.IsEmpty());

    // No note after the caret: no dialog.
    TToolScope last("1 |");
    last.PutCaret(1, true);
    EXPECT_FALSE(last.Ed.Operation_AddKeyChange_CaretOrHighlight_WithDialog());
    // Only the key change dialog is ruled out; the tool is free to log a message.
    EXPECT_FALSE(last.Tools.Calls.contains(QStringLiteral("Dialog AddKeyChange")));
}

TEST(EditorPitchToolsTest, TheFindersButtonsRewriteTheTitleOneStepEach)
{
    TEditorScope base(ScoreDoc({".Title", "Title = 老歌", "KeyAndMeters = {1=C,2/4}", "", ".Voice", "1 2 3 4 $"}));
    TToolDialogs tools;
    const QString before = base.Text();
    const int32_t steps = base.Ed.GetUndoRedoBuffer()->GetCount();
    // Both buttons are pressed while the dialog is still open, so the document changes before
    // Operation_CalcKeyAndTempo returns.
    tools.CalcUser = [](TrecNvx4FormInfo_CalcKeyAndTempo& AInfo) {
        EXPECT_TRUE(AInfo.OnChangeKey(7));
        EXPECT_TRUE(AInfo.OnChangeTempo(120.0f));
    };
    EXPECT_TRUE(base.Ed.Operation_CalcKeyAndTempo());
    EXPECT_EQ(tools.LastCalc.Key, 0);
    // The title names no tempo, yet the dialog opens at 120. Pressing the button with that same
    // number still writes {J=120} and makes a step.
    EXPECT_EQ(tools.LastCalc.Tempo, 120.0f);
    EXPECT_TRUE(base.Text().contains(QStringLiteral("{1=G,2/4}"))) << qPrintable(base.Text());
    EXPECT_TRUE(base.Text().contains(QStringLiteral("{J=120}"))) << qPrintable(base.Text());
    // One step for each button and none for the dialog itself, so two undos below bring back the
    // first text.
    EXPECT_EQ(base.Ed.GetUndoRedoBuffer()->GetCount(), steps + 2);
    base.Ed.Operation_Undo();
    base.Ed.Operation_Undo();
    EXPECT_EQ(base.Text(), before);
}
