// The colour dialogs: the picker's grid, hit test, caption and double
// click; the scheme dialog's rows, spins, flags, "应用" and Cancel.

#include "DialogTestSupport.h"
#include "MyUtils.GDIPlus.Common.h"
#include "Nvx4.Basic.GPColorItems.h"
#include "frmNvx4SelectColor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// The palette is a global list that the pickers and the checks below read by index, so the fixture
// fills it in its constructor, which runs before the body of each test.
class ColorDialogsTest : public TDialogTest {
protected:
    ColorDialogsTest() { GPColorItems_Init(true); }
};

QImage Grab(QWidget* AWidget) { return AWidget->grab().toImage(); }

TEST_F(ColorDialogsTest, ThePickerHitTestIsClampedToThePaletteAndADoubleClickPicks)
{
    // Column and row are only held at 0 from below; the index is held at
    // the last item, so a point right of the grid counts on into later rows.
    const struct {
        QPoint Pt;
        int32_t Index;
    } hits[] = {{{0, 0}, 0},       {{10, 10}, 0},     {{139, 49}, 0},   {{140, 50}, 7},
                {{789, 10}, 5},    {{9999, 10}, 76},  {{10, 969}, 138}, {{200, 5000}, 139}};
    // The hits fit six columns of 130 x 40 cells that start at 10,10. (140, 50) is column 1, row
    // 1: 6 + 1 = 7. (9999, 10) is column 76 of row 0, hence 76. (200, 5000) is row 124, far past
    // the end, and is held at 139.
    for (const auto& hit : hits)
        EXPECT_EQ(TQkColorPaletteBox::IndexFromPoint(hit.Pt), hit.Index) << hit.Pt.x() << "," << hit.Pt.y();

    TrecNvx4FormInfo_SelectColor info;
    // The double click closes the picker by itself, so the step ends with TModalEnd::None; another
    // way of closing would come too late.
    Runner.Then(QStringLiteral("TNvx4FormSelectColor"), [](QDialog& d) {
        auto* box = static_cast<TNvx4FormSelectColor&>(d).GetPaletteBox();
        // The point lies in the first cell. The caption counts items from 1, so index 0 reads
        // #001.
        QTest::mouseMove(box, QPoint(20, 20));
        EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("选择颜色(双击确定)     (#001 - RosyBrown, RGB=$")))
            << d.windowTitle().toStdString();
        // Below the last row.
        QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(30, box->height() - 2));
    }, TModalEnd::None);
    EXPECT_TRUE(ShowFormSelectColor(info));
    EXPECT_EQ(GPColorItems_GetItem(139)->Name, QStringLiteral("LightPink"));
    // The click was in column 0 below the last row, where the index would be 144 or more, so the
    // clamp picks the last item, 139. A click in empty space thus still chooses a colour.
    EXPECT_EQ(info.Color_Selected, GPColorItems_GetColor(139));
}

TEST_F(ColorDialogsTest, OnlyAColourOfThePaletteIsFramedInRed)
{
    for (const bool bInPalette : {true, false}) {
        SCOPED_TRACE(bInPalette);
        TrecNvx4FormInfo_SelectColor info;
        info.Color_Selected = bInPalette ? GPColorItems_GetColor(7) : 0xFF010203u;
        Runner.Then(QStringLiteral("TNvx4FormSelectColor"), [&](QDialog& d) {
            // The frame is checked on real pixels of the drawn widget, so the colour looked for
            // must not come from the cell itself; the edge belongs to the frame.
            const QImage image = Grab(static_cast<TNvx4FormSelectColor&>(d).GetPaletteBox());
            // The left edge of the 120 x 30 frame of item 7 (column 1, row 1).
            const QPoint edge = TQkColorPaletteBox::CellOrigin(7) + QPoint(0, 15);
            EXPECT_EQ(image.pixel(edge) == qRgb(255, 0, 0), bInPalette);
            // Twenty pixels up from the middle of the edge is y = 45, in the gap between row 0,
            // which ends at 40, and row 1, which starts at 50.
            EXPECT_EQ(image.pixel(edge + QPoint(0, -20)), qRgb(255, 255, 255)) << "the white background";
        }, TModalEnd::CloseBox);
        EXPECT_FALSE(ShowFormSelectColor(info));
        // Closing the picker leaves the record's colour as it was, whether or not the palette
        // holds it.
        EXPECT_EQ(info.Color_Selected, bInPalette ? GPColorItems_GetColor(7) : 0xFF010203u);
    }
}

