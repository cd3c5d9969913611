// The main window's view state: the edit mode and what it does to the
// selection and highlight, zoom, the auxiliary information, the colour
// mode, the caption, the status bar and the redraw entry points.

#include "frmNvx4Main.h"

#include "MyUtils.FineTimer.h"
#include "MyUtils.Format.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.EditRecords.h"
#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.ShellServices.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>

#include <cmath>

namespace {

constexpr int FineTimerIndex = 0;
// The scale is a float and may lie between levels, so a level counts as current when it is within
// about one percentage point.
constexpr float ViewScaleMenuTolerance = 0.01f;

// Callers use this in Enter and Exit pairs, all on the same timer index. A new early return
// between the two would lose the Exit mark.
void Mark(const char* AHint) { TQkFineTimer::Pause(FineTimerIndex, QString::fromLatin1(AHint)); }

// Indexed directly by the edit mode, like the names below, so both must keep the order of
// TNvx4EditMode and grow with it.
const char* const EditModeMenuItems[] = {"mnuEditMode_Standard", "mnuEditMode_Extend", "mnuEditMode_Page",
                                         "mnuEditMode_Layout"};
const char16_t* const EditModeNames[] = {u"标准", u"扩展", u"页面", u"排版"};

} // namespace

const std::array<TrecNvx4AuxInfoFlag, AuxInfoFlagCount>& AuxInfoFlags()
{
    using A = TrecNvx4References_AuxInfo;
    // Each row ties a flag's member pointer to its menu item and label. The position of a row is
    // the index Operation_ToggleAuxInfo takes, so reordering rows changes what its callers switch.
    // Fewer rows than AuxInfoFlagCount would still compile but leave null pointers, which the
    // loops over this table would then follow.
    static const std::array<TrecNvx4AuxInfoFlag, AuxInfoFlagCount> flags{{
        {&A::BarNumber_bDraw, "mnuShowAuxInfoBarNumber", u"小节序号"},
        {&A::LineNumber_bDraw, "mnuShowAuxInfoLineNumber", u"行号"},
        {&A::PageNumber_bDraw, "mnuShowAuxInfoPageNumber", u"页号"},
        {&A::bShowGrid, "mnuShowAuxInfoGrid", u"网格"},
        {&A::bShowReturn, "mnuShowAuxInfoReturnSymbol", u"段落标记"},
        {&A::AttachmentsSymbol_bShow, "mnuShowAuxInfoAttachmentsSymbol", u"特殊附属符号底色"},
        {&A::PageSymbol_bShow, "mnuShowAuxInfoPageSymbol", u"页面符号底色"},
        {&A::LyricVerseStart_bShow, "mnuShowAuxInfoLyricVerseStart", u"段首歌词"},
        {&A::AWCeofLockedMarker_bDraw, "mnuShowAuxInfoAWCoefLockedMarker", u"前进宽度锁定标记"},
        {&A::SymbolAttachIndicator_bDraw, "mnuShowAuxInfoSymbolAttachIndicator", u"附属符号关联指示线"},
        {&A::PageMarginMarker_bDraw, "mnuShowAuxInfoPageMarginMarker", u"排版边界指示线"},
        {&A::bShowRulesCheckMarker, "mnuShowAuxInfoRulesCheckLyric", u"规则检查错误标记"},
        {&A::bShowHidedSymbol, "mnuShowAuxInfoHidedSymbol", u"隐藏符号"},
    }};
    return flags;
}

// ===========================================================================
// Edit mode
// ===========================================================================

