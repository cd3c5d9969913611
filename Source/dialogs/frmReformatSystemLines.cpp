/*
 * Moves a multi-part layout record into the controls and back, and draws the brace that the
 * current choices give. SetHMIFromInfo fills the controls and GetInfoFromHMI rebuilds the record
 * from them. The picture depends on the brace style and the extra-line box alone and is redrawn
 * when either changes. Check runs before the base check so that a part count still being typed is
 * taken into the spin box first.
 */
#include "frmReformatSystemLines.h"

#include "MyUtils.VCL.h"
#include "MyUtils.Windows.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.AttachBrace.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr float PreviewBracketLength = 20.0f;
constexpr float PreviewExtraLineLength = 8.0f;
// Number of rows in cbbBraceStyle. A row index is cast straight to TNvx4AttachBraceStyle, so row k
// stands for style value k; a new style needs its row at the matching place and this count raised.
constexpr int BraceStyleItemCount = 4;

const QStringList& DefaultPartNames()
{
    // Built on the first call and kept for the life of the program, which is why a reference can
    // be returned.
    static const QStringList names{QStringLiteral("男高"), QStringLiteral("男低"), QStringLiteral("女高"),
                                   QStringLiteral("女低")};
    return names;
}

} // namespace

TFormReformatSystemLines::TFormReformatSystemLines()
    : TNvx4HMIForm(QStringLiteral("TFormReformatSystemLines"), QStringLiteral("多声部"), 400, 300)
{
    lblInfo = AddLabel(QStringLiteral("lblInfo"), QString(), QRect(12, 8, 180, 36));
    AddLabel(QStringLiteral("lblPartsCount"), QStringLiteral("声部数量："), QRect(12, 54, 70, 22));
    sedPartsCount = AddSpinEdit(QStringLiteral("sedPartsCount"), 2, 32, QRect(86, 54, 60, 22));
    chkWithPartNames = AddCheckBox(QStringLiteral("chkWithPartNames"), QStringLiteral("声部名称"), QRect(12, 86, 100, 22));
    memPartNames = new QPlainTextEdit(this);
    memPartNames->setObjectName(QStringLiteral("memPartNames"));
    memPartNames->setGeometry(12, 112, 180, 130);
    // Replaces the memo text alone: the part count and the part-name box stay as they are, so four
    // names appear even for, say, two parts.
    AddButton(QStringLiteral("btnDefaultNames"), QStringLiteral("恢复默认"), QRect(117, 84, 75, 25),
              [this] { memPartNames->setPlainText(DefaultPartNames().join(u'\n')); });
    AddLabel(QStringLiteral("lblBraceStyle"), QStringLiteral("连谱号类型："), QRect(210, 8, 80, 22));
    cbbBraceStyle = AddComboBox(QStringLiteral("cbbBraceStyle"),
                                {QStringLiteral("直括号"), QStringLiteral("花括号"), QStringLiteral("花括号2"),
                                 QStringLiteral("花括号3")},
                                QRect(292, 8, 96, 22));
    chkWithExtraLine = AddCheckBox(QStringLiteral("chkWithExtraLine"), QStringLiteral("出头线"), QRect(210, 38, 90, 22));
    chkWithSolidLine =
        AddCheckBox(QStringLiteral("chkWithSolidLine"), QStringLiteral("贯通小节线"), QRect(300, 38, 90, 22));
    imgBrace = AddPreviewImage(QStringLiteral("imgBrace"), QRect(210, 68, 178, 174));
    AddOKCancelRemove(QRect(232, 262, 75, 25), QRect(313, 262, 75, 25), nullptr);
    // Connected last because UpdateBracePreview draws into imgBrace, which must exist by then. The
    // solid-line box has no connection since the picture does not show barlines.
    QObject::connect(cbbBraceStyle, &QComboBox::currentIndexChanged, this, [this] { UpdateBracePreview(); });
    QObject::connect(chkWithExtraLine, &QCheckBox::toggled, this, [this] { UpdateBracePreview(); });
}

