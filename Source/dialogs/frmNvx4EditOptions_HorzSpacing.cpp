/*
 * Edits the spacing between notes: the least gaps and the advance widths, the latter given by
 * parameters or by a table. No separate copy of the value is kept. ShowValue writes it into
 * labels, check boxes and a combo box, and ReadValue collects it again for the preview, the check
 * and the result. Buttons that change many fields go through ChangeValue, which reads, changes and
 * shows the whole value. The preview lends the value to the global document options while it
 * draws.
 */
#include "frmNvx4EditOptions_HorzSpacing.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>

#include <algorithm>

// One sample for each preview picture, in the order UpdatePreview draws them. The first has many
// short notes, barlines and the signs # and b. The second adds braces, parentheses and changes of
// meter.
const char16_t* const HorzSpacingPreviewSamples[2] = {
    u"2__3__4__5__ 5__6_4__ 1_.2__ 2__1_. | 2_3__4__ #4__b3__2_ 2_36__5__ | 2 3 4_3_ 4_5_ |",
    u"| {2}3.2_ ( 2_3. | 2- ) 3 5 | 3/4 3- ( 5._6__ ) | 4/4 3--- |"};

namespace {

constexpr int FormWidth = 640;
constexpr float Step = 0.05f;
// How far a stepped value may lie beyond the end of its range before it is pulled back, so that
// rounding errors do not count as leaving it.
constexpr float Tolerance = 0.01f;
// The labels store the values as text, so this is also the precision with which a value is read
// back.
constexpr int Decimals = 3;
constexpr float ScaleFactor = 1.05f;

// The reference durations in the order of the combo box.
constexpr TNvx4Duration RefDurations[] = {sd4th, sd8th, sd16th};

// The inverse of RefDurations. A duration that is neither a quarter nor an eighth selects the last
// item and is therefore read back as a sixteenth.
int RefDurationItem(TNvx4Duration ADuration)
{
    return ADuration == sd8th ? 1 : ADuration == sd4th ? 0 : 2;
}

float LabelValue(const QLabel* ALabel) { return TQkMyUtilsVCL::Label_GetValue_Single(ALabel, 0); }

void ShowLabelValue(QLabel* ALabel, float AValue) { TQkMyUtilsVCL::Label_SetValue(ALabel, AValue, Decimals); }

// AValue moved by one step and held, with the tolerance, within the range.
float StepValue(float AValue, bool bUp, float AMin, float AMax)
{
    // With a maximum of 3, a step up from 2.98 gives 3.03, which is above 3.01 and becomes 3. A
    // step up from 2.955 gives 3.005, which is within the tolerance and stays.
    float value = AValue + (bUp ? Step : -Step);
    if (value < AMin - Tolerance)
        value = AMin;
    if (value > AMax + Tolerance)
        value = AMax;
    return value;
}

// The captions follow the order of AWCoefTable. The constructor indexes them by table position up
// to TableCount, so both must keep the same length and order.
const char16_t* const TableCaptions[] = {u"16分音符", u"8分音符", u"8分附点", u"4分音符",
                                         u"4分附点",  u"2分音符", u"2分附点", u"全音符"};

} // namespace

