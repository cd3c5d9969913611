/*
 * Builds the controls that place and transform an attached mark, turns their texts into a
 * transform record and back, and repaints the preview from them. Control events lead to
 * UpdatePreview, which reads the controls through the base class's scratch record and leaves the
 * drawing of the mark to the derived class's DrawMark. SetTransform remembers the rotation it was
 * given together with the text shown for it, and GetTransform compares against that text to decide
 * whether the stored rotation still holds.
 */
#include "Nvx4.HMI.AttachPlacementForm.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

// ===========================================================================
// TQkModifierButton

void TQkModifierButton::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // Stored before the base call, because QToolButton emits clicked from inside its release
    // handler and the connected slot reads GetClickModifiers at once.
    FModifiers = AEvent->modifiers();
    QToolButton::mouseReleaseEvent(AEvent);
}

void TQkModifierButton::keyPressEvent(QKeyEvent* AEvent)
{
    // Space clicks a Qt button when the key is released, so the slot sees the modifiers held when
    // the key went down; the release is not handled here.
    FModifiers = AEvent->modifiers();
    QToolButton::keyPressEvent(AEvent);
}

// ===========================================================================
// TNvx4HMIAttachPlacementForm

namespace {

constexpr int FormWidth = 660;
constexpr int FormHeight = 470;
// The preview's place; the direction buttons stand round it.
const QRect PreviewRect(356, 36, 270, 250);

// The entries of the rotation menu in degrees; the position in this array is the index handed to
// RotationMenuClick.
constexpr float RotationAngles[] = {-270, -180, -90, -75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75, 90, 180, 270};

// The arrows of the edits: step, minimum, maximum, decimals.
using TStepRule = TNvx4HMIAttachmentsForm::TrecStepRule;
// Two decimals are needed to show the step: one click takes 0.10 to 0.15.
constexpr TStepRule OffsetStep{0.05f, -9999.9f, 9999.9f, 2};
// The minimum of 0.1 keeps the arrows from reaching zero, which GetTransform would read back as 1.
constexpr TStepRule ScaleStep{0.05f, 0.1f, 9999.9f, 2};
// Five degrees a click, written without decimals as SetTransform shows the angle.
constexpr TStepRule RotateStep{5, -9999.9f, 9999.9f, 0};

// The keys of a highlighted mark, at the end of both editors' help.
const char16_t* const ShortcutHelpLines[] = {
    u"(1) 上下左右方向键移动位置，加按Shift粗调.",
    u"(2) Ctrl+左右方向键调整横向线条符号的长短. 加按Shift粗调.",
    u"(3) Ctrl+上下方向键调整竖向线条符号的长短. 加按Shift粗调.",
    u"(4) Alt+上下方向键调整大小. 加按Shift粗调.",
    u"(5) Alt+左右方向键旋转. 加按Shift粗调.",
};

} // namespace

// The rotation menu is created here with the form as its parent, so Qt deletes it with the form,
// and it exists before AddTransformControls names and fills it.
TNvx4HMIAttachPlacementForm::TNvx4HMIAttachPlacementForm(const QString& AFormClass, const QString& ACaption,
                                                         TNvx4SectionAttachmentsItemType AKind,
                                                         const std::array<QString, 3>& ACaptions,
                                                         const QStringList& AHelpLines, bool bRedrawOnTypedPlacement)
    : TNvx4HMIAttachmentsForm(AFormClass, ACaption, FormWidth, FormHeight, AKind, ACaptions), FHelpLines(AHelpLines + HMI_LinesOf(ShortcutHelpLines)),
      FRotationMenu(new QMenu(this))
{
    AddTransformControls(bRedrawOnTypedPlacement);
    AddPreviewControls();
    AddButton(QStringLiteral("btnHelp"), QStringLiteral("帮助"), QRect(12, FormHeight - 37, 75, 25),
              [this] { ShowHelp(); });
    // With a width of 660 the three buttons start at 411, 492 and 573: each is 75 wide with a gap
    // of 6, and the last ends 12 pixels before the right edge.
    const QRect remove(FormWidth - 249, FormHeight - 37, 75, 25);
    AddOKCancelRemove(QRect(FormWidth - 168, FormHeight - 37, 75, 25), QRect(FormWidth - 87, FormHeight - 37, 75, 25),
                      &remove);
}

