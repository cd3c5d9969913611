#pragma once
// Editor: the editing window's document and its edit cycle, without widgets.
// It owns the editing session (selection, highlight, clipboards, in-symbol
// editing, the preferred caret column, the last highlight, the typed-note
// counter and the one-key prefix), which every model it compiles names as
// its InternalStatus; the document text control (text, document buffer and
// model), the undo ring, the edit mode and the record of the last note
// inserted. Every change of the score goes through one ritual, RunEdit: a
// guard on the edit mode and what is selected, a planner of the current
// model, the replacements applied to the text, the planner's new selection
// or highlight stored in the session, a recompile and repaint (Redraw), and
// one undo snapshot. A follow-up planner on the new model is a second
// RunEdit and so a second undo step. A planner's refusal changes nothing.
//
// The editor reaches the score view through INvx4EditorView (none in
// tests: then only the model is checked and nothing is drawn), the user
// only through the installed dialog provider, and note preview and the
// usage counter through TNvx4EditorServices, which do nothing until the
// program installs its own. GUI thread only; no modal loop of its own.

#include "MyUtils.KeyCodes.h"
#include "MyUtils.Messages.h"
#include "Nvx4.ABC.SymbolBarline.h"
#include "Nvx4.ABC.SymbolText.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.EditRecords.h"
#include "Nvx4.Basic.TaoDi.h"
#include "Nvx4.Buffer.SimpleBuffer.Records.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Component.ABCSynRichEdit.h"
#include "Nvx4.Editor.DragRecords.h"
#include "Nvx4.Editor.Favorites.h"
#include "Nvx4.Symbol.Barline.h"
#include "Nvx4.UndoRedo.h"

#include <QByteArray>
#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct TrecNvx4SectionTitleBuffer;
struct TrecNvx4ABCParseInfo_OptionItem;
struct TrecNvx4ABCParseInfo_FontInfo;

// What the editor needs of the score view. The main window implements it
// over its score view control; tests run without one.
class INvx4EditorView {
public:
    virtual ~INvx4EditorView() = default;

    // The text tab is the one shown: each compile then colours the text.
    virtual bool IsTextTabShown() const = 0;
    // The page count the view lays out now, and a new one (grid and bars
    // computed again, nothing drawn yet).
    virtual int32_t GetPagesCount() const = 0;
    virtual void SetPagesCount(int32_t APagesCount) = 0;
    // The view location that brings the caret into sight; false when it is
    // in sight already.
    virtual bool CalcViewLocationForCaretVisible(const TrecNvx4CaretPos_PtAndSize& ACaret,
                                                 TGPPointF& NewViewLocation) const = 0;
    virtual void SetViewLocation(const TGPPointF& ALocation) = 0;
    // Draws the pages of the editor's current model and shows them.
    virtual void Repaint() = 0;
    // Where the caret stands, its height, and whether it shows.
    virtual void SetCaret(const TrecNvx4CaretPos_PtAndSize& ACaret, bool bShow) = 0;
    virtual bool GetCaretShowing() const = 0;
    // The paper's width or height changed: the page background is made anew.
    virtual void PaperSizeChanged() = 0;
    // After a redraw: the status bar's totals and the justify-all button.
    virtual void RedrawFinished() {}
    // The caret or the selection moved: the status bar's caret field.
    virtual void CaretChanged() {}
    // The edit mode changed: its menu item and tool pages.
    virtual void EditModeChanged(TNvx4EditMode /*AEditMode*/) {}
    // Pops up the duration menu at the caret or the selection.
    virtual void CreateAndPopupMenuForSetDuration_FromCaretOrSelection() {}
    // The duration menu for the pitches of an attached branch's note, at
    // the tool window's button or at the branch cursor; AOnChosen runs with
    // the duration the user picks. false when no menu was shown.
    virtual bool PopupMenuForSetDuration_WithinAttachBranch(const TNvx4PitchArray& /*APitches*/, bool /*bFromButton*/,
                                                            std::function<void(TNvx4Duration)> /*AOnChosen*/)
    {
        return false;
    }
    // Pops up the duration-group menu there; false when it has no entries.
    virtual bool CreateAndPopupMenuForSetDVGroup_FromCaretOrSelection() { return false; }
    // Shows the other of the score tab and the text tab.
    virtual void SwitchScoreAndTextTab() {}
    // Escape: every toolbar shown again when the main toolbar is hidden.
    virtual void ShowAllToolbarsWhenMainToolbarHidden() {}
    // Ctrl+Shift+F12: the coloured (highlighted) view mode on or off.
    virtual void ToggleHighlightedMode() {}
    // Drops the multiple-parts button's menu down (standard and layout
    // modes); false when it did not.
    virtual bool PopupBraceMenu() { return false; }
    // Ctrl+= and Ctrl+-: the next zoom level in (out with bOut); false when
    // the view cannot zoom.
    virtual bool Zoom(bool /*bOut*/) { return false; }
    // Ctrl+P and Ctrl+F9: the play command of the window (a second one
    // stops the song); false, as the command always answers.
    virtual bool Operation_Play() { return false; }
    // Escape: a playing song stops; false when none played.
    virtual bool StopPlaying() { return false; }
    // Whether a song is playing now.
    virtual bool IsPlaying() const { return false; }

    // ---- What the mouse needs of the view ----
    // The view's geometry for the model's questions (hit tests, device
    // rectangles); an empty context without a view.
    virtual TrecNvx4ViewContext GetViewContext() { return {}; }
    // The device point lies in the selection's rectangle.
    virtual bool PtInSelection(const TPoint& /*APt*/) const { return false; }
    // The drag feedback drawn over the score (an empty one: none).
    virtual void SetDragFeedback(const TrecNvx4DragFeedback& /*AFeedback*/) {}
    virtual void SetMouseCursor(TNvx4MouseCursor /*ACursor*/) {}
    // The view location moved by AOffset (mm of the view plane), redrawn.
    virtual void Pan(const TGPPointF& /*AOffset*/) {}
    // The score zoomed by AFactor about the centre of the view, redrawn.
    virtual void ZoomAtCenter(float /*AFactor*/) {}
    // The context menu of the tab and the edit mode at the device point.
    virtual void PopupContextMenu(const TPoint& /*APt*/) {}
    // The mouse moved over the score: the status bar's cursor fields.
    virtual void MouseMoved(const TPoint& /*APt*/) {}
    // The lyric lock mode changed: the status bar's field.
    virtual void LyricLockModeChanged() {}
    // Pops up a menu of AItems (an empty item is a separator) at the
    // bottom-right corner of lyric ALyric on the screen; answers the index
    // of the item chosen, -1 when none was.
    virtual int32_t PopupLyricPrefixMenu(const QStringList& /*AItems*/, int32_t /*ALyric*/) { return -1; }
    // Pops up a menu headed AHeading (an item that cannot be chosen) with
    // AItems at the mouse cursor; answers the index of the item chosen, -1
    // when none was.
    virtual int32_t PopupMenuAtCursor(const QString& /*AHeading*/, const QStringList& /*AItems*/) { return -1; }
    // The continuous-paste mode of extend mode went on or off: its menu tick.
    virtual void ContinuePastesModeChanged(bool /*bOn*/) {}
    // F12: the float tool window shown or hidden; false when there is none.
    virtual bool ToggleFloatTool() { return false; }
};

// The services of playback and the usage record that editing calls; each
// does nothing while it is empty.
struct TNvx4EditorServices {
    // Sounds the note left of the caret (note preview).
    std::function<void()> NotePreview_PlayCaretNote;
    // Sounds a note of the model (the one under the mouse), held with bEnsureDuration.
    std::function<void(int32_t ABasicIndex, bool bEnsureDuration)> NotePreview_PlayBasicSymbol;
    // Stops the preview notes; with bEnsureDuration not before their short hold.
    std::function<void(bool bEnsureDuration)> NotePreview_AllNotesOff;
    // The usage record's counter of notes entered.
    std::function<void()> UsageInfo_IncNotesEntered;
    // Hands a copied clipboard slot (a whole frame of
    // Nvx4.Buffer.ClipboardData) to the other running copies of the program.
    std::function<void(const QByteArray& AFrame)> SendClipboardToOtherCopies;
};

// The last note insertion, for the crash report: the tick count (ms since
// the system started) and the MIDI note of its pitch.
struct TrecNvx4LastNoteInsertInfo {
    uint32_t TickCount = 0;
    uint8_t MidiNote = 0;
};

// One planned edit: the replacements a planner answered and what the
// editor stores in the session once they are applied; a selection or
// highlight the planner gave none of stays as it is.
struct TrecNvx4EditPlan {
    TNvx4ABCTextReplaceItems Items;
    std::optional<TrecNvx4Highlight> NewHighlight;
    std::optional<TrecNvx4Selection> NewSelection;

    // The one item of a planner that answers one.
    TrecNvx4ABCTextReplaceItem& SingleItem()
    {
        Items.assign(1, TrecNvx4ABCTextReplaceItem());
        return Items.front();
    }
    // The selection (highlight) the planner fills, starting as AStart.
    TrecNvx4Selection& Selection(const TrecNvx4Selection& AStart = {}) { return NewSelection.emplace(AStart); }
    TrecNvx4Highlight& Highlight(const TrecNvx4Highlight& AStart = {}) { return NewHighlight.emplace(AStart); }
};

// The planner of one edit, asked on the current model: fills the plan and
// answers whether it agrees.
using TNvx4EditPlanner = std::function<bool(TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan)>;

// How the ritual runs one edit.
struct TrecNvx4EditOptions {
    // The redraw scrolls the caret into sight (edits that follow typing).
    bool bScrollToCaretVisible = false;
    // Only ask the planner: nothing is applied.
    bool bOnlyCalc = false;
    // Applied and redrawn without an undo step of its own: a part of an edit
    // that pushes its step itself, or the tidying of a document just opened.
    bool bNoUndoStep = false;
    // The redraw keeps the text view as coloured or plain as it is (an edit
    // of the plain text tab) instead of colouring it by the tab shown.
    bool bKeepTextColouring = false;
    // A second plan made on the new model after the first is applied and
    // redrawn, applied and redrawn in turn within the same undo step.
    std::function<void(TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan)> Refine;
};

// How far one edit went.
enum TNvx4EditResult : uint8_t {
    erGuardFailed, // the guard failed or there is no model: nothing was asked
    erRefused,     // the planner refused: nothing changed
    erAgreed,      // the planner agreed and only that was asked (bOnlyCalc)
    erApplied      // applied, stored, redrawn and one undo step pushed
};
// The planner agreed (and the plan was applied unless only asked).
inline bool EditResult_Done(TNvx4EditResult AResult) { return AResult >= erAgreed; }

// The vertical-spacing presets: compact, the defaults, wide.
enum TNvx4VertSpacingFavorites : uint8_t { vsfNarrow, vsfNormal, vsfWidely };
// The vertical-spacing group of a preset: the compact style, the defaults,
// or the defaults widened by half.
TrecNvx4DocOptionsParam_VertSpacing VertSpacingFavorites_GetParams(TNvx4VertSpacingFavorites AFavorite);

// The parts of the system lines a selection covers, for splitting systems
// into paragraphs: one row per system line with its non-empty paragraphs.
struct TrecInfoForSystemsToParagraphes {
    int32_t SystemLineCount = 0;
    int32_t PartsCount = -1;
    std::vector<std::vector<int32_t>> NonEmptyParagraphArray;

    void SetToDefault() { *this = TrecInfoForSystemsToParagraphes(); }
    // The common length of the rows; -1 when they differ or there are none.
    void UpdatePartsCount();
    // At least two system lines of at least two parts each.
    bool IsValid() const { return SystemLineCount >= 2 && PartsCount >= 2 && NonEmptyParagraphArray.size() > 1; }
    // From the first paragraph of the first row to the last of the last; invalid without rows.
    TQkRange GetTotalNonEmptyParagraphRange() const;
};

// The messages the key handler posts to the editor, so that the pop-ups
// they open come after the key was handled.
constexpr uint32_t WM_MY_SETDURATION = WM_USER + 97;
constexpr uint32_t WM_MY_SETDVGROUP = WM_USER + 98;

class Editor {
public:
    // The capacity of the undo ring of each document.
    static constexpr int32_t MaxUndo = 30;

    // An editor without a document; AView is borrowed (may be null).
    explicit Editor(INvx4EditorView* AView = nullptr);
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // A new view builds its page background at the next redraw.
    void SetView(INvx4EditorView* AView)
    {
        FView = AView;
        FLastPaperSize = TGPSizeF(-1.0f, -1.0f);
    }
    INvx4EditorView* GetView() const { return FView; }
    // Installs the services and answers the ones they replace.
    TNvx4EditorServices SetServices(TNvx4EditorServices AServices);
    const TNvx4EditorServices& GetServices() const { return FServices; }