void TFormNvx4Main::SetEditMode(TNvx4EditMode Value)
{
    // The selection and highlight are carried over according to both the old and the new mode, so
    // the old one is kept before anything changes.
    const TNvx4EditMode oldMode = GetEditMode();
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // Setting the current mode again must not reach the switch, which would clear the user's
    // selection or highlight.
    if (Value == oldMode || !FEditor)
        return;
    // Without a model there is nothing to carry over, so only the mode itself is set.
    if (!model) {
        FEditor->Operation_SetEditMode(Value);
        return;
    }
    switch (Value) {
    case emStandard:
        // Coming from extend or layout mode without a selection, what was highlighted becomes the
        // selection. An existing selection is kept, and from page mode the highlight is just
        // dropped.
        if (model->Selection_IsEmpty() && (oldMode == emExtend || oldMode == emLayout))
            model->Selection_Set(model->GetSelectionFromHighlight());
        model->Highlight_Clear();
        break;
    case emExtend:
        // There are three cases. A selection is dropped together with the highlight; with neither,
        // the symbol at the caret is highlighted; and a highlight already there survives only when
        // coming from layout mode.
        if (!model->Selection_IsEmpty()) {
            model->Selection_Clear();
            model->Highlight_Clear();
        } else if (model->Highlight_IsEmpty()) {
            const int32_t caret = model->GetCaretEditPos();
            // The caret can stand behind the last symbol, where its position equals the count;
            // nothing is highlighted then.
            if (caret >= 0 && caret < model->Basic_GetCount())
                model->Highlight_SetToBasic(caret);
        } else if (oldMode != emLayout) {
            model->Highlight_Clear();
        }
        break;
    case emPage:
        // This case switches the mode and redraws by itself and returns early, because leaving
        // through the common end of the function would do both twice.
        FEditor->Operation_SetEditMode(Value);
        model->Selection_Clear();
        model->Highlight_Clear();
        // The current page becomes the one at the centre of the view. Without a score panel a
        // default view context stands in.
        model->InternalStatus.CurrPageIndexForPageMode =
            model->PageMode_GetPagePosOfScoreCenter(ScorePanel ? ScorePanel->GetViewContext() : TrecNvx4ViewContext())
                .PageIndex;
        Redraw_Fast(false);
        return;
    case emLayout:
        // A highlight is kept only when coming from extend mode with no selection. In all other
        // cases it is cleared, and any selection stays.
        if (!model->Selection_IsEmpty() || oldMode != emExtend || model->Highlight_IsEmpty()) {
            model->Highlight_Clear();
        } else if (model->Highlight_IsBasic()) {
            // A highlighted basic symbol turns into a selection of length 1. A highlighted
            // attached or page symbol stays highlighted, since neither branch touches it.
            model->Selection_Set(model->GetSelectionForBasicIndexRange({model->Highlight_Get().BasicIndex, 1}));
            model->Highlight_Clear();
        }
        break;
    }
    // The selection and highlight are settled by now, so the redraw shows them as the new mode
    // wants them.
    FEditor->Operation_SetEditMode(Value);
    Redraw_Fast(false);
}

// The menu, tool bar and status bar are refreshed even if SetEditMode found the mode unchanged, so
// a tick flipped by clicking the current mode's item is set right again. The result is always
// true.
bool TFormNvx4Main::Operation_SetEditMode(TNvx4EditMode AEditMode)
{
    // In-place editing ends before the selection rules of the new mode apply.
    if (TNvx4SimpleBuffer* model = GetSimpleBuffer(); model && model->WithinSymbolEdit_GetEnable()) {
        model->WithinSymbolEdit_Disable();
        Redraw_Fast(false);
    }
    SetEditMode(AEditMode);
    UpdateEditModeHMI();
    UpdatePopMenu();
    return true;
}

void TFormNvx4Main::Operation_ToggleEditMode()
{
    // The remainder wraps the last mode round to the first: from layout, (3 + 1) % 4 = 0 is
    // standard.
    Operation_SetEditMode(static_cast<TNvx4EditMode>((GetEditMode() + 1) % (emLayout + 1)));
}

void TFormNvx4Main::Operation_ToggleEditMode_StandardAndExtend()
{
    // Page and layout mode also lead back to standard; extend is reached only from standard.
    Operation_SetEditMode(GetEditMode() == emStandard ? emExtend : emStandard);
}

void TFormNvx4Main::UpdateEditModeHMI()
{
    // All four items are set each time, so the tick of the previous mode goes away. An item that
    // is not found is passed over.
    for (int mode = emStandard; mode <= emLayout; ++mode)
        if (QAction* item = GetAction(QString::fromLatin1(EditModeMenuItems[mode])))
            item->setChecked(mode == GetEditMode());
    Operation_SetToolBarVisible(GetEditMode());
    UpdateStatusBar_EditMode();
}

void TFormNvx4Main::EditModeChanged(TNvx4EditMode AEditMode)
{
    // The refresh reads GetEditMode and not the parameter, so the editor must already have taken
    // on the new mode. Unlike Operation_SetEditMode, this also brings the float tool to the page
    // of the mode.
    UpdateEditModeHMI();
    UpdatePopMenu();
    ShellServices().FloatTool_ShowPage(AEditMode);
}

// ===========================================================================
// Zoom
// ===========================================================================

bool TFormNvx4Main::Operation_SetViewScaleLevel(TNvx4ViewScaleLevel Value)
{
    if (!ScorePanel)
        return false;
    ScorePanel->SetViewScaleLevel(Value);
    UpdateViewScaleHMI();
    return true;
}

bool TFormNvx4Main::Operation_Zoom(bool bOut)
{
    if (!ScorePanel)
        return false;
    // The next level is worked out from the actual scale and not from a remembered level, so
    // stepping also works when the scale lies between two levels.
    const float scale = ScorePanel->GetViewScale();
    return Operation_SetViewScaleLevel(bOut ? ViewScaleLevel_ZoomOut(scale) : ViewScaleLevel_ZoomIn(scale));
}

