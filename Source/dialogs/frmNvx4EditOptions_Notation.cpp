/*
 * Six dialogs for notation options run on one frame, which supplies the preview picture, the
 * stepped number labels and the buttons. Each dialog fills its controls from a parameter group and
 * reads them back when the values are needed, so the controls themselves hold the state being
 * edited. A change by step, click or list choice leads to UpdatePreview, which puts the dialog's
 * group into the global document options, draws a sample and restores the options. The frame
 * reaches the dialogs through PutGroupInto, DrawSample and ShowDefaults. The controls must all
 * exist before the first redraw, because a redraw reads the whole dialog.
 */
#include "frmNvx4EditOptions_Notation.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Slack for float noise: a sum that lands a hair past a limit after several steps is not taken as
// out of range.
constexpr float Tolerance = 0.01f;

// The labels are the storage of the numbers, so a value read here has been through text and
// carries only the decimals that were shown.
float LabelValue(const QLabel* ALabel, float ADefault = 0) { return TQkMyUtilsVCL::Label_GetValue_Single(ALabel, ADefault); }

// AValue held, with the tolerance, within AMin .. AMax.
float ClampWithTolerance(float AValue, float AMin, float AMax)
{
    // A value past a limit by no more than the tolerance is returned as it is, not pulled back.
    // With a maximum of 0.5, 0.505 stays 0.505, while 0.55 becomes 0.5.
    if (AValue < AMin - Tolerance)
        return AMin;
    if (AValue > AMax + Tolerance)
        return AMax;
    return AValue;
}

// The three note styles of the radio groups, in their order; a stored
// style above them shows no item.
const QStringList NoteStyleItems = {QStringLiteral("正常"), QStringLiteral("压扁"), QStringLiteral("缩小")};

// The enum value serves directly as the item index, so the order of NoteStyleItems has to follow
// the order of the enum. -1 leaves the group without a selected item.
int NoteStyleItem(TNvx4NoteSubStyle AStyle) { return AStyle <= nssSmallSize ? static_cast<int>(AStyle) : -1; }

// The way back from item to style. With no item selected the caller's ANone is returned, so a
// stored style that could not be shown is read back as ANone, not as itself.
TNvx4NoteSubStyle NoteStyleOfItem(int AItem, TNvx4NoteSubStyle ANone)
{
    return AItem >= 0 && AItem <= nssSmallSize ? static_cast<TNvx4NoteSubStyle>(AItem) : ANone;
}

} // namespace

// ===========================================================================
// The shared frame

TNvx4FormEditNotationOptions::TNvx4FormEditNotationOptions(const QString& AFormClass, const QString& ACaption,
                                                           int AWidth, int AHeight, const QRect& APreview)
    : TNvx4HMIForm(AFormClass, ACaption, AWidth, AHeight)
{
    // The picture is inset in its group box, with 20 pixels on top to clear the caption and 8 on
    // the other sides: a 504 x 132 box gives a 488 x 104 picture.
    QGroupBox* gbPreview = AddGroupBox(QStringLiteral("gbPreview"), QStringLiteral("预览"), APreview);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"),
                                 QRect(8, 20, APreview.width() - 16, APreview.height() - 28), gbPreview);
}

// Drawing takes its settings from the global options, so the dialog's values have to be in them
// while the sample is drawn. PutGroupInto and DrawSample are supplied by the derived dialog, so
// this must not run from the frame's constructor.
void TNvx4FormEditNotationOptions::UpdatePreview()
{
    TrecNvx4DocOptions& options = GetDocOptions();
    // A full copy, taken before the group is written; a reference would follow the change and
    // leave nothing to restore.
    const TrecNvx4DocOptions saved = options;
    // The guard runs on every way out, an exception from the drawing included. It is declared
    // after the copy and therefore destroyed before it, so the copy is still alive when it is
    // written back.
    const auto restore = qScopeGuard([&] { options = saved; });
    PutGroupInto(options);
    DrawSample(imgPreview->GetImage());
    imgPreview->Changed();
}

// Builds three controls whose names derive from AName: "lblGapCoefY_Arcs" also yields
// "lblGapCoefY_ArcsCaption" and "UpDownGapCoefY_Arcs". AName must start with a three-letter
// prefix, since that many characters are cut off. Only the value label is returned; the other two
// can be found again by name.
QLabel* TNvx4FormEditNotationOptions::AddSteppedLabel(const QString& AName, const QString& ACaption,
                                                      const QRect& AGeometry, float AStep, int ADecimals, float AMin,
                                                      float AMax, QWidget* AParent)
{
    AddLabel(AName + QStringLiteral("Caption"), ACaption,
             QRect(8, AGeometry.y(), AGeometry.x() - 10, AGeometry.height()), AParent)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel* label = AddLabel(AName, QString(), AGeometry, AParent);
    // QRect::right() is x + width - 1, so the up-down starts one pixel after the label: a label at
    // 230 that is 60 wide ends at 289, and the up-down begins at 291.
    TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDown") + AName.mid(3),
                                  QRect(AGeometry.right() + 2, AGeometry.y(), 30, AGeometry.height()), AParent);
    // The handler steps from the number in the label, not from a copy of its own, so it goes on
    // correctly after the dialog has been refilled or set to defaults. The limits and the step are
    // captured by value because they are arguments of a call long finished when the click comes.
    upDown->OnClick = [this, label, AStep, ADecimals, AMin, AMax](bool bUp) {
        // With a step of 0.05 and a maximum of 0.5, a click up at 0.45 gives 0.5; the next one
        // computes 0.55, which is past the tolerance and is held at 0.5.
        const float value = ClampWithTolerance(LabelValue(label) + (bUp ? AStep : -AStep), AMin, AMax);
        TQkMyUtilsVCL::Label_SetValue(label, value, ADecimals);
        UpdatePreview();
    };
    return label;
}

