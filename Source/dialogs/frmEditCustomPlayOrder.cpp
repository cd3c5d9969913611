/*
 * Edits a list of bar ranges, the pieces to be played in order, while the score stays visible
 * behind the dialog. FData is the list being edited and the list box only mirrors it: each change
 * is made to FData first and then goes through RebuildList, which refills the box, sets the
 * selection and updates the edits and the score overlay. Bars count from 0 in the data and from 1
 * on screen. The overlay settings are shared with the editor, so writing them is followed by a
 * repaint of the view, if there is one.
 */
#include "frmEditCustomPlayOrder.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Editor.h"

#include <QCheckBox>
#include <QEvent>
#include <QListWidget>

#include <algorithm>

namespace {

const char16_t PieceError[] = u"片段数据错误或者超出范围！";
const char16_t EmptyListMessage[] = u"没有指定任何播放片段！数据是空的。\r\n\r\n必须插入至少一个片段.";
constexpr float ZoomStep = 1.2f;
constexpr float PanStep = 20.0f;

// The pan buttons: their names, the glyph of the standard-mode image list
// they show, and the move of the view.
struct TrecPanButton {
    const char* Name;
    const char16_t* Glyph;
    float DX;
    float DY;
};
constexpr TrecPanButton PanButtons[] = {
    {"btnPanUp", u"↑", 0, -PanStep},
    {"btnPanDown", u"↓", 0, PanStep},
    {"btnPanRight", u"→", PanStep, 0},
    {"btnPanLeft", u"←", -PanStep, 0},
};

// Returns a reference to the shared settings, so assignments through it change what the score view
// reads, not a copy.
TrecNvx4References_SongBarNumberView& Overlay() { return GetReferences().SongBarNumberView; }

} // namespace

// APosition already counts from 1, but the bar indexes count from 0 and are raised by one. A first
// piece covering indexes 0 to 3 reads "片段01# = 01-->04".
QString CustomPlayOrder_PieceText(int APosition, const TQkRange& APiece)
{
    return Format("片段%.02d# = %.02d-->%.02d", APosition, APiece.StartIndex + 1, APiece.GetEndIndex() + 1);
}