    // ---- The session and the document ----
    // The editing state every model of this editor names.
    TrecNvx4EditSession& GetSession() { return FSession; }
    const TrecNvx4EditSession& GetSession() const { return FSession; }
    TQkABCSynRichEdit& GetRichEdit() { return FRichEdit; }
    const TQkABCSynRichEdit& GetRichEdit() const { return FRichEdit; }
    // The model of the last good compile; null before the first.
    TNvx4SimpleBuffer* GetSimpleBuffer() { return FRichEdit.GetSimpleBuffer(); }
    const TNvx4SimpleBuffer* GetSimpleBuffer() const { return FRichEdit.GetSimpleBuffer(); }
    // The text control's LoadFile, then the document is shown as opened
    // (OpenDocument_Finish). Answers LoadFile's answer.
    bool LoadFile(const QString& AFileName, const QString& FileName_Template, bool bSaveAs);
    // A new document of AABCText (CR LF or CR), not modified, shown as opened.
    void CreateNewDoc_FromABCText(const QString& AABCText);
    // What opening and creating share: the music font's path caches cleared,
    // Redraw, standard mode, caret at (0, left) and shown, a new undo ring
    // holding the first snapshot.
    void OpenDocument_Finish();
    bool GetModified() const { return FRichEdit.GetModified(); }

    // ---- Edit mode ----
    TNvx4EditMode GetEditMode() const { return FEditMode; }
    // Leaves in-symbol editing when it is on, sets the mode and tells the view.
    void Operation_SetEditMode(TNvx4EditMode AEditMode);
    bool EditMode_IsStandard() const { return ::EditMode_IsStandard(FEditMode); }
    bool EditMode_IsExtend() const { return ::EditMode_IsExtend(FEditMode); }
    bool EditMode_IsPage() const { return ::EditMode_IsPage(FEditMode); }
    bool EditMode_IsLayout() const { return ::EditMode_IsLayout(FEditMode); }
    bool EditMode_IsStandardOrExtend() const { return ::EditMode_IsStandardOrExtend(FEditMode); }
    bool EditMode_IsStandardOrLayout() const { return ::EditMode_IsStandardOrLayout(FEditMode); }

    // ---- Typed notes ----
    // The number of notes typed in a row (the session's); lives for the whole editor.
    int32_t GetTypedNoteCount() const { return FSession.TypedNoteCount; }
    void SetTypedNoteCount(int32_t AValue) { FSession.TypedNoteCount = AValue; }
    const TrecNvx4LastNoteInsertInfo& GetLastNoteInsertInfo() const { return LastNoteInsertInfo; }

    // ---- Accessors of the editing state ----
    // Each reads or writes the session through the current model (defaults
    // and nothing without a model); every later model names the same session.
    TrecNvx4Selection GetSelection() const;
    // Stores the selection and tells the view the caret moved.
    void SetSelection(const TrecNvx4Selection& Value);
    void SetSelectionFromBasicIndexRange(const TQkRange& ABasicIndexRange);
    TrecNvx4CaretPos_Index GetCaretPos() const;
    // Collapses the selection onto Value: (0, left) without basic symbols,
    // (last, right) for a position past the end.
    void SetCaretPos(const TrecNvx4CaretPos_Index& Value);
    TrecNvx4Highlight GetHighlight() const;
    void SetHighlight(const TrecNvx4Highlight& Value);
    TrecNvx4WithinSymbolEditStatusInfo GetWithinSymbolEditStatusInfo() const;
    void SetWithinSymbolEditStatusInfo(const TrecNvx4WithinSymbolEditStatusInfo& Value);
    // Standard mode with an empty selection, or layout mode with an empty
    // selection and nothing highlighted.
    bool GetCaretShow() const;
    // Shows or hides the view's caret; showing is refused (false) while
    // GetCaretShow is false.
    bool SetCaretShow(bool Value);
    // The caret's place and height from the model and, in standard or
    // layout mode with bScrollToCaretVisible, the view location that brings
    // it into sight; true when the view must move. Unless bOnlyCalc the view
    // moves (and repaints) and gets the caret.
    bool _SetCaretInfo(bool bScrollToCaretVisible, bool bOnlyCalc, TGPPointF& NewViewLocation,
                       TrecNvx4CaretPos_PtAndSize& NewCaretPos_PtAndSize, bool& bShowCaret);
    void SetCaret(bool bScrollToCaretVisible);
    // Moves the caret (or with bForChangeSelection only the selection's end)
    // without an edit: only the caret is drawn again when it was showing,
    // else a fast redraw.
    void SetupCaretPos(const TrecNvx4CaretPos_Index& NewPos, bool bScrollToCaretVisible, bool bForChangeSelection);
    // In standard mode with an empty selection the caret's basic index; in
    // extend mode the highlighted basic index; else -1.
    int32_t GetBasicIndexOfCaretOrHighlight() const;
    bool GetCompiled() const { return FRichEdit.GetCompiled(); }

    // ---- Redrawing ----
    // Recompiles (coloured when the text tab shows), repaints, places the caret.
    void Redraw(bool bScrollToCaretVisible);
    // SetCompiled(bCompiled), the page background when the paper changed
    // size, Redraw_Fast, then the view's status fields.
    void DoRedraw(bool bCompiled, bool bScrollToCaretVisible);
    // Repaints from the current model without a compile: the selection (in
    // standard mode caret and highlight too) checked against the model,
    // the view's page count, location, pages and caret.
    void Redraw_Fast(bool bScrollToCaretVisible);
    // The text control's SetCompiled (the one way the model is rebuilt).
    void SetCompiled(bool Value);

    // ---- Undo and redo ----
    // Pushes a snapshot of the compiled text and the editing state; nothing
    // while no document is open.
    void UndoRedo_AddItem();
    // Puts a snapshot back: the text (modified unless it is the text last
    // loaded or saved), a recompile, then by edit mode the selection and highlight (standard),
    // the highlight (extend) or nothing more (page, layout).
    void UndoRedo_Execute(const TrecNvx4UndoRedoItem* APUndoRedoItem);
    // Undo / Redo of the ring; true.
    bool Operation_Undo();
    bool Operation_Redo();
    const TNvx4UndoRedoBuffer* GetUndoRedoBuffer() const { return FUndoRedoBuffer.get(); }

    // ---- Shared guards (with bShowMessage false they only test) ----
    bool CheckCaretWithoutSelection(bool bShowMessage = true) const;
    bool CheckSelectionNotEmpty_StandardMode(bool bShowMessage = true) const;
    bool CheckSelectionNotEmpty_StandardOrLayoutMode(bool bShowMessage = true) const;
    bool CheckCaretOrHighlightedBasic(int32_t& ABasicIndex, bool bShowMessage = true) const;
    // Standard or layout mode (else its message): ARange the selection, or
    // the whole document without one.
    bool CheckStandardOrLayoutRange(TQkRange& ARange) const;
    // The message is always shown.
    bool CheckDocNotEmpty() const;
    bool CheckGlobalLineGap(bool bShowMessage) const;
    bool CheckHighlightIsAttach(bool bShowMessage = true) const;
    bool CheckHighlightIsBasicSymbol(int32_t& ABasicIndex, bool bShowMessage = true) const;
    // These three say nothing outside extend mode.
    bool CheckHighlightIsLyric(bool bShowMessage = true) const;
    bool CheckHighlightIsNote(bool bShowMessage = true) const;
    bool CheckHighlightIsChord(bool bShowMessage = true) const;

    // ---- The edit ritual ----
    // Every edit of the document runs here: with bGuard (the operation's
    // guard, which shows its own message) and a model, APlanner is asked on
    // the current model; when it agrees (and not only asked) the
    // replacements are applied, the plan's highlight and selection stored,
    // the text recompiled and the view redrawn (Redraw), the refinement
    // made and applied the same way, and one undo snapshot pushed.
    TNvx4EditResult RunEdit(bool bGuard, const TNvx4EditPlanner& APlanner, const TrecNvx4EditOptions& AOptions = {});

    // =======================================================================
    // Operations on notes, barlines and basic symbols (Editor.Operations.cpp).
    // Each answers true when the text changed (with bOnlyCalc: when its
    // planner agrees, nothing applied).
    // =======================================================================

    // ---- Insertion at the caret (standard mode) ----
    // The note typed at the caret, then a line break when the line became
    // too wide (a second undo step); the typed-note counter grows by one,
    // or restarts at 1 after an automatic barline, even on a refusal.
    bool Operation_InsertSymbol_SingleNote(const TrecNvx4Pitch& APitch, TNvx4Duration ADuration);
    // ADigit 0 .. 7 is a normal pitch; any other digit the cross notehead
    // (#0) in the text font.
    bool Operation_InsertSymbol_SingleNote(int ADigit, int AOctave, int AAccidental, TNvx4Duration ADuration);
    // The barline, meter and marker insertions set the typed-note counter to 0.
    bool Operation_InsertSymbol_Barline(TNvx4BarlineStyle Style);
    bool Operation_InsertOrReplaceBarline_Caret(TNvx4BarlineStyle Style);
    bool Operation_InsertOrToggleBarline_Style();
    bool Operation_InsertSymbol_AccompMarker(bool bEnd);
    bool Operation_InsertSymbol_Meter(const TrecNvx4Meter& Meter);
    // Asks operation hint 15 first when the return would split a measure.
    bool Operation_InsertSymbol_Return();
    bool Operation_AddLongRest_CaretOrSelection();
    bool Operation_InsertMeter_WithDialog();
    bool Operation_InsertText_WithDialog();

    // ---- Editing one symbol by edit type ----
    bool Operation_EditSymbol_Barline(TNvx4SymbolEditType AEditType, int32_t ABarlineForDblClick,
                                      TNvx4SymbolElementEditTypes_Barline SymbolElementEditType,
                                      const TrecNvx4SymbolBarline& Value, bool bOnlyCalc);
    bool Operation_EditSymbol_AccompMarker(TNvx4SymbolEditType AEditType, int32_t AAccompMarkerForDblClick,
                                           const TrecNvx4SymbolAccompMarker& Value, bool bOnlyCalc);
    bool Operation_EditSymbol_Meter(TNvx4SymbolEditType AEditType, int32_t AMeterForDblClick,
                                    const TrecNvx4SymbolMeter& NewValue, bool bOnlyCalc);
    bool Operation_EditSymbol_Return(TNvx4SymbolEditType AEditType, int32_t AReturnForDblClick,
                                     const TrecNvx4SymbolReturn& Value, bool bOnlyCalc);
    bool Operation_EditSymbol_Text(TNvx4SymbolEditType AEditType, int32_t ATextForDblClick,
                                   const QString& NewText_ABC, bool bOnlyCalc);

    // ---- Changing notes ----
    bool Operation_ChangeNote_SetDuration_Caret(TNvx4Duration NewDuration);
    bool Operation_ChangeNote_SetDuration_CaretOrSelection(TNvx4Duration NewDuration);
    bool Operation_ChangeNote_ToggleDuration_Caret(bool bPrev, bool bDetail);
    bool Operation_ChangeNote_ToggleRightDot_CaretOrSelection();
    bool Operation_ChangeNote_ToggleRightline_CaretOrSelection();
    bool Operation_ChangeNote_ToggleUnderline_Caret(bool bOnlyCalc);
    bool Operation_ToggleUnderline_Selection(bool bOnlyCalc);
    bool Operation_ToggleUnderline_CaretOrSelection(bool bOnlyCalc);
    bool Operation_SetUnderline_CaretOrSelection(int32_t Count);
    bool Operation_ChangeNote_ToggleAccidental_CaretOrSelection();
    bool Operation_ChangeNote_SetAccidental_CaretOrSelection(TNvx4Accidental NewValue, bool bOnlyCalc);
    bool Operation_ChangeNote_Octave(bool bDecrease);
    bool Operation_ChangeNote_Pitch_Selection(const TrecNvx4Pitch& NewPitch);
    bool Operation_ChangeNote_ToggleArticulation();
    bool Operation_AddOrRemoveArticulation(TNvx4Articulation NewValue, bool bOnlyCalc);
    bool Operation_AdjustDrumChar_Highlight(bool bPrevChar);
    bool Operation_ChangeShouFengQinChordType_Caret(QChar NewChordType);
    bool Operation_SetPitchesOfLeftGrace_Caret_WithDialog();
    bool Operation_SetPitchesOfRightGrace_Caret_WithDialog();
    bool Operation_Transpose_CaretOrSelection_WithoutDialog(int32_t Offset, bool bSemitone);
    bool Operation_Transpose_Selection_WithDialog_Semitone();

