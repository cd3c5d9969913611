// The special volta, special arc, hairpin and common-mark editors.

#include "frmNvx4EditAttachArc.h"
#include "frmNvx4EditAttachDynamic.h"
#include "frmNvx4EditAttachFangZi.h"
#include "frmNvx4EditAttachOften.h"

#include "DialogTestSupport.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.MusicFont.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace {

using AttachLineEditorsTest = TDialogTest;

// Every editor opened on a record and confirmed unchanged answers it field
// for field; Esc after edits leaves it as it was.
TEST_F(AttachLineEditorsTest, ARecordOpenedAndConfirmedComesBackUnchanged)
{
    // Form is the dialog name the runner step waits for, Show opens that dialog, and EditToChange
    // names the box the Esc pass types into, so it must be a TQkLabeledEdit in that dialog.
    struct TCase {
        const char* Form;
        bool (*Show)(TrecNvx4FormInfo_EditAttachments&);
        TrecNvx4FormInfo_EditAttachments Info;
        const char* EditToChange;
    };
    std::vector<TCase> cases(4);
    cases[0] = {"TNvx4FormEditAttachFangZi", ShowFormEditAttachFangZi, {}, "ledLength"};
    // Defaults come first and the single fields after them, since whatever a default call sets
    // would replace values written earlier. The values differ from plain defaults so that an
    // editor that resets a field instead of reading it shows up in the comparison.
    cases[0].Info.SetToDefaultForAddFangZi();
    cases[0].Info.Value.FangZi.SetToDefault(afztFangZi, lscsLeft, false);
    cases[0].Info.Value.FangZi.SetText(QStringLiteral("II."));
    cases[0].Info.Value.FangZi.Length = 42.5f;
    cases[0].Info.Value.FangZi.bOcupy = true;
    cases[1] = {"TNvx4FormEditAttachArc", ShowFormEditAttachArc, {}, "ledLength"};
    cases[1].Info.SetToDefaultForAddArc();
    cases[1].Info.Value.Arc.Initialize(lscsFull, 18, assEllipseStroke, 3, true, aasArrowAndDot, false);
    cases[2] = {"TNvx4FormEditAttachDynamic", ShowFormEditAttachDynamic, {}, "ledLength"};
    cases[2].Info.SetToDefaultForAddDynamic();
    cases[2].Info.Value.ADynamic.Initialize(22.5f, true, true, true);
    cases[2].Info.Value.ADynamic.bAutoColor = false;
    cases[2].Info.Value.ADynamic.Color = 0xFF800000u;
    cases[3] = {"TNvx4FormEditAttachOften", ShowFormEditAttachOften, {}, "ledScaleX"};
    cases[3].Info.SetToDefaultForAddOften(static_cast<TNvx4AttachmentsGroupItemType_Often>(7));
    cases[3].Info.Value.Often.Transform.Sx = 1.5f;
    // 9 is 8 + 1, so two bits that are not neighbours are set and both have to come back.
    cases[3].Info.Value.Often.Ocupy = TNvx4AttachmentsOcupyTypes::FromBits(9);
    // The loop takes the cases by reference: both openings work on the same record, and the
    // lambdas capture it while the dialog is running.
    for (TCase& c : cases) {
        SCOPED_TRACE(c.Form);
        c.Info.EditType = setChange;
        // Two decimals at most, so that a box showing two decimals loses nothing on the way to
        // text and back.
        c.Info.Value.Header.OffsetCoef = {0.35f, -1.25f};
        // Taken once the record is complete. The comparison goes through the text form, so a field
        // counts here as far as ToABCText writes it.
        const QString before = c.Info.Value.ToABCText();
        // The step is queued before the dialog is shown, because Show returns only after the
        // dialog has closed. Without an end argument the step finishes by confirming, hence the
        // true result below.
        Runner.Then(QString::fromLatin1(c.Form), [](QDialog& d) {
            EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
        });
        ASSERT_TRUE(c.Show(c.Info));
        EXPECT_EQ(c.Info.EditType, setChange);
        EXPECT_EQ(c.Info.Value.ToABCText(), before);
        // The typed 2 differs from the stored offset of 0.35, so an editor that wrote into the
        // record while typing would fail the last comparison even though Show returns false.
        Runner.Then(QString::fromLatin1(c.Form), [&c](QDialog& d) {
            TypeInto(Child<TQkLabeledEdit>(d, c.EditToChange), QStringLiteral("9"));
            TypeInto(Child<TQkLabeledEdit>(d, "ledOffsetCoefX"), QStringLiteral("2"));
        }, TModalEnd::Esc);
        EXPECT_FALSE(c.Show(c.Info));
        EXPECT_EQ(c.Info.Value.ToABCText(), before);
    }
}

