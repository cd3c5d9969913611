// The pitch menu's items and accelerators, and the editing window's part of
// the program start-up that makes it with the extend-symbol groups.

#include "Nvx4.Basic.GPColorItems.h"
#include "Nvx4.Basic.OperationHints.h"
#include "Nvx4.Basic.UnitStartup.h"
#include "Nvx4.ExtendSymbols.h"
#include "Nvx4.SelectPitchMenu.h"
#include "TempProgramFolder.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

TEST(SelectPitchMenuTest, ItemsRunDigitByDigitFromHighToLowWithTheirKeys)
{
    struct TRow {
        int32_t Tag;
        int32_t Digit;
        int32_t Octave;
        const char* Key;
    };
    // Five octaves per digit: the digit is Tag / 5 + 1 and the octave 2 - Tag % 5. Tag 19 gives 3
    // + 1 = 4 and 2 - 4 = -2. Tags 25 and 30, the highest 6 and 7, have no key.
    const TRow rows[] = {{0, 1, 2, "8"}, {2, 1, 0, "Q"}, {7, 2, 0, "W"}, {19, 4, -2, "V"},
                         {20, 5, 2, "="}, {25, 6, 2, ""}, {30, 7, 2, ""}, {34, 7, -2, "M"}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Tag);
        EXPECT_EQ(TNvx4SelectPitchMenu::DigitOfTag(row.Tag), row.Digit);
        EXPECT_EQ(TNvx4SelectPitchMenu::OctaveOfTag(row.Tag), row.Octave);
        EXPECT_EQ(TNvx4SelectPitchMenu::AcceleratorOfTag(row.Tag), QString::fromLatin1(row.Key));
    }
    TNvx4SelectPitchMenu menu;
    EXPECT_EQ(menu.GetItemCount(), 35);
    // One column for each digit, with its five octaves below one another.
    EXPECT_EQ(menu.GetColumnCount(), 7);
    EXPECT_EQ(menu.GetItemRect(0).size(), QSize(40, 35));
    EXPECT_EQ(TNvx4SelectPitchMenu::PitchOfTag(7, Qt::ShiftModifier).Accidental, ssSharp);
    EXPECT_EQ(TNvx4SelectPitchMenu::PitchOfTag(7, Qt::AltModifier).Accidental, ssFlat);
    // Shift or Alt alone sets the accidental; Shift together with Control leaves it at ssNone.
    EXPECT_EQ(TNvx4SelectPitchMenu::PitchOfTag(7, Qt::ShiftModifier | Qt::ControlModifier).Accidental, ssNone);
}

TEST(SelectPitchMenuTest, TheAcceleratorChoosesThePitchForTheCallback)
{
    TNvx4SelectPitchMenu menu;
    std::vector<TrecNvx4Pitch> chosen;
    menu.SetOnClick([&chosen](const TrecNvx4Pitch& APitch) { chosen.push_back(APitch); });
    menu.Popup(QPoint(0, 0));
    // W belongs to tag 7, which is digit 2 in octave 0.
    QTest::keyClick(&menu, Qt::Key_W);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].Digit, Digit2);
    EXPECT_EQ(chosen[0].Octave, 0);
}

TEST(EditingStartupTest, TheGroupsAndThePitchMenuAreMadeOnceAndFreedAtTheEnd)
{
    TTempProgramFolder folder;
    // The previous startup object is kept and put back at the end, after both finalizations have
    // reached this one.
    INvx4EditingStartup* saved = UnitStartup_SetEditingStartup(&EditingStartup_Get());
    UnitStartup_RunAll();
    TNvx4SelectPitchMenu* menu = SelectPitchMenu_Get();
    ASSERT_NE(menu, nullptr);
    // A second start reuses the menu but counts as another user of it: the first finalization
    // leaves the menu in place, and only the second frees it and empties the symbol groups.
    UnitStartup_RunAll();
    EXPECT_EQ(SelectPitchMenu_Get(), menu);
    EXPECT_EQ(TNvx4ExtendSymbols::GetItems(esgiStaff).size(), 220u);
    EXPECT_EQ(TNvx4ExtendSymbols::GetItems(esgiGeneral1).size(), 59u);
    UnitFinalization_RunAll();
    // Still the same pointer, because one of the two starts has not been matched yet.
    EXPECT_EQ(SelectPitchMenu_Get(), menu);
    UnitFinalization_RunAll();
    EXPECT_EQ(SelectPitchMenu_Get(), nullptr);
    EXPECT_TRUE(TNvx4ExtendSymbols::GetItems(esgiStaff).empty());
    UnitStartup_SetEditingStartup(saved);
    OperationHintData_InitializeAll();
    GPColorItems_Init(true);
}