    // ---- Key, tempo, pitch and duration tools (Editor.PitchTools.cpp) ----
    // The key-and-tempo finder; its insert buttons rewrite the title's first
    // key and initial tempo at once, one undo step each.
    bool Operation_CalcKeyAndTempo();
    // A modulation mark on the next note after the caret or highlight.
    bool Operation_AddKeyChange_CaretOrHighlight_WithDialog();
    // The caret note's pitches become the chosen chord; the note sounds.
    bool Operation_SetPitchesOfChord_Caret_WithDialog();
    bool Operation_SetUnderlineGroup_Selection_WithDialog();
    // The selection (else the caret's note) doubled or halved.
    bool Operation_ZoomDuration_Selection_WithDialog();
    // The selection, else the whole document.
    bool Operation_RewriteAccidental_Selection_WithDialog();
    // With a selection its notes become drum characters; without one the
    // characters are inserted at the caret as quarter notes.
    bool Operation_ChangeToToDrum_CaretOrSelection();

    // ---- Arcs and tuplet arcs ----
    bool Operation_AddOrExtendArc_From_Caret_Backward();
    bool Operation_AddOrExtendArc_From_Caret_Forward();
    bool Operation_AddOrExtendArc_From_Highlight_Backward();
    bool Operation_AddOrExtendArc_From_Highlight_Forward();
    bool Operation_AddOrRemoveArc_Backward(bool bWithTuplet, bool bOnlyCalc);
    bool Operation_AddOrRemoveArc_Forward(bool bWithTuplet, bool bOnlyCalc);
    // Opens the tuplet dialog for a selection; always false.
    bool Operation_AddOrRemoveTupletArc();
    bool Operation_AddTupletArc_Selection_WithDialog();
    bool Operation_SetArcTuplet_Highlight(int32_t ATupletNumber);
    bool Operation_AdjustArcVertOffsetCoef_Highlight(float Delta);

    // ---- Arcs, voltas, articulations and braces edited whole (Editor.MarkOperations.cpp) ----
    // Standard mode: every arc but the tuplets deleted; the innermost arc
    // over the caret deleted.
    bool Operation_DeleteArc_All();
    bool Operation_DeleteArc_Caret();
    // Standard mode: a volta numbered after the one ending right before,
    // from the caret (empty selection) or from the selection's first measure;
    // a refusal with bShowMessage says why it may have failed.
    bool Operation_AddFangZi_FromCaretOrSelection_AutoVerseNumber(bool bShowMessage);
    bool Operation_AddFangZi_FromCaret_AutoVerseNumber(bool bShowMessage);
    bool Operation_AddFangZi_FromSelection_AutoVerseNumber(bool bShowMessage);
    // The highlighted volta raised or lowered by Delta line heights.
    bool Operation_AdjustFangZiExtraYOffset_Highlight(float Delta);
    // The text of a volta of the voice rewritten (setChange, "[" + text and
    // its closing blank) or removed: the double-clicked volta AFangZiForDblClick
    // in standard mode, else the highlighted one; either piece of a wrapped
    // volta stands for it. setAdd is refused: voltas are added over measures.
    bool Operation_EditFangZi(TNvx4SymbolEditType AEditType, int32_t AFangZiForDblClick, const QString& NewText_ABC,
                              bool bOnlyCalc);
    // An arc changed or removed: the double-clicked arc AArcForDblClick in
    // standard mode, else the highlighted one; a refusal shows a hint.
    bool Operation_EditArc(TNvx4SymbolEditType AEditType, int32_t AArcForDblClick, const TrecNvx4ArcABCInfo& NewValue,
                           bool bOnlyCalc);
    // An articulation added at the caret (standard mode) or the highlighted
    // note (extend mode), or the double-clicked (else highlighted) one
    // changed or removed.
    bool Operation_EditArticulation(TNvx4SymbolEditType AEditType, int32_t AArticulationForDblClick,
                                    TNvx4Articulation NewValue, bool bOnlyCalc);

    // ---- Duration groups ----
    bool Operation_ToggleDVGroup_Caret();
    bool Operation_ToggleDVGroup_Selection();
    bool Operation_ToggleDVGroup_CaretOrSelction();
    // The texts of the caret's or selected notes written once per matching
    // duration-group pattern, under the view's two grouping conditions; with
    // bUpdateDVGroupItems the patterns' indexes are kept for the menu.
    QStringList GetABCTextArrayForDVGroup(bool bUpdateDVGroupItems);
    // The pattern indexes of the last kept texts, one per text.
    const std::vector<int32_t>& GetDVGroupItems() const { return FDVGroupItems; }

    // ---- Paste, style and colour, highlight moves ----
    bool Operation_ClipBoard_StandardMode_Paste();
    bool Operation_RestoreSytleAndColor_Selection();
    bool Operation_SetSytleAndColor_Selection_WithDialog();
    // Standard mode: each line of the selection (the caret's line without
    // one) hidden and carried by a temporary voice standing on it with the
    // forced sub style and the colour, which "还原" takes away again.
    bool Operation_SetSytleAndColor_Selection(bool bForceUseSubStyle, TNvx4NoteSubStyle SubStyleToForceUse,
                                              bool bAutoColor, TGPColor Color);
    // Extend mode: the highlight to the neighbouring basic symbol; no undo step.
    bool Operation_MoveHighlight_BasicSymbol(bool bToLeft);

    // =======================================================================
    // Marks and page symbols moved, copied, stretched and nudged
    // (Editor.Attachments.cpp); each acts on the highlight and answers true
    // when the text changed (one undo step).
    // =======================================================================

    // Extend mode: the highlighted mark's offset set; refused with its
    // message when the mark would leave the paper.
    bool Operation_Drag_MovingAttachmentsSymbol_Highlight_NoChangingAttachTo(const TGPPointF& ANewOffsetCoef);
    // Extend mode: the mark hung on the basic symbol nearest to where the
    // offset puts it.
    bool Operation_Drag_MovingAttachmentsSymbol_Highlight_WithChangingAttachTo(const TGPPointF& ANewOffsetCoef);
    // Extend mode: a copy of the mark hung on ANewBasicIndex, highlighted.
    bool Operation_Drag_DuplicatingAttachmentsSymbol_Highlight(int32_t ANewBasicIndex, const TGPPointF& ANewOffsetCoef);
    // Extend mode: the mark AAttachIndex stretched at a handle.
    bool Operation_Drag_ResizingLineSymbol(int32_t AAttachIndex, const TrecNvx4SymbolResizeInfo& AResizeInfo);
    // Extend mode: the highlighted lyric moved onto the note ANewPos.
    bool Operation_Drag_MovingLyric_Highlight(int32_t ANewPos, TShiftState AShift);
    // Page mode: the highlighted page symbol moved, or a copy put there.
    bool Operation_Drag_MovingPageSymbol_Highlight(const TrecNvx4PagePos& NewPagePos);
    bool Operation_Drag_DuplicatingPageSymbol_Highlight(const TrecNvx4PagePos& NewPagePos);
    // Extend mode: the highlighted mark hung on ABasicIndex where it stands.
    bool Operation_ChangeAttachTo_Highlight(int32_t ABasicIndex);
    // The highlighted mark nudged by its kind's planner (a temporary voice
    // by its own); false for any other highlight.
    bool Operation_InlineEditAttachments_Highlight(TNvx4InlineChangeAction Action);
    // The highlighted page symbol nudged.
    bool Operation_InlineEditPageSymbol(TNvx4InlineChangeAction Action);
    // Extend mode: the highlighted mark's length stepped by a length action.
    bool Operation_ResizeLineSymbol_Highlight(TNvx4InlineChangeAction Action);
    // The marks of the highlighted basic symbol moved by a spacing step
    // (coarse: the grid step) along one axis, or all removed.
    bool Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight(bool bVert, bool bDecrease, bool bCoase);
    bool Operation_AttachmentsOfSingleBasicSymbol_Remove_Highlight();
    // Page mode: the highlighted page symbol to the paper's left margin,
    // centre or right margin, its page and height kept.
    bool Operation_ChangePageSymbolHorzPos_Highlight(TNvx4TextAlignType AlignType);
    // Extend mode, an area at least 2 mm square: its marks counted by kind
    // and handed to the batch window. false otherwise.
    bool Operation_ProcessAttachmentsOfSelectingAreaMode(const TrecNvx4RectAtPage& ASelectingArea);
    // Standard mode with a selection: the marks of the selected symbols
    // counted by kind and handed to the batch window.
    bool Operation_ProcessAttachmentsOfSelectionMode();
    // One operation of the batch window (WM_USER+700): the marks of its
    // kinds on the selection or in its area changed as one edit, one undo
    // step; the copy of an area is the shell's. false when nothing changed.
    bool Operation_ProcessAttachments(const TrecNvx5AttachmentsOperation& AOperation);
    // An arrow key with a highlighted mark (table of the extend mode, or of
    // the layout mode with bLayout) or page symbol, turned into its action
    // and run; true when taken.
    bool Key_ArrowOnAttachments(uint16_t AKey, TShiftState AShift, bool bLayout);
    bool Key_ArrowOnPageSymbol(uint16_t AKey, TShiftState AShift);

    // ---- Spacing presets of the document options (Editor.Options.cpp) ----
    // The preset's two horizontal-spacing groups (its vertical-spacing
    // group) written into the options section, as one undo step; false
    // without a document.
    bool Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog(TNvx4HorzSpacingFavorites Favorite);
    bool Operation_EidtOptions_SetVertSpacingFavorites_NoDialog(TNvx4VertSpacingFavorites Favorite);

    // ---- The document dialogs (Editor.Options.cpp) ----
    // Each opens its dialog on the current document's values (the global
    // document options, the music font's fonts); on OK the groups (fonts)
    // that changed are written into the options (fonts) section as one
    // replacement list, recompiled and repainted: one undo step. Cancel, an
    // OK that changes nothing and no document answer false.
    bool Operation_SetupPaper();
    bool Operation_EditNoteFonts();
    bool Operation_EditTextFonts(int32_t AInitPageIndex);
    bool Operation_EditOptions_HorzSpacing();
    bool Operation_EditOptions_VertSpacing();
    bool Operation_EditOptions_FitFactor();
    // The notation option dialogs: on OK the group, when changed, written
    // as one option line in one undo step.
    bool Operation_EditOptions_Arc();
    bool Operation_EditOptions_Chord();
    bool Operation_EditOptions_Accomp();
    bool Operation_EditOptions_DrumPitchChar();
    bool Operation_EditOptions_Lyric();
    bool Operation_EditOptions_SpecialMeter();
    // Both horizontal-spacing groups widened (narrowed with bNarrow) by 1.05
    // (bFine) or 1.2: one undo step.
    bool Operation_QuickAdjustHorzSpacing(bool bNarrow, bool bFine);
    // The lyric-to-score gap stepped by 0.05, never to 0: one undo step.
    bool Operation_QuickAdjustVertSpacing(bool bNarrow);
    // The option lines AOptions, the font lines AFonts and (when given) the
    // title block written as one edit, one undo step: the first line of each
    // section edits it (or appends it whole), the others follow on the
    // recompiled text. false when there is nothing to write.
    bool EditSettingsItems(const std::vector<TrecNvx4ABCParseInfo_OptionItem>& AOptions,
                           const std::vector<TrecNvx4ABCParseInfo_FontInfo>& AFonts,
                           const TrecNvx4SectionTitleBuffer* ATitle = nullptr);

    // ---- The title block (Editor.TitleBlock.cpp) ----
    // The title-block editor at the item AInitItem (-1 none) on the song's
    // title block (a new one at the document's line places when it has
    // none); on OK the title section rewritten, or emptied to its name line
    // when the user removed the block, and the title fonts written when
    // their sizes were stepped: one edit, one undo step. false on Cancel.
    bool Operation_EditTitleBlock(int32_t AInitItem);
    // The song's initial tempo in the title block's expression line set to
    // ANewInitTempo as "{J=%.0f}" (a leading tempo element replaced, else
    // put in front): one edit, one undo step; false without a document.
    bool Operation_EditTitleBlock_ChangeTempo(float ANewInitTempo);
    // The title block's first key group set to ANewInitKey (a leading
    // "{1=" group replaced, else put in front); the same edit otherwise.
    bool Operation_EditTitleBlock_ChangeKey(int32_t ANewInitKey);

    // =======================================================================
    // Editing one symbol by edit type and through its dialog
    // (Editor.SymbolEdits.cpp). The edit-by-type operations answer true when
    // the text changed (with bOnlyCalc: when the planner agrees, nothing
    // applied); one undo step each.
    // =======================================================================

