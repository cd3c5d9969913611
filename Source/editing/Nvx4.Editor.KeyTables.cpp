/*
 * Turns key presses into editor operations through tables of rows, each row giving a key,
 * modifiers, a label, an optional condition, an action and a Handled rule. A KeyTable_ function
 * builds its static table on the first call and hands out a reference to it. KeyTable_Dispatch
 * walks one table from the top, and the first row that fits the key and whose condition holds
 * decides the result, so row order is priority. Conditions and actions work on the Editor passed
 * to the dispatch. Which tables are consulted for a key, and in which order, is the caller's
 * choice.
 */
#include "Nvx4.Editor.KeyTables.h"

#include "Nvx4.Basic.NoteKeys.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Editor.h"

namespace {

// Ctrl+L of standard and extend mode: the general line dialog.
bool AddGeneralLine(Editor& E, uint16_t) { return E.Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog(); }

// Short names for the modifier column of the rows. A row's modifiers are compared for equality,
// not as a subset: a Ctrl row does not fire for Shift+Ctrl, which needs a ShiftCtrl row of its
// own.
constexpr uint8_t NoMod = 0;
constexpr uint8_t Shift = ssShift;
constexpr uint8_t Alt = ssAlt;
constexpr uint8_t Ctrl = ssCtrl;
constexpr uint8_t ShiftCtrl = ssShift | ssCtrl;
constexpr uint8_t ShiftAlt = ssShift | ssAlt;
constexpr uint8_t CtrlAlt = ssCtrl | ssAlt;
// The wildcard for the modifier column. A row with it also takes the combinations named by other
// rows of the same key and condition, so it has to stand after them.
constexpr uint8_t Any = KeyShiftAny;

// Virtual-key codes of letters and digits equal their ASCII codes, with letters in upper case:
// Key('S') is 0x53. A lower-case argument would name another key, since 'p' is 0x70, the code of
// F1.
constexpr uint16_t Key(char AChar) { return static_cast<uint16_t>(AChar); }
// N counts from 1, as on the keyboard: F(1) is VK_F1 (0x70) and F(12) is 0x70 + 12 - 1 = 0x7B,
// which is VK_F12.
constexpr uint16_t F(int N) { return static_cast<uint16_t>(VK_F1 + N - 1); }

// ---- Conditions ----

const TNvx4SimpleBuffer* Model(const Editor& E) { return E.GetSimpleBuffer(); }
// The exact opposite of IsScoreTab. Two rows for the same key, one under each condition, can
// therefore never both apply, and their order in the table does not matter; F1 in the global table
// relies on this.
bool IsTextTab(const Editor& E) { return E.IsTextTabShown(); }
bool IsScoreTab(const Editor& E) { return !E.IsTextTabShown(); }
// Narrower than IsTextTab: it also asks that the compiled form is not shown. F1 on the text tab
// flips that state, so the comment toggle on Ctrl+/ comes and goes with it.
bool IsTextTabPlain(const Editor& E) { return E.IsTextTabShown() && !E.GetCompiled(); }
// The model's test is a template argument because a row's condition receives nothing but the
// editor. Each instantiation is thus an ordinary function that can be put in a row directly.
template <bool (TNvx4SimpleBuffer::*AIs)() const>
bool Highlighted(const Editor& E)
{
    // Without a model the answer is false, so the row is skipped and the search goes on to later
    // rows. The check has to come first, as the member pointer is called through the model.
    return Model(E) && (Model(E)->*AIs)();
}
bool HighlightIsAttach(const Editor& E)
{
    return Model(E) && Model(E)->Highlight_IsAttach();
}
bool HighlightIsAttachedText(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsAttachText>(E); }
// Guards against a missing model in the same way as Highlighted. The page-mode rows for Delete and
// the arrows depend on it, so with no page symbol highlighted those keys find no row in that
// table.
bool HighlightIsPageSymbol(const Editor& E) { return Model(E) && Model(E)->Highlight_IsPage(); }
// The score tab outside layout mode, whose Alt+F8 is its own.
bool IsScoreTabNotLayout(const Editor& E) { return IsScoreTab(E) && !E.EditMode_IsLayout(); }

// ---- Actions ----

template <TNvx4MoveDirection ADirection, bool bExtend>
bool MoveCaret(Editor& E, uint16_t)
{
    // Direction and extension are fixed at compile time, since an action is called with just the
    // editor and the key. The key is ignored here, which lets one direction serve several keys:
    // Shift+comma uses MoveCaret<mdLeft, false> just as the Left arrow does.
    return E.Key_MoveCaret(ADirection, bExtend);
}
// The two numbers are passed on in the order in which a meter is written: InsertMeter<6, 8>
// creates 6/8. They come from the row and not from the digit pressed, so Ctrl+5 can stand for 3/8
// and Ctrl+7 for 12/8.
template <int32_t AFenZi, int32_t AFenMu>
bool InsertMeter(Editor& E, uint16_t)
{
    return E.Operation_InsertSymbol_Meter(TrecNvx4Meter::Create(AFenZi, AFenMu));
}
// One action for the Shift+digit rows that differ in nothing but the articulation. The operation's
// result is handed back, so a row set to khWhenDone would see whether anything was done.
template <TNvx4Articulation AArticulation>
bool AddOrRemoveArticulation(Editor& E, uint16_t)
{
    return E.Operation_AddOrRemoveArticulation(AArticulation, false);
}
// ACount is the number given in the row: Alt+0 passes 0 and Alt+4 passes 4. The key itself is not
// read, so moving a row to another key does not change the count.
template <int32_t ACount>
bool SetUnderline(Editor& E, uint16_t)
{
    return E.Operation_SetUnderline_CaretOrSelection(ACount);
}
// Reports done in every case, without looking at whether the editor was already in AMode. Pressing
// Ctrl+F1 twice is therefore reported the same way both times.
template <TNvx4EditMode AMode>
bool SetEditMode(Editor& E, uint16_t)
{
    E.Operation_SetEditMode(AMode);
    return true;
}
// Claims a key without doing anything. Because the first fitting row ends the search, such a row
// also shields the key from the rows below it in the same table, so taking one out can bring a
// more general row into play.
bool Swallow(Editor&, uint16_t) { return true; }
bool InsertPageBreak(Editor& E, uint16_t) { return E.Operation_InsertPageBreak(false, false); }
bool EditParagraphAttribute(Editor& E, uint16_t) { return E.Operation_EditCurrParagraphAttribute(false); }
// The window's play command (it answers false whatever it did).
bool Play(Editor& E, uint16_t) { return E.GetView() && E.GetView()->Operation_Play(); }
// Shared by F8 in standard mode and by F8 in extend mode while a note is highlighted. The
// operation itself deals with both the caret and the highlight, so no argument is needed.
bool AddLyricVerse(Editor& E, uint16_t) { return E.Operation_AddLyricVerse_CaretOrHighlight_WithDialog(); }
template <TNvx4MoveDirection ADirection>
bool SelectLyric(Editor& E, uint16_t)
{
    // Bound to the plain arrows, Home and End while a lyric is highlighted. Here the direction
    // picks another lyric to edit, while MoveCaret moves the caret.
    return E.Operation_SelectLyricForEdit(ADirection);
}
// A move of the verses by ATenths of a lyric line.
template <int ATenths>
bool MoveVersesVert(Editor& E, uint16_t)
{
    // The amount is a whole number of tenths because a floating-point template argument is not
    // available before C++20. Dividing by 10.0f keeps the fraction: -5 gives -0.5 and 1 gives 0.1,
    // whereas dividing by the integer 10 would turn both into 0.
    return E.Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(ATenths / 10.0f);
}

// The level is fixed by the row, so a key sets one definite level for the selection and does not
// step through them. Shift+Alt with comma, period and slash are the three rows that use it.
template <TNvx4SymbolHideLevel ALevel>
bool ChangeHideLevel(Editor& E, uint16_t)
{
    return E.Operation_ChangeHideLevel_Selection(ALevel);
}

// The digit key's number on the highlighted special arc.
bool SetAttachArcTuplet(Editor& E, uint16_t AKey) { return E.Operation_SetAttachArcTuplet_Highlight(AKey - '0'); }
// A text of the ready-made picker opened at its page.
template <int32_t APage>
bool AddPickedText(Editor& E, uint16_t)
{
    // The page is passed on unchanged and is what tells these keys apart: Ctrl+T opens at 0,
    // Ctrl+W at 3 and Ctrl+F at 5 in both standard and extend mode, and Ctrl+D in extend mode at
    // 6.
    return E.Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(APage);
}
bool AddPlayMark(Editor& E, uint16_t) { return E.Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple(); }
// A glyph of the extended-symbol picker, opened at its eighth page.
bool AddPickedExtend(Editor& E, uint16_t) { return E.Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(8); }
bool AddAttachExtend(Editor& E, uint16_t) { return E.Operation_AddAttachExtend_CaretOrHighlight_WithDialog(); }
bool AddAttachBrace(Editor& E, uint16_t) { return E.Operation_AddAttachBrace_CaretOrHighlight_WithDialog(); }
// PgUp and PgDn on a highlighted glyph or attached text.
template <bool bPrevious>
bool StepGlyph(Editor& E, uint16_t)
{
    // bPrevious comes from the row: PgUp gives true, PgDn gives false. Keep the pair of rows in
    // step, because nothing here checks which key was pressed.
    return E.Operation_EditAttachExtend_ChangeFirstChar(bPrevious, false);
}
template <bool bPrevious>
bool StepAttachText(Editor& E, uint16_t)
{
    // Has the same shape as StepGlyph but goes to another editor method, because attached texts
    // and glyphs are changed differently. Both pairs sit on PgUp and PgDn, and the highlight
    // conditions of their rows choose between them.
    return E.Key_StepHighlightedAttachText(bPrevious);
}

// Shift+Ctrl+D: the selected paragraphs made one system, no part names, not across pages.
bool ReformatSystemLine(Editor& E, uint16_t) { return E.Operation_ReformatSystemLine_Selection(false, false, true, true); }

// A pending row: the operation's name, no action.
TrecNvx4KeyRow Pending(uint16_t AKey, uint8_t AShift, const char* AOperation,
                       bool (*ACondition)(const Editor&) = nullptr, TNvx4KeyHandled AHandled = khAlways)
{
    return {AKey, AShift, AOperation, ACondition, nullptr, AHandled};
}

} // namespace