void TNvx4HMIAttachPlacementForm::AddTransformControls(bool bRedrawOnTypedPlacement)
{
    // The left column below the kind's own controls (which take y 8 to 150).
    constexpr int Top = 160;
    AddOffsetEdits(QRect(80, Top, 70, 22), QRect(80, Top + 30, 70, 22));
    ledScaleX = AddLabeledEdit(QStringLiteral("ledScaleX"), QStringLiteral("比例X："), QRect(240, Top, 60, 22));
    ledScaleY = AddLabeledEdit(QStringLiteral("ledScaleY"), QStringLiteral("比例Y："), QRect(240, Top + 30, 60, 22));
    ledRotateAngle =
        AddLabeledEdit(QStringLiteral("ledRotateAngle"), QStringLiteral("旋转角度："), QRect(80, Top + 60, 70, 22));
    struct TArrow {
        const char* Name;
        TQkLabeledEdit* Edit;
        TStepRule Rule;
        QRect Geometry;
    };
    // The table copies the edit pointers, so all five edits must have been created by now.
    const TArrow arrows[] = {
        {"UpDownOffsetX", ledOffsetCoefX, OffsetStep, QRect(152, Top, 16, 22)},
        {"UpDownOffsetY", ledOffsetCoefY, OffsetStep, QRect(152, Top + 30, 16, 22)},
        {"UpDownScaleX", ledScaleX, ScaleStep, QRect(302, Top, 16, 22)},
        {"UpDownScaleY", ledScaleY, ScaleStep, QRect(302, Top + 30, 16, 22)},
        {"UpDownRotateAngle", ledRotateAngle, RotateStep, QRect(152, Top + 60, 16, 22)},
    };
    // The false skips the form's check before a step. Redrawing stays on by default, as StepEdit
    // changes the text with change events detached and the textChanged connections below would not
    // see it.
    for (const TArrow& a : arrows)
        AddStepArrows(QString::fromLatin1(a.Name), a.Edit, a.Geometry, a.Rule, false);
    QPushButton* rotate =
        AddButton(QStringLiteral("btnRotateMenu"), QStringLiteral("…"), QRect(172, Top + 60, 24, 22), {});
    FRotationMenu->setObjectName(QStringLiteral("PopupMenu_Rotate"));
    // Each action captures its index by value, so the angle comes from the table and not from the
    // action's text.
    for (int i = 0; i < static_cast<int>(std::size(RotationAngles)); ++i)
        FRotationMenu->addAction(QString::number(RotationAngles[i], 'f', 0), this, [this, i] { RotationMenuClick(i); });
    QObject::connect(rotate, &QPushButton::clicked, this,
                     [this, rotate] { FRotationMenu->popup(rotate->mapToGlobal(QPoint(0, rotate->height()))); });
    cbItalic = AddCheckBox(QStringLiteral("cbItalic"), QStringLiteral("倾斜"), QRect(210, Top + 60, 50, 22));
    cbMirror = AddCheckBox(QStringLiteral("cbMirror"), QStringLiteral("镜像"), QRect(262, Top + 60, 50, 22));
    AddOcupyGroup(QRect(12, Top + 92, 306, 50));
    AddLabel(QStringLiteral("lblColor"), QStringLiteral("颜色："), QRect(12, Top + 152, 40, 22));
    AddColorBox(QRect(56, Top + 152, 150, 22));

    // The angle edit is in the list whatever the flag says, because RotationMenuClick only sets
    // the text and counts on this connection for the redraw.
    std::vector<TQkLabeledEdit*> redrawing{ledRotateAngle};
    if (bRedrawOnTypedPlacement)
        redrawing.insert(redrawing.end(), {ledOffsetCoefX, ledOffsetCoefY, ledScaleX, ledScaleY});
    for (TQkLabeledEdit* edit : redrawing)
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    // Qt emits clicked for clicks and not for setChecked, so setting a box in code does not redraw
    // through this connection.
    for (QCheckBox* box : {cbItalic, cbMirror})
        QObject::connect(box, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
    QObject::connect(ColorBox, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
}

void TNvx4HMIAttachPlacementForm::AddPreviewControls()
{
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), PreviewRect);
    struct TDirection {
        const char* Name;
        Qt::ArrowType Arrow;
        QRect Geometry;
        bool bHorz;
        // 1 raises the offset and -1 lowers it; y grows downwards, so the Down button has 1.
        float Sign;
    };
    const QRect& p = PreviewRect;
    // QRect's right() and bottom() are the last pixels inside, here 625 and 285, so + 3 leaves a
    // gap of two pixels. On the other two sides - 26 leaves the same gap for a button of 24.
    const TDirection directions[] = {
        {"sbtnPreview_Up", Qt::UpArrow, QRect(p.center().x() - 12, p.top() - 26, 24, 24), false, -1},
        {"sbtnPreview_Down", Qt::DownArrow, QRect(p.center().x() - 12, p.bottom() + 3, 24, 24), false, 1},
        {"sbtnPreview_Left", Qt::LeftArrow, QRect(p.left() - 26, p.center().y() - 12, 24, 24), true, -1},
        {"sbtnPreview_Right", Qt::RightArrow, QRect(p.right() + 3, p.center().y() - 12, 24, 24), true, 1},
    };
    for (const TDirection& d : directions) {
        auto* button = new TQkModifierButton(this);
        button->setObjectName(QString::fromLatin1(d.Name));
        button->setArrowType(d.Arrow);
        button->setGeometry(d.Geometry);
        // The direction is captured by value, since the table is local and the buttons go on
        // firing after this method has returned.
        QObject::connect(button, &QToolButton::clicked, this, [this, button, d] {
            StepDirection(button, d.bHorz ? ledOffsetCoefX : ledOffsetCoefY, d.Sign);
        });
    }
    AddLabel(QStringLiteral("lblFineStep"), QStringLiteral("按下Shift点击为细调"),
             QRect(p.left(), p.bottom() + 30, 150, 20));
    cbZoom = AddCheckBox(QStringLiteral("cbZoom"), QStringLiteral("放大"), QRect(p.left(), p.bottom() + 52, 60, 22));
    cbAuxLines =
        AddCheckBox(QStringLiteral("cbAuxLines"), QStringLiteral("辅助线"), QRect(p.left() + 64, p.bottom() + 52, 70, 22));
    cbZoom->setChecked(true);
    cbAuxLines->setChecked(true);
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(p.right() - 74, p.bottom() + 52, 75, 25),
              [this] { UpdatePreview(); });
    for (QCheckBox* box : {cbZoom, cbAuxLines})
        QObject::connect(box, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
}