    // A mark of the kind: in standard mode with AAttach<Kind>ForDblClick >= 0
    // (for a text only to change or remove it) the planner acts on that
    // mark and the highlight stays; otherwise on the highlight (an add on
    // the highlighted basic symbol), and the new highlight is stored.
    bool Operation_EditAttachText(TNvx4SymbolEditType AEditType, int32_t AAttachTextForDblClick,
                                  const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc);
    bool Operation_EditAttachExtend(TNvx4SymbolEditType AEditType, int32_t AAttachExtendForDblClick,
                                    const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc);
    bool Operation_EditAttachBrace(TNvx4SymbolEditType AEditType, int32_t AAttachBraceForDblClick,
                                   const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc);
    bool Operation_EditAttachArc(TNvx4SymbolEditType AEditType, int32_t AAttachArcForDblClick,
                                 const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc);
    bool Operation_EditAttachDynamic(TNvx4SymbolEditType AEditType, int32_t AAttachDynamicForDblClick,
                                     const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc);
    bool Operation_EditAttachFangZi(TNvx4SymbolEditType AEditType, int32_t AAttachFangZiForDblClick,
                                    const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc);
    bool Operation_EditAttachOften(TNvx4SymbolEditType AEditType, int32_t AAttachOftenForDblClick,
                                   const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc);
    // The highlighted hairpin only.
    bool Operation_EditAttachDynamic_Highlight(TNvx4SymbolEditType AEditType,
                                               const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc);
    // A temporary voice changed or removed (standard or extend mode), or
    // added at the next note on the line of the caret (standard mode, no
    // selection) or of the highlight (extend mode, highlighted then).
    bool Operation_EditAttachBranch(TNvx4SymbolEditType AEditType, int32_t AAttachBranchForDblClick,
                                    const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc,
                                    bool bWithinSymbolEdit);
    // A memo (a title block placed on a page): the one given in standard
    // mode, else the highlighted one; an add appends it and, in page mode,
    // highlights it.
    bool Operation_EditMemo(TNvx4SymbolEditType AEditType, int32_t AMemoForDblClick,
                            const TrecNvx4SectionItem_Page& NewValue, bool bOnlyCalc);
    bool Operation_EditTitleBlockAsPageSymbol(TNvx4SymbolEditType AEditType, int32_t ATitleBlockForDblClick,
                                              const TrecNvx4SectionItem_Page& NewValue, bool bOnlyCalc);
    // A note inserted at the caret (standard mode) or changed: the one given
    // in standard mode, the highlighted one in extend mode; never removed.
    bool Operation_EditSymbol_Note(TNvx4SymbolEditType AEditType, int32_t ANoteForDblClick,
                                   const QString& NewValue_ABCText, bool bOnlyCalc);
    // Every symbol of the selection at the hide level, one undo step; the
    // dialog asks for the level (at the selection's own) first.
    bool Operation_ChangeHideLevel_Selection(TNvx4SymbolHideLevel AHideLevel);
    bool Operation_EditHideLevel_Selection_WithDialog();

    // ---- Marks added through their dialogs at the caret (standard mode,
    // no selection) or the highlighted basic symbol (extend mode, where the
    // new mark is highlighted) ----
    bool Operation_AddAttachArc_CaretOrHighlight_WithDialog();
    bool Operation_AddAttachDynamic_CaretOrHighlight_WithDialog();
    bool Operation_AddAttachFangZi_CaretOrHighlight_WithDialog();
    bool Operation_AddAttachOften_CaretOrHighlight_WithDialog();
    bool Operation_AddAttachText_CaretOrHighlight_WithDialog();
    bool Operation_AddAttachExtend_CaretOrHighlight_WithDialog();
    bool Operation_AddAttachBrace_CaretOrHighlight_WithDialog();
    // After hint 20 (with bShowMessage, explaining a missing note too), the
    // temporary-voice editor on a new voice starting with the meter and beat
    // of its note; OK adds it there (one undo step) and, when the editor
    // was left for editing in place, starts that on the new voice.
    bool Operation_AddAttachBranch_Normal(bool bShowMessage);

    // ---- The symbol editors: the symbol's dialog on its value, and on OK
    // the dialog's edit applied (one undo step); false when the symbol is
    // not of the kind, its edit is refused or the dialog is cancelled.
    // Operation_DblClick_<Kind> edits the symbol at an index,
    // EditHighlight_<Kind> the highlighted one ----
    bool Operation_DblClick_Note(int32_t ANote);
    bool Operation_DblClick_Barline(int32_t ABarline);
    bool Operation_DblClick_Meter(int32_t AMeter);
    bool Operation_DblClick_Return(int32_t AReturn);
    bool Operation_DblClick_AccompMarker(int32_t AAccompMarker);
    bool Operation_DblClick_Text(int32_t AText);
    bool Operation_DblClick_Lyric(int32_t ALyric);
    // The marks written in the notes' own text: a standard arc, an
    // articulation, and a volta's text (either piece of a wrapped volta).
    bool Operation_DblClick_Arc(int32_t AArc);
    bool Operation_DblClick_Articulation(int32_t AArticulation);
    bool Operation_DblClick_FangZi(int32_t AFangZi);
    // Without modifiers a drawing of lines and curves opens its own editor.
    bool Operation_DblClick_AttachText(int32_t AAttachText, TShiftState AShift);
    bool Operation_DblClick_AttachArc(int32_t AAttachArc);
    bool Operation_DblClick_AttachFangZi(int32_t AAttachFangZi);
    bool Operation_DblClick_AttachDynamic(int32_t AAttachDynamic);
    bool Operation_DblClick_AttachOften(int32_t AAttachOften);
    bool Operation_DblClick_AttachExtend(int32_t AAttachExtend);
    bool Operation_DblClick_AttachBrace(int32_t AAttachBrace);
    bool Operation_DblClick_AttachBranch(int32_t AAttachBranch);
    bool Operation_DblClick_Memo(int32_t AMemo);
    // Page mode: the text-box dialog for a new box at the page position of
    // the score area's centre; OK adds it (one undo step).
    bool Operation_AddMemo_WithDialog();
    bool Operation_DblClick_TitleBlockAsPageSymbol(int32_t ATitleBlock);
    bool EditHighlight_Note();
    bool EditHighlight_Barline();
    bool EditHighlight_Return();
    bool EditHighlight_AccompMarker();
    bool EditHighlight_Text();
    bool EditHighlight_Arc();
    bool EditHighlight_Articulation();
    bool EditHighlight_FangZi();
    bool EditHighlight_AttachText();
    bool EditHighlight_AttachArc();
    bool EditHighlight_AttachFangZi();
    bool EditHighlight_AttachDynamic();
    bool EditHighlight_AttachOften();
    bool EditHighlight_AttachExtend();
    bool EditHighlight_AttachBrace();
    bool EditHighlight_AttachBranch();
    bool EditHighlight_Memo();
    bool EditHighlight_TitleBlockAsPageSymbol();
    // Enter on a highlighted basic symbol in extend mode: its kind's editor.
    bool EditHighlight_BasicSymbol();
    // Enter on a highlighted attached symbol: its kind's editor; false for
    // a kind without one.
    bool Operation_EditAttachments_Highlight();

    // =======================================================================
    // The custom play order of the caret's song (Editor.PlayOrder.cpp):
    // measure ranges counted from the song's first system measure, kept as
    // a play mark on its first note. Each answers true when the document
    // changed (one undo step); false, nothing changed, without a caret song
    // with a note.
    // =======================================================================

    // Standard mode and a selection (else its message): the system
    // measures of the selection, when they lie in the caret's song,
    // appended to the song's order.
    bool Operation_ComplexOrder_AddMeasureRangeFromSelection();
    // The caret song's order mark removed; false without one.
    bool Operation_ComplexOrder_Clear();
    // NewValue written as the caret song's order; an empty one removes its mark.
    bool Operation_ComplexOrder_UpdateFromNewValue(const TrecNvx5RepeatRangeArray& NewValue);
    // The order edited in its dialog while the score shows the song's bar
    // numbers and its repeat signs emphasised (both off again afterwards);
    // on OK the edited order is written.
    bool Operation_ComplexOrder_DetailSetupWithDialog();

    // =======================================================================
    // Keyboard input (Editor.Keys.cpp): the key tables of Nvx4.Editor.KeyTables
    // asked by tab, edit mode and highlight.
    // =======================================================================

    // A key pressed in the score window (or fed by MySendKey): Key becomes
    // 0 when it was taken, and in the score tab always; in the text tab a
    // key no global row takes stays for the text view.
    void FormKeyDown(uint16_t& Key, TShiftState Shift);
    // A typed character: in the text tab it stays for the text view; in
    // the score tab it is taken (Key becomes null), and in standard mode a
    // character from an input method (above U+2FFF) asks the hint first,
    // once for characters closer together than 100 ms.
    void FormKeyPress(QChar& Key);
    // A key released: the preview notes stop, once they have sounded their short hold.
    void FormKeyUp(uint16_t& Key, TShiftState Shift);
    // Stops the preview notes (a note button released).
    void NotePreview_AllNotesOff(bool bForce);
    // A tool window's key, as if typed.
    void MySendKey(uint16_t Key, TShiftState Shift);
    // The one-key grace or chord prefix of standard mode.
    TNvx4QuickStatus GetQuickStatus() const { return FSession.QuickStatus; }
    // Where the keys go while an attached branch is edited in place; the
    // previous handler is answered.
    using TInPlaceKeyHandler = std::function<void(uint16_t Key, TShiftState Shift)>;
    TInPlaceKeyHandler SetInPlaceKeyHandler(TInPlaceKeyHandler AHandler);

