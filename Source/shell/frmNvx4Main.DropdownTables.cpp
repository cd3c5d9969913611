// The rows of the toolbar buttons' drop-down menus. A command row without a
// command (Pending) stands for an operation that is not built yet; it is
// created disabled. A row naming a menu item runs that item and is greyed
// while it is.

#include "frmNvx4Main.DropdownTables.h"

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "frmNvx4Main.h"

#include <QAction>

#include <initializer_list>

namespace {

using F = TFormNvx4Main;
using A = QAction;

// ---------------------------------------------------------------------------
// Row builders

TrecNvx4DropdownRow Cmd(uint8_t ALevel, const char16_t* ACaption, const char* AKey, const char* AOperation,
                        TNvx4MenuCommand ACommand, int32_t ATag = 0)
{
    // The braces fill the record by position: level, kind, caption, key label, operation text,
    // command, text, title, tag, menu item, flags. The other builders use the same order, so a
    // field added in the middle of the record would shift the values, without an error wherever
    // the types still fit. A plain command row leaves text, title and menu item empty and sets no
    // flags; its tag reaches the command as the item's data.
    return {ALevel, drkCommand, ACaption, AKey, AOperation, ACommand, u"", u"", ATag, "", 0};
}

// AOperation names the call the row stands for and ATag the argument that call takes. To give such
// a row its command, use Cmd instead; there the command comes before the tag, and there is no
// flags parameter.
TrecNvx4DropdownRow Pending(uint8_t ALevel, const char16_t* ACaption, const char* AKey, const char* AOperation,
                            int32_t ATag = 0, uint8_t AFlags = 0)
{
    // Null command and empty menu item together mark the row as having nothing to run. Shared
    // passes a null command too, and only its menu item name tells the two apart.
    return {ALevel, drkCommand, ACaption, AKey, AOperation, nullptr, u"", u"", ATag, "", AFlags};
}

// A command row running menu item AMenuItem.
TrecNvx4DropdownRow Shared(uint8_t ALevel, const char16_t* ACaption, const char* AKey, const char* AOperation,
                           const char* AMenuItem)
{
    // The command stays null because the named menu item does the work. The name is a plain
    // string, so the compiler does not notice when the item is renamed; the two have to be changed
    // together.
    return {ALevel, drkCommand, ACaption, AKey, AOperation, nullptr, u"", u"", 0, AMenuItem, 0};
}

// A row that explains how something is done with keys or the mouse and runs nothing. AKey may
// still name the shortcut the text is about, as in the rows for Tab and Space; elsewhere it is
// empty.
TrecNvx4DropdownRow HowTo(uint8_t ALevel, const char16_t* ACaption, const char* AKey, const char16_t* AText)
{
    // The operation text, command and menu item are empty on purpose: the text is the row's whole
    // content.
    return {ALevel, drkHowTo, ACaption, AKey, "", nullptr, AText, u"", 0, "", 0};
}

// Like HowTo, but the text comes with a title of its own, which may differ from the caption: the
// caption "-->添加…" goes with the title "添加特殊标题".
TrecNvx4DropdownRow Titled(uint8_t ALevel, const char16_t* ACaption, const char* AKey, const char16_t* ATitle,
                           const char16_t* ALines)
{
    // The parameters arrive as title, then lines, but the record holds the lines first and the
    // title after them. Both are char16_t pointers, so swapping them here would compile and show
    // the title as the text.
    return {ALevel, drkTitled, ACaption, AKey, "", nullptr, ALines, ATitle, 0, "", 0};
}

// The counterpart of AskShared for calls made directly, among them those that need an argument,
// such as Operation_EditApplicationOptions(4). There is no key parameter, so a shortcut can be
// told only inside AText, as the lyric font question does with Ctrl+F5.
TrecNvx4DropdownRow Ask(uint8_t ALevel, const char16_t* ACaption, const char16_t* AText, const char* AOperation,
                        TNvx4MenuCommand ACommand)
{
    // The command is stored as in a Cmd row; the kind drkQuestion is what puts the question in
    // front of it. The tag is 0, so ACommand cannot get an argument from the item and has to hold
    // its own.
    return {ALevel, drkQuestion, ACaption, "", AOperation, ACommand, AText, u"", 0, "", 0};
}

// A question whose Yes runs menu item AMenuItem.
TrecNvx4DropdownRow AskShared(uint8_t ALevel, const char16_t* ACaption, const char16_t* AText, const char* AOperation,
                              const char* AMenuItem)
{
    // Command null and menu item set, as in Shared; the kind alone makes the difference between
    // asking first and running at once.
    return {ALevel, drkQuestion, ACaption, "", AOperation, nullptr, AText, u"", 0, AMenuItem, 0};
}

// A caption over the rows that follow it. Those rows keep the same level as the heading: it groups
// them for the eye and, unlike Sub, opens no submenu.
TrecNvx4DropdownRow Heading(uint8_t ALevel, const char16_t* ACaption)
{
    return {ALevel, drkHeading, ACaption, "", "", nullptr, u"", u"", 0, "", 0};
}

// Opens a submenu for the rows after it that are one level deeper; the next row back at ALevel
// ends it. The order of the rows therefore is the structure of the menu: after Sub(0, …) the
// Cmd(1, …) rows lie inside, and moving one of them past the next level-0 row would put it
// elsewhere.
TrecNvx4DropdownRow Sub(uint8_t ALevel, const char16_t* ACaption)
{
    return {ALevel, drkSubmenu, ACaption, "", "", nullptr, u"", u"", 0, "", 0};
}

// A choice rather than an action: the row has no command and no menu item, and its result is the
// check mark together with the tag of the item carrying it. mrfCheckable is set here because a row
// without the flag is not meant to hold a mark.
TrecNvx4DropdownRow Radio(uint8_t ALevel, const char16_t* ACaption, int32_t ATag)
{
    return {ALevel, drkRadio, ACaption, "", "", nullptr, u"", u"", ATag, "", mrfCheckable};
}

// A caption, a key label and the tag its row passes.
struct TCaptionKeyTag {
    const char16_t* Caption;
    const char* Key;
    // Read back by the command, which casts it to the number or enum it works with. It is 0 in the
    // meter rows, where the caption itself is the argument.
    int32_t Tag;
};

// Rows of one command differing by caption, key label and tag; a null
// command makes them wait for their operation.
TNvx4DropdownTable RowsOfOneCommand(const char* AOperation, TNvx4MenuCommand ACommand,
                                    std::initializer_list<TCaptionKeyTag> ARows)
{
    // The rows come out in the order of ARows, all at level 0, without flags and without a menu
    // item. The helper therefore suits flat lists only; a list with submenus or checkable rows has
    // to be written with the builders.
    TNvx4DropdownTable rows;
    for (const TCaptionKeyTag& row : ARows)
        rows.push_back({0, drkCommand, row.Caption, row.Key, AOperation, ACommand, u"", u"", row.Tag, "", 0});
    return rows;
}

// Dereferences the editor pointer without a test, so a command that uses it may run only while the
// main window has an editor.
Editor& Ed(F& f) { return *f.GetEditor(); }

// ---------------------------------------------------------------------------
// Commands (the item's tag carries the argument where rows share one)

void InsertMeter(F& f, A& AItem) { f.DropdownMenu_MetersClick(AItem); }
// The item is ignored because the dialog supplies the meter. Both the meters menu and the text
// menu use this function, so a change here shows in both.
void InsertMeterWithDialog(F& f, A&) { Ed(f).Operation_InsertMeter_WithDialog(); }
// The direction is a template argument, not a tag, so each of the two rows gets a function of its
// own with the common command signature: ToggleDuration<false> lengthens the note (Ctrl+Right) and
// ToggleDuration<true> shortens it (Ctrl+Left).
template <bool bPrev>
void ToggleDuration(F& f, A&)
{
    Ed(f).Operation_ChangeNote_ToggleDuration_Caret(bPrev, false);
}
// The tag is the number of underlines itself, 0 .. 4 in the notes menu, where 0 removes them; it
// goes to the editor unchanged.
void SetUnderline(F& f, A& AItem) { Ed(f).Operation_SetUnderline_CaretOrSelection(AItem.data().toInt()); }
void ToggleUnderline(F& f, A&) { Ed(f).Operation_ToggleUnderline_CaretOrSelection(false); }
// Used by the line rows of two menus, the one for 房子 and the one for extended symbols, so that
// both open the same dialog.
void AddGeneralLine(F& f, A&) { Ed(f).Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog(); }
// Qt has moved the check mark already: it is put back to the mode, which
// outside extend mode does not change.
void ToggleContinuePastesMode(F& f, A& AItem)
{
    // The toggle has to come before the mark is read back; in the other order the item would show
    // the mode as it was before the click.
    Ed(f).Operation_ContinuePastesMode_Toggle();
    AItem.setChecked(Ed(f).GetContinuePastesMode());
}
void SetAccidental(F& f, A& AItem)
{
    // The tag is one of the ss… values of the accidental rows, stored as an int in the item's data
    // and cast back here. An item without a number in its data would give 0, since toInt returns 0
    // when it cannot convert.
    Ed(f).Operation_ChangeNote_SetAccidental_CaretOrSelection(TNvx4Accidental(AItem.data().toInt()), false);
}
// The last argument is what separates this from TransposeSteps: true makes the tag count
// semitones. The octave rows pass 12 and -12, the half-tone rows 1 and -1; a negative tag goes
// down.
void TransposeSemitones(F& f, A& AItem) { Ed(f).Operation_Transpose_CaretOrSelection_WithoutDialog(AItem.data().toInt(), true); }
// Here the tag counts scale steps, one less than the interval named in the caption, because a 2度
// is one step away: 升高3度 passes 2, 降低5度 passes -4. A new row for 6度 would pass 5 or -5.
void TransposeSteps(F& f, A& AItem) { Ed(f).Operation_Transpose_CaretOrSelection_WithoutDialog(AItem.data().toInt(), false); }
// One command both adds and removes: choosing the mark a note already has takes it away. That is
// why the submenu's 无 row is only an explanation and carries no tag.
void Articulation(F& f, A& AItem)
{
    Ed(f).Operation_AddOrRemoveArticulation(TNvx4Articulation(AItem.data().toInt()), false);
}
// Reads the tag as a horizontal preset. The vertical presets sit in the same menu with tags of
// another enum, so a row must be paired with the command that matches its tag; the compiler sees
// only an int and would accept the wrong pair.
void HorzSpacingPreset(F& f, A& AItem)
{
    Ed(f).Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog(TNvx4HorzSpacingFavorites(AItem.data().toInt()));
}
// The vertical counterpart of HorzSpacingPreset; the tag has to be one of the vsf… values.
void VertSpacingPreset(F& f, A& AItem)
{
    Ed(f).Operation_EidtOptions_SetVertSpacingFavorites_NoDialog(TNvx4VertSpacingFavorites(AItem.data().toInt()));
}
// The extend toolbar's arc rows act on the highlighted basic symbol and
// say so when there is none.
void StandardArcFromHighlight(F& f, A&)
{
    // Only the yes or no of the check is used here. The index it fills in is dropped, since the
    // arc command takes its start from the highlight itself.
    int32_t index = -1;
    // The true asks the check to tell the user when no basic symbol is highlighted, so this
    // function needs no message of its own and just does nothing.
    if (Ed(f).CheckHighlightIsBasicSymbol(index, true))
        Ed(f).Operation_AddOrExtendArc_From_Highlight_Forward();
}

// ===========================================================================
// The menus
// ===========================================================================

const TNvx4DropdownTable& TitleBlockMenu()
{
    // Built on the first call and kept until the program ends, as in the menu functions that
    // follow; this is what lets DropdownMenu_Tables hand out the address of the table. The rows
    // starting with "-->" are level-0 rows under two headings, not submenus: the arrow in the
    // caption only makes them look subordinate.
    static const TNvx4DropdownTable rows{
        Heading(0, u"标准标题："),
        Cmd(0, u"-->设置…", "F11", "Operation_EditTitleBlock(-1)", [](F& f, A&) { Ed(f).Operation_EditTitleBlock(-1); }),
        Titled(0, u"-->修改删除", "", u"修改删除标准标题",
               u"(1) 按F11或者鼠标双击标题，将会弹出“修改标题”对话框，可以修改和删除标题.\r\n"),
        Heading(0, u"特殊标题："),
        Titled(0, u"-->添加…", "Shift+F11", u"添加特殊标题",
               u"(1) 按Shift+F11将会弹出“添加特殊标题”对话框，可以添加特殊标题.\r\n"
               u"(2) 页面模式下，点击工具栏当中的“特殊标题”按钮，可以添加特殊标题.\r\n"
               u"(3) 页面模式下，可以鼠标拖动特殊标题的位置.\r\n"),
        Titled(0, u"-->修改删除", "", u"修改删除特殊标题",
               u"(1) (标准模式或者页面模式下)鼠标双击特殊标题将会弹出“修改特殊标题”对话框，可以修改特殊标题.\r\n"
               u"(2) (标准模式或者页面模式下)鼠标双击特殊标题将会弹出“修改特殊标题”对话框，点击其中的“删除”按钮可以删除特殊标题.\r\n"
               u"(3) 页面模式下，鼠标单击特殊标题，按Delete键即可删除特殊标题.\r\n"
               u"(4) 页面模式下，鼠标可拖动特殊标题的位置.\r\n"),
        Shared(0, u"设置字体…", "Ctrl+F5", "Operation_EditTextFonts(0)", "mnuEditTextFonts"),
        Titled(0, u"添加第二首标题", "", u"添加第二首标题", u"使用“特殊标题”来实现。快捷键: Shift+F11\r\n"),
    };
    return rows;
}

// Three questions that point to settings kept elsewhere and offer to open them. The two font rows
// go through their menu items and so are greyed together with them; the colour row calls the
// options dialog directly, because it has to name page 1, the page its text speaks of.
const TNvx4DropdownTable& AdjustFontSizeMenu()
{
    static const TNvx4DropdownTable rows{
        AskShared(0, u"设置音符字体", u"此功能位于菜单“编辑-->设置音符字体…”当中. 是否现在就调用？",
                  "Operation_EditNoteFonts", "mnuEditNoteFonts"),
        AskShared(0, u"设置文本字体", u"此功能位于菜单“编辑-->设置文本字体…”当中. 是否现在就调用？",
                  "Operation_EditTextFonts(0)", "mnuEditTextFonts"),
        Ask(0, u"设置颜色", u"此功能位于菜单“工具-->选项-->页面1”当中. 是否现在就调用？",
            "Operation_EditApplicationOptions(1)", [](F& f, A&) { f.Operation_EditApplicationOptions(1); }),
    };
    return rows;
}

const TNvx4DropdownTable& MetersMenu()
{
    // Each item inserts the meter its caption reads.
    static const TNvx4DropdownTable rows = [] {
        // The tags are all 0 because the caption carries the argument. A caption must therefore
        // stay in a form MeterMenu_ParseCaption reads, 散板 or two numbers with a slash: changing
        // "6/8" to other words would change or lose the meter, not just the label.
        TNvx4DropdownTable t = RowsOfOneCommand("Operation_InsertSymbol_Meter", InsertMeter, {
            {u"散板", "Ctrl+0", 0}, {u"1/2", "", 0}, {u"2/2", "", 0}, {u"3/2", "", 0}, {u"1/4", "Ctrl+1", 0},
            {u"2/4", "Ctrl+2", 0}, {u"3/4", "Ctrl+3", 0}, {u"4/4", "Ctrl+4", 0}, {u"5/4", "", 0},
            {u"6/4", "", 0}, {u"7/4", "", 0}, {u"8/4", "", 0}, {u"1/8", "", 0}, {u"2/8", "", 0},
            {u"3/8", "Ctrl+5", 0}, {u"4/8", "", 0}, {u"5/8", "", 0}, {u"6/8", "Ctrl+6", 0}, {u"7/8", "", 0},
            {u"8/8", "", 0}, {u"9/8", "Ctrl+9", 0}, {u"12/8", "Ctrl+7", 0}});
        // Added after the common rows because it runs another command and its caption is no meter.
        // It is also why the table is built in a lambda: the push_back has to happen before the
        // table becomes const.
        t.push_back(Cmd(0, u"任意拍号…", "Ctrl+M", "Operation_InsertMeter_WithDialog", InsertMeterWithDialog));
        return t;
    }();
    return rows;
}

// The longest of the tables, with six submenus. Rows sharing a command differ by tag, and what the
// tag means depends on the command: a count of underlines, an accidental, semitones, scale steps
// or an articulation. When a row is copied, command and tag must be taken together.
const TNvx4DropdownTable& NotesMenu()
{
    // The key texts are labels and need not be unique: the four accidental rows all show Shift+3.
    // In the hide submenu the lambdas pass shlAll and shlNone themselves, and the equal tags next
    // to them are not read by the lambdas; whoever changes a level there has to change both. The
    // font and 锣鼓经 questions near the end lead to menu items, so they follow the state of those
    // items.
    static const TNvx4DropdownTable rows{
        HowTo(0, u"设置时值", "Tab",
              u"“设置时值”功能的使用方法：\r\n-------------------------\r\n\r\n"
              u"(1) 把光标定位到音符的右侧, 点击“设置时值”按钮(或者按Tab键).\r\n\r\n(2) 也可针对选区操作.\r\n\r\n"
              u"(3) 在弹出的菜单当中，既可以用鼠标点击选择，也可以用数字和字母来选择，特别是：用空格键选择4分音符。\r\n"),
        HowTo(0, u"音值组合", "Space",
              u"“音值组合”功能的使用方法：\r\n-------------------------\r\n\r\n"
              u"(1) 连续输入几个音符，然后立即点击“音值组合”按钮(或者按空格键)，见证奇迹的时刻！\r\n\r\n"
              u"(2) 也可以针对选区操作.\r\n\r\n"
              u"(3) 如果只录入一个音符(或者抹黑选中一个音符)之后点击“音值组合”按钮(或者按空格键)，相当于执行“设置时值”操作.\r\n"),
        Cmd(0, u"增大时值", "Ctrl+Right", "Operation_ChangeNote_ToggleDuration_Caret(false, false)", ToggleDuration<false>),
        Cmd(0, u"减小时值", "Ctrl+Left", "Operation_ChangeNote_ToggleDuration_Caret(true, false)", ToggleDuration<true>),
        Sub(0, u"设置减时线数量"),
        Cmd(1, u"无", "Alt+0", "Operation_SetUnderline_CaretOrSelection", SetUnderline, 0),
        Cmd(1, u"1条", "Alt+1", "Operation_SetUnderline_CaretOrSelection", SetUnderline, 1),
        Cmd(1, u"2条", "Alt+2", "Operation_SetUnderline_CaretOrSelection", SetUnderline, 2),
        Cmd(1, u"3条", "Alt+3", "Operation_SetUnderline_CaretOrSelection", SetUnderline, 3),
        Cmd(1, u"4条", "Alt+4", "Operation_SetUnderline_CaretOrSelection", SetUnderline, 4),
        Cmd(0, u"切换减时线数量", "Shift+-", "Operation_ToggleUnderline_CaretOrSelection", ToggleUnderline),
        Sub(0, u"升降号"),
        Cmd(1, u"无", "Shift+3", "Operation_ChangeNote_SetAccidental_CaretOrSelection", SetAccidental, ssNone),
        Cmd(1, u"升号", "Shift+3", "Operation_ChangeNote_SetAccidental_CaretOrSelection", SetAccidental, ssSharp),
        Cmd(1, u"降号", "Shift+3", "Operation_ChangeNote_SetAccidental_CaretOrSelection", SetAccidental, ssFlat),
        Cmd(1, u"还原号", "Shift+3", "Operation_ChangeNote_SetAccidental_CaretOrSelection", SetAccidental, ssNatural),
        Sub(0, u"调整音高"),
        Cmd(1, u"升高8度", "`", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSemitones, 12),
        Cmd(1, u"降低8度", "Shift+`", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSemitones, -12),
        Cmd(1, u"升高半音", "Ctrl+Shift+Up", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSemitones, 1),
        Cmd(1, u"降低半音", "Ctrl+Shift+Down", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSemitones, -1),
        Cmd(1, u"升高2度", "Ctrl+Up", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSteps, 1),
        Cmd(1, u"降低2度", "Ctrl+Down", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSteps, -1),
        Cmd(1, u"升高3度", "", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSteps, 2),
        Cmd(1, u"降低3度", "", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSteps, -2),
        Cmd(1, u"升高4度", "", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSteps, 3),
        Cmd(1, u"降低4度", "", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSteps, -3),
        Cmd(1, u"升高5度", "", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSteps, 4),
        Cmd(1, u"降低5度", "", "Operation_Transpose_CaretOrSelection_WithoutDialog", TransposeSteps, -4),
        Sub(0, u"装饰音(技法)"),
        HowTo(1, u"无", "", u"如果已有某种装饰音，那么添加相同装饰音即可删除此装饰音.\r\n"),
        Cmd(1, u"波音", "", "Operation_AddOrRemoveArticulation", Articulation, mfsaBoYin),
        Cmd(1, u"重音", "", "Operation_AddOrRemoveArticulation", Articulation, mfsaZhongYin),
        Cmd(1, u"顿音", "", "Operation_AddOrRemoveArticulation", Articulation, mfsaDunYin),
        Cmd(1, u"保持音", "", "Operation_AddOrRemoveArticulation", Articulation, mfsaBaoChiYin),
        Cmd(1, u"延长音", "", "Operation_AddOrRemoveArticulation", Articulation, mfsaYanYin),
        Cmd(1, u"颤音", "", "Operation_AddOrRemoveArticulation", Articulation, mfsaChanYin),
        HowTo(0, u"改成休止符", "", u"选中要改为休止符的若干音符，按0键.\r\n"),
        HowTo(0, u"改成节奏符X", "", u"选中要改为节奏符X的若干音符，按Shift+X.\r\n"),
        Cmd(0, u"锣鼓经…", "Shift+F8", "Operation_ChangeToToDrum_CaretOrSelection",
            [](F& f, A&) { Ed(f).Operation_ChangeToToDrum_CaretOrSelection(); }),
        HowTo(0, u"详细修改", "",
              u"(标准模式或者扩展模式下)按Shift双击音符，将会弹出“修改音符”对话框，对该音符进行详细的修改.\r\n"),
        Sub(0, u"隐藏"),
        Pending(1, u"切换", "Ctrl+H", "Operation_ToggleHideLevel_Selection"),
        Cmd(1, u"隐藏(全部)", "Shift+Alt+.", "Operation_ChangeHideLevel_Selection(shlAll)",
            [](F& f, A&) { Ed(f).Operation_ChangeHideLevel_Selection(shlAll); }, shlAll),
        Cmd(1, u"不隐藏", "Shift+Alt+,", "Operation_ChangeHideLevel_Selection(shlNone)",
            [](F& f, A&) { Ed(f).Operation_ChangeHideLevel_Selection(shlNone); }, shlNone),
        Cmd(1, u"详细设定…", "Ctrl+Shift+H", "Operation_EditHideLevel_Selection_WithDialog",
            [](F& f, A&) { Ed(f).Operation_EditHideLevel_Selection_WithDialog(); }),
        Sub(0, u"减时线连接"),
        Pending(1, u"修改", "Ctrl+U", "Operation_ModifyUnderlineConnect_CaretOrSelection"),
        Cmd(1, u"特殊拍子…", "", "Operation_SetUnderlineGroup_Selection_WithDialog",
            [](F& f, A&) { Ed(f).Operation_SetUnderlineGroup_Selection_WithDialog(); }),
        Pending(1, u"自动", "Shift+Alt+;", "Operation_SetUnderlineConnectType(ulctAuto)", ulctAuto),
        Pending(1, u"连接", "Shift+Alt+K", "Operation_SetUnderlineConnectType(ulctAlwaysConnect)", ulctAlwaysConnect),
        Pending(1, u"不连接", "Shift+Alt+L", "Operation_SetUnderlineConnectType(ulctAlwaysUnconnect)",
                ulctAlwaysUnconnect),
        AskShared(0, u"设置音符字体",
                  u"欲设置音符的字体和大小，可以如下操作：\r\n"
                  u"(1) 进入菜单\"编辑-->设置音符字体…\", 在其中进行设置. 这是最根本的方法.\r\n"
                  u"(2) 利用工具栏按钮“字体大小”来调整音符的大小.\r\n"
                  u"(3) 按Ctrl+]增大音符字体，按Ctrl+[减小音符字体.\r\n\r\n是否现在就调用“设置音符字体”？\r\n",
                  "Operation_EditNoteFonts", "mnuEditNoteFonts"),
        AskShared(0, u"设置锣鼓经",
                  u"进入菜单\"编辑-->设置锣鼓经…\", 可设置锣鼓经的相关参数. \r\n\r\n是否现在就调用“设置锣鼓经”？\r\n",
                  "Operation_EditOptions_DrumPitchChar", "mnuEditDrumPitchCharOptions"),
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样打歌谱，以及：怎样打器乐谱\r\n"),
    };
    return rows;
}

// Commands and explanations for grace notes before and after the main note and for chord notes.
// Setting pitches and converting a selection are separate commands although they show the same
// key, F2 or Shift+F2: the menu names each of them outright, so the user picks by caption.
const TNvx4DropdownTable& GraceAndChordMenu()
{
    static const TNvx4DropdownTable rows{
        Cmd(0, u"设置前倚音…", "F2", "Operation_SetPitchesOfLeftGrace_Caret_WithDialog",
            [](F& f, A&) { Ed(f).Operation_SetPitchesOfLeftGrace_Caret_WithDialog(); }),
        Cmd(0, u"转换选区到前倚音", "F2", "Operation_ConvertSelectionToLeftGrace",
            [](F& f, A&) { Ed(f).Operation_ConvertSelectionToLeftGrace(); }),
        HowTo(0, u"快速添加前倚音", "",
              u"(1) 先按I键(松开)，再按某个音符键，就给光标左侧的音符添加了相应的前倚音.\r\n\r\n"
              u"(2) 相同的操作可以删除已有的前倚音.\r\n\r\n(3) 注意：必须先输入主音，才能添加倚音.\r\n"),
        HowTo(0, u"鼠标添加前倚音", "",
              u"(1) 按下Ctrl再点击工具栏当中的某个音符按钮，就给光标左侧的音符添加了相应的前倚音.\r\n\r\n"
              u"(2) 相同的操作可以删除已有的前倚音.\r\n\r\n(3) 注意：必须先输入主音，才能添加倚音.\r\n"),
        HowTo(0, u"删除前倚音", "",
              u"(1) 按F2可以设置(包含删除)光标左侧音符所附属的全部前倚音.\r\n\r\n"
              u"(2) 使用添加前倚音相同的操作，可以删除已有的前倚音.\r\n"),
        Cmd(0, u"添加后倚音…", "Shift+F2", "Operation_SetPitchesOfRightGrace_Caret_WithDialog",
            [](F& f, A&) { Ed(f).Operation_SetPitchesOfRightGrace_Caret_WithDialog(); }),
        Cmd(0, u"转换选区到后倚音", "Shift+F2", "Operation_ConvertSelectionToRightGrace",
            [](F& f, A&) { Ed(f).Operation_ConvertSelectionToRightGrace(); }),
        HowTo(0, u"删除后倚音", "",
              u"(1) (标准模式或者扩展模式下)鼠标双击后倚音，在对话框当中点击\"删除\"按钮，即可删除该后倚音.\r\n\r\n"
              u"(2) 扩展模式下，鼠标单击后倚音，按Delete键，即可删除该后倚音.\r\n"),
        Cmd(0, u"设置和弦音…", "F3", "Operation_SetPitchesOfChord_Caret_WithDialog",
            [](F& f, A&) { Ed(f).Operation_SetPitchesOfChord_Caret_WithDialog(); }),
        Pending(0, u"转换选区到和弦", "F3", "Operation_ConvertSelectionToChord"),
        HowTo(0, u"鼠标添加和弦音", "",
              u"按下Alt再点击工具栏当中的某个音符按钮，就给光标左侧的音符添加了相应的和弦音\r\n\r\n"
              u"相同的操作可以删除已有的和弦音.\r\n"),
        HowTo(0, u"快速添加和弦音", "",
              u"(1) 先按O键(松开)，再按某个音符键，就给光标左侧的音符添加了相应的和弦音.\r\n\r\n"
              u"(2) 相同的操作可以删除已有的和弦音.\r\n"),
        HowTo(0, u"删除和弦", "",
              u"(1) 按F3可以设定(包含删除)光标左侧的音符的和弦音.\r\n\r\n"
              u"(2) 使用添加和弦音同的操作，可以删除已有的和弦音.\r\n"),
        AskShared(0, u"设置和弦参数", u"此功能位于菜单“编辑-->设置和弦…”当中. 是否现在就调用？",
                  "Operation_EditOptions_Chord", "mnuEditChordOptions"),
        HowTo(0, u"相关说明", "",
              u"相关说明：\r\n--------------------\r\n\r\n"
              u"(1) 无论前倚音还是后倚音，都是附属在主音上的. "
              u"所以，进行添加倚音的操作之前，必须先录入主音，并且把光标定位到主音的右侧.\r\n\r\n"
              u"(2) 后倚音可以在扩展模式下面任意移动位置(鼠标拖动，或者点击高亮之后再用上下左右方向键移动.)\r\n\r\n"
              u"(3) 后倚音本质上是一种特殊文字，可以双击后点击删除按钮来删除，"
              u"或者，在扩展模式下面点击高亮之后按Delete键来删除.\r\n\r\n"
              u"(4) 没有专门的方法修改倚音，可以先删除再重新添加来修改倚音.\r\n\r\n"
              u"(5) 和弦也有跟倚音的主音相类似的概念。添加和弦音之前，要求先把光标定位到音符的右侧.\r\n"),
    };
    return rows;
}

// Arcs come first, then 房子, each in a standard and a special form. The special forms exist as left
// half, right half and whole, told apart by the lscs… tag; the operation text repeats the same
// value, so tag and text have to be changed together.
const TNvx4DropdownTable& ArcAndFangZiMenu()
{
    // Adding an arc and adding a tuplet arc are two operations, not one with a tag, hence the two
    // lambdas. 一键反加弧线 runs an item of the extend mode's popup menu through Shared, so that the row
    // and the popup item cannot drift apart and are greyed together.
    static const TNvx4DropdownTable rows{
        Cmd(0, u"添加或者扩展弧线", "F4", "Operation_AddOrRemoveArc_Forward(false, false)",
            [](F& f, A&) { Ed(f).Operation_AddOrRemoveArc_Forward(false, false); }),
        Cmd(0, u"添加多连音弧线", "Shift+F4", "Operation_AddOrRemoveTupletArc",
            [](F& f, A&) { Ed(f).Operation_AddOrRemoveTupletArc(); }),
        HowTo(0, u"修改或者删除弧线", "",
              u"(1) (在标准模式或者扩展模式下,)鼠标双击弧线，将会弹出“修改弧线”对话框。"
              u"在此对话框当中可以对弧线进行修改和删除.\r\n\r\n"
              u"(2) 在标准模式下,把光标定位到弧线的内部，按Shift+/键即可删除弧线.\r\n\r\n"
              u"(3) 在扩展模式下,鼠标单击弧线，按Delete键也可删除弧线.\r\n\r\n"
              u"(4) 在标准模式下,用添加弧线相同的操作，即可删除已有的弧线.\r\n"),
        HowTo(0, u"调整弧线的垂直位置", "", u"在扩展模式下,鼠标单击弧线，按上下方向键即可调整弧线的垂直位置.\r\n"),
        AskShared(0, u"全局修改弧线的形状和定位", u"此功能位于菜单“编辑-->设置弧线…”当中. 是否现在就调用？",
                  "Operation_EditOptions_Arc", "mnuEditArcOptions"),
        Pending(0, u"添加特殊弧线-左半边", "Alt+F4", "Operation_AddAttachArc_CaretOrSelection(lscsLeft)", lscsLeft),
        Pending(0, u"添加特殊弧线-右半边", "Shift+Alt+F4", "Operation_AddAttachArc_CaretOrSelection(lscsRight)",
                lscsRight),
        Pending(0, u"添加特殊弧线-完整", "Ctrl+Alt+F4", "Operation_AddAttachArc_CaretOrSelection(lscsFull)", lscsFull),
        HowTo(0, u"修改或者删除特殊弧线", "",
              u"(1) (在标准模式或者扩展模式下,)鼠标双击特殊弧线，将会弹出“修改特殊弧线”对话框。"
              u"在此对话框当中可以对特殊弧线进行修改和删除.\r\n\r\n"
              u"(2) 在扩展模式下,鼠标单击特殊弧线，按Delete键即可删除特殊弧线.\r\n"),
        HowTo(0, u"调整特殊弧线的长度和位置", "",
              u"(1) 在扩展模式下,鼠标拖动特殊弧线的两端可以调整其长度，拖动其中间部位可以移动其位置.\r\n\r\n"
              u"(2) 注意：必须取消了“自动对齐行边界”的情况下，才能调整其长度. "
              u"双击特殊弧线即可修改其“自动对齐行边界”属性.\r\n"),
        Cmd(0, u"添加房子", "F6", "Operation_AddFangZi_FromCaretOrSelection_AutoVerseNumber(true)",
            [](F& f, A&) { Ed(f).Operation_AddFangZi_FromCaretOrSelection_AutoVerseNumber(true); }),
        HowTo(0, u"修改或者删除房子", "",
              u"修改或者删除房子：\r\n\r\n"
              u"(1) (在标准模式或者扩展模式下,)鼠标双击房子，将会弹出“修改房子”对话框。"
              u"在此对话框当中可以对房子进行修改和删除.\r\n\r\n"
              u"(2) 在扩展模式下,鼠标单击房子，按Delete键即可删除房子.\r\n"),
        Pending(0, u"添加特殊房子-左半边", "Alt+F6", "Operation_AddAttachFangZi_New_FromCaretOrSelection_Auto(lscsLeft, true)",
                lscsLeft),
        Pending(0, u"添加特殊房子-右半边", "Shift+Alt+F6",
                "Operation_AddAttachFangZi_New_FromCaretOrSelection_Auto(lscsRight, true)", lscsRight),
        Pending(0, u"添加特殊房子-完整", "Ctrl+Alt+F6",
                "Operation_AddAttachFangZi_New_FromCaretOrSelection_Auto(lscsFull, true)", lscsFull),
        HowTo(0, u"修改或者删除特殊房子", "",
              u"(1) (在标准模式或者扩展模式下,)鼠标双击特殊房子，将会弹出“修改特殊房子”对话框。"
              u"在此对话框当中可以对特殊房子进行修改和删除.\r\n\r\n"
              u"(2) 在扩展模式下,鼠标单击特殊房子，按Delete键即可删除特殊房子.\r\n"),
        HowTo(0, u"调整特殊房子的长度和位置", "",
              u"(1) 在扩展模式下,鼠标拖动特殊房子的两端可以调整其长度，拖动其中间部位可以移动其位置.\r\n\r\n"
              u"(2) 注意：必须取消了“自动对齐行边界”的情况下，才能调整其长度. "
              u"双击特殊房子即可修改其“自动对齐行边界”属性.\r\n"),
        Cmd(0, u"清空所有(标准)弧线", "", "Operation_DeleteArc_All",
            [](F& f, A&) { Ed(f).Operation_DeleteArc_All(); }),
        Shared(0, u"一键反加弧线", "Ctrl+Shift+F4", "Operation_AddArcToFitLyric_FromAllVerseInlcudeFirstVerse",
               "mnuPopExtend_AddArcToFitLyric"),
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样打歌谱。\r\n"),
    };
    return rows;
}

// Mostly explanations, since lyrics are edited by double-clicks and drags on the score. The rows
// that run something cover adding a verse, fonts, merging, locking and breaking verses.
const TNvx4DropdownTable& LyricMenu()
{
    // The font question calls Operation_EditTextFonts(1) directly and does not use the menu item
    // mnuEditTextFonts as the title and text menus do: their operation text shows the argument 0,
    // and the lyric menu needs 1. Merging is a question, not a plain command, because it tries to
    // join all verses of the song, or of the selection, and the text explains this before it
    // happens.
    static const TNvx4DropdownTable rows{
        Cmd(0, u"添加歌词段落…", "F8", "Operation_AddLyricVerse_CaretOrHighlight_WithDialog",
            [](F& f, A&) { Ed(f).Operation_AddLyricVerse_CaretOrHighlight_WithDialog(); }),
        HowTo(0, u"添加歌词段落(鼠标操作)", "",
              u"鼠标双击某个音符，就会弹出“添加歌词段落”对话框，从该音符开始添加歌词段落.\r\n"),
        HowTo(0, u"添加第2段歌词", "",
              u"(1) 在已经有了第1段歌词的情况下，再添加歌词段落，软件将会自动识别为第2段歌词.\r\n\r\n"
              u"(2) 所以，添加第2段歌词时，跟第1段歌词的操作方法是一样的，"
              u"都是把光标定位到段首歌词对应的音符的右侧按F8(或者双击该音符).\r\n\r\n"
              u"(3) 注意：双击音符，就是从该音符开始添加歌词段落；双击歌词，就是修改该歌词所在段落.\r\n"),
        HowTo(0, u"修改歌词段落", "",
              u"欲修改歌词段落，可以如下操作：\r\n\r\n"
              u"(1) 当前的标准模式下，鼠标双击歌词段落内部的任一歌词.\r\n\r\n"
              u"(2) 在扩展模式下，鼠标双击歌词段落内部的任一歌词.\r\n\r\n"
              u"(3) 在扩展模式下，歌词高亮时,按回车键或者F8.\r\n"),
        HowTo(0, u"修改单个歌词", "",
              u"通过修改单个歌词，可实现一音多字、歌词横线、男女前缀等.\r\n\r\n"
              u"在当前的标准模式下，允许如下操作来修改单个歌词：\r\n"
              u"(1) 按下Shift鼠标双击相应的歌词.\r\n"
              u"(2) 双击相应的歌词，在弹出的“修改歌词段落”对话框当中通过修改ABC代码的方式来实现.\r\n"
              u"------------------------------------------\r\n\r\n"
              u"在扩展模式下，有更多的工具栏按钮执行相关功能，还允许如下操作:\r\n"
              u"(1) 按下Shift鼠标双击相应的歌词.\r\n"
              u"(2) 歌词高亮时，按下Shift+回车键.\r\n"
              u"(3) 歌词高亮时，按下Shift+F8.\r\n"
              u"(4) 双击相应的歌词，在弹出的“修改歌词段落”对话框当中通过修改ABC代码的方式来实现.\r\n"),
        HowTo(0, u"移动歌词", "",
              u"在标准模式下，允许如下操作来移动歌词：\r\n"
              u"(1) 按下Alt鼠标双击歌词，可将歌词向右移动。\r\n"
              u"(2) 按下Alt和Shift鼠标双击歌词，可将歌词向左移动。\r\n"
              u"(3) 按下Ctrl鼠标双击歌词，可将该歌词的后续歌词(在同一段落内部)自动对位。\r\n"
              u"(4) 按下Ctrl+Shift鼠标双击歌词，可将该歌词与其左侧的歌词(在同一段落内部)合并，从而实现一音多字.\r\n"
              u"\r\n------------------------------------------\r\n\r\n"
              u"在扩展模式下，允许如下操作来移动歌词：:\r\n"
              u"(1) 鼠标拖动歌词可将歌词左右移动。\r\n"
              u"(2) 按空格键或者Ctrl+Right可将高亮歌词右移；按Backspace键或者Ctrl+Left可将高亮歌词左移。\r\n"
              u"(3) 按下Shift拖动歌词到刚好左侧歌词位置,将进行歌词合并实现一音多字(还自动添加了歌词横线).\r\n"
              u"\r\n------------------------------------------\r\n\r\n"
              u"注意：\r\n"
              u"(1) 段首歌词有灰色的底纹(在辅助信息开启的情况下)。\r\n"
              u"(2) 移动或者拖动段首歌词将会把整个段落一起移动。\r\n"
              u"(3) 移动或者拖动段首歌词时，左右方向不受限制。\r\n"
              u"(4) 移动或者拖动非段首歌词时，向右总是允许，但只有左侧歌词一字多音时才允许向左。\r\n"),
        HowTo(0, u"一音多字、歌词横线等", "",
              u"一音多字、歌词横线、男女前缀等均通过“修改单个歌词”操作来实现.\r\n\r\n参见“修改单个歌词”.\r\n"),
        HowTo(0, u"一字多音", "",
              u"一字多音时，可能需要移动后续的歌词. 参见“移动歌词”.\r\n\r\n"
              u"注意：通常情况下，先录入好音符和弧线，再录入歌词时，将会自动实现一字多音.\r\n"),
        HowTo(0, u"歌词段号", "",
              u"双击歌词段落内的任一歌词，弹出“修改歌词”对话框, 勾选其中的“显示段号”.\r\n\r\n"
              u"还可以使用特殊文字来模拟歌词段号(此法最为灵活).\r\n"),
        HowTo(0, u"删除歌词", "",
              u"欲删除歌词，可以如下操作：\r\n"
              u"(1) 双击歌词段落内部的任一歌词，弹出修改歌词段落对话框，点击其中的“删除”按钮. 此法删除整个歌词段落.\r\n"
              u"(2) 双击歌词段落内部的任一歌词，弹出修改歌词段落对话框，在歌词编辑框当中修改和删除个别歌词.\r\n"
              u"(3) 在扩展模式下，点击高亮某个歌词, 按Delete键. 此法删除高亮的单个歌词.\r\n"
              u"(4) 欲删除全部歌词，可以在标准模式下，鼠标右键菜单当中有个“清理-->清除全部歌词”.\r\n"),
        Ask(0, u"设置歌词字体",
            u"欲设置歌词的字体和大小，可以如下操作：\r\n\r\n"
            u"(1) 进入菜单\"编辑-->设置文本字体…\", 在其中进行设置. 这是最根本的方法.\r\n"
            u"(2) 利用工具栏按钮“字体大小”来调整歌词的大小.\r\n"
            u"(3) 按Ctrl+Shift+]增大歌词字体，按Ctrl+Shift+[减小歌词字体.\r\n\r\n"
            u"是否现在就调用“设置文本字体”？ (快捷键为Ctrl+F5)\r\n",
            "Operation_EditTextFonts(1)", [](F& f, A&) { Ed(f).Operation_EditTextFonts(1); }),
        HowTo(0, u"复制粘贴歌词", "",
              u"可以从网页或者Word等处复制粘贴歌词到本软件当中：\r\n\r\n"
              u"(1) 先复制。在网页或者Word等程序当中选中要复制的歌词，按Ctrl+C(或者选择右键菜单“复制”).\r\n\r\n"
              u"(2) 再粘贴。在本软件当中，(标准模式下)定位好光标按F8(或者双击音符)，弹出“添加歌词段落”对话框，"
              u"按F4(或者点击“处理歌词”按钮并选择相应的功能).\r\n\r\n"
              u"另：双击任一歌词，弹出“修改歌词段落”对话框，在其中按F9就可以复制本段歌词，然后可供粘贴。\r\n"),
        Ask(0, u"合并歌词段落",
            u"(标准模式下)按Ctrl+Shift+F8将会尝试合并(本曲范围内的)所有歌词段落.\r\n\r\n也可针对选区操作.\r\n\r\n"
            u"是否现在就调用？",
            "Operation_MergeAllLyricVerses", [](F& f, A&) { Ed(f).Operation_MergeAllLyricVerses(); }),
        Cmd(0, u"锁定歌词", "Alt+F8", "Operation_SelectLyricLockMode_WithDialog",
            [](F& f, A&) { Ed(f).Operation_SelectLyricLockMode_WithDialog(); }),
        Cmd(0, u"分解歌词", "", "Operation_BreakLyricVerse_SelectionOrCaret",
            [](F& f, A&) { Ed(f).Operation_BreakLyricVerse_SelectionOrCaret(); }),
        Cmd(0, u"逐个小节分解歌词", "Shift+Alt+F8", "Operation_BreakLyricVerseEveryMeasure_SelectionOrCaret",
            [](F& f, A&) { Ed(f).Operation_BreakLyricVerseEveryMeasure_SelectionOrCaret(); }),
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样打歌谱。\r\n"),
    };
    return rows;
}

// Everything that puts text into the score: standard text, special text, text boxes, and marks
// such as meters, key changes and bar numbers. Text boxes have only explanations here, because
// they are added in page mode and not from this menu's modes.
const TNvx4DropdownTable& TextMenu()
{
    // Special text shows Alt+F5 here, while the extend mode's text menu shows F5 for the same
    // operation; in this menu F5 belongs to standard text. The labels follow the mode and should
    // not be made equal. The meter row shares its function with the meters menu, so both open the
    // same dialog.
    static const TNvx4DropdownTable rows{
        Cmd(0, u"添加标准文字…", "F5", "Operation_InsertText_WithDialog",
            [](F& f, A&) { Ed(f).Operation_InsertText_WithDialog(); }),
        HowTo(0, u"修改或者删除标准文字", "",
              u"(1) 鼠标双击标准文字即可进行修改.\r\n"
              u"(2) 或者,按下Shift+F5将会修改光标左侧的标准文字.\r\n"
              u"(3) 按Backspace键(或者Delete键)即可删除光标左侧(或者右侧)的标准文字.\r\n"),
        Cmd(0, u"添加特殊文字…", "Alt+F5", "Operation_AddAttachText_CaretOrHighlight_WithDialog",
            [](F& f, A&) { Ed(f).Operation_AddAttachText_CaretOrHighlight_WithDialog(); }),
        Cmd(0, u"简易添加特殊文字…", "Ctrl+T", "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(0)",
            [](F& f, A&) { Ed(f).Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(0); }),
        HowTo(0, u"移动修改删除特殊文字", "",
              u"(1) 扩展模式下，可以鼠标拖动拖动特殊文字的位置.\r\n"
              u"(2) (标准模式或者扩展模式下)鼠标双击特殊文字即可进行修改(其中有个删除按钮).\r\n"
              u"(3) 扩展模式下，点击高亮特殊文字之后，按Delete键即可删除.\r\n"),
        HowTo(0, u"添加文本框", "",
              u"请在页面模式下按“文本框”按钮或者按F5键添加文本框.\r\n\r\n"
              u"文本框允许多行，可自动折行，可设定字体和颜色.\r\n"),
        HowTo(0, u"移动修改删除文本框", "",
              u"(1) 页面模式下，可以鼠标拖动拖动文本框的位置.\r\n"
              u"(2) (标准模式或者页面模式下)鼠标双击文本框即可进行修改(其中有个删除按钮).\r\n"
              u"(3) 页面模式下，点击高亮文本框之后，按Delete键即可删除.\r\n"),
        Cmd(0, u"添加拍号…", "Ctrl+M", "Operation_InsertMeter_WithDialog", InsertMeterWithDialog),
        Cmd(0, u"添加转调标记…", "Ctrl+K", "Operation_AddKeyChange_CaretOrHighlight_WithDialog",
            [](F& f, A&) { Ed(f).Operation_AddKeyChange_CaretOrHighlight_WithDialog(); }),
        Pending(0, u"添加速度表情…", "Ctrl+J", "Operation_AddTempoChange_CaretOrHighlight_WithDialog"),
        Cmd(0, u"添加播放记号…", "Ctrl+Shift+T", "Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple",
            [](F& f, A&) { Ed(f).Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple(); }),
        Cmd(0, u"添加小节序号-批量…", "Ctrl+B", "Operation_AddBarNumber_Selection_WithDialog",
            [](F& f, A&) { Ed(f).Operation_AddBarNumber_Selection_WithDialog(); }),
        Cmd(0, u"添加小节序号-单独", "Ctrl+Shift+B", "Operation_AddBarNumber_Caret",
            [](F& f, A&) { Ed(f).Operation_AddBarNumber_Caret(); }),
        AskShared(0, u"设置文字字体", u"此功能位于菜单“编辑-->设置文本字体…”当中. 是否现在就调用？",
                  "Operation_EditTextFonts(0)", "mnuEditTextFonts"),
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样谱字混排。\r\n"),
    };
    return rows;
}

// Almost all of it is explanation: temporary parts are made by dragging a selection with Alt, and
// changed by double-clicks with different modifier keys.
const TNvx4DropdownTable& AttachBranchMenu()
{
    // The row with ABC code passes true to Operation_AddAttachBranch_Normal and carries no key
    // label, as no shortcut is named for it. The explanations about spacing treat two cases, with
    // and without alignment to the main part, because in the aligned case the inner spacing
    // follows the main part and cannot be set on its own.
    static const TNvx4DropdownTable rows{
        HowTo(0, u"拖动选区为临时声部", "",
              u"标准模式，按住Alt键可以拖动选区变成临时声部。\r\n\r\n"
              u"具体方法(均在标准模式下操作)：\r\n"
              u"(1) 在文档某处(通常在文档末尾)打出临时声部所需的旋律音符.\r\n"
              u"(2) 鼠标抹黑这些音符(形成选区).\r\n"
              u"(3) 按住Alt键的同时，在选区内部按下鼠标左键并拖动选区.\r\n"
              u"(4) 拖动到合适位置后，松开Alt键和鼠标.\r\n"),
        Pending(0, u"转换选区为临时声部", "Alt+F11", "Operation_ConvertSelectionToAttachBranch"),
        Pending(0, u"粘贴为临时声部", "Ctrl+F11", "Operation_PasteAsAttachBranch"),
        Pending(0, u"添加临时声部(在线编辑)…", "Ctrl+Shift+F11", "Operation_AddAttachBranch_WithinSymbolEdit"),
        Cmd(0, u"添加临时声部(ABC代码)…", "", "Operation_AddAttachBranch_Normal(true)",
            [](F& f, A&) { Ed(f).Operation_AddAttachBranch_Normal(true); }),
        HowTo(0, u"移动修改删除临时声部", "",
              u"欲移动修改删除临时声部，可进行如下操作：\r\n"
              u"(1) 标准模式或者扩展模式下，双击临时声部. 进入普通编辑模式.\r\n"
              u"(2) 标准模式下，按下Shift再双击临时声部. 此时进入在线编辑模式. \r\n"
              u"(3) 扩展模式下，鼠标可以拖动临时声部. 或者点击高亮之后使用上下左右方向键调整位置.\r\n"
              u"(4) 双击临时声部，在对话框当中点击“删除”按钮即可删除临时声部.\r\n"
              u"(5) 在扩展模式下，点击高亮临时声部，按Delete键也可删除临时声部.\r\n"
              u"----------------\r\n\r\n"
              u" 注意：添加临时声部之前，注意光标位置(必须位于光标的右侧，并且尽量和临时声部靠近).\r\n"),
        HowTo(0, u"调整内部音符间距", "",
              u"要想调整临时声部内部音符的间距：\r\n\r\n"
              u"(1) 没有“自动对齐主声部”的情况下：\r\n"
              u"  (a)按Shift双击临时声部，进入“在线编辑”状态，在其中可以方便的调整音符间距.\r\n\r\n"
              u"(2) “自动对齐主声部”的情况下：\r\n"
              u"  (a)此时临时声部的水平位置将不可调整，并且，其内部的音符间距也不可调整.\r\n"
              u"  (b)如果调整主声部的音符间距，那么临时声部的音符间距也将自动跟随改变.\r\n"
              u"  (c)所以，如果临时声部的内部音符过于紧密甚至重叠，那么可以通过拉开相应主声部音符间距的办法来解决.\r\n"),
        HowTo(0, u"整体调整临时声部音高", "",
              u"扩展模式下，点击高亮临时声部，右键菜单\"高亮的临时声部\"，可以将临时声部整体升降8度或者3度.\r\n"),
        HowTo(0, u"转换为第二段临时旋律", "",
              u"扩展模式下，点击高亮临时声部，按Ctrl+Y (也可右键菜单\"高亮的临时声部-->转换为第二段临时旋律\".\r\n"),
        HowTo(0, u"切换自动对齐属性", "",
              u"切换临时声部的\"自动对齐主声部\"属性:\r\n\r\n"
              u"方法1: (标准模式或者扩展模式)按住Ctrl双击临时声部.\r\n"
              u"方法2: (标准模式或者扩展模式)双击临时声部，勾选“自动对齐主声部.”\r\n"),
        HowTo(0, u"切换音符风格", "",
              u"切换临时声部的\"音符风格\"属性:\r\n\r\n"
              u"方法1: (标准模式或者扩展模式)按住Alt双击临时声部.\r\n"
              u"方法2: (标准模式或者扩展模式)双击临时声部，选择“音符风格”\r\n"),
        HowTo(0, u"检查纠错", "",
              u"对临时声部进行检查纠错：\r\n\r\n"
              u"方法1: (标准模式或者扩展模式)按住Ctrl和Alt再双击临时声部.\r\n"
              u"方法2: 扩展模式，点击临时声部，按Ctrl+D.\r\n"),
        HowTo(0, u"复制内容", "",
              u"将临时声部的内容复制到内部剪贴板:\r\n\r\n"
              u"方法1：按主Ctrl和Shift双击临时声部，然后就可以在标准模式下进行粘贴操作了.\r\n"),
        Pending(0, u"选区声部一变二", "", "Operation_System_ConvertSelectionToTwoBranches"),
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样使用临时声部。\r\n"),
    };
    return rows;
}

// A "-->" row of the multiple-parts menu: its call by tag and the keys held.
void RunBraceRow(F& f, A& a)
{
    // The tag and the modifier keys are turned into one record of flags first, so that the rule
    // which row does what stays in the table BraceCallRows and this function only passes it on.
    const TrecNvx4BraceMenuCall c = f.DropdownMenu_Brace_CallOfItem(a);
    // A conditional expression of two member pointers compiles only if both editor methods have
    // the same signature; a parameter added to one must be added to the other. Nine bool arguments
    // follow in the call, so two swapped ones would compile unnoticed: the order is indent, brace,
    // part names, alignment, message before, message after, undo, keep old brace, hide brace.
    auto run = c.bVariant2 ? &Editor::Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2
                           : &Editor::Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines;
    (f.GetEditor()->*run)(c.bProcessIndent, c.bProcessBrace, c.bProcessPartName, c.bProcessAlignLines,
                          c.bShowMessageBeforeOperation, c.bShowMessageAfterOperation, c.bAddUndoItem,
                          c.bNotRemoveBraceBeforeAdding, c.bHideBrace, nullptr);
}

// Commands for lines that belong together as parts of one system: first the combined "-->" rows,
// then reformatting, then single steps on the selected lines, and a last submenu for taking scores
// apart and joining them. An ampersand in a caption marks the next character as the row's access
// key, so a new row needs a letter not yet in use.
const TNvx4DropdownTable& BraceMenu()
{
    // The seven "-->" rows carry their row of the call table as their tag.
    static const TNvx4DropdownTable rows{
        Cmd(0, u"-->(&1) 对齐节拍", "", "Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2", RunBraceRow, 0),
        Cmd(0, u"-->(&2) +连谱号", "", "Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines", RunBraceRow, 1),
        Cmd(0, u"-->(&3) +声部名称", "", "Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines", RunBraceRow, 2),
        Cmd(0, u"-->(&4) 缩进+连谱号", "",
                "Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines", RunBraceRow, 3),
        Cmd(0, u"-->(&5) 缩进+连谱号+声部名称", "",
                "Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines", RunBraceRow, 4),
        Cmd(0, u"-->(&6) 缩进+连谱号+对齐节拍", "Alt+F7",
                "Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2", RunBraceRow, 5),
        Cmd(0, u"-->(&7) 缩进+连谱号+声部名称+对齐节拍", "Ctrl+Alt+F7",
                "Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2", RunBraceRow, 6),
        Cmd(0, u"常规处理…", "Ctrl+D", "Operation_ReformatSystemLine_Multi_FromSeletion_WithDialog",
            [](F& f, A&) { f.GetEditor()->Operation_ReformatSystemLine_Multi_FromSeletion_WithDialog(); }),
        Cmd(0, u"简易处理", "Ctrl+Shift+D", "Operation_ReformatSystemLine_Selection(false, false, true, true)",
            [](F& f, A&) { f.GetEditor()->Operation_ReformatSystemLine_Selection(false, false, true, true); }),
        Heading(0, u"将选区行作为多声部处理："),
        Cmd(0, u"(&A) 还原成单声部", "Shift+Alt+F7", "Operation_System_RestoreToSinglePart_SelectedLines_NewMethod(true, true)",
            [](F& f, A&) { f.GetEditor()->Operation_System_RestoreToSinglePart_SelectedLines_NewMethod(true, true); }),
        Shared(0, u"(&D) 压缩到单行", "", "Operation_MakeIntoSingleLine_Selection(true, true)",
               "mnuPopLayout_MakeIntoSingleLine"),
        Pending(0, u"(&E) 声部一变二", "", "Operation_System_ConvertSelectionToTwoBranches"),
        Cmd(0, u"(&F) 行间多声部…", "", "Operation_LineMiddleMultiParts_WithDialog",
            [](F& f, A&) { f.GetEditor()->Operation_LineMiddleMultiParts_WithDialog(); }),
        Pending(0, u"(&H) 压缩行距", "", "Operation_System_UpdateLineGap_SelectedLines_New"),
        Pending(0, u"(&I) 修正连谱号位置和长短", "", "Operation_System_Brace_UpdateLengthAndPos_SelectedLines"),
        Pending(0, u"(&J) 添加贯通小节线", "", "Operation_System_Brace_AddSolidLineToBarline_SelectedLines(false)", 0),
        Pending(0, u"(&K) 添加贯通小节线-仅行末", "", "Operation_System_Brace_AddSolidLineToBarline_SelectedLines(true)", 1),
        Pending(0, u"(&L)添加局部贯通小节线", "", "Operation_AddSolidlinesFromSelectedLines(true, true)"),
        Pending(0, u"(&M) 添加反复圆点", "", "Operation_System_Brace_AddRepeatDots_SelectedLines"),
        Pending(0, u"(&N) 删除贯通小节线和圆点", "",
                "Operation_System_Brace_RemoveSolidLineAndRepeatDots_SelectedLines(true, true)"),
        Pending(0, u"(&O) 添加出头线-1个声部", "", "Operation_System_Brace_AddOrRemoveExtraLine_SelectedLines(1)", 1),
        Pending(0, u"(&P) 添加出头线-2个声部", "", "Operation_System_Brace_AddOrRemoveExtraLine_SelectedLines(2)", 2),
        Pending(0, u"(&Q) 删除出头线", "", "Operation_System_Brace_AddOrRemoveExtraLine_SelectedLines(0)", 0),
        Ask(0, u"修改声部名称列表",
            u"在扩展模式下，点击高亮某个声部名称，按上下翻页键即可调整声部名称, 也可双击修改.\r\n\r\n"
            u"如果想修改后续新添加的声部名称列表，请在菜单“工具-->选项-->多声部”当中进行设置. 是否现在就调用？\r\n",
            "Operation_EditApplicationOptions(4)", [](F& f, A&) { f.Operation_EditApplicationOptions(4); }),
        Ask(0, u"修改连谱号的类型",
            u"(在标准模式或者扩展模式下)双击某个连谱号即可修改这个连谱号的类型(直括号/花括号/带有直线的花括号).\r\n\r\n"
            u"如果想修改后续新添加的连谱号的默认类型，请在菜单“工具-->选项-->多声部”当中进行设置. 是否现在就调用？\r\n",
            "Operation_EditApplicationOptions(4)", [](F& f, A&) { f.Operation_EditApplicationOptions(4); }),
        Sub(0, u"其他"),
        Shared(1, u"提取分谱…", "", "Operation_ExtractParts_Method2", "mnuExtractParts"),
        Cmd(1, u"分谱合成总谱…", "", "Operation_ParagraphsToSystems_WithDialog(true)",
            [](F& f, A&) { f.GetEditor()->Operation_ParagraphsToSystems_WithDialog(true); }),
        Pending(1, u"总谱分解成分谱", "", "Operation_SystemsToParagraphs"),
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样打合唱谱。\r\n"),
    };
    // The digits in the captions are one higher than the tags: (&4) 缩进+连谱号 has tag 3 and so reads
    // BraceCallRows[3], which sets indent and brace. The _2 in the operation texts of tags 0, 5
    // and 6 has to agree with bVariant2 there, but it is only text: the method really called is
    // chosen by the table.
    return rows;
}

// The segno button's drop-down and the f button's: the marks as tags, for
// the handler the extend toolbar's mark buttons share.
const TNvx4DropdownTable& ArticulationsMenu()
{
    // Where a mark combines two endings, the caption has a dot that the tag's name lacks: DS1.2
    // goes with agitoRepeat_DS12. The key labels are empty because no shortcut is named for these
    // marks.
    static const TNvx4DropdownTable rows = RowsOfOneCommand("Operation_AddAttachOften_Highlight", nullptr, {
        {u"DS1", "", agitoRepeat_DS1}, {u"DS2", "", agitoRepeat_DS2}, {u"DS3", "", agitoRepeat_DS3},
        {u"DS1.2", "", agitoRepeat_DS12}, {u"DS1.3", "", agitoRepeat_DS13}, {u"DS2.3", "", agitoRepeat_DS23},
        {u"Segno1", "", agitoRepeat_Segno1}, {u"Segno2", "", agitoRepeat_Segno2},
        {u"Segno3", "", agitoRepeat_Segno3}, {u"Segno1.2", "", agitoRepeat_Segno12},
        {u"Segno1.3", "", agitoRepeat_Segno13}, {u"Segno2.3", "", agitoRepeat_Segno23}});
    return rows;
}

// The dynamics use the same operation as the segno marks and the same kind of tag, told apart only
// by the value.
const TNvx4DropdownTable& ForceMenu()
{
    // Only ppp, pp, ff and fff are listed. A further mark needs one more line with its caption and
    // its agitoForce_ value and nothing else.
    static const TNvx4DropdownTable rows = RowsOfOneCommand("Operation_AddAttachOften_Highlight", nullptr, {
        {u"ppp", "", agitoForce_ppp}, {u"pp", "", agitoForce_pp}, {u"ff", "", agitoForce_ff},
        {u"fff", "", agitoForce_fff}});
    return rows;
}

// The extend mode's arcs, all starting from the highlighted symbol, whereas ArcAndFangZiMenu works
// from the caret or the selection. Hence the operations named here end in Highlight or Forward
// from the highlight, though the shortcuts shown are the same.
const TNvx4DropdownTable& AttachArcMenu()
{
    // The standard arc goes through StandardArcFromHighlight and not straight to the editor, so
    // that a click without a suitable highlight ends in a message instead of the operation.
    static const TNvx4DropdownTable rows{
        Cmd(0, u"标准弧线", "F4", "Operation_AddOrExtendArc_From_Highlight_Forward", StandardArcFromHighlight),
        Pending(0, u"特殊弧线-完整", "Ctrl+Alt+F4", "Operation_AddAttachArc_Highlight(lscsFull)", lscsFull),
        Pending(0, u"特殊弧线-左半边", "Alt+F4", "Operation_AddAttachArc_Highlight(lscsLeft)", lscsLeft),
        Pending(0, u"特殊弧线-右半边", "Shift+Alt+F4", "Operation_AddAttachArc_Highlight(lscsRight)", lscsRight),
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样打歌谱。\r\n"),
    };
    return rows;
}

// Lines drawn over a stretch of music, from the special 房子 to wave, dashed and plain lines.
const TNvx4DropdownTable& AttachFangZiMenu()
{
    // The tags belong to two enums. The first three rows give the shape, whole, left or right
    // half; the next four give the type of line, and their shape is whole throughout, as the
    // operation text shows. A tag alone does not tell which is meant: it has to be read together
    // with the row's operation.
    static const TNvx4DropdownTable rows{
        Pending(0, u"特殊房子-完整", "", "Operation_AddAttachFangZi_New_FromHighlight_Auto(lscsFull, true)", lscsFull),
        Pending(0, u"特殊房子-左半边", "Alt+F6", "Operation_AddAttachFangZi_New_FromHighlight_Auto(lscsLeft, true)",
                lscsLeft),
        Pending(0, u"特殊房子-右半边", "Shift+Alt+F6",
                "Operation_AddAttachFangZi_New_FromHighlight_Auto(lscsRight, true)", lscsRight),
        Pending(0, u"无定次反复", "", "Operation_AddAttachFangZi_Highlight(afztRepeatNoCount, lscsFull)",
                afztRepeatNoCount),
        Pending(0, u"波浪线", "", "Operation_AddAttachFangZi_Highlight(afztWaveLine, lscsFull)", afztWaveLine),
        Pending(0, u"虚线", "", "Operation_AddAttachFangZi_Highlight(afztDashedLine, lscsFull)", afztDashedLine),
        Pending(0, u"直线", "", "Operation_AddAttachFangZi_Highlight(afztLine, lscsFull)", afztLine),
        Cmd(0, u"更多的线条符号…", "Ctrl+L", "Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog",
            AddGeneralLine),
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样打歌谱。\r\n"),
    };
    return rows;
}

// The extend mode's menu for special text. It runs the same two editor operations as the matching
// rows of TextMenu, so a change to those lambdas should be made in both places.
const TNvx4DropdownTable& AttachTextMenu()
{
    // The explanations cover only what happens to a highlighted text: moving, sizing, turning,
    // deleting and copying. They describe keys handled elsewhere, so a changed key has to be
    // corrected in this text by hand; nothing ties the two together.
    static const TNvx4DropdownTable rows{
        Cmd(0, u"添加…", "F5", "Operation_AddAttachText_CaretOrHighlight_WithDialog",
            [](F& f, A&) { Ed(f).Operation_AddAttachText_CaretOrHighlight_WithDialog(); }),
        Cmd(0, u"简易添加…", "Ctrl+T", "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(0)",
            [](F& f, A&) { Ed(f).Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(0); }),
        HowTo(0, u"修改删除", "",
              u"以下操作均在扩展模式下进行：\r\n------------------------------\r\n\r\n"
              u"(1) 可以用鼠标拖动特殊文字的位置.\r\n\r\n"
              u"(2) 如果鼠标拖动的是线条符号(比如波浪线、长休止、特殊房子、特殊弧线等), "
              u"那么拖动其两端将改变其长度，拖动其中间部位将移动位置.\r\n\r\n"
              u"(3) 点击高亮某个特殊文字之后，可以使用如下快捷键：上下左右方向键来调整其位置(如果同时按下Shift则是粗调).\r\n"
              u"    a) 上下左右方向键调整其位置(如果同时按下Shift则是粗调).\r\n"
              u"    b) Alt+上下方向键调整其大小.(如果同时按下Shift则是粗调).\r\n"
              u"    c) Alt+左右方向键调整旋转角度(如果同时按下Shift则是旋转90度).\r\n"
              u"    d) Delete键删除.\r\n\r\n"
              u"(4) 双击特殊文字，将会弹出“修改特殊文字”对话框，可以进行详细的编辑修改(注意其中有个“删除”按钮).\r\n"),
        HowTo(0, u"复制粘贴", "",
              u"以下操作均在扩展模式下进行：\r\n------------------------------\r\n"
              u"(1) 点击高亮某个特殊文字，按Ctrl+C(或者鼠标右键菜单当中的“复制”)，再点击高亮某个音符(或者小节线)，"
              u"按Ctrl+V(或者鼠标右键菜单当中的“粘贴”), 就完成了粘贴.\r\n\r\n"
              u"(2) 按下Ctrl再鼠标拖动某个特殊文字到某个音符(或者小节线)上面，松开鼠标，就完成了复制粘贴.\r\n"),
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样打器乐谱，以及：怎样谱字混排。\r\n"),
    };
    return rows;
}

// The extend mode's menu for extended symbols, with the general line dialog, the symbol favourites
// and the continuous-paste switch added.
const TNvx4DropdownTable& AttachExtendMenu()
{
    // The continuous-paste row is written out with braces because it needs a command and
    // mrfCheckable together: Cmd sets no flags and Radio has no command. The favourites row shows
    // that the operation field is descriptive text, as it holds a phrase there and the work is
    // done by the menu item mnuSymbolFavorites.
    static const TNvx4DropdownTable rows{
        Cmd(0, u"添加…", "F7", "Operation_AddAttachExtend_CaretOrHighlight_WithDialog",
            [](F& f, A&) { f.GetEditor()->Operation_AddAttachExtend_CaretOrHighlight_WithDialog(); }),
        Cmd(0, u"简易添加…", "Ctrl+Q", "Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(8)",
            [](F& f, A&) { f.GetEditor()->Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(8); }),
        Cmd(0, u"通用线条…", "Ctrl+L", "Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog",
            AddGeneralLine),
        HowTo(0, u"修改删除", "",
              u"以下操作均在扩展模式下进行：\r\n------------------------------\r\n\r\n"
              u"(1) 可以用鼠标拖动扩展符号的位置.\r\n\r\n"
              u"(2) 点击高亮某个扩展符号之后，可以使用如下快捷键：上下左右方向键来调整其位置(如果同时按下Shift则是粗调).\r\n"
              u"    a) 上下左右方向键调整其位置(如果同时按下Shift则是粗调).\r\n"
              u"    b) Alt+上下方向键调整其大小.\r\n"
              u"    c) Alt+左右方向键调整旋转角度(如果同时按下Shift则是粗调).\r\n"
              u"    d) Delete键删除.\r\n\r\n"
              u"(3) 双击扩展符号，将会弹出“修改扩展符号”对话框，可以进行详细的编辑修改(注意其中有个“删除”按钮).\r\n"),
        HowTo(0, u"复制粘贴", "",
              u"以下操作均在扩展模式下进行：\r\n------------------------------\r\n\r\n"
              u"(1) 点击高亮某个扩展符号，按Ctrl+C(或者鼠标右键菜单当中的“复制”)，再点击高亮某个音符(或者小节线)，"
              u"按Ctrl+V(或者鼠标右键菜单当中的“粘贴”), 就完成了粘贴.\r\n\r\n"
              u"(2) 按下Ctrl再鼠标拖动某个扩展符号到某个音符(或者小节线)上面，松开鼠标，就完成了复制粘贴.\r\n"),
        Shared(0, u"符号收藏夹", "Alt+G", "the command of 查看 > 符号收藏夹", "mnuSymbolFavorites"),
        // Its check mark is the continuous-paste mode, kept by the mode's owner.
        {0, drkCommand, u"连续粘贴模式", "Alt+R", "Operation_ContinuePastesMode_Toggle", ToggleContinuePastesMode, u"", u"",
         0, "", mrfCheckable},
        HowTo(0, u"相关说明", "", u"详见帮助菜单当中的图文教程：怎样打器乐谱。\r\n"),
    };
    return rows;
}

const TNvx4DropdownTable& HorzSpacingFavoriteMenu()
{
    static const TNvx4DropdownTable rows = [] {
        // Two lists, each with its own command, become one flat menu; the lambda lets them be
        // joined before the result is const. The seven horizontal presets come first with the
        // labels Ctrl+Alt+1 .. 7, the three vertical ones follow with 8, 9 and 0.
        TNvx4DropdownTable t = RowsOfOneCommand(
            "Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog", HorzSpacingPreset,
            {{u"间距 - 很紧", "Ctrl+Alt+1", hsfVeryNarrow}, {u"间距 - 稍紧", "Ctrl+Alt+2", hsfNarrow},
             {u"间距 - 标准", "Ctrl+Alt+3", hsfNormal}, {u"间距 - 稍松", "Ctrl+Alt+4", hsfWidely},
             {u"间距 - 很松", "Ctrl+Alt+5", hsfVeryWidely}, {u"间距 - 线性", "Ctrl+Alt+6", hsfLinear},
             {u"间距 - 等距", "Ctrl+Alt+7", hsfSameGap}});
        // Built separately because RowsOfOneCommand gives all its rows the same command, and these
        // tags must reach VertSpacingPreset and not HorzSpacingPreset.
        const TNvx4DropdownTable vert = RowsOfOneCommand(
            "Operation_EidtOptions_SetVertSpacingFavorites_NoDialog", VertSpacingPreset,
            {{u"行距 - 紧凑", "Ctrl+Alt+8", vsfNarrow}, {u"行距 - 标准", "Ctrl+Alt+9", vsfNormal},
             {u"行距 - 宽松", "Ctrl+Alt+0", vsfWidely}});
        // Appending at the end keeps the order of the key labels running through both groups;
        // inserting at the front would show the line gaps before the note spacing.
        t.insert(t.end(), vert.begin(), vert.end());
        return t;
    }();
    return rows;
}

// The gap the fourth rightline-gap button adjusts: the tag of the item
// carrying the check mark.
const TNvx4DropdownTable& AdjustRightlineSpacingMenu()
{
    // The tag is the gap's number less one: 增时线第4间隔 carries 3 and 增时线第8间隔 carries 7. Gaps one to
    // three are not offered here. Since the rows run nothing, the choice has an effect only when
    // the button reads the tag of the marked item.
    static const TNvx4DropdownTable rows{
        Radio(0, u"增时线第4间隔", 3), Radio(0, u"增时线第5间隔", 4), Radio(0, u"增时线第6间隔", 5),
        Radio(0, u"增时线第7间隔", 6), Radio(0, u"增时线第8间隔", 7),
    };
    return rows;
}

// The "-->" rows of the multiple-parts menu by tag; "Shift held" rows take
// the modifier keys of the click.
struct TBraceCallRow {
    // bVariant2 chooses the editor method ending in _2, and in the rows below it is set exactly
    // where bAlignLines is. The next four say which steps are carried out. bShiftHeldFlags only
    // allows the Shift key to have a meaning for the row; whether it was held is decided at the
    // click.
    bool bVariant2, bIndent, bBrace, bPartName, bAlignLines, bShiftHeldFlags;
};
// Indexed by the tags of the "-->" rows in BraceMenu, so the order of the two must match. Example:
// row 5 sets the variant, indent, brace and alignment but no part names, which is what its caption
// (&6) 缩进+连谱号+对齐节拍 says. More rows than BraceMenuCallCount do not compile, but fewer would leave
// the rest all false without an error.
constexpr TBraceCallRow BraceCallRows[BraceMenuCallCount] = {
    {true, false, false, false, true, false}, {false, false, true, false, false, true},
    {false, false, false, true, false, false}, {false, true, true, false, false, false},
    {false, true, true, true, false, false},  {true, true, true, false, true, false},
    {true, true, true, true, true, false},
};

} // namespace