// Tests the key and the modifiers and leaves the row's condition out, because that needs the
// editor. KeyTable_Dispatch checks the condition separately, so a true result here does not yet
// mean that the row applies.
bool TrecNvx4KeyRow::Matches(uint16_t AKey, TShiftState AShift) const
{
    // Inside this member Key and Shift are the row's own fields; they hide the helper function and
    // the constant of the same names above. The pressed state is reduced to the three modifiers
    // before the comparison, but the row's value is not, so a row has to hold a combination of
    // those three or KeyShiftAny.
    return (Key == KeyAny || Key == AKey) && (Shift == KeyShiftAny || Shift == KeyShift_Modifiers(AShift));
}

// Keeps the Shift, Alt and Ctrl bits and drops whatever else the state carries. Without this the
// equality test in Matches would fail as soon as some other bit was set along with the modifiers.
TShiftState KeyShift_Modifiers(TShiftState AShift) { return AShift & (ssShift | ssAlt | ssCtrl); }

// Returns whether the key counts as handled, which is not the same as whether something was done.
// A table without a fitting row gives false, so the caller can go on to another table or to its
// default treatment of the key.
bool KeyTable_Dispatch(const TNvx4KeyTable& ATable, Editor& AEditor, uint16_t AKey, TShiftState AShift)
{
    // The first row that fits ends the search even if its action fails; later rows are not a
    // fallback. Put narrower rows (with a condition or exact modifiers) above wider ones for the
    // same key.
    for (const TrecNvx4KeyRow& row : ATable) {
        // A false condition skips just this row. With a lyric highlighted, Ctrl+E stops at the
        // lyric row; without one, the search goes on to the unconditional Ctrl+E row further down.
        // The condition is asked only when key and modifiers fit, and a row without one applies as
        // it is.
        if (!row.Matches(AKey, AShift) || (row.Condition && !row.Condition(AEditor)))
            continue;
        // The action gets the pressed key, which matters for rows with KeyAny and for actions
        // shared by several digits or arrows. A row without an action leaves bDone false, so its
        // result depends on its Handled value alone.
        const bool bDone = row.Action && row.Action(AEditor, AKey);
        // khAlways gives true even after a failed action, khWhenDone passes the action's success
        // on, and what remains, khNever, gives false. Esc in the global table shows the last case:
        // its action runs and returns true, yet the result is false, so the caller may still use
        // the key.
        return row.Handled == khAlways || (row.Handled == khWhenDone && bDone);
    }
    return false;
}

// ===========================================================================
// Table 1: global keys
// ===========================================================================

const TNvx4KeyTable& KeyTable_Global()
{
    // Built once, on the first call, and shared afterwards. The modifiers decide between the
    // score-tab F1 rows: none, Shift and Ctrl are three different commands. Esc is taken with any
    // modifiers but stays unhandled through khNever, and so does F11 after the title block was
    // edited. The rows for zoom and the float tool test GetView() first, so with no view they do
    // nothing and return false.
    static const TNvx4KeyTable table{
        {F(1), NoMod, "Compiled inverted", IsTextTab,
         [](Editor& E, uint16_t) { E.DoRedraw(!E.GetCompiled(), false); return true; }},
        {VK_OEM_2, Ctrl, "comment toggle of the selected lines", IsTextTabPlain,
         [](Editor& E, uint16_t) { return E.Key_ToggleCommentOfSelectedLines(); }},
        {VK_TAB, Ctrl, "switch between the score tab and the text tab", nullptr,
         [](Editor& E, uint16_t) { return E.Key_SwitchTab(); }},
        {VK_ESCAPE, Any, "show all toolbars, leave continuous paste, stop preview notes", IsScoreTab,
         [](Editor& E, uint16_t) { E.Key_Escape(); return true; }, khNever},
        {F(1), NoMod, "Operation_ToggleEditMode_StandardAndExtend", IsScoreTab,
         [](Editor& E, uint16_t) { return E.Operation_ToggleEditMode_StandardAndExtend(); }},
        {F(1), Shift, "Operation_ToggleEditMode", IsScoreTab,
         [](Editor& E, uint16_t) { return E.Operation_ToggleEditMode(); }},
        {F(1), Ctrl, "Operation_SetEditMode(emStandard)", IsScoreTab, SetEditMode<emStandard>},
        {F(2), Ctrl, "Operation_SetEditMode(emExtend)", IsScoreTab, SetEditMode<emExtend>},
        {F(3), Ctrl, "Operation_SetEditMode(emPage)", IsScoreTab, SetEditMode<emPage>},
        {F(4), Ctrl, "Operation_SetEditMode(emLayout)", IsScoreTab, SetEditMode<emLayout>},
        {F(8), Alt, "Operation_SelectLyricLockMode_WithDialog", IsScoreTabNotLayout,
         [](Editor& E, uint16_t) { return E.Operation_SelectLyricLockMode_WithDialog(); }},
        Pending(F(9), NoMod, "Operation_ToggleAuxInfoVisible_NoneOrDefault", IsScoreTab),
        {F(9), Ctrl, "Operation_Play", IsScoreTab, Play},
        {F(10), NoMod, "Operation_ToggleParagraphJustifyHorz_All", IsScoreTab,
         [](Editor& E, uint16_t) { return E.Operation_ToggleParagraphJustifyHorz_All(); }},
        {F(10), Shift, "Operation_ToggleParagraphJustifyHorz_Selection", IsScoreTab,
         [](Editor& E, uint16_t) { return E.Operation_ToggleParagraphJustifyHorz_Selection(); }},
        {F(11), NoMod, "Operation_EditTitleBlock", IsScoreTab,
         [](Editor& E, uint16_t) { return E.Operation_EditTitleBlock(-1); }, khNever},
        {F(12), NoMod, "Operation_ToggleFloatTool", IsScoreTab,
         [](Editor& E, uint16_t) { return E.GetView() && E.GetView()->ToggleFloatTool(); }},
        Pending(Key('S'), Ctrl, "Operation_SaveFile", IsScoreTab),
        {Key('Z'), Ctrl, "Operation_Undo", IsScoreTab, [](Editor& E, uint16_t) { return E.Operation_Undo(); }},
        {Key('Z'), ShiftCtrl, "Operation_Redo", IsScoreTab, [](Editor& E, uint16_t) { return E.Operation_Redo(); }},
        {VK_OEM_PLUS, Ctrl, "Operation_Zoom(in)", IsScoreTab,
         [](Editor& E, uint16_t) { return E.GetView() && E.GetView()->Zoom(false); }},
        {VK_OEM_MINUS, Ctrl, "Operation_Zoom(out)", IsScoreTab,
         [](Editor& E, uint16_t) { return E.GetView() && E.GetView()->Zoom(true); }},
    };
    // The table has static storage, so the reference stays valid after the call and a caller may
    // keep its address, as KeyTables_All does.
    return table;
}

// ===========================================================================
// Tables 2 to 6b: standard mode
// ===========================================================================

namespace {

// The caret rows standard and layout mode share: the arrows, Home and End,
// Shift extending the selection.
TNvx4KeyTable SharedCaretRows()
{
    // Returned by value, so each caller adds its own rows to a separate copy. Ctrl with Left and
    // Right is left out on purpose of the sharing: standard mode changes durations with these
    // keys, while layout mode moves by measures. PgUp and PgDn are missing too, because the two
    // modes accept different modifiers for them.
    return {
        {VK_LEFT, NoMod, "mdLeft", nullptr, MoveCaret<mdLeft, false>},
        {VK_LEFT, Shift, "mdLeft, extending", nullptr, MoveCaret<mdLeft, true>},
        {VK_RIGHT, NoMod, "mdRight", nullptr, MoveCaret<mdRight, false>},
        {VK_RIGHT, Shift, "mdRight, extending", nullptr, MoveCaret<mdRight, true>},
        {VK_UP, NoMod, "mdUp", nullptr, MoveCaret<mdUp, false>},
        {VK_UP, Shift, "mdUp, extending", nullptr, MoveCaret<mdUp, true>},
        {VK_DOWN, NoMod, "mdDown", nullptr, MoveCaret<mdDown, false>},
        {VK_DOWN, Shift, "mdDown, extending", nullptr, MoveCaret<mdDown, true>},
        {VK_HOME, NoMod, "mdLineStart", nullptr, MoveCaret<mdLineStart, false>},
        {VK_HOME, Shift, "mdLineStart, extending", nullptr, MoveCaret<mdLineStart, true>},
        {VK_HOME, Ctrl, "mdDocStart", nullptr, MoveCaret<mdDocStart, false>},
        {VK_HOME, ShiftCtrl, "mdDocStart, extending", nullptr, MoveCaret<mdDocStart, true>},
        {VK_END, NoMod, "mdLineEnd", nullptr, MoveCaret<mdLineEnd, false>},
        {VK_END, Shift, "mdLineEnd, extending", nullptr, MoveCaret<mdLineEnd, true>},
        {VK_END, Ctrl, "mdDocEnd", nullptr, MoveCaret<mdDocEnd, false>},
        {VK_END, ShiftCtrl, "mdDocEnd, extending", nullptr, MoveCaret<mdDocEnd, true>},
    };
}

} // namespace