TNvx4FormEditOptions_HorzSpacing::TNvx4FormEditOptions_HorzSpacing()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditOptions_HorzSpacing"), QStringLiteral("设置水平定位(全局间距)"),
                   FormWidth, 660)
{
    // The least gaps.
    QGroupBox* gbGap = AddGroupBox(QStringLiteral("gbGap"), QStringLiteral("最小间隔"), QRect(8, 8, 330, 200));
    // Each entry points to the member that is to receive its label, so the loop below creates the
    // five rows and fills the members in one go. All five gaps range from 0 to 3.
    const struct {
        const char* Name;
        const char16_t* Caption;
        QLabel** Label;
    } gaps[] = {{"lblGap_Note_Note", u"任意两个音符之间：", &lblGap_Note_Note},
                {"lblGap_Note_Note_FullBeat", u"整拍音符与后续音符之间：", &lblGap_Note_Note_FullBeat},
                {"lblGap_Note_Note_NonFullBeat_To4th", u"非整拍音符与4分音符之间：", &lblGap_Note_Note_NonFullBeat_To4th},
                {"lblGap_Note_Barline", u"音符与小节线之间：", &lblGap_Note_Barline},
                {"lblGap_Note_Other", u"其他：", &lblGap_Note_Other}};
    int y = 20;
    for (const auto& gap : gaps) {
        *gap.Label = AddSteppedLabel(QString::fromLatin1(gap.Name), QString::fromUtf16(gap.Caption),
                                     QRect(200, y, 60, 22), 0, 3, gbGap);
        y += 24;
    }
    // After five rows of 24 starting from 20, y is 140, and the check boxes follow at 140, 162 and
    // 184.
    cbNoteBarlineGapIsFixed = AddCheckBox(QStringLiteral("cbNoteBarlineGapIsFixed"),
                                          QStringLiteral("音符与其右侧的小节线间距固定"), QRect(10, y, 310, 20), gbGap);
    cbCompactGraceAndAccidentalGapX =
        AddCheckBox(QStringLiteral("cbCompactGraceAndAccidentalGapX"), QStringLiteral("压缩倚音和变音记号与主音的间隔"),
                    QRect(10, y + 22, 310, 20), gbGap);
    cbCompactAccompMarkerGapX = AddCheckBox(QStringLiteral("cbCompactAccompMarkerGapX"),
                                            QStringLiteral("压缩圆括号与音符的间隔"), QRect(10, y + 44, 310, 20), gbGap);
    // The signal clicked comes from the user and not from setting the box in code, so ShowValue
    // can fill all the boxes and draw just once at its end.
    for (QCheckBox* box : {cbNoteBarlineGapIsFixed, cbCompactGraceAndAccidentalGapX, cbCompactAccompMarkerGapX})
        connect(box, &QCheckBox::clicked, this, [this] { UpdatePreview(); });

    rdgFavorites = AddRadioGroup(QStringLiteral("rdgFavorites"), QStringLiteral("快捷设定"),
                                 {QStringLiteral("很紧"), QStringLiteral("稍紧"), QStringLiteral("标准"),
                                  QStringLiteral("稍松"), QStringLiteral("很松"), QStringLiteral("线性"),
                                  QStringLiteral("等距")},
                                 1, QRect(346, 8, 120, 200));
    rdgFavorites->OnClick = [this] {
        // The position in the list above is passed on as the favorite's number, so the items must
        // not be reordered on their own.
        ChangeValue([index = rdgFavorites->GetItemIndex()](TrecNvx4FormInfo_EditOptions_HorzSpacing_Value& AValue) {
            AValue.SetHorzSpacingFavoriteIndex(index);
        });
    };

    const int x = FormWidth - 128;
    AddButton(QStringLiteral("btnEnlarge"), QStringLiteral("增大间距"), QRect(x, 12, 120, 25), [this] {
        // The flag selects the direction, false to enlarge and true to reduce, with the same
        // factor for both buttons.
        ChangeValue([](auto& AValue) { AValue.Scale(false, ScaleFactor); });
    });
    AddButton(QStringLiteral("btnReduce"), QStringLiteral("减小间距"), QRect(x, 42, 120, 25), [this] {
        ChangeValue([](auto& AValue) { AValue.Scale(true, ScaleFactor); });
    });
    btnExpand = AddButton(QStringLiteral("btnExpand"), QStringLiteral("展开>>"), QRect(x, 72, 120, 25),
                          [this] { SetExpanded(!FbExpanded); });
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(x, 102, 120, 25), [this] {
        ChangeValue([](auto& AValue) { AValue.SetToDefault_Init(); });
    });
    AddOKCancelRemove(QRect(x, 148, 120, 25), QRect(x, 178, 120, 25), nullptr);

    QGroupBox* gbPreview = AddGroupBox(QStringLiteral("gbPreview"), QStringLiteral("预览"), QRect(8, 214, 624, 136));
    imgPreview1 = AddPreviewImage(QStringLiteral("imgPreview1"), QRect(8, 20, 608, 52), gbPreview);
    imgPreview2 = AddPreviewImage(QStringLiteral("imgPreview2"), QRect(8, 76, 608, 52), gbPreview);

    gbRemark = AddGroupBox(QStringLiteral("gbRemark"), QStringLiteral("说明"), QRect(8, 356, 624, 64));
    AddNote(QStringLiteral("memRemark"),
            {QStringLiteral("(1) 此操作将会影响整个整个文档。对已有的音符和即将输入的音符都会起作用。"),
             QStringLiteral("(2) 如果音符已被锁定，那么需要解锁(恢复成自动排版)之后才能起作用。")},
            QRect(8, 18, 608, 40), gbRemark);

    // The advance widths, shown when expanded.
    gbAW = AddGroupBox(QStringLiteral("gbAW"), QStringLiteral("音符占用宽度"), QRect(8, 426, 624, 226));
    cbUseAWCoefTable =
        AddCheckBox(QStringLiteral("cbUseAWCoefTable"), QStringLiteral("使用表格(高级用户)"), QRect(10, 20, 200, 20), gbAW);
    // The click changes which of the two groups is in force, so the enabled states are brought up
    // to date along with the picture.
    connect(cbUseAWCoefTable, &QCheckBox::clicked, this, [this] {
        UpdateEnabled();
        UpdatePreview();
    });
    gbParams = AddGroupBox(QStringLiteral("gbParams"), QStringLiteral("参数"), QRect(10, 46, 250, 110), gbAW);
    AddLabel(QStringLiteral("lblRefDuration"), QStringLiteral("参考时值："), QRect(10, 22, 90, 22), gbParams);
    cbbRefDuration = AddComboBox(QStringLiteral("cbbRefDuration"),
                                 {QStringLiteral("4分音符"), QStringLiteral("8分音符"), QStringLiteral("16分音符")},
                                 QRect(100, 22, 100, 22), gbParams);
    // Unlike currentIndexChanged, activated reports only a choice by the user, so filling the
    // combo box in ShowValue does not start a drawing from half-filled labels.
    connect(cbbRefDuration, &QComboBox::activated, this, [this] { UpdatePreview(); });
    lblRefAWCoef = AddSteppedLabel(QStringLiteral("lblRefAWCoef"), QStringLiteral("参考宽度："), QRect(100, 50, 60, 22),
                                   1, 3, gbParams);
    lblPowerFactor = AddSteppedLabel(QStringLiteral("lblPowerFactor"), QStringLiteral("线性因子："),
                                     QRect(100, 78, 60, 22), 0, 1, gbParams);
    // The button belongs to gbAW and not to gbParams, so it stays usable while the table is in
    // force and the parameters are disabled. It fills the table from the parameters as shown, and
    // the user can then adjust single entries.
    AddButton(QStringLiteral("btnAutoUpdateTable"), QStringLiteral("根据参数设定表格"), QRect(10, 166, 250, 25), [this] {
        ChangeValue([](auto& AValue) { AValue.AW.AutoUpdateAWCoefTable(); });
    }, gbAW);
    gbTable = AddGroupBox(QStringLiteral("gbTable"), QStringLiteral("表格"), QRect(270, 20, 344, 200), gbAW);
    // The index ties together the caption, the label and the table entry that ShowValue and
    // ReadValue move. The entries can be stepped from 1 to 100.
    for (int i = 0; i < TrecNvx4DocOptionsParam_HorzSpacing_AWCoef::TableCount; ++i)
        lblAWCoefTable[i] = AddSteppedLabel(QStringLiteral("lblAWCoefTable%1").arg(i), QString::fromUtf16(TableCaptions[i]),
                                            QRect(100, 20 + 22 * i, 60, 20), 1, 100, gbTable);
    // Comes last because it measures the group boxes and sets the text of btnExpand, which must
    // exist by then. It also replaces the height passed to the base class.
    SetExpanded(false);
}