// AX and AY place the defaults button; the OK and cancel buttons go 40 and 70 pixels below it in
// the same column.
void TNvx4FormEditNotationOptions::AddButtons(int AX, int AY)
{
    // ShowDefaults is resolved at the click, when the derived dialog is complete. It only refills
    // the controls.
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(AX, AY, 100, 25), [this] {
        ShowDefaults();
    });
    AddOKCancelRemove(QRect(AX, AY + 40, 100, 25), QRect(AX, AY + 70, 100, 25), nullptr);
}

// clicked is sent for the user's clicks but not for setChecked, so a check box changed that way
// from code causes no redraw; the methods that fill a dialog end with their own.
void TNvx4FormEditNotationOptions::PreviewOnClick(QAbstractButton* AButton)
{
    connect(AButton, &QAbstractButton::clicked, this, [this] { UpdatePreview(); });
}

// currentIndexChanged is sent for changes made by code as well as by the user. A redraw can
// therefore happen while a dialog is only half filled, which is why reading must cope with empty
// labels and why filling ends with one more UpdatePreview.
void TNvx4FormEditNotationOptions::PreviewOnChange(QComboBox* ABox)
{
    connect(ABox, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
}

// ===========================================================================
// Arcs

namespace {

// The cases offered, in the order of the list; cfactfWrap is not offered.
struct TArcCaseItem {
    // A plain UTF-16 pointer keeps the item a literal type, so that the table can be constexpr; it
    // is turned into a QString when the list is filled.
    const char16_t* Caption;
    TNvx4CaseForArcConvertToFlat Value;
    // True for the cases that compare the arc's length with the threshold; only for these is the
    // threshold label enabled.
    bool bInvolvesLength;
};

// The row number is also the index in the combo box, which is filled from this table, so rows can
// be added or moved here without touching the dialog. The first row has a second role: it is the
// fallback in both directions of the conversion.
constexpr TArcCaseItem ArcCaseItems[] = {
    {u"从不", cfactfNever, false},
    {u"跨小节", cfactfWrapOrOverMeasure, false},
    {u"超长", cfactfWrapOrOverLength, true},
    {u"跨小节且超长", cfactfWrapOrOverMeasureAndOverLength, true},
    {u"跨小节或超长", cfactfWrapOrOverMeasureOrOverLength, true},
    {u"外层", cfactfWrapOrOutter, false},
    {u"外层或者跨小节", cfactfWrapOrOutterOrOverMeasure, false},
    {u"外层或者跨小节或者超长", cfactfWrapOrOutterOrOverMeasureOrOrOverLength, true},
    {u"外层且超长", cfactfWrapOrOutterAndOverLength, true},
};

// The item of a case; a case not offered shows "从不".
int ArcCaseItem(TNvx4CaseForArcConvertToFlat ACase)
{
    // The distance from the start of the table is the item index: cfactfWrapOrOutter, in the sixth
    // row, gives 5. A case that is not in the table gives 0 and is then read back as cfactfNever.
    const auto* it = std::find_if(std::begin(ArcCaseItems), std::end(ArcCaseItems),
                                  [ACase](const TArcCaseItem& AItem) { return AItem.Value == ACase; });
    return it == std::end(ArcCaseItems) ? 0 : static_cast<int>(it - std::begin(ArcCaseItems));
}

// Takes any index, including the -1 of a combo box without a selection, and answers with the first
// row when it is out of range. The reference points into the constant table and stays valid.
const TArcCaseItem& ArcCaseOfItem(int AItem)
{
    return ArcCaseItems[AItem >= 0 && AItem < static_cast<int>(std::size(ArcCaseItems)) ? AItem : 0];
}

// Lower end for the threshold's up-down: from 1 a click down computes 0 and is held at 1.
constexpr float ArcThresholdMin = 1;
// Passed as the default when the threshold label is read back.
constexpr float ArcDefaultThreshold = 20;

} // namespace

// The list handlers are connected last. Filling a combo box already changes its index, and a
// redraw at that moment would read labels that have not been created yet.
TNvx4FormEditOptions_Arc::TNvx4FormEditOptions_Arc()
    : TNvx4FormEditNotationOptions(QStringLiteral("TNvx4FormEditOptions_Arc"), QStringLiteral("设置弧线"), 520, 300,
                                   QRect(8, 160, 504, 132))
{
    AddLabel(QStringLiteral("lblDefaultShape"), QStringLiteral("默认形状："), QRect(8, 10, 220, 22))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The item index is cast straight to TNvx4SymbolArcShape, so these four texts must stay in the
    // order of the enum values 0 to 3.
    cbbDefaultShape = AddComboBox(QStringLiteral("cbbDefaultShape"),
                                  {QStringLiteral("圆顶,尖头"), QStringLiteral("圆顶,粗头"), QStringLiteral("平顶,尖头"),
                                   QStringLiteral("平顶,粗头")},
                                  QRect(230, 10, 160, 22));
    AddLabel(QStringLiteral("lblCaseForConvertToFlat"), QStringLiteral("何时从圆顶转换到平顶："), QRect(8, 38, 220, 22))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QStringList cases;
    for (const TArcCaseItem& item : ArcCaseItems)
        cases << QString::fromUtf16(item.Caption);
    cbbCaseForConvertToFlat = AddComboBox(QStringLiteral("cbbCaseForConvertToFlat"), cases, QRect(230, 38, 160, 22));
    // UpdateThresholdEnabled looks for this label and its two companions by name, so a new name
    // here has to be carried over there.
    lblMaxLengthForConvertToFlat =
        AddSteppedLabel(QStringLiteral("lblMaxLengthForConvertToFlat"), QStringLiteral("弧线转换时的超长门槛(mm)："),
                        QRect(230, 66, 60, 22), 1, 1, ArcThresholdMin);
    lblGapCoefY_Arc_Underlay = AddSteppedLabel(QStringLiteral("lblGapCoefY_Arc_Underlay"),
                                               QStringLiteral("垂直间隙-弧线与音符："), QRect(230, 94, 60, 22), 0.05f, 2);
    lblGapCoefY_Arcs = AddSteppedLabel(QStringLiteral("lblGapCoefY_Arcs"), QStringLiteral("垂直间隙-弧线与弧线："),
                                       QRect(230, 122, 60, 22), 0.05f, 2);
    AddButtons(410, 10);
    PreviewOnChange(cbbDefaultShape);
    // This list has its own handler instead of PreviewOnChange because the choice also decides
    // whether the length threshold can be edited.
    connect(cbbCaseForConvertToFlat, &QComboBox::currentIndexChanged, this, [this] {
        UpdateThresholdEnabled();
        UpdatePreview();
    });
}

void TNvx4FormEditOptions_Arc::SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_Arc& AInfo) { ShowValue(AInfo.Value); }