    // ---- In-place editing of an attached branch (BranchEditing.cpp) ----
    // The in-place operations work on the highlighted branch while in-place
    // editing names it, at the branch cursor; each applies its plan, puts
    // the cursor where the planner says and takes one undo step holding
    // both. A refusal changes nothing.
    bool Operation_WithinSymbolEdit_AttachBranch_InsertNote(int32_t ADigit, int32_t AOctave, int32_t AAccidental,
                                                            TNvx4Duration ADuration);
    bool Operation_WithinSymbolEdit_AttachBranch_InsertBarline();
    bool Operation_WithinSymbolEdit_AttachBranch_InsertAccompMarker(bool bRight);
    bool Operation_WithinSymbolEdit_AttachBranch_DeleteBasicSymbol(bool bForBackspace);
    bool Operation_WithinSymbolEdit_AttachBranch_SetDuration(TNvx4Duration NewDuration);
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleDuration(bool bPrev, bool bDetail);
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleRightDot();
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleRightline();
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleUnderline();
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleAccidental();
    bool Operation_WithinSymbolEdit_AttachBranch_ChangeOctave(bool bDecrease);
    bool Operation_WithinSymbolEdit_AttachBranch_AddOrRemoveChordPitch(int32_t ADigit, int32_t AOctave,
                                                                       int32_t AAccidental);
    bool Operation_WithinSymbolEdit_AttachBranch_AddOrRemoveGracePitch(int32_t ADigit, int32_t AOctave,
                                                                       int32_t AAccidental);
    bool Operation_WithinSymbolEdit_AttachBranch_AddArc();
    bool Operation_WithinSymbolEdit_AttachBranch_ExtendArc();
    // Adds an arc; where adding is refused, extends the one there.
    bool Operation_WithinSymbolEdit_AttachBranch_AddOrExtendArc();
    bool Operation_WithinSymbolEdit_AttachBranch_Add3TupletArc();
    // An auto-aligned branch answers with a message and changes nothing.
    bool Operation_WithinSymbolEdit_AttachBranch_AdjustSymbolSpacing(bool bDecrease, bool bSmallStep, bool bOnlyCalc);
    bool Operation_WithinSymbolEdit_AttachBranch_AdjustLength(float LengthDelta_mm, float PosDelta_mm);
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleArticulation(bool bEditPosIsRight, bool bOnlyCalc);
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleHideLevel(bool bEditPosIsRight, bool bOnlyCalc);
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleAllBarlineHideLevel();
    bool Operation_WithinSymbolEdit_AttachBranch_UnlockAll();
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleSubStyleBetweenAutoAndZip();
    bool Operation_WithinSymbolEdit_AttachBranch_ToggleAutoAlign();
    bool Operation_WithinSymbolEdit_AttachBranch_SetupAccompMarkerOfTwoSides_WithDialog();
    bool Operation_WithinSymbolEdit_AttachBranch_MoveUp(bool bSmall);
    bool Operation_WithinSymbolEdit_AttachBranch_MoveDown(bool bSmall);
    bool Operation_WithinSymbolEdit_AttachBranch_MoveLeft(bool bSmall);
    bool Operation_WithinSymbolEdit_AttachBranch_MoveRight(bool bSmall);
    // The cursor moved without a text change or undo step.
    bool Operation_WithinSymbolEdit_AttachBranch_MovePosHome();
    bool Operation_WithinSymbolEdit_AttachBranch_MovePosEnd();
    bool Operation_WithinSymbolEdit_AttachBranch_MovePosPrev();
    bool Operation_WithinSymbolEdit_AttachBranch_MovePosNext();
    // The duration menu for the note at the cursor.
    bool CreateAndPopupMenuForSetDuration_WithinAttachBranch(bool bFromButton);
    // bWholeBranch: extend mode, in-place editing off, the highlighted
    // branch; else the note at the branch cursor while editing in place.
    bool Operation_EditAttachBranch_Transpose(bool bWholeBranch, int32_t Offset, bool bSemitone, bool bEditPosIsRight,
                                              bool bOnlyCalc);
    // ---- branch operations outside in-place editing ----
    bool Operation_InlineEditAttachBranch(TNvx4InlineChangeAction Action);
    bool Operation_EditAttachBranch_AdjustLengthAndPos(float LengthDelta_mm, float PosDelta_mm);
    bool Operation_EditAttachBranch_ToggleAutoAlign(int32_t AIndex);
    bool Operation_EditAttachBranch_ToggleStyle(int32_t AIndex);
    bool Operation_AttachBranch_CopyToInternalClipboard(int32_t AAttachBranch, bool bShowMessage);
    // Checks a branch against the main voice and writes the corrections it
    // finds as one undo step, telling the user what was found.
    bool Operation_AttachBranch_Check(int32_t AAttachBranch, bool bShowMessage);
    bool Operation_CheckAttachBranch_Highlight();
    // The highlighted chord note hidden and made a branch of its own.
    bool Operation_HideAndConvertToAttachBranch_Highlight();
    // The highlighted branch moved under the first lyric line, squeezed.
    bool Operation_ConvertAttachBranchToMelodyOfSecondVerse_Highlight();
    // Highlights the branch and switches in-place editing on for it, the
    // cursor at its end; false for a non-branch.
    bool WithinSymbolEdit_EnableForAttachBranch(int32_t AAttachBranch);
    // In-place editing switched on for the branch and its tool window shown.
    bool WithinSymbolEdit_StartForAttachBranch(int32_t AAttachBranch);
    // The tool window, modal, placed from the branch's rectangle on the screen.
    bool Operation_WithinSymbolEdit_AttachBranch_ShowEditorWindow();
    // The keys while editing in place (every key is taken; nothing
    // happens while in-place editing is off).
    bool KeyDown_WithinSymbolEdit_AttachBranch(uint16_t Key, TShiftState Shift);
    // The tool window's three messages: a key (Ctrl+Z undoes and redoes at
    // once when the undo left in-place editing), a button by its tag, and
    // its closing (in-place editing ends).
    void WithinSymbolEdit_AttachBranch_ToolKeyDown(uint16_t Key, TShiftState Shift);
    void WithinSymbolEdit_AttachBranch_ToolButtonClick(int32_t ATag, TShiftState Shift);
    void WithinSymbolEdit_AttachBranch_ToolClose();
    // Enter or Esc: in-place editing off; false when it was off.
    bool WithinSymbolEdit_AttachBranch_Disable();
    // One step undone, and redone at once when it left in-place editing.
    bool WithinSymbolEdit_AttachBranch_UndoStayingInPlace();
    // The view shows the text tab.
    bool IsTextTabShown() const;
    // A message the key handler posted, now handled: WM_MY_SETDURATION
    // pops up the duration menu, WM_MY_SETDVGROUP toggles the duration
    // group (or pops up its menu when the options say so).
    void OnMyMessage(uint32_t AMsg, intptr_t AWParam, intptr_t ALParam);
    void OnMyMsg_SetDuration();
    void OnMyMsg_SetDVGroup();

    // ---- What the key rows run ----
    // The caret moved by the model (extending the selection with bExtend);
    // false when it cannot move.
    bool Key_MoveCaret(TNvx4MoveDirection ADirection, bool bExtend);
    // Tab, Space and Num Lock: the duration-group key (Num Lock, and Tab or
    // Space as the options say) posts WM_MY_SETDVGROUP; the other of Tab
    // and Space posts WM_MY_SETDURATION (Tab) or restarts the typed-note
    // count (Space).
    void Key_DurationKeys(uint16_t AKey);
    // Without a selection the grace dialog of the caret's note (right
    // grace notes with bRight); a selection's conversion refuses for now.
    bool Key_LeftOrRightGrace(bool bRight);
    // The toolbars shown and the preview notes stopped.
    void Key_Escape();
    bool Key_SwitchTab();
    // "//" removed from the start of every line the text view's selection
    // touches when each has one, else put before each.
    bool Key_ToggleCommentOfSelectedLines();

    // ---- Selection, highlight and edit-mode operations of the keys ----
    // Standard or layout mode: the whole document selected, fast redraw.
    bool Operation_SelectAll();
    // Extend mode: the next (previous) basic or attached symbol highlighted.
    bool Operation_ToggleHighlight_ExtendMode(bool bBackward, bool bOnlyCalc);
    // Page mode: the next page symbol highlighted.
    bool Operation_ToggleHighlight_PageMode(bool bOnlyCalc);
    // The next note after the highlighted symbol (or the one the highlighted
    // attached symbol hangs on) highlighted, nothing when none follows;
    // refused for a highlighted lyric.
    bool Operation_SetHighlightToNextNote();
    // Standard and extend mode in turn; every mode in turn.
    bool Operation_ToggleEditMode_StandardAndExtend();
    bool Operation_ToggleEditMode();

    // ---- Grace and chord pitches at the caret ----
    // Standard mode: the pitch (accidental -1 flat, 1 sharp, 2 natural)
    // added to or removed from the grace notes of the caret's note.
    bool Operation_ChangeNote_AddOrRemoveGracePitch(int ADigit, int AOctave, int AAccidental);
    bool Operation_ChangeNote_AddOrRemoveGracePitch(const TrecNvx4Pitch& APitch);
    // Any mode: the pitch added to or removed from the caret's chord, then
    // the changed note sounds.
    bool Operation_ChangeNote_AddOrRemoveChordPitch(const TrecNvx4Pitch& APitch);

    // =======================================================================
    // Operations on grace notes, measures, lines and page breaks
    // (Editor.MeasureOperations.cpp). Each answers true when the document
    // changed (with bOnlyCalc: when its planner agrees, nothing applied).
    // =======================================================================

    // ---- Grace notes of a selection ----
    // A non-empty selection in standard mode turned into left grace notes.
    bool Operation_ConvertSelectionToLeftGrace();
    // Standard mode: the selection becomes a right grace of the note beside it.
    bool Operation_ConvertSelectionToRightGrace();

    // ---- Inserting ----
    // Any mode: the text inserted before basic index InsertPos.
    bool _Operation_InsertABCText(int32_t InsertPos, const QString& ABCText);
    // Standard mode: at the caret, the start or the end of the document.
    bool Operation_InsertABCTextToCaretPos(const QString& ABCText);
    bool Operation_InsertABCTextToStartOfDoc(const QString& ABCText);
    bool Operation_InsertABCTextToEndOfDoc(const QString& ABCText);
    // The dialog's accompaniment marker, barline, return or note inserted
    // at the caret; Cancel answers false.
    bool Operation_InsertAccompMarker_WithDialog();
    bool Operation_InsertBarline_WithDialog();
    bool Operation_InsertReturn_WithDialog();
    // Standard or layout mode without a selection: the paragraph dialog on
    // the return that closes the caret's paragraph; OK changes it (one
    // undo step), or puts one with the dialog's options after the
    // paragraph's last symbol when it has none. bOnlyCalc answers whether
    // the dialog would open.
    bool Operation_EditCurrParagraphAttribute(bool bOnlyCalc);
    // Standard mode ("此功能必须在标准模式下操作！" elsewhere) without a
    // selection: the note-entry window in the caret's meter, opened with
    // the tap and grid chosen last in this editor; a played melody it hands
    // back is inserted at the caret as one edit.
    bool Operation_SpeedEntry();
    // The note dialog; the note it hands back is inserted at the caret as one edit.
    bool Operation_InsertNote_WithDialog();
    // Standard or layout mode: a page break at the caret's line.
    bool Operation_InsertPageBreak(bool NewValue_bJustifyVert, bool bOnlyCalc);
    // Standard mode without a selection (silently): hidden rest measures at
    // the caret, at the end of its line, or up to the previous line's count.
    bool Operation_InsertHidedRestMeasure_FromCaret();
    bool Operation_InsertHidedRestMeasure_ToLineEnd_Caret(int32_t MeasureCountToInsert);
    bool Operation_InsertHidedRestMeasures_LetSameMeasureCountWithLastLine_FromCaret(bool bInsertToLineStart);
    // Standard mode: the use chosen in the rest-measures dialog; a
    // selection is refused with a message.
    bool Operation_InsertRestMeasures_WithDialog();

    // ---- Deleting ----
    // A non-empty selection in standard mode: its lines deleted.
    bool Operation_DeleteLines_Selection();
    // Standard or layout mode: the return ending the caret's line, the view
    // scrolled to the caret.
    bool Operation_DeleteReturnOfCaretLine();

    // ---- Meters ----
    // Standard or layout mode: the selected measures of 2/4 joined in pairs
    // into 4/4; measures of 4/4 split into 2/4 (the whole document without
    // a selection).
    bool Operation_ChangeMeter_24To44_Selection();
    bool Operation_ChangeMeter_44To24_Selection();

    // =======================================================================
    // Lyric verses, lyrics and deleting in standard mode (Editor.Lyrics.cpp)
    // =======================================================================

    // ---- Verses ----
    // A new verse from the note AFrom, its text from the verse dialog
    // (AInitLyric at first), numbered after the verses over that note.
    bool Operation_AddLyricVerse(int32_t AFrom, const QString& AInitLyric);
    // The same from the first note at or after the caret on its line
    // (standard mode; hint 23 when none) or from the highlighted note
    // (extend mode); a rest asks hint 25 first.
    bool Operation_AddLyricVerse_CaretOrHighlight_WithDialog();
    bool Operation_BreakHighlightLyricVerse(bool bOnlyCalc);
    bool Operation_BreakLyricVerse_SelectionOrCaret();
    bool Operation_BreakLyricVerseEveryMeasure_SelectionOrCaret();
    // The broken lines of each verse of the selection (of the caret's song)
    // joined, with a message either way.
    bool Operation_MergeAllLyricVerses();

    // ---- Clean-up and reformatting (Cleanup.cpp) ----
    // Standard mode: every mark outside its page removed (moved to the
    // page's top-left corner); the count is reported either way.
    bool Operation_Cleanup_OutOfPage();
    bool Operation_MoveInto_OutOfPage();
    // Standard mode: the section emptied.
    bool Operation_Cleanup_Section_Attachments();
    bool Operation_Cleanup_Section_Lyrics();
    bool Operation_Cleanup_Section_Page();
    // Marks too far from their notes re-anchored, with a message either way.
    bool Operation_CheckAllAttachments_TooFar_2();
    // Comments and blank lines out of the voice, one text line per score
    // line, attachments and verse anchors normalised (Shift held: by basic
    // index, verses by barline only); one undo step. Refused with a message
    // unless the text is compiled.
    bool Operation_ReformatABCText(bool bOnlyCalc);
    bool Operation_MergeLyric_Highlight();
    bool Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_Highlight();
    bool Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(float Delta_VertPos);
    // Every verse anchor written in one form; the undo step only with bAddUndoItem.
    bool Operation_LyricVersePrefix_NormalizeHorzLocation(bool bBarlineAndNote, bool bAddUndoItem);
    // A verse added (at the caret or the highlighted note), changed or
    // removed by the verse dialog's record; setRemove clears the highlight.
    bool Operation_EditLyricVerse(TNvx4SymbolEditType AEditType, int32_t ALyricVerseBufferIndex,
                                  const TrecNvx4LyricVerseInfo& NewValue, bool bOnlyCalc);
    // The verse dialog on the verse of a lyric, its syllable selected.
    bool DoEditLyricVerse(int32_t ALyric);
    bool EditHighlight_LyricVerse();