// Gives the tables of all drop-down menus, each under the name it is known by. The first call also
// builds every table, since each menu function is run for its address; later calls return the same
// vector.
const std::vector<TrecNvx4DropdownDef>& DropdownMenu_Tables()
{
    // Only pointers are kept. They stay valid because each menu function returns a reference to
    // its static table; a function returning a table by value could not be entered here. A new
    // menu needs its function and one line in this list.
    static const std::vector<TrecNvx4DropdownDef> menus{
        {"DropdownMenu_TitleBlock", &TitleBlockMenu()},
        {"DropdownMenu_AdjustFontSize", &AdjustFontSizeMenu()},
        {"DropdownMenu_Meters", &MetersMenu()},
        {"DropdownMenu_Notes", &NotesMenu()},
        {"DropdownMenu_GraceAndChord", &GraceAndChordMenu()},
        {"DropdownMenu_ArcAndFangiZi", &ArcAndFangZiMenu()},
        {"DropdownMenu_Lyric", &LyricMenu()},
        {"DropdownMenu_Text", &TextMenu()},
        {"DropdownMenu_AttachBranch", &AttachBranchMenu()},
        {"DropdownMenu_Brace", &BraceMenu()},
        {"DropdownMenu_Articulations", &ArticulationsMenu()},
        {"DropdownMenu_Force", &ForceMenu()},
        {"DropdownMenu_AttachArc", &AttachArcMenu()},
        {"DropdownMenu_AttachFangZi", &AttachFangZiMenu()},
        {"DropdownMenu_AttachText", &AttachTextMenu()},
        {"DropdownMenu_AttachExtend", &AttachExtendMenu()},
        {"DropdownMenu_HorzSpacingFavorite", &HorzSpacingFavoriteMenu()},
        {"DropdownMenu_AdjustRightlineSpacing", &AdjustRightlineSpacingMenu()},
    };
    return menus;
}