bool TFormNvx4Main::Operation_ZoomAtCenter(bool bOut)
{
    if (!ScorePanel)
        return false;
    // The cursor is mapped to the score's viewport and then to view coordinates, which gives the
    // zoom the point under the mouse as its centre.
    const QPoint at = ScorePanel->viewport()->mapFromGlobal(QCursor::pos());
    const TGPPointF center = ScorePanel->GetGeometry().DevicePosToViewPos(TPoint{at.x(), at.y()});
    ScorePanel->SetTransformInfo_ZoomAtCenterPt2(center, bOut);
    ScorePanel->Redraw(0);
    UpdateViewScaleHMI();
    return true;
}

void TFormNvx4Main::Operation_ZoomAtScorePanelCenter(float ZoomFactor)
{
    if (!ScorePanel)
        return;
    // A free factor can leave the scale between the levels; the menu then shows no tick, while the
    // status bar still gives the percentage.
    ScorePanel->SetTransformInfo_ZoomAtCenterPt3(ZoomFactor);
    UpdateViewScaleHMI();
}

void TFormNvx4Main::Operation_Watch(const TrecNvx4PagePos& CenterPt, TNvx4ViewScaleLevel NewScaleLevel)
{
    if (!ScorePanel)
        return;
    // The scale is set before the centre, so that the centring is worked out at the new scale. The
    // redraw waits until both are in place.
    ScorePanel->SetViewScaleLevel(NewScaleLevel);
    ScorePanel->SetTransformInfo_Location_CenterPt(CenterPt);
    ScorePanel->Redraw(0);
    UpdateViewScaleHMI();
}

bool TFormNvx4Main::Operation_Pan(const TGPPointF& LocationOffset)
{
    if (!ScorePanel)
        return false;
    // Only the location in the fetched transform changes before it is written back. The scale
    // stays as it was, so the zoom menu and status bar need no refresh.
    TrecNvx4GraphicsTransformInfo transform = ScorePanel->GetTransformInfo();
    transform.Location = {transform.Location.X + LocationOffset.X, transform.Location.Y + LocationOffset.Y};
    ScorePanel->SetTransformInfo(transform);
    ScorePanel->Redraw(0);
    return true;
}

void TFormNvx4Main::UpdateViewScale_Menu()
{
    const float scale = ScorePanel ? ScorePanel->GetViewScale() : 1.0f;
    for (int level = vslPercent25; level <= vslPercent500; ++level) {
        const float levelScale = ViewScaleLevel_ToScale(static_cast<TNvx4ViewScaleLevel>(level));
        // The item's name is built from the percentage, so a level of 0.25 looks for
        // mnuViewScale25. Rounding matters because a float scale times 100 may fall just beside
        // the whole number.
        if (QAction* item = GetAction(QStringLiteral("mnuViewScale%1").arg(qRound(levelScale * 100))))
            item->setChecked(std::fabs(levelScale - scale) <= ViewScaleMenuTolerance);
    }
}

void TFormNvx4Main::UpdateViewScaleHMI()
{
    UpdateViewScale_Menu();
    UpdateStatusBar_ViewScale();
}

// ===========================================================================
// Auxiliary information and colour mode
// ===========================================================================

void TFormNvx4Main::UpdateAuxInfoHMI()
{
    const TrecNvx4References_AuxInfo& aux = GetReferences().AuxInfo;
    // The table drives the ticks, so a flag added there is covered here without further code.
    for (const TrecNvx4AuxInfoFlag& flag : AuxInfoFlags())
        if (QAction* item = GetAction(QString::fromLatin1(flag.MenuItem)))
            item->setChecked(aux.*flag.Flag);
    // The grid also has a tool bar button, which the table does not know, so it is set separately.
    if (QAction* grid = GetAction(QStringLiteral("tbtnGridLines")))
        grid->setChecked(aux.bShowGrid);
}

bool TFormNvx4Main::Operation_SetAuxInfoVisibleToDefault()
{
    GetReferences().AuxInfo.SetVisibleToDefault();
    if (QAction* button = GetAction(QStringLiteral("tbtnShowAuxInfo")))
        button->setChecked(true);
    UpdateAuxInfoHMI();
    Redraw_Fast(false);
    return true;
}

bool TFormNvx4Main::Operation_SetAuxInfoVisibleToAll()
{
    GetReferences().AuxInfo.SetVisibleToAll();
    UpdateAuxInfoHMI();
    Redraw_Fast(false);
    return true;
}