TEST_F(AttachLineEditorsTest, TheVoltaKindsMapToTypeAndContinueStyle)
{
    // Item is the row in cbbContinueStyle. Rows 0 to 2 share one type and differ in style; rows 3
    // to 6 change the type and keep the full style. Text is open for rows 0 and 1, alignment for
    // the two half styles in rows 1 and 2, so the right half has alignment but no text.
    const struct {
        int Item;
        TNvx4AttachFangZiType Type;
        TNvx4LineSymbolContinueStyle Style;
        bool bTextEnabled;
        bool bAlignEnabled;
    } cases[] = {
        {0, afztFangZi, lscsFull, true, false},        {1, afztFangZi, lscsLeft, true, true},
        {2, afztFangZi, lscsRight, false, true},       {3, afztRepeatNoCount, lscsFull, false, false},
        {4, afztDashedLine, lscsFull, false, false},   {5, afztLine, lscsFull, false, false},
        {6, afztWaveLine, lscsFull, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        TrecNvx4FormInfo_EditAttachments info;
        // A fresh record for each row keeps the type and style chosen in one case out of the next.
        info.SetToDefaultForAddFangZi();
        Runner.Then(QStringLiteral("TNvx4FormEditAttachFangZi"), [&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("添加特殊房子"));
            // A combo box signals an index change only when the index differs. If the row is
            // already the current one, the enabled states checked next are those set on opening.
            Child<QComboBox>(d, "cbbContinueStyle")->setCurrentIndex(c.Item);
            EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgText")->isEnabled(), c.bTextEnabled);
            EXPECT_EQ(Child<QCheckBox>(d, "cbAutoAlign")->isEnabled(), c.bAlignEnabled);
        });
        ASSERT_TRUE(ShowFormEditAttachFangZi(info));
        EXPECT_EQ(info.Value.FangZi.FangZiType, c.Type);
        EXPECT_EQ(info.Value.FangZi.ContinueStyle, c.Style);
        // The inner text is read even where it is disabled.
        EXPECT_EQ(info.Value.FangZi.Text_ABC, QStringLiteral("1."));
    }
}

TEST_F(AttachLineEditorsTest, TheVoltaTextNoneAndTooLongAndTheAlignmentRules)
{
    // One record passes through the three openings: the empty text left by the first is what the
    // second shows on opening, and the third starts from new defaults.
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddFangZi();
    Runner.Then(QStringLiteral("TNvx4FormEditAttachFangZi"), [](QDialog& d) {
        Child<TQkRadioGroup>(d, "rdgText")->GetButton(5)->click();
        EXPECT_TRUE(Child<QComboBox>(d, "cbbOtherText")->isEnabled());
        // The entry "(无)" stands for no text: it is turned into an empty string and not stored as
        // typed.
        TypeInto(Child<QComboBox>(d, "cbbOtherText")->lineEdit(), QStringLiteral("(无)"));
    });
    ASSERT_TRUE(ShowFormEditAttachFangZi(info));
    EXPECT_TRUE(info.Value.FangZi.Text_ABC.isEmpty());

    // 320 characters are 20 more than the record takes. The surplus is cut from the end and the
    // dialog still confirms, without a message.
    const QString longText(320, u'a');
    Runner.Then(QStringLiteral("TNvx4FormEditAttachFangZi"), [&longText](QDialog& d) {
        // An empty text shows as "其他".
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgText")->GetItemIndex(), 5);
        Child<QComboBox>(d, "cbbOtherText")->setEditText(longText);
    });
    ASSERT_TRUE(ShowFormEditAttachFangZi(info));
    EXPECT_EQ(info.Value.FangZi.Text_ABC, longText.left(300));

    // Left half aligned: the length is locked; the whole volta clears the alignment.
    info.Value.FangZi.SetToDefault(afztFangZi, lscsLeft, true);
    Runner.Then(QStringLiteral("TNvx4FormEditAttachFangZi"), [](QDialog& d) {
        EXPECT_TRUE(Child<QCheckBox>(d, "cbAutoAlign")->isChecked());
        EXPECT_FALSE(Child<TQkLabeledEdit>(d, "ledLength")->isEnabled());
        // Row 0 is the whole volta. Selecting it has to come before typing a length, because the
        // length box is disabled while the alignment is on.
        Child<QComboBox>(d, "cbbContinueStyle")->setCurrentIndex(0);
        EXPECT_FALSE(Child<QCheckBox>(d, "cbAutoAlign")->isChecked());
        EXPECT_TRUE(Child<TQkLabeledEdit>(d, "ledLength")->isEnabled());
        // The length arrows stop at 5.
        TypeInto(Child<TQkLabeledEdit>(d, "ledLength"), QStringLiteral("5.2"));
        // A full step down from 5.2 would pass the limit, so the click lands on 5.00 itself and is
        // neither refused nor allowed below it.
        Child<TQkUpDown>(d, "UpDownLength")->GetDownButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledLength")->text(), QStringLiteral("5.00"));
    });
    ASSERT_TRUE(ShowFormEditAttachFangZi(info));
    // The alignment that the style change cleared on screen must also reach the record, not just
    // the check box.
    EXPECT_FALSE(info.Value.FangZi.bAutoAlign);
    EXPECT_EQ(info.Value.FangZi.ContinueStyle, lscsFull);
}