void TNvx4FormEditOptions_Arc::GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_Arc& AInfo) const { AInfo.Value = ReadValue(); }

// Serves both the opening of the dialog and the return to defaults, so the two go through the same
// fallbacks and end in the same state.
void TNvx4FormEditOptions_Arc::ShowValue(const TrecNvx4DocOptionsParam_Arc& AValue)
{
    // A shape above assFlatStroke has no item and shows the first one; it is read back as shape 0.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbDefaultShape, AValue.DefaultShape <= assFlatStroke ? AValue.DefaultShape : 0);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbCaseForConvertToFlat, ArcCaseItem(AValue.CaseForConvertToFlat));
    // One decimal, as in the label's own up-down: a stored 12.34 shows as 12.3, and 12.3 is what
    // will be read back.
    TQkMyUtilsVCL::Label_SetValue(lblMaxLengthForConvertToFlat, AValue.MaxLengthForConvertToFlat, 1);
    TQkMyUtilsVCL::Label_SetValue(lblGapCoefY_Arc_Underlay, AValue.GapCoefY_Arc_Underlay, 2);
    TQkMyUtilsVCL::Label_SetValue(lblGapCoefY_Arcs, AValue.GapCoefY_Arcs, 2);
    // The rule runs when the dialog is filled too, so that what is shown is consistent.
    UpdateThresholdEnabled();
    UpdatePreview();
}

// Used for the result and for the preview alike, so the sample shows just what would be returned.
// It starts from a default record, not from the one that was shown.
TrecNvx4DocOptionsParam_Arc TNvx4FormEditOptions_Arc::ReadValue() const
{
    TrecNvx4DocOptionsParam_Arc value;
    // currentIndex() is -1 without a selection; the clamp turns that into 0 before the cast, so
    // that no value outside the four shapes is made.
    value.DefaultShape = static_cast<TNvx4SymbolArcShape>(std::clamp(cbbDefaultShape->currentIndex(), 0, 3));
    value.CaseForConvertToFlat = ArcCaseOfItem(cbbCaseForConvertToFlat->currentIndex()).Value;
    value.MaxLengthForConvertToFlat = LabelValue(lblMaxLengthForConvertToFlat, ArcDefaultThreshold);
    value.GapCoefY_Arc_Underlay = LabelValue(lblGapCoefY_Arc_Underlay);
    value.GapCoefY_Arcs = LabelValue(lblGapCoefY_Arcs);
    return value;
}

// Grays out the caption, the number and the up-down together when the chosen case ignores length.
// The number stays in its label while disabled and is still read by ReadValue, so a change of case
// does not lose it.
void TNvx4FormEditOptions_Arc::UpdateThresholdEnabled()
{
    const bool bEnabled = ArcCaseOfItem(cbbCaseForConvertToFlat->currentIndex()).bInvolvesLength;
    // The caption and the up-down are not kept as members, hence the search by the names that
    // AddSteppedLabel composes. A name that is not found is passed over silently.
    for (const char* name : {"lblMaxLengthForConvertToFlatCaption", "lblMaxLengthForConvertToFlat",
                             "UpDownMaxLengthForConvertToFlat"})
        if (QWidget* control = findChild<QWidget*>(QString::fromLatin1(name)))
            control->setEnabled(bEnabled);
}

void TNvx4FormEditOptions_Arc::PutGroupInto(TrecNvx4DocOptions& AOptions) const { AOptions.Param_Arc = ReadValue(); }

void TNvx4FormEditOptions_Arc::DrawSample(QImage& AImage) const
{
    // The text has nested parentheses as well as pairs that reach over a barline, so the cases
    // about outer arcs and about measures have something to act on.
    HMI_DrawABCTextToImage_Fit(AImage, QStringLiteral("(1 (2 {3}2)) (3 | 5g) ((4g_5_ 4_3_ 2_3_) | 5---) |"), QString(),
                               nssNormal, false);
}

