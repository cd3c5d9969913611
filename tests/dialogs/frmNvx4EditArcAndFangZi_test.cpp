// The standard arc and volta editors.

#include "frmNvx4EditFangZi.h"

#include "DialogTestSupport.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QToolButton>

namespace {

using ArcAndVoltaEditorsTest = TDialogTest;

// An offset of 0 stands for "not forced", so the tick box has no field of its own: it is ticked
// when the record holds another value, and clearing it stores 0. The record goes through the
// dialog three times, each round starting from what the last one left. As elsewhere in these
// tests, the step is queued first and the modal call then runs it.
TEST_F(ArcAndVoltaEditorsTest, TheArcOffsetIsStoredOnlyWhileForced)
{
    TrecNvx4FormInfo_EditArc info;
    info.SetToDefault();
    // Not 0, so the dialog opens with the box ticked and the edit enabled.
    info.ArcABCInfo.ExtraVertOffsetCoef = 0.5f;
    Runner.Then(QStringLiteral("TNvx4FormEditArc"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改弧线(标准弧线，普通弧线)"));
        EXPECT_TRUE(Child<QCheckBox>(d, "cbForceVertLocation")->isChecked());
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledVertOffsetCoef")->text(), QStringLiteral("0.50"));
        // One click adds 0.1, from 0.50 to 0.60.
        Child<TQkUpDown>(d, "udVertOffsetCoef")->GetUpButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledVertOffsetCoef")->text(), QStringLiteral("0.60"));
        Child<QSpinBox>(d, "sedTupletNumber")->setValue(3);
        Child<QComboBox>(d, "cbbArrowStyle")->setCurrentIndex(aasArrow);
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditArc(info));
    EXPECT_FLOAT_EQ(info.ArcABCInfo.ExtraVertOffsetCoef, 0.6f);
    EXPECT_EQ(info.ArcABCInfo.TupletNumber, 3);
    EXPECT_EQ(info.ArcABCInfo.ArrowStyle, aasArrow);

    Runner.Then(QStringLiteral("TNvx4FormEditArc"), [](QDialog& d) {
        QTest::mouseClick(Child<QCheckBox>(d, "cbForceVertLocation"), Qt::LeftButton);
        EXPECT_FALSE(Child<TQkLabeledEdit>(d, "ledVertOffsetCoef")->isEnabled());
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditArc(info));
    // Clearing the box drops the 0.6 stored in the round before.
    EXPECT_EQ(info.ArcABCInfo.ExtraVertOffsetCoef, 0);
    // Reopened with offset 0: not ticked, the edit disabled.
    Runner.Then(QStringLiteral("TNvx4FormEditArc"), [](QDialog& d) {
        EXPECT_FALSE(Child<QCheckBox>(d, "cbForceVertLocation")->isChecked());
        EXPECT_FALSE(Child<TQkLabeledEdit>(d, "ledVertOffsetCoef")->isEnabled());
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditArc(info));
}

TEST_F(ArcAndVoltaEditorsTest, TheVoltaTextIsOneOfTheFiveOrAnOtherText)
{
    // Item is the radio button expected on opening. Items 0 to 4 are the fixed texts, and item 5
    // takes its text from the combo box.
    struct TCase {
        const char* Text;
        int Item;
        const char* OtherText;
        const char* Typed;  // typed as other text, or nullptr
        const char* Stored;
    };
    // "2." is a fixed text and selects item 1. "II." and the empty text are not among the five and
    // open as item 5. "(无)" is only the way to enter no text, so it is stored as an empty one.
    const TCase cases[] = {
        {"2.", 1, "", nullptr, "2."},
        {"II.", 5, "II.", nullptr, "II."},
        {"", 5, "", nullptr, ""},
        {"1.", 0, "", "(无)", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx4FormInfo_EditFangZi info;
        info.AFangZiTextInfo.RealText = QString::fromUtf8(c.Text);
        Runner.Then(QStringLiteral("TNvx4FormEditFangZi"), [&c](QDialog& d) {
            auto* group = Child<TQkRadioGroup>(d, "rdgText");
            auto* other = Child<QComboBox>(d, "cbbOtherText");
            EXPECT_EQ(group->GetItemIndex(), c.Item);
            EXPECT_EQ(other->isEnabled(), c.Item == 5);
            // The combo box counts only while item 5 is chosen, so its text is not checked
            // otherwise.
            if (c.Item == 5) {
                EXPECT_EQ(other->currentText(), QString::fromUtf8(c.OtherText));
            }
            if (c.Typed) {
                // The combo box is enabled only with item 5, so that button has to be clicked
                // before typing.
                group->GetButton(5)->click();
                TypeInto(other->lineEdit(), QString::fromUtf8(c.Typed));
            }
        });
        EXPECT_TRUE(GetDialogProvider().ShowFormEditFangZi(info));
        EXPECT_EQ(info.AFangZiTextInfo.RealText, QString::fromUtf8(c.Stored));
    }
}

TEST_F(ArcAndVoltaEditorsTest, TheLineBreakPictureIsTheTileOfBothTypes)
{
    TrecNvx4FormInfo_EditFangZi info;
    Runner.Then(QStringLiteral("TNvx4FormEditFangZi"), [](QDialog& d) {
        // The tiles lie below one another in one image; an untouched record shows the one at the
        // top.
        EXPECT_EQ(PreviewOf(d, "imgLineBreak"), FangZi_LineBreakTiles().copy(0, 0, FangZiTileWidth, FangZiTileHeight));
        Child<QComboBox>(d, "cbbContinueTypeLeft")->setCurrentIndex(fzctlTwoMeasure);
        Child<QComboBox>(d, "cbbContinueTypeRight")->setCurrentIndex(fzctrNone);
        // Changing both types moves the picture from tile 0 to tile 11, the last of the twelve.
        EXPECT_EQ(PreviewOf(d, "imgLineBreak"),
                  FangZi_LineBreakTiles().copy(0, 11 * FangZiTileHeight, FangZiTileWidth, FangZiTileHeight));
        Child<TQkUpDown>(d, "udExtraOffsetY")->GetDownButton()->click();
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditFangZi(info));
    // The untouched text "1." comes first, and the -0.05 at the end is the single click down on
    // the vertical offset.
    EXPECT_EQ(info.GetABCText(), QStringLiteral("1.+L-0.05"));
    // The twelve tiles differ from one another.
    const QImage& tiles = FangZi_LineBreakTiles();
    // Starting b at a + 1 compares each pair once, 66 in all. Two equal tiles would make the
    // picture checks above unable to tell their types apart.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            EXPECT_NE(tiles.copy(0, a * FangZiTileHeight, FangZiTileWidth, FangZiTileHeight),
                      tiles.copy(0, b * FangZiTileHeight, FangZiTileWidth, FangZiTileHeight))
                << a << " " << b;
}

} // namespace