    // ---- Lyrics ----
    // A lyric changed or removed: the one given in standard mode, else the
    // highlighted one (which stays highlighted).
    bool Operation_EditLyric(TNvx4SymbolEditType AEditType, int32_t ALyricForDblClick,
                             const TrecNvx4SymbolPureLyricData& NewValue, bool bOnlyCalc);
    // The single-lyric dialog on the highlighted lyric.
    bool EditHighlight_Lyric();
    // The punctuation after the highlighted lyric: 0 removes it, 1 to 8 set it.
    bool Operation_Lyric_AddBiaoDian_Highlight(int32_t ABiaoDianType);
    // The prefix menu of the highlighted lyric; the choice is applied at
    // once. Answers false.
    bool Operation_Lyric_AddPrefix_Highlight();
    // The highlight to the syllable reached from the highlighted one; no undo step.
    bool Operation_SelectLyricForEdit(TNvx4MoveDirection ADirection);
    // The lock-mode dialog (at the mode in force); OK sets the mode.
    bool Operation_SelectLyricLockMode_WithDialog();

    // ---- Deleting in standard mode ----
    // A non-empty selection, else the symbol left of the caret (Backspace)
    // or right of it (Delete); Backspace over a note counts one typed note back.
    bool Operation_Delete_StandardMode(bool bForBackspace);
    // Backspace: the indent of an empty indented line, else the deletion.
    bool Operation_RemoveParagraphIndentForEmptyLine_Or_Backapce();

    // =======================================================================
    // Hand spacing and paragraph options (Editor.Spacing.cpp). Each answers
    // true when the text changed (with bOnlyCalc: when its planner agrees,
    // nothing applied), redraws without scrolling and records one undo
    // step. A failed edit-mode guard is silent; a refusal shows the
    // operation's message, if it has one, also with bOnlyCalc.
    // =======================================================================

    // ---- The two layout tool-bar states the spacing commands read ----
    // "两端对齐" is down (every paragraph justified, as the toolbar shows it).
    bool IsJustifyHorzAll() const { return bJustifyHorzAll; }
    void SetJustifyHorzAll(bool Value) { bJustifyHorzAll = Value; }
    // The line-lock button is down: dash spacing keeps the note's width.
    bool IsKeepWidthMode() const { return bKeepWidthMode; }
    void SetKeepWidthMode(bool Value) { bKeepWidthMode = Value; }
    // Every paragraph (of the selection only) is justified on both sides; false without a model.
    bool AllParagraphIsJustifyHorz(bool bSelectionOnly) const;

    // ---- Locking and unlocking advance widths ----
    bool Operation_LockAWCoef_Selected(bool bOnlyCalc);
    bool Operation_LockAWCoef_SelectedLines(bool bOnlyCalc);
    bool Operation_LockAWCoefToGrid_CaretLine(bool bOnlyCalc);
    bool Operation_LockAWCoefToGrid_SelectedLines(bool bOnlyCalc);
    // These three work in any edit mode.
    bool Operation_UnlockAWCoef_CaretLine(bool bOnlyCalc);
    bool Operation_UnlockAWCoef_Selection(bool bOnlyCalc);
    bool Operation_UnlockAWCoef_SelectedLines(bool bOnlyCalc);
    // Standard or layout mode; the undo step only with bAddUndoItem.
    bool Operation_UnlockAWCoefAndRemoveIndent_SelectedLines(bool bAddUndoItem);
    bool Operation_UnlockBarlineAW_WhenOverlap_CaretOrSelection();