// Creates a caption, a value label and an up-down button in one row and returns the value label,
// which holds the number. AGeometry is the place of the value label: the caption ends just left of
// it and the button starts just right of it.
QLabel* TNvx4FormEditOptions_HorzSpacing::AddSteppedLabel(const QString& AName, const QString& ACaption,
                                                          const QRect& AGeometry, float AMin, float AMax,
                                                          QWidget* AParent)
{
    AddLabel(AName + QStringLiteral("Caption"), ACaption, QRect(10, AGeometry.y(), AGeometry.x() - 12, AGeometry.height()),
             AParent)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel* label = AddLabel(AName, QString(), AGeometry, AParent);
    // Dropping the three letters "lbl" turns "lblRefAWCoef" into "UpDownRefAWCoef". The names
    // passed in must therefore begin with a prefix of that length.
    TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDown") + AName.mid(3),
                                  QRect(AGeometry.right() + 2, AGeometry.y(), 30, AGeometry.height()), AParent);
    // The label pointer and the limits are copied into the handler, which outlives this call. The
    // label is written before the redraw, because the preview reads the labels.
    upDown->OnClick = [this, label, AMin, AMax](bool bUp) {
        ShowLabelValue(label, StepValue(LabelValue(label), bUp, AMin, AMax));
        UpdatePreview();
    };
    return label;
}

