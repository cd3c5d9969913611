// The rows of the menu bar's five menus and of the five context menus.
// A row without a command (Pending) stands for an operation that is not
// built yet; it is created disabled.

#include "frmNvx4Main.MenuTables.h"

#include "Nvx4.DialogProvider.h"
#include "Nvx4.ShellServices.h"
#include "frmNvx4Main.h"

#include <QAction>
#include <QGuiApplication>

namespace {

using F = TFormNvx4Main;
using A = QAction;

// Makes a row that runs ACommand. ALevel is the nesting depth: a row of level 1 belongs to the
// nearest submenu row of level 0 above it. AOperation is a text that describes the operation and
// is not what runs; a change of the command does not change it. ATag is the number some commands
// read back through the action's data. A row with flags has to spell out its tag as well, 0 when
// the command reads none.
TrecNvx4MenuRow Item(uint8_t ALevel, const char* AName, const char16_t* ACaption, const char* AKey,
                     const char* AOperation, TNvx4MenuCommand ACommand, int32_t ATag = 0, uint8_t AFlags = 0)
{
    // The values fill the row's members by position. A member added in the middle of
    // TrecNvx4MenuRow would shift them here and in Pending, Sub, Sep and Heading, so the five
    // builders have to change together.
    return {ALevel, mrkItem, AName, ACaption, AKey, AOperation, ACommand, ATag, AFlags};
}

// Takes the same arguments as Item without the command, so the caption, key and place in the menu
// are settled beforehand. Once the operation exists, the row becomes an Item with the command put
// in after AOperation; name, level and key can stay.
TrecNvx4MenuRow Pending(uint8_t ALevel, const char* AName, const char16_t* ACaption, const char* AKey,
                        const char* AOperation, int32_t ATag = 0, uint8_t AFlags = 0)
{
    // The null command is what sets the row apart from an Item; the kind is mrkItem for both.
    return {ALevel, mrkItem, AName, ACaption, AKey, AOperation, nullptr, ATag, AFlags};
}

// Opens a submenu. The rows after it with a greater level lie inside, and the next row of its own
// or a smaller level closes it; there is no closing row. RecentFiles, HighlightedModeGroup and
// DemoSongs are followed at once by a row of their own level, so these tables give them no
// entries.
TrecNvx4MenuRow Sub(uint8_t ALevel, const char* AName, const char16_t* ACaption, uint8_t AFlags = 0)
{
    // Name and caption are all a submenu row needs: key and operation stay empty, the command null
    // and the tag 0.
    return {ALevel, mrkSubmenu, AName, ACaption, "", "", nullptr, 0, AFlags};
}

// Members left out of the braces take their default values. The level still counts: Sep(1) stays
// inside the open submenu, while Sep(0) ends it and parts two groups of the menu itself.
TrecNvx4MenuRow Sep(uint8_t ALevel) { return {ALevel, mrkSeparator}; }

// A caption within a menu that runs nothing, such as the "添加：" above the rows that begin with an
// arrow in the extend-mode menu.
TrecNvx4MenuRow Heading(uint8_t ALevel, const char16_t* ACaption)
{
    // The empty name is given outright because the caption comes after it in the record; the
    // members from the key on are left to their defaults.
    return {ALevel, mrkHeading, "", ACaption};
}

// 删除 of the menus: the deletion of the edit mode; nothing in layout mode,
// where only returns are deleted, by key.
void DeleteByEditMode(Editor& AEditor)
{
    // The mode is read when the command runs and not when the table is built, so the single 删除 row
    // of the edit menu follows each change of mode. The rows of the context menus share this
    // function and therefore also act by the mode in force.
    switch (AEditor.GetEditMode()) {
    case emStandard: AEditor.Operation_Delete_StandardMode(false); break;
    case emExtend: AEditor.Operation_Delete_ExtendMode(); break;
    case emPage: AEditor.Operation_Delete_PageMode(); break;
    default: break;
    }
}

// Appends the rows of ATail behind those of AHead. Levels carry on across the seam: a tail that
// began with level 1 would fall into the last submenu of the head, so the tails here begin with a
// row of level 0. AHead is taken by value, which lets a caller move a finished table in and spares
// the copy; ATail is copied.
TNvx4MenuTable Join(TNvx4MenuTable AHead, const TNvx4MenuTable& ATail)
{
    AHead.insert(AHead.end(), ATail.begin(), ATail.end());
    // A parameter taken by value is moved out on return, so the joined rows are not copied a
    // second time.
    return AHead;
}

// The mode is part of the function's type, so each mode gets a function of its own with the shape
// of a menu command, and the rows need no tag for it. The view menu uses all four modes, and the
// standard-mode menu uses emLayout for its way into layout mode.
template <TNvx4EditMode Mode>
void SetEditMode(F& f, A&)
{
    f.Operation_SetEditMode(Mode);
}

// A named function because rows of more than one menu run it: the standard-mode menu and the
// notes' submenu of the extend-mode menu. A change here reaches both. The same holds for the other
// named commands below that two menus share.
void AddLyricVerse(F& f, A&) { f.GetEditor()->Operation_AddLyricVerse_CaretOrHighlight_WithDialog(); }
// The verses of the highlighted lyric's line from its number on, moved by
// ATenths of a lyric line.
template <int ATenths>
void MoveLyricLines(F& f, A&)
{
    // Tenths are whole numbers because the amount is a template argument: -5 gives -0.5 and 1
    // gives 0.1 of a lyric line. The division must be by 10.0f; by the integer 10 each amount used
    // here would become 0. Negative amounts belong to the rows that move upward.
    f.GetEditor()->Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(ATenths / 10.0f);
}
// The tag is the number of the punctuation mark, 1 to 8 in the rows that add one; 0 is the row
// that deletes it. The rows' keys are the same digits, so key, tag and the number in the row's
// name have to be kept alike.
void AddBiaoDian(F& f, A& AItem) { f.GetEditor()->Operation_Lyric_AddBiaoDian_Highlight(AItem.data().toInt()); }
// A text of the ready-made picker opened at the page the row's tag names.
void AddPickedText(F& f, A& AItem)
{
    // The rows use four pages: 0 for the plain picker, 3 for chord names, 5 for framed text and 6
    // for circled notes. The tag is a position, so a change in the order of the picker's pages has
    // to be followed in the rows of both menus.
    f.GetEditor()->Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(AItem.data().toInt());
}
// Shared by the standard-mode and the extend-mode menu, where both rows also have the same key,
// Ctrl+Shift+T.
void AddPlayMark(F& f, A&) { f.GetEditor()->Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple(); }
// Shared by the two menus that offer general lines, both under Ctrl+L.
void AddGeneralLine(F& f, A&) { f.GetEditor()->Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog(); }
// A glyph of the extended-symbol picker opened at the page the row's tag names.
void AddPickedExtend(F& f, A& AItem)
{
    // Both rows that use this carry the tag 8. The number comes from the row and not from here, so
    // a row for another page needs a new tag and no new function.
    f.GetEditor()->Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(AItem.data().toInt());
}
// Opens the full dialog for extended symbols, whereas AddPickedExtend above opens the short
// picker. The two menus that run it give it different keys: Alt+F7 in standard mode and F7 in
// extend mode.
void AddAttachExtend(F& f, A&) { f.GetEditor()->Operation_AddAttachExtend_CaretOrHighlight_WithDialog(); }
void AddAttachBrace(F& f, A&) { f.GetEditor()->Operation_AddAttachBrace_CaretOrHighlight_WithDialog(); }

// The tag is the number of the flag itself and not the row's place in the submenu, where the grid
// stands first. The rows may therefore be put in another order without a change here.
void ToggleAuxInfoFlag(F& f, A& AItem) { f.Operation_ToggleAuxInfo(AItem.data().toInt()); }
// These rows all have the tag 0, so a number would not tell them apart. The action itself is
// handed over, and the handler has to find the preset from it; renaming such a row can therefore
// matter to the handler.
void HorzSpacingPreset(F& f, A& AItem) { f.mnuHorzSpacingFavoriteClick(AItem); }
// The same arrangement for the three line-spacing presets: tag 0 for all of them and the action as
// the one thing that differs.
void VertSpacingPreset(F& f, A& AItem) { f.mnuVertSpacingFavoriteClick(AItem); }

// ===========================================================================
// The menu bar
// ===========================================================================

const TNvx4MenuTable& FileMenu()
{
    // Built at the first call and kept until the program ends, so the address that MainMenu_Tables
    // takes of it stays valid. The levels show the submenus: Template at level 0 holds the four
    // rows of level 1 after it, and Export, again at level 0, closes it. Batch export and mp3/mp4
    // have no command; the other rows of level 1 do.
    static const TNvx4MenuTable rows{
        Item(0, "NewFile", u"新建…", "Ctrl+N", "Operation_NewFile", [](F& f, A&) { f.Operation_NewFile(); }),
        Item(0, "OpenFile", u"打开…", "Ctrl+O", "Operation_OpenFile", [](F& f, A&) { f.Operation_OpenFile(); }),
        Item(0, "SaveFile", u"保存", "Ctrl+S", "Operation_SaveFile", [](F& f, A&) { f.Operation_SaveFile(); }),
        Item(0, "SaveAs", u"另存为…", "Ctrl+Shift+S", "Operation_SaveAs", [](F& f, A&) {
            // Operation_SaveAs wants a place for its second result. The menu has nothing to do
            // afterwards, as the method itself reports a failed write, so both results are
            // dropped. The empty name makes it propose one from the open file or the title.
            bool bSaved = false;
            f.Operation_SaveAs(QString(), bSaved);
        }),
        Sep(0),
        Sub(0, "RecentFiles", u"最近打开的文件"),
        Item(0, "OpenFileFromClipboard", u"打开剪贴板当中的文件", "", "Operation_OpenFileFromClipboard",
             [](F& f, A&) { f.Operation_OpenFileFromClipboard(); }),
        Item(0, "ViewAutoSaveFiles", u"查看自动保存的文件…", "", "ViewAutoSaveFiles",
             [](F& f, A&) { f.ViewAutoSaveFiles(); }),
        Sep(0),
        Sub(0, "Template", u"模板"),
        Item(1, "NewFileFromTemplate", u"从模板新建…", "", "Operation_NewFileFromTemplate",
             [](F& f, A&) { f.Operation_NewFileFromTemplate(); }),
        Item(1, "ApplyTemplate", u"应用模板…", "", "Operation_ApplyTemplate",
             [](F& f, A&) { f.Operation_ApplyTemplate(); }),
        Item(1, "CleanupForMakeTemplate", u"清空全部内容", "", "Operation_Cleanup_ForMakeTemplate",
             [](F& f, A&) { f.Operation_Cleanup_ForMakeTemplate(); }),
        Item(1, "SaveAsTemplate", u"存为模板…", "", "Operation_SaveAsTemplate",
             [](F& f, A&) { f.Operation_SaveAsTemplate(); }),
        Sub(0, "Export", u"导出"),
        Item(1, "ExportImage", u"图像文件…", "Ctrl+Shift+F1", "Operation_ExportAllPagesToImageFile2",
             [](F& f, A&) { f.Operation_ExportAllPagesToImageFile2(); }),
        Item(1, "ExportPdf", u"PDF文件…", "Ctrl+Shift+F2", "Operation_ExportToPdf",
             [](F& f, A&) { f.Operation_ExportToPdf(); }),
        Item(1, "ExportWord", u"Word文档…", "Ctrl+Shift+F3", "Operation_ExportToWordDoc",
             [](F& f, A&) { f.Operation_ExportToWordDoc(); }),
        Pending(1, "MultiExports", u"批量导出…", "", "Operation_MultiExports"),
        Item(1, "ExportToClipboard", u"复制到剪贴板", "Ctrl+Shift+F5",
             "Operation_CopyCurrPageOrSelectionToWindowsClipboard",
             [](F& f, A&) { f.Operation_CopyCurrPageOrSelectionToWindowsClipboard(TrecNvx4RectAtPage()); }),
        // Describes recording while playing, which this program does not offer.
        Pending(1, "ExportMp3Mp4", u"mp3/mp4", "", "recording while playing"),
        Item(1, "ExportMidi", u"Midi文件…", "", "Operation_ExportToMidi", [](F& f, A&) { f.Operation_ExportToMidi(); }),
        Sub(0, "Import", u"导入"),
        Item(1, "ImportMidi", u"Midi文件…", "", "Operation_ImportFromMidiFile_WithDialog",
             [](F& f, A&) { f.Operation_ImportFromMidiFile_WithDialog(); }),
        Item(1, "OnlineOCR", u"在线图片识别…", "", "mnuOnlineOCRClick", [](F& f, A&) { f.mnuOnlineOCRClick(); }),
        Sep(0),
        Item(0, "Print", u"打印…", "", "Operation_Print", [](F& f, A&) { f.Operation_Print(); }),
        Item(0, "ShowDocInfo", u"统计…", "", "Operation_ShowDocInfo",
             [](F& f, A&) { f.GetEditor()->Operation_ShowDocInfo(); }),
        Sep(0),
        Item(0, "Exit", u"退出", "", "close", [](F& f, A&) { f.close(); }),
    };
    return rows;
}

// The ten hidden rows at the end are needed although nobody sees them: Ctrl+Alt+1 to 7 choose a
// note spacing and Ctrl+Alt+8, 9 and 0 a line spacing, and the keys hang on the rows. Removing a
// row removes its key. The row for 删除 has no key here, while the context menus give Del for it.
const TNvx4MenuTable& EditMenu()
{
    // Undo and redo go through the form, while the clipboard, the deletion and the settings
    // dialogs go straight to the editor. A row that needs more than the score, such as the
    // window's own state, belongs to the first kind.
    static const TNvx4MenuTable rows{
        Item(0, "Undo", u"撤消", "Ctrl+Z", "Operation_Undo", [](F& f, A&) { f.Operation_Undo(); }),
        Item(0, "Redo", u"恢复", "Ctrl+Shift+Z", "Operation_Redo", [](F& f, A&) { f.Operation_Redo(); }),
        Sep(0),
        Item(0, "Copy", u"复制", "Ctrl+C", "Operation_Clipboard_Copy",
             [](F& f, A&) { f.GetEditor()->Operation_Clipboard_Copy(); }),
        Item(0, "Cut", u"剪切", "Ctrl+X", "Operation_Clipboard_Cut",
             [](F& f, A&) { f.GetEditor()->Operation_Clipboard_Cut(); }),
        Item(0, "Paste", u"粘贴", "Ctrl+V", "Operation_Clipboard_Paste",
             [](F& f, A&) { f.GetEditor()->Operation_Clipboard_Paste(); }),
        Item(0, "Delete", u"删除", "",
             "Operation_Delete_StandardMode / _ExtendMode / _PageMode by edit mode, nothing in layout mode",
             [](F& f, A&) { DeleteByEditMode(*f.GetEditor()); }),
        Sep(0),
        Item(0, "SetupPaper", u"设置页面…", "", "Operation_SetupPaper",
             [](F& f, A&) { f.GetEditor()->Operation_SetupPaper(); }),
        Item(0, "EditTitleBlock", u"设置标题…", "F11", "Operation_EditTitleBlock",
             [](F& f, A&) { f.GetEditor()->Operation_EditTitleBlock(-1); }),
        Item(0, "EditTextFonts", u"设置文本字体…", "Ctrl+F5", "Operation_EditTextFonts(0)",
             [](F& f, A&) { f.GetEditor()->Operation_EditTextFonts(0); }),
        Item(0, "EditNoteFonts", u"设置音符字体…", "Ctrl+F6", "Operation_EditNoteFonts",
             [](F& f, A&) { f.GetEditor()->Operation_EditNoteFonts(); }),
        Item(0, "EditHorzSpacing", u"设置水平定位…", "Ctrl+F7", "Operation_EditOptions_HorzSpacing",
             [](F& f, A&) { f.GetEditor()->Operation_EditOptions_HorzSpacing(); }),
        Item(0, "EditVertSpacing", u"设置垂直定位…", "Ctrl+F8", "Operation_EditOptions_VertSpacing",
             [](F& f, A&) { f.GetEditor()->Operation_EditOptions_VertSpacing(); }),
        Sep(0),
        Item(0, "EditArcOptions", u"设置弧线…", "", "Operation_EditOptions_Arc",
             [](F& f, A&) { f.GetEditor()->Operation_EditOptions_Arc(); }),
        Item(0, "EditChordOptions", u"设置和弦…", "", "Operation_EditOptions_Chord",
             [](F& f, A&) { f.GetEditor()->Operation_EditOptions_Chord(); }),
        Item(0, "EditAccompOptions", u"设置伴奏…", "", "Operation_EditOptions_Accomp",
             [](F& f, A&) { f.GetEditor()->Operation_EditOptions_Accomp(); }),
        Item(0, "EditDrumPitchCharOptions", u"设置锣鼓经…", "", "Operation_EditOptions_DrumPitchChar",
             [](F& f, A&) { f.GetEditor()->Operation_EditOptions_DrumPitchChar(); }),
        Item(0, "EditLyricOptions", u"设置歌词…", "", "Operation_EditOptions_Lyric",
             [](F& f, A&) { f.GetEditor()->Operation_EditOptions_Lyric(); }),
        Item(0, "EditFitFactorOptions", u"设置撑满算法…", "", "Operation_EditOptions_FitFactor",
             [](F& f, A&) { f.GetEditor()->Operation_EditOptions_FitFactor(); }),
        Item(0, "EditSpecialMeterOptions", u"设置特殊拍子…", "", "Operation_EditOptions_SpecialMeter",
             [](F& f, A&) { f.GetEditor()->Operation_EditOptions_SpecialMeter(); }),
        // Hidden: they only carry the preset keys.
        Item(0, "HorzSpacingFavorite_VeryNarrow", u"间距-很紧", "Ctrl+Alt+1",
             "Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog", HorzSpacingPreset, 0, mrfHidden),
        Item(0, "HorzSpacingFavorite_Narrow", u"间距-稍紧", "Ctrl+Alt+2",
             "Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog", HorzSpacingPreset, 0, mrfHidden),
        Item(0, "HorzSpacingFavorite_Normal", u"间距-标准", "Ctrl+Alt+3",
             "Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog", HorzSpacingPreset, 0, mrfHidden),
        Item(0, "HorzSpacingFavorite_Widely", u"间距-稍松", "Ctrl+Alt+4",
             "Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog", HorzSpacingPreset, 0, mrfHidden),
        Item(0, "HorzSpacingFavorite_VeryWidely", u"间距-很松", "Ctrl+Alt+5",
             "Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog", HorzSpacingPreset, 0, mrfHidden),
        Item(0, "HorzSpacingFavorite_Linear", u"间距-线性", "Ctrl+Alt+6",
             "Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog", HorzSpacingPreset, 0, mrfHidden),
        Item(0, "HorzSpacingFavorite_SameGap", u"间距-等距", "Ctrl+Alt+7",
             "Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog", HorzSpacingPreset, 0, mrfHidden),
        Item(0, "VertSpacingFavorite_Narrow", u"行距-紧凑", "Ctrl+Alt+8",
             "Operation_EidtOptions_SetVertSpacingFavorites_NoDialog", VertSpacingPreset, 0, mrfHidden),
        Item(0, "VertSpacingFavorite_Normal", u"行距-标准", "Ctrl+Alt+9",
             "Operation_EidtOptions_SetVertSpacingFavorites_NoDialog", VertSpacingPreset, 0, mrfHidden),
        Item(0, "VertSpacingFavorite_Widely", u"行距-宽松", "Ctrl+Alt+0",
             "Operation_EidtOptions_SetVertSpacingFavorites_NoDialog", VertSpacingPreset, 0, mrfHidden),
    };
    return rows;
}

// Put together in steps, since the scales and the auxiliary marks come from loops: first the edit
// modes, then one row per scale, then one row per flag, then the fixed rest. The order of the
// steps is the order in the menu, and the rows of a loop must follow the submenu row they belong
// to.
const TNvx4MenuTable& ViewMenu()
{
    // The lambda is called on the spot, so the static table is filled once, at the first call, and
    // can still be const afterwards.
    static const TNvx4MenuTable rows = [] {
        // The braces end with the ViewScale submenu row, and the loop below fills it. A row of
        // level 0 added after it here would close the submenu, and the scales would land in the
        // wrong place.
        TNvx4MenuTable t{
            Sub(0, "EditMode", u"编辑模式"),
            Item(1, "EditMode_Standard", u"标准", "Ctrl+F1", "Operation_SetEditMode(emStandard)",
                 SetEditMode<emStandard>, 0, mrfCheckable),
            Item(1, "EditMode_Extend", u"扩展", "Ctrl+F2", "Operation_SetEditMode(emExtend)", SetEditMode<emExtend>, 0,
                 mrfCheckable),
            Item(1, "EditMode_Page", u"页面", "Ctrl+F3", "Operation_SetEditMode(emPage)", SetEditMode<emPage>, 0,
                 mrfCheckable),
            Item(1, "EditMode_Layout", u"排版", "Ctrl+F4", "Operation_SetEditMode(emLayout)", SetEditMode<emLayout>, 0,
                 mrfCheckable),
            Sub(0, "ViewScale", u"显示比例"),
        };
        // One command serves all the scales: the level is not captured but read from the action,
        // where the row's tag put it. Without a capture the lambda stays a plain function, as the
        // other commands are.
        const auto scale = [](F& f, A& AItem) {
            f.Operation_SetViewScaleLevel(static_cast<TNvx4ViewScaleLevel>(AItem.data().toInt()));
        };
        // Indexed by the scale level, as are the captions below. This needs vslPercent25 to be 0
        // and the levels to follow one another in the order of the seven names. A new level needs
        // an entry at the same place in both arrays. The rows keep the pointers, which is sound
        // because string literals last as long as the program.
        static const char* const names[] = {"ViewScale25",  "ViewScale50",  "ViewScale75", "ViewScale100",
                                            "ViewScale150", "ViewScale200", "ViewScale500"};
        static const char16_t* const captions[] = {u"25%", u"50%", u"75%", u"100%", u"150%", u"200%", u"500%"};
        // The number of the level serves three times: as the index of the name, as the index of
        // the caption and as the tag. Index 3 gives the row ViewScale100 with the caption "100%"
        // and the tag 3, which the command turns back into the level.
        for (int level = vslPercent25; level <= vslPercent500; ++level)
            t.push_back(Item(1, names[level], captions[level], "", "Operation_SetViewScaleLevel", scale, level,
                             mrfCheckable));
        // A row of level 0, so it closes the scales' submenu and opens the next one; the rows
        // pushed from here to the end of the flags' loop have level 1 and go into it.
        t.push_back(Sub(0, "ShowAuxInfo", u"辅助信息"));
        // Flips between the default marks and none, the same command and the same key F9 as the
        // first row of the score's context menus.
        t.push_back(Item(1, "ShowAuxInfoToggle", u"切换缺省/全无", "F9", "Operation_ToggleAuxInfoVisible_NoneOrDefault",
                         [](F& f, A&) { f.Operation_ToggleAuxInfoVisible_NoneOrDefault(); }));
        t.push_back(Item(1, "ShowAuxInfoAll", u"全部", "", "Operation_SetAuxInfoVisibleToAll",
                         [](F& f, A&) { f.Operation_SetAuxInfoVisibleToAll(); }));
        // Level 1 keeps this line inside the submenu, between the two commands for the marks as a
        // whole and the single flags.
        t.push_back(Sep(1));
        // Grid first, then the others in the order of the flags; the tag is the flag.
        static const int32_t order[] = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // Indexed by the flag and not by the place in the menu: the row shown first is flag 3, and
        // operations[3] is the text for the grid. The array and the order above have 13 entries
        // each, and the order names 0 to 12 once each. A new flag needs an entry in both, or its
        // row is missing or described wrongly.
        static const char* const operations[] = {
            "Operation_ToggleAuxInfo_ShowBarNumber",        "Operation_ToggleAuxInfo_ShowLineNumber",
            "Operation_ToggleAuxInfo_ShowPageNumber",       "Operation_ToggleAuxInfo_ShowGrid",
            "Operation_ToggleAuxInfo_ShowReturnSymbol",     "Operation_ToggleAuxInfo_ShowAttachmentsSymbol",
            "Operation_ToggleAuxInfo_ShowPageSymbol",       "Operation_ToggleAuxInfo_ShowLyricVerseStart",
            "Operation_ToggleAuxInfo_ShowAWCoefLockedMarker", "Operation_ToggleAuxInfo_ShowSymbolAttachIndicator",
            "Operation_ToggleAuxInfo_ShowPageMarginMarker", "Operation_ToggleAuxInfo_ShowRulesCheckLyricMarker",
            "Operation_ToggleAuxInfo_ShowHidedSymbol"};
        // Name, caption and description are all looked up by the flag, and the flag is also the
        // tag that ToggleAuxInfoFlag reads, so the order decides the place of a row and nothing
        // else. The first turn gives the grid with the tag 3. The three letters cut off the name
        // come back as the menu's prefix in MainMenu_Tables.
        for (int32_t flag : order) {
            // The flags' item names begin with "mnu" already.
            t.push_back(Item(1, AuxInfoFlags()[flag].MenuItem + 3, AuxInfoFlags()[flag].Caption, "",
                             operations[flag], ToggleAuxInfoFlag, flag, mrfCheckable));
        }
        // The rows that need no loop. Its first row has level 0 and so ends the submenu of the
        // flags. The operation panel asks the window whether it is visible and passes the
        // opposite, so the command does not depend on the mark at the row. The two favourites
        // share one service: false shows the drum pitches, true the symbols.
        const TNvx4MenuTable rest{
            Sub(0, "HighlightedModeGroup", u"多彩模式", mrfCheckable),
            Sep(0),
            Item(0, "OperationPanel", u"操作面板", "", "OperationPanel_SetVisible",
                 [](F& f, A&) { f.OperationPanel_SetVisible(!f.OperationPanel_IsVisible()); }, 0, mrfCheckable),
            Item(0, "StartWorkWindow", u"开始工作窗口", "", "ShowStartWorkWindow",
                 [](F& f, A&) { f.ShowStartWorkWindow(); }),
            Item(0, "FloatTool", u"浮动工具窗口", "F12", "Operation_ToggleFloatTool",
                 [](F& f, A&) { f.ToggleFloatTool(); }, 0, mrfCheckable),
            Item(0, "DrumPitchFavorites", u"锣鼓经收藏夹", "Ctrl+G", "the floating tool's drum-pitch favourites",
                 [](F&, A&) { ShellServices().FloatTool_ShowFavoritesPanel(false); }),
            Item(0, "SymbolFavorites", u"符号收藏夹", "Alt+G", "the floating tool's symbol favourites",
                 [](F&, A&) { ShellServices().FloatTool_ShowFavoritesPanel(true); }),
            Sep(0),
            Item(0, "HideToolBar", u"隐藏工具栏", "", "ShowAllToolBar(false)", [](F& f, A&) { f.ShowAllToolBar(false); }),
            Item(0, "ShowToolBar", u"恢复工具栏", "", "ShowAllToolBar(true)", [](F& f, A&) { f.ShowAllToolBar(true); }),
            Pending(0, "EnlargePageHeight", u"转换成单页", "", "EnlargePageHeightBecomeOnePage"),
            Item(0, "ResizeTo16_9", u"调窄成16：9", "", "ResizeTo16_9", [](F& f, A&) { f.ResizeTo16_9(); }),
            Item(0, "HideToolBarAndResizeTo16_9", u"隐藏工具栏并且16:9", "", "HideToolBarAndResizeTo16_9",
                 [](F& f, A&) { f.HideToolBarAndResizeTo16_9(); }),
        };
        // The table is moved into Join because it is not needed again; the rest is copied behind
        // it.
        return Join(std::move(t), rest);
    }();
    return rows;
}

// The rows of the notation submenu, at level 1, all work through the editor. Many rows open
// windows through the dialog provider; the two checks of sound and recording hand it the form's
// diagnostic actions. ToggleToolWindow tells its windows apart by number: 1 is the accordion tool
// and 0 the ocarina tool. SpeedEntry and Osk are complete rows with a command that are kept hidden
// and, unlike the spacing presets, have no key.
const TNvx4MenuTable& ToolsMenu()
{
    // A command gets the form and the action, which is enough for most rows. Where it needs
    // neither, as for the character map or the font size dialog, the parameters stay unnamed; they
    // cannot be left out, since all commands have the same shape.
    static const TNvx4MenuTable rows{
        Item(0, "ApplicationOptions", u"选项…", "Alt+F12", "Operation_EditApplicationOptions(0)",
             [](F& f, A&) { f.Operation_EditApplicationOptions(0); }),
        // A checkable item has flipped its mark when its command runs: the
        // mark now is the negation of the one the user saw.
        Item(0, "StayOnTop", u"窗口总在最前", "", "SetStayOnTop",
             [](F& f, A& AItem) { f.SetStayOnTop(AItem.isChecked()); }, 0, mrfCheckable),
        Item(0, "SetFileAssociate", u"设定文件关联", "", "SetNvxabcFileAssociate",
             [](F& f, A&) { f.SetNvxabcFileAssociate(); }),
        Sep(0),
        Item(0, "HealthCheckup", u"健康体检", "Shift+F12", "Operation_HealthCheckup",
             [](F& f, A&) { f.Operation_HealthCheckup(); }),
        Item(0, "CheckMidiOutDevice", u"检查播放无声问题…", "", "CheckMidiOutDevice",
             [](F& f, A&) { GetDialogProvider().ShowFormCheckMidiOutDevice(f.GetDiagnosticActions()); }),
        Item(0, "CheckRecording", u"检查录音录屏问题…", "", "the recording-check window",
             [](F& f, A&) { GetDialogProvider().ShowFormCheckMp3Mp4(f.GetDiagnosticActions()); }),
        Item(0, "VirtualKeyboard", u"虚拟键盘", "Alt+J", "Operation_ShowVirtualKB",
             [](F& f, A&) { f.Operation_ShowVirtualKB(); }),
        Item(0, "CalcKeyAndTempo", u"测调测速…", "Ctrl+F12", "Operation_CalcKeyAndTempo",
             [](F& f, A&) { f.GetEditor()->Operation_CalcKeyAndTempo(); }),
        Sub(0, "NotationTransform", u"记谱变换"),
        Item(1, "Transpose", u"移调…", "", "Operation_Transpose_Selection_WithDialog_Semitone",
             [](F& f, A&) { f.GetEditor()->Operation_Transpose_Selection_WithDialog_Semitone(); }),
        Item(1, "ZoomDuration", u"调整时值…", "", "Operation_ZoomDuration_Selection_WithDialog",
             [](F& f, A&) { f.GetEditor()->Operation_ZoomDuration_Selection_WithDialog(); }),
        Item(1, "RewriteAccidental", u"改写升降记号…", "", "Operation_RewriteAccidental_Selection_WithDialog",
             [](F& f, A&) { f.GetEditor()->Operation_RewriteAccidental_Selection_WithDialog(); }),
        Item(1, "StaffToJP", u"线译简辅助…", "", "Operation_StaffToJP_Selection_WithDialog",
             [](F& f, A&) { f.GetEditor()->Operation_StaffToJP_Selection_WithDialog(); }),
        Item(1, "ChangeMeter_24To44", u"简易换拍：2/4-->4/4", "", "Operation_ChangeMeter_24To44",
             [](F& f, A&) { f.GetEditor()->Operation_ChangeMeter_24To44_Selection(); }),
        Item(1, "ChangeMeter_44To24", u"简易换拍：4/4-->2/4", "", "Operation_ChangeMeter_44To24",
             [](F& f, A&) { f.GetEditor()->Operation_ChangeMeter_44To24_Selection(); }),
        Item(0, "AdjustFontSize", u"调整字体大小…", "Ctrl+F", "ShowFormAdjustFontSize",
             [](F&, A&) { GetDialogProvider().ShowFormAdjustFontSize(); }),
        Item(0, "SetStyleAndColor", u"局部修改音符…", "", "Operation_SetSytleAndColor_Selection_WithDialog",
             [](F& f, A&) { f.GetEditor()->Operation_SetSytleAndColor_Selection_WithDialog(); }),
        Item(0, "ProcessAttachments", u"批量修改符号…", "", "Operation_ProcessAttachmentsOfSelectionMode",
             [](F& f, A&) { f.GetEditor()->Operation_ProcessAttachmentsOfSelectionMode(); }),
        Item(0, "ExtractParts", u"提取分谱…", "", "Operation_ExtractParts_Method2",
             [](F& f, A&) { f.Operation_ExtractParts_Method2(); }),
        Item(0, "ShouFengQinTool", u"手风琴谱…", "", "Operation_ToggleShouFengQinTool",
             [](F& f, A&) { f.ToggleToolWindow(1); }, 0, mrfCheckable),
        Item(0, "TaoDiTool", u"陶笛谱…", "", "Operation_ToggleTaoDiTool", [](F& f, A&) { f.ToggleToolWindow(0); }, 0,
             mrfCheckable),
        Item(0, "AddBeatDrawing", u"添加划拍符号…", "", "Operation_AddBeatDrawing_WithDialog",
             [](F& f, A&) { f.GetEditor()->Operation_AddBeatDrawing_WithDialog(); }),
        Item(0, "AddDoReMi", u"添加唱名…", "", "Operation_AddDoReMi_WithDialog",
             [](F& f, A&) { f.GetEditor()->Operation_AddDoReMi_WithDialog(); }),
        Item(0, "SingAssistant", u"歌声合成辅助…", "", "ForXStudio_ExtractSingNameAndLyrics_WithDialog",
             [](F& f, A&) { f.ForXStudio_ExtractSingNameAndLyrics_WithDialog(); }),
        Item(0, "SpeedEntry", u"演奏出谱…", "", "Operation_SpeedEntry",
             [](F& f, A&) { f.GetEditor()->Operation_SpeedEntry(); }, 0, mrfHidden),
        Sep(0),
        Item(0, "CharMap", u"Windows字符映射程序…", "", "MyShellExec_CharMap",
             [](F&, A&) { TQkMyUtilsWindows::MyShellExec_CharMap(true); }),
        Item(0, "EudcEdit", u"Windows造字程序…", "", "MyShellExec_EudcEdit",
             [](F&, A&) { TQkMyUtilsWindows::MyShellExec_EudcEdit(true); }),
        Item(0, "Osk", u"Windows屏幕键盘…", "", "MyShellExec_Osk",
             [](F&, A&) { TQkMyUtilsWindows::MyShellExec_Osk(true); }, 0, mrfHidden),
        Item(0, "Redraw", u"Redraw", "", "mnuRedrawClick", [](F& f, A&) {
            // The modifier keys are read at the moment of the click and passed on, because a
            // command receives just the form and the action. Reading them later could find a key
            // already released.
            f.mnuRedrawClick(QGuiApplication::keyboardModifiers());
        }),
    };
    return rows;
}

// The tutorials stand in the middle of the menu and come from a loop, so the table is built in
// three parts: the fixed rows before them, one row per tutorial and the fixed rows after them. The
// demo songs' submenu has no rows in the table; OnDemoSongsItemClick takes its entries by index.
const TNvx4MenuTable& HelpMenu()
{
    static const TNvx4MenuTable rows = [] {
        // The last row is a line of level 1, so the Tutorials submenu is still open when the loop
        // adds its rows: first the two videos, then the line, then the tutorials.
        TNvx4MenuTable t{
            Item(0, "Video", u"视频介绍", "", "mnuVideoClick", [](F& f, A&) { f.mnuVideoClick(); }),
            Item(0, "QuickStart", u"快速入门", "Alt+F1", "ShowQuickStartWindow",
                 [](F& f, A&) { f.ShowQuickStartWindow(true); }),
            Item(0, "OperatingInstruction", u"操作指南", "Shift+F1", "the operation panel's operating-guide page",
                 [](F& f, A&) { f.Operation_ShowOperatingInstruction(); }),
            Sub(0, "Tutorials", u"图文教程"),
            Item(1, "TutorialVideo1", u"教学视频1", "", "mnuTutorialVideo1Click",
                 [](F& f, A&) { f.mnuTutorialVideo1Click(); }),
            Item(1, "TutorialVideo2", u"教学视频2", "", "mnuTutorialVideo2Click",
                 [](F& f, A&) { f.mnuTutorialVideo2Click(); }),
            Sep(1),
        };
        // The loop runs to TutorialCount, which must not pass the ten names here. An eleventh
        // tutorial needs a name in this array, or the loop would read beyond its end; fewer leave
        // the last names unused.
        static const char* const names[] = {"Tutorial0", "Tutorial1", "Tutorial2", "Tutorial3", "Tutorial4",
                                            "Tutorial5", "Tutorial6", "Tutorial7", "Tutorial8", "Tutorial9"};
        // The tag picks the name and the caption and is handed to the click handler: tag 4 gives
        // the row Tutorial4 with TutorialCaption(4) and calls mnuTutorialClick(4). The handler and
        // the captions must therefore count the tutorials alike, from 0.
        for (int32_t tag = 0; tag < TutorialCount; ++tag)
            t.push_back(Item(1, names[tag], TutorialCaption(tag), "", "mnuTutorialClick",
                             [](F& f, A& AItem) { f.mnuTutorialClick(AItem.data().toInt()); }, tag));
        // Begins at level 0, which closes the Tutorials submenu left open by the loop.
        const TNvx4MenuTable rest{
            Sub(0, "DemoSongs", u"示范曲谱"),
            Item(0, "RequestExportFolder", u"导出范例", "", "RequestExportFolder",
                 [](F& f, A&) { f.RequestExportFolder(); }),
            Item(0, "WhatsNew", u"新版变化", "", "mnuWhatsNewClick", [](F& f, A&) { f.mnuWhatsNewClick(); }),
            Pending(0, "Contact", u"联系官方", "", "ShowFormContact"),
        };
        return Join(std::move(t), rest);
    }();
    return rows;
}

// ===========================================================================
// The context menus
// ===========================================================================

// The items that begin every score menu; layout mode has no clipboard
// items and no 删除.
TNvx4MenuTable ScoreMenuCommonRows(TNvx4EditMode AMode)
{
    // A new table for each call, since the rows depend on the mode. The third row names the mode
    // it leads to: in standard mode that is the extend mode, in the other three it is the standard
    // mode. The caption is fixed when the table is built, which is enough because each mode has
    // its own menu. The method behind it finds the direction itself.
    TNvx4MenuTable rows{
        Item(0, "ToggleAuxInfo", u"切换辅助信息", "F9", "Operation_ToggleAuxInfoVisible_NoneOrDefault",
             [](F& f, A&) { f.Operation_ToggleAuxInfoVisible_NoneOrDefault(); }),
        Item(0, "ToggleJustifyHorzAll", u"切换两端对齐", "F10", "Operation_ToggleParagraphJustifyHorz_All",
             [](F& f, A&) { f.GetEditor()->Operation_ToggleParagraphJustifyHorz_All(); }),
        Item(0, "ToggleEditMode", AMode == emStandard ? u"切换到扩展模式" : u"切换到标准模式", "F1",
             "Operation_ToggleEditMode_StandardAndExtend",
             [](F& f, A&) { f.Operation_ToggleEditMode_StandardAndExtend(); }),
        Sep(0),
        Item(0, "ZoomIn", u"放大", "Ctrl+=", "Operation_Zoom(false)", [](F& f, A&) { f.Operation_Zoom(false); }),
        Item(0, "ZoomOut", u"缩小", "Ctrl+-", "Operation_Zoom(true)", [](F& f, A&) { f.Operation_Zoom(true); }),
        Sep(0),
        Item(0, "Undo", u"撤消", "Ctrl+Z", "Operation_Undo", [](F& f, A&) { f.Operation_Undo(); }),
    };
    // Leaving here also keeps emLayout away from the array below, which has no entry for it.
    if (AMode == emLayout)
        return rows;
    // Indexed by the mode, so emStandard, emExtend and emPage have to be 0, 1 and 2 in this order.
    // The texts only describe the deletion; DeleteByEditMode is what runs, and a change there has
    // to be repeated here by hand.
    static const char* const deletes[] = {"Operation_Delete_StandardMode(false)", "Operation_Delete_ExtendMode",
                                          "Operation_Delete_PageMode"};
    // The four rows are the same for the three modes but for two places: the description of 删除,
    // and the paste row, which in page mode is made by Pending and has no command. It keeps its
    // place and key there, so the menus look alike in all three modes.
    return Join(std::move(rows), {
                                     Item(0, "Copy", u"复制", "Ctrl+C", "Operation_Clipboard_Copy",
                                          [](F& f, A&) { f.GetEditor()->Operation_Clipboard_Copy(); }),
                                     Item(0, "Cut", u"剪切", "Ctrl+X", "Operation_Clipboard_Cut",
                                          [](F& f, A&) { f.GetEditor()->Operation_Clipboard_Cut(); }),
                                     // Page symbols are copied to be pasted in another copy's
                                     // page mode (sent there); no planner pastes them.
                                     AMode == emPage
                                         ? Pending(0, "Paste", u"粘贴", "Ctrl+V", "Operation_Clipboard_Paste")
                                         : Item(0, "Paste", u"粘贴", "Ctrl+V", "Operation_Clipboard_Paste",
                                                [](F& f, A&) { f.GetEditor()->Operation_Clipboard_Paste(); }),
                                     Item(0, "Delete", u"删除", "Del", deletes[AMode],
                                          [](F& f, A&) { DeleteByEditMode(*f.GetEditor()); }),
                                 });
}

// The rows after the common ones act mainly on the caret or the selection. Keys belong to the
// mode: F5 inserts text here, adds special text in extend mode, adds a text box in page mode and
// widens a measure in layout mode. Before giving a row a key, look at the common rows and the menu
// bar as well as at this table, but a key used in another mode's menu is no obstacle.
const TNvx4MenuTable& StandardModeMenu()
{
    // Join puts the common rows first, so they stand at the top of the menu with the same order in
    // each mode. The tail opens with a line of level 0, which sets them apart. Four rows of the
    // Add submenu run AddPickedText and differ in nothing but the tag, 0, 5, 3 and 6; the number
    // in brackets in the description repeats the tag and has to be changed along with it.
    static const TNvx4MenuTable rows = Join(
        ScoreMenuCommonRows(emStandard),
        {
            Sep(0),
            Item(0, "ToLayoutMode", u"切换到排版模式", "Ctrl+F4", "Operation_SetEditMode(emLayout)",
                 SetEditMode<emLayout>),
            Item(0, "EditTitleBlock", u"设置标题…", "F11", "Operation_EditTitleBlock",
                 [](F& f, A&) { f.GetEditor()->Operation_EditTitleBlock(-1); }),
            Item(0, "AddLyricVerse", u"添加歌词…", "F8", "Operation_AddLyricVerse_CaretOrHighlight_WithDialog",
                 AddLyricVerse),
            Item(0, "Play", u"播放", "Ctrl+F9", "Operation_Play", [](F& f, A&) { f.Operation_Play(); }),
            Sub(0, "ComplexOrder", u"自定义反复"),
            Item(1, "ComplexOrder_Clear", u"清空", "", "Operation_ComplexOrder_Clear",
                 [](F& f, A&) { f.GetEditor()->Operation_ComplexOrder_Clear(); }),
            Item(1, "ComplexOrder_AddFromSelection", u"从选区添加", "",
                 "Operation_ComplexOrder_AddMeasureRangeFromSelection",
                 [](F& f, A&) { f.GetEditor()->Operation_ComplexOrder_AddMeasureRangeFromSelection(); }),
            Item(1, "ComplexOrder_Detail", u"详细设置…", "", "Operation_ComplexOrder_DetailSetupWithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_ComplexOrder_DetailSetupWithDialog(); }),
            Item(0, "AddComplexPlaySymbol", u"添加播放记号…", "Ctrl+Shift+T",
                 "Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple", AddPlayMark),
            Item(0, "SinglePartReformat", u"单声部重排…", "", "Operation_SinglePartReformat_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_SinglePartReformat_WithDialog(); }),
            Sep(0),
            Sub(0, "Insert", u"插入"),
            Item(1, "InsertNote", u"音符…", "", "Operation_InsertNote_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_InsertNote_WithDialog(); }),
            Item(1, "InsertBarline", u"小节线…", "Ctrl+I", "Operation_InsertBarline_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_InsertBarline_WithDialog(); }),
            Item(1, "InsertMeter", u"拍号…", "Ctrl+M", "Operation_InsertMeter_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_InsertMeter_WithDialog(); }),
            Item(1, "InsertAccompMarker", u"伴奏记号…", "", "Operation_InsertAccompMarker_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_InsertAccompMarker_WithDialog(); }),
            Item(1, "InsertText", u"标准文字…", "F5", "Operation_InsertText_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_InsertText_WithDialog(); }),
            Item(1, "InsertReturn", u"段落标记…", "", "Operation_InsertReturn_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_InsertReturn_WithDialog(); }),
            Item(1, "InsertRestMeasures", u"休止小节…", "Alt+R", "Operation_InsertRestMeasures_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_InsertRestMeasures_WithDialog(); }),
            Sub(0, "Add", u"添加"),
            Item(1, "AddAttachText", u"特殊文字…", "Alt+F5", "Operation_AddAttachText_CaretOrHighlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddAttachText_CaretOrHighlight_WithDialog(); }),
            Item(1, "AddAttachTextSimple", u"特殊文字(简易)…", "Ctrl+T",
                 "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(0)", AddPickedText, 0),
            Item(1, "AddAttachTextFramed", u"带框文字…", "",
                 "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(5)", AddPickedText, 5),
            Item(1, "AddAttachTextChordName", u"和弦名称…", "Ctrl+W",
                 "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(3)", AddPickedText, 3),
            Item(1, "AddAttachTextCircledNote", u"圆圈音符…", "",
                 "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(6)", AddPickedText, 6),
            Item(1, "AddAttachExtend", u"扩展符号…", "Alt+F7", "Operation_AddAttachExtend_CaretOrHighlight_WithDialog",
                 AddAttachExtend),
            Item(1, "AddAttachExtendSimple", u"扩展符号(简易)…", "Ctrl+Q",
                 "Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(8)", AddPickedExtend, 8),
            Item(1, "AddAttachBrace", u"连谱号(大括号)…", "Ctrl+E", "Operation_AddAttachBrace_CaretOrHighlight_WithDialog",
                 AddAttachBrace),
            Item(1, "AddGeneralLine", u"通用线条…", "Ctrl+L",
                 "Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog", AddGeneralLine),
            Item(1, "AddKeyChange", u"转调标记…", "Ctrl+K", "Operation_AddKeyChange_CaretOrHighlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddKeyChange_CaretOrHighlight_WithDialog(); }),
            Pending(1, "AddTempoChange", u"速度表情…", "Ctrl+J",
                    "Operation_AddTempoChange_CaretOrHighlight_WithDialog"),
            Item(1, "AddBarNumbers", u"小节序号-批量…", "Ctrl+B", "Operation_AddBarNumber_Selection_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddBarNumber_Selection_WithDialog(); }),
            Item(1, "AddBarNumber", u"小节序号-单独", "Ctrl+Shift+B", "Operation_AddBarNumber_Caret",
                 [](F& f, A&) { f.GetEditor()->Operation_AddBarNumber_Caret(); }),
            Item(0, "ConvertToLongRest", u"转换成长休止…", "Ctrl+R",
                 "Operation_ChangeMeasureToInsideMeasureSymbol_Caret_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_ChangeMeasureToInsideMeasureSymbol_Caret_WithDialog(); }),
            Item(0, "DeleteReturnOfCaretLine", u"删除行末回车", "Ctrl+Y", "Operation_DeleteReturnOfCaretLine",
                 [](F& f, A&) { f.GetEditor()->Operation_DeleteReturnOfCaretLine(); }),
            Item(0, "EditParagraphAttribute", u"编辑段落属性…", "Alt+Enter",
                 "Operation_EditCurrParagraphAttribute(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_EditCurrParagraphAttribute(false); }),
            Item(0, "PopupBraceMenu", u"弹出多声部菜单", "F7", "DropdownMenu_Brace under the multiple-parts button",
                 [](F& f, A&) { f.PopupBraceMenu(); }),
            Sep(0),
            Item(0, "SelectAll", u"全选", "Ctrl+A", "Operation_SelectAll",
                 [](F& f, A&) { f.GetEditor()->Operation_SelectAll(); }),
            Sub(0, "Cleanup", u"清理"),
            Item(1, "CleanupForMakeTemplate", u"清空全部内容", "", "Operation_Cleanup_ForMakeTemplate",
                 [](F& f, A&) { f.Operation_Cleanup_ForMakeTemplate(); }),
            Item(1, "CleanupOutOfPage", u"清除所有超出页面的符号", "", "Operation_Cleanup_OutOfPage",
                 [](F& f, A&) { f.GetEditor()->Operation_Cleanup_OutOfPage(); }),
            Item(1, "MoveIntoOutOfPage", u"移入所有超出页面的符号", "", "Operation_MoveInto_OutOfPage",
                 [](F& f, A&) { f.GetEditor()->Operation_MoveInto_OutOfPage(); }),
            Item(1, "CleanupLyrics", u"清除全部歌词", "", "Operation_Cleanup_Section_Lyrics",
                 [](F& f, A&) { f.GetEditor()->Operation_Cleanup_Section_Lyrics(); }),
            Item(1, "CleanupAttachments", u"清除全部Attachments符号", "", "Operation_Cleanup_Section_Attachments",
                 [](F& f, A&) { f.GetEditor()->Operation_Cleanup_Section_Attachments(); }),
            Item(1, "CleanupPage", u"清除全部页面符号", "", "Operation_Cleanup_Section_Page",
                 [](F& f, A&) { f.GetEditor()->Operation_Cleanup_Section_Page(); }),
            Item(1, "MergeAllLyricVerses", u"合并歌词段落", "Ctrl+Shift+F8", "Operation_MergeAllLyricVerses",
                 [](F& f, A&) { f.GetEditor()->Operation_MergeAllLyricVerses(); }),
            Item(1, "CheckAttachmentsTooFar", u"修正偏离太远的Attachments符号", "",
                 "Operation_CheckAllAttachments_TooFar_2",
                 [](F& f, A&) { f.GetEditor()->Operation_CheckAllAttachments_TooFar_2(); }),
        });
    return rows;
}

// Grouped by what is highlighted: note, lyric, brace, branch and part name each have a submenu. A
// key can stand in more than one of them: Ctrl+Y hides a note and makes a branch of it, shifts a
// lyric line or turns a branch into a second melody. Inside one of these submenus no key stands
// twice, and a new key has to keep to that. Whatever handles the keys must go by the kind of
// highlight and not by the key alone.
const TNvx4MenuTable& ExtendModeMenu()
{
    // The levels go down to 3 here: HighlightNote at 0, Attachments at 1, AttachmentsMove at 2 and
    // its four directions at 3. In those four calls the first argument is true for up and down,
    // and the second is true for left and up. The row that removes the symbols has level 2 again
    // and so belongs to Attachments. In the branch rows, true before the last two arguments counts
    // semitones, 12 for an octave; false counts steps, and 2 steps up make a third.
    static const TNvx4MenuTable rows = Join(
        ScoreMenuCommonRows(emExtend),
        {
            Sep(0),
            Sub(0, "HighlightNote", u"高亮的音符"),
            Pending(1, "ToggleHideLevel", u"切换隐藏", "Ctrl+H", "Operation_ToggleHideLevel_Highlight"),
            Sub(1, "ConvertNote", u"改成其他符号"),
            Item(2, "ConvertToDrum", u"扩展符号作为锣鼓经…", "Ctrl+Shift+G",
                 "Operation_ConvertHighlightNoteToDrum_CoreFont_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_ConvertHighlightNoteToDrum_CoreFont_WithDialog(); }),
            Item(2, "HideAndAddExtend", u"隐藏并添加扩展符号…", "Ctrl+M",
                 "Operation_HideAndAddExtendSymbol_Highlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_HideAndAddExtendSymbol_Highlight_WithDialog(); }),
            Item(2, "HideAndAddAttachText", u"隐藏并添加特殊文字…", "Ctrl+Shift+M",
                 "Operation_HideAndAddAttachText_Highlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_HideAndAddAttachText_Highlight_WithDialog(); }),
            Item(2, "HideAndConvertToBranch", u"隐藏并转为临时声部", "Ctrl+Y",
                 "Operation_HideAndConvertToAttachBranch_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_HideAndConvertToAttachBranch_Highlight(); }),
            Sub(1, "Attachments", u"多符号操作"),
            Item(2, "AttachmentsCopy", u"复制", "Ctrl+Shift+C",
                 "Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Copy",
                 [](F& f, A&) { f.GetEditor()->Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Copy(); }),
            Item(2, "AttachmentsCut", u"剪切", "Ctrl+Shift+X",
                 "Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Cut",
                 [](F& f, A&) { f.GetEditor()->Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Cut(); }),
            Item(2, "AttachmentsPaste", u"粘贴", "Ctrl+Shift+V",
                 "Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Paste",
                 [](F& f, A&) { f.GetEditor()->Operation_Clipboard_ExtendMode_AttachmentsOfSingleBasicSymbol_Paste(); }),
            Sub(2, "AttachmentsMove", u"移动"),
            Item(3, "AttachmentsMoveLeft", u"向左", "Ctrl+Shift+Left",
                 "Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight (Ctrl+Shift+Left)",
                 [](F& f, A&) { f.GetEditor()->Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight(false, true, true); }),
            Item(3, "AttachmentsMoveRight", u"向右", "Ctrl+Shift+Right",
                 "Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight (Ctrl+Shift+Right)",
                 [](F& f, A&) { f.GetEditor()->Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight(false, false, true); }),
            Item(3, "AttachmentsMoveUp", u"向上", "Ctrl+Shift+Up",
                 "Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight (Ctrl+Shift+Up)",
                 [](F& f, A&) { f.GetEditor()->Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight(true, true, true); }),
            Item(3, "AttachmentsMoveDown", u"向下", "Ctrl+Shift+Down",
                 "Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight (Ctrl+Shift+Down)",
                 [](F& f, A&) { f.GetEditor()->Operation_AttachmentsOfSingleBasicSymbol_Move_Highlight(true, false, true); }),
            Item(2, "AttachmentsRemove", u"删除", "Ctrl+Shift+Del", "Operation_AttachmentsOfSingleBasicSymbol_Remove_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_AttachmentsOfSingleBasicSymbol_Remove_Highlight(); }),
            Sep(1),
            Item(1, "AddKeyChange", u"添加转调标记…", "Ctrl+K", "Operation_AddKeyChange_CaretOrHighlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddKeyChange_CaretOrHighlight_WithDialog(); }),
            Pending(1, "AddTempoChange", u"添加速度表情…", "Ctrl+J",
                    "Operation_AddTempoChange_CaretOrHighlight_WithDialog"),
            Item(1, "AddComplexPlaySymbol", u"添加播放记号…", "Ctrl+Shift+T",
                 "Operation_AddComplexPlaySymbol_CaretOrHighlight_WithDialog_Simple", AddPlayMark),
            Sep(1),
            Heading(1, u"添加："),
            Item(1, "AddLyricVerse", u"-->歌词段落…", "F8", "Operation_AddLyricVerse_CaretOrHighlight_WithDialog",
                 AddLyricVerse),
            Item(1, "AddAttachArc", u"-->特殊弧线…", "", "Operation_AddAttachArc_CaretOrHighlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddAttachArc_CaretOrHighlight_WithDialog(); }),
            Item(1, "AddAttachFangZi", u"-->特殊房子…", "", "Operation_AddAttachFangZi_CaretOrHighlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddAttachFangZi_CaretOrHighlight_WithDialog(); }),
            Item(1, "AddAttachText", u"-->特殊文字…", "F5", "Operation_AddAttachText_CaretOrHighlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddAttachText_CaretOrHighlight_WithDialog(); }),
            Item(1, "AddAttachDynamic", u"-->渐强渐弱…", "", "Operation_AddAttachDynamic_CaretOrHighlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddAttachDynamic_CaretOrHighlight_WithDialog(); }),
            Item(1, "AddAttachOften", u"-->特殊记号…", "", "Operation_AddAttachOften_CaretOrHighlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddAttachOften_CaretOrHighlight_WithDialog(); }),
            Item(1, "AddAttachExtend", u"-->扩展符号…", "F7", "Operation_AddAttachExtend_CaretOrHighlight_WithDialog",
                 AddAttachExtend),
            Item(1, "AddAttachBranch", u"-->临时声部…", "", "Operation_AddAttachBranch_Normal(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_AddAttachBranch_Normal(true); }),
            Item(1, "AddAttachTextSimple", u"-->特殊文字(简易)…", "Ctrl+T",
                 "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(0)", AddPickedText, 0),
            Item(1, "AddAttachTextFramed", u"-->带框文字…", "Ctrl+F",
                 "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(5)", AddPickedText, 5),
            Item(1, "AddAttachTextChordName", u"-->和弦名称…", "Ctrl+W",
                 "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(3)", AddPickedText, 3),
            Item(1, "AddAttachTextCircledNote", u"-->圆圈音符…", "Ctrl+D",
                 "Operation_AddAttachText_CaretOrHighlight_WithDialog_Simple(6)", AddPickedText, 6),
            Item(1, "AddAttachExtendSimple", u"-->扩展符号(简易)…", "Ctrl+Q",
                 "Operation_AddAttachExtend_CaretOrHighlight_WithDialog_Simple(8)", AddPickedExtend, 8),
            Item(1, "AddAttachBrace", u"-->连谱号…", "Ctrl+E", "Operation_AddAttachBrace_CaretOrHighlight_WithDialog",
                 AddAttachBrace),
            Item(1, "AddGeneralLine", u"-->通用线条…", "Ctrl+L",
                 "Operation_AddGeneralLineStyle_CaretOrHightOrSelection_WithDialog", AddGeneralLine),
            Item(1, "AddVertWaveline", u"-->琶音记号", "Ctrl+P", "Operation_AddVertWaveline_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_AddVertWaveline_Highlight(); }),
            Pending(1, "AddHorzWaveline", u"-->波浪线", "Ctrl+B", "Operation_AddHorzWaveline_Highlight"),
            Pending(1, "AddVertLine", u"-->竖线或圆点", "Ctrl+I", "Operation_AddVertLine_Highlight"),
            Item(1, "AddGuZhengSymbol", u"-->古筝符号", "Ctrl+Alt+H", "Operation_AddGuZhengSymbol_Highlight_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddGuZhengSymbol_Highlight_WithDialog(); }),
            Sub(0, "HighlightLyric", u"高亮的歌词"),
            Item(1, "EditLyric", u"编辑单个歌词…", "Shift+F8", "EditHighlight_Lyric",
                 [](F& f, A&) { f.GetEditor()->EditHighlight_Lyric(); }),
            Item(1, "EditLyricVerse", u"编辑歌词段落…", "F8", "EditHighlight_LyricVerse",
                 [](F& f, A&) { f.GetEditor()->EditHighlight_LyricVerse(); }),
            Pending(1, "MoveLyricsLeft", u"歌词左移", "Ctrl+Left", "Operation_MoveLyrics(-1, true)"),
            Pending(1, "MoveLyricsRight", u"歌词右移", "Ctrl+Right", "Operation_MoveLyrics(-1, false)"),
            Item(1, "BreakLyricVerse", u"从此处分解歌词段落", "Alt+Right", "Operation_BreakHighlightLyricVerse(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_BreakHighlightLyricVerse(false); }),
            Sub(1, "LyricVertLocation", u"垂直移动位置(在本行内)"),
            Pending(2, "LyricUpCoarse", u"向上-粗调", "Ctrl+Up",
                    "Operation_AdjustHighlightedLyricVerseVertLocation(-0.5)"),
            Pending(2, "LyricDownCoarse", u"向下-粗调", "Ctrl+Down",
                    "Operation_AdjustHighlightedLyricVerseVertLocation(0.5)"),
            Pending(2, "LyricUpFine", u"向上-细调", "Ctrl+Shift+Up",
                    "Operation_AdjustHighlightedLyricVerseVertLocation(-0.1)"),
            Pending(2, "LyricDownFine", u"向下-细调", "Ctrl+Shift+Down",
                    "Operation_AdjustHighlightedLyricVerseVertLocation(0.1)"),
            Item(2, "LyricLineUpCoarse", u"整行向上-粗调", "Alt+Up",
                 "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(-0.5)",
                 MoveLyricLines<-5>),
            Item(2, "LyricLineDownCoarse", u"整行向下-粗调", "Alt+Down",
                 "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(0.5)",
                 MoveLyricLines<5>),
            Item(2, "LyricLineUpFine", u"整行向上-细调", "Shift+Alt+Up",
                 "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(-0.1)",
                 MoveLyricLines<-1>),
            Item(2, "LyricLineDownFine", u"整行向下-细调", "Shift+Alt+Down",
                 "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_Highlight(0.1)",
                 MoveLyricLines<1>),
            Item(2, "LyricLineForAuto", u"此段旋律略有不同", "Ctrl+Y",
                 "Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_Highlight",
                 [](F& f, A&) {
                     // Unlike the four rows that use MoveLyricLines, this call carries no amount:
                     // the editor works out the shift itself. The lambda is spread over lines for
                     // its length alone.
                     f.GetEditor()->Operation_MoveAllLyricVersesVertPos_AfterVerseNumber_WithinOneLine_ForAuto_Highlight();
                 }),
            Item(1, "MergeLyric", u"合并到左侧歌词(一音多字)", "Shift+Left", "Operation_MergeLyric_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_MergeLyric_Highlight(); }),
            Item(1, "AddHuaKuoHaoRight", u"添加花括号-右", "Ctrl+E", "Operation_AddAttachBrace_HuaKuoHao_Highlight(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_AddAttachBrace_HuaKuoHao_Highlight(false); }),
            Item(1, "AddHuaKuoHaoLeft", u"添加花括号-左", "Ctrl+Shift+E", "Operation_AddAttachBrace_HuaKuoHao_Highlight(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_AddAttachBrace_HuaKuoHao_Highlight(true); }),
            Sub(1, "AddBiaoDian", u"添加标点"),
            Item(2, "BiaoDian1", u"全角逗号", "1", "Operation_Lyric_AddBiaoDian_Highlight(1)", AddBiaoDian, 1),
            Item(2, "BiaoDian2", u"全角句号", "2", "Operation_Lyric_AddBiaoDian_Highlight(2)", AddBiaoDian, 2),
            Item(2, "BiaoDian3", u"全角惊叹号", "3", "Operation_Lyric_AddBiaoDian_Highlight(3)", AddBiaoDian, 3),
            Item(2, "BiaoDian4", u"全角分号", "4", "Operation_Lyric_AddBiaoDian_Highlight(4)", AddBiaoDian, 4),
            Item(2, "BiaoDian5", u"半角逗号", "5", "Operation_Lyric_AddBiaoDian_Highlight(5)", AddBiaoDian, 5),
            Item(2, "BiaoDian6", u"半角句号", "6", "Operation_Lyric_AddBiaoDian_Highlight(6)", AddBiaoDian, 6),
            Item(2, "BiaoDian7", u"半角惊叹号", "7", "Operation_Lyric_AddBiaoDian_Highlight(7)", AddBiaoDian, 7),
            Item(2, "BiaoDian8", u"半角分号", "8", "Operation_Lyric_AddBiaoDian_Highlight(8)", AddBiaoDian, 8),
            Item(2, "BiaoDian0", u"删除标点", "0", "Operation_Lyric_AddBiaoDian_Highlight(0)", AddBiaoDian, 0),
            Item(1, "AddPrefix", u"添加前缀", "Q", "Operation_Lyric_AddPrefix_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_Lyric_AddPrefix_Highlight(); }),
            Sub(0, "HighlightBrace", u"高亮的连谱号"),
            Item(1, "BraceUpdateLengthAndPos", u"修正位置和长度", "A", "Operation_System_UpdateLengthAndPos_ForBrace_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_System_UpdateLengthAndPos_ForBrace_Highlight(); }),
            Item(1, "BraceAddSolidline", u"添加贯通小节线", "B", "Operaiton_AddSolidlineToBarline_FromBrace_Highlight(false)",
                 [](F& f, A&) { f.GetEditor()->Operaiton_AddSolidlineToBarline_FromBrace_Highlight(false); }),
            Item(1, "BraceAddSolidlineLineEnd", u"添加行末贯通线", "",
                 "Operaiton_AddSolidlineToBarline_FromBrace_Highlight(true)",
                 [](F& f, A&) { f.GetEditor()->Operaiton_AddSolidlineToBarline_FromBrace_Highlight(true); }),
            Pending(1, "BraceAddRepeatDots", u"添加反复圆点", "C", "Operation_System_AddRepeatDotsToBrace_Highlight"),
            Pending(1, "BraceRemoveSolidLines", u"删除贯通小节线和反复圆点", "D",
                    "Operation_System_RemoveSolidLinesAndRepeatDots_Highlight"),
            Pending(1, "BraceExtraLine1", u"添加出头线-1个声部", "E", "Operation_System_AddExtraLineToBrace_Highlight(1)"),
            Pending(1, "BraceExtraLine2", u"添加出头线-2个声部", "F", "Operation_System_AddExtraLineToBrace_Highlight(2)"),
            Pending(1, "BraceExtraLine0", u"取消出头线", "G", "Operation_System_AddExtraLineToBrace_Highlight(0)"),
            Item(1, "BraceAddGroupedBraces", u"添加分组连谱号…", "H", "Operation_System_AddGroupedBraces_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_System_AddGroupedBraces_Highlight(); }),
            Item(1, "BraceRemoveGroupedBraces", u"删除分组连谱号", "J", "the message \"暂未实现.\"",
                 [](F&, A&) { GetDialogProvider().ShowMessage(QStringLiteral("暂未实现."), QString()); }),
            Pending(1, "BraceAddVertLine", u"添加竖线", "I", "Operation_System_AddVertLineToBrace_Highlight"),
            Sub(0, "HighlightBranch", u"高亮的临时声部"),
            Item(1, "BranchCheck", u"检测纠错", "Ctrl+D", "Operation_CheckAttachBranch_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_CheckAttachBranch_Highlight(); }),
            Item(1, "BranchCopy", u"复制内容", "Ctrl+Q", "Operation_CopyAttachBranchToInternalClipboard_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_CopyAttachBranchToInternalClipboard_Highlight(); }),
            Item(1, "BranchToSecondVerse", u"转换为第二段临时旋律", "Ctrl+Y",
                 "Operation_ConvertAttachBranchToMelodyOfSecondVerse_Highlight",
                 [](F& f, A&) { f.GetEditor()->Operation_ConvertAttachBranchToMelodyOfSecondVerse_Highlight(); }),
            Item(1, "BranchWider", u"增大宽度", "Ctrl+Right", "Operation_EditAttachBranch_AdjustLengthAndPos(1.0)",
                 [](F& f, A&) { f.GetEditor()->Operation_EditAttachBranch_AdjustLengthAndPos(1.0f, 0); }),
            Item(1, "BranchNarrower", u"减小宽度", "Ctrl+Left", "Operation_EditAttachBranch_AdjustLengthAndPos(-1.0)",
                 [](F& f, A&) { f.GetEditor()->Operation_EditAttachBranch_AdjustLengthAndPos(-1.0f, 0); }),
            Item(1, "BranchOctaveUp", u"升高8度", "", "Operation_EditAttachBranch_Transpose(12 semitones)",
                 [](F& f, A&) { f.GetEditor()->Operation_EditAttachBranch_Transpose(true, 12, true, false, false); }),
            Item(1, "BranchOctaveDown", u"降低8度", "", "Operation_EditAttachBranch_Transpose(-12 semitones)",
                 [](F& f, A&) { f.GetEditor()->Operation_EditAttachBranch_Transpose(true, -12, true, false, false); }),
            Item(1, "BranchThirdUp", u"升高3度", "", "Operation_EditAttachBranch_Transpose(2 steps)",
                 [](F& f, A&) { f.GetEditor()->Operation_EditAttachBranch_Transpose(true, 2, false, false, false); }),
            Item(1, "BranchThirdDown", u"降低3度", "", "Operation_EditAttachBranch_Transpose(-2 steps)",
                 [](F& f, A&) { f.GetEditor()->Operation_EditAttachBranch_Transpose(true, -2, false, false, false); }),
            Sub(0, "HighlightPartName", u"高亮的声部名称"),
            Pending(1, "PartNameFromList", u"从列表菜单当中选择声部名称", "", "the part-name list popup"),
            Item(1, "PartNamePrev", u"切换声部名称-向上", "PgUp", "Operation_TogglePartName_Highlight(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_TogglePartName_Highlight(true); }),
            Item(1, "PartNameNext", u"切换声部名称-向下", "PgDn", "Operation_TogglePartName_Highlight(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_TogglePartName_Highlight(false); }),
            Sep(0),
            Pending(0, "AddArcToFitLyric", u"一键反加弧线", "Ctrl+Shift+F4",
                    "Operation_AddArcToFitLyric_FromAllVerseInlcudeFirstVerse"),
        });
    return rows;
}

// The page mode's own rows concern symbols placed on the page, not notes. The three alignment rows
// call one method with matNear, matCenter and matFar for left, centre and right, so a change in
// that method touches all three. The special title block has a key and a place but no command.
const TNvx4MenuTable& PageModeMenu()
{
    // The common rows for emPage bring copy and cut that work and a paste row without a command,
    // so pasting cannot be reached from this menu. The rest follows after a line of level 0.
    static const TNvx4MenuTable rows = Join(
        ScoreMenuCommonRows(emPage),
        {
            Sep(0),
            Sub(0, "Add", u"添加"),
            Item(1, "AddMemo", u"文本框", "F5", "Operation_AddMemo_WithDialog",
                 [](F& f, A&) { f.GetEditor()->Operation_AddMemo_WithDialog(); }),
            Pending(1, "AddTitleBlock", u"特殊标题", "F6", "Operation_AddTitleBlockAsPageSymbol"),
            Sub(0, "HighlightSymbol", u"高亮的符号"),
            Item(1, "AlignLeft", u"对齐页面左侧", "", "Operation_ChangePageSymbolHorzPos_Highlight(matNear)",
                 [](F& f, A&) { f.GetEditor()->Operation_ChangePageSymbolHorzPos_Highlight(matNear); }),
            Item(1, "AlignCenter", u"页面居中", "", "Operation_ChangePageSymbolHorzPos_Highlight(matCenter)",
                 [](F& f, A&) { f.GetEditor()->Operation_ChangePageSymbolHorzPos_Highlight(matCenter); }),
            Item(1, "AlignRight", u"对齐页面右侧", "", "Operation_ChangePageSymbolHorzPos_Highlight(matFar)",
                 [](F& f, A&) { f.GetEditor()->Operation_ChangePageSymbolHorzPos_Highlight(matFar); }),
        });
    return rows;
}

// Three parts again: the short common rows of layout mode, a loop for the spacing of the
// lengthening lines, and the long fixed rest. Here F2 to F8 adjust the layout, often in pairs: the
// plain key widens or takes in, and the same key with Shift narrows or gives out, as with F2, F5
// and F6. A new pair should keep to that.
const TNvx4MenuTable& LayoutModeMenu()
{
    static const TNvx4MenuTable rows = [] {
        // The last row of this part opens the RightlineSpacing submenu at level 0 and leaves it
        // open, so that the rows of the loop fall into it. It has to stay last; a row of level 0
        // after it would take the loop's rows away from it.
        TNvx4MenuTable t = Join(ScoreMenuCommonRows(emLayout),
                                {
                                    Sep(0),
                                    Item(0, "SelectAll", u"全选", "Ctrl+A", "Operation_SelectAll",
                                         [](F& f, A&) { f.GetEditor()->Operation_SelectAll(); }),
                                    Sub(0, "RightlineSpacing", u"增时线间隔"),
                                });
        // One line per interval, and in it the name of the submenu, of the wider row and of the
        // narrower row, at 0, 1 and 2. The loop relies on these places. The names count from 1,
        // while the index and the tag count from 0.
        static const char* const names[4][3] = {{"Rightline1", "Rightline1Wider", "Rightline1Narrower"},
                                                {"Rightline2", "Rightline2Wider", "Rightline2Narrower"},
                                                {"Rightline3", "Rightline3Wider", "Rightline3Narrower"},
                                                {"Rightline4", "Rightline4Wider", "Rightline4Narrower"}};
        static const char16_t* const captions[] = {u"第1间隔", u"第2间隔", u"第3间隔", u"第4间隔"};
        // Makes a submenu and two rows for each of the four intervals, twelve rows in all. For i =
        // 0 these are Rightline1 with the caption "第1间隔", and in it Rightline1Wider and
        // Rightline1Narrower, both with the tag 0. The bound 4 is the length of both arrays and
        // has to grow with them.
        for (int32_t i = 0; i < 4; ++i) {
            // Level 1 lies inside RightlineSpacing and closes the submenu of the interval before;
            // the two rows that follow have level 2 and lie inside this one.
            t.push_back(Sub(1, names[i][0], captions[i]));
            t.push_back(Item(2, names[i][1], u"增大", "", "Operation_AdjustRightlineSpacingCoef(nicaAWCoef_SetToNextGrid)",
                             [](F& f, A& a) {
                                 // The interval comes from the action's data and not from i: the
                                 // loop variable is gone by the time the command runs, and a
                                 // lambda that captured it would no longer be a plain function.
                                 // The value NextGrid goes with the wider row.
                                 f.GetEditor()->Operation_AdjustRightlineSpacingCoef(
                                     nicaAWCoef_SetToNextGrid, a.data().toInt(), 0, false, false);
                             },
                             i));
            t.push_back(Item(2, names[i][2], u"减小", "", "Operation_AdjustRightlineSpacingCoef(nicaAWCoef_SetToPrevGrid)",
                             [](F& f, A& a) {
                                 // The same call with PrevGrid for the narrower row. The two
                                 // lambdas differ in this one value, so a change of the other
                                 // arguments has to be made in both.
                                 f.GetEditor()->Operation_AdjustRightlineSpacingCoef(
                                     nicaAWCoef_SetToPrevGrid, a.data().toInt(), 0, false, false);
                             },
                             i));
        }
        // The first row is of level 0 and ends the submenu filled by the loop. In the calls for
        // the grid, the widths and the indent, the first argument gives the direction: false for
        // more, true for less. The three indent rows share one method as well; the row that sets
        // the indent passes true as the last argument, where the rows for more and less pass
        // false. UnlockOverlappingBarlines stands at level 0 between two submenus and is a row of
        // the menu itself.
        const TNvx4MenuTable rest{
            Sub(0, "AWCoef", u"符号间距"),
            Item(1, "AWCoefWider", u"增加当前符号间距(格点)", "Space", "Operation_AdjustAWCoefToGrid_Caret(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustAWCoefToGrid_Caret(false, false); }),
            Item(1, "AWCoefNarrower", u"减小当前符号间距(格点)", "Shift+Space", "Operation_AdjustAWCoefToGrid_Caret(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustAWCoefToGrid_Caret(true, false); }),
            Item(1, "LockAWCoef", u"锁定选区符号间距", "", "Operation_LockAWCoef_Selected",
                 [](F& f, A&) { f.GetEditor()->Operation_LockAWCoef_Selected(false); }),
            Item(1, "UnlockAWCoef", u"解锁选区符号间距", "Alt+F3", "Operation_UnlockAWCoef_Selection",
                 [](F& f, A&) { f.GetEditor()->Operation_UnlockAWCoef_Selection(false); }),
            Item(1, "LockAWCoefLines", u"锁定选区行符号间距", "", "Operation_LockAWCoef_SelectedLines",
                 [](F& f, A&) { f.GetEditor()->Operation_LockAWCoef_SelectedLines(false); }),
            Item(1, "UnlockAWCoefLines", u"解锁选区行符号间距", "Shift+F3", "Operation_UnlockAWCoef_SelectedLines",
                 [](F& f, A&) { f.GetEditor()->Operation_UnlockAWCoef_SelectedLines(false); }),
            Item(1, "UnlockAWCoefAndIndent", u"解锁选区行符号间距并取消缩进", "F3", "Operation_UnlockAWCoefAndRemoveIndent_SelectedLines",
                 [](F& f, A&) { f.GetEditor()->Operation_UnlockAWCoefAndRemoveIndent_SelectedLines(true); }),
            Item(0, "UnlockOverlappingBarlines", u"解锁重叠的小节线", "", "Operation_UnlockBarlineAW_WhenOverlap_CaretOrSelection",
                 [](F& f, A&) { f.GetEditor()->Operation_UnlockBarlineAW_WhenOverlap_CaretOrSelection(); }),
            Sub(0, "MeasureWidth", u"小节宽度"),
            Item(1, "MeasureWider", u"增加当前小节宽度(格点)", "F5", "Operation_AdjustMeasureWidthToGrid_Caret(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustMeasureWidthToGrid_Caret(false, true, false); }),
            Item(1, "MeasureNarrower", u"减小当前小节宽度(格点)", "Shift+F5", "Operation_AdjustMeasureWidthToGrid_Caret(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustMeasureWidthToGrid_Caret(true, true, false); }),
            Item(1, "SelectedMeasuresWider", u"增加选区小节宽度", "", "Operation_AdjustMeasureWidth_Delta(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustMeasureWidth_Delta(false, true, false); }),
            Item(1, "SelectedMeasuresNarrower", u"减小选区小节宽度", "", "Operation_AdjustMeasureWidth_Delta(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustMeasureWidth_Delta(true, true, false); }),
            Sub(0, "LineWidth", u"行宽度"),
            Item(1, "LineWider", u"增加当前行宽度", "F6", "Operation_AdjustLineWidth_Delta_Caret(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustLineWidth_Delta_Caret(false, true, false); }),
            Item(1, "LineNarrower", u"减小当前行宽度", "Shift+F6", "Operation_AdjustLineWidth_Delta_Caret(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustLineWidth_Delta_Caret(true, true, false); }),
            Sub(0, "JustifyCaretLine", u"当前行两端对齐"),
            Item(1, "JustifyCaretLineLast", u"调整行末符号令行两端对齐", "Shift+F4", "Operation_JustifyCaretLine_AdjustLastSymbol",
                 [](F& f, A&) { f.GetEditor()->Operation_JustifyCaretLine_AdjustLastSymbol(false); }),
            Item(1, "JustifyCaretLineAll", u"调整所有符号令行两端对齐", "", "Operation_JustifyCaretLine_AdjustAllSymbol",
                 [](F& f, A&) { f.GetEditor()->Operation_JustifyCaretLine_AdjustAllSymbol(true, false); }),
            Item(1, "JustifyCaretLineSelected", u"调整选区小节令行两端对齐", "Alt+F4", "Operation_JustifyCaretLine_AdjustSelectedMeasures",
                 [](F& f, A&) { f.GetEditor()->Operation_JustifyCaretLine_AdjustSelectedMeasures(true, false); }),
            Sub(0, "JustifySelectedLines", u"选区行两端对齐"),
            Item(1, "JustifySelectedLinesAll", u"调整所有符号令选区行两端对齐", "F4",
                 "Operation_JustifySelectedLines_AdjustAllSymbol",
                 [](F& f, A&) { f.GetEditor()->Operation_JustifySelectedLines_AdjustAllSymbol(true, false); }),
            Sub(0, "MeasureCount", u"当前行小节数量"),
            Item(1, "MakeInto", u"移入小节", "F2", "Operation_AdjustMeasureCount_MakeInto",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustMeasureCount_MakeInto_Caret_NewMethod(true); }),
            Item(1, "MakeOut", u"移出小节", "Shift+F2", "Operation_AdjustMeasureCount_MakeOut",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustMeasureCount_MakeOut_Caret_NewMethod(true); }),
            Item(0, "ScatterBarlines", u"选区行对齐小节线", "F8",
                 "Operation_ScatterBarlines_KeepWidth_SelectedLines(true, true)",
                 [](F& f, A&) { f.GetEditor()->Operation_ScatterBarlines_KeepWidth_SelectedLines(true, true); }),
            Sub(0, "ParagraphJustify", u"段落两端对齐属性"),
            Item(1, "ToggleJustifyCaret", u"切换当前段落两端对齐", "", "Operation_ToggleParagraphJustifyHorz_Caret",
                 [](F& f, A&) { f.GetEditor()->Operation_ToggleParagraphJustifyHorz_Caret(false); }),
            Item(1, "ToggleJustifySelection", u"切换选区段落两端对齐", "Shift+F10", "Operation_ToggleParagraphJustifyHorz_Selection",
                 [](F& f, A&) { f.GetEditor()->Operation_ToggleParagraphJustifyHorz_Selection(); }),
            Item(1, "JustifySelection", u"选区段落两端对齐", "", "Operation_ChangeParagraphJustifyHorz_Selection(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_ChangeParagraphJustifyHorz_Selection(true, false); }),
            Item(1, "UnjustifySelection", u"选区段落取消两端对齐", "", "Operation_ChangeParagraphJustifyHorz_Selection(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_ChangeParagraphJustifyHorz_Selection(false, false); }),
            Item(1, "JustifyAll", u"所有段落两端对齐", "", "Operation_ChangeParagraphJustifyHorz_All(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_ChangeParagraphJustifyHorz_All(true, false); }),
            Item(1, "UnjustifyAll", u"所有段落取消两端对齐", "", "Operation_ChangeParagraphJustifyHorz_All(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_ChangeParagraphJustifyHorz_All(false, false); }),
            Sub(0, "ParagraphIndent", u"段落缩进"),
            Item(1, "IndentMore", u"增加选区段落缩进", "Ctrl+M", "Operation_AdjustParagraphIndent_Grid(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustParagraphIndent_Grid(false, false, false); }),
            Item(1, "IndentLess", u"减小选区段落缩进", "Ctrl+Shift+M", "Operation_AdjustParagraphIndent_Grid(true)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustParagraphIndent_Grid(true, false, false); }),
            Item(1, "RemoveIndent", u"解除选区段落缩进", "Ctrl+Alt+M", "Operation_RemoveParagraphIndent",
                 [](F& f, A&) { f.GetEditor()->Operation_RemoveParagraphIndent(); }),
            Item(1, "SetIndent", u"设定选区段落缩进…", "Alt+M", "Operation_AdjustParagraphIndent_Grid(bModify)",
                 [](F& f, A&) { f.GetEditor()->Operation_AdjustParagraphIndent_Grid(false, false, true); }),
            Item(0, "EditParagraphAttribute", u"编辑当前段落属性…", "Alt+Enter",
                 "Operation_EditCurrParagraphAttribute(false)",
                 [](F& f, A&) { f.GetEditor()->Operation_EditCurrParagraphAttribute(false); }),
            Item(0, "MakeIntoSingleLine", u"选区内各段压缩为单行", "Alt+F2",
                 "Operation_MakeIntoSingleLine_Selection(true, true)",
                 [](F& f, A&) { f.GetEditor()->Operation_MakeIntoSingleLine_Selection(true, true); }),
            Item(0, "AlignLines", u"弹出多声部菜单", "F7", "Operation_AlignLines(false, false)",
                 [](F& f, A&) { f.GetEditor()->Operation_AlignLines(false, false); }),
            Item(0, "PowerRestore", u"强力还原(整个文档)", "", "Operation_PowerRestore",
                 [](F& f, A&) { f.GetEditor()->Operation_PowerRestore(); }),
        };
        // The finished first part is moved in and the fixed rows are put behind it, so the loop's
        // rows end up between the common rows and these.
        return Join(std::move(t), rest);
    }();
    return rows;
}

// The menu of the text view, which has none of the score's common rows. Copy and paste call the
// text view's own methods and not the editor's clipboard operations, and they carry Ctrl+Ins and
// Shift+Ins where the score's menus have Ctrl+C and Ctrl+V. F1 switches the syntax colours here,
// while in the score's menus it changes the edit mode.
const TNvx4MenuTable& ABCTextMenu()
{
    // Reformatting goes to the editor although the row belongs to the text view, since it changes
    // the score's text itself; the other rows go through the form.
    static const TNvx4MenuTable rows{
        Item(0, "SynHighlight", u"语法高亮", "F1", "Operation_ToggleABCSynHighlight",
             [](F& f, A&) { f.Operation_ToggleABCSynHighlight(); }, 0, mrfCheckable),
        Item(0, "ViewScore", u"查看乐谱", "", "the score tab, PageControlWorkAreaChange",
             [](F& f, A&) { f.ShowScoreTab(); }),
        Item(0, "ReformatABCText", u"格式化代码", "", "Operation_ReformatABCText(false)",
             [](F& f, A&) { f.GetEditor()->Operation_ReformatABCText(false); }),
        Sep(0),
        Item(0, "Copy", u"复制", "Ctrl+Ins", "the text view's copy", [](F& f, A&) { f.TextView_Copy(); }),
        Item(0, "Paste", u"粘贴", "Shift+Ins", "the text view's paste", [](F& f, A&) { f.TextView_Paste(); }),
    };
    return rows;
}

} // namespace

// Lists the menus in their order on the bar. Each entry has the menu's name, its caption, the
// prefix for the names of its rows and the address of its table. With the prefix "mnu" the row
// NewFile becomes mnuNewFile. All five menus share that prefix, so a row name must not be used
// twice anywhere on the bar.
const std::vector<TrecNvx4MenuDef>& MainMenu_Tables()
{
    // The "&" marks the letter that opens the menu with Alt, F for the file menu; the five letters
    // F, E, V, T and H differ, and a new menu needs another one. Taking the addresses calls the
    // table functions, so the first call of this function builds all five tables.
    static const std::vector<TrecNvx4MenuDef> menus{
        {"mnuFile", u"文件(&F)", "mnu", &FileMenu()},      {"mnuEdit", u"编辑(&E)", "mnu", &EditMenu()},
        {"mnuView", u"查看(&V)", "mnu", &ViewMenu()},      {"mnuTools", u"工具(&T)", "mnu", &ToolsMenu()},
        {"mnuHelp", u"帮助(&H)", "mnu", &HelpMenu()},
    };
    return menus;
}

// The context menus have no caption, as they are not on a bar. Each has its own prefix, because
// many row names occur in several menus: Undo is in the edit menu and in four of these, and
// becomes mnuUndo there and mnuPopStandard_Undo in the first one here. A row name therefore has to
// be unique within its own table, not across them.
const std::vector<TrecNvx4MenuDef>& PopupMenu_Tables()
{
    // Four entries for the four edit modes and one for the text view. A further edit mode would
    // need an entry here with its table, a check of the captions and of the deletion texts in
    // ScoreMenuCommonRows, and a case in DeleteByEditMode if anything can be deleted in it.
    static const std::vector<TrecNvx4MenuDef> menus{
        {"PopupMenu_StandardMode", u"", "mnuPopStandard_", &StandardModeMenu()},
        {"PopupMenu_ExtendMode", u"", "mnuPopExtend_", &ExtendModeMenu()},
        {"PopupMenu_PageMode", u"", "mnuPopPage_", &PageModeMenu()},
        {"PopupMenu_LayoutMode", u"", "mnuPopLayout_", &LayoutModeMenu()},
        {"PopupMenu_ABCText", u"", "mnuPopABCText_", &ABCTextMenu()},
    };
    return menus;
}