// Turns a row's tag and the modifier keys of the click into the full set of flags for RunBraceRow.
// It uses nothing but its arguments and the constant table, so the same input gives the same call.
TrecNvx4BraceMenuCall BraceMenu_CallOfItem(int32_t ATag, TShiftState AShiftState)
{
    TrecNvx4BraceMenuCall call;
    // Guards the array access below. For a tag outside 0 .. 6 the record keeps its defaults except
    // for these three flags, so such a call asks for no messages and no undo item. For a valid tag
    // the three are not touched and keep the record's own defaults.
    if (ATag < 0 || ATag >= BraceMenuCallCount) {
        call.bShowMessageBeforeOperation = call.bShowMessageAfterOperation = call.bAddUndoItem = false;
        return call;
    }
    const TBraceCallRow& row = BraceCallRows[ATag];
    // Masking first means that other bits in the state do not matter, while Alt or Ctrl held as
    // well makes the test fail: Shift alone gives true, Ctrl+Shift leaves ssShift | ssCtrl and
    // gives false.
    const bool bOnlyShift = (AShiftState & (ssShift | ssAlt | ssCtrl)) == ssShift;
    call.bVariant2 = row.bVariant2;
    call.bProcessIndent = row.bIndent;
    call.bProcessBrace = row.bBrace;
    call.bProcessPartName = row.bPartName;
    call.bProcessAlignLines = row.bAlignLines;
    // Both flags change together, and only for tag 1, the row +连谱号, clicked with Shift alone: the
    // old braces are then kept and the new one is hidden. Tag 3 also adds a brace, but its
    // bShiftHeldFlags is false, so Shift makes no difference there.
    call.bNotRemoveBraceBeforeAdding = call.bHideBrace = row.bShiftHeldFlags && bOnlyShift;
    return call;
}