// Holds the shared caret rows followed by the page keys. Changing SharedCaretRows changes layout
// mode as well; a row meant for standard mode alone belongs here.
const TNvx4KeyTable& KeyTable_Standard_Caret()
{
    // The lambda is called on the spot so that the table can be put together in several steps and
    // still be a const static. It runs once, on the first call of the function.
    static const TNvx4KeyTable table = [] {
        TNvx4KeyTable t = SharedCaretRows();
        // Takes PgUp and PgDn without modifiers only, so Shift+PgUp finds no row in this table.
        // Layout mode accepts these two keys with any modifiers.
        t.push_back({VK_PRIOR, NoMod, "mdPrevPage", nullptr, MoveCaret<mdPrevPage, false>});
        t.push_back({VK_NEXT, NoMod, "mdNextPage", nullptr, MoveCaret<mdNextPage, false>});
        return t;
    }();
    return table;
}

// Each clipboard command has two keys: Ctrl+C and Ctrl+Insert copy, Ctrl+X and Shift+Delete cut,
// Ctrl+V and Shift+Insert paste. Both rows of a pair call the same operation, so a change to one
// has to be made in the other too.
const TNvx4KeyTable& KeyTable_Standard_Clipboard()
{
    // The clipboard rows use khWhenDone: when the operation reports false, the key is reported as
    // unhandled and the caller may offer it elsewhere. The Ctrl+P row gives no such value, since a
    // false from Play says nothing about whether playing started.
    static const TNvx4KeyTable table{
        {Key('C'), Ctrl, "Operation_ClipBoard_StandardMode_Copy", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ClipBoard_StandardMode_Copy(); }, khWhenDone},
        {VK_INSERT, Ctrl, "Operation_ClipBoard_StandardMode_Copy", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ClipBoard_StandardMode_Copy(); }, khWhenDone},
        {Key('X'), Ctrl, "Operation_ClipBoard_StandardMode_Cut", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ClipBoard_StandardMode_Cut(); }, khWhenDone},
        {VK_DELETE, Shift, "Operation_ClipBoard_StandardMode_Cut", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ClipBoard_StandardMode_Cut(); }, khWhenDone},
        {Key('V'), Ctrl, "Operation_ClipBoard_StandardMode_Paste", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ClipBoard_StandardMode_Paste(); }, khWhenDone},
        {VK_INSERT, Shift, "Operation_ClipBoard_StandardMode_Paste", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ClipBoard_StandardMode_Paste(); }, khWhenDone},
        {Key('P'), Ctrl, "Operation_Play", nullptr, Play},
    };
    return table;
}

// Covers the keys that change notes already there or the way the next ones are typed: durations,
// octaves, dots, underlines, grace notes. Several commands have more than one key, such as L and
// the minus key for the right line, so look for the other rows before changing one of them.
const TNvx4KeyTable& KeyTable_Standard_TypedSymbol()
{
    // Tab, Space and Num Lock share Key_DurationKeys, which is given the key to tell them apart;
    // their rows report done whatever it did. For Ctrl with the arrows the added Shift selects the
    // finer step: Ctrl+Up transposes by 1 with the semitone flag off, Shift+Ctrl+Up by 1 with it
    // on. The minus and divide keys of the numeric keypad use khWhenDone, so they stay unhandled
    // when nothing changed, unlike the main minus key, whose row does not ask for this.
    static const TNvx4KeyTable table{
        {VK_TAB, NoMod, "duration or duration-group message", nullptr,
         [](Editor& E, uint16_t AKey) { E.Key_DurationKeys(AKey); return true; }},
        {VK_SPACE, NoMod, "duration-group message or typed-note counter := 0", nullptr,
         [](Editor& E, uint16_t AKey) { E.Key_DurationKeys(AKey); return true; }},
        {VK_NUMLOCK, NoMod, "duration-group message", nullptr,
         [](Editor& E, uint16_t AKey) { E.Key_DurationKeys(AKey); return true; }},
        {VK_CAPITAL, NoMod, "typed-note counter := 0", nullptr,
         [](Editor& E, uint16_t) { E.SetTypedNoteCount(0); return true; }},
        {VK_LEFT, Ctrl, "Operation_ChangeNote_ToggleDuration_Caret(bPrev)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_ToggleDuration_Caret(true, false); }},
        {VK_RIGHT, Ctrl, "Operation_ChangeNote_ToggleDuration_Caret", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_ToggleDuration_Caret(false, false); }},
        {VK_LEFT, ShiftCtrl, "Operation_ChangeNote_ToggleDuration_Caret(bPrev, bDetail)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_ToggleDuration_Caret(true, true); }},
        {VK_RIGHT, ShiftCtrl, "Operation_ChangeNote_ToggleDuration_Caret(bDetail)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_ToggleDuration_Caret(false, true); }},
        {VK_UP, Ctrl, "Operation_Transpose_CaretOrSelection_WithoutDialog(+1)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_Transpose_CaretOrSelection_WithoutDialog(1, false); }},
        {VK_DOWN, Ctrl, "Operation_Transpose_CaretOrSelection_WithoutDialog(-1)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_Transpose_CaretOrSelection_WithoutDialog(-1, false); }},
        {VK_UP, ShiftCtrl, "Operation_Transpose_CaretOrSelection_WithoutDialog(+1 semitone)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_Transpose_CaretOrSelection_WithoutDialog(1, true); }},
        {VK_DOWN, ShiftCtrl, "Operation_Transpose_CaretOrSelection_WithoutDialog(-1 semitone)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_Transpose_CaretOrSelection_WithoutDialog(-1, true); }},
        {Key('0'), Alt, "Operation_SetUnderline_CaretOrSelection(0)", nullptr, SetUnderline<0>},
        {Key('1'), Alt, "Operation_SetUnderline_CaretOrSelection(1)", nullptr, SetUnderline<1>},
        {Key('2'), Alt, "Operation_SetUnderline_CaretOrSelection(2)", nullptr, SetUnderline<2>},
        {Key('3'), Alt, "Operation_SetUnderline_CaretOrSelection(3)", nullptr, SetUnderline<3>},
        {Key('4'), Alt, "Operation_SetUnderline_CaretOrSelection(4)", nullptr, SetUnderline<4>},
        {Key('3'), Shift, "Operation_ChangeNote_ToggleAccidental_CaretOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_ToggleAccidental_CaretOrSelection(); }},
        {Key('L'), NoMod, "Operation_ChangeNote_ToggleRightline_CaretOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_ToggleRightline_CaretOrSelection(); }},
        {VK_OEM_MINUS, NoMod, "Operation_ChangeNote_ToggleRightline_CaretOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_ToggleRightline_CaretOrSelection(); }},
        {Key('L'), Shift, "Operation_ToggleUnderline_CaretOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ToggleUnderline_CaretOrSelection(false); }},
        {VK_OEM_MINUS, Shift, "Operation_ToggleUnderline_CaretOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ToggleUnderline_CaretOrSelection(false); }},
        {VK_SUBTRACT, NoMod, "Operation_ChangeNote_ToggleRightline_CaretOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_ToggleRightline_CaretOrSelection(); }, khWhenDone},
        {VK_DIVIDE, NoMod, "Operation_InsertOrToggleBarline_Style", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertOrToggleBarline_Style(); }, khWhenDone},
        {F(2), NoMod, "Operation_SetPitchesOfLeftGrace_Caret_WithDialog / Operation_ConvertSelectionToLeftGrace",
         nullptr, [](Editor& E, uint16_t) { return E.Key_LeftOrRightGrace(false); }},
        {F(2), Shift, "Operation_SetPitchesOfRightGrace_Caret_WithDialog / Operation_ConvertSelectionToRightGrace",
         nullptr, [](Editor& E, uint16_t) { return E.Key_LeftOrRightGrace(true); }},
        {F(7), NoMod, "Operation_ChangeNote_ToggleArticulation / the multi-part drop-down menu", nullptr,
         [](Editor& E, uint16_t) {
             // One key with two meanings, told apart by the selection at the time of the press:
             // with nothing selected F7 changes the articulation of the note, otherwise it opens
             // the menu for several parts. The choice is made inside the action, so the table
             // needs one row instead of two with conditions.
             if (E.GetSelection().IsEmpty())
                 return E.Operation_ChangeNote_ToggleArticulation();
             // The menu belongs to the view, so without a view the action does nothing and returns
             // false.
             return E.GetView() && E.GetView()->PopupBraceMenu();
         }},
        {F(8), NoMod, "Operation_AddLyricVerse_CaretOrHighlight_WithDialog", nullptr, AddLyricVerse},
        {F(8), ShiftAlt, "Operation_BreakLyricVerseEveryMeasure_SelectionOrCaret", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_BreakLyricVerseEveryMeasure_SelectionOrCaret(); }, khNever},
        {F(8), ShiftCtrl, "Operation_MergeAllLyricVerses", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_MergeAllLyricVerses(); }, khNever},
        {VK_OEM_PERIOD, NoMod, "Operation_ChangeNote_ToggleRightDot_CaretOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_ToggleRightDot_CaretOrSelection(); }},
        {VK_OEM_3, NoMod, "Operation_ChangeNote_Octave(up)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_Octave(false); }, khWhenDone},
        {VK_OEM_3, Shift, "Operation_ChangeNote_Octave(down)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeNote_Octave(true); }, khWhenDone},
        {VK_OEM_3, CtrlAlt, "NoteKeyOctaveShift_Cycle", nullptr,
         [](Editor&, uint16_t) { NoteKeyOctaveShift_Cycle(); return true; }},
    };
    return table;
}


// Covers the keys that insert symbols or attach something at the caret, the highlight or the
// selection. Its F4, F5 and F7 rows belong to standard mode; the extend and layout tables give
// these keys other commands, so a change here does not carry over to them.
const TNvx4KeyTable& KeyTable_Standard_Insert()
{
    // The digit of a meter key is not always its upper number: Ctrl+1 is 1/4 but Shift+Ctrl+1 is
    // 12/8, and 3/8 is on both Ctrl+5 and Shift+Ctrl+3. The VK_OEM_ codes name key positions whose
    // characters depend on the keyboard layout; on a US keyboard VK_OEM_1 is the semicolon,
    // VK_OEM_2 the slash and VK_OEM_5 the backslash. The two barline keys call the same operation.
    static const TNvx4KeyTable table{
        {Key('9'), Shift, "Operation_InsertSymbol_AccompMarker(begin)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertSymbol_AccompMarker(false); }},
        {Key('0'), Shift, "Operation_InsertSymbol_AccompMarker(end)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertSymbol_AccompMarker(true); }},
        {Key('1'), Ctrl, "Operation_InsertSymbol_Meter(1/4)", nullptr, InsertMeter<1, 4>},
        {Key('1'), ShiftCtrl, "Operation_InsertSymbol_Meter(12/8)", nullptr, InsertMeter<12, 8>},
        {Key('2'), Ctrl, "Operation_InsertSymbol_Meter(2/4)", nullptr, InsertMeter<2, 4>},
        {Key('3'), Ctrl, "Operation_InsertSymbol_Meter(3/4)", nullptr, InsertMeter<3, 4>},
        {Key('3'), ShiftCtrl, "Operation_InsertSymbol_Meter(3/8)", nullptr, InsertMeter<3, 8>},
        {Key('4'), Ctrl, "Operation_InsertSymbol_Meter(4/4)", nullptr, InsertMeter<4, 4>},
        {Key('5'), Ctrl, "Operation_InsertSymbol_Meter(3/8)", nullptr, InsertMeter<3, 8>},
        {Key('6'), Ctrl, "Operation_InsertSymbol_Meter(6/8)", nullptr, InsertMeter<6, 8>},
        {Key('7'), Ctrl, "Operation_InsertSymbol_Meter(12/8)", nullptr, InsertMeter<12, 8>},
        {Key('9'), Ctrl, "Operation_InsertSymbol_Meter(9/8)", nullptr, InsertMeter<9, 8>},
        {Key('0'), Ctrl, "Operation_InsertSymbol_Meter(0/4)", nullptr, InsertMeter<0, 4>},
        {Key('R'), Ctrl, "Operation_ChangeMeasureToInsideMeasureSymbol_Caret_WithDialog", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ChangeMeasureToInsideMeasureSymbol_Caret_WithDialog(); }},
        {Key('L'), Ctrl, "Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog", nullptr, AddGeneralLine},
        {Key('B'), Ctrl, "Operation_AddBarNumber_Selection_WithDialog", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AddBarNumber_Selection_WithDialog(); }},
        {Key('B'), ShiftCtrl, "Operation_AddBarNumber_Caret", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AddBarNumber_Caret(); }},
        {Key('D'), ShiftCtrl, "Operation_ReformatSystemLine_Selection", nullptr, ReformatSystemLine},
        {Key('F'), Ctrl, "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(5)", nullptr, AddPickedText<5>},
        {Key('T'), Ctrl, "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(0)", nullptr, AddPickedText<0>},
        {Key('W'), Ctrl, "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(3)", nullptr, AddPickedText<3>},
        {Key('T'), ShiftCtrl, "Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple", nullptr, AddPlayMark},
        {Key('Q'), Ctrl, "Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(8)", nullptr, AddPickedExtend},
        {F(7), Alt, "Operation_AddAttachExtend_CaretOrHighlight_WithDialog", nullptr, AddAttachExtend},
        {Key('E'), Ctrl, "Operation_AddAttachBrace_CaretOrHighlight_WithDialog", nullptr, AddAttachBrace},
        {Key('I'), Ctrl, "Operation_InsertBarline_WithDialog", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertBarline_WithDialog(); }},
        {Key('M'), Ctrl, "Operation_InsertMeter_WithDialog", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertMeter_WithDialog(); }},
        {Key('R'), Alt, "Operation_InsertRestMeasures_WithDialog", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertRestMeasures_WithDialog(); }},
        {F(4), NoMod, "Operation_AddOrRemoveArc_Forward", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AddOrRemoveArc_Forward(false, false); }},
        {F(4), Shift, "Operation_AddOrRemoveTupletArc", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AddOrRemoveTupletArc(); }},
        {F(5), NoMod, "Operation_InsertText_WithDialog", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertText_WithDialog(); }},
        {F(5), Shift, "Operation_DblClick_Text", nullptr,
         [](Editor& E, uint16_t) {
             // The model is fetched at each press and not when the table is built, because the
             // table outlives the call and is shared by whatever editors are dispatched.
             const TNvx4SimpleBuffer* model = E.GetSimpleBuffer();
             // With no model the && stops before the caret position is read, and the action
             // returns false. Otherwise Shift+F5 does at the caret what the name says a double
             // click does on a text.
             return model && E.Operation_DblClick_Text(model->GetCaretEditPos());
         }},
        {F(5), Alt, "Operation_AddAttachText_CaretOrHighlight_WithDialog", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AddAttachText_CaretOrHighlight_WithDialog(); }},
        {F(6), NoMod, "Operation_AddFangZi_FromCaretOrSelection_AutoVerseNumber", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AddFangZi_FromCaretOrSelection_AutoVerseNumber(true); }},
        {VK_OEM_1, NoMod, "Operation_InsertOrToggleBarline_Style", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertOrToggleBarline_Style(); }},
        {VK_OEM_5, NoMod, "Operation_InsertOrToggleBarline_Style", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertOrToggleBarline_Style(); }},
        {VK_OEM_COMMA, NoMod, "Operation_AddOrRemoveArc_Backward", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AddOrRemoveArc_Backward(false, false); }},
        {VK_OEM_COMMA, Shift, "caret one position left", nullptr, MoveCaret<mdLeft, false>},
        {VK_OEM_PERIOD, Shift, "caret one position right", nullptr, MoveCaret<mdRight, false>},
        {VK_OEM_2, NoMod, "Operation_ToggleUnderline_CaretOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ToggleUnderline_CaretOrSelection(false); }},
        {VK_OEM_2, Shift, "Operation_DeleteArc_Caret", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_DeleteArc_Caret(); }},
    };
    return table;
}

