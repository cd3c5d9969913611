// The extended-symbol picker: a palette click writes the glyph's escaped
// code and draws it, OK hands the code back with the internal-usage
// defaults, and the simple-add form shows its note.

#include "DialogTestSupport.h"
#include "ExtendSymbolGroupsScope.h"
#include "Nvx4.ABC.Common.h"
#include "frmFloatTool.h"
#include "frmNvx4GetABCTextOfAttachExtend.h"

#include <QGroupBox>
#include <QToolButton>

namespace {

// The symbol groups are held as a member, so they are set up before each test's body and released
// after it, and cover every dialog shown in between.
class GetABCTextOfAttachExtendTest : public TDialogTest {
protected:
    TExtendSymbolGroupsScope Groups;
};

} // namespace

TEST_F(GetABCTextOfAttachExtendTest, AClickedGlyphIsWrittenEscapedAndReturnedOnOK)
{
    TrecNvx4FormInfo_GetABCTextOfAttachExtend info;
    info.SetToDefaultForInternalUsage();
    // Declared outside the step and captured by reference, so the glyph read inside the dialog can
    // be compared with the record after it has closed.
    char16_t clicked = 0;
    Runner.Then(QStringLiteral("TNvx4FormGetABCTextOfAttachExtend"), [&clicked](QDialog& d) {
        auto& form = static_cast<TNvx4FormGetABCTextOfAttachExtend&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("选择扩展符号"));
        EXPECT_FALSE(Child<QGroupBox>(d, "gbNote")->isVisibleTo(&d));
        EXPECT_EQ(form.GetPalette()->currentIndex(), 8);
        EXPECT_TRUE(form.GetCodeBox()->text().isEmpty());
        EXPECT_TRUE(InkBounds(form.GetPreview()->GetImage()).isEmpty()) << "nothing chosen: white";
        // Button 2 of grid 0 stands for item 2 of group 0. The code is read from the group, so no
        // fixed character is written into the test.
        clicked = TNvx4ExtendSymbols::GetItems(0).at(2).Unicode;
        form.GetPalette()->GetGrid(0)->GetButton(2)->click();
        EXPECT_EQ(form.GetCodeBox()->text(), QStringLiteral("\\x") + QString::number(clicked, 16).toUpper());
        EXPECT_FALSE(InkBounds(form.GetPreview()->GetImage()).isEmpty());
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditAttachExtend_GetABCText(info));
    EXPECT_EQ(info.GetUnicode(), clicked);
    EXPECT_FALSE(info.bForExternalUsage);
    // The glyph came from page 0, but the record returns with the internal-usage page 8, not with
    // the page used.
    EXPECT_EQ(info.InitPageIndex, 8);
}

TEST_F(GetABCTextOfAttachExtendTest, TheSimpleAddShowsItsNoteAndOKWithoutAChoiceGivesNoGlyph)
{
    TrecNvx4FormInfo_GetABCTextOfAttachExtend info;
    info.SetToDefaultForExternalUsage();
    Runner.Then(QStringLiteral("TNvx4FormGetABCTextOfAttachExtend"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("简易添加扩展符号"));
        EXPECT_TRUE(Child<QGroupBox>(d, "gbNote")->isVisibleTo(&d));
        EXPECT_EQ(static_cast<TNvx4FormGetABCTextOfAttachExtend&>(d).GetPalette()->currentIndex(), 0);
    });
    // OK succeeds even when nothing was chosen, so a caller has to look at the code as well: an
    // empty text and a Unicode of 0 mean no glyph.
    ASSERT_TRUE(GetDialogProvider().ShowFormEditAttachExtend_GetABCText(info));
    EXPECT_TRUE(info.ABCText.isEmpty());
    EXPECT_EQ(info.GetUnicode(), 0);
    EXPECT_FALSE(info.bForExternalUsage) << "reset to the internal-usage defaults";
}

// The simple add's choice: the code in upper-case hexadecimal, the record
// back at the internal-usage defaults, and the notation reading the code in
// either case.
TEST_F(GetABCTextOfAttachExtendTest, TheCodeIsUpperCaseHexAndReadsBackInEitherCase)
{
    TrecNvx4FormInfo_GetABCTextOfAttachExtend info;
    info.SetToDefaultForExternalUsage();
    const char16_t first = TNvx4ExtendSymbols::GetItems(0).at(0).Unicode;
    // Padded to four digits in upper case; a code of 0xA2, for example, would be written \x00A2.
    const QString code = QStringLiteral("\\x") + QString::number(first, 16).toUpper().rightJustified(4, u'0');
    Runner.Then(QStringLiteral("TNvx4FormGetABCTextOfAttachExtend"), [&code](QDialog& d) {
        auto& form = static_cast<TNvx4FormGetABCTextOfAttachExtend&>(d);
        form.GetPalette()->GetGrid(0)->GetButton(0)->click();
        EXPECT_EQ(form.GetCodeBox()->text(), code);
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditAttachExtend_GetABCText(info));
    EXPECT_EQ(info.ABCText, code);
    EXPECT_EQ(info.GetUnicode(), first);
    EXPECT_EQ(info.InitPageIndex, 8);
    EXPECT_FALSE(info.bForExternalUsage);
    // Without a letter from A to F the lower-case text would equal the original, and the last
    // check would prove nothing about case.
    ASSERT_NE(code, code.toLower()) << "the code has hexadecimal letters";
    EXPECT_EQ(ABC_UnescapeText(code.toLower()), QString(QChar(first)));
}
