// The special-text catalogue: its thirteen pages of literal codes, what
// opening, choosing and typing put into the code box, and what OK returns.

#include "frmNvx4EditAttachText_GetABCText.h"

#include "DialogTestSupport.h"
#include "Nvx4.Symbol.AttachText.h"

#include <QComboBox>
#include <QTabWidget>

namespace {

using CatalogueTest = TDialogTest;

// The box whose content OK returns as ABCText. Page changes, list choices and typing all write to
// it, so the tests read it to see which came last.
QLineEdit* CodeBox(QDialog& AWindow) { return Child<QLineEdit>(AWindow, "ledFinalText"); }
QTabWidget* Pages(QDialog& AWindow) { return Child<QTabWidget>(AWindow, "PageControl"); }

} // namespace

// A plain TEST without the dialog fixture, since it only reads the tables.
TEST(Catalogue, HoldsThirteenPagesOfLiteralCodes)
{
    const std::span<const TrecNvx4CataloguePage> pages = AttachTextCatalogue();
    // Must stop on a mismatch: the loop indexes counts by page number and would run past its end
    // if there were more pages.
    ASSERT_EQ(pages.size(), 13u);
    // One count for each page in page order. Adding or removing a row means changing the number
    // here, and the last-row checks below depend on it: page 10 has 47 rows, so its last index is
    // 46.
    const size_t counts[] = {19, 12, 16, 15, 18, 18, 12, 15, 10, 8, 47, 35, 14};
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(QString::fromUtf16(pages[p].Title).toStdString());
        EXPECT_EQ(pages[p].Items.size(), counts[p]);
        for (const TrecNvx4CatalogueItem& item : pages[p].Items) {
            EXPECT_FALSE(QString::fromUtf16(item.Text).isEmpty());
            EXPECT_FALSE(QString::fromUtf16(item.Code).isEmpty());
        }
    }
    // Spot checks on each kind of row: a phrase is its own code, escapes stay two characters.
    EXPECT_EQ(QString::fromUtf16(pages[0].Items[18].Code), QStringLiteral("每分钟100拍"));
    // The blank at the end of the shown text is part of it.
    EXPECT_EQ(QString::fromUtf16(pages[3].Items[4].Text), QStringLiteral("#Am7 "));
    EXPECT_EQ(QString::fromUtf16(pages[10].Items[46].Code), QStringLiteral("{cpo:PV={VM=二胡,E=D,VD=笛子}}"));
    // The doubled backslashes are C++ spelling: the code holds twelve plain characters, two groups
    // of six, and not the characters they denote.
    EXPECT_EQ(QString::fromUtf16(pages[12].Items[10].Code), QStringLiteral("\\x0034\\x0043"));
    EXPECT_EQ(QString::fromUtf16(pages[12].Items[0].Code), QStringLiteral("第一行\\n还有第二行"));
    EXPECT_EQ(QString::fromUtf16(pages[11].Title), QStringLiteral("划拍符号"));
}

TEST_F(CatalogueTest, EveryPageLoadsItsItemsAndDrawsThem)
{
    TrecNvx4FormInfo_GetABCTextOfAttachText info;
    info.SetToDefaultForExternalUsage();
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText_GetABCText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置特殊文字"));
        EXPECT_TRUE(Child<QGroupBox>(d, "gbTip")->isVisibleTo(&d));
        const std::span<const TrecNvx4CataloguePage> pages = AttachTextCatalogue();
        // The whole loop runs inside one open dialog, so a page also has to replace the code left
        // by the last choice on the page before.
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(QString::fromUtf16(pages[p].Title).toStdString());
            Pages(d)->setCurrentIndex(static_cast<int>(p));
            EXPECT_EQ(Pages(d)->tabText(static_cast<int>(p)), QString::fromUtf16(pages[p].Title));
            EXPECT_EQ(CodeBox(d)->text(), QString::fromUtf16(pages[p].Items[0].Code)) << "item 0 at first";
            // Needs a page with at least one row, since size() is unsigned and 0 - 1 would wrap
            // round.
            const size_t last = pages[p].Items.size() - 1;
            // The play page offers its rows in a combo box and the other pages in radio groups.
            // ListName is the object name in both cases, but the widget type has to match for the
            // lookup.
            if (p == CataloguePage_Play)
                Child<QComboBox>(d, pages[p].ListName)->setCurrentIndex(static_cast<int>(last));
            else
                Child<TQkRadioGroup>(d, pages[p].ListName)->GetButton(static_cast<int>(last))->click();
            EXPECT_EQ(CodeBox(d)->text(), QString::fromUtf16(pages[p].Items[last].Code));
        }
        // A code that draws, and one that does not.
        Pages(d)->setCurrentIndex(3);
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
        // setText is a change made by code and not by a key, and the preview has to follow it too.
        CodeBox(d)->setText(QString());
        EXPECT_TRUE(InkBounds(PreviewOf(d)).isEmpty());
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditAttachText_GetABCText(info));
    EXPECT_TRUE(info.bForExternalUsage) << "Cancel leaves the record";
}