// Holds the remaining standard-mode keys: deleting, line ends, articulations, hide levels and a
// few commands on lines. Delete with Shift is not here but in KeyTable_Standard_Clipboard, where
// it cuts.
const TNvx4KeyTable& KeyTable_Standard_Rest()
{
    // Shift with 1, 2, 4, 5, 6 and 7 sets an articulation. Shift+0 and Shift+3 do nothing here,
    // while KeyTable_Standard_Insert and KeyTable_Standard_TypedSymbol give them real commands;
    // which row wins depends on the table the caller asks first. The plain 8 has its own row
    // because it inserts a single note with the value 8 and the duration sd4th.
    static const TNvx4KeyTable table{
        {VK_BACK, NoMod, "Operation_RemoveParagraphIndentForEmptyLine_Or_Backapce", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_RemoveParagraphIndentForEmptyLine_Or_Backapce(); }},
        {VK_DELETE, NoMod, "Operation_Delete_StandardMode", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_Delete_StandardMode(false); }},
        {VK_RETURN, NoMod, "Operation_InsertSymbol_Return", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertSymbol_Return(); }},
        {VK_RETURN, Ctrl, "Operation_InsertPageBreak", nullptr, InsertPageBreak},
        {VK_RETURN, Alt, "Operation_EditCurrParagraphAttribute", nullptr, EditParagraphAttribute},
        {Key('1'), Shift, "Operation_AddOrRemoveArticulation(mfsaBoYin)", nullptr, AddOrRemoveArticulation<mfsaBoYin>},
        {Key('2'), Shift, "Operation_AddOrRemoveArticulation(mfsaZhongYin)", nullptr,
         AddOrRemoveArticulation<mfsaZhongYin>},
        {Key('4'), Shift, "Operation_AddOrRemoveArticulation(mfsaDunYin)", nullptr, AddOrRemoveArticulation<mfsaDunYin>},
        {Key('5'), Shift, "Operation_AddOrRemoveArticulation(mfsaBaoChiYin)", nullptr,
         AddOrRemoveArticulation<mfsaBaoChiYin>},
        {Key('6'), Shift, "Operation_AddOrRemoveArticulation(mfsaYanYin)", nullptr, AddOrRemoveArticulation<mfsaYanYin>},
        {Key('7'), Shift, "Operation_AddOrRemoveArticulation(mfsaChanYin)", nullptr,
         AddOrRemoveArticulation<mfsaChanYin>},
        {Key('0'), Shift, "swallowed", nullptr, Swallow},
        {Key('3'), Shift, "swallowed", nullptr, Swallow},
        {Key('8'), NoMod, "Operation_InsertSymbol_SingleNote(8)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertSymbol_SingleNote(8, 0, 0, sd4th); }},
        {Key('A'), Ctrl, "Operation_SelectAll", nullptr, [](Editor& E, uint16_t) { return E.Operation_SelectAll(); }},
        {Key('H'), ShiftCtrl, "Operation_EditHideLevel_Selection_WithDialog", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_EditHideLevel_Selection_WithDialog(); }},
        {VK_OEM_COMMA, ShiftAlt, "Operation_ChangeHideLevel_Selection(shlNone)", nullptr, ChangeHideLevel<shlNone>},
        {VK_OEM_PERIOD, ShiftAlt, "Operation_ChangeHideLevel_Selection(shlAll)", nullptr, ChangeHideLevel<shlAll>},
        {VK_OEM_2, ShiftAlt, "Operation_ChangeHideLevel_Selection(shlDurationExclude)", nullptr,
         ChangeHideLevel<shlDurationExclude>},
        {Key('Y'), Ctrl, "Operation_DeleteReturnOfCaretLine", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_DeleteReturnOfCaretLine(); }},
        {F(12), Ctrl, "Operation_CalcKeyAndTempo", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_CalcKeyAndTempo(); }},
    };
    return table;
}