void TNvx4FormEditOptions_HorzSpacing::SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_HorzSpacing& AInfo)
{
    ShowValue(AInfo.Value);
}

// The counterpart of ReadValue: a field with a control needs a line in both, or a change through
// ChangeValue would lose it.
void TNvx4FormEditOptions_HorzSpacing::ShowValue(const TrecNvx4FormInfo_EditOptions_HorzSpacing_Value& AValue)
{
    TQkMyUtilsVCL::CheckBox_SetChecked(cbUseAWCoefTable, AValue.AW.bUseAWCoefTable);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbRefDuration, RefDurationItem(AValue.AW.RefDuration));
    ShowLabelValue(lblRefAWCoef, AValue.AW.RefAWCoef);
    ShowLabelValue(lblPowerFactor, AValue.AW.PowerFactor);
    for (size_t i = 0; i < lblAWCoefTable.size(); ++i)
        ShowLabelValue(lblAWCoefTable[i], AValue.AW.AWCoefTable[i]);
    ShowLabelValue(lblGap_Note_Note, AValue.Gap.Note_Note);
    ShowLabelValue(lblGap_Note_Note_FullBeat, AValue.Gap.Note_Note_FullBeat);
    ShowLabelValue(lblGap_Note_Note_NonFullBeat_To4th, AValue.Gap.Note_Note_NonFullBeat_To4th);
    ShowLabelValue(lblGap_Note_Barline, AValue.Gap.Note_Barline);
    ShowLabelValue(lblGap_Note_Other, AValue.Gap.Note_Other);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbNoteBarlineGapIsFixed, AValue.Gap.bNoteBarlineGapIsFixed);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbCompactGraceAndAccidentalGapX, AValue.Gap.bCompactGraceAndAccidentalGapX);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbCompactAccompMarkerGapX, AValue.Gap.bCompactAccompMarkerGapX);
    // These two calls must follow all the assignments, since both read the controls and would
    // otherwise mix old and new values.
    UpdateEnabled();
    UpdatePreview();
}

TrecNvx4FormInfo_EditOptions_HorzSpacing_Value TNvx4FormEditOptions_HorzSpacing::ReadValue() const
{
    TrecNvx4FormInfo_EditOptions_HorzSpacing_Value value;
    // Fields not read from a control below come out as SetToDefault leaves them and not as they
    // were in the value shown.
    value.SetToDefault();
    value.AW.bUseAWCoefTable = cbUseAWCoefTable->isChecked();
    // The clamp keeps the index inside the three durations, so a missing selection, -1, reads as a
    // quarter.
    value.AW.RefDuration = RefDurations[std::clamp(cbbRefDuration->currentIndex(), 0, 2)];
    value.AW.RefAWCoef = LabelValue(lblRefAWCoef);
    value.AW.PowerFactor = LabelValue(lblPowerFactor);
    for (size_t i = 0; i < lblAWCoefTable.size(); ++i)
        value.AW.AWCoefTable[i] = LabelValue(lblAWCoefTable[i]);
    value.Gap.Note_Note = LabelValue(lblGap_Note_Note);
    value.Gap.Note_Note_FullBeat = LabelValue(lblGap_Note_Note_FullBeat);
    value.Gap.Note_Note_NonFullBeat_To4th = LabelValue(lblGap_Note_Note_NonFullBeat_To4th);
    value.Gap.Note_Barline = LabelValue(lblGap_Note_Barline);
    value.Gap.Note_Other = LabelValue(lblGap_Note_Other);
    value.Gap.bNoteBarlineGapIsFixed = cbNoteBarlineGapIsFixed->isChecked();
    value.Gap.bCompactGraceAndAccidentalGapX = cbCompactGraceAndAccidentalGapX->isChecked();
    value.Gap.bCompactAccompMarkerGapX = cbCompactAccompMarkerGapX->isChecked();
    return value;
}