// Reads a meter from the caption of a menu item. It returns false for anything that is no meter
// and leaves both results untouched then, so the caller must look at the return value before using
// them.
bool MeterMenu_ParseCaption(const QString& ACaption, int32_t& ANumerator, int32_t& ADenominator)
{
    // An action's text can hold its shortcut after a tab: "12/8\tCtrl+7" is cut down to "12/8".
    // Without a tab the whole caption is taken.
    const QString caption = ACaption.section(u'\t', 0, 0).trimmed();
    // 散板 has no numbers to read and is given as 0 over 4. The numerator 0 is its mark, as none of
    // the other rows of the meters menu has it; a caption "0/4" would give the same pair.
    if (caption == QStringLiteral("散板")) {
        ANumerator = 0;
        ADenominator = 4;
        return true;
    }
    // "6/8" gives two parts, a caption without a slash one and "3/4/4" three. Only exactly two are
    // converted below; otherwise both success flags stay false and the last test refuses the
    // caption.
    const QStringList parts = caption.split(u'/');
    bool bNumerator = false;
    bool bDenominator = false;
    const int32_t numerator = parts.size() == 2 ? parts[0].toInt(&bNumerator) : 0;
    const int32_t denominator = parts.size() == 2 ? parts[1].toInt(&bDenominator) : 0;
    // Refuses text that is not a number, a number too large for an int, negative values and a
    // denominator of 0, so a caller may divide by the denominator. A numerator of 0 is let
    // through.
    if (!bNumerator || !bDenominator || numerator < 0 || denominator <= 0)
        return false;
    // Written only now that every test has passed, so a refused caption never leaves one new and
    // one old value behind.
    ANumerator = numerator;
    ADenominator = denominator;
    return true;
}
