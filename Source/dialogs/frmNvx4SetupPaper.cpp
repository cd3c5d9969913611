/*
 * Edits a paper size and four margins, with the six number edits holding the values that count.
 * GetInfoFromHMI reads those edits and never the radio groups, so choosing a standard paper or an
 * orientation has to write its size into them. ShowPaper fills the controls both on opening and
 * for the defaults button. Check builds a record from the same edits before accepting it.
 */
#include "frmNvx4SetupPaper.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"

#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

// The radio items of "纸张" and their standard portrait sizes; the last
// item ("自定义") has none.
struct TStandardPaper {
    TNvx4PaperSize Size;
    int Width;
    int Height;
};
// The order must match the radio items, because the item index is used directly as the table
// index. CustomPaperItem is both the number of entries and the index of the last radio item, so a
// new paper changes the table, the constant and the captions together.
constexpr TStandardPaper StandardPapers[] = {{psA4, 210, 297}, {psB5, 176, 250}, {psA3, 297, 420}};
constexpr int CustomPaperItem = 3;

// A size that is not in the table, such as psOther, gives the custom item.
int ItemOfPaperSize(TNvx4PaperSize ASize)
{
    for (int i = 0; i < CustomPaperItem; ++i)
        if (StandardPapers[i].Size == ASize)
            return i;
    return CustomPaperItem;
}

float ValueOf(const TQkLabeledEdit* AEdit, float ADefault)
{
    return TQkMyUtilsVCL::LabeledEdit_GetValue_Single(AEdit, ADefault);
}

// Values are rounded to whole millimetres, so 209.6 shows as 210. As the result is read from the
// edits, the rounded number is what comes back.
void ShowWhole(TQkLabeledEdit* AEdit, float AValue) { TQkMyUtilsVCL::LabeledEdit_SetText(AEdit, Format("%.0f", AValue)); }

} // namespace

TNvx4FormSetupPaper::TNvx4FormSetupPaper()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditOptions_SetupPaper"), QStringLiteral("页面设置"), 420, 300)
{
    rdgPaper = AddRadioGroup(QStringLiteral("rdgPaper"), QStringLiteral("纸张"),
                             {QStringLiteral("A4"), QStringLiteral("B5"), QStringLiteral("A3"), QStringLiteral("自定义")},
                             1, QRect(12, 8, 120, 130));
    rdgOrientation = AddRadioGroup(QStringLiteral("rdgOrientation"), QStringLiteral("方向"),
                                   {QStringLiteral("纵向"), QStringLiteral("横向")}, 1, QRect(12, 146, 120, 80));
    gbPaperSize = AddGroupBox(QStringLiteral("gbPaperSize"), QStringLiteral("纸张大小(mm)"), QRect(144, 8, 264, 80));
    ledPaperWidth = AddLabeledEdit(QStringLiteral("ledPaperWidth"), QStringLiteral("宽度："), QRect(60, 22, 60, 22),
                                   gbPaperSize);
    ledPaperHeight = AddLabeledEdit(QStringLiteral("ledPaperHeight"), QStringLiteral("高度："), QRect(60, 50, 60, 22),
                                    gbPaperSize);
    QGroupBox* margins = AddGroupBox(QStringLiteral("gbMargins"), QStringLiteral("页面边距(mm)"), QRect(144, 96, 264, 130));
    // The table holds the addresses of the member pointers, so the loop below both creates the
    // edits and stores them in the form.
    const struct {
        const char* Name;
        const char16_t* Caption;
        TQkLabeledEdit** Edit;
    } rows[] = {{"MarginLeft", u"左边距：", &ledMarginLeft},
                {"MarginRight", u"右边距：", &ledMarginRight},
                {"MarginTop", u"上边距：", &ledMarginTop},
                {"MarginBottom", u"下边距：", &ledMarginBottom}};
    int y = 22;
    for (const auto& row : rows) {
        const QString name = QString::fromLatin1(row.Name);
        *row.Edit = AddLabeledEdit(QStringLiteral("led") + name, QString::fromUtf16(row.Caption), QRect(72, y, 60, 22),
                                   margins);
        TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDown") + name, QRect(134, y, 30, 22), margins);
        // The edit pointer is captured by value because the table is gone once the constructor
        // ends.
        upDown->OnClick = [this, edit = *row.Edit](bool bUp) { StepMargin(edit, bUp); };
        y += 26;
    }
    // One validator, owned by the form, serves all six edits. It keeps signs and decimal points
    // from being typed but accepts an empty text, so Check still has to test the numbers.
    const auto* digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (TQkLabeledEdit* edit :
         {ledPaperWidth, ledPaperHeight, ledMarginLeft, ledMarginRight, ledMarginTop, ledMarginBottom})
        edit->setValidator(digitsOnly);
    // This shows a default-constructed paper in the controls; the caller's record is not touched.
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(12, 260, 90, 25), [this] {
        TrecNvx4DocOptionsParam_Paper paper;
        ShowPaper(paper);
    });
    AddOKCancelRemove(QRect(252, 260, 75, 25), QRect(333, 260, 75, 25), nullptr);
    // The handlers are set last because they write to the size edits and switch the groups, which
    // must exist by then.
    rdgPaper->OnClick = [this] { PaperOrOrientationClicked(); };
    rdgOrientation->OnClick = [this] { PaperOrOrientationClicked(); };
}

