/*
 * Runs the recogniser on an old text and lets the user accept or refuse the new one, with both
 * rendered as symbols. The two edit controls hold the working state: previews, recogniser and
 * result are read from them, and the caller's record changes only on acceptance.
 * ShowFormDetectABCText loads the form, corrects once and then shows it, so the dialog opens with
 * a result in place. The variant for an edit control wraps this and writes back just the new text.
 */
#include "frmNvx5DetectABCText.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Symbol.AttachText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const char16_t* const SampleTexts[] = {
    u"1=C 2/4",  u"1=bE 2/4 3/4",     u"2/4 3/4 4/4", u"1=#A 筒音作低音2", u"音域从低音3一直到高音5",
    u"转1=bB (前2=后3)", u"A调转bB调", u"升4",         u"高音降3",          u"D调",
    u"降B调",    u"每分钟120拍",
};

} // namespace

std::unique_ptr<TNvx4SymbolAttachText> DetectABCText_GetSymbol(const TrecNvx5FormInfo_DetectABCText& AInfo, bool bOld)
{
    TrecNvx4SymbolAttachText record;
    record.InitializeToNormalText(bOld ? AInfo.ABCText_Old : AInfo.ABCText_New, fuAttachText1, {});
    auto symbol = std::make_unique<TNvx4SymbolAttachText>(&record);
    // The symbol is updated before it is handed out, so the caller can show it straight away.
    symbol->Update(true);
    return symbol;
}

TNvx5FormDetectABCText::TNvx5FormDetectABCText()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormDetectABCText"), QStringLiteral("自动更正"), 640, 300)
{
    QGroupBox* gbOld = AddGroupBox(QStringLiteral("gbOld"), QString(), QRect(12, 8, 280, 214));
    AddLabel(QStringLiteral("lblOldText"), QStringLiteral("旧的ABC代码："), QRect(10, 10, 200, 18), gbOld);
    cbbOldText = AddComboBox(QStringLiteral("cbbOldText"), {}, QRect(10, 30, 260, 24), gbOld);
    cbbOldText->setEditable(true);
    // Keeps Enter from adding typed text to the samples.
    cbbOldText->setInsertPolicy(QComboBox::NoInsert);
    for (const char16_t* sample : SampleTexts)
        cbbOldText->addItem(QString::fromUtf16(sample));
    imgPreviewOld = AddPreviewImage(QStringLiteral("imgPreviewOld"), QRect(10, 64, 260, 140), gbOld);
    AddLabel(QStringLiteral("lblArrow"), QStringLiteral("======>"), QRect(298, 110, 50, 18));
    QGroupBox* gbNew = AddGroupBox(QStringLiteral("gbNew"), QString(), QRect(348, 8, 280, 214));
    ledNewText = AddLabeledEdit(QStringLiteral("ledNewText"), QStringLiteral("新的ABC代码："), QRect(10, 30, 260, 24),
                                gbNew);
    ledNewText->GetEditLabel()->setGeometry(10, 10, 200, 18);
    imgPreviewNew = AddPreviewImage(QStringLiteral("imgPreviewNew"), QRect(10, 64, 260, 140), gbNew);
    lblDetectResult = AddLabel(QStringLiteral("lblDetectResult"), QString(), QRect(348, 228, 200, 18));
    AddLabel(QStringLiteral("lblQuestion"), QStringLiteral("是否接受自动更正的结果？"), QRect(12, 232, 280, 18));
    AddButton(QStringLiteral("btnDetect"), QStringLiteral("自动更正(F1)"), QRect(12, 262, 100, 25),
              [this] { AutoCorrect(); });
    btnOK = AddButton(QStringLiteral("btnOK"), QStringLiteral("接 受"), QRect(472, 262, 75, 25), [this] { btnOKClick(); });
    btnCancel = AddButton(QStringLiteral("btnCancel"), QStringLiteral("不 接 受"), QRect(553, 262, 75, 25),
                          [this] { btnCancelClick(); });
    // Connected after the samples are filled in and all controls exist, because adding the first
    // item can change the current text, and UpdatePreview reads both edits and draws to an image.
    QObject::connect(cbbOldText, &QComboBox::currentTextChanged, this, [this] { UpdatePreview(true); });
}

void TNvx5FormDetectABCText::SetHMIFromInfo(const TrecNvx5FormInfo_DetectABCText& AInfo)
{
    // Kept in a member because no control shows it, while AutoCorrect needs it on each run.
    FbForExpression = AInfo.bForExpression;
    TQkMyUtilsVCL::ComboBox_SetText(cbbOldText, AInfo.ABCText_Old);
    TQkMyUtilsVCL::LabeledEdit_SetText(ledNewText, AInfo.ABCText_New);
    UpdatePreview(true);
    // No change signal of the new text is connected here, so its preview is redrawn explicitly
    // wherever the code sets that text.
    UpdatePreview(false);
}

void TNvx5FormDetectABCText::GetInfoFromHMI(TrecNvx5FormInfo_DetectABCText& AInfo) const
{
    AInfo.ABCText_Old = cbbOldText->currentText();
    AInfo.ABCText_New = ledNewText->text();
}

void TNvx5FormDetectABCText::AutoCorrect()
{
    const QString old = cbbOldText->currentText();
    // The recogniser starts from the old text each time, so running it again replaces whatever was
    // typed into the new one.
    const QString recognised = DetectABCText(old, FbForExpression);
    TQkMyUtilsVCL::LabeledEdit_SetText(ledNewText, recognised);
    lblDetectResult->setText(recognised != old ? QStringLiteral("更正之后") : QStringLiteral("没有变化"));
    UpdatePreview(false);
}

void TNvx5FormDetectABCText::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // F1 counts only without Shift, Alt or Ctrl; other combinations go on to the base class.
    if (Key == VK_F1 && (Shift & (ssShift | ssAlt | ssCtrl)) == 0) {
        AutoCorrect();
        return;
    }
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

void TNvx5FormDetectABCText::UpdatePreview(bool bOld)
{
    TrecNvx5FormInfo_DetectABCText info;
    // The texts come from the controls, not from the record that was loaded, so the preview
    // follows what is being typed.
    GetInfoFromHMI(info);
    const auto symbol = DetectABCText_GetSymbol(info, bOld);
    if (symbol)
        (bOld ? imgPreviewOld : imgPreviewNew)->ShowSymbol(*symbol);
}

bool ShowFormDetectABCText(TrecNvx5FormInfo_DetectABCText& AInfo)
{
    TNvx5FormDetectABCText form;
    form.SetHMIFromInfo(AInfo);
    // Must follow SetHMIFromInfo, which supplies the old text and the mode; it then overwrites the
    // new text just loaded from AInfo.
    form.AutoCorrect();
    if (form.ShowModal() != mrOk)
        return false;
    form.GetInfoFromHMI(AInfo);
    return true;
}

bool ShowFormDetectABCText_ForEdit(TQkButtonedEdit* AEdit)
{
    TrecNvx5FormInfo_DetectABCText info;
    info.SetToDefault();
    info.ABCText_Old = AEdit->text();
    // On refusal the edit has not been touched, since until here only its text was read.
    if (!ShowFormDetectABCText(info))
        return false;
    TQkMyUtilsVCL::ButtonedEdit_SetText(AEdit, info.ABCText_New);
    return true;
}