bool TFormNvx4Main::Operation_SetAuxInfoVisibleToNone(bool bRedraw)
{
    GetReferences().AuxInfo.SetVisibleToNone();
    if (QAction* button = GetAction(QStringLiteral("tbtnShowAuxInfo")))
        button->setChecked(false);
    UpdateAuxInfoHMI();
    // A caller that redraws later anyway can pass false and save a redraw; the menu is brought up
    // to date either way.
    if (bRedraw)
        Redraw_Fast(false);
    return true;
}

bool TFormNvx4Main::Operation_ToggleAuxInfoVisible_NoneOrDefault()
{
    // Switching off and on again gives the default set and not the flags that were on before, so
    // individual choices are lost.
    if (AuxInfoIsShowed())
        return Operation_SetAuxInfoVisibleToNone(true);
    return Operation_SetAuxInfoVisibleToDefault();
}

bool TFormNvx4Main::Operation_ToggleAuxInfo(int32_t AFlagIndex)
{
    // An index outside the table changes nothing and returns false.
    if (AFlagIndex < 0 || AFlagIndex >= AuxInfoFlagCount)
        return false;
    // The reference goes through the table's member pointer straight into the shared settings.
    // Index 3, for instance, flips bShowGrid, and UpdateAuxInfoHMI then updates both the menu item
    // and the grid button.
    bool& flag = GetReferences().AuxInfo.*AuxInfoFlags()[AFlagIndex].Flag;
    flag = !flag;
    UpdateAuxInfoHMI();
    Redraw_Fast(false);
    return true;
}

bool TFormNvx4Main::Operation_HealthCheckup()
{
    // The panel is made visible before its category is opened.
    OperationPanel_SetVisible(true);
    // Opening the category runs the full check and refreshes the report.
    OperationPanel_ExpandHealthCheckup();
    return true;
}

void TFormNvx4Main::OnMyMsg_HealthCheckupItemClicked(intptr_t AErrorID, intptr_t AItemIndex)
{
    TNvx4SimpleBuffer* model = GetEditor() ? GetEditor()->GetSimpleBuffer() : nullptr;
    if (!model)
        return;
    // Only the low seven bits of the number carry the error kind; higher bits are cut off before
    // the cast.
    const auto id = static_cast<TNvx4RulesCheckResult_ErrorID>(AErrorID & 0x7F);
    // The message parameter can be wider than the model's 32-bit index. A value that does not fit
    // is answered with an empty rectangle, because a plain cast could turn it into the index of
    // another item.
    const bool bIndexFits = AItemIndex >= 0 && AItemIndex <= INT32_MAX;
    const TrecNvx4RectAtPage rect =
        bIndexFits ? model->RulesCheck_GetBounds_RectAtPage_FromErrorID(id, static_cast<int32_t>(AItemIndex))
                   : TrecNvx4RectAtPage();
    // A negative page means that the item has no place in the score. The mark of an earlier click
    // is then removed, and a redraw makes that visible.
    if (rect.PageIndex < 0) {
        model->HealthCheckup_PageRectArray_Clear();
        if (ScorePanel)
            ScorePanel->Redraw(0);
        return;
    }
    // The mark is set before Operation_Watch, whose redraw paints it. The view centres on the
    // middle of the rectangle: X 10 with width 40 gives 30.
    model->HealthCheckup_PageRectArray_SetToSingleRect(rect);
    const TGPRectF& r = rect.Rect;
    Operation_Watch(TrecNvx4PagePos::Create(rect.PageIndex, {r.X + r.Width / 2, r.Y + r.Height / 2}), vslPercent200);
}

void TFormNvx4Main::HighlightedMode_Toggle()
{
    GetReferences().bHighlightedDisplayMode = !GetReferences().bHighlightedDisplayMode;
    // The page background is renewed before the redraw, because it depends on the colour mode just
    // changed.
    if (ScorePanel)
        ScorePanel->UpdatePageBkGndImage();
    UpdateHMI_HighlightedMode();
    Redraw(false);
}

void TFormNvx4Main::HighlightedMode_SetGroup(int32_t GroupIndex)
{
    // Groups 0 .. 3 switch the mode on; any other number, such as -1, switches it off. The stored
    // group is left alone then, so HighlightedMode_Toggle comes back to it.
    const bool bOn = GroupIndex >= 0 && GroupIndex < 4;
    GetReferences().bHighlightedDisplayMode = bOn;
    if (bOn)
        GetApplicationOptions().Page.Color.HighlightedMode_SetGroupIndex(GroupIndex);
    if (ScorePanel)
        ScorePanel->UpdatePageBkGndImage();
    UpdateHMI_HighlightedMode();
    Redraw(false);
}