void TNvx4FormEditOptions_HorzSpacing::GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_HorzSpacing& AInfo) const
{
    AInfo.Value = ReadValue();
}

// Changes the value as it now stands on screen, so unsaved steps of the user are kept as the
// starting point. ShowValue then updates every control, the enabled states and the preview
// together. Successive changes build on the rounded figures in the labels.
void TNvx4FormEditOptions_HorzSpacing::ChangeValue(
    const std::function<void(TrecNvx4FormInfo_EditOptions_HorzSpacing_Value&)>& AChange)
{
    TrecNvx4FormInfo_EditOptions_HorzSpacing_Value value = ReadValue();
    AChange(value);
    ShowValue(value);
}

// Exactly one of the two groups is enabled, as the check box decides whether the table or the
// parameters apply. The disabled one keeps its figures and is still read by ReadValue.
void TNvx4FormEditOptions_HorzSpacing::UpdateEnabled()
{
    gbTable->setEnabled(cbUseAWCoefTable->isChecked());
    gbParams->setEnabled(!cbUseAWCoefTable->isChecked());
}

void TNvx4FormEditOptions_HorzSpacing::SetExpanded(bool bExpanded)
{
    FbExpanded = bExpanded;
    btnExpand->setText(bExpanded ? QStringLiteral("折叠<<") : QStringLiteral("展开>>"));
    const QGroupBox* last = bExpanded ? gbAW : gbRemark;
    // The window ends 5 below the last visible group. Collapsed, gbRemark covers 356 to 419, which
    // gives a height of 425, so gbAW at 426 lies just outside the window without being hidden.
    // Expanded, gbAW ends at 651 and the height is 657.
    setFixedSize(FormWidth, last->geometry().bottom() + 1 + 5);
}

// Draws both samples with the dialog's values in the global document options and leaves the
// options as they were.
void TNvx4FormEditOptions_HorzSpacing::UpdatePreview()
{
    const TrecNvx4FormInfo_EditOptions_HorzSpacing_Value value = ReadValue();
    TrecNvx4DocOptions& options = GetDocOptions();
    const auto savedAW = options.Param_HorzSpacing_AW;
    const auto savedGap = options.Param_HorzSpacing_Gap;
    // Armed before the options are changed, so they are restored however the function is left. The
    // saved copies are captured by reference and must be declared before the guard.
    const auto restore = qScopeGuard([&] {
        options.Param_HorzSpacing_AW = savedAW;
        options.Param_HorzSpacing_Gap = savedGap;
    });
    options.Param_HorzSpacing_AW = value.AW;
    options.Param_HorzSpacing_Gap = value.Gap;
    // Both samples share one scale and are not fitted to their pictures, so wider spacing shows as
    // a longer line.
    const float scale = HMI_GetPreviewScale();
    TQkPreviewImage* images[2] = {imgPreview1, imgPreview2};
    for (int i = 0; i < 2; ++i) {
        HMI_DrawABCTextToImage(images[i]->GetImage(), QString::fromUtf16(HorzSpacingPreviewSamples[i]), QString(),
                               scale, false, nssNormal, false);
        images[i]->Changed();
    }
}

// The up-down buttons hold each table entry to its own range but do not compare it with its
// neighbours, so the rule that the entries must increase is tested here on the whole table. The
// message appears only on request, which lets a caller test silently.
bool TNvx4FormEditOptions_HorzSpacing::Check(bool bShowMessage)
{
    if (ReadValue().AW.CheckAWCoefTable())
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(
            QStringLiteral("前进宽度表格的数值设定不合理！要求每项数值>=1.0, 并且逐步递增."), QString());
    return false;
}

bool ShowFormEditOptions_HorzSpacing(TrecNvx4FormInfo_EditOptions_HorzSpacing& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditOptions_HorzSpacing>(AInfo);
}
