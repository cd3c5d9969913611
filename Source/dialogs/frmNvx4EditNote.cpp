/*
 * Edits one note as score text, with the text in lblABCText as the only state that is returned.
 * SetHMIFromInfo parses that text to fill the controls. From then on a change in a control runs
 * RewriteText, which parses the label again, puts the note described by the controls in place of
 * the old pitch and duration, and refreshes the enabled states and the picture. Text that does not
 * parse stays as it is.
 */
#include "frmNvx4EditNote.h"

#include "MyUtils.VCL.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.Basic.DisplayNames.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.HMI.Common.h"

#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {

// The position of "X" in DigitItems. Items 0 to 7 stand at the index equal to their digit, so an
// item added before "X" would break both this constant and the casts to TNvx4Digit.
constexpr int DrumDigitIndex = 8;

const QStringList& DigitItems()
{
    static const QStringList items{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                   QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("X")};
    return items;
}

// Gives -1, which is no selection in a combo box, for a pitch that is neither a drum nor a digit
// up to 7.
int DigitIndexOf(const TrecNvx4Pitch& APitch)
{
    if (APitch.IsDrum())
        return DrumDigitIndex;
    return APitch.Digit <= Digit7 ? APitch.Digit : -1;
}

} // namespace

TNvx4FormEditNote::TNvx4FormEditNote()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditNote"), QStringLiteral("编辑音符"), 430, 280)
{
    AddLabel(QStringLiteral("lblABC"), QStringLiteral("ABC代码："), QRect(12, 12, 64, 16));
    lblABCText = AddLabel(QStringLiteral("lblABCText"), QString(), QRect(78, 12, 340, 16));
    gbPitch = AddGroupBox(QStringLiteral("gbPitch"), QString(), QRect(12, 36, 236, 196));
    // The controls stay disabled until SetHMIFromInfo has parsed a regular note.
    gbPitch->setEnabled(false);
    // Adds the caption of a row and returns the place for its control. Rows are 30 apart from 12,
    // so row 3 lies at 102. Row 4, at 132, is taken by ledDrumChar, which is placed by hand.
    const auto row = [this](const QString& AName, const QString& ACaption, int ARow) {
        AddLabel(AName, ACaption, QRect(8, 12 + ARow * 30, 84, 20), gbPitch);
        return QRect(94, 12 + ARow * 30, 132, 22);
    };
    cbbDigit = AddComboBox(QStringLiteral("cbbDigit"), DigitItems(),
                           row(QStringLiteral("lblDigit"), QStringLiteral("唱名："), 0), gbPitch);
    cbbAccidental = AddComboBox(QStringLiteral("cbbAccidental"),
                                {QStringLiteral("无"), QStringLiteral("升号#"), QStringLiteral("降号b"),
                                 QStringLiteral("还原")},
                                row(QStringLiteral("lblAccidental"), QStringLiteral("变音记号："), 1), gbPitch);
    sedOctave = AddSpinEdit(QStringLiteral("sedOctave"), -3, 3,
                            row(QStringLiteral("lblOctave"), QStringLiteral("8度："), 2), gbPitch);
    cbbDuration = AddComboBox(QStringLiteral("cbbDuration"), Duration_DisplayNames(),
                              row(QStringLiteral("lblDuration"), QStringLiteral("时值："), 3), gbPitch);
    cbbDuration->setCurrentIndex(sd4th);
    ledDrumChar = AddLabeledEdit(QStringLiteral("ledDrumChar"), QStringLiteral("锣鼓经字符："),
                                 QRect(94, 132, 132, 22), gbPitch);
    cbbFont = AddComboBox(QStringLiteral("cbbFont"), {QStringLiteral("外部字体"), QStringLiteral("内部字体")},
                          row(QStringLiteral("lblFont"), QStringLiteral("锣鼓经字体："), 5), gbPitch);
    cbbFont->setCurrentIndex(0);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(258, 42, 160, 190));
    const QRect remove(344, 244, 75, 25);
    AddOKCancelRemove(QRect(176, 244, 75, 25), QRect(258, 244, 75, 25), &remove);
    btnRemove->hide();

    // One handler serves all the controls, because each rewrite builds the whole pitch and
    // duration anew and does not patch the part that changed.
    for (QComboBox* combo : {cbbDigit, cbbAccidental, cbbDuration, cbbFont})
        QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this] { RewriteText(); });
    QObject::connect(sedOctave, &QSpinBox::valueChanged, this, [this] { RewriteText(); });
    QObject::connect(ledDrumChar, &QLineEdit::textChanged, this, [this] { RewriteText(); });
}