void TFormNvx4Main::UpdateHMI_HighlightedMode()
{
    const bool bOn = GetReferences().bHighlightedDisplayMode;
    const int32_t group = GetApplicationOptions().Page.Color.HighlightedMode_GetGourpIndex();
    if (QAction* item = GetAction(QStringLiteral("mnuHighlightedModeGroup")))
        item->setChecked(bOn);
    // The action names are lookup keys, odd spelling included. A name that matches no action is
    // passed over silently and its tick is simply not updated.
    if (QAction* none = GetAction(QStringLiteral("DropdonwMenu_HighlightedModeGroup_None")))
        none->setChecked(!bOn);
    for (int i = 0; i < 4; ++i)
        if (QAction* item = GetAction(QStringLiteral("DropdonwMenu_HighlightedModeGroup_%1").arg(i)))
            item->setChecked(bOn && i == group);
}

// ===========================================================================
// Caption and status bar
// ===========================================================================

void TFormNvx4Main::UpdateFormCaption()
{
    // Whether the file counts as modified is asked from the text editor; without one the file
    // counts as unmodified.
    const bool bModified = ABCSynRichEdit && ABCSynRichEdit->GetModified();
    const QString modified = bModified ? QStringLiteral("(已修改)") : QString();
    QString caption = QStringLiteral("Tonlet->");
    if (FileNameOpened.isEmpty()) {
        caption += QStringLiteral("新建文件") + modified;
    } else {
        const QFileInfo info(FileNameOpened);
        // A changed song.abc in /music reads "Tonlet->song.abc(已修改) ==> /music/".
        caption += Format(u"%s%s ==> %s", info.fileName(), modified, info.absolutePath() + u'/');
    }
    // The title is set only when it differs, so this can be called often at little cost.
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void TFormNvx4Main::SetStatusBarText(int32_t APanelIndex, const QString& AText)
{
    // A wrong index or a panel not yet made is ignored, so the update methods can run before the
    // status bar is complete.
    if (APanelIndex >= 0 && APanelIndex < StatusBarPanelCount && StatusBarPanels[APanelIndex])
        StatusBarPanels[APanelIndex]->setText(AText);
}

QString TFormNvx4Main::GetStatusBarText(int32_t APanelIndex) const
{
    if (APanelIndex < 0 || APanelIndex >= StatusBarPanelCount || !StatusBarPanels[APanelIndex])
        return {};
    return StatusBarPanels[APanelIndex]->text();
}

void TFormNvx4Main::UpdateStatusBar_EditMode()
{
    const TNvx4EditMode mode = GetEditMode();
    // A mode above the last one falls back to the standard name, which keeps the lookup inside the
    // table.
    SetStatusBarText(0, QString::fromUtf16(EditModeNames[mode <= emLayout ? mode : emStandard]));
}

void TFormNvx4Main::SetLyricLockMode(TNvx4LyricLockMode AMode)
{
    // Change the lock mode through this method, since writing the reference alone would leave
    // panel 1 showing the old text.
    GetReferences().LyricLockMode = AMode;
    UpdateStatusBar_LyricLockMode();
}

void TFormNvx4Main::UpdateStatusBar_LyricLockMode()
{
    switch (GetReferences().LyricLockMode) {
    case llmAuto: SetStatusBarText(1, QStringLiteral("歌词自动锁定")); break;
    case llmYes: SetStatusBarText(1, QStringLiteral("歌词始终锁定")); break;
    case llmNo: SetStatusBarText(1, QStringLiteral("歌词始终不锁定")); break;
    default: SetStatusBarText(1, QStringLiteral("歌词锁定未知")); break;
    }
}

int32_t TFormNvx4Main::PopupLyricPrefixMenu(const QStringList& AItems, int32_t ALyric)
{
    // Returns the position of the chosen entry in AItems, or -1 if the menu was dismissed or there
    // is no model or score panel.
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !ScorePanel)
        return -1;
    QMenu menu(this);
    // An empty text becomes a separator. Separators are actions too, so positions in the menu
    // match positions in AItems: in "a", "", "b" the choice of "b" gives 2.
    for (const QString& item : AItems)
        if (item.isEmpty())
            menu.addSeparator();
        else
            menu.addAction(item);
    // The menu opens at the lower right corner of the lyric, in screen coordinates, so it does not
    // cover the text it is about.
    const TRect rect = model->GetSymbolRect_Screen(ScorePanel->GetViewContext(), model->Attach_GetSymbol(ALyric));
    const QAction* chosen = menu.exec(QPoint(rect.Right, rect.Bottom));
    const QList<QAction*> actions = menu.actions();
    return chosen ? static_cast<int32_t>(actions.indexOf(const_cast<QAction*>(chosen))) : -1;
}

