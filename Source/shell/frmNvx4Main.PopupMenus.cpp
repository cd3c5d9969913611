// The menus the main window builds when asked: the note-value grouping menu
// of the notes at the caret or in the selection, the duration menu of the
// note there, where both pop up, and the two standard-mode buttons that
// open them. Each request throws the previous menu away and builds a new
// one from the document as it is, so no item refers to an older state.

#include "frmNvx4Main.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DVGroup.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Symbol.Note.h"
#include "frmNvx4Main.ToolBarTables.h"

#include <QCursor>
#include <QPainter>
#include <QToolButton>

namespace {

// The grouping menu: six items a column, each 140 x 50, Space for item 0.
constexpr int32_t DVGroupItemsPerColumn = 6;
constexpr QSize DVGroupItemSize(140, 50);
constexpr int32_t DVGroupSpaceTag = 0;

// A menu no longer wanted: closed, and deleted once its events are done.
template <typename TMenu>
void DiscardMenu(QPointer<TMenu>& AMenu)
{
    // A QPointer turns null by itself when its object is deleted, so a menu already destroyed
    // elsewhere is skipped.
    if (!AMenu)
        return;
    AMenu->close();
    AMenu->deleteLater();
    // Deletion comes later, so the QPointer would stay set until then. It is cleared at once
    // because the callers read a null pointer as "there is no menu".
    AMenu = nullptr;
}

} // namespace

// ===========================================================================
// The grouping menu
// ===========================================================================

TQkDrawnPopupMenu* TFormNvx4Main::CreateMenuForSetDVGroup()
{
    // The old menu and its texts go before the checks, so after a refused request the pointer is
    // null. CreateAndPopupMenuForSetDVGroup_FromCaretOrSelection and the grouping button rely on
    // that.
    DiscardMenu(FPopupMenuForSetDVGroup);
    FDVGroupTexts.clear();
    if (!FEditor || !GetSimpleBuffer() || GetEditMode() != emStandard)
        return nullptr;
    // The position of a text in this list becomes the tag of its menu item, and the same number
    // later selects the entry of GetDVGroupItems in PopupMenuForDVGroupClick. The two lists must
    // therefore keep the same order.
    FDVGroupTexts = FEditor->GetABCTextArrayForDVGroup(true);
    if (FDVGroupTexts.isEmpty())
        return nullptr;
    std::vector<TrecQkDrawnMenuItem> items;
    // A new column starts at items 6, 12 and so on, but not at item 0. Fourteen items give columns
    // of 6, 6 and 2.
    for (int32_t i = 0; i < FDVGroupTexts.size(); ++i)
        items.push_back({i, PopupMenu_SetDuration_GetShortcutKeyText(i, DVGroupSpaceTag),
                         i > 0 && i % DVGroupItemsPerColumn == 0, DVGroupItemSize});
    // The menu holds only tags. Its functions come back to this window for the text to draw and
    // for the click, so FDVGroupTexts has to stay unchanged as long as the menu is in use.
    auto* menu = new TQkDrawnPopupMenu(
        this, std::move(items),
        [this](QPainter& ACanvas, const QRect& ARect, int32_t ATag, bool bSelected) {
            PopupMenu_FillItem(ACanvas, ARect, bSelected);
            PopupMenu_DrawABCTextPreview(ACanvas, GetDVGroupItemABCText(ATag),
                                         QPoint(ARect.left() + 35, ARect.center().y()));
            PopupMenu_DrawItemRulesAndKey(ACanvas, ARect,
                                          PopupMenu_SetDuration_GetShortcutKeyCaption(ATag, DVGroupSpaceTag));
        },
        [this](int32_t ATag) { PopupMenuForDVGroupClick(ATag); });
    menu->setObjectName(QStringLiteral("FPopupMenuForSetDVGroup"));
    FPopupMenuForSetDVGroup = menu;
    return menu;
}

QString TFormNvx4Main::GetDVGroupItemABCText(int32_t ATag)
{
    // A tag outside the list, or a missing document, gives an empty text, so painting never reads
    // past the end of FDVGroupTexts.
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || ATag < 0 || ATag >= FDVGroupTexts.size())
        return {};
    // The meter in front makes the preview group the notes by the beat unit
    // of the caret's measure.
    switch (model->GetUCDV(model->GetCaretEditPos())) {
    // An item is drawn with "6/8" in front when the beat unit is the dotted quarter and with "3/8"
    // when it is the eighth; for the quarter the text is used as it stands. The prefix is only for
    // the preview, as the click works with the pattern and not with this text.
    case dvgiuc4thDot: return QStringLiteral("6/8{C:0.05,None} ") + FDVGroupTexts.at(ATag);
    case dvgiuc8th: return QStringLiteral("3/8{C:0.05,None} ") + FDVGroupTexts.at(ATag);
    case dvgiuc4th: break;
    }
    return FDVGroupTexts.at(ATag);
}

