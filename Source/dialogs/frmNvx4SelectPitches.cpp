/*
 * Collects pitches into the list FInfo.NewPitches from mouse clicks and note keys. Both routes
 * build a pitch, settle its accidental and end in AddPitch, which appends to the list and redraws
 * the preview. A click gets its modifiers from FClickShift, which eventFilter has to record before
 * the click handler runs. The list itself is the result that GetInfoFromHMI hands back, and the
 * mode decides how it is drawn. In chord mode UpdatePreview can also remove entries from the list,
 * so it is more than a drawing step.
 */
#include "frmNvx4SelectPitches.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.NoteKeys.h"
#include "Nvx4.HMI.Common.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int PitchColumns = 7;
constexpr int PitchRows = 5;
// The grid must fit its group box: 8 + 7 * 34 = 246 of 262 across and 12 + 5 * 34 = 182 of 196
// down.
constexpr int ButtonSize = 34;
// The octave of each row of buttons, from the top.
constexpr int RowOctaves[PitchRows] = {2, 1, 0, -1, -2};

constexpr TShiftState ModifierMask = ssShift | ssAlt | ssCtrl;

// A button face: the digit with its octave dots above or below.
QIcon PitchIcon(int ADigit, int AOctave)
{
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 6, 28, 16), Qt::AlignCenter, QString::number(ADigit));
    painter.setBrush(Qt::black);
    // Dots stack outwards from the digit: octave 2 puts centres at y = 4 and 0, octave -2 at 24
    // and 28, and octave 0 draws none.
    for (int i = 0; i < std::abs(AOctave); ++i) {
        const int y = AOctave > 0 ? 4 - i * 4 : 24 + i * 4;
        painter.drawEllipse(QPointF(14, y), 1.5, 1.5);
    }
    return QIcon(pixmap);
}

} // namespace

TNvx4FormSelectPitches::TNvx4FormSelectPitches()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormSelectPitches"), QStringLiteral("选择音符"), 520, 290)
{
    QGroupBox* gbPitches = AddGroupBox(QStringLiteral("gbPitches"), QString(), QRect(12, 8, 262, 196));
    // The index runs row by row, and PitchButtonClicked decodes it the same way. Button 16 is
    // column 2 of row 2, so digit 3 in octave 0.
    for (int b = 0; b < PitchColumns * PitchRows; ++b) {
        QPushButton* button = AddButton(QStringLiteral("btnPitch%1").arg(b), QString(),
                                        QRect(8 + (b % PitchColumns) * ButtonSize, 12 + (b / PitchColumns) * ButtonSize,
                                              ButtonSize, ButtonSize),
                                        nullptr, gbPitches);
        button->setIcon(PitchIcon(b % PitchColumns + 1, RowOctaves[b / PitchColumns]));
        button->setIconSize(QSize(28, 28));
        // Without focus the buttons cannot take key presses such as Space away from the dialog.
        button->setFocusPolicy(Qt::NoFocus);
        // FClickShift is read through this when the click happens, not when the handler is
        // connected.
        QObject::connect(button, &QPushButton::clicked, this, [this, b] { PitchButtonClicked(b, FClickShift); });
    }
    rdgAccidental = AddRadioGroup(QStringLiteral("rdgAccidental"), QStringLiteral("升降记号"),
                                  {QStringLiteral("无"), QStringLiteral("升"), QStringLiteral("降"),
                                   QStringLiteral("还原")},
                                  4, QRect(12, 210, 262, 44));
    rdgAccidental->SetItemIndex(0);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(286, 14, 222, 240));
    AddButton(QStringLiteral("btnClear"), QStringLiteral("清除"), QRect(12, 260, 75, 25), [this] { ClearPitches(); });
    AddOKCancelRemove(QRect(352, 260, 75, 25), QRect(433, 260, 75, 25), nullptr);
}

void TNvx4FormSelectPitches::SetHMIFromInfo(const TrecNvx4FormInfo_SelectPitches& AInfo)
{
    FInfo = AInfo;
    static const QString captions[] = {QStringLiteral("选择音符"), QStringLiteral("设置前倚音"),
                                       QStringLiteral("设置后倚音"), QStringLiteral("设置和弦音")};
    // The captions must follow the order of the mode values. The minimum maps a mode above
    // spmChord to the chord caption.
    setWindowTitle(captions[std::min<int>(AInfo.Mode, spmChord)]);
    UpdatePreview();
}

void TNvx4FormSelectPitches::GetInfoFromHMI(TrecNvx4FormInfo_SelectPitches& AInfo) const
{
    AInfo.NewPitches = FInfo.NewPitches;
    // A chord with no picked pitches comes back as the main pitch alone, which is also what the
    // preview shows then. The other modes may return an empty list.
    if (FInfo.Mode == spmChord && AInfo.NewPitches.empty())
        AInfo.NewPitches = {FInfo.MainPitch};
}