// ===========================================================================
// Tables 7 to 9: extend mode
// ===========================================================================

namespace {

// These wrappers give each highlight test of the model a short name for the condition column.
// Through Highlighted they all answer false when there is no model.
bool HighlightIsNote(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsNote>(E); }
bool HighlightIsBarline(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsBarline>(E); }
// Not the same test as HighlightIsAttach above. Enter in KeyTable_Extend_ByHighlight uses that
// one, while the arrows and the VK_OEM_3 rows use this one, so exchanging the two changes which
// highlights a key reacts to.
bool HighlightIsAttachments(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsAttachments>(E); }
bool HighlightIsArc(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsArc>(E); }
// The name differs from the test behind it: this is the model's Highlight_IsFangZi, and the
// operation on its arrow rows is the one that adjusts the FangZi offset.
bool HighlightIsVolta(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsFangZi>(E); }
// Separate from HighlightIsArc: both kinds accept the digits 0 to 9, but the digits go to
// SetAttachArcTuplet here and to SetArcTuplet there.
bool HighlightIsAttachArc(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsAttachArc>(E); }
bool HighlightIsLyric(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsLyric>(E); }
bool HighlightIsExtend(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsAttachExtend>(E); }
bool HighlightIsBrace(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsAttachBrace>(E); }
bool HighlightIsBranch(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsAttachBranch>(E); }
bool HighlightIsMemo(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsMemo>(E); }
bool HighlightIsTitleBlock(const Editor& E) { return Highlighted<&TNvx4SimpleBuffer::Highlight_IsTitleBlock>(E); }

// Takes the digit from the row, whereas SetAttachArcTuplet works it out from the key. Each row
// therefore needs the key and the argument to agree, as in Key('3') with SetArcTuplet<3>.
template <int32_t ADigit>
bool SetArcTuplet(Editor& E, uint16_t)
{
    return E.Operation_SetArcTuplet_Highlight(ADigit);
}

// The arrows nudging a highlighted mark (bLayout: the layout mode's table)
// or page symbol, with the modifiers the row matched.
template <TShiftState AShift, bool bLayout>
bool ArrowOnAttachments(Editor& E, uint16_t AKey)
{
    // The key tells Key_ArrowOnAttachments the direction. The modifiers are not part of an
    // action's arguments, so they come from the template; the AShift given here must equal the
    // modifiers in the row, or the arrow would act as if other keys were held.
    return E.Key_ArrowOnAttachments(AKey, AShift, bLayout);
}
// The page-symbol counterpart of ArrowOnAttachments. It has no layout flag, because its rows are
// added to the page-mode table alone.
template <TShiftState AShift>
bool ArrowOnPageSymbol(Editor& E, uint16_t AKey)
{
    return E.Key_ArrowOnPageSymbol(AKey, AShift);
}

// Adds the arrow rows for a highlighted mark. Extend and layout mode both call it and differ in
// bLayout and in the label, so the set of modifiers stays equal in the two modes.
template <bool bLayout>
void AddAttachmentsArrowRows(TNvx4KeyTable& ATable, const char* AOperation)
{
    // Four arrows with seven rows each make 28 rows. Rows for different arrows cannot compete, so
    // only the order inside one pass of the loop matters.
    for (const uint16_t key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        ATable.push_back({key, NoMod, AOperation, HighlightIsAttachments, ArrowOnAttachments<NoMod, bLayout>});
        ATable.push_back({key, Shift, AOperation, HighlightIsAttachments, ArrowOnAttachments<Shift, bLayout>});
        ATable.push_back({key, Ctrl, AOperation, HighlightIsAttachments, ArrowOnAttachments<Ctrl, bLayout>});
        ATable.push_back({key, ShiftCtrl, AOperation, HighlightIsAttachments, ArrowOnAttachments<ShiftCtrl, bLayout>});
        ATable.push_back({key, Alt, AOperation, HighlightIsAttachments, ArrowOnAttachments<Alt, bLayout>});
        ATable.push_back({key, ShiftAlt, AOperation, HighlightIsAttachments, ArrowOnAttachments<ShiftAlt, bLayout>});
        // Has to be the last row for its key. Shift, Alt and Ctrl give eight combinations and the
        // six rows above cover six, so this one catches Ctrl+Alt and Shift+Ctrl+Alt. It keeps them
        // from reaching later arrow rows while a mark is highlighted; placed first, it would
        // disable the other six.
        ATable.push_back({key, Any, "no action", HighlightIsAttachments, Swallow});
    }
}

// Two sizes of move per arrow: no modifier for the small one and Shift for the large one. The
// operation finds out which is meant from the AShift passed by ArrowOnPageSymbol.
void AddPageSymbolArrowRows(TNvx4KeyTable& ATable)
{
    for (const uint16_t key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        ATable.push_back({key, NoMod, "Operation_InlineEditPageSymbol(small move)", HighlightIsPageSymbol,
                          ArrowOnPageSymbol<NoMod>});
        ATable.push_back({key, Shift, "Operation_InlineEditPageSymbol(large move)", HighlightIsPageSymbol,
                          ArrowOnPageSymbol<Shift>});
        // Takes the six modifier combinations left over by the two rows above, Ctrl+arrow among
        // them, and does nothing with them. Like its counterpart for marks, it must follow the
        // exact rows.
        ATable.push_back({key, Any, "no action", HighlightIsPageSymbol, Swallow});
    }
}

// The two flags together stand for a direction: bVert picks the axis and bDecrease the sign. Left
// is <false, true> and Up is <true, true>, so Up counts as the decreasing way, in line with the
// -0.1 used for Up on arcs.
template <bool bVert, bool bDecrease>
bool MoveAttachmentsOfBasic(Editor& E, uint16_t)
{
    return E.Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight(bVert, bDecrease, true);
}
// For keys that stand for one fixed change whatever their modifiers mean elsewhere. The arrows go
// through ArrowOnAttachments instead, where the change follows from key and modifiers.
template <TNvx4InlineChangeAction AAction>
bool InlineEditAttachments(Editor& E, uint16_t)
{
    return E.Operation_InlineEditAttachments_Highlight(AAction);
}

} // namespace

// The extend-mode rows that have no condition on the kind of highlight. The favourite keys enter
// here: Ctrl+R adds the highlighted symbol to the palette, and Shift with a key asks for the
// favourite bound to that key.
const TNvx4KeyTable& KeyTable_Extend_Any()
{
    // The KeyAny row must stay last, as it fits each key pressed with Shift alone. Above the
    // Shift+Tab row it would take that key, and the backward toggle would no longer be reached.
    // Its khWhenDone is just as important: when the operation returns false, Shift+Left, for
    // example, is reported as unhandled and can still be matched in another table. Space works the
    // same way when there is no success to report.
    static const TNvx4KeyTable table{
        {VK_SPACE, NoMod, "Operation_SetHighlightToNextNote", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_SetHighlightToNextNote(); }, khWhenDone},
        {Key('R'), Ctrl, "Operation_FavoriteKey_AddItem_FromHighlight", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_FavoriteKey_AddItem_FromHighlight(); }},
        {Key('R'), Alt, "Operation_ContinuePastesMode_Enter", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ContinuePastesMode_Enter(); }},
        {VK_DELETE, NoMod, "Operation_Delete_ExtendMode", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_Delete_ExtendMode(); }},
        {VK_TAB, NoMod, "Operation_ToggleHighlight_ExtendMode", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ToggleHighlight_ExtendMode(false, false); }},
        {VK_TAB, Shift, "Operation_ToggleHighlight_ExtendMode(bBackward)", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ToggleHighlight_ExtendMode(true, false); }},
        {KeyAny, Shift, "Operation_FavoriteKey_CopyAttachmentsSymbol_Highlight_FromKeyCode", nullptr,
         [](Editor& E, uint16_t AKey) { return E.Operation_FavoriteKey_CopyAttachmentsSymbol_Highlight_FromKeyCode(AKey); },
         khWhenDone},
    };
    return table;
}