TEST_F(ColorDialogsTest, SpinsWrapAndTheRefinementFlagsEnableTheirRows)
{
    TrecNvx4FormInfo_SetColorForHighlightedMode info;
    info.Value.HighlightedMode_SetGroupIndex(0);
    info.Value.HighlightedMode_SetXiFen_Part(false);
    Runner.Then(QStringLiteral("TNvx4FormSetColorForHighlightedMode"), [](QDialog& d) {
        // Rows 0 to 10 can be edited at all times here, while those from 11 on wait for a
        // refinement flag. Clicking cbXiFen_Part below enables row 13.
        for (int row = 0; row < HighlightedModeRowCount; ++row)
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtHex%1").arg(row).toLatin1().constData())->isEnabled(), row < 11) << row;
        EXPECT_FALSE(Child<QLabel>(d, "lblElement12")->isEnabled());
        EXPECT_TRUE(Child<QLabel>(d, "lblElement0")->font().bold());
        EXPECT_FALSE(Child<QLabel>(d, "lblElement5")->font().bold());
        auto* hue = Child<QSpinBox>(d, "speH2");
        // Hue and lightness wrap over 240 steps instead of stopping at the ends: 240 becomes 0,
        // and -5 becomes 235.
        hue->setValue(240);
        EXPECT_EQ(hue->value(), 0);
        auto* light = Child<QSpinBox>(d, "speL2");
        light->setValue(-5);
        EXPECT_EQ(light->value(), 235);
        Child<QCheckBox>(d, "cbXiFen_Part")->click();
        EXPECT_TRUE(Child<QLineEdit>(d, "edtHex13")->isEnabled());
    });
    EXPECT_TRUE(ShowFormSetColorForHighlightedMode(info));
    EXPECT_TRUE(info.Value.HighlightedMode_GetXiFen_Part());
    int h = -1, s = -1, l = -1;
    // Row 2 of the dialog is setMelody, so the lightness given to speL2 has to turn up in this
    // colour.
    const TGPColor melody = info.Value.HighlightedMode_GetColor(setMelody);
    EXPECT_EQ(melody >> 24, 0xFFu);
    // Converted back to HSL because the record stores RGB; rounding to whole colour bytes on the
    // way is why the check allows a difference of 2.
    TQkGDIPlusCommon::RGB2HSL(qRed(melody), qGreen(melody), qBlue(melody), h, s, l);
    EXPECT_NEAR(l, 235, 2) << "the lightness set through the spin";
}

TEST_F(ColorDialogsTest, AppliedColoursStayAfterCancelAndTheCallersRecordDoesNot)
{
    GetApplicationOptions().Page.Color.HighlightedMode_SetGroupIndex(0);
    TrecNvx4FormInfo_SetColorForHighlightedMode info;
    info.Value = GetApplicationOptions().Page.Color;
    // Kept apart because the dialog gets info by reference and could change it.
    const TrecNvx4FormInfo_SetColorForHighlightedMode before = info;
    Runner.Then(QStringLiteral("TNvx4FormSetColorForHighlightedMode"), [](QDialog& d) {
        auto* hex = Child<QLineEdit>(d, "edtHex3");
        TypeInto(hex, QStringLiteral("00FF00"));
        // Return commits the typed colour but leaves the window open, so "应用" can be pressed next
        // and a second colour typed.
        QTest::keyClick(hex, Qt::Key_Return);
        EXPECT_EQ(hex->text(), QStringLiteral("00FF00"));
        ButtonByCaption(d, QStringLiteral("应用"))->click();
        TypeInto(hex, QStringLiteral("0000FF"));
        QTest::keyClick(hex, Qt::Key_Return);
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormSetColorForHighlightedMode(info));
    // Row 3 is setLyric. Green went into the options through "应用" and survives Esc; the blue typed
    // after it reaches neither the options nor the caller's record.
    EXPECT_EQ(info.Value.HighlightedMode_GetColor(setLyric), before.Value.HighlightedMode_GetColor(setLyric));
    EXPECT_EQ(GetApplicationOptions().Page.Color.HighlightedMode_GetColor(setLyric), 0xFF00FF00u);
}

TEST_F(ColorDialogsTest, TheNamedColourButtonOpensThePickerOnTheGroupsBackground)
{
    TrecNvx4FormInfo_SetColorForHighlightedMode info;
    info.Value.HighlightedMode_SetGroupIndex(0);
    info.Value.HighlightedMode_SetColor(setBackGnd, 0xFF102030u);
    Runner.Then(QStringLiteral("TNvx4FormSetColorForHighlightedMode"), [this](QDialog& d) {
        // The step for the picker is queued from inside the outer step and before the click on
        // btnPick4, since that click does not return until the picker has closed. Capturing this
        // gives the lambda access to Runner.
        Runner.Then(QStringLiteral("TNvx4FormSelectColor"), [](QDialog& p) {
            auto* box = static_cast<TNvx4FormSelectColor&>(p).GetPaletteBox();
            // Pixel 2,2 lies outside the cells, which start at 10,10, so it shows the background
            // the picker was given: the group's setBackGnd colour, not plain white.
            EXPECT_EQ(Grab(box).pixel(2, 2), qRgb(0x10, 0x20, 0x30));
            QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, TQkColorPaletteBox::CellOrigin(0) + QPoint(5, 5));
        }, TModalEnd::None);
        Child<QPushButton>(d, "btnPick4")->click();
        EXPECT_EQ(Child<QLineEdit>(d, "edtHex4")->text(),
                  TQkGDIPlusCommon::GPColorToHexStr(GPColorItems_GetColor(0), false, false));
        auto* toggle = ButtonByCaption(d, QStringLiteral("<< 缩小"));
        // ASSERT_NE leaves only this lambda when it fails; it keeps the null pointer from being
        // used, and the checks after the dialog still run.
        ASSERT_NE(toggle, nullptr);
        // The same button folds and unfolds the window and changes its caption each time, so the
        // pointer stays usable where a second search by the old caption would fail. The width must
        // fall to 600 or less and then rise above it.
        toggle->click();
        EXPECT_EQ(toggle->text(), QStringLiteral("还原 >>"));
        EXPECT_LE(d.width(), 600);
        toggle->click();
        EXPECT_GT(d.width(), 600);
    });
    EXPECT_TRUE(ShowFormSetColorForHighlightedMode(info));
    // Row 4 is setText: the colour picked in the inner window passes through the row into the
    // record once the outer window is confirmed.
    EXPECT_EQ(info.Value.HighlightedMode_GetColor(setText), GPColorItems_GetColor(0));
}

} // namespace