TEST_F(CatalogueTest, OpensOnItsPageAndReturnsTheCodeBoxAsTyped)
{
    TrecNvx4FormInfo_GetABCTextOfAttachText info;
    info.SetToDefaultForExternalUsage();
    // Set after the defaults, so that the call above cannot replace it.
    info.InitPageIndex = 3;
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText_GetABCText"), [](QDialog& d) {
        EXPECT_EQ(CodeBox(d)->text(), QStringLiteral("{cnn:[o2]}"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditAttachText_GetABCText(info));
    EXPECT_EQ(info.ABCText, QStringLiteral("{cnn:[o2]}"));
    // OK hands back more than the code: the usage flag is cleared and the start page returns to 0.
    // The record must therefore be prepared again before the next opening, as done below.
    EXPECT_FALSE(info.bForExternalUsage);
    EXPECT_EQ(info.InitPageIndex, 0);

    info.SetToDefaultForInternalUsage();
    info.InitPageIndex = CataloguePage_Play;
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText_GetABCText"), [](QDialog& d) {
        EXPECT_FALSE(Child<QGroupBox>(d, "gbTip")->isVisibleTo(&d));
        auto* list = Child<QComboBox>(d, "cbbComplexPlay");
        EXPECT_EQ(list->currentText(), QStringLiteral("#01  变速-->渐慢：在4拍的时间内，速度从120渐变到60."));
        // The numbers count from 1 with two digits, so index 46 reads #47.
        EXPECT_EQ(list->itemText(46).left(5), QStringLiteral("#47  "));
        EXPECT_EQ(CodeBox(d)->text(), QStringLiteral("{cpo:PT=120,60,4}"));
        // An unclosed brace is accepted while typing, and the next choice in the list overwrites
        // it.
        TypeInto(CodeBox(d), QStringLiteral("{abc"));
        list->setCurrentIndex(2);
        EXPECT_EQ(CodeBox(d)->text(), QStringLiteral("{cpo:PT=100,60,3.5,0.5,120}")) << "a new choice replaces it";
        // Typed after the choice, this is what OK returns; the text does not have to be a valid
        // mark.
        TypeInto(CodeBox(d), QStringLiteral("not a mark"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditAttachText_GetABCText(info));
    EXPECT_EQ(info.ABCText, QStringLiteral("not a mark"));
}

TEST_F(CatalogueTest, ThePlayPageTakesTheBuildersMark)
{
    TrecNvx4FormInfo_GetABCTextOfAttachText info;
    info.SetToDefaultForInternalUsage();
    info.InitPageIndex = CataloguePage_Play;
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText_GetABCText"), [](QDialog& d) {
        // The click opens the builder from within this step, so the builder's own step has to be
        // queued before the catalogue is shown.
        ButtonByCaption(d, QStringLiteral("..."))->click();
    });
    Runner.Then(QStringLiteral("TFormGetComplexPlaySymbolABCText"), [](QDialog& d) {
        Child<QLineEdit>(d, "ledTransposeValue")->setText(QStringLiteral("-3"));
        Child<QTabWidget>(d, "PageControl")->setCurrentIndex(1);
        // The builder is closed by its own button, hence None as the end of this step.
        Child<QPushButton>(d, "btnOK1")->click();
    }, TModalEnd::None);
    ASSERT_TRUE(GetDialogProvider().ShowFormEditAttachText_GetABCText(info));
    // The -3 arrives as K=-3 inside the finished mark, which was written to the code box and
    // returned by the catalogue's OK.
    EXPECT_EQ(info.ABCText, QStringLiteral("{cpo:PV={K=-3}}"));
}