TEST_F(AttachLineEditorsTest, AHalfArcStoresItsLengthAndTwiceItAsTheWhole)
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddArc();
    Runner.Then(QStringLiteral("TNvx4FormEditAttachArc"), [](QDialog& d) {
        // Button 1 is the left half. Choosing it also moves the shape to the flat fill and closes
        // the tuplet number, which the next checks look at before anything else is touched.
        Child<TQkRadioGroup>(d, "rdgContinueStyle")->GetButton(1)->click();
        // The enum value doubles as the position in the radio group, so reordering either one
        // breaks this check.
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgShape")->GetItemIndex(), static_cast<int>(assFlatFill));
        EXPECT_FALSE(Child<QSpinBox>(d, "sedTupletNumber")->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(d, "cbAutoAlign")->isEnabled());
        // Aligned automatically, a half arc's length is locked.
        EXPECT_FALSE(Child<TQkLabeledEdit>(d, "ledLength")->isEnabled());
        // The click clears the alignment and so unlocks the length box; it has to precede the
        // typing.
        QTest::mouseClick(Child<QCheckBox>(d, "cbAutoAlign"), Qt::LeftButton);
        TypeInto(Child<TQkLabeledEdit>(d, "ledLength"), QStringLiteral("12"));
    });
    ASSERT_TRUE(ShowFormEditAttachArc(info));
    EXPECT_EQ(info.Value.Arc.ContinueStyle, lscsLeft);
    // The typed 12 is the length of the half, and the full length follows as 2 * 12 = 24, so both
    // fields change from one box.
    EXPECT_EQ(info.Value.Arc.Length_LeftOrRight, 12.0f);
    EXPECT_EQ(info.Value.Arc.Length_Full, 24.0f);
    // Reopened, the box shows the half length 12.0 and not 24.0, and it is open at once because
    // the cleared alignment was stored.
    Runner.Then(QStringLiteral("TNvx4FormEditAttachArc"), [](QDialog& d) {
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledLength")->text(), QStringLiteral("12.0"));
        EXPECT_TRUE(Child<TQkLabeledEdit>(d, "ledLength")->isEnabled());
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditAttachArc(info));
}