void TNvx4FormSetupPaper::SetHMIFromInfo(const TNvx4FormEditOptions_SetupPaper& AInfo) { ShowPaper(AInfo.Value); }

void TNvx4FormSetupPaper::ShowPaper(const TrecNvx4DocOptionsParam_Paper& APaper)
{
    TNvx4PaperSize size = psOther;
    bool bLandscape = false;
    APaper.GetPaperSizeAndOrientation(size, bLandscape);
    const int item = ItemOfPaperSize(size);
    rdgPaper->SetItemIndex(item);
    if (item == CustomPaperItem) {
        // The orientation group keeps its state.
        ShowWhole(ledPaperWidth, APaper.Width);
        ShowWhole(ledPaperHeight, APaper.Height);
    } else {
        // The orientation must be set before the call, which reads it back from the group: A4 in
        // landscape then writes 297 x 210.
        rdgOrientation->SetItemIndex(bLandscape ? 1 : 0);
        PaperOrOrientationClicked();
    }
    ShowWhole(ledMarginLeft, APaper.MarginLeft);
    ShowWhole(ledMarginRight, APaper.MarginRight);
    ShowWhole(ledMarginTop, APaper.MarginTop);
    ShowWhole(ledMarginBottom, APaper.MarginBottom);
    // The custom branch has not set the enabled states yet, so it needs this call.
    UpdateEnabled();
}

void TNvx4FormSetupPaper::PaperOrOrientationClicked()
{
    const int item = rdgPaper->GetItemIndex();
    // The range test keeps -1 and the custom item out of the table. Switching from A4 to custom
    // therefore leaves 210 x 297 in the edits as a starting point.
    if (item >= 0 && item < CustomPaperItem) {
        const TStandardPaper& paper = StandardPapers[item];
        const bool bLandscape = rdgOrientation->GetItemIndex() == 1;
        ShowWhole(ledPaperWidth, static_cast<float>(bLandscape ? paper.Height : paper.Width));
        ShowWhole(ledPaperHeight, static_cast<float>(bLandscape ? paper.Width : paper.Height));
    }
    UpdateEnabled();
}

void TNvx4FormSetupPaper::UpdateEnabled()
{
    // Size and orientation are never enabled together: a custom size is used with width and height
    // as typed.
    const bool bCustom = rdgPaper->GetItemIndex() == CustomPaperItem;
    gbPaperSize->setEnabled(bCustom);
    rdgOrientation->setEnabled(!bCustom);
}

void TNvx4FormSetupPaper::StepMargin(TQkLabeledEdit* AEdit, bool bUp)
{
    // Stepping down from 0 stays at 0. There is no upper limit here; a margin that is too large is
    // left to Check.
    const float value = ValueOf(AEdit, 20) + (bUp ? 1.0f : -1.0f);
    ShowWhole(AEdit, std::max(value, 0.0f));
}

void TNvx4FormSetupPaper::GetInfoFromHMI(TNvx4FormEditOptions_SetupPaper& AInfo) const
{
    // The size edits are read even while their group is disabled, since they also carry the
    // standard size.
    AInfo.Value.Initialize(ValueOf(ledPaperWidth, 210), ValueOf(ledPaperHeight, 297), ValueOf(ledMarginLeft, 20),
                           ValueOf(ledMarginRight, 20), ValueOf(ledMarginTop, 20), ValueOf(ledMarginBottom, 20));
}

bool TNvx4FormSetupPaper::Check(bool bShowMessage)
{
    // The numbers are tested first because GetInfoFromHMI passes fallback values such as 210 and
    // 20, which could otherwise stand in for a bad entry.
    if (!CheckNumbers(bShowMessage,
                      {ledPaperWidth, ledPaperHeight, ledMarginLeft, ledMarginRight, ledMarginTop, ledMarginBottom}))
        return false;
    // The paper is tested in a local record, so a failed check leaves the caller's data alone.
    TNvx4FormEditOptions_SetupPaper info;
    GetInfoFromHMI(info);
    if (info.Value.Check())
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QStringLiteral("存在非法数值！"), QString());
    return false;
}

bool ShowFormSetupPaper(TNvx4FormEditOptions_SetupPaper& AInfo) { return HMI_ShowForm<TNvx4FormSetupPaper>(AInfo); }