// The extend-mode keys for a highlighted basic symbol and for the marks attached to it. Most rows
// have no condition of their own, so whether a basic symbol is highlighted is not checked here;
// rows that need a note or a barline say so.
const TNvx4KeyTable& KeyTable_Extend_Basic()
{
    // Built in three steps that keep their order: the plain arrows, the Shift+Ctrl arrows, then
    // the remaining rows. No two rows here share both key and modifiers, so a new row can go
    // anywhere unless it repeats such a pair.
    static const TNvx4KeyTable table = [] {
        TNvx4KeyTable t{
            {VK_LEFT, NoMod, "Operation_MoveHighlight_BasicSymbol(left)", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_MoveHighlight_BasicSymbol(true); }},
            {VK_RIGHT, NoMod, "Operation_MoveHighlight_BasicSymbol(right)", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_MoveHighlight_BasicSymbol(false); }},
        };
        // One label for the four arrow rows below, which call the same operation with different
        // flags.
        const char* const move = "Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight";
        // Moves the marks attached to one symbol together, while plain Left and Right move the
        // highlight to another symbol. Since modifiers must match exactly, the two uses of an
        // arrow cannot be confused.
        t.push_back({VK_LEFT, ShiftCtrl, move, nullptr, MoveAttachmentsOfBasic<false, true>});
        t.push_back({VK_UP, ShiftCtrl, move, nullptr, MoveAttachmentsOfBasic<true, true>});
        t.push_back({VK_RIGHT, ShiftCtrl, move, nullptr, MoveAttachmentsOfBasic<false, false>});
        t.push_back({VK_DOWN, ShiftCtrl, move, nullptr, MoveAttachmentsOfBasic<true, false>});
        // Shift+Ctrl stands for the symbol's attachments as a group: with Delete it removes them,
        // with C, X and V it copies, cuts and pastes them. The rows under HighlightIsNote are
        // skipped for other symbols, so F8 or PgUp on a barline is not handled by this table.
        // Enter has a single row, and EditHighlight_BasicSymbol chooses the editor that suits the
        // symbol.
        const TNvx4KeyTable rest{
            {Key('L'), Ctrl, "Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog", nullptr,
             AddGeneralLine},
            {VK_DELETE, ShiftCtrl, "Operation_AttachmentsOfSingleBasicSymbol_Remove_Highlight", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_AttachmentsOfSingleBasicSymbol_Remove_Highlight(); }},
            {Key('C'), ShiftCtrl, "Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Copy", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Copy(); }},
            {Key('X'), ShiftCtrl, "Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Cut", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Cut(); }},
            {Key('V'), ShiftCtrl, "Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Paste", nullptr,
             [](Editor& E, uint16_t) {
                 return E.Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Paste();
             }},
            {Key('D'), Ctrl, "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(6)", nullptr, AddPickedText<6>},
            {Key('F'), Ctrl, "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(5)", nullptr, AddPickedText<5>},
            {Key('T'), Ctrl, "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(0)", nullptr, AddPickedText<0>},
            {Key('W'), Ctrl, "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(3)", nullptr, AddPickedText<3>},
            {Key('T'), ShiftCtrl, "Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple", nullptr,
             AddPlayMark},
            {Key('Y'), Ctrl, "Operation_HideAndConvertToAttachBranch_Highlight", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_HideAndConvertToAttachBranch_Highlight(); }},
            {F(4), NoMod, "Operation_AddOrRemoveArc_Forward", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_AddOrRemoveArc_Forward(false, false); }},
            {F(5), NoMod, "Operation_AddAttachText_CaretOrHighlight_WithDialog", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_AddAttachText_CaretOrHighlight_WithDialog(); }},
            {F(5), Shift, "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(0)", nullptr, AddPickedText<0>},
            {VK_RETURN, NoMod, "EditHighlight_Text / _Note / _Barline / _AccompMarker / _Return", nullptr,
             [](Editor& E, uint16_t) { return E.EditHighlight_BasicSymbol(); }},
            {VK_PRIOR, NoMod, "Operation_AdjustDrumChar_Highlight(previous)", HighlightIsNote,
             [](Editor& E, uint16_t) { return E.Operation_AdjustDrumChar_Highlight(true); }},
            {VK_NEXT, NoMod, "Operation_AdjustDrumChar_Highlight(next)", HighlightIsNote,
             [](Editor& E, uint16_t) { return E.Operation_AdjustDrumChar_Highlight(false); }},
            {Key('P'), Ctrl, "Operation_AddVertWaveline_Highlight", HighlightIsNote,
             [](Editor& E, uint16_t) { return E.Operation_AddVertWaveline_Highlight(); }},
            {Key('H'), CtrlAlt, "Operation_AddGuZhengSymbol_Highlight_WithDialog", HighlightIsNote,
             [](Editor& E, uint16_t) { return E.Operation_AddGuZhengSymbol_Highlight_WithDialog(); }},
            {F(8), NoMod, "Operation_AddLyricVerse_CaretOrHighlight_WithDialog", HighlightIsNote, AddLyricVerse},
            {VK_OEM_5, NoMod, "swallowed", HighlightIsBarline, Swallow},
        };
        // Copies the rows behind those already in t, keeping their order. A reference into the
        // local list would not do, since it is gone when the lambda returns.
        t.insert(t.end(), rest.begin(), rest.end());
        return t;
    }();
    return table;
}