TEST_F(AttachLineEditorsTest, AHairpinLengthTypedBelowTheArrowsIsKeptAndAnArrowRaisesIt)
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddDynamic();
    Runner.Then(QStringLiteral("TNvx4FormEditAttachDynamic"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加渐强渐弱"));
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOffsetCoefX")->GetEditLabel()->text(), QStringLiteral("偏移X:"));
        TypeInto(Child<TQkLabeledEdit>(d, "ledLength"), QStringLiteral("2"));
    });
    ASSERT_TRUE(ShowFormEditAttachDynamic(info));
    // Confirming keeps the typed 2; a lower limit on the arrows does not apply to typed values.
    EXPECT_EQ(info.Value.ADynamic.Length, 2.0f);
    // The record still holds 2 from the first opening, and one click up brings it to 3.0.
    Runner.Then(QStringLiteral("TNvx4FormEditAttachDynamic"), [](QDialog& d) {
        Child<TQkUpDown>(d, "UpDownLength")->GetUpButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledLength")->text(), QStringLiteral("3.0"));
        // An arrow checks first: with an offset that is no number nothing steps.
        TypeInto(Child<TQkLabeledEdit>(d, "ledOffsetCoefY"), QStringLiteral("y"));
        // This click raises a message box instead of stepping. The step therefore ends with None:
        // the box has to be answered before the editor can be closed.
        Child<TQkUpDown>(d, "UpDownLength")->GetUpButton()->click();
    }, TModalEnd::None);
    // The three steps belong to the single Show call below and run in the order queued: editor,
    // message box, then the same editor again. The null action leaves the box to be closed by the
    // runner.
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditAttachDynamic"), [](QDialog& d) {
        // Still 3.0, so the refused click changed nothing.
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledLength")->text(), QStringLiteral("3.0"));
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditAttachDynamic(info));
}

TEST_F(AttachLineEditorsTest, PickingACommonMarkLoadsItsDefaultsAndOpeningShowsTheStoredValues)
{
    // The expected values are read from the table row itself, so a changed default in the table
    // does not break the test. The row is dereferenced further down, which is why a missing one
    // stops the test here.
    const auto row = TNvx4AttachmentsGroupItemArray_Often::GetItemPtr(static_cast<TNvx4AttachmentsGroupItemType_Often>(12));
    ASSERT_NE(row, nullptr);
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddOften(static_cast<TNvx4AttachmentsGroupItemType_Often>(0));
    info.Value.Often.Transform.Sx = 0;  // kept as typed, never replaced
    Runner.Then(QStringLiteral("TNvx4FormEditAttachOften"), [](QDialog& d) {
        auto* types = Child<QComboBox>(d, "cbbType");
        // A wrong count stops this step at once, so that row 48 below really is the last one.
        ASSERT_EQ(types->count(), 49);
        EXPECT_FALSE(types->itemText(48).isEmpty());
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledScaleX")->text(), QStringLiteral("0.00"));
    });
    ASSERT_TRUE(ShowFormEditAttachOften(info));
    EXPECT_EQ(info.Value.Often.Transform.Sx, 0.0f);

    Runner.Then(QStringLiteral("TNvx4FormEditAttachOften"), [](QDialog& d) {
        // The record holds mark 0, so row 12 is a real change and loads that mark's defaults,
        // replacing the zero scale left by the first opening.
        Child<QComboBox>(d, "cbbType")->setCurrentIndex(12);
    });
    ASSERT_TRUE(ShowFormEditAttachOften(info));
    // The row number and the enum value of the mark are the same, so the list must keep the enum's
    // order.
    EXPECT_EQ(info.Value.Often.ItemType, 12);
    EXPECT_FLOAT_EQ(info.Value.Header.OffsetCoef.X, row->OffsetCoef.X);
    EXPECT_FLOAT_EQ(info.Value.Header.OffsetCoef.Y, row->OffsetCoef.Y);
    EXPECT_FLOAT_EQ(info.Value.Often.Transform.Sx, row->Transform.Sx);
    EXPECT_EQ(info.Value.Often.Ocupy, row->Ocupy);
    Runner.Then(QStringLiteral("TNvx4FormEditAttachOften"), [](QDialog& d) {
        TypeInto(Child<TQkLabeledEdit>(d, "ledScaleY"), QStringLiteral("0.12"));
        // From 0.12 the arrow stops at the lower limit 0.10. The limit belongs to the arrows: the
        // first opening stored a typed 0 for the other scale.
        Child<TQkUpDown>(d, "UpDownScaleY")->GetDownButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledScaleY")->text(), QStringLiteral("0.10"));
    });
    ASSERT_TRUE(ShowFormEditAttachOften(info));
    EXPECT_FLOAT_EQ(info.Value.Often.Transform.Sy, 0.1f);
}

} // namespace