    // ---- Widths of lines and measures (layout mode) ----
    bool Operation_JustifyCaretLine_AdjustAllSymbol(bool bIgnoreLockedAWCoef, bool bOnlyCalc);
    bool Operation_JustifyCaretLine_AdjustLastSymbol(bool bOnlyCalc);
    bool Operation_JustifyCaretLine_AdjustSelectedMeasures(bool bIgnoreLockedAWCoef, bool bOnlyCalc);
    // The caret symbol's spacing, or the caret measure's width, stepped to the
    // layout grid (smaller with bDecrease); nothing may be selected.
    bool Operation_AdjustAWCoefToGrid_Caret(bool bDecrease, bool bOnlyCalc);
    bool Operation_AdjustMeasureWidthToGrid_Caret(bool bDecrease, bool bIgnoreLockedAWCoef, bool bOnlyCalc);
    // The two above as the layout toolbar runs them: bKeepWidth (the
    // line-lock button) keeps the rest of the line where it was.
    bool Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline(bool bKeepWidth, bool bBarlineMode, bool bDecrease,
                                                            bool bOnlyCalc);
    // The next line's first measure pulled into the caret line, or the caret
    // line's last measure pushed out to the next line; both lines are then
    // stretched to the margin.
    bool Operation_AdjustMeasureCount_MakeInto_Caret_NewMethod(bool bNormalMode);
    bool Operation_AdjustMeasureCount_MakeOut_Caret_NewMethod(bool bNormalMode);
    // The lines of each selected paragraph made one line.
    bool Operation_MakeIntoSingleLine_Selection(bool bShowMessage, bool bAddUndoItem);
    // The selected lines' notes at the same beat of corresponding measures
    // placed one above the other.
    bool Operation_AlignLines(bool bUseNewMethod, bool bOnlyCalc);
    // The indent of the selection's paragraphs (or the caret's) one grid
    // step; with bModify (bDecrease unused) set to the value the user gives
    // in the indent dialog, which opens with the caret paragraph's indent.
    bool Operation_AdjustParagraphIndent_Grid(bool bDecrease, bool bOnlyCalc, bool bModify);
    // bOnlyCalc: only whether the dialog would open.
    bool Operation_SetParagraphIndent_WithDialog(bool bOnlyCalc);
    // The layout toolbar's extension-dash gap buttons: the caret note's right
    // dot gap, or its dash gap AIndex, one grid step wider (narrower with
    // bShiftOnly); layout mode, nothing selected or highlighted.
    bool AdjustRightlineSpacingForToolBarButton(int32_t AIndex, bool bShiftOnly);
    // Every selected line stretched to the right edge.
    bool Operation_JustifySelectedLines_AdjustAllSymbol(bool bIgnoreLockedAWCoef, bool bOnlyCalc);
    // The measures of each selected line made equally wide, each line keeping
    // its width; standard or layout mode with a selection.
    bool Operation_ScatterBarlines_KeepWidth_SelectedLines(bool bShowMessage, bool bAddUndoItem);
    // The caret's line (the selected measures) one grid step wider, or narrower with bDecrease.
    bool Operation_AdjustLineWidth_Delta_Caret(bool bDecrease, bool bIgnoreLockedAWCoef, bool bOnlyCalc);
    bool Operation_AdjustMeasureWidth_Delta(bool bDecrease, bool bIgnoreLockedAWCoef, bool bOnlyCalc);
    // The gap before the caret note's right dot, or before its extension
    // dash ARightlineIndex; with bOnlyCalc they answer before any message.
    bool Operation_AdjustRightDotSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction, float NewValue, bool bKeepWidth,
                                             bool bOnlyCalc);
    bool Operation_AdjustRightlineSpacingCoef(TNvx4InlineChangeAction_AWCoef AAction, int32_t ARightlineIndex,
                                              float NewValue, bool bKeepWidth, bool bOnlyCalc);

    // ---- Paragraph options ----
    // Every paragraph (with bSelectionOnly those of the selection) justified
    // or not; bClearSelection collapses the selection, bAddUndoItem records the step.
    bool Operation_SetParagraphJustifyHorz_All(bool NewValue, bool bClearSelection, bool bAddUndoItem,
                                               bool bSelectionOnly);
    // All justified unless all already are, then none.
    bool Operation_ToggleParagraphJustifyHorz_All();
    bool Operation_ToggleParagraphJustifyHorz_Selection();
    // The caret's paragraph inverted; false with a selection.
    bool Operation_ToggleParagraphJustifyHorz_Caret(bool bOnlyCalc);
    bool Operation_ChangeParagraphJustifyHorz_All(bool NewValue, bool bOnlyCalc);
    bool Operation_ChangeParagraphJustifyHorz_Selection(bool NewValue, bool bOnlyCalc);
    // The selection's (the caret's) paragraphs without indent; standard or layout mode.
    bool Operation_RemoveParagraphIndent();
    // The same when the caret stands on an empty indented line.
    bool Operation_RemoveParagraphIndentForEmptyLine();

    // The model's statistics in their read-only window; false without a model.
    bool Operation_ShowDocInfo();

    // =======================================================================
    // Layout of several parts (Editor.MultiParts.cpp). Commands of several
    // steps recompile after each; their undo step is as each says.
    // =======================================================================

    // ---- The lines of a part group made one system ----
    // Standard or layout mode: the selected lines' paragraphs indented, a
    // system brace over them (existing braces removed first unless
    // bNotRemoveBraceBeforeAdding; hidden with bHideBrace), the part names
    // before them, their beats aligned; bShowMessageBeforeOperation checks
    // the lines first, bShowMessageAfterOperation says when a step failed;
    // one undo step with bAddUndoItem. ALayout, when given, chooses the
    // brace's style and extra line and the part names (else a square
    // bracket and the options' names). true when every requested step was done.
    bool Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines(
        bool bProcessIndent, bool bProcessBrace, bool bProcessPartName, bool bProcessAlignLines,
        bool bShowMessageBeforeOperation, bool bShowMessageAfterOperation, bool bAddUndoItem,
        bool bNotRemoveBraceBeforeAdding, bool bHideBrace, const TNvx6SystemLineLayoutParams* ALayout = nullptr);
    // The same for justified documents: the justification is taken off
    // around the work and put back (its check ignores the justification).
    bool Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2(
        bool bProcessIndent, bool bProcessBrace, bool bProcessPartName, bool bProcessAlignLines,
        bool bShowMessageBeforeOperation, bool bShowMessageAfterOperation, bool bAddUndoItem,
        bool bNotRemoveBraceBeforeAdding, bool bHideBrace, const TNvx6SystemLineLayoutParams* ALayout = nullptr);
    // The selected paragraphs (each of at most two lines) made one line each
    // and then one system; across a page break with bProcessSelectionOverPage.
    bool Operation_ReformatSystemLine_Selection(bool bWithPartName, bool bProcessSelectionOverPage, bool bShowMessage,
                                                bool bAddUndoItem);

    // ---- In-line multi-part passages ----
    // The direction chosen in its dialog, then the passage; always false.
    bool Operation_LineMiddleMultiParts_WithDialog();
    // The selected part lines made an in-line multi-part passage: the first
    // part's stretch copied into the others and hidden there, the
    // paragraphs made single lines, the beats aligned, a hidden system brace
    // and a bracket at the switch. No roll-back; see the .cpp for the undo steps.
    bool Operation_LineMiddleMultiParts_Selection_New(bool bMultiPartsToSinglePart);

    // ---- Single-part lines re-laid ----
    // Every selected paragraph of two lines made one line fitted to the
    // width; no message; an undo step only with bAddUndoItem.
    bool Operation_MakeIntoPagraphToSingleLine_SelectedLines(bool bShowMessage, bool bAddUndoItem);
    // The re-layout dialog on the selected single-part lines; Cancel answers false.
    bool Operation_SinglePartReformat_WithDialog();
    // The selected lines re-laid to Info's measures per line (the last
    // filled with hidden rest measures when asked); one undo step with bAddUndoItem.
    bool Operation_SinglePartReformat(const TrecNvx4FormInfo_SinglePartReformat& Info, bool bShowMessage,
                                      bool bAddUndoItem);

    // ---- Temporary voices; the whole document back to single parts ----
    // Layout mode: the highlighted temporary voice aligned with its notes.
    bool Operation_AlignBranch_Highlight(bool bOnlyCalc);
    // The selected lines without system braces, part names, barline joins,
    // indents and locked spacing; nothing else deleted.
    bool Operation_System_RestoreToSinglePart_SelectedLines_NewMethod(bool bShowMessage, bool bAddUndoItem);
    // After a yes/no box, the restore over the whole document; the user's
    // selection comes back. false on No.
    bool Operation_PowerRestore();

    // ---- Checks before paragraphs become systems and back ----
    // The selection's paragraphs can be joined into systems (standard or
    // layout mode; an empty selection always says so); the non-empty
    // paragraphs and the first one's measure count come out.
    bool Operation_ParagraphesToSystems_CheckSelection(bool bShowMessage, std::vector<int32_t>& NonEmptyParagraphArray,
                                                       int32_t& MeasureCountOfFirstParagraph);
    // The system lines the selection touches, each with its non-empty
    // paragraphs; true when they are at least two of at least two equal parts.
    bool Operation_SystemsToParagraphes_GetInfo(bool bShowMessage, TrecInfoForSystemsToParagraphes& Info);

    // ---- Part and system layout tools (Editor.LayoutTools.cpp); one undo step each ----
    // Standard or layout mode with a selection: "多声部" pre-set from the
    // options' part names and brace and the selection's non-empty paragraph
    // count; on OK every PartsCount consecutive non-empty lines of the
    // selection become one system with the chosen brace, names and joins.
    bool Operation_ReformatSystemLine_Multi_FromSeletion_WithDialog();
    // The selected paragraphs (one part each) joined into systems of the
    // measures per line chosen in the dialog (proposed from the paper with
    // bPropose, else 4, at most a paragraph's measures): system k holds
    // measures kN+1..(k+1)N of every part, lyrics going with their notes
    // when the dialog says so; then each system is indented, braced and aligned.
    bool Operation_ParagraphsToSystems_WithDialog(bool bPropose);
    // The gap coefficient after each selected paragraph set by dialog.
    bool Operation_AdjustParagraphGap_Selection_WithDialog();
    // Standard or layout mode, nothing selected: the gap after the caret's
    // paragraph one step smaller (bDecrease) or larger.
    bool Operation_AdjustParagraphGap_Caret(bool bDecrease);
    // The caret's paragraph without a selection, else the gap dialog for it.
    bool Operation_AdjustParagraphGap_CarentOrSelection(bool bDecrease);
    // Standard mode: the pitches of the selection (of the whole document
    // without one) re-spelled from staff notation for the key chosen by dialog.
    bool Operation_StaffToJP_Selection_WithDialog();

    // =======================================================================
    // Texts and glyphs hung on the score, and the value steppers of a
    // highlighted mark (Editor.AttachTexts.cpp). Each answers true when the
    // text changed; none scrolls.
    // =======================================================================

    // ---- Adding ----
    // A bar number in the caret's measure (standard mode, empty selection).
    bool Operation_AddBarNumber_Caret();
    // Standard mode with a selection: the bar-number dialog at its
    // defaults, then the selected lines' numbers renewed (or only removed
    // by the dialog's remove button) in one undo step.
    bool Operation_AddBarNumber_Selection_WithDialog();
    // Standard mode without a selection: the in-measure symbol dialog at its
    // defaults, then the caret's measure hidden and the chosen mark (a
    // multi-measure rest, a free rest or a measure repeat with its count)
    // hung on its middle, one undo step.
    bool Operation_ChangeMeasureToInsideMeasureSymbol_Caret_WithDialog();
    // Standard or layout mode: the solfège names dialog, then the names of
    // the selection (the whole document without one) renewed or only
    // removed, one undo step.
    bool Operation_AddDoReMi_WithDialog();
    // Standard or layout mode: the conducting-figure dialog (its figure
    // height the normal digit's), then the figures of the selection (the
    // whole document without one) renewed or only removed, one undo step.
    bool Operation_AddBeatDrawing_WithDialog();
    // The general line dialog, then the line on the caret's note (standard
    // mode), the selection's first note (its length the selection's width
    // when the selection lies in one line) or the highlighted symbol
    // (extend mode), one undo step.
    bool Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog();
    // A text of the ready-made picker opened at InitPageIndex, on the
    // caret's symbol (standard mode) or the highlighted one (extend mode,
    // where the new text becomes the highlight); Cancel answers false.
    bool Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(int32_t InitPageIndex);
    // The same for a play mark of the builder, stacked above the play marks
    // already on the symbol.
    bool Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple();
    // The highlighted symbol hidden and the glyph put in its place, which
    // becomes the highlight.
    bool Operation_HideAndAddExtendSymbol_Highlight(char16_t AUnicode, float OffsetCoefX, float OffsetCoefY,
                                                    float AScaleX, float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy);
    // A glyph of the extended-symbol picker (opened at InitPageIndex with its
    // tip) on the caret's symbol (standard mode) or the highlighted one
    // (extend mode, where it becomes the highlight); Cancel or no glyph
    // answers false.
    bool Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(int32_t InitPageIndex);
    // The highlighted symbol hidden and the picked glyph put in its place.
    bool Operation_HideAndAddExtendSymbol_Highlight_WithDialog();
    // The highlighted note becomes a drum note of the picked glyph in the
    // core font.
    bool Operation_ConvertHighlightNoteToDrum_CoreFont_WithDialog();
    // The special-text editor at the highlighted symbol; on OK the symbol
    // hidden (a note keeping its duration) and the text added in its place,
    // highlighted; one undo step.
    bool Operation_HideAndAddAttachText_Highlight_WithDialog();
    // An arpeggio sign on the highlighted note, which it replaces as the highlight.
    bool Operation_AddVertWaveline_Highlight();
    // The zither dialog on the highlighted note: choices 2 to 5 hide it and
    // put U+F20B, U+F20D, U+F062 or U+F063 at (0, -1) in its place; choices
    // 0 and 1, whose marks have no glyph, answer false.
    bool Operation_AddGuZhengSymbol_Highlight_WithDialog();

    // ---- Braces and barline joins of multi-part systems (SystemOperations.cpp) ----
    // A curly brace beside the highlighted symbol (a lyric's note), opening
    // right or left; it becomes the highlight.
    bool Operation_AddAttachBrace_HuaKuoHao_Highlight(bool bDirectionIsLeft);
    // The grouped-brace dialog for the highlighted system brace; its groups
    // get brackets of their own and the overall bracket gives way to a line.
    bool Operation_System_AddGroupedBraces_Highlight();
    // The highlighted system brace made as long as its parts and placed on them.
    bool Operation_System_UpdateLengthAndPos_ForBrace_Highlight();
    // Extend mode: every barline of the highlighted brace's system joined
    // across the parts (only the line ends with bOnlyForLineEnd).
    bool Operaiton_AddSolidlineToBarline_FromBrace_Highlight(bool bOnlyForLineEnd);

    // ---- Part names ----
    // The part names of the application options and the widest of them.
    void UpdatePartNameInfo();
    const QStringList& GetPartNameStrings() const { return FPartNameStrings; }
    bool Operation_SetPartName_Highlight(const QString& NewPartName);
    // Extend mode: the highlighted part name becomes the previous (next)
    // name of the list, cyclically; a name not in the list goes to the
    // first forwards and the last but one backwards.
    bool Operation_TogglePartName_Highlight(bool bDecrease);

    // ---- Stepping (the highlight kept; no message) ----
    bool Operation_EditAttachExtend_ChangeFirstChar(bool bPrevChar, bool bOnlyCalc);
    bool Operation_SetAttachArcTuplet_Highlight(int32_t NewValue);
    bool Operation_ChangeAttachText_BarNumber_Highlight(bool bDecrease);
    bool Operation_ChangeAttachText_ChordName_Highlight(bool bDecrease);
    bool Operation_ChangeAttachText_Chord_SingleNote_Highlight(bool bDecrease);
    bool Operation_ChangeAttachText_NormalText_ChangeFirstChar(bool bDecrease);
    bool Operation_ChangeAttachText_NoteWithCircle_Highlight(bool bDecrease);
    bool Operation_ChangeAttachText_PureNote_Highlight(bool bDecrease);
    // PgUp (bDecrease) and PgDn on a highlighted attached text: the stepper
    // of its kind, the part-name toggle for a part name, else its first character.
    bool Key_StepHighlightedAttachText(bool bDecrease);

    // ---- Ocarina marks of the selection (the whole document without one) ----
    // Standard mode only ("必须在标准模式下操作."); the selection is kept.
    bool Operation_TaoDi_Change_FromSelection(TNvx4InlineChangeAction AAction);
    bool Operation_TaoDi_Color_FromSelection(TGPColor NewColor);
    bool Operation_TaoDi_Delete_FromSelection();
    // A fingering chart of AStyle under every note that has none (the key
    // of the title block decides the automatic fingering), one undo step.
    bool Operation_TaoDi_Add_FromSelection_Auto(TNvx4TaoDiStyle AStyle, TNvx4TaoDiFinger AFinger);

    // =======================================================================
    // The favourites and what the input tool windows enter (Editor.ToolWindows.cpp)
    // =======================================================================

    // The session's two palettes of favourites.
    TNvx4Favorites& GetFavorites() { return FFavorites; }
    const TNvx4Favorites& GetFavorites() const { return FFavorites; }
    // Ctrl+R in extend mode: the highlighted attachments-section symbol into
    // the lowest empty favourite slot; false without one or when all are used.
    bool Operation_FavoriteKey_AddItem_FromHighlight();
    // Shift+key: the highlighted attachments-section symbol into the slot of
    // the key, whatever it held; false for a key of no slot.
    bool Operation_FavoriteKey_CopyAttachmentsSymbol_Highlight_FromKeyCode(int32_t AKeyCode);
    // Extend mode, a basic symbol highlighted: a glyph of the core font hung
    // on it as an extend symbol / a character of a text font (fuAttachText3
    // or fuAttachText4) as an attached text / a favourite's ".Attachments"
    // line with its offsets. The new mark becomes the highlight.
    bool Operation_AddExtendSymbol_Highlight(char16_t AUnicode);
    bool Operation_AddTextFontChar_Highlight(QChar AChar, TNvx4FontUsage AFontUsage);
    bool Operation_AddAttachmentsItem_Highlight(const QString& AABCText);
    // The drum-pitch palette's "添加外部锣鼓经…" / "添加内部锣鼓经…": a
    // character typed in the drum-character dialog / a glyph chosen in the
    // extended-symbol picker into the lowest empty slot. Standard mode only;
    // a character the palette holds already: "已经存在相同的锣鼓经字符！".
    bool Operation_AppendFavoriteDrumPitchItem_External_WithDialog();
    bool Operation_AppendFavoriteDrumPitchItem_Internal_WithDialog();
    // The accordion's chord digit (1 .. 7, the circled digit of the core
    // font as an internal drum pitch): a quarter note at the caret, or with
    // bAbove a chord pitch stacked on the caret note. Standard mode only
    // ("必须在标准模式下操作."), and not with a selection.
    bool Operation_ShouFengQinChord_InsertDigit(int32_t Digit, bool bAbove);
    // The accordion's "调大" / "调小": the document's size of the characters
    // drawn from the core font as drum pitches (the chord digits among
    // them) one step of 0.1 up or down, within 0.5 .. 3.0; one undo step,
    // false at the limit.
    bool EditShouFengQinChord_AdjustInternalDrumCharSize(bool bIncrease);

    // =======================================================================
    // Copy, cut, paste and delete by edit mode, the continuous paste of
    // extend mode, and the slots exchanged with other running copies
    // (Editor.Clipboard.cpp). Copies store the planner's selection or
    // highlight, repaint without a recompile, push no undo step and send
    // their slot to the other copies; cuts and pastes are edits (one undo
    // step) and send nothing. Each answers true when it copied or changed
    // the document (with bOnlyCalc: when its planner agrees).
    // =======================================================================

    // By edit mode (standard, extend, page); false while the text tab is
    // shown and in layout mode. The paste of page mode has no planner.
    bool Operation_Clipboard_Copy();
    bool Operation_Clipboard_Cut();
    bool Operation_Clipboard_Paste();
    // Standard mode: the selected run into slot 0 (the cut deletes it);
    // without a selection the two-line message.
    bool Operation_ClipBoard_StandardMode_Copy();
    bool Operation_ClipBoard_StandardMode_Cut();
    // Extend mode: a highlighted mark into slot 1, a highlighted basic
    // symbol's marks into slot 3; for a lyric or nothing, its message. With
    // bOnlyCalc the slots stay as they were.
    bool Operation_ClipBoard_ExtendMode_Copy(bool bOnlyCalc);
    bool Operation_ClipBoard_ExtendMode_Cut(bool bOnlyCalc);
    // Extend mode: slot 1 hung on the highlighted symbol; the refusal's
    // message only with bShowMessage.
    bool Operation_ClipBoard_ExtendMode_Paste(bool bOnlyCalc, bool bShowMessage);
    // Page mode: the highlighted page symbol into slot 2.
    bool Operation_ClipBoard_PageMode_Copy(bool bOnlyCalc);
    bool Operation_ClipBoard_PageMode_Cut(bool bOnlyCalc);
    // Extend mode: the marks of the highlighted basic symbol (slot 3).
    bool Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Copy();
    bool Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Cut();
    bool Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Paste();
    // Extend mode: the highlighted attached branch's voice into slot 0,
    // silently refused otherwise; sent nowhere.
    bool Operation_CopyAttachBranchToInternalClipboard_Highlight();
    // Delete of extend mode (the highlighted mark) and page mode (the
    // highlighted page symbol): silent refusals.
    bool Operation_Delete_ExtendMode();
    bool Operation_Delete_PageMode();
    // Layout mode: only a return right of the caret (Delete) or left of it
    // (Backspace), with nothing selected or highlighted; else its message.
    bool Operation_Delete_LayoutMode(bool bForBackspace);
    // The continuous paste: on and off in extend mode only (false and
    // nothing changed elsewhere); a click that highlights a basic symbol
    // then pastes slot 1 there.
    bool Operation_ContinuePastesMode_Enter();
    bool Operation_ContinuePastesMode_Exit();
    bool Operation_ContinuePastesMode_Toggle();
    bool ContinuePastesMode_PasteAtHighlight();
    bool GetContinuePastesMode() const { return bContinuePastesMode; }
    // Slot ClipboardID (0 to 3) to the other running copies; fire and
    // forget, nothing for another id.
    void Clipboard_CopyDataToExternalWindow(int32_t ClipboardID);
    // A frame from another copy stored in its slot of the session; nothing
    // else happens. A foreign frame or an unknown slot id changes nothing;
    // a damaged body leaves its slot empty.
    void MyCopyDataMsg(const QByteArray& AFrame);