int32_t TFormNvx4Main::PopupMenuAtCursor(const QString& AHeading, const QStringList& AItems)
{
    QMenu menu(this);
    menu.addAction(AHeading)->setEnabled(false);
    menu.addSeparator();
    // The heading and its separator are left out of this list, so the first entry of AItems is 0.
    // Here an empty text stays an ordinary entry, unlike in PopupLyricPrefixMenu.
    QList<QAction*> actions;
    for (const QString& item : AItems)
        actions << menu.addAction(item);
    const QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? static_cast<int32_t>(actions.indexOf(const_cast<QAction*>(chosen))) : -1;
}

void TFormNvx4Main::UpdateStatusBar_ViewScale()
{
    const float scale = ScorePanel ? ScorePanel->GetViewScale() : 1.0f;
    // A scale of 1.5 is shown as 150%; the doubled percent sign prints a single one.
    SetStatusBarText(2, Format(u"%.0f%%", scale * 100));
}

void TFormNvx4Main::UpdateStatusBar_CartePosInfo()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    // The caret has no measure or line to report in an empty score, so dashes are shown before the
    // model is asked.
    if (!model || model->Basic_GetCount() == 0) {
        SetStatusBarText(3, QStringLiteral("第-小节, 第-页,第-行,第-列"));
        return;
    }
    int32_t row = 0, column = 0;
    model->GetRawColumnIndexWithCaret(row, column);
    // Page, row and column count from 0 in the model and are shown from 1. The bar number is shown
    // just as the model returns it.
    SetStatusBarText(3, Format(u"第%s小节, 第%d页,第%d行,第%d列", model->GetBarNumberOfCaretMeasure(),
                               model->GetPageIndexOfCaret() + 1, row + 1, column + 1));
}

void TFormNvx4Main::UpdateStatusBar_TotalInfo()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || model->Basic_GetCount() == 0) {
        // An empty score still counts as one page.
        SetStatusBarText(4, QStringLiteral("共0小节,1页,0行,0个符号"));
        return;
    }
    // The symbol total is made of basic and attached symbols; page symbols are not included.
    SetStatusBarText(4, Format(u"共%d小节,%d页,%d行,%d个符号", model->GetMeasuresCount(), model->GetPagesCount(),
                               model->GetLinesCount(), model->Basic_GetCount() + model->Attach_GetCount()));
}

namespace {

// The symbol a hit names: an attached symbol lies over its note and a page
// symbol over the music, so they win.
TrecNvx4SymbolBufferIndex SymbolOfHit(const TrecNvx4BufferPos& AHit)
{
    // A hit on nothing passes its BasicIndex on as it came, so the caller must still test the
    // symbol it looks up.
    TrecNvx4SymbolBufferIndex symbol;
    if (AHit.AttachIndex >= 0)
        symbol.InitializeToAttach(AHit.AttachIndex);
    else if (AHit.PageSymbolIndex >= 0)
        symbol.InitializeToPage(AHit.PageSymbolIndex);
    else
        symbol.InitializeToBasic(AHit.BasicIndex);
    return symbol;
}

} // namespace

void TFormNvx4Main::UpdateStatusBar_CursorInfo_SymbolInfo(const TPoint& ADevicePt)
{
    // The hit test needs the panel's view context, so a missing panel is treated like a missing
    // model. Both end in the same dashes as a point without a symbol.
    const TNvx4SimpleBuffer* model = ScorePanel ? GetSimpleBuffer() : nullptr;
    const TrecNvx4SymbolBufferIndex hit =
        model ? SymbolOfHit(model->DevicePosToBufferPos(ScorePanel->GetViewContext(), ADevicePt))
              : TrecNvx4SymbolBufferIndex();
    const TNvx4Symbol* symbol = model ? model->GetSymbolFromSymbolBufferIndex(hit) : nullptr;
    if (!symbol) {
        SetStatusBarText(5, QStringLiteral("Symbol: -, Index=-, Pos=-,-mm, Bounds=-,-,-,-"));
        return;
    }
    const TGPRectF bounds = symbol->GetBoundsWithPos();
    SetStatusBarText(5, Format(u"Symbol: %s, Index=%d, Pos=%.1f,%.1fmm, Bounds=%.1f,%.1f,%.1f,%.1f",
                               QString::fromLatin1(SymbolType_GetName(symbol->GetSymbolType())), hit.BufferInex,
                               symbol->GetPos().X, symbol->GetPos().Y, bounds.X, bounds.Y, bounds.Width, bounds.Height));
}

void TFormNvx4Main::SetInternalReadout(bool bShow)
{
    // The flag also makes UpdateStatusBar_CursorInfo return early, so the hit test is skipped
    // while the panels are hidden.
    FbInternalReadout = bShow;
    for (int32_t panel : {5, 6}) {
        // The texts are emptied on hiding, so that showing the panels again does not bring up an
        // old position.
        if (!bShow)
            SetStatusBarText(panel, QString());
        if (StatusBarPanels[panel])
            StatusBarPanels[panel]->setVisible(bShow);
    }
}