void TNvx4FormEditNote::SetHMIFromInfo(const TrecNvx4FormInfo_EditNote& AInfo)
{
    SetCaptionByEditType({QStringLiteral("插入音符"), QStringLiteral("修改音符"), QStringLiteral("删除音符")});
    // The label is filled before the controls, since it is the text that RewriteText parses and
    // GetInfoFromHMI returns.
    lblABCText->setText(AInfo.Value.ABCText);
    TrecNvx4SymbolNote note;
    if (ABC_TextToSymbolNote(AInfo.Value.ABCText, note)) {
        gbPitch->setEnabled(note.IsRegular());
        const TrecNvx4Pitch& pitch = note.GetMainNotePitch();
        TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbDigit, DigitIndexOf(pitch));
        TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbAccidental, pitch.Accidental);
        TQkMyUtilsVCL::SpinEdit_SetValue(sedOctave, pitch.Octave);
        TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbDuration, note.GetDuration());
        if (pitch.IsCharDrum()) {
            TQkMyUtilsVCL::LabeledEdit_SetText(ledDrumChar, pitch.DrumPitch.ToEditText());
            // Item 1 is the internal font, matching the test for index 1 in GetPureNoteFromHMI.
            TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbFont, pitch.DrumPitch.bUseCoreFont ? 1 : 0);
        } else {
            TQkMyUtilsVCL::LabeledEdit_SetText(ledDrumChar, QString());
        }
    }
    UpdatePreview();
    UpdateEnabled();
}

void TNvx4FormEditNote::GetInfoFromHMI(TrecNvx4FormInfo_EditNote& AInfo) const
{
    AInfo.EditType = FEditType;
    // The text is returned and not the controls, so a note that the controls cannot describe comes
    // back unchanged.
    AInfo.Value.ABCText = lblABCText->text();
}

TrecNvx4MusicPureNote TNvx4FormEditNote::GetPureNoteFromHMI() const
{
    TrecNvx4MusicPureNote note;
    // A combo box without a selection has index -1, which is raised to 0 so that the cast yields
    // the first item. The digit and the accidental below are treated alike.
    const auto duration = static_cast<TNvx4Duration>(std::max(cbbDuration->currentIndex(), 0));
    if (cbbDigit->currentIndex() == DrumDigitIndex) {
        // The typed characters are unescaped before they are counted, so an escape is not cut in
        // the middle by the MaxChars limit. With no characters the note becomes the cross drum
        // note, whatever font is selected.
        const QString chars = ABC_UnescapeText(ledDrumChar->text());
        if (chars.isEmpty())
            note.Initialize_ToDrumNote(TrecNvx4DrumPitch::CrossChar(), false, duration);
        else
            note.Initialize_ToDrumNote(chars.left(TrecNvx4DrumPitch::MaxChars), cbbFont->currentIndex() == 1,
                                       duration);
        return note;
    }
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(static_cast<TNvx4Digit>(std::max(cbbDigit->currentIndex(), 0)), sedOctave->value(),
                                   static_cast<TNvx4Accidental>(std::max(cbbAccidental->currentIndex(), 0)));
    note.Initialize(pitch, duration);
    return note;
}

// Works on the text as last rewritten, so the ranges are found afresh at each change and stay
// right when the new pitch or duration is longer or shorter than the old one.
void TNvx4FormEditNote::RewriteText()
{
    const QString text = lblABCText->text();
    TrecNvx4ABCParseInfo_Note parsed;
    int32_t end = -1;
    if (!ABC_Parse_Note(text, TQkRange::Create(0, static_cast<int32_t>(text.size())), parsed, end))
        return;
    const int32_t start = parsed.Pitches.Header.ABCTextRange.StartIndex;
    // Without a written duration the part to replace ends with the pitch itself.
    const int32_t last = parsed.Duration.Header.IsValid() ? parsed.Duration.Header.ABCTextRange.GetEndIndex()
                                                          : parsed.Pitches.Header.ABCTextRange.GetEndIndex();
    // The end index is inclusive. With a pitch starting at 2 and a duration ending at 4, left(2)
    // keeps characters 0 and 1, and mid(5) keeps the rest from character 5 on.
    lblABCText->setText(text.left(start) + GetPureNoteFromHMI().ToABCText(false) + text.mid(last + 1));
    UpdateEnabled();
    UpdatePreview();
}

void TNvx4FormEditNote::UpdateEnabled()
{
    const bool bDrum = cbbDigit->currentIndex() == DrumDigitIndex;
    // The controls are found by the names given in the constructor and the result is used at once,
    // so a control renamed there must be renamed here too.
    for (const char* name : {"ledDrumChar", "cbbFont", "lblFont"})
        gbPitch->findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(bDrum);
    for (const char* name : {"cbbAccidental", "lblAccidental", "sedOctave", "lblOctave"})
        gbPitch->findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(!bDrum);
}

void TNvx4FormEditNote::UpdatePreview()
{
    HMI_DrawABCTextToImage(imgPreview->GetImage(), lblABCText->text(), QString(), 2.0f, false, nssNormal, false);
    imgPreview->Changed();
}

bool ShowFormEditNote(TrecNvx4FormInfo_EditNote& AInfo) { return HMI_ShowSymbolEditor<TNvx4FormEditNote>(AInfo); }