void TNvx4FormSelectPitches::PitchButtonClicked(int AIndex, TShiftState AShift)
{
    TNvx4Accidental accidental = ssNone;
    // The mask drops state bits other than the three modifiers. Exactly Shift or exactly Ctrl
    // matches a case; Alt or a combination such as Shift+Ctrl falls to the default and gives a
    // pitch without accidental.
    switch (AShift & ModifierMask) {
    case ssShift: accidental = ssSharp; break;
    case ssCtrl: accidental = ssFlat; break;
    case 0:
        // The radio index is cast straight to the accidental, so the items must keep the order of
        // TNvx4Accidental. An unchecked group (-1) counts as item 0.
        accidental = static_cast<TNvx4Accidental>(std::max(rdgAccidental->GetItemIndex(), 0));
        // The choice serves one plain click. A click with a modifier does not get here, so the
        // choice stays for a later one.
        rdgAccidental->SetItemIndex(0);
        break;
    default: break;
    }
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(static_cast<TNvx4Digit>(AIndex % PitchColumns + 1),
                                   RowOctaves[AIndex / PitchColumns], accidental);
    AddPitch(pitch);
}

void TNvx4FormSelectPitches::ClearPitches()
{
    FInfo.NewPitches.clear();
    UpdatePreview();
}

void TNvx4FormSelectPitches::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Return and Escape go to the base form with Key intact. Other keys end with Key = 0,
    // including those that give no pitch.
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
        TNvx4HMIForm::FormKeyDown(Key, Shift);
        return;
    }
    if (Key == VK_BACK) {
        ClearPitches();
    } else {
        TrecNvx4Pitch pitch;
        GetPitchFromNoteKey(Key, 0, pitch);
        // A key that is no note leaves the pitch invalid and adds nothing. Unlike a plain button
        // click, a plain key neither reads nor resets the accidental group.
        if (pitch.IsValid()) {
            if ((Shift & ModifierMask) == ssShift)
                pitch.Accidental = ssSharp;
            else if ((Shift & ModifierMask) == ssCtrl)
                pitch.Accidental = ssFlat;
            AddPitch(pitch);
        }
    }
    Key = 0;
}

// The filter runs before the button handles the event, so FClickShift is already set when clicked
// is emitted. The release overwrites the value from the press: Shift let go before the mouse
// button gives no sharp.
bool TNvx4FormSelectPitches::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // A button's click carries no modifiers: they are taken from its press.
    if (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonRelease)
        FClickShift = ShiftStateFromQtModifiers(static_cast<QMouseEvent*>(AEvent)->modifiers());
    return TNvx4HMIForm::eventFilter(AWatched, AEvent);
}

void TNvx4FormSelectPitches::AddPitch(const TrecNvx4Pitch& APitch)
{
    FInfo.NewPitches.push_back(APitch);
    UpdatePreview();
}

void TNvx4FormSelectPitches::UpdatePreview()
{
    QImage& image = imgPreview->GetImage();
    image.fill(Qt::white);
    // This is a reference to the form's own list, so the chord branch below changes the result and
    // not a copy.
    TNvx4PitchArray& pitches = FInfo.NewPitches;
    const QString main = FInfo.MainPitch.ToABCText();
    switch (FInfo.Mode) {
    case spmNormal:
        if (!pitches.empty())
            HMI_DrawABCTextToImage_Fit(image, Pitches_ToABCText_WithAWCoef(pitches, 2.0f), QString(), nssNormal,
                                       false);
        break;
    case spmLeftGrace:
        HMI_DrawABCTextToImage_Fit(image, pitches.empty() ? main : Pitches_ToABCText_Grace(pitches) + main, QString(),
                                   nssNormal, false);
        break;
    case spmChord:
        // Unless the document options allow equal pitches, picking the same pitch twice in a chord
        // leaves one entry in the list.
        if (!pitches.empty() && !GetDocOptions().Param_Chord.bEnableSamePitch)
            Pitches_RemoveDuplicates(pitches);
        HMI_DrawABCTextToImage_Fit(image, pitches.empty() ? main : Pitches_ToABCText_Chord(pitches), QString(),
                                   nssNormal, false);
        break;
    case spmRightGrace:
        if (!pitches.empty()) {
            // Right grace notes are shown through a temporary symbol instead of ABC text. With an
            // empty list the image stays white.
            TrecNvx4SymbolAttachText record;
            record.InitializeToRightGrace(pitches, {});
            TNvx4SymbolAttachText symbol(&record);
            imgPreview->ShowSymbol(symbol, true);
        }
        break;
    }
    imgPreview->Changed();
}

bool ShowFormSelectPitches(TrecNvx4FormInfo_SelectPitches& AInfo)
{
    return HMI_ShowForm<TNvx4FormSelectPitches>(AInfo);
}