void TNvx4FormEditOptions_Arc::ShowDefaults() { ShowValue(TrecNvx4DocOptionsParam_Arc()); }

bool ShowFormEditOptions_Arc(TrecNvx4FormInfo_EditOptions_Arc& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditOptions_Arc>(AInfo);
}

// ===========================================================================
// Chords

namespace {

// The dashes' or dots' kind of a right-duration style (0 not common, 1
// common in the middle, 2 common at the bottom) and the radio item showing
// it ("共用-中部", "共用-底部", "不共用").
int LineKind(TNvx4ChordRightDurationStyle AStyle) { return AStyle % 3; }
// A style packs two digits of base 3, style = line + 3 * dot. Style 5 holds line kind 5 % 3 = 2
// and dot kind 5 / 3 = 1.
int DotKind(TNvx4ChordRightDurationStyle AStyle) { return (AStyle / 3) % 3; }
// The items begin with kind 1, so kinds and items are shifted against each other: kinds 0, 1, 2 go
// to items 2, 0, 1.
int ItemOfKind(int AKind) { return (AKind + 2) % 3; }
// The inverse of ItemOfKind: items 0, 1, 2 give kinds 1, 2, 0. A group without a selection counts
// as kind 0, not common.
int KindOfItem(int AItem) { return AItem < 0 ? 0 : (AItem + 1) % 3; }

constexpr float ChordSpacingStep = 0.05f;
// Bounds what the up-downs can produce, on both sides of zero. Typed numbers do not pass through
// this clamp.
constexpr float ChordSpacingLimit = 9999.9f;
// This and the next value are the defaults handed to the reader of the two edits, one for each
// spacing mode.
constexpr float DefaultSpacingCoef_GapMode = 0.4f;
constexpr float DefaultSpacingCoef_NonGapMode = 1.7f;

} // namespace

TNvx4FormEditOptions_Chord::TNvx4FormEditOptions_Chord()
    : TNvx4FormEditNotationOptions(QStringLiteral("TNvx4FormEditOptions_Chord"), QStringLiteral("设置和弦"), 520, 400,
                                   QRect(8, 260, 504, 132))
{
    rdgNoteStyle = AddRadioGroup(QStringLiteral("rdgNoteStyle"), QStringLiteral("音符风格"), NoteStyleItems, 3,
                                 QRect(8, 8, 390, 48));
    // The order of these texts is what ItemOfKind and KindOfItem are written for; moving one means
    // changing both formulas.
    const QStringList kinds = {QStringLiteral("共用-中部"), QStringLiteral("共用-底部"), QStringLiteral("不共用")};
    rdgLineStyle = AddRadioGroup(QStringLiteral("rdgLineStyle"), QStringLiteral("增时线风格"), kinds, 3,
                                 QRect(8, 60, 390, 48));
    rdgDotStyle = AddRadioGroup(QStringLiteral("rdgDotStyle"), QStringLiteral("附点风格"), kinds, 3,
                                QRect(8, 112, 390, 48));
    QGroupBox* gbNoteSpacing = AddGroupBox(QStringLiteral("gbNoteSpacing"), QStringLiteral("音符位置"),
                                           QRect(8, 164, 390, 88));
    // Item 0 stands for gap mode, item 1 for the other; ShowValue and ReadValue both rely on this.
    rdgSpacingMode = AddRadioGroup(QStringLiteral("rdgSpacingMode"), QString(),
                                   {QStringLiteral("固定间隔"), QStringLiteral("固定距离")}, 1, QRect(8, 16, 100, 60),
                                   gbNoteSpacing);
    ledSpacingCoef_GapMode = AddSpacingEdit(QStringLiteral("ledSpacingCoef_GapMode"), QRect(190, 20, 60, 22),
                                            gbNoteSpacing);
    ledSpacingCoef_NonGapMode = AddSpacingEdit(QStringLiteral("ledSpacingCoef_NonGapMode"), QRect(190, 50, 60, 22),
                                               gbNoteSpacing);
    cbEnableSamePitch =
        AddCheckBox(QStringLiteral("cbEnableSamePitch"), QStringLiteral("允许同音"), QRect(290, 20, 90, 20), gbNoteSpacing);
    AddButtons(410, 10);
    // Attached only after all controls exist, because any of these clicks reads the whole dialog.
    // The two edits get no handler for typing here; their up-downs redraw.
    for (TQkRadioGroup* group : {rdgNoteStyle, rdgLineStyle, rdgDotStyle, rdgSpacingMode})
        group->OnClick = [this] { UpdatePreview(); };
    PreviewOnClick(cbEnableSamePitch);
}

// Unlike the stepped labels, these numbers can also be typed, so the text has to be checked before
// it is used for arithmetic.
TQkLabeledEdit* TNvx4FormEditOptions_Chord::AddSpacingEdit(const QString& AName, const QRect& AGeometry,
                                                           QWidget* AParent)
{
    TQkLabeledEdit* edit = AddLabeledEdit(AName, QStringLiteral("值(系数):"), AGeometry, AParent);
    TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDown") + AName.mid(3),
                                  QRect(AGeometry.right() + 2, AGeometry.y(), 24, AGeometry.height()), AParent);
    upDown->OnClick = [this, edit](bool bUp) {
        // Both edits are checked, not only the one being stepped, because the redraw that follows
        // reads both. The members are looked up at the click, so the first edit's handler may name
        // the second edit although that one is created later.
        if (!CheckNumbers(true, {ledSpacingCoef_GapMode, ledSpacingCoef_NonGapMode}))
            return;
        // A click up at 1.70 gives 1.75; at 9999.9 the clamp below keeps the value where it is.
        const float value = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(edit, 0) + (bUp ? ChordSpacingStep : -ChordSpacingStep);
        TQkMyUtilsVCL::LabeledEdit_SetValue(edit, std::clamp(value, -ChordSpacingLimit, ChordSpacingLimit), 2);
        UpdatePreview();
    };
    return edit;
}