void TFormNvx4Main::UpdateStatusBar_CursorInfo(const TPoint& ADevicePt)
{
    if (!ScorePanel || !FbInternalReadout)
        return;
    const TQkScorePanelGeometry& geometry = ScorePanel->GetGeometry();
    // The same point is given in three systems: millimetres on the page, millimetres in the view,
    // and device units.
    const TGPPointF view = geometry.DevicePosToViewPos(ADevicePt);
    const TrecNvx4PagePos page = geometry.DevicePosToPagePos(ADevicePt);
    SetStatusBarText(6, Format(u"Page=%.1f,%.1fmm, View=%.1f,%.1fmm, Device=%d,%d", page.PosAtPage.X,
                               page.PosAtPage.Y, view.X, view.Y, ADevicePt.X, ADevicePt.Y));
    UpdateStatusBar_CursorInfo_SymbolInfo(ADevicePt);
}

void TFormNvx4Main::UpdateStatusBar_ABCInfo()
{
    // Nothing is shown until the window has been activated once the flag is set and the text
    // editor exists.
    if (!FbActivated || !ABCSynRichEdit)
        return;
    const QPlainTextEdit* view = ABCSynRichEdit->GetView();
    if (!view)
        return;
    const QTextCursor cursor = view->textCursor();
    const TQkRange selection = ABCSynRichEdit->GetSelection();
    // Line and column count from 0 in the text cursor and are shown from 1, while the selection
    // start is shown as it is stored.
    SetStatusBarText(7, Format(u"ABC: %d行,%d列,Sel=%d,%d,L=%d", cursor.blockNumber() + 1,
                               cursor.positionInBlock() + 1, selection.StartIndex, selection.Length,
                               static_cast<int32_t>(ABCSynRichEdit->GetLinesText().size())));
}

// ===========================================================================
// Redraw
// ===========================================================================

bool TFormNvx4Main::PageControlIsScore() const
{
    // Without the tab control, both this test and the one for the text tab are false, so "not the
    // score" does not prove that the text is showing.
    return PageControlWorkArea && PageControlWorkArea->currentWidget() == TabSheetScore;
}

bool TFormNvx4Main::PageControlIsABCText() const
{
    return PageControlWorkArea && PageControlWorkArea->currentWidget() == TabSheetABCText;
}

void TFormNvx4Main::SetCompiled(bool Value)
{
    Mark("Enter-SetCompiled");
    if (FEditor)
        FEditor->SetCompiled(Value);
    Mark("Exit-SetCompiled");
}

void TFormNvx4Main::Redraw(bool bScrollToCaretVisible)
{
    Mark("Enter-Redraw");
    // The visible tab decides the first argument: true on the text tab, false otherwise. Callers
    // that must choose it themselves use DoRedraw.
    DoRedraw(PageControlIsABCText(), bScrollToCaretVisible);
    Mark("Exit-Redraw");
}

void TFormNvx4Main::DoRedraw(bool bCompiled, bool bScrollToCaretVisible)
{
    Mark("Enter-DoRedraw");
    if (FEditor)
        FEditor->DoRedraw(bCompiled, bScrollToCaretVisible);
    Mark("Exit-DoRedraw");
}

void TFormNvx4Main::Redraw_Fast(bool bScrollToCaretVisible)
{
    Mark("Enter-Redraw_Fast");
    // The fast redraw needs the score panel as well as the editor, whereas DoRedraw asks only for
    // the editor.
    if (FEditor && ScorePanel)
        FEditor->Redraw_Fast(bScrollToCaretVisible);
    Mark("Exit-Redraw_Fast");
}

// ===========================================================================
// The score view as the editor sees it
// ===========================================================================

int32_t TFormNvx4Main::GetPagesCount() const
{
    // From here to PaperSizeChanged the panel is used without a test, so it must exist before the
    // editor calls any of these methods.
    return static_cast<int32_t>(ScorePanel->GetGeometry().GetCalcInfoRec().PageRectArray.size());
}

void TFormNvx4Main::SetPagesCount(int32_t APagesCount)
{
    // The geometry gets the new count first; the panel then recalculates from it.
    ScorePanel->GetGeometry().SetPageCount(APagesCount);
    ScorePanel->GetCalcInfoAndUpdateHMI();
}

bool TFormNvx4Main::CalcViewLocationForCaretVisible(const TrecNvx4CaretPos_PtAndSize& ACaret,
                                                    TGPPointF& NewViewLocation) const
{
    // This only computes the location into NewViewLocation and moves nothing; SetViewLocation is
    // what applies one.
    return ScorePanel->GetGeometry()._ScrollToCaretVisible_Calc(ACaret, NewViewLocation);
}