private:
    // ---- in-place branch editing (BranchEditing.cpp) ----
    // The highlight is a branch that in-place editing names (the light
    // guard asks only that in-place editing is on for an attached branch).
    bool WithinSymbolEdit_BranchGuard() const;
    bool WithinSymbolEdit_LightGuard() const;
    // A branch planner asked with the branch and the cursor: fills the plan
    // and, for the operations that move the cursor, NewEditPos.
    using TBranchPlanner = std::function<bool(TNvx4SimpleBuffer& AModel, int32_t AAttachBranch, int32_t EditPos,
                                              TrecNvx4EditPlan& APlan, int32_t& NewEditPos)>;
    // The common steps of an in-place edit: plan, apply with one undo
    // step, then the cursor (bMoveCursor) and the editing flag back onto the
    // recompiled model.
    bool RunBranchEdit(bool bGuard, const TBranchPlanner& APlanner, bool bMoveCursor, bool bOnlyCalc = false);
    // The cursor moved (when given) and the editing flag set again, when the
    // recompiled model still edits in place.
    void WithinSymbolEdit_AfterEdit(std::optional<int32_t> ANewEditPos);
    // ADirection: 0 up, 1 down, 2 left, 3 right.
    bool WithinSymbolEdit_MoveBranch(int32_t ADirection, bool bSmall);
    bool WithinSymbolEdit_MoveCursor(bool (TNvx4SimpleBuffer::*AMove)());

    // The edit-by-type family of the attachments kinds, by the kind's
    // worker and highlight wrapper.
    using TAttachmentsWorker = bool (TNvx4SimpleBuffer::*)(TNvx4SymbolEditType, int32_t, int32_t,
                                                           const TrecNvx4SectionItem_Attachments&,
                                                           TrecNvx4ABCTextReplaceItem&) const;
    using TAttachmentsHighlightWorker = bool (TNvx4SimpleBuffer::*)(TNvx4SymbolEditType,
                                                                    const TrecNvx4SectionItem_Attachments&,
                                                                    TrecNvx4ABCTextReplaceItem&,
                                                                    TrecNvx4Highlight&) const;
    bool EditAttachments(TAttachmentsWorker AWorker, TAttachmentsHighlightWorker AHighlightWorker, bool bDirect,
                         TNvx4SymbolEditType AEditType, int32_t AAttachIndex,
                         const TrecNvx4SectionItem_Attachments& NewValue, bool bOnlyCalc);
    // A mark's dialog on its line (AAttach the mark; AApplyIndex what the
    // apply operation gets: the mark, or -1 for the highlight).
    using TAttachmentsApply = bool (Editor::*)(TNvx4SymbolEditType, int32_t, const TrecNvx4SectionItem_Attachments&, bool);
    using TAttachmentsDialog = bool (TQkDialogProvider::*)(TrecNvx4FormInfo_EditAttachments&);
    bool EditAttachmentsWithDialog(bool (TNvx4SimpleBuffer::*AIsKind)(int32_t) const, TAttachmentsDialog ADialog,
                                   TAttachmentsApply AApply, int32_t AAttach, int32_t AApplyIndex);
    // A mark's dialog with the document model handed to its previews.
    bool RunAttachmentsDialog(TrecNvx4FormInfo_EditAttachments& AInfo, TAttachmentsDialog ADialog);
    // The edit-by-type operation of a page-symbol kind; an add outside page
    // mode is highlighted only with bHighlightAddedOutsidePageMode.
    using TPageSymbolWorker = bool (TNvx4SimpleBuffer::*)(TNvx4SymbolEditType, int32_t, const TrecNvx4SectionItem_Page&,
                                                          TrecNvx4ABCTextReplaceItem&) const;
    using TPageSymbolHighlightWorker = bool (TNvx4SimpleBuffer::*)(TNvx4SymbolEditType, const TrecNvx4SectionItem_Page&,
                                                                   TrecNvx4ABCTextReplaceItem&, TrecNvx4Highlight&) const;
    bool EditPageSymbol(TPageSymbolWorker AWorker, TPageSymbolHighlightWorker AHighlightWorker,
                        bool bHighlightAddedOutsidePageMode, TNvx4SymbolEditType AEditType, int32_t AForDblClick,
                        const TrecNvx4SectionItem_Page& NewValue, bool bOnlyCalc);
    // A page symbol's dialog on its line.
    using TPageSymbolApply = bool (Editor::*)(TNvx4SymbolEditType, int32_t, const TrecNvx4SectionItem_Page&, bool);
    using TPageSymbolDialog = bool (TQkDialogProvider::*)(TrecNvx4FormInfo_EditPageSymbol&);
    bool EditPageSymbolWithDialog(bool (TNvx4SimpleBuffer::*AIsKind)(int32_t) const, TPageSymbolDialog ADialog,
                                  TPageSymbolApply AApply, int32_t APageSymbol, int32_t AApplyIndex);
    // A mark of the dialog's kind added at the caret or the highlighted basic symbol.
    bool AddAttachmentsWithDialog(TrecNvx4FormInfo_EditAttachments& AInfo, TAttachmentsDialog ADialog,
                                  TAttachmentsWorker AWorker);
    // The basic symbols' editors on the symbol at ABasic (AApplyIndex as above).
    bool EditNoteWithDialog(int32_t ANote, int32_t AApplyIndex);
    bool EditBarlineWithDialog(int32_t ABarline, int32_t AApplyIndex);
    bool EditReturnWithDialog(int32_t AReturn, int32_t AApplyIndex);
    bool EditAccompMarkerWithDialog(int32_t AAccompMarker, int32_t AApplyIndex);
    bool EditTextWithDialog(int32_t AText);
    bool EditArcWithDialog(int32_t AArc, int32_t AApplyIndex);
    bool EditArticulationWithDialog(int32_t AArticulation, int32_t AApplyIndex);
    bool EditFangZiWithDialog(int32_t AFangZi, int32_t AApplyIndex);
    using TNvx4AttachTextStepper = bool (TNvx4SimpleBuffer::*)(bool, TrecNvx4ABCTextReplaceItem&) const;
    // A picked text or play mark added at the caret or highlight.
    bool AddPickedAttachText(const QString& AText_ABC, bool bPlayMark);
    // The extended-symbol picker: the glyph chosen; false on Cancel or for no glyph.
    bool PickExtendSymbol(bool bForExternalUsage, int32_t AInitPageIndex, char16_t& AUnicode) const;
    // One stepper of the highlighted attached text, in extend mode.
    bool StepHighlightedAttachText(TNvx4AttachTextStepper AStepper, bool bDecrease);
    // The ocarina edit in standard mode, else the message.
    bool RunTaoDiEdit(const TNvx4EditPlanner& APlanner);
    // Made on first use by UpdatePartNameInfo.
    QStringList FPartNameStrings;
    float FPartNameMaxWidth = 0;

    // The shared tail of the arc operations on a caret or highlighted note:
    // the planner chosen by the count of arcs ending (starting) at the note.
    bool AddOrExtendArc(int32_t ANote, bool bBackward, bool bHighlight, bool bOnlyCalc);
    // The arc key in either direction: at the caret, on the selection (as
    // a tuplet with bWithTuplet) or at the highlighted note.
    bool AddOrRemoveArc(bool bBackward, bool bWithTuplet, bool bOnlyCalc);
    // The highlighted arc's voice-text facts changed by AChange, through
    // its planner; false without a highlighted arc.
    bool SetArcABCInfo_Highlight(const std::function<void(TrecNvx4ArcABCInfo&)>& AChange);
    // A guard of extend mode: silent outside it, else bPass or the message.
    bool CheckInExtendMode(bool bPass, const char* AMessage, bool bShowMessage) const;
    // The typed-note counter back to 0; answers ADone.
    bool ResetTypedNoteCount(bool ADone);
    // The counter back to 0 once the guard passed; answers whether the edit was done.
    bool ResetTypedNoteCount(TNvx4EditResult AResult);
    // Steps 3 to 5 of the ritual for one plan: apply, store, redraw.
    void ApplyEditPlan(const TrecNvx4EditPlan& APlan, const TrecNvx4EditOptions& AOptions);
    // One step of a command of several: applied without an undo step of its own; true when applied.
    bool RunStep(const TNvx4EditPlanner& APlanner);
    // A measure moved between the caret line and the next by APlanner, in one undo step.
    using TMeasureMovePlanner = bool (TNvx4SimpleBuffer::*)(int32_t, TNvx4ABCTextReplaceItems&, bool&) const;
    bool MoveMeasureAtCaretLine(TMeasureMovePlanner APlanner);
    // The reformatting of Operation_ReformatSystemLine_Selection.
    bool ReformatSelectedParagraphsIntoSystem(bool bWithPartName);
    // The non-empty lines ALineRange made one system as ALayout says
    // (indent, brace, names, aligned beats, joined barlines); no undo step.
    void MakeLinesOneSystem(const TQkRange& ALineRange, const TNvx6SystemLineLayoutParams& ALayout);
    // The paragraphs (equal parts of AMeasureCount measures) rebuilt as
    // systems of AMeasuresPerLine measures a part, each made one system; no undo step.
    void JoinParagraphsIntoSystems(const std::vector<int32_t>& AParagraphs, int32_t AMeasureCount,
                                   int32_t AMeasuresPerLine, bool bWithLyric);
    // The selection's lines are single-part and no return among them carries marks.
    bool CheckSinglePartLinesOfSelection(bool bShowMessage, bool bShowSelectionMessage) const;
    // The title section written from the document's title buffer as AChange
    // leaves it: one edit; false when AChange or the writer refuses.
    bool EditTitleBuffer(const std::function<bool(TrecNvx4SectionTitleBuffer&)>& AChange);
    // Shows a guard's or operation's message through the dialog provider.
    void ShowMessage(const QString& AText) const;
    // The model's queries with a null model answering their defaults.
    bool Selection_IsEmpty() const;
    void UndoRedo_Restart();

    // Declared before the text control, whose models name it.
    TrecNvx4EditSession FSession;
    TQkABCSynRichEdit FRichEdit;
    INvx4EditorView* FView;
    TNvx4EditorServices FServices;
    TNvx4Favorites FFavorites;
    std::unique_ptr<TNvx4UndoRedoBuffer> FUndoRedoBuffer;
    TNvx4EditMode FEditMode = emStandard;
    bool bContinuePastesMode = false;
    bool bJustifyHorzAll = false;
    bool bKeepWidthMode = false;
    TrecNvx4LastNoteInsertInfo LastNoteInsertInfo;
    std::vector<int32_t> FDVGroupItems;
    // The note-entry window's choices, kept from one opening to the next.
    TrecNvx4Info_SpeedEntryByPlay FSpeedEntryInfo;
    // The paper size of the last redraw; negative before the first.
    TGPSizeF FLastPaperSize{-1.0f, -1.0f};
    // ---- Keyboard input (Editor.Keys.cpp) ----
    bool KeyDown_StandardMode(uint16_t Key, TShiftState Shift);
    // The note keys: a selection's pitch, a rest, a grace or chord pitch
    // after the prefix, else a typed note.
    bool KeyDown_NoteKeys(uint16_t Key, TShiftState Shift);
    bool KeyDown_ExtendMode(uint16_t Key, TShiftState Shift);
    bool KeyDown_LayoutMode(uint16_t Key, TShiftState Shift);
    void PostMyMessage(uint32_t AMsg);
    // When the score tab last took a character (ms of the program's clock).
    int64_t FLastKeyPressTime = -1'000'000;
    TInPlaceKeyHandler FInPlaceKeyHandler;
    // Receives the posted messages; made at the first post.
    std::unique_ptr<QObject> FMessageTarget;
};