void TNvx4FormEditOptions_Chord::SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_Chord& AInfo)
{
    ShowValue(AInfo.Value);
}

void TNvx4FormEditOptions_Chord::GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_Chord& AInfo) const
{
    AInfo.Value = ReadValue();
}

// Both coefficients are shown whatever the mode is, so switching the mode in the dialog keeps the
// number of the other one.
void TNvx4FormEditOptions_Chord::ShowValue(const TrecNvx4DocOptionsParam_Chord& AValue)
{
    rdgNoteStyle->SetItemIndex(NoteStyleItem(AValue.NoteSubStyle));
    const TNvx4ChordRightDurationStyle style = AValue.GetChordRightDurationStyle();
    // For style 5 the line kind is 2, which selects item 1 (common at the bottom), and the dot
    // kind is 1, which selects item 0 (common in the middle).
    rdgLineStyle->SetItemIndex(ItemOfKind(LineKind(style)));
    rdgDotStyle->SetItemIndex(ItemOfKind(DotKind(style)));
    rdgSpacingMode->SetItemIndex(AValue.NoteSpacing.bGapMode ? 0 : 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledSpacingCoef_GapMode, AValue.NoteSpacing.SpacingCoef_GapMode, 2);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledSpacingCoef_NonGapMode, AValue.NoteSpacing.SpacingCoef_NonGapMode, 2);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbEnableSamePitch, AValue.bEnableSamePitch);
    UpdatePreview();
}

// Also runs for redraws, which do not all check the edits first; the defaults passed to the
// readers are there for text that gives no number.
TrecNvx4DocOptionsParam_Chord TNvx4FormEditOptions_Chord::ReadValue() const
{
    TrecNvx4DocOptionsParam_Chord value;
    // Without a selection the style becomes nssZip here, whereas the accompaniment dialog uses
    // nssNormal.
    value.NoteSubStyle = NoteStyleOfItem(rdgNoteStyle->GetItemIndex(), nssZip);
    // Packs the two kinds again: line item 1 gives kind 2, dot item 0 gives kind 1, and 2 + 3 * 1
    // = 5, the style that was shown. The result lies within 0 to 8.
    value.SetChordRightDurationStyle(static_cast<TNvx4ChordRightDurationStyle>(
        KindOfItem(rdgLineStyle->GetItemIndex()) + 3 * KindOfItem(rdgDotStyle->GetItemIndex())));
    // No selection (-1) counts as the mode without gap, since only item 0 compares equal.
    value.NoteSpacing.bGapMode = rdgSpacingMode->GetItemIndex() == 0;
    value.NoteSpacing.SpacingCoef_GapMode =
        TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledSpacingCoef_GapMode, DefaultSpacingCoef_GapMode);
    value.NoteSpacing.SpacingCoef_NonGapMode =
        TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledSpacingCoef_NonGapMode, DefaultSpacingCoef_NonGapMode);
    value.bEnableSamePitch = cbEnableSamePitch->isChecked();
    return value;
}

// The two coefficients are the only typed input of this dialog; everything else is a choice from
// fixed items and needs no check.
bool TNvx4FormEditOptions_Chord::Check(bool bShowMessage)
{
    return CheckNumbers(bShowMessage, {ledSpacingCoef_GapMode, ledSpacingCoef_NonGapMode});
}

void TNvx4FormEditOptions_Chord::PutGroupInto(TrecNvx4DocOptions& AOptions) const { AOptions.Param_Chord = ReadValue(); }

void TNvx4FormEditOptions_Chord::DrawSample(QImage& AImage) const
{
    // The sample has a chord with a dash and one with a dot, so that a change in either of the two
    // duration groups can be seen.
    HMI_DrawABCTextToImage_Fit(AImage, QStringLiteral("[5d4]-[135]_.2__ 5d_[351g3g]__[51g3g5g]__"), QString(), nssNormal,
                               false);
}

void TNvx4FormEditOptions_Chord::ShowDefaults() { ShowValue(TrecNvx4DocOptionsParam_Chord()); }

bool ShowFormEditOptions_Chord(TrecNvx4FormInfo_EditOptions_Chord& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditOptions_Chord>(AInfo);
}

// ===========================================================================
// Accompaniment passages

TNvx4FormEditOptions_Accomp::TNvx4FormEditOptions_Accomp()
    : TNvx4FormEditNotationOptions(QStringLiteral("TNvx4FormEditOptions_Accomp"), QStringLiteral("设置伴奏"), 520, 230,
                                   QRect(8, 90, 504, 132))
{
    rdgNoteStyle = AddRadioGroup(QStringLiteral("rdgNoteStyle"), QStringLiteral("音符风格"), NoteStyleItems, 3,
                                 QRect(8, 8, 390, 48));
    cbAccompMarkerBreakUnderline = AddCheckBox(QStringLiteral("cbAccompMarkerBreakUnderline"),
                                               QStringLiteral("圆括号断开减时线"), QRect(12, 62, 300, 20));
    AddButtons(410, 10);
    // Set after the check box has been created, since the redraw reads it too.
    rdgNoteStyle->OnClick = [this] { UpdatePreview(); };
    PreviewOnClick(cbAccompMarkerBreakUnderline);
}