void TFormReformatSystemLines::SetHMIFromInfo(const TrecFormInfo_ReformatSystemLines& AInfo)
{
    // Kept as a number because lblInfo holds it as text inside a sentence; GetInfoFromHMI hands it
    // back from here.
    FNonEmptyParagraphCount = AInfo.NonEmptyParagraphCountOfSelection;
    lblInfo->setText(QStringLiteral("(目前选区内共有\n%1个非空段落)").arg(AInfo.NonEmptyParagraphCountOfSelection));
    sedPartsCount->setValue(AInfo.Value.PartsCount);
    chkWithPartNames->setChecked(AInfo.Value.bWithPartNames);
    QStringList names;
    AInfo.Value.SetStringsFromPartNames(&names);
    memPartNames->setPlainText(names.join(u'\n'));
    // A value of 4 or more has no row, so row 0 is selected; GetInfoFromHMI then returns 0, not
    // the value that came in.
    const int style = AInfo.Value.BraceStyle < BraceStyleItemCount ? AInfo.Value.BraceStyle : 0;
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbBraceStyle, style);
    chkWithExtraLine->setChecked(AInfo.Value.bWithExtraLine);
    chkWithSolidLine->setChecked(AInfo.Value.bWithSolidLine);
    // Needed even with the connections: a control set to the value it already has sends no signal,
    // so a record with style 0 and no extra line could leave the picture undrawn.
    UpdateBracePreview();
}

bool TFormReformatSystemLines::Check(bool bShowMessage)
{
    HMI_SpinEdit_TakeTypedValue(*sedPartsCount);
    return TNvx4HMIForm::Check(bShowMessage);
}

void TFormReformatSystemLines::GetInfoFromHMI(TrecFormInfo_ReformatSystemLines& AInfo) const
{
    AInfo.NonEmptyParagraphCountOfSelection = FNonEmptyParagraphCount;
    AInfo.Value.PartsCount = sedPartsCount->value();
    AInfo.Value.bWithPartNames = chkWithPartNames->isChecked();
    const QStringList names = TextLines_Split(memPartNames->toPlainText());
    // The names are stored whether or not the part-name box is ticked, so unticking it does not
    // discard them.
    AInfo.Value.SetPartNamesFromStrings(&names);
    // currentIndex is -1 when no row is selected; that becomes style 0.
    AInfo.Value.BraceStyle = static_cast<TNvx4AttachBraceStyle>(std::max(0, cbbBraceStyle->currentIndex()));
    AInfo.Value.bWithExtraLine = chkWithExtraLine->isChecked();
    AInfo.Value.bWithSolidLine = chkWithSolidLine->isChecked();
}

void TFormReformatSystemLines::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Other bits in Shift are masked out, so they cannot spoil the comparisons with 0 and ssCtrl
    // below.
    const TShiftState modifiers = Shift & (ssShift | ssAlt | ssCtrl);
    if (Key == VK_RETURN) {
        // Enter inside the memo is a new part name; Ctrl+Enter confirms from anywhere.
        if ((modifiers == 0 && focusWidget() != memPartNames) || modifiers == ssCtrl) {
            Key = 0;
            btnOKClick();
        }
        // An Enter that did not confirm ends here as well, for example plain Enter in the memo or
        // Shift+Enter, and does not reach the base handler.
        return;
    }
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

void TFormReformatSystemLines::UpdateBracePreview()
{
    TrecNvx4SymbolAttachBrace rec;
    // An extra line of length 0 stands for none, so the box chooses between 8 and 0.
    rec.Initialize(PreviewBracketLength, static_cast<TNvx4AttachBraceStyle>(std::max(0, cbbBraceStyle->currentIndex())),
                   abdRight, chkWithExtraLine->isChecked() ? PreviewExtraLineLength : 0.0f);
    // The symbol is given a pointer to rec; rec is declared first and so outlives it.
    TNvx4SymbolAttachBrace symbol(&rec);
    symbol.Update(false);
    symbol.SetColor(HMIColor_Symbol);
    HMI_DrawSymbolToImage(imgBrace->GetImage(), &symbol, false, 0.9f, false);
    imgBrace->Changed();
}

bool ShowFormReformatSystemLines(TrecFormInfo_ReformatSystemLines& AInfo)
{
    return HMI_ShowForm<TFormReformatSystemLines>(AInfo);
}