TFormEditCustomPlayOrder::TFormEditCustomPlayOrder(INvx4EditorView* AView)
    : TNvx4HMIForm(QStringLiteral("TFormEditCustomPlayOrder"), QStringLiteral("自定义反复"), 470, 400), FView(AView)
{
    AddLabel(QStringLiteral("lblPieces"), QStringLiteral("播放片段列表："), QRect(12, 8, 200, 20));
    lbPieces = new QListWidget(this);
    lbPieces->setObjectName(QStringLiteral("lbPieces"));
    lbPieces->setGeometry(12, 30, 200, 290);
    QObject::connect(lbPieces, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
    AddButton(QStringLiteral("btnClearAll"), QStringLiteral("清空所有"), QRect(12, 328, 64, 25),
              [this] { SetPieces({}); });
    // FData_Auto is read at the click, not here, so the button uses the list that SetHMIFromInfo
    // stores later.
    AddButton(QStringLiteral("btnAuto"), QStringLiteral("自动识别反复"), QRect(80, 328, 84, 25),
              [this] { SetPieces(FData_Auto); });
    AddButton(QStringLiteral("btnCheckAll"), QStringLiteral("检查所有"), QRect(12, 360, 64, 25),
              [this] { CheckAllPieces(true); });

    QGroupBox* piece = AddGroupBox(QStringLiteral("gbPiece"), QStringLiteral("片段"), QRect(224, 8, 234, 150));
    edtStart = AddLabeledEdit(QStringLiteral("edtStart"), QStringLiteral("起始小节："), QRect(90, 22, 60, 22), piece);
    edtEnd = AddLabeledEdit(QStringLiteral("edtEnd"), QStringLiteral("结束小节："), QRect(90, 50, 60, 22), piece);
    for (TQkLabeledEdit* edit : {edtStart, edtEnd})
        AddUpDown(QStringLiteral("UpDown") + edit->objectName().mid(3), QRect(154, edit->y(), 30, 22), piece)->OnClick =
            [this, edit](bool bUp) { StepEdit(edit, bUp); };
    AddButton(QStringLiteral("btnInsert"), QStringLiteral("插入"), QRect(10, 84, 50, 25), [this] { AddPiece(true); },
              piece);
    AddButton(QStringLiteral("btnDelete"), QStringLiteral("删除"), QRect(64, 84, 50, 25), [this] { DeletePiece(); },
              piece);
    AddButton(QStringLiteral("btnMoveDown"), QStringLiteral("下移"), QRect(118, 84, 50, 25), [this] { MovePiece(1); },
              piece);
    AddButton(QStringLiteral("btnMoveUp"), QStringLiteral("上移"), QRect(172, 84, 50, 25), [this] { MovePiece(-1); },
              piece);
    AddButton(QStringLiteral("btnChange"), QStringLiteral("修改"), QRect(10, 114, 50, 25), [this] { ChangePiece(); },
              piece);

    AddButton(QStringLiteral("btnAppend"), QStringLiteral("追加"), QRect(224, 166, 75, 25), [this] { AddPiece(false); });
    AddOKCancelRemove(QRect(304, 166, 75, 25), QRect(383, 166, 75, 25), nullptr);
    cbTranslucent = AddCheckBox(QStringLiteral("cbTranslucent"), QStringLiteral("半透明"), QRect(224, 200, 234, 22));
    cbShowBarNumbers = AddCheckBox(QStringLiteral("cbShowBarNumbers"), QStringLiteral("小节序号"), QRect(224, 224, 234, 22));
    cbHighlightRepeatSymbols =
        AddCheckBox(QStringLiteral("cbHighlightRepeatSymbols"), QStringLiteral("突出反复记号"), QRect(224, 248, 234, 22));
    QObject::connect(cbTranslucent, &QCheckBox::toggled, this,
                     [this](bool bOn) { setWindowOpacity(bOn ? 0.5 : 1.0); });
    for (QCheckBox* box : {cbShowBarNumbers, cbHighlightRepeatSymbols})
        QObject::connect(box, &QCheckBox::toggled, this, [this] { OverlayChanged(); });

    QGroupBox* score = AddGroupBox(QStringLiteral("gbScore"), QStringLiteral("乐谱"), QRect(224, 276, 234, 112));
    int x = 10;
    for (const TrecPanButton& row : PanButtons) {
        // The view is optional: without one the pan and zoom buttons do nothing.
        AddButton(QString::fromLatin1(row.Name), QString::fromUtf16(row.Glyph), QRect(x, 22, 40, 25), [this, row] {
            if (FView)
                FView->Pan(TGPPointF(row.DX, row.DY));
        }, score);
        x += 44;
    }
    AddButton(QStringLiteral("btnZoomIn"), QStringLiteral("放大乐谱"), QRect(10, 56, 90, 25), [this] {
        if (FView)
            FView->ZoomAtCenter(ZoomStep);
    }, score);
    AddButton(QStringLiteral("btnZoomOut"), QStringLiteral("缩小乐谱"), QRect(104, 56, 90, 25), [this] {
        // The reciprocal of the step for zooming in, so one click on each button multiplies the
        // scale by 1.2 and then divides it by 1.2.
        if (FView)
            FView->ZoomAtCenter(1 / ZoomStep);
    }, score);
}

// The range and both lists are stored before RebuildList reads them. Editing changes only FData,
// so "自动识别反复" can bring back the detected pieces at any time. The window opens with no piece
// selected.
void TFormEditCustomPlayOrder::SetHMIFromInfo(const TrecNvx5FormInfo_EditCustomPlayOrder& AInfo)
{
    FData = AInfo.Data;
    FMaxDataRange = AInfo.MaxDataRange;
    FData_Auto = AInfo.Data_Auto;
    TQkMyUtilsVCL::CheckBox_SetChecked(cbShowBarNumbers, true);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbHighlightRepeatSymbols, true);
    RebuildList(-1);
}