// Takes the option group itself, with no form record around it, so ShowDefaults can pass a default
// group straight in.
void TNvx4FormEditOptions_Accomp::SetHMIFromInfo(const TrecNvx4DocOptionsParam_Accomp& AValue)
{
    rdgNoteStyle->SetItemIndex(NoteStyleItem(AValue.NoteSubStyle));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbAccompMarkerBreakUnderline, AValue.bAccompMarkerBreakUnderline);
    UpdatePreview();
}

void TNvx4FormEditOptions_Accomp::GetInfoFromHMI(TrecNvx4DocOptionsParam_Accomp& AValue) const { AValue = ReadValue(); }

TrecNvx4DocOptionsParam_Accomp TNvx4FormEditOptions_Accomp::ReadValue() const
{
    TrecNvx4DocOptionsParam_Accomp value;
    // A stored style beyond the three items selects nothing and comes back as nssNormal.
    value.NoteSubStyle = NoteStyleOfItem(rdgNoteStyle->GetItemIndex(), nssNormal);
    value.bAccompMarkerBreakUnderline = cbAccompMarkerBreakUnderline->isChecked();
    return value;
}

void TNvx4FormEditOptions_Accomp::PutGroupInto(TrecNvx4DocOptions& AOptions) const { AOptions.Param_Accomp = ReadValue(); }

void TNvx4FormEditOptions_Accomp::DrawSample(QImage& AImage) const
{
    // Underlined notes stand on both sides of the opening parenthesis, the place where breaking
    // the underline makes a difference.
    HMI_DrawABCTextToImage_Fit(AImage, QStringLiteral("6_ ( 3__5__ 1g. 7_ ) 6"), QString(), nssNormal, false);
}

void TNvx4FormEditOptions_Accomp::ShowDefaults() { SetHMIFromInfo(TrecNvx4DocOptionsParam_Accomp()); }

bool ShowFormEditOptions_Accomp(TrecNvx4DocOptionsParam_Accomp& AValue)
{
    return HMI_ShowForm<TNvx4FormEditOptions_Accomp>(AValue);
}

// ===========================================================================
// Gong-and-drum characters

namespace {

constexpr float DrumStep = 0.05f;
// Used with both signs, so an offset coefficient runs from -0.5 to 0.5, which is ten steps each
// way from zero.
constexpr float DrumOffsetLimit = 0.5f;

// One running sentence cut into short pieces, some of which end inside a word. A change of wording
// means cutting the whole sentence anew.
const char16_t* const DrumPitchCharTips[] = {u"锣鼓经外部字", u"体的设置，位", u"于菜单“编辑-->", u"设置文本字体”",
                                             u"当中。"};

} // namespace

TNvx4FormEditOptions_DrumPitchChar::TNvx4FormEditOptions_DrumPitchChar()
    : TNvx4FormEditNotationOptions(QStringLiteral("TNvx4FormEditOptions_DrumPitchChar"), QStringLiteral("设置锣鼓经"),
                                   520, 300, QRect(8, 160, 504, 132))
{
    // Both boxes have the same size and height; at 190 wide, the left one ends at 198 and the
    // right one starts at 204.
    const auto group = [this](const char* AName, const QString& ACaption, int AX) {
        return AddGroupBox(QString::fromLatin1(AName), ACaption, QRect(AX, 8, 190, 110));
    };
    QGroupBox* gbExternal = group("gbExternalFont", QStringLiteral("外部字体"), 8);
    QGroupBox* gbCore = group("gbCoreFont", QStringLiteral("内部字体"), 204);
    // Shares the column, step and decimals among the six labels; only the row, the limits and the
    // box differ. Positions are relative to the group box, so both boxes use the same rows 20, 48
    // and 76.
    const auto stepped = [this](const char* AName, const QString& ACaption, int AY, float AMin, float AMax,
                                QGroupBox* AParent) {
        return AddSteppedLabel(QString::fromLatin1(AName), ACaption, QRect(100, AY, 50, 22), DrumStep, 2, AMin, AMax,
                               AParent);
    };
    lblExternalOffsetX = stepped("lblExternalOffsetX", QStringLiteral("偏移系数X:"), 20, -DrumOffsetLimit,
                                 DrumOffsetLimit, gbExternal);
    lblExternalOffsetY = stepped("lblExternalOffsetY", QStringLiteral("偏移系数Y:"), 48, -DrumOffsetLimit,
                                 DrumOffsetLimit, gbExternal);
    lblExternalScaleX = stepped("lblExternalScaleX", QStringLiteral("横向比例:"), 76, 0.5f, 1.5f, gbExternal);
    lblCoreOffsetX = stepped("lblCoreOffsetX", QStringLiteral("偏移系数X:"), 20, -DrumOffsetLimit, DrumOffsetLimit,
                             gbCore);
    lblCoreOffsetY = stepped("lblCoreOffsetY", QStringLiteral("偏移系数Y:"), 48, -DrumOffsetLimit, DrumOffsetLimit,
                             gbCore);
    // The core font is scaled in both directions by one factor with a wide range, 0.2 to 3, while
    // the external font has a horizontal factor held within 0.5 to 1.5.
    lblCoreScale = stepped("lblCoreScale", QStringLiteral("缩放比例："), 76, 0.2f, 3, gbCore);
    AddNote(QStringLiteral("memTips"), HMI_LinesOf(DrumPitchCharTips), QRect(8, 122, 390, 34));
    AddButtons(410, 10);
}