void TFormNvx4Main::PopupMenuForDVGroupClick(int32_t ATag)
{
    if (!FEditor)
        return;
    // The list is read again at the click and the tag checked against its present size, so a tag
    // it no longer covers is ignored.
    const std::vector<int32_t>& patterns = FEditor->GetDVGroupItems();
    if (ATag < 0 || ATag >= static_cast<int32_t>(patterns.size()))
        return;
    // A local copy that the edit function below refers to; it has to live until RunEdit returns.
    const TrecNvx4DVGroupItem item = DVGroupItems_GetCurrent()->GetItem(patterns[ATag]);
    FEditor->RunEdit(FEditor->GetSimpleBuffer() != nullptr, [&item](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        return AModel.CanSetDVGroup_CaretOrSelection(item, APlan.Items, APlan.Selection());
    });
    // The count goes back to 0 whether or not the edit was applied, so the next request does not
    // treat the note as freshly typed.
    FEditor->SetTypedNoteCount(0);
}

// Shows the grouping menu if there is something to group. If not, the same request may complete
// the measure with a barline, provided that nothing is selected and the option for automatic
// barlines is on.
void TFormNvx4Main::CreateAndPopupMenuForSetDVGroup(const QPoint& AScreenPos)
{
    if (CreateMenuForSetDVGroup()) {
        // The typed-note count stays until a grouping is chosen.
        FPopupMenuForSetDVGroup->Popup(AScreenPos);
        return;
    }
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (FEditor && model && model->Selection_IsEmpty() && GetApplicationOptions().General.bAutoInsertBarline) {
        // One note typed after an automatic barline, or a note with
        // rightlines just before the caret, completes a measure.
        const int32_t typed = FEditor->GetTypedNoteCount();
        const auto* note = Symbol_As<TNvx4SymbolNote>(model->Basic_GetSymbol(model->GetCaretLeftPos()));
        // With exactly one typed note the barline is tried without looking at the symbol before
        // the caret. With none typed, that symbol must be a note with at least one rightline. With
        // two or more typed notes nothing is inserted.
        if (typed == 1 || (typed == 0 && note && Duration_GetRightlineCount(note->GetDuration()) > 0))
            FEditor->RunEdit(true, [](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
                return AModel.CanAutoInsertBarline_Caret(APlan.Items, APlan.Selection());
            });
    }
    if (FEditor)
        FEditor->SetTypedNoteCount(0);
}

void TFormNvx4Main::CreateAndPopupMenuForSetDVGroup_FromButton(QWidget* AButton)
{
    if (AButton)
        CreateAndPopupMenuForSetDVGroup(GetPopPosForPopupMenu_FromButton(AButton));
}

// True when a menu was built; a barline inserted in its place still gives false.
bool TFormNvx4Main::CreateAndPopupMenuForSetDVGroup_FromCaretOrSelection()
{
    CreateAndPopupMenuForSetDVGroup(GetPopPosForPopupMenu_FromCaretOrSelection());
    return FPopupMenuForSetDVGroup != nullptr;
}

// ===========================================================================
// The duration menu
// ===========================================================================

TNvxPopmenu_SetDuration* TFormNvx4Main::CreateMenuForSetDuration()
{
    DiscardMenu(FPopupMenuForSetDuration);
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!FEditor || !model || GetEditMode() != emStandard)
        return nullptr;
    // With a selection its first symbol decides, otherwise the symbol at the caret. If that is not
    // a note no menu is made, since the menu is built from the note's pitches.
    const auto* note = Symbol_As<TNvx4SymbolNote>(model->Basic_GetSymbol(model->GetBasicIndexOfCaretOrSelectionStart()));
    if (!note)
        return nullptr;
    // The choice is made later than the menu, so the editor is tested again at that moment.
    FPopupMenuForSetDuration = new TNvxPopmenu_SetDuration(this, note->GetPitches(), [this](TNvx4Duration ADuration) {
        if (FEditor)
            FEditor->Operation_ChangeNote_SetDuration_CaretOrSelection(ADuration);
    });
    return FPopupMenuForSetDuration;
}

void TFormNvx4Main::PopupMenuForSetDuration_FromScreenPos(const QPoint& AScreenPos)
{
    if (FPopupMenuForSetDuration)
        FPopupMenuForSetDuration->Popup(AScreenPos);
}

// A request without a suitable note shows nothing, as the pointer is then null. The typed-note
// count is reset either way, unlike in the grouping menu, which keeps it until an item is chosen.
void TFormNvx4Main::CreateAndPopupMenuForSetDuration_FromScreenPos(const QPoint& AScreenPos)
{
    CreateMenuForSetDuration();
    PopupMenuForSetDuration_FromScreenPos(AScreenPos);
    if (FEditor)
        FEditor->SetTypedNoteCount(0);
}

void TFormNvx4Main::CreateAndPopupMenuForSetDuration_FromButton(QWidget* AButton)
{
    CreateAndPopupMenuForSetDuration_FromScreenPos(GetPopPosForPopupMenu_FromButton(AButton));
}