void TFormEditCustomPlayOrder::GetInfoFromHMI(TrecNvx5FormInfo_EditCustomPlayOrder& AInfo) const { AInfo.Data = FData; }

// Turns the bar numbers typed by the user into indexes from 0: 5 and 8 become 4 and 7. A box
// without a number counts as 0 and gives -1. Nothing is judged here, so callers pass the result to
// CheckPiece before storing it.
TQkRange TFormEditCustomPlayOrder::GetPieceFromHMI() const
{
    const int32_t start = TQkMyUtilsVCL::LabeledEdit_GetValue_Integer(edtStart, 0) - 1;
    const int32_t end = TQkMyUtilsVCL::LabeledEdit_GetValue_Integer(edtEnd, 0) - 1;
    return TQkRange::Create2(start, end);
}

// A piece must be non-empty and have both its first and its last bar inside the song. With indexes
// 0 to 9 allowed, a piece from 8 to 10 fails on its last bar. If the song's own range is empty,
// every piece fails.
bool TFormEditCustomPlayOrder::CheckPiece(const TQkRange& APiece, bool bShowMessage) const
{
    const bool bOk = APiece.IsNonEmpty() && FMaxDataRange.IsNonEmpty() && FMaxDataRange.Include(APiece.StartIndex) &&
                     FMaxDataRange.Include(APiece.GetEndIndex());
    if (!bOk && bShowMessage)
        GetDialogProvider().ShowMessage(QString::fromUtf16(PieceError), windowTitle());
    return bOk;
}

// Collects all wrong pieces into one message, numbered from 1 as in the list box. With no pieces
// or no valid song range it returns without a message. bReportNoError lets the button confirm a
// good list, while the check on activation stays quiet.
void TFormEditCustomPlayOrder::CheckAllPieces(bool bReportNoError)
{
    if (FData.empty() || FMaxDataRange.IsInvalidOrEmpty())
        return;
    QString wrong;
    for (size_t i = 0; i < FData.size(); ++i)
        if (FData[i].IsInvalidOrEmpty() || !FMaxDataRange.Include(FData[i]))
            wrong += QStringLiteral("#%1\r\n").arg(i + 1);
    if (!wrong.isEmpty())
        GetDialogProvider().ShowMessage(QStringLiteral("发现如下片段数据错误或者超出范围:\r\n") + wrong, windowTitle());
    else if (bReportNoError)
        GetDialogProvider().ShowMessage(QStringLiteral("没有发现错误."), windowTitle());
}

// Only an empty list fails here; the ranges of the pieces are not looked at.
bool TFormEditCustomPlayOrder::Check(bool bShowMessage)
{
    if (!FData.empty())
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QString::fromUtf16(EmptyListMessage), windowTitle());
    return false;
}

void TFormEditCustomPlayOrder::changeEvent(QEvent* AEvent)
{
    TNvx4HMIForm::changeEvent(AEvent);
    // Pieces that left the song (it got shorter) are reported each time the
    // window becomes active; they stay until the user changes them.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow())
        CheckAllPieces(false);
}

// The row is checked against FData because callers use it directly as an index. The -1 for no
// selection also serves AddPiece, where adding 1 gives position 0.
int TFormEditCustomPlayOrder::Selected() const
{
    const int row = lbPieces->currentRow();
    return row >= 0 && row < static_cast<int>(FData.size()) ? row : -1;
}

void TFormEditCustomPlayOrder::RebuildList(int ASelected)
{
    {
        // Clearing and filling the box moves its current row, which would call SelectionChanged on
        // a half-built list. Signals stay blocked until the block ends, and SelectionChanged is
        // then called once, which also covers a row number that has not changed.
        const QSignalBlocker blocker(lbPieces);
        lbPieces->clear();
        for (size_t i = 0; i < FData.size(); ++i)
            lbPieces->addItem(CustomPlayOrder_PieceText(static_cast<int>(i) + 1, FData[i]));
        lbPieces->setCurrentRow(ASelected >= 0 && ASelected < static_cast<int>(FData.size()) ? ASelected : -1);
    }
    SelectionChanged();
}