// Setting a label triggers no handler, so the six values are written first and the sample is drawn
// once, from a complete set.
void TNvx4FormEditOptions_DrumPitchChar::SetHMIFromInfo(const TrecNvx4DocOptionsParam_DrumPitchChar& AValue)
{
    TQkMyUtilsVCL::Label_SetValue(lblExternalOffsetX, AValue.ExternalFont_OffsetCoef.X, 2);
    TQkMyUtilsVCL::Label_SetValue(lblExternalOffsetY, AValue.ExternalFont_OffsetCoef.Y, 2);
    TQkMyUtilsVCL::Label_SetValue(lblExternalScaleX, AValue.ExternalFont_ScaleX, 2);
    TQkMyUtilsVCL::Label_SetValue(lblCoreOffsetX, AValue.CoreFont_OffsetCoef.X, 2);
    TQkMyUtilsVCL::Label_SetValue(lblCoreOffsetY, AValue.CoreFont_OffsetCoef.Y, 2);
    TQkMyUtilsVCL::Label_SetValue(lblCoreScale, AValue.CoreFont_Scale, 2);
    UpdatePreview();
}

void TNvx4FormEditOptions_DrumPitchChar::GetInfoFromHMI(TrecNvx4DocOptionsParam_DrumPitchChar& AValue) const
{
    AValue = ReadValue();
}

TrecNvx4DocOptionsParam_DrumPitchChar TNvx4FormEditOptions_DrumPitchChar::ReadValue() const
{
    TrecNvx4DocOptionsParam_DrumPitchChar value;
    value.ExternalFont_OffsetCoef = TGPPointF(LabelValue(lblExternalOffsetX), LabelValue(lblExternalOffsetY));
    // The default for a scale is 1, which leaves the size alone; the offsets fall back to 0, which
    // moves nothing.
    value.ExternalFont_ScaleX = LabelValue(lblExternalScaleX, 1);
    value.CoreFont_OffsetCoef = TGPPointF(LabelValue(lblCoreOffsetX), LabelValue(lblCoreOffsetY));
    value.CoreFont_Scale = LabelValue(lblCoreScale, 1);
    return value;
}

void TNvx4FormEditOptions_DrumPitchChar::PutGroupInto(TrecNvx4DocOptions& AOptions) const
{
    AOptions.Param_DrumPitchChar = ReadValue();
}

void TNvx4FormEditOptions_DrumPitchChar::DrawSample(QImage& AImage) const
{
    // The doubled backslash puts a single one into the text, so the notation parser receives the
    // escape as written instead of the compiler resolving it. The scale is given explicitly, where
    // most of the other samples are fitted to the picture.
    HMI_DrawABCTextToImage(AImage, QStringLiteral("3g_x__x__ X台_.X仓__ x\\xF522_5_"), QString(), HMI_GetPreviewScale(),
                           false, nssNormal, false);
}

void TNvx4FormEditOptions_DrumPitchChar::ShowDefaults() { SetHMIFromInfo(TrecNvx4DocOptionsParam_DrumPitchChar()); }

bool ShowFormEditOptions_DrumPitchChar(TrecNvx4DocOptionsParam_DrumPitchChar& AValue)
{
    return HMI_ShowForm<TNvx4FormEditOptions_DrumPitchChar>(AValue);
}

// ===========================================================================
// Lyrics

namespace {

constexpr float LyricGapStep = 0.1f;
// The range begins below zero, so a negative gap is a legal setting for both labels.
constexpr float LyricGapMin = -1;
constexpr float LyricGapMax = 3;

} // namespace

TNvx4FormEditOptions_Lyric::TNvx4FormEditOptions_Lyric()
    : TNvx4FormEditNotationOptions(QStringLiteral("TNvx4FormEditOptions_Lyric"), QStringLiteral("设置歌词"), 520, 280,
                                   QRect(8, 130, 504, 142))
{
    // With a step of 0.1, a click up at 3.0 computes 3.1 and is held at 3; a click down at -1.0 is
    // held at -1 in the same way.
    lblGapBetweenLyrics = AddSteppedLabel(QStringLiteral("lblGapBetweenLyrics"),
                                          QStringLiteral("最小间隙-任意歌词之间(mm)："), QRect(230, 10, 50, 22),
                                          LyricGapStep, 1, LyricGapMin, LyricGapMax);
    lblGapBetweenEnglishLyrics = AddSteppedLabel(QStringLiteral("lblGapBetweenEnglishLyrics"),
                                                 QStringLiteral("最小间隙-英文歌词之间(mm)："), QRect(230, 38, 50, 22),
                                                 LyricGapStep, 1, LyricGapMin, LyricGapMax);
    cbCompressBiaoDian =
        AddCheckBox(QStringLiteral("cbCompressBiaoDian"), QStringLiteral("压缩标点符号"), QRect(12, 70, 200, 20));
    AddLabel(QStringLiteral("lblCompressType"), QStringLiteral("压缩歌词："), QRect(8, 98, 220, 22))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The index is cast directly to TNvx4LyricCompressType, so these texts must follow the enum
    // values 0 to 2.
    cbbCompressType = AddComboBox(QStringLiteral("cbbCompressType"),
                                  {QStringLiteral("不压缩"), QStringLiteral("横向压缩"), QStringLiteral("纵向压缩")},
                                  QRect(230, 98, 120, 22));
    AddButtons(410, 10);
    PreviewOnClick(cbCompressBiaoDian);
    PreviewOnChange(cbbCompressType);
}