// The extend-mode keys whose meaning depends on what is highlighted. The same key appears several
// times with different conditions, up to three times for the digits, so here the conditions and
// the order of the rows carry the meaning.
const TNvx4KeyTable& KeyTable_Extend_ByHighlight()
{
    // The order of the groups is: Enter, marks, arcs, FangZi, attached arcs, lyrics, then the
    // other kinds and at the end the rows without a condition. When two conditions hold for one
    // highlight, the earlier group gets the key.
    static const TNvx4KeyTable table = [] {
        TNvx4KeyTable t{{VK_RETURN, NoMod, "Operation_EditAttachments_Highlight", HighlightIsAttach,
                         [](Editor& E, uint16_t) { return E.Operation_EditAttachments_Highlight(); }}};
        // The mark rows come before the arrow rows for arcs, FangZi and lyrics. Their last row per
        // arrow takes any modifiers, so for a highlight that counts as attachments no later arrow
        // row of this table is reached.
        AddAttachmentsArrowRows<false>(
            t, "Operation_InlineEditAttachments_Highlight / Operation_ResizeLineSymbol_Highlight");
        // The key left of the 1 on a US keyboard moves a mark by the large step: up without
        // modifiers, down with Shift. These rows are independent of the arrows and need no
        // modifiers of the arrow kind.
        t.push_back({VK_OEM_3, NoMod, "Operation_InlineEditAttachments_Highlight(aticaMoveUp_Large)",
                     HighlightIsAttachments, InlineEditAttachments<aticaMoveUp_Large>});
        t.push_back({VK_OEM_3, Shift, "Operation_InlineEditAttachments_Highlight(aticaMoveDown_Large)",
                     HighlightIsAttachments, InlineEditAttachments<aticaMoveDown_Large>});
        // Any modifiers are accepted, so Ctrl+Up changes an arc by the same 0.1 as Up alone. The
        // steps add up over repeated presses; a finer step would need an exact row placed above
        // this one.
        t.push_back({VK_UP, Any, "Operation_AdjustArcVertOffsetCoef_Highlight(-0.1)", HighlightIsArc,
                     [](Editor& E, uint16_t) { return E.Operation_AdjustArcVertOffsetCoef_Highlight(-0.1f); }});
        t.push_back({VK_DOWN, Any, "Operation_AdjustArcVertOffsetCoef_Highlight(+0.1)", HighlightIsArc,
                     [](Editor& E, uint16_t) { return E.Operation_AdjustArcVertOffsetCoef_Highlight(0.1f); }});
        // An arc has no sideways adjustment, so Left and Right are claimed without effect while
        // one is highlighted and go no further.
        t.push_back({VK_LEFT, Any, "swallowed", HighlightIsArc, Swallow});
        t.push_back({VK_RIGHT, Any, "swallowed", HighlightIsArc, Swallow});
        // Plain digits only: with Shift, Ctrl or Alt they do not fit these rows. Every digit from
        // 0 to 9 is passed as it is, and what 0 means is left to the operation.
        const TNvx4KeyTable arcDigits{
            {Key('0'), NoMod, "Operation_SetArcTuplet_Highlight(0)", HighlightIsArc, SetArcTuplet<0>},
            {Key('1'), NoMod, "Operation_SetArcTuplet_Highlight(1)", HighlightIsArc, SetArcTuplet<1>},
            {Key('2'), NoMod, "Operation_SetArcTuplet_Highlight(2)", HighlightIsArc, SetArcTuplet<2>},
            {Key('3'), NoMod, "Operation_SetArcTuplet_Highlight(3)", HighlightIsArc, SetArcTuplet<3>},
            {Key('4'), NoMod, "Operation_SetArcTuplet_Highlight(4)", HighlightIsArc, SetArcTuplet<4>},
            {Key('5'), NoMod, "Operation_SetArcTuplet_Highlight(5)", HighlightIsArc, SetArcTuplet<5>},
            {Key('6'), NoMod, "Operation_SetArcTuplet_Highlight(6)", HighlightIsArc, SetArcTuplet<6>},
            {Key('7'), NoMod, "Operation_SetArcTuplet_Highlight(7)", HighlightIsArc, SetArcTuplet<7>},
            {Key('8'), NoMod, "Operation_SetArcTuplet_Highlight(8)", HighlightIsArc, SetArcTuplet<8>},
            {Key('9'), NoMod, "Operation_SetArcTuplet_Highlight(9)", HighlightIsArc, SetArcTuplet<9>},
        };
        t.insert(t.end(), arcDigits.begin(), arcDigits.end());
        // Works like the arc rows but on another value, the extra vertical offset. Left and Right
        // have no rows for this condition, so in contrast to arcs they are not claimed here.
        t.push_back({VK_UP, Any, "Operation_AdjustFangZiExtraYOffset_Highlight(-0.1)", HighlightIsVolta,
                     [](Editor& E, uint16_t) { return E.Operation_AdjustFangZiExtraYOffset_Highlight(-0.1f); }});
        t.push_back({VK_DOWN, Any, "Operation_AdjustFangZiExtraYOffset_Highlight(+0.1)", HighlightIsVolta,
                     [](Editor& E, uint16_t) { return E.Operation_AdjustFangZiExtraYOffset_Highlight(0.1f); }});
        // One shared action is enough, because SetAttachArcTuplet gets the digit back from the
        // key: '7' is 55 and 55 - 48 = 7. The cast is needed because '0' + d is an int, which
        // braces will not narrow to uint16_t on their own.
        for (int32_t d = 0; d <= 9; ++d)
            t.push_back({static_cast<uint16_t>('0' + d), NoMod, "Operation_SetAttachArcTuplet_Highlight",
                         HighlightIsAttachArc, SetAttachArcTuplet});
        // The modifiers separate four uses of the arrows on a lyric: alone they select a
        // neighbouring lyric, Shift+Left merges, Alt+Right breaks the verse, and Alt with Up or
        // Down shifts the verses by 0.5, or by 0.1 when Shift is held too. Shift+Right and
        // Alt+Left have no command and are claimed so that they do nothing.
        const TNvx4KeyTable lyric{
            {VK_END, NoMod, "Operation_SelectLyricForEdit(mdLineEnd)", HighlightIsLyric, SelectLyric<mdLineEnd>},
            {VK_HOME, NoMod, "Operation_SelectLyricForEdit(mdLineStart)", HighlightIsLyric, SelectLyric<mdLineStart>},
            {VK_LEFT, NoMod, "Operation_SelectLyricForEdit(mdLeft)", HighlightIsLyric, SelectLyric<mdLeft>},
            {VK_UP, NoMod, "Operation_SelectLyricForEdit(mdUp)", HighlightIsLyric, SelectLyric<mdUp>},
            {VK_RIGHT, NoMod, "Operation_SelectLyricForEdit(mdRight)", HighlightIsLyric, SelectLyric<mdRight>},
            {VK_DOWN, NoMod, "Operation_SelectLyricForEdit(mdDown)", HighlightIsLyric, SelectLyric<mdDown>},
            {VK_LEFT, Shift, "Operation_MergeLyric_Highlight", HighlightIsLyric,
             [](Editor& E, uint16_t) { return E.Operation_MergeLyric_Highlight(); }},
            {VK_RIGHT, Shift, "swallowed", HighlightIsLyric, Swallow},
            {VK_RIGHT, Alt, "Operation_BreakHighlightLyricVerse", HighlightIsLyric,
             [](Editor& E, uint16_t) { return E.Operation_BreakHighlightLyricVerse(false); }},
            {VK_LEFT, Alt, "swallowed", HighlightIsLyric, Swallow},
            {VK_UP, Alt, "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(-0.5)",
             HighlightIsLyric, MoveVersesVert<-5>},
            {VK_DOWN, Alt, "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(+0.5)",
             HighlightIsLyric, MoveVersesVert<5>},
            {VK_UP, ShiftAlt, "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(-0.1)",
             HighlightIsLyric, MoveVersesVert<-1>},
            {VK_DOWN, ShiftAlt, "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(+0.1)",
             HighlightIsLyric, MoveVersesVert<1>},
        };
        t.insert(t.end(), lyric.begin(), lyric.end());
        // Stops at 8, so a 9 typed on a highlighted lyric finds no row in this table. The action
        // subtracts '0' from the key, and the loop guarantees a result from 0 to 8.
        for (int32_t d = 0; d <= 8; ++d)
            t.push_back({static_cast<uint16_t>('0' + d), NoMod, "Operation_Lyric_AddBiaoDian_Highlight", HighlightIsLyric,
                         [](Editor& E, uint16_t AKey) { return E.Operation_Lyric_AddBiaoDian_Highlight(AKey - '0'); }});
        // Rows with a condition come first and the general ones for the same keys last: Ctrl+Q on
        // a highlighted branch copies it, and otherwise opens the glyph picker. The two lyric rows
        // for Ctrl+E are khNever, so the brace is added and the key is still reported as
        // unhandled; the search has ended by then, so the general Ctrl+E row does not run as well.
        const TNvx4KeyTable rest{
            {Key('E'), Ctrl, "Operation_AddAttachBrace_HuaKuoHao_Highlight(right)", HighlightIsLyric,
             [](Editor& E, uint16_t) { return E.Operation_AddAttachBrace_HuaKuoHao_Highlight(false); }, khNever},
            {Key('E'), ShiftCtrl, "Operation_AddAttachBrace_HuaKuoHao_Highlight(left)", HighlightIsLyric,
             [](Editor& E, uint16_t) { return E.Operation_AddAttachBrace_HuaKuoHao_Highlight(true); }, khNever},
            {Key('Q'), NoMod, "Operation_Lyric_AddPrefix_Highlight", HighlightIsLyric,
             [](Editor& E, uint16_t) { return E.Operation_Lyric_AddPrefix_Highlight(); }},
            {Key('Y'), Ctrl, "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_Highlight",
             HighlightIsLyric,
             [](Editor& E, uint16_t) {
                 // Ctrl+Y is bound twice in this list, once for a lyric and once for a branch, and
                 // has no general row. For other highlights this table leaves the key alone.
                 return E.Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_Highlight();
             }},
            {F(8), NoMod, "EditHighlight_LyricVerse", HighlightIsLyric,
             [](Editor& E, uint16_t) { return E.EditHighlight_LyricVerse(); }},
            {F(8), Shift, "EditHighlight_Lyric", HighlightIsLyric,
             [](Editor& E, uint16_t) { return E.EditHighlight_Lyric(); }},
            {VK_PRIOR, NoMod, "Operation_EditAttachExtend_ChangeFirstChar(previous)", HighlightIsExtend, StepGlyph<true>},
            {VK_NEXT, NoMod, "Operation_EditAttachExtend_ChangeFirstChar(next)", HighlightIsExtend, StepGlyph<false>},
            {VK_PRIOR, NoMod, "Operation_ChangeAttachText_..._Highlight(previous)", HighlightIsAttachedText,
             StepAttachText<true>},
            {VK_NEXT, NoMod, "Operation_ChangeAttachText_..._Highlight(next)", HighlightIsAttachedText,
             StepAttachText<false>},
            {Key('A'), NoMod, "Operation_System_UpdateLengthAndPos_ForBrace_Highlight", HighlightIsBrace,
             [](Editor& E, uint16_t) { return E.Operation_System_UpdateLengthAndPos_ForBrace_Highlight(); }},
            {Key('B'), NoMod, "Operaiton_AddSolidlineToBarline_FromBrace_Highlight", HighlightIsBrace,
             [](Editor& E, uint16_t) { return E.Operaiton_AddSolidlineToBarline_FromBrace_Highlight(false); }},
            {Key('H'), NoMod, "Operation_System_AddGroupedBraces_Highlight", HighlightIsBrace,
             [](Editor& E, uint16_t) { return E.Operation_System_AddGroupedBraces_Highlight(); }},
            {VK_RETURN, Shift, "swallowed", HighlightIsBranch, Swallow},
            {Key('D'), Ctrl, "Operation_CheckAttachBranch_Highlight", HighlightIsBranch,
             [](Editor& E, uint16_t) { return E.Operation_CheckAttachBranch_Highlight(); }},
            {Key('Q'), Ctrl, "Operation_CopyAttachBranchToInternalClipboard_Highlight", HighlightIsBranch,
             [](Editor& E, uint16_t) { return E.Operation_CopyAttachBranchToInternalClipboard_Highlight(); }},
            {Key('Y'), Ctrl, "Operation_ConvertAttachBranchToMelodyOfSecondVerse_Highlight", HighlightIsBranch,
             [](Editor& E, uint16_t) { return E.Operation_ConvertAttachBranchToMelodyOfSecondVerse_Highlight(); }},
            {Key('Q'), Ctrl, "Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(8)", nullptr,
             AddPickedExtend},
            {F(7), NoMod, "Operation_AddAttachExtend_CaretOrHighlight_WithDialog", nullptr, AddAttachExtend},
            {Key('E'), Ctrl, "Operation_AddAttachBrace_CaretOrHighlight_WithDialog", nullptr, AddAttachBrace},
            {Key('M'), Ctrl, "Operation_HideAndAddExtendSymbol_Highlight_WithDialog", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_HideAndAddExtendSymbol_Highlight_WithDialog(); }},
            {Key('M'), ShiftCtrl, "Operation_HideAndAddAttachText_Highlight_WithDialog", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_HideAndAddAttachText_Highlight_WithDialog(); }},
            {Key('G'), ShiftCtrl, "Operation_ConvertHighlightNoteToDrum_CoreFont_WithDialog", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_ConvertHighlightNoteToDrum_CoreFont_WithDialog(); }},
        };
        // Appended last because it contains rows without a condition. Placed earlier, they would
        // win over any row with a condition for the same key that came after them.
        t.insert(t.end(), rest.begin(), rest.end());
        return t;
    }();
    return table;
}

// ===========================================================================
// Table 10: page mode
// ===========================================================================

const TNvx4KeyTable& KeyTable_Page()
{
    // Works on the highlighted page symbol. Tab has no condition, so it can set a highlight when
    // there is none yet; the other rows need one of the right kind.
    static const TNvx4KeyTable table = [] {
        // Enter has two rows, for a memo and for the title block, and the condition picks the
        // editor to open. With some other page symbol highlighted neither applies, and Enter is
        // not handled here.
        TNvx4KeyTable t{
            {VK_TAB, NoMod, "Operation_ToggleHighlight_PageMode", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_ToggleHighlight_PageMode(false); }},
            {VK_DELETE, NoMod, "Operation_Delete_PageMode", HighlightIsPageSymbol,
             [](Editor& E, uint16_t) { return E.Operation_Delete_PageMode(); }},
            {VK_RETURN, NoMod, "EditHighlight_Memo", HighlightIsMemo,
             [](Editor& E, uint16_t) { return E.EditHighlight_Memo(); }},
            {VK_RETURN, NoMod, "EditHighlight_TitleBlockAsPageSymbol", HighlightIsTitleBlock,
             [](Editor& E, uint16_t) { return E.EditHighlight_TitleBlockAsPageSymbol(); }},
        };
        // The arrow rows use keys that do not occur above, so adding them at the end does not
        // affect the rows already in t.
        AddPageSymbolArrowRows(t);
        return t;
    }();
    return table;
}

// ===========================================================================
// Tables 11 to 13: layout mode
// ===========================================================================