void TNvx4HMIAttachPlacementForm::StepDirection(TQkModifierButton* AButton, TQkLabeledEdit* AEdit, float ASign)
{
    // An exact comparison, so Shift together with Ctrl counts as a coarse step. From 1.00 a fine
    // click on a raising button gives 1.10, a coarse one 1.50.
    const bool bFine = AButton->GetClickModifiers() == Qt::ShiftModifier;
    StepEdit(AEdit, ASign > 0, {bFine ? 0.1f : 0.5f, OffsetStep.Min, OffsetStep.Max, OffsetStep.Decimals});
    // StepEdit detaches the change events, so the redraw has to be asked for here even where
    // typing would cause it.
    UpdatePreview();
}

void TNvx4HMIAttachPlacementForm::RotationMenuClick(int AIndex)
{
    // The edit's change event redraws the preview.
    ledRotateAngle->setText(QString::number(RotationAngles[AIndex], 'f', 0));
}

bool TNvx4HMIAttachPlacementForm::CheckTransformNumbers(bool bShowMessage)
{
    // The angle edit is not in the list: a text there that is no number passes the check and
    // GetTransform reads it as 0.
    return CheckNumbers(bShowMessage, {ledOffsetCoefX, ledOffsetCoefY, ledScaleX, ledScaleY});
}

void TNvx4HMIAttachPlacementForm::SetTransform(const TrecNvx4SymbolTransform2& ATransform)
{
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledScaleX, ATransform.Sx, 2);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledScaleY, ATransform.Sy, 2);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledRotateAngle, ATransform.Rotate.ToAngle(), 0);
    // Taken after the edit is filled, because the text to compare with is the formatted one. A
    // stored angle of 30.4 shown as 30 thus comes back as 30.4 while the text stays 30.
    FShownRotate = ATransform.Rotate;
    FShownRotateText = ledRotateAngle->text();
    TQkMyUtilsVCL::CheckBox_SetChecked(cbItalic, ATransform.bItalic);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbMirror, ATransform.bMirror);
}

TrecNvx4SymbolTransform2 TNvx4HMIAttachPlacementForm::GetTransform() const
{
    // The minimum of ScaleStep binds the arrows; a typed number is taken as it stands, apart from
    // zero.
    const auto scale = [](const TQkLabeledEdit* AEdit) {
        const float value = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(AEdit, 1.0f);
        return value == 0 ? 1.0f : value;
    };
    TrecNvx4SymbolTransform2 result;
    // Mirror comes before italic in this call. Both are bool, so the compiler would not notice
    // them swapped.
    result.Initialize(scale(ledScaleX), scale(ledScaleY), cbMirror->isChecked(), cbItalic->isChecked(), rtAny,
                      TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledRotateAngle, 0));
    // An angle left as it was shown keeps the stored rotation, whose angle
    // the edit shows rounded and whose type may be a right angle's.
    if (ledRotateAngle->text() == FShownRotateText)
        result.Rotate = FShownRotate;
    return result;
}

void TNvx4HMIAttachPlacementForm::UpdatePreview()
{
    QImage& image = imgPreview->GetImage();
    image.fill(Qt::white);
    const TrecNvx4FormInfo_EditAttachments info = GetPreviewInfo();
    std::vector<TNvx4Symbol*> neighbours;
    TNvx4Symbol* anchor = GetAnchorSymbol(neighbours);
    const float scale = cbZoom->isChecked() ? 2.0f : 1.0f;
    const bool bAuxLines = cbAuxLines->isChecked();
    {
        // Without the guides, or without an anchor, the mark stands alone in the centre.
        QPainter painter(&image);
        DrawMark(painter, info, anchor && bAuxLines, scale, bAuxLines, neighbours, anchor,
                 QPoint(image.width() / 2, image.height() / 2));
    }
    // The painter's scope has ended, so the drawing on the image is finished before the control is
    // told of the change.
    imgPreview->Changed();
}

void TNvx4HMIAttachPlacementForm::ShowHelp() const
{
    GetDialogProvider().ShowMessage(FHelpLines.join(QStringLiteral("\r\n")), QStringLiteral("帮助"));
}
