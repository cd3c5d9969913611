// The buttons of the eight toolbars. A row that names a menu item shares
// that item's command (and its greyed state while the operation is not
// built); a row without a command, a menu item or a menu is created
// disabled.

#include "frmNvx4Main.ToolBarTables.h"

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "frmNvx4Main.h"

#include <QAction>

#include <string_view>

namespace {

using F = TFormNvx4Main;
using A = QAction;
using M = Qt::KeyboardModifiers;

// ---------------------------------------------------------------------------
// Row builders

// A button that shares the command of menu item AMenuItem.
TrecNvx4ToolButtonRow Shared(const char* AName, const char16_t* ACaption, const char16_t* ATooltip,
                             const char16_t* AImage, const char* AMenuItem, uint16_t AFlags = 0)
{
    // The builders fill the row by position, so the order of these values has to follow the order
    // of the struct's fields. A new field in the middle would have to be added to all four
    // builders.
    return {AName, ACaption, ATooltip, AImage, 0, AMenuItem, nullptr, "", AFlags, 0};
}

// A button with a command of its own.
TrecNvx4ToolButtonRow Own(const char* AName, const char16_t* ACaption, const char16_t* ATooltip,
                          const char16_t* AImage, TNvx4ToolCommand ACommand, int32_t ATag = 0, uint16_t AFlags = 0)
{
    // Mind the order of the last two parameters: the tag comes before the flags here, while the
    // row takes the flags first. Both are integers, so swapped arguments may compile without a
    // word. A button with a flag and no tag therefore passes 0 explicitly, as tbtnPlay does.
    return {AName, ACaption, ATooltip, AImage, 0, "", ACommand, "", AFlags, ATag};
}

// A button whose click drops down menu AMenu.
TrecNvx4ToolButtonRow Drop(const char* AName, const char16_t* ACaption, const char16_t* ATooltip,
                           const char16_t* AImage, const char* AMenu, uint16_t AFlags = 0)
{
    // The drop flag is added here, so the tables pass only extra flags such as tbfBuiltOnFirstUse.
    // The cast is needed because | yields an int, which may not be narrowed silently inside
    // braces.
    return {AName, ACaption, ATooltip, AImage, 0, "", nullptr, AMenu, uint16_t(AFlags | tbfDropOnClick), 0};
}

// A button whose operation is not built yet: created disabled. AOperation
// names it for the reader.
TrecNvx4ToolButtonRow Pending(const char* AName, const char16_t* ACaption, const char16_t* ATooltip,
                              const char16_t* AImage, [[maybe_unused]] const char* AOperation, uint16_t AFlags = 0)
{
    // The operation's name is not stored in the row; it serves only a person who reads the table.
    return {AName, ACaption, ATooltip, AImage, 0, "", nullptr, "", AFlags, 0};
}

// Adds a small arrow with a menu to any finished row and returns the changed copy. The command or
// menu item of the row stays, so the button itself still does its own work and only the arrow
// opens AMenu. Other flags are kept as well, since the new one is added with |=.
TrecNvx4ToolButtonRow WithArrow(TrecNvx4ToolButtonRow ARow, const char* AMenu)
{
    ARow.DropDown = AMenu;
    ARow.Flags |= tbfArrowMenu;
    return ARow;
}

// Short access for the commands below. It dereferences the pointer without a test, so a command
// that uses it may run only while the window has an editor.
Editor& Ed(F& f) { return *f.GetEditor(); }

// ---------------------------------------------------------------------------
// Commands

// Note buttons: tag = (octave + 1) x 7 + digit - 1.
void NotePressed(F& f, A& AButton, M AModifiers)
{
    // Undoes the formula above. Tag 0 gives digit 1 in octave -1, the low 1; tag 9 gives 9 % 7 + 1
    // = 3 and 9 / 7 - 1 = 0, the middle 3; tag 20 gives the high 7.
    const int32_t tag = AButton.data().toInt();
    TrecNvx4Pitch pitch;
    // Shift sets the accidental argument to 1, also when other keys are held with it, because only
    // its bit is tested. The full set of modifiers is passed on below, so the window can react to
    // the other keys.
    pitch.Initialize_ToNormalPitch(tag % 7 + 1, tag / 7 - 1, AModifiers & Qt::ShiftModifier ? 1 : 0);
    f.InsertOrChangePitch_FromToolButton(pitch, AModifiers, true);
}

// Spacing buttons: tag 1 narrows. Coarse steps when exactly Shift is held.
void QuickAdjustHorzSpacing(F& f, A& AButton, M AModifiers)
{
    // The whole modifier set is compared here, not just one bit. Shift alone makes the second
    // argument false; Ctrl+Shift makes it true, the same as no key at all.
    Ed(f).Operation_QuickAdjustHorzSpacing(AButton.data().toInt() == 1, AModifiers != Qt::ShiftModifier);
}

// Tags 0 / 1: the caret symbol's gap narrower / wider; 2 / 3: the caret
// measure's width. The line-lock button keeps the rest of the line.
void AdjustCaretSpacing(F& f, A& AButton, M /*AModifiers*/)
{
    const int32_t tag = AButton.data().toInt();
    // The tag holds two choices: 2 and above means the measure and not the symbol, and an even
    // number means narrower. Tag 3 is thus the measure made wider, tag 0 the symbol's gap made
    // narrower.
    Ed(f).Operation_AdjustAWCoefToGrid_Caret_SymbolOrBarline(Ed(f).IsKeepWidthMode(), tag >= 2, tag % 2 == 0, false);
}

// Tag: the dash gap; the fourth button (tag -1) takes the gap whose item
// of its drop-down carries the check mark.
void AdjustRightlineSpacing(F& f, A& AButton, M AModifiers)
{
    const int32_t tag = AButton.data().toInt();
    // The menu is asked at each press, so the fourth button follows whatever item is checked at
    // that time. The other three buttons carry their index, 0 to 2, directly.
    const int32_t index = tag < 0 ? f.GetRightlineSpacingIndex_FromDropdownMenu() : tag;
    // Shift alone reverses the direction: the gap becomes smaller, as the tooltips of these
    // buttons say.
    Ed(f).AdjustRightlineSpacingForToolBarButton(index, AModifiers == Qt::ShiftModifier);
}

void QuickAdjustVertSpacing(F& f, A& AButton, M /*AModifiers*/)
{
    // Tag 1 narrows and 0 widens, as with the horizontal spacing, but there is no coarse step, so
    // the modifiers are not used.
    Ed(f).Operation_QuickAdjustVertSpacing(AButton.data().toInt() == 1);
}

void AdjustParagraphGap(F& f, A& AButton, M /*AModifiers*/)
{
    // Tag 1 makes the gap to the next line smaller, tag 0 larger. The editor's operation works on
    // the caret's line or on the selection.
    Ed(f).Operation_AdjustParagraphGap_CarentOrSelection(AButton.data().toInt() == 1);
}

void RestOrX(F& f, A& AButton, M AModifiers)
{
    TrecNvx4Pitch pitch;
    // Tag 0 is the rest; any other tag gives the cross of the general rhythm note.
    if (AButton.data().toInt() == 0)
        pitch.Initialize_ToRest();
    else
        pitch.Initialize_ToDrumPitch(TrecNvx4DrumPitch::CrossChar(), false);
    // The last argument is false here and true for the note buttons, so the window can tell a rest
    // or a cross from a normal pitch.
    f.InsertOrChangePitch_FromToolButton(pitch, AModifiers, false);
}

void Undo(F& f, A&, M AModifiers)
{
    // Only Shift by itself means redo; Ctrl+Shift or Alt+Shift with a click still undoes. The mask
    // leaves out the remaining modifier bits of Qt, such as the keypad bit, which would otherwise
    // make the comparison fail.
    if ((AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
        Qt::ShiftModifier)
        f.Operation_Redo();
    else
        f.Operation_Undo();
}

// The tag is the accidental's enumerator, put there by the table and cast back here. ssNone is
// among the values and removes the accidental.
void Accidental(F& f, A& AButton, M) { Ed(f).Operation_ChangeNote_SetAccidental_CaretOrSelection(TNvx4Accidental(AButton.data().toInt()), false); }
// The tag is the signed step itself, 1 up and -1 down, so it is passed on without a conversion.
// Shift is passed as a switch of its own.
void Second(F& f, A& AButton, M AModifiers)
{
    Ed(f).Operation_Transpose_CaretOrSelection_WithoutDialog(AButton.data().toInt(), AModifiers & Qt::ShiftModifier);
}
// The editor's flag means down: tag 0 is the button for an octave up, tag 1 the one for an octave
// down.
void Octave(F& f, A& AButton, M) { Ed(f).Operation_ChangeNote_Octave(AButton.data().toInt() != 0); }
// Tag 0 inserts the start marker of the accompaniment and tag 1 the end marker.
void Accomp(F& f, A& AButton, M) { Ed(f).Operation_InsertSymbol_AccompMarker(AButton.data().toInt() != 0); }
// The table stores a barline style as the tag. A new style needs just another row, no change here.
void Barline(F& f, A& AButton, M) { Ed(f).Operation_InsertOrReplaceBarline_Caret(TNvx4BarlineStyle(AButton.data().toInt())); }
// Works like Barline, with the articulation as the tag. One function adds and removes, so the
// button needs no state of its own.
void Articulation(F& f, A& AButton, M) { Ed(f).Operation_AddOrRemoveArticulation(TNvx4Articulation(AButton.data().toInt()), false); }
// The meter of the button's image text ("0/4" .. "4/4"), as the meter menu's items.
void Meter(F& f, A& AButton, M) { f.DropdownMenu_MetersClick(AButton); }

// ---------------------------------------------------------------------------
// The tables

const TNvx4ToolBarTable& MainToolBar()
{
    // Built at the first call and kept until the program ends, because ToolBar_Tables stores the
    // address of this table. The names are used elsewhere too: the playback code finds its button
    // by "tbtnPlay" to release it after a play, so a renamed row would leave that button pressed.
    static const TNvx4ToolBarTable rows{
        Drop("tbtnHelp", u"帮助教程", u"", u"?", "FPopupMenu_Help", tbfBuiltOnFirstUse),
        Shared("tbtnNewFile", u"新建", u"新建文档. 快捷键Ctrl+N", u"新", "mnuNewFile"),
        Drop("tbtnOpenFile", u"打开", u"打开文档. 快捷键Ctrl+O. 点击右侧的箭头出现最近打开的文件菜单.", u"开",
             "FMenu_OpenFile"),
        Shared("tbtnSaveFile", u"保存", u"保存文档. 快捷键Ctrl+S", u"存", "mnuSaveFile"),
        Drop("tbtnExportAndPrint", u"导出打印", u"", u"印", "FPopupMenu_ExportAndPrint", tbfBuiltOnFirstUse),
        Shared("tbtnModeStandard", u"标准模式", u"进入标准模式. 快捷键Ctrl+F1", u"S", "mnuEditMode_Standard", tbfCheck),
        Shared("tbtnModeExtend", u"扩展模式", u"进入扩展模式. 快捷键Ctrl+F2", u"E", "mnuEditMode_Extend", tbfCheck),
        Shared("tbtnModePage", u"页面模式", u"进入页面模式. 快捷键Ctrl+F3", u"P", "mnuEditMode_Page", tbfCheck),
        Shared("tbtnModeLayout", u"排版模式", u"进入排版模式. 快捷键Ctrl+F4", u"L", "mnuEditMode_Layout", tbfCheck),
        Drop("tbtnTitleBlock", u"标题", u"设置标题. 快捷键F11", u"题", "DropdownMenu_TitleBlock"),
        WithArrow(Shared("tbtnAdjustFontSize", u"字体大小", u"调整音符、歌词以及标题的字体大小。快捷键Ctrl+F.", u"字",
                         "mnuAdjustFontSize"),
                  "DropdownMenu_AdjustFontSize"),
        Own("tbtnUndo", u"撤消", u"撤消上一步操作. 快捷键Ctrl+Z. 加按Shift则是恢复(快捷键Ctrl+Shift+Z)", u"撤",
            Undo),
        Own("tbtnPlay", u"播放", u"播放. 快捷键Ctrl+F9 (或者Ctrl+P)", u"▶", [](F& f, A&, M) { f.Operation_Play(); }, 0,
            tbfCheck),
        Own("tbtnShowAuxInfo", u"辅助信息",
            u"切换辅助信息(小节序号、行号、回车符等)是否显示. 近似于打印预览. 快捷键F9", u"辅",
            [](F& f, A&, M) { f.Operation_ToggleAuxInfoVisible_NoneOrDefault(); }, 0, tbfCheck),
        Own("tbtnJustifyHorzAll", u"两端对齐", u"切换是否所有段落均两端对齐. 快捷键F10", u"齐",
            [](F& f, A&, M) { Ed(f).Operation_ToggleParagraphJustifyHorz_All(); }, 0, tbfCheck),
        Shared("tbtnZoomIn", u"放大", u"放大.快捷键Ctrl+= (也可Ctrl+鼠标滚轮)", u"+", "mnuPopStandard_ZoomIn"),
        Shared("tbtnZoomOut", u"缩小", u"缩小.快捷键Ctrl+- (也可Ctrl+鼠标滚轮)", u"-", "mnuPopStandard_ZoomOut"),
        Shared("tbtnFloatTool", u"浮动工具", u"浮动工具面板. 快捷键F12", u"浮", "mnuFloatTool", tbfCheck),
        Shared("tbtnOperationPanel", u"操作面板", u"操作面板. 快捷键Shift+F1或者Shift+F12", u"板", "mnuOperationPanel",
               tbfCheck),
        Drop("tbtnHighlightedMode", u"多彩模式", u"多彩模式(自动配色). 快捷键Ctrl+Shift+12", u"彩",
             "DropdonwMenu_HighlightedModeGroup"),
        Shared("tbtnGridLines", u"网格线", u"显示或者隐藏网格线", u"#", "mnuShowAuxInfoGrid", tbfCheck),
    };
    return rows;
}

// Returns its table by value, since part of it is made in a loop; ToolBar_Tables keeps the copy
// alive. The note buttons come first and all other symbols after them.
TNvx4ToolBarTable StandardBasicSymbols()
{
    TNvx4ToolBarTable t;
    // The 21 note buttons, low 1..7, middle 1..7, high 1..7.
    static const char16_t* const tips[21] = {
        u"插入音符-低音1. 快捷键Z.", u"插入音符-低音2. 快捷键X.", u"插入音符-低音3. 快捷键C.",
        u"插入音符-低音4. 快捷键V.", u"插入音符-低音5. 快捷键B或数字小键盘0.",
        u"插入音符-低音6. 快捷键N或数字小键盘.", u"插入音符-低音7. 快捷键M或数字小键盘Enter.",
        u"插入音符-中音1. 快捷键A或数字小键盘1.", u"插入音符-中音2. 快捷键S或数字小键盘2.",
        u"插入音符-中音3. 快捷键D或数字小键盘3.", u"插入音符-中音4. 快捷键F或数字小键盘4.",
        u"插入音符-中音5. 快捷键G或数字小键盘5.", u"插入音符-中音6. 快捷键H或数字小键盘6.",
        u"插入音符-中音7. 快捷键J或数字小键盘7.", u"插入音符-高音1. 快捷键Q或数字小键盘8.",
        u"插入音符-高音2. 快捷键W或数字小键盘9.", u"插入音符-高音3. 快捷键E或数字小键盘+.",
        u"插入音符-高音4. 快捷键R或数字小键盘Numlock.", u"插入音符-高音5. 快捷键T或数字小键盘/.",
        u"插入音符-高音6. 快捷键Y或数字小键盘*.", u"插入音符-高音7. 快捷键U或数字小键盘."};
    // Must have the same order as the tips above: position i is at once the name, the tooltip and
    // the tag that NotePressed takes apart. Moving one entry alone would give a button the wrong
    // note.
    static const char* const names[21] = {
        "tbtnNoteLow1",  "tbtnNoteLow2",  "tbtnNoteLow3",  "tbtnNoteLow4",  "tbtnNoteLow5",  "tbtnNoteLow6",
        "tbtnNoteLow7",  "tbtnNoteMid1",  "tbtnNoteMid2",  "tbtnNoteMid3",  "tbtnNoteMid4",  "tbtnNoteMid5",
        "tbtnNoteMid6",  "tbtnNoteMid7",  "tbtnNoteHigh1", "tbtnNoteHigh2", "tbtnNoteHigh3", "tbtnNoteHigh4",
        "tbtnNoteHigh5", "tbtnNoteHigh6", "tbtnNoteHigh7"};
    // One set of digits serves all three octaves; the octave is shown by the dots of the image.
    static const char16_t* const digits[7] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7"};
    // Own takes plain pointers, so the joined texts are kept in a static vector. It is filled
    // completely before the first c_str() is taken and never changed afterwards, so those pointers
    // stay valid; strings local to the loop below would be gone after each pass.
    static const std::vector<std::u16string> fullTips = [] {
        std::vector<std::u16string> v;
        // The array is static, so the lambda can use it without capturing it.
        for (const char16_t* tip : tips)
            v.push_back(std::u16string(tip) + u" 加按Shift/Ctrl/Alt可输入变音/倚音/和弦.");
        return v;
    }();
    // For i = 8 this makes tbtnNoteMid2 with the digit "2", no dots and the tag 8, which
    // NotePressed turns back into the middle 2.
    for (int32_t i = 0; i < 21; ++i) {
        // These are the only rows with tbfOnPress. The caption stays empty because the image text
        // already shows the digit.
        TrecNvx4ToolButtonRow row = Own(names[i], u"", fullTips[i].c_str(), digits[i % 7], NotePressed, i, tbfOnPress);
        // Gives -1 for the low notes (i = 0 to 6), 0 for the middle ones (7 to 13) and 1 for the
        // high ones (14 to 20), the same value that NotePressed uses as the octave.
        row.ImageDots = int8_t(i / 7 - 1);
        t.push_back(row);
    }
    // Rows that share a command differ in their tag, whose meaning belongs to that command: an
    // enumerator for accidentals, barlines and articulations, a signed step for the seconds, 0 or
    // 1 for the pairs. The meter rows have no tag, as their command goes by the image text;
    // changing that text changes the meter.
    const TNvx4ToolBarTable rest{
        Own("tbtnRest", u"", u"插入休止符。快捷键为0(或者K)", u"0", RestOrX, 0),
        Own("tbtnDrumX", u"", u"插入通用节奏音符. 快捷键8(或者Shift+X)", u"X", RestOrX, 1),
        Own("tbtnRightline", u"", u"切换増时线数量. 快捷键为减号(或者L)", u"–",
            [](F& f, A&, M) { Ed(f).Operation_ChangeNote_ToggleRightline_CaretOrSelection(); }),
        Own("tbtnRightDot", u"", u"切换附点数量. 快捷键为句点", u"·",
            [](F& f, A&, M) { Ed(f).Operation_ChangeNote_ToggleRightDot_CaretOrSelection(); }),
        Own("tbtnUnderline", u"", u"切换减时线的数量. 快捷键Shift+减号(或者斜杠/). ", u"_",
            [](F& f, A&, M) { Ed(f).Operation_ToggleUnderline_CaretOrSelection(false); }),
        Own("tbtnSharp", u"", u"添加变音记号-升号. 快捷键Shift+3", u"#", Accidental, ssSharp),
        Own("tbtnFlat", u"", u"添加变音记号-降号. 快捷键Shift+3", u"b", Accidental, ssFlat),
        Own("tbtnNatural", u"", u"添加变音记号-还原号. 快捷键Shift+3", u"♮", Accidental, ssNatural),
        Own("tbtnNoAccidental", u"", u"删除变音记号. 快捷键Shift+3", u"×", Accidental, ssNone),
        Own("tbtnSecondUp", u"", u"升高2度。快捷键Ctrl+Up", u"↑", Second, 1),
        Own("tbtnSecondDown", u"", u"降低2度。快捷键Ctrl+Down", u"↓", Second, -1),
        Own("tbtnOctaveUp", u"", u"升高8度. 快捷键` (Tab键的上方)", u"8↑", Octave, 0),
        Own("tbtnOctaveDown", u"", u"降低8度. 快捷键Shift+`  (Tab键的上方)", u"8↓", Octave, 1),
        Own("tbtnAccompStart", u"", u"插入伴奏开始记号. 快捷键Shift+9", u"(", Accomp, 0),
        Own("tbtnAccompEnd", u"", u"插入伴奏结束记号. 快捷键Shift+0", u")", Accomp, 1),
        Own("tbtnBarlineNormal", u"", u"插入或者替换小节线-普通. 快捷键: 分号(或者反斜杠)", u"|", Barline, blsNormal),
        Own("tbtnBarlineRepeatStart", u"", u"插入或者替换小节线-反复开始. 快捷键: 连续按分号(或者反斜杠)", u"|:",
            Barline, blsRepeatStart),
        Own("tbtnBarlineRepeatEnd", u"", u"插入或者替换小节线-反复结束. 快捷键: 连续按分号(或者反斜杠)", u":|",
            Barline, blsRepeatEnd),
        Own("tbtnBarlineFinal", u"", u"插入或者替换小节线-终止. . 快捷键: 连续按分号(或者反斜杠)", u"|▌", Barline,
            blsFinal),
        Own("tbtnBarlineDouble", u"", u"插入或者替换小节线-双细线. 快捷键: 连续按分号(或者反斜杠)", u"||", Barline,
            blsDouble),
        Own("tbtnBarlineDashed", u"", u"插入或者替换小节线-虚线. 快捷键: 连续按分号(或者反斜杠)", u"¦", Barline,
            blsDashed),
        Own("tbtnBarlineRepeatBoth", u"", u"插入或者替换小节线-双向反复. 快捷键: 连续按分号(或者反斜杠)", u":|:",
            Barline, blsRepeatBoth),
        Own("tbtnBoYin", u"", u"添加或删除技法记号-波音. 快捷键F7(或Shift+1)", u"∿", Articulation, mfsaBoYin),
        Own("tbtnZhongYin", u"", u"添加或删除技法记号-重音. 快捷键F7(或Shift+2)", u">", Articulation, mfsaZhongYin),
        Own("tbtnDunYin", u"", u"添加或删除技法记号-顿音. 快捷键F7(或Shift+4)", u"▾", Articulation, mfsaDunYin),
        Own("tbtnBaoChiYin", u"", u"添加或删除技法记号-保持音. 快捷键F7(或Shift+5)", u"—", Articulation,
            mfsaBaoChiYin),
        Own("tbtnYanYin", u"", u"添加或删除技法记号-延音. 快捷键F7(或Shift+6)", u"⌒", Articulation, mfsaYanYin),
        Own("tbtnChanYin", u"", u"添加或删除技法记号-颤音. 快捷键F7(或Shift+7)", u"tr", Articulation, mfsaChanYin),
        Own("tbtnMeter04", u"", u"插入散板记号. 快捷键Ctrl+0", u"0/4", Meter),
        Own("tbtnMeter24", u"", u"插入拍号-2/4. 快捷键Ctrl+2", u"2/4", Meter),
        Own("tbtnMeter34", u"", u"插入拍号-3/4. 快捷键Ctrl+3", u"3/4", Meter),
        WithArrow(Own("tbtnMeter44", u"", u"插入拍号-4/4. 快捷键Ctrl+4    点击右侧小箭头会有更多内容", u"4/4", Meter),
                  "DropdownMenu_Meters"),
        Own("tbtnReturn", u"", u"插入回车符(强制换行). 快捷键Enter.", u"↵",
            [](F& f, A&, M) { Ed(f).Operation_InsertSymbol_Return(); }),
        Pending("tbtnToggleHide", u"", u"切换选区符号的隐藏属性.  快捷键Ctrl+H", u"隐",
                "Operation_ToggleHideLevel_Selection"),
        Pending("tbtnBackspace", u"", u"删除光标左侧符号. 快捷键Backspace.", u"⌫",
                "Operation_RemoveParagraphIndentForEmptyLine_Or_Backapce"),
        Own("tbtnDeleteLines", u"", u"删除选区所在行. ", u"删行",
            [](F& f, A&, M) { Ed(f).Operation_DeleteLines_Selection(); }, 0, tbfHidden),
    };
    // Appended after the loop's rows, which puts the 21 note buttons in front.
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

const TNvx4ToolBarTable& StandardButtons()
{
    // The first two commands lead to the window's menu code, which looks the buttons up again by
    // the names "tbtnSetDuration" and "tbtnToggleDVGroup" to place the menus below them. A name
    // changed here has to be changed there as well.
    static const TNvx4ToolBarTable rows{
        Own("tbtnSetDuration", u"", u"设置时值. 快捷键Tab.", u"时值",
            [](F& f, A&, M) { f.tbtnToolBarModeStandard_Buttons_SetDurationClick(); }),
        Own("tbtnToggleDVGroup", u"", u"修改光标左侧若干音符的时值组合(音值组合), 快捷键空格. 也可对选区操作.",
            u"组合", [](F& f, A&, M) { f.tbtnToolBarModeStandard_Buttons_ToggleDVGroupClick(); }),
        Drop("tbtnNotes", u"", u"音符操作的相关说明", u"音符", "DropdownMenu_Notes"),
        Drop("tbtnGraceAndChord", u"", u"添加/修改倚音和弦.", u"倚和", "DropdownMenu_GraceAndChord"),
        Own("tbtnArc", u"", u"给选区两端添加或删除普通弧线. 也可无选区操作. 快捷键F4(或者逗号)", u"⌒",
            [](F& f, A&, M) { Ed(f).Operation_AddOrRemoveArc_Forward(false, false); }),
        Own("tbtnTupletArc", u"",
            u"给选区两端添加或删除多连音弧线. 或者给光标左侧的连续的4分音符添加多连音弧线以及减时线.快捷键Shift+F4",
            u"⌒3", [](F& f, A&, M) { Ed(f).Operation_AddOrRemoveTupletArc(); }),
        Pending("tbtnFangZi", u"", u"从光标处添加标准房子. 也可针对选区操作. 快捷键F6", u"房",
                "Operation_AddFangZi_FromCaretOrSelection_AutoVerseNumber"),
        Drop("tbtnArcAndFangZi", u"", u"", u"弧房", "DropdownMenu_ArcAndFangiZi"),
        Drop("tbtnLyric", u"", u"添加/修改歌词.", u"歌词", "DropdownMenu_Lyric"),
        Drop("tbtnText", u"", u"添加/修改各种文字.", u"文字", "DropdownMenu_Text"),
        Drop("tbtnAttachBranch", u"", u"临时声部", u"临时", "DropdownMenu_AttachBranch"),
        WithArrow(Pending("tbtnBrace", u"", u"多声部功能. 快捷键F7(必须先选中至少2行).", u"多声", "none"),
                  "DropdownMenu_Brace"),
        Shared("tbtnCopy", u"", u"复制(拷贝)选区符号. 快捷键Ctrl+C", u"复制", "mnuPopStandard_Copy"),
        Shared("tbtnCut", u"", u"剪切选区符号. 快捷键Ctrl+X", u"剪切", "mnuPopStandard_Cut"),
        Shared("tbtnPaste", u"", u"粘贴(剪贴板当中的符号插入到光标右侧). 快捷键Ctrl+V", u"粘贴",
               "mnuPopStandard_Paste"),
        Drop("tbtnMoreStandard", u"", u"更多功能", u"更多", "PopupMenu_StandardMode"),
    };
    return rows;
}

TNvx4ToolBarTable ExtendBasicSymbols()
{
    // What differs from one mark button to the next. Everything else about the rows is the same
    // and is added in the loop, so a new mark takes one line in the list.
    struct Mark {
        const char* Name;
        const char16_t* Tip;
        const char16_t* Image;
        // The mark the button adds, its tag.
        TNvx4AttachmentsGroupItemType_Often Often;
    };
    static const Mark marks[] = {
        {"tbtnOftenBoYin", u"波音", u"∿", agitoArticulation_BoYin},
        {"tbtnOftenBoYinDown", u"下波音", u"∿|", agitoArticulation_BoYin_Down},
        {"tbtnOftenZhongYin", u"重音", u">", agitoArticulation_ZhongYin},
        {"tbtnOftenDunYin", u"顿音", u"▾", agitoArticulation_DunYin},
        {"tbtnOftenBaoChiYin", u"保持音", u"—", agitoArticulation_BaoChiYin},
        {"tbtnOftenYanYin", u"延长音", u"⌒", agitoArticulation_YanYin},
        {"tbtnOftenChanYin", u"颤音", u"tr", agitoArticulation_ChanYin},
        {"tbtnOftenHuanQi", u"换气", u"V", agitoHuanQi},
        {"tbtnOftenDC", u"反复记号-从头反复", u"DC", agitoRepeat_DC},
        {"tbtnOftenDS", u"反复记号-从记号处反复", u"DS", agitoRepeat_DS},
        {"tbtnOftenFine", u"反复记号-结束", u"Fi", agitoRepeat_Fine},
        {"tbtnOftenCoda", u"反复记号-反复省略", u"⊕", agitoRepeat_Coda},
        {"tbtnOftenSegno", u"反复记号-记号", u"§", agitoRepeat_Segno},
        {"tbtnOftenP", u"力度-弱", u"p", agitoForce_p},
        {"tbtnOftenMP", u"力度-中弱(稍弱)", u"mp", agitoForce_mp},
        {"tbtnOftenMF", u"力度-中强(稍强)", u"mf", agitoForce_mf},
        {"tbtnOftenF", u"力度-强", u"f", agitoForce_f},
        {"tbtnOftenAccompStart", u"伴奏开始", u"(", agitoAccompStart},
        {"tbtnOftenAccompEnd", u"伴奏结束", u")", agitoAccompEnd},
        {"tbtnOftenGlideUpArrow", u"上滑音(箭头)", u"↗", agitoGlideUp_Arrow},
        {"tbtnOftenGlideDownArrow", u"下滑音(箭头)", u"↘", agitoGlideDown_Arrow},
        {"tbtnOftenGlideUpWave", u"上滑音(波浪线)", u"~↗", agitoGlideUp_Wave},
        {"tbtnOftenGlideDownWave", u"下滑音(波浪线)", u"~↘", agitoGlideDown_Wave},
        {"tbtnOftenZhenYin", u"震音", u"≡", agitoZhenYin},
        {"tbtnOftenWaveVert", u"竖波浪线", u"≀", agitoWaveVert},
        {"tbtnOftenLineVert", u"竖线", u"|", agitoLineVert},
        {"tbtnOftenWaveHorz", u"横波浪线", u"~", agitoWaveHorz},
        {"tbtnOftenLineHorz", u"横线", u"—", agitoLineHorz},
        {"tbtnOftenRing", u"圆圈", u"○", agitoRing},
        {"tbtnOftenCircle", u"圆点", u"●", agitoCircle},
        {"tbtnOftenRit", u"rit(渐慢)", u"rit", agitoRit},
        {"tbtnOftenFineUp", u"微升", u"+", agitoFineUp},
        {"tbtnOftenFineDown", u"微降", u"−", agitoFineDown},
    };
    TNvx4ToolBarTable t;
    for (const Mark& mark : marks) {
        TrecNvx4ToolButtonRow row =
            Pending(mark.Name, u"", mark.Tip, mark.Image, "Operation_AddAttachOften_Highlight");
        // Pending always sets the tag to 0, so the mark is written into the row afterwards.
        row.Tag = mark.Often;
        // Two of the marks also get an arrow with a menu of related signs. The name is compared as
        // a string_view because == on two char pointers would compare addresses and not the text.
        if (std::string_view(mark.Name) == "tbtnOftenSegno")
            row = WithArrow(row, "DropdownMenu_Articulations");
        else if (std::string_view(mark.Name) == "tbtnOftenF")
            row = WithArrow(row, "DropdownMenu_Force");
        t.push_back(row);
    }
    return t;
}

const TNvx4ToolBarTable& ExtendButtons()
{
    // No row here has a command of its own. The shared rows name items of the extend mode's popup
    // menu, and those names must match the menu's exactly, since the text is the only link. The
    // note menu is the one drop-down in this table that is marked as built on first use.
    static const TNvx4ToolBarTable rows{
        Pending("tbtnCrescendo", u"", u"给高亮的音符或者小节线添加渐强记号", u"<", "Operation_AddAttachDynamic_Highlight"),
        Pending("tbtnDiminuendo", u"", u"给高亮的音符或者小节线添加渐弱记号", u">",
                "Operation_AddAttachDynamic_Highlight"),
        Drop("tbtnAttachArc", u"", u"给高亮音符添加或者扩展普通弧线. 快捷键F4", u"弧线", "DropdownMenu_AttachArc"),
        Drop("tbtnAttachFangZi", u"", u"给高亮小节线或者音符添加特殊房子", u"房子", "DropdownMenu_AttachFangZi"),
        Drop("tbtnAttachText", u"", u"", u"文字", "DropdownMenu_AttachText"),
        Drop("tbtnAttachExtend", u"", u"", u"扩展", "DropdownMenu_AttachExtend"),
        Drop("tbtnNoteMenu", u"", u"", u"音符", "FPopupMenu_NoteMenu", tbfBuiltOnFirstUse),
        Shared("tbtnLyricLeft", u"", u"左移歌词.  快捷键Ctrl+Left (或者Backspace)", u"词←", "mnuPopExtend_MoveLyricsLeft"),
        Shared("tbtnLyricRight", u"", u"右移歌词. 快捷键Ctrl+Right (或者空格)", u"词→", "mnuPopExtend_MoveLyricsRight"),
        Pending("tbtnReformatLyrics", u"", u"将高亮歌词的后续歌词自动对位. 快捷键F4.", u"对位",
                "Operation_ReformatLyricsVerseFromPos_Highlight"),
        Shared("tbtnEditLyricVerse", u"", u"编辑高亮歌词所在段落. 快捷键F8", u"段落", "mnuPopExtend_EditLyricVerse"),
        Shared("tbtnEditLyric", u"", u"编辑高亮歌词. 快捷键Shift+F8", u"歌词", "mnuPopExtend_EditLyric"),
        Shared("tbtnArcFromLyrics", u"", u"根据第一段所有歌词的对位反加弧线. 快捷键Ctrl+Shift+F4.", u"反弧",
               "mnuPopExtend_AddArcToFitLyric"),
        Pending("tbtnVerseUp", u"", u"将高亮歌词所在段落向上移动. 快捷键是Ctrl+Up", u"段↑",
                "Operation_AdjustHighlightedLyricVerseVertLocation"),
        Pending("tbtnVerseDown", u"", u"将高亮歌词所在段落向下移动. 快捷键是Ctrl+Down", u"段↓",
                "Operation_AdjustHighlightedLyricVerseVertLocation"),
        Shared("tbtnExtendCopy", u"", u"复制(拷贝)高亮的特殊符号. 快捷键Ctrl+C", u"复制", "mnuPopExtend_Copy"),
        Shared("tbtnExtendCut", u"", u"剪切高亮的特殊符号. 快捷键Ctrl+X", u"剪切", "mnuPopExtend_Cut"),
        Shared("tbtnExtendPaste", u"", u"粘贴(给高亮的音符或者小节线添加剪贴板当中的特殊符号). 快捷键Ctrl+V", u"粘贴",
               "mnuPopExtend_Paste"),
        Shared("tbtnExtendDelete", u"", u"删除高亮的符号. 快捷键Backspace (或者Delete).", u"删除", "mnuPopExtend_Delete"),
        Drop("tbtnMoreExtend", u"", u"更多功能", u"更多", "PopupMenu_ExtendMode"),
    };
    return rows;
}

const TNvx4ToolBarTable& PageButtons()
{
    // Every button here either shares an item of the page mode's popup menu or opens that menu's
    // further functions, so a change to a menu item's command reaches the button without an edit
    // in this table.
    static const TNvx4ToolBarTable rows{
        Shared("tbtnAddMemo", u"", u"添加文本框(允许多行,可自动折行). 快捷键F5", u"文本框", "mnuPopPage_AddMemo"),
        Shared("tbtnAddTitleBlock", u"", u"添加特殊标题(用于一页内排多首曲谱). 快捷键Shift+F11", u"特殊标题",
               "mnuPopPage_AddTitleBlock"),
        Shared("tbtnPageCopy", u"", u"", u"复制", "mnuPopPage_Copy"),
        Shared("tbtnPageCut", u"", u"", u"剪切", "mnuPopPage_Cut"),
        Shared("tbtnPagePaste", u"", u"", u"粘贴", "mnuPopPage_Paste"),
        Shared("tbtnPageDelete", u"", u"删除高亮的符号. 快捷键Backspace (或者Delete).", u"删除", "mnuPopPage_Delete"),
        Drop("tbtnMorePage", u"", u"更多功能", u"更多", "PopupMenu_PageMode"),
    };
    return rows;
}

const TNvx4ToolBarTable& LayoutButtons1()
{
    // In the paired spacing buttons the first of each pair, the narrowing one, has tag 1 and the
    // widening one tag 0; the three commands behind them test for 1. The rows for moving a line
    // into or out of a measure are the only ones with tbfNoModifier.
    static const TNvx4ToolBarTable rows{
        Drop("tbtnLayoutBrace", u"", u"多声部功能. 快捷键F7", u"多声部", "DropdownMenu_Brace"),
        Shared("tbtnMakeInto", u"", u"光标行移入小节. 快捷键F2", u"移入", "mnuPopLayout_MakeInto", tbfNoModifier),
        Shared("tbtnMakeOut", u"", u"光标行移出小节. 快捷键Shift+F2", u"移出", "mnuPopLayout_MakeOut", tbfNoModifier),
        Shared("tbtnMakeIntoSingleLine", u"", u"将选区压缩为单行. 快捷键Alt+F2", u"单行", "mnuPopLayout_MakeIntoSingleLine"),
        Shared("tbtnUnlockLines", u"", u"将选区行解锁(恢复自动排版)并取消缩进. 快捷键F3. ", u"解锁",
               "mnuPopLayout_UnlockAWCoefAndIndent"),
        Shared("tbtnScatterBarlines", u"", u"将选区行对齐小节线. 快捷键F8.", u"对齐", "mnuPopLayout_ScatterBarlines"),
        Shared("tbtnSinglePartReformat", u"", u"重排选区行，可指定每行小节数量，并对齐小节线. 快捷键：Shift+F8",
               u"重排", "mnuPopStandard_SinglePartReformat"),
        Drop("tbtnHorzSpacingFavorite", u"", u"设置全局性的音符间距(水平定位). 快捷键Ctrl+F7.", u"间距",
             "DropdownMenu_HorzSpacingFavorite"),
        Own("tbtnHorzSpacingNarrow", u"", u"减小全局间距. 快捷键Alt+[", u"间距-", QuickAdjustHorzSpacing, 1),
        Own("tbtnHorzSpacingWide", u"", u"增大全局间距. 快捷键Alt+]", u"间距+", QuickAdjustHorzSpacing, 0),
        Own("tbtnVertSpacingNarrow", u"", u"减小全局行距. 快捷键Alt+Shift+[", u"行距-", QuickAdjustVertSpacing, 1),
        Own("tbtnVertSpacingWide", u"", u"增大全局行距. 快捷键Alt+Shift+]", u"行距+", QuickAdjustVertSpacing, 0),
        Own("tbtnParagraphGapLess", u"", u"减小光标行与下一行的间距. 也可选区操作. 快捷键Shift+[.", u"段距-",
            AdjustParagraphGap, 1),
        Own("tbtnParagraphGapMore", u"", u"增大光标行与下一行的间距. 也可选区操作. 快捷键Shift+].", u"段距+",
            AdjustParagraphGap, 0),
        Shared("tbtnIndentMore", u"", u"增加选区所在段落的缩进.   快捷键：Ctrl+M", u"缩进+", "mnuPopLayout_IndentMore"),
        Shared("tbtnIndentLess", u"", u"减小选区所在段落的缩进. 快捷键：Ctrl+Shift+M", u"缩进-",
               "mnuPopLayout_IndentLess"),
        Shared("tbtnIndentNone", u"", u"取消选区所在段落的缩进. 快捷键：Ctrl+Alt+M", u"缩进0", "mnuPopLayout_RemoveIndent"),
    };
    return rows;
}

const TNvx4ToolBarTable& LayoutButtons2()
{
    // The line-lock button hands its own checked state to the window, so the button and the mode
    // agree after a click. The caret spacing buttons then ask the editor for that mode at each
    // press. Of the four dash-gap buttons the last has tag -1 and takes its gap from the menu at
    // its arrow.
    static const TNvx4ToolBarTable rows{
        Own("tbtnModeLayout_Buttons2_KeepWidth", u"", u"切换行锁定模式. 快捷键Alt+F8.", u"行锁定",
            [](F& f, A& AButton, M) { f.tbtnKeepWidthClick(AButton.isChecked()); }, 0, tbfCheck),
        Own("tbtnAWCoefNarrower", u"", u"减小光标两侧音符间距. 快捷键：Shift+空格 (或者Alt+Left)", u"音距-",
            AdjustCaretSpacing, 0),
        Own("tbtnAWCoefWider", u"", u"增加光标两侧音符间距. 快捷键：空格 (或者Alt+Right)", u"音距+", AdjustCaretSpacing,
            1),
        Own("tbtnMeasureNarrower", u"", u"减小光标所在小节的宽度.  快捷键：Shift+F5", u"小节-", AdjustCaretSpacing, 2),
        Own("tbtnMeasureWider", u"", u"增大光标所在小节的宽度.  快捷键：F5", u"小节+", AdjustCaretSpacing, 3),
        Own("tbtnRightline1", u"", u"增大増时线第1间隔. 加按Shift减小间隔.", u"间隔1", AdjustRightlineSpacing, 0),
        Own("tbtnRightline2", u"", u"增大増时线第2间隔. 加按Shift减小间隔.", u"间隔2", AdjustRightlineSpacing, 1),
        Own("tbtnRightline3", u"", u"增大増时线第3间隔. 加按Shift减小间隔.", u"间隔3", AdjustRightlineSpacing, 2),
        WithArrow(Own("tbtnRightline4", u"", u"增大増时线第4间隔. 加按Shift减小间隔.", u"间隔4", AdjustRightlineSpacing, -1),
                  "DropdownMenu_AdjustRightlineSpacing"),
        Shared("tbtnLineNarrower", u"", u"减小选区所在行的宽度. 快捷键Shift+F6", u"行宽-", "mnuPopLayout_LineNarrower"),
        Shared("tbtnLineWider", u"", u"增加选区所在行的宽度. 快捷键F6", u"行宽+", "mnuPopLayout_LineWider"),
        Shared("tbtnJustifyLines", u"", u"将选区行强制撑满. 快捷键F4.", u"撑满", "mnuPopLayout_JustifySelectedLinesAll"),
        Drop("tbtnMoreLayout", u"", u"更多功能", u"更多", "PopupMenu_LayoutMode"),
    };
    return rows;
}

} // namespace

// Joins the eight tables with the name, title and measures of each bar. Everything is built at the
// first call and the same list is returned afterwards, so callers may keep references to it.
const std::vector<TrecNvx4ToolBarDef>& ToolBar_Tables()
{
    // This table and the next come by value, so they are stored in statics of their own before the
    // list takes their addresses. The other six functions return references to statics they hold
    // themselves.
    static const TNvx4ToolBarTable standardBasic = StandardBasicSymbols();
    static const TNvx4ToolBarTable extendBasic = ExtendBasicSymbols();
    // The list stores pointers to the tables and not copies. Only the main bar has true in its
    // fifth value. If a bar is added or moved, compare the order with the tbi constants that
    // ToolBar_OfEditMode returns.
    static const std::vector<TrecNvx4ToolBarDef> bars{
        {"ToolBarMain", u"主工具栏", 61, 60, true, &MainToolBar()},
        {"ToolBarModeStandard_BasicSymbols", u"标准模式-基本符号", 24, 30, false, &standardBasic},
        {"ToolBarModeStandard_Buttons", u"标准模式-按钮", 40, 30, false, &StandardButtons()},
        {"ToolBarModeExtend_BasicSymbols", u"扩展模式-基本符号", 39, 28, false, &extendBasic},
        {"ToolBarModeExtend_Buttons", u"扩展模式-按钮", 67, 28, false, &ExtendButtons()},
        {"ToolBarModePage", u"页面模式", 67, 28, false, &PageButtons()},
        {"ToolBarModeLayout_Buttons1", u"排版模式-按钮1", 67, 38, false, &LayoutButtons1()},
        {"ToolBarModeLayout_Buttons2", u"排版模式-按钮2", 67, 38, false, &LayoutButtons2()},
    };
    return bars;
}

// Gives the bars that belong to one edit mode, at most two, with -1 for an unused place. The main
// bar is in none of the answers, as it is not tied to a mode.
std::array<int32_t, 2> ToolBar_OfEditMode(int32_t AEditMode)
{
    // The mode arrives as a plain number, so a value outside the four modes is possible; it ends
    // in the default branch and gives no bar at all. Page mode has a single bar, so callers must
    // test the second place for -1 before using it.
    switch (AEditMode) {
    case emStandard: return {tbiStandard_BasicSymbols, tbiStandard_Buttons};
    case emExtend: return {tbiExtend_BasicSymbols, tbiExtend_Buttons};
    case emPage: return {tbiPage, -1};
    case emLayout: return {tbiLayout_Buttons1, tbiLayout_Buttons2};
    default: return {-1, -1};
    }
}