// With no row selected, the edits and the overlay keep their last contents, so the numbers can
// still be used for a new piece. An empty or invalid piece blanks both edits.
void TFormEditCustomPlayOrder::SelectionChanged()
{
    const int row = Selected();
    if (row < 0)
        return;
    const TQkRange piece = FData[row];
    const bool bValid = piece.IsNonEmpty();
    TQkMyUtilsVCL::LabeledEdit_SetText(edtStart, bValid ? QString::number(piece.StartIndex + 1) : QString());
    TQkMyUtilsVCL::LabeledEdit_SetText(edtEnd, bValid ? QString::number(piece.GetEndIndex() + 1) : QString());
    Overlay().SystemMeasureRange = piece;
    if (FView)
        FView->Repaint();
}

void TFormEditCustomPlayOrder::AddPiece(bool bInsert)
{
    const TQkRange piece = GetPieceFromHMI();
    if (!CheckPiece(piece, true))
        return;
    // "插入" goes after the selected piece (first when none is); "追加" last.
    const int at = bInsert ? Selected() + 1 : static_cast<int>(FData.size());
    // The position always lies between 0 and the size, since Selected returns at most size - 1.
    // RebuildList then selects the new piece, so repeated inserts follow one another in order.
    FData.insert(FData.begin() + at, piece);
    RebuildList(at);
}

// The numbers are checked before the selection, so a bad range is reported even when no piece is
// selected. A good one then changes nothing.
void TFormEditCustomPlayOrder::ChangePiece()
{
    const TQkRange piece = GetPieceFromHMI();
    if (!CheckPiece(piece, true))
        return;
    const int row = Selected();
    if (row < 0)
        return;
    FData[row] = piece;
    RebuildList(row);
}

void TFormEditCustomPlayOrder::DeletePiece()
{
    const int row = Selected();
    if (row < 0)
        return;
    FData.erase(FData.begin() + row);
    // The piece that moves up into the gap becomes selected, or the new last one if the last was
    // deleted: with three pieces, deleting row 2 selects row 1. Deleting the only piece gives -1,
    // no selection.
    RebuildList(std::min(row, static_cast<int>(FData.size()) - 1));
}

void TFormEditCustomPlayOrder::MovePiece(int ADelta)
{
    const int row = Selected();
    const int other = row + ADelta;
    // The test on row is needed besides the one on other: with nothing selected, moving down gives
    // other = 0, which looks valid although row is -1.
    if (FData.size() < 2 || row < 0 || other < 0 || other >= static_cast<int>(FData.size()))
        return;
    std::swap(FData[row], FData[other]);
    // The selection follows the moved piece, so repeated clicks carry it further.
    RebuildList(other);
}

// Replaces the whole list with a copy, so later edits leave the source list, such as FData_Auto,
// unchanged.
void TFormEditCustomPlayOrder::SetPieces(const std::vector<TQkRange>& APieces)
{
    FData = APieces;
    RebuildList(-1);
}

void TFormEditCustomPlayOrder::OverlayChanged()
{
    Overlay().bShow = cbShowBarNumbers->isChecked();
    Overlay().bHighlightRepeatSymbols = cbHighlightRepeatSymbols->isChecked();
    if (FView)
        FView->Repaint();
}

// A box without a number steps from 0, so up gives 1 and down gives -1. No limits apply here; the
// range is tested when the piece is added or changed.
void TFormEditCustomPlayOrder::StepEdit(TQkLabeledEdit* AEdit, bool bUp)
{
    const int32_t value = TQkMyUtilsVCL::LabeledEdit_GetValue_Integer(AEdit, 0) + (bUp ? 1 : -1);
    TQkMyUtilsVCL::LabeledEdit_SetText(AEdit, QString::number(value));
}

bool ShowFormEditCustomPlayOrder(TrecNvx5FormInfo_EditCustomPlayOrder& AInfo, INvx4EditorView* AView)
{
    return HMI_ShowForm<TFormEditCustomPlayOrder>(AInfo, AView);
}