void TNvx4FormEditOptions_Lyric::SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_Lyric& AInfo) { ShowValue(AInfo.Value); }

void TNvx4FormEditOptions_Lyric::GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_Lyric& AInfo) const
{
    AInfo.Value = ReadValue();
}

void TNvx4FormEditOptions_Lyric::ShowValue(const TrecNvx4DocOptionsParam_Lyric& AValue)
{
    TQkMyUtilsVCL::Label_SetValue(lblGapBetweenLyrics, AValue.GapBetweenLyrics, 1);
    TQkMyUtilsVCL::Label_SetValue(lblGapBetweenEnglishLyrics, AValue.GapBetweenEnglishLyrics, 1);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbCompressBiaoDian, AValue.bCompressBiaoDian);
    // A type above lctCompressY has no item and shows the first, no compression, which is then
    // also what is read back.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbCompressType, AValue.CompressType <= lctCompressY ? AValue.CompressType : 0);
    UpdatePreview();
}

TrecNvx4DocOptionsParam_Lyric TNvx4FormEditOptions_Lyric::ReadValue() const
{
    TrecNvx4DocOptionsParam_Lyric value;
    value.GapBetweenLyrics = LabelValue(lblGapBetweenLyrics);
    // The default for the English gap is 1, while the general gap above falls back to 0.
    value.GapBetweenEnglishLyrics = LabelValue(lblGapBetweenEnglishLyrics, 1);
    value.bCompressBiaoDian = cbCompressBiaoDian->isChecked();
    // Turns the -1 of an empty selection into 0 and keeps the cast within the three known types.
    value.CompressType = static_cast<TNvx4LyricCompressType>(std::clamp(cbbCompressType->currentIndex(), 0, 2));
    return value;
}

void TNvx4FormEditOptions_Lyric::PutGroupInto(TrecNvx4DocOptions& AOptions) const { AOptions.Param_Lyric = ReadValue(); }

void TNvx4FormEditOptions_Lyric::DrawSample(QImage& AImage) const
{
    // The lyric line mixes Chinese text, punctuation and hyphenated English, so both gaps and the
    // punctuation option have something to act on. It is drawn at the fixed scale 1.
    HMI_DrawABCTextToImage(AImage, QStringLiteral("6_3__5__3__2__3_ | 6_3__5__3__2__3_ |"),
                           QStringLiteral("W1@1,1(true,Lyric,1.00):我们。红太阳的, This is an ap-ple."), 1, false,
                           nssNormal, false);
}

void TNvx4FormEditOptions_Lyric::ShowDefaults() { ShowValue(TrecNvx4DocOptionsParam_Lyric()); }

bool ShowFormEditOptions_Lyric(TrecNvx4FormInfo_EditOptions_Lyric& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditOptions_Lyric>(AInfo);
}

// ===========================================================================
// Special meters

TNvx4FormEditOptions_SpecialMeter::TNvx4FormEditOptions_SpecialMeter()
    : TNvx4FormEditNotationOptions(QStringLiteral("TNvx4FormEditOptions_SpecialMeter"), QStringLiteral("设置特殊拍子"),
                                   520, 200, QRect(8, 60, 504, 132))
{
    cbUCDVIs4thDotForMeter38 = AddCheckBox(QStringLiteral("cbUCDVIs4thDotForMeter38"),
                                           QStringLiteral("3/8拍以4分附点为单位进行组合"), QRect(12, 14, 380, 20));
    AddButtons(410, 10);
    PreviewOnClick(cbUCDVIs4thDotForMeter38);
}

// With a single flag there is no ReadValue here; the check box is read directly wherever the flag
// is needed.
void TNvx4FormEditOptions_SpecialMeter::SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_SpecialMeter& AInfo)
{
    TQkMyUtilsVCL::CheckBox_SetChecked(cbUCDVIs4thDotForMeter38, AInfo.Value.bUCDVIs4thDotForMeter38);
    UpdatePreview();
}

void TNvx4FormEditOptions_SpecialMeter::GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_SpecialMeter& AInfo) const
{
    // Only this flag is written, so anything else in AInfo keeps the value the caller gave it; the
    // other dialogs replace their whole group.
    AInfo.Value.bUCDVIs4thDotForMeter38 = cbUCDVIs4thDotForMeter38->isChecked();
}

void TNvx4FormEditOptions_SpecialMeter::PutGroupInto(TrecNvx4DocOptions& AOptions) const
{
    // Again just the one flag, on top of the current document's group; UpdatePreview puts the old
    // value back.
    AOptions.Param_SpecialMeter.bUCDVIs4thDotForMeter38 = cbUCDVIs4thDotForMeter38->isChecked();
}

void TNvx4FormEditOptions_SpecialMeter::DrawSample(QImage& AImage) const
{
    // The sample must be in 3/8, the only meter the flag's caption speaks of. Its two measures
    // divide the beats differently, so the grouping can be compared.
    HMI_DrawABCTextToImage_Fit(AImage, QStringLiteral("3/8 1_2_3_ | 2_3_4__5__ |"), QString(), nssNormal, false);
}

// The defaults are those a fresh form record is constructed with, shown through the same path as
// when the dialog is opened.
void TNvx4FormEditOptions_SpecialMeter::ShowDefaults()
{
    TrecNvx4FormInfo_EditOptions_SpecialMeter defaults;
    SetHMIFromInfo(defaults);
}

bool ShowFormEditOptions_SpecialMeter(TrecNvx4FormInfo_EditOptions_SpecialMeter& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditOptions_SpecialMeter>(AInfo);
}