const TNvx4KeyTable& KeyTable_Layout_Caret()
{
    // Handled even when the caret cannot move.
    static const TNvx4KeyTable table = [] {
        // Starts from the same rows as standard mode, so Home, End and the plain or shifted arrows
        // behave alike in both modes.
        TNvx4KeyTable t = SharedCaretRows();
        // Ctrl with Left or Right moves by a measure, and Shift added to it extends the selection.
        // PgUp and PgDn take any modifiers, but their action does not extend, so Shift+PgDn moves
        // the caret just as PgDn does. Ctrl+Alt+M is here, apart from the other indent keys on M,
        // which are in KeyTable_Layout_Rest.
        const TNvx4KeyTable more{
            {VK_PRIOR, Any, "mdPrevPage", nullptr, MoveCaret<mdPrevPage, false>},
            {VK_NEXT, Any, "mdNextPage", nullptr, MoveCaret<mdNextPage, false>},
            {VK_LEFT, Ctrl, "mdPrevMeasure", nullptr, MoveCaret<mdPrevMeasure, false>},
            {VK_LEFT, ShiftCtrl, "mdPrevMeasure, extending", nullptr, MoveCaret<mdPrevMeasure, true>},
            {VK_RIGHT, Ctrl, "mdNextMeasure", nullptr, MoveCaret<mdNextMeasure, false>},
            {VK_RIGHT, ShiftCtrl, "mdNextMeasure, extending", nullptr, MoveCaret<mdNextMeasure, true>},
            {Key('M'), CtrlAlt, "Operation_RemoveParagraphIndent", nullptr,
             [](Editor& E, uint16_t) { return E.Operation_RemoveParagraphIndent(); }},
        };
        t.insert(t.end(), more.begin(), more.end());
        return t;
    }();
    return table;
}

// Applies only while a mark is highlighted, as every row has that condition. Otherwise the arrows
// find nothing here and are free for the caret rows of KeyTable_Layout_Caret.
const TNvx4KeyTable& KeyTable_Layout_Highlight()
{
    static const TNvx4KeyTable table = [] {
        TNvx4KeyTable t;
        // Passing true makes ArrowOnAttachments tell the editor that the key came from layout
        // mode. Keys, modifiers and the catch-all row are the same as in extend mode.
        AddAttachmentsArrowRows<true>(t, "Operation_InlineEditAttachText / _AttachFangZi / _AttachArc / "
                                         "_AttachDynamic / _AttachOften / _AttachExtend / _AttachBranch / _AttachBrace");
        return t;
    }();
    return table;
}

// The layout commands on lines, measures and spacing. The function keys are split by modifier: F2,
// F3, F4 and F8 each hold several separate commands, so check all rows of a key before giving it a
// new one.
const TNvx4KeyTable& KeyTable_Layout_Rest()
{
    // The bracket keys come in pairs with opposite flags, VK_OEM_4 passing true and VK_OEM_6 false
    // ([ and ] on a US keyboard). The modifiers choose what changes: Alt the horizontal spacing,
    // Shift+Alt the vertical spacing, Shift the paragraph gap. For M, Ctrl and Shift+Ctrl differ
    // in the first flag of the indent operation, and Alt sets the third one instead.
    static const TNvx4KeyTable table{
        {VK_BACK, NoMod, "Operation_RemoveParagraphIndentForEmptyLine_Or_Backapce", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_RemoveParagraphIndentForEmptyLine_Or_Backapce(); }},
        {VK_DELETE, NoMod, "Operation_Delete_LayoutMode", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_Delete_LayoutMode(false); }},
        {VK_RETURN, NoMod, "Operation_InsertSymbol_Return", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_InsertSymbol_Return(); }},
        {VK_RETURN, Ctrl, "Operation_InsertPageBreak", nullptr, InsertPageBreak},
        {VK_RETURN, Alt, "Operation_EditCurrParagraphAttribute", nullptr, EditParagraphAttribute},
        {Key('A'), Ctrl, "Operation_SelectAll", nullptr, [](Editor& E, uint16_t) { return E.Operation_SelectAll(); }},
        {Key('D'), ShiftCtrl, "Operation_ReformatSystemLine_Selection", nullptr, ReformatSystemLine},
        {Key('Y'), Ctrl, "Operation_DeleteReturnOfCaretLine", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_DeleteReturnOfCaretLine(); }},
        {F(3), NoMod, "Operation_UnlockAWCoefAndRemoveIndent_SelectedLines", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_UnlockAWCoefAndRemoveIndent_SelectedLines(true); }},
        {F(3), Shift, "Operation_UnlockAWCoef_SelectedLines", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_UnlockAWCoef_SelectedLines(false); }},
        {F(3), Alt, "Operation_UnlockAWCoef_Selection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_UnlockAWCoef_Selection(false); }},
        {F(4), Alt, "Operation_JustifyCaretLine_AdjustSelectedMeasures", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_JustifyCaretLine_AdjustSelectedMeasures(true, false); }},
        {F(4), Shift, "Operation_JustifyCaretLine_AdjustLastSymbol", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_JustifyCaretLine_AdjustLastSymbol(false); }},
        {F(7), NoMod, "the align-and-brace button's drop-down menu", nullptr,
         [](Editor& E, uint16_t) { return E.GetView() && E.GetView()->PopupBraceMenu(); }},
        Pending(F(8), Alt, "toggle the line-lock button"),
        {F(8), Shift, "Operation_SinglePartReformat_WithDialog", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_SinglePartReformat_WithDialog(); }},
        // The keys the layout context menu and toolbar name for their commands.
        {F(8), NoMod, "Operation_ScatterBarlines_KeepWidth_SelectedLines", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_ScatterBarlines_KeepWidth_SelectedLines(true, true); }},
        {F(4), NoMod, "Operation_JustifySelectedLines_AdjustAllSymbol", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_JustifySelectedLines_AdjustAllSymbol(true, false); }},
        {F(2), NoMod, "Operation_AdjustMeasureCount_MakeInto_Caret_NewMethod", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AdjustMeasureCount_MakeInto_Caret_NewMethod(true); }},
        {F(2), Shift, "Operation_AdjustMeasureCount_MakeOut_Caret_NewMethod", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AdjustMeasureCount_MakeOut_Caret_NewMethod(true); }},
        {F(2), Alt, "Operation_MakeIntoSingleLine_Selection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_MakeIntoSingleLine_Selection(true, true); }},
        {VK_SPACE, NoMod, "Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline", nullptr,
         [](Editor& E, uint16_t) {
             // Space and F5 call the same operation, and two flags tell the four rows apart: the
             // second argument is true for F5, the third is true with Shift. Plain Space thus
             // passes false, false. The keep-width mode is read at the moment of the press, so
             // switching it takes effect without rebuilding the table.
             return E.Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline(E.IsKeepWidthMode(), false, false, false);
         }},
        {VK_SPACE, Shift, "Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline", nullptr,
         [](Editor& E, uint16_t) {
             // Space with Shift: the third flag is set and the second stays false.
             return E.Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline(E.IsKeepWidthMode(), false, true, false);
         }},
        {F(5), NoMod, "Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline", nullptr,
         [](Editor& E, uint16_t) {
             // F5 alone: the second flag is set and the third stays false.
             return E.Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline(E.IsKeepWidthMode(), true, false, false);
         }},
        {F(5), Shift, "Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline", nullptr,
         [](Editor& E, uint16_t) {
             // F5 with Shift sets both flags. The last argument is false in all four rows.
             return E.Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline(E.IsKeepWidthMode(), true, true, false);
         }},
        {VK_OEM_4, Alt, "Operation_QuickAdjustHorzSpacing", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_QuickAdjustHorzSpacing(true, true); }},
        {VK_OEM_6, Alt, "Operation_QuickAdjustHorzSpacing", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_QuickAdjustHorzSpacing(false, true); }},
        {VK_OEM_4, ShiftAlt, "Operation_QuickAdjustVertSpacing", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_QuickAdjustVertSpacing(true); }},
        {VK_OEM_6, ShiftAlt, "Operation_QuickAdjustVertSpacing", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_QuickAdjustVertSpacing(false); }},
        {VK_OEM_4, Shift, "Operation_AdjustParagraphGap_CarentOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AdjustParagraphGap_CarentOrSelection(true); }},
        {VK_OEM_6, Shift, "Operation_AdjustParagraphGap_CarentOrSelection", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AdjustParagraphGap_CarentOrSelection(false); }},
        {Key('M'), Ctrl, "Operation_AdjustParagraphIndent_Grid", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AdjustParagraphIndent_Grid(false, false, false); }},
        {Key('M'), ShiftCtrl, "Operation_AdjustParagraphIndent_Grid", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AdjustParagraphIndent_Grid(true, false, false); }},
        {Key('M'), Alt, "Operation_AdjustParagraphIndent_Grid", nullptr,
         [](Editor& E, uint16_t) { return E.Operation_AdjustParagraphIndent_Grid(false, false, true); }},
    };
    return table;
}

// Lists the tables with their numbers for code that wants to go through all of them. The names are
// text because one of them is "6b", and the numbers run from "3" straight to "5", so a name cannot
// be used as an index. A new table has to be added here by hand to be included.
std::vector<TrecNvx4NamedKeyTable> KeyTables_All()
{
    // Taking the addresses calls each function, so the first call of KeyTables_All builds the
    // tables that were not used yet. The pointers stay valid because the tables are static; the
    // returned vector holds 13 entries and owns none of the tables.
    return {{"1", &KeyTable_Global()},          {"2", &KeyTable_Standard_Caret()},
            {"3", &KeyTable_Standard_Clipboard()}, {"5", &KeyTable_Standard_TypedSymbol()},
            {"6", &KeyTable_Standard_Insert()},  {"6b", &KeyTable_Standard_Rest()},
            {"7", &KeyTable_Extend_Any()},       {"8", &KeyTable_Extend_Basic()},
            {"9", &KeyTable_Extend_ByHighlight()}, {"10", &KeyTable_Page()},
            {"11", &KeyTable_Layout_Caret()},    {"12", &KeyTable_Layout_Highlight()},
            {"13", &KeyTable_Layout_Rest()}};
}