void TFormNvx4Main::CreateAndPopupMenuForSetDuration_FromCaretOrSelection()
{
    CreateAndPopupMenuForSetDuration_FromScreenPos(GetPopPosForPopupMenu_FromCaretOrSelection());
}

// The duration menu for a note being edited inside another symbol. The caller supplies the pitches
// and takes the chosen duration, so neither the edit mode nor the symbol at the caret is checked.
// It shares its pointer with the ordinary duration menu, so opening one discards the other.
bool TFormNvx4Main::PopupMenuForSetDuration_WithinAttachBranch(const TNvx4PitchArray& APitches, bool bFromButton,
                                                               std::function<void(TNvx4Duration)> AOnChosen)
{
    DiscardMenu(FPopupMenuForSetDuration);
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    FPopupMenuForSetDuration = new TNvxPopmenu_SetDuration(this, APitches, std::move(AOnChosen));
    // A button press uses the mouse position. Otherwise the menu opens 4 pixels to the right of
    // the edit cursor, level with its top, converted from viewport to screen coordinates.
    QPoint at = QCursor::pos();
    if (!bFromButton) {
        const QRect cursor = model->WithinSymbolEdit_GetCursorRect_View(ScorePanel->GetViewContext());
        at = ScorePanel->viewport()->mapToGlobal(QPoint(cursor.right() + 4, cursor.top()));
    }
    FPopupMenuForSetDuration->Popup(at);
    return true;
}

// ===========================================================================
// Where the menus pop up
// ===========================================================================

QPoint TFormNvx4Main::GetPopPosForPopupMenu_FromButton(QWidget* AButton) const
{
    // The lower left corner of the button, so the menu hangs below it: for a button 30 pixels
    // high, the point (0, 30) of the button. Without a button the result is the screen's origin.
    return AButton ? AButton->mapToGlobal(QPoint(0, AButton->height())) : QPoint(0, 0);
}

// Beside the caret when nothing is selected, otherwise at the upper right corner of the selection.
// Both points are in viewport coordinates and are moved 4 pixels to the right before the
// conversion, so that the menu does not cover the spot.
QPoint TFormNvx4Main::GetPopPosForPopupMenu_FromCaretOrSelection() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    QPoint pt;
    if (!model || model->Selection_IsEmpty()) {
        const TPoint caret = ScorePanel->GetCaretPt_Device();
        pt = QPoint(caret.X, caret.Y);
    } else {
        const TRect rect = ScorePanel->GetSelectionRect();
        pt = QPoint(rect.Right, rect.Top);
    }
    return ScorePanel->viewport()->mapToGlobal(pt + QPoint(4, 0));
}

// ===========================================================================
// The two standard-mode buttons
// ===========================================================================

void TFormNvx4Main::tbtnToolBarModeStandard_Buttons_SetDurationClick()
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (model && model->CaretPosIsNote_Or_SelectionStartIsNote()) {
        CreateAndPopupMenuForSetDuration_FromButton(GetToolButton(QStringLiteral("tbtnSetDuration")));
        return;
    }
    GetDialogProvider().ShowMessage(QString::fromUtf16(SetDurationHowToMessage), QString());
}

// Decides whether the grouping button opens the duration menu: it does so if just one note is
// concerned, either the only selected symbol or the one note typed last with the caret still at
// it. One note alone offers a duration to choose but no grouping.
bool TFormNvx4Main::DVGroupButton_ShowsDurationMenu() const
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!FEditor || !model)
        return false;
    const TQkRange range = model->Selection_GetBasicRange();
    // The selected symbol must itself be a note; a single selected barline does not count, and
    // neither do two selected notes.
    const bool bOneNoteSelected = !model->Selection_IsEmpty() && range.Length == 1 && model->Basic_IsNote(range.StartIndex);
    const bool bOneNoteTyped = FEditor->GetTypedNoteCount() == 1 && model->Selection_IsEmpty() && model->CaretPos_IsNote();
    return bOneNoteSelected || bOneNoteTyped;
}

void TFormNvx4Main::tbtnToolBarModeStandard_Buttons_ToggleDVGroupClick()
{
    if (!FEditor || !GetSimpleBuffer())
        return;
    if (DVGroupButton_ShowsDurationMenu()) {
        // The menu hangs under the duration button although the grouping button was pressed, so it
        // appears in the same place whichever of the two opened it.
        CreateAndPopupMenuForSetDuration_FromButton(GetToolButton(QStringLiteral("tbtnSetDuration")));
        return;
    }
    CreateAndPopupMenuForSetDVGroup_FromButton(GetToolButton(QStringLiteral("tbtnToggleDVGroup")));
    // The call above returns nothing; the pointer tells whether it built a menu. If it is null,
    // the user gets the explanation.
    if (!FPopupMenuForSetDVGroup)
        GetDialogProvider().ShowMessage(QString::fromUtf16(DVGroupHowToMessage), QString());
}