void TFormNvx4Main::SetViewLocation(const TGPPointF& ALocation) { ScorePanel->SetTransformInfo_Location(ALocation); }

void TFormNvx4Main::Repaint()
{
    ScorePanel->Redraw(0);
    // The position text is renewed with each repaint, since an edit can change the caret's bar or
    // line.
    UpdateStatusBar_CartePosInfo();
}

void TFormNvx4Main::SetCaret(const TrecNvx4CaretPos_PtAndSize& ACaret, bool bShow)
{
    // The position is set before the visibility, so the caret does not appear at its old place.
    ScorePanel->SetCaretPos_PtAndSize(ACaret);
    ScorePanel->SetShowCaret(bShow);
}

bool TFormNvx4Main::GetCaretShowing() const { return ScorePanel->GetShowCaret(); }

void TFormNvx4Main::PaperSizeChanged() { ScorePanel->UpdatePageBkGndImage(); }

void TFormNvx4Main::RedrawFinished()
{
    // The totals are read here because a redraw can change the number of pages and lines.
    UpdateStatusBar_TotalInfo();
    UpdateSynHighlightItem();
    UpdateButtonStatus_tbtnJustifyHorzAll();
    PrepareCrashFiles();
}

void TFormNvx4Main::CaretChanged() { UpdateStatusBar_CartePosInfo(); }

void TFormNvx4Main::PageControlWorkAreaChange()
{
    // Going to the score needs only focus, menu and a redraw. The rest of the method deals with
    // the text tab.
    if (PageControlIsScore()) {
        MySetFocus();
        UpdatePopMenu();
        Redraw(false);
        return;
    }
    if (!ABCSynRichEdit)
        return;
    if (QPlainTextEdit* view = ABCSynRichEdit->GetView())
        view->setFocus();
    UpdatePopMenu();
    // The text tab is the current one by now, so this redraw passes true for bCompiled.
    Redraw(false);
    // The text shows what the score has selected or highlighted.
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return;
    const TNvx4EditMode mode = GetEditMode();
    // Extend and page mode work with the highlight, and standard mode with the selection. Layout
    // mode uses the highlight if there is one and the selection otherwise.
    const bool bUseHighlight =
        mode == emExtend || mode == emPage || (mode == emLayout && !model->Highlight_IsEmpty());
    // The range starts invalid, so if no kind of highlight matches, the text editor keeps the
    // selection it has.
    TQkRange range = TQkRange::Invalid();
    if (!bUseHighlight) {
        range = model->GetABCTextRangeFromBasicIndexRange(model->Selection_GetBasicRange());
    } else {
        const TrecNvx4Highlight highlight = model->Highlight_Get();
        if (highlight.BasicIndex >= 0)
            range = model->GetABCTextRangeFromBasicIndex(highlight.BasicIndex, true);
        else if (highlight.AttachIndex >= 0)
            range = model->GetABCTextRangeFromAttachIndex(highlight.AttachIndex, TGPPointF());
        else if (highlight.PageSymbolIndex >= 0)
            range = model->GetABCTextRangeFromPageSymbolIndex(highlight.PageSymbolIndex);
    }
    if (range.IsValid())
        ABCSynRichEdit->SetSelection(range);
}

void TFormNvx4Main::SwitchScoreAndTextTab()
{
    // The text tab is opened only from the score; from any other tab this leads to the score.
    if (PageControlWorkArea)
        PageControlWorkArea->setCurrentWidget(PageControlIsScore() ? TabSheetABCText : TabSheetScore);
}

void TFormNvx4Main::MySetFocus()
{
    // Tool window messages call this freely. The test for the score tab keeps them from taking the
    // focus away while the text is being edited.
    if (ScorePanel && PageControlIsScore())
        ScorePanel->setFocus();
}

bool TFormNvx4Main::Operation_EditApplicationOptions(int32_t AInitTabIndex)
{
    // If the dialog reports false, none of the settings below are applied again.
    if (!GetDialogProvider().ShowFormEditApplicationOptions(AInitTabIndex))
        return false;
    // Each of these steps renews something derived from the options: background, part names, file
    // locations, colour menu and the text path switch. The redraw comes last so that it uses all
    // of them.
    ScorePanel->UpdatePageBkGndImage();
    FEditor->UpdatePartNameInfo();
    LoadFileLocationInfoFromOptions();
    UpdateHMI_HighlightedMode();
    GUseGDIWhenCreateTextPath() = GetApplicationOptions().bUseGDIWhenCreateTextPath;
    FEditor->Redraw(false);
    return true;
}

void TFormNvx4Main::LoadFileLocationInfoFromOptions()
{
    // The references do not follow the options by themselves, which is why this runs again after
    // the options dialog.
    GetReferences().FileLocationInfo = GetApplicationOptions().FileLocationInfo;
}
