// The drawn pop-up menus offscreen: the shared key rule, columns, choosing
// by key and by mouse, and the duration menu's items and previews.

#include "Nvx4.Component.PopupMenu_SetDuration.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tag alone decides the key: 0 gives "1", 1 gives "2", 8 gives "9", 9 gives "A" and 34 gives
// "Z". The item whose tag equals SpaceTag takes Space in place of that key, and the others do not
// move up.
TEST(PopupMenuKeysTest, SpaceDigitsAndLettersByIndex)
{
    // With Space on tag 10, tag 11 still has "C" and "B" goes unused. Tag 35 lies past "Z" and has
    // no key. The row -1, -1 shows that a negative tag stays without one even when it equals
    // SpaceTag.
    const struct {
        int32_t Tag, SpaceTag;
        const char16_t* Key;
        const char16_t* Caption;
    } rows[] = {
        {0, 0, u" ", u"空"},  {1, 0, u"2", u"2"},   {8, 0, u"9", u"9"},  {9, 0, u"A", u"A"},
        {34, 0, u"Z", u"Z"},  {35, 0, u"", u""},    {-1, 0, u"", u""},   {-1, -1, u"", u""},
        {0, 10, u"1", u"1"},  {10, 10, u" ", u"空"}, {11, 10, u"C", u"C"}, {20, 10, u"L", u"L"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PopupMenu_SetDuration_GetShortcutKeyText(row.Tag, row.SpaceTag), QString::fromUtf16(row.Key))
            << row.Tag << "/" << row.SpaceTag;
        // Key and caption differ only for Space, whose blank would be invisible in the menu and is
        // shown as 空.
        EXPECT_EQ(PopupMenu_SetDuration_GetShortcutKeyCaption(row.Tag, row.SpaceTag), QString::fromUtf16(row.Caption))
            << row.Tag << "/" << row.SpaceTag;
    }
}

// A menu like the grouping menu: ACount items of 140 x 50, six a column, Space for item 0.
std::vector<TrecQkDrawnMenuItem> GroupingItems(int32_t ACount)
{
    std::vector<TrecQkDrawnMenuItem> items;
    // The third field asks for a new column. Item 0 is excluded because 0 % 6 is 0 as well; with
    // seven items only item 6 carries the flag.
    for (int32_t i = 0; i < ACount; ++i)
        items.push_back({i, PopupMenu_SetDuration_GetShortcutKeyText(i, 0), i > 0 && i % 6 == 0, QSize(140, 50)});
    return items;
}

TEST(DrawnPopupMenuTest, ColumnsAndTheKeysThatChooseItems)
{
    std::vector<int32_t> chosen;
    TQkDrawnPopupMenu menu(nullptr, GroupingItems(7), {}, [&chosen](int32_t ATag) { chosen.push_back(ATag); });
    EXPECT_EQ(menu.GetColumnCount(), 2);
    EXPECT_EQ(menu.GetColumnOfItem(5), 0);
    EXPECT_EQ(menu.GetColumnOfItem(6), 1);
    // Column 1 starts after one item width and one bar; the height of 300 below is six rows of 50.
    EXPECT_EQ(menu.GetItemRect(6).topLeft(), QPoint(140 + TQkDrawnPopupMenu::BarWidth, 0));
    EXPECT_EQ(menu.size(), QSize(2 * 140 + TQkDrawnPopupMenu::BarWidth, 300));
    // Key 1 chooses nothing because item 0 has Space instead, and key 8 would belong to tag 7, one
    // past the last of the seven items.
    const struct {
        Qt::Key Key;
        int32_t Tag; // -1: nothing chosen
    } rows[] = {{Qt::Key_7, 6}, {Qt::Key_Space, 0}, {Qt::Key_1, -1}, {Qt::Key_8, -1}, {Qt::Key_2, 1}};
    for (const auto& row : rows) {
        chosen.clear();
        menu.Popup(QPoint(10, 10));
        QTest::keyClick(&menu, row.Key);
        EXPECT_EQ(chosen, row.Tag < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{row.Tag}) << row.Key;
        // A choosing key closes the menu and any other key leaves it open, hence the close()
        // before the next round.
        EXPECT_EQ(menu.isVisible(), row.Tag < 0) << row.Key;
        menu.close();
    }
    // Arrows move the choice, Enter takes it; Esc closes without one.
    chosen.clear();
    menu.Popup(QPoint(10, 10));
    // Column 1 holds only item 6, so moving right from column 0 ends there whichever row was
    // current.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return})
        QTest::keyClick(&menu, key);
    EXPECT_EQ(chosen, std::vector<int32_t>{6});
    menu.Popup(QPoint(10, 10));
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(chosen, std::vector<int32_t>{6});

    // Thirty-six items: six columns, the last item has no key.
    TQkDrawnPopupMenu big(nullptr, GroupingItems(36), {}, {});
    EXPECT_EQ(big.GetColumnCount(), 6);
    EXPECT_EQ(big.GetItem(35).KeyText, QString());
    // The stored key is "Z", so finding it by "z" shows that the lookup ignores case.
    EXPECT_EQ(big.FindItemByKey(QStringLiteral("z")), 34);
}

TEST(DurationPopupMenuTest, OneItemPerDurationDrawnWithItsPreviewAndChosenByMouseOrKey)
{
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(5, 1, 1);
    std::vector<TNvx4Duration> chosen;
    TNvxPopmenu_SetDuration menu(nullptr, {pitch}, [&chosen](TNvx4Duration ADuration) { chosen.push_back(ADuration); });
    ASSERT_EQ(menu.GetItemCount(), TNvxPopmenu_SetDuration::ItemCount);
    // Columns begin at items 6, 10 and 14; from 14 on the items are wider.
    const int32_t columns[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
    // The 21 items fall into columns of 6, 4, 4 and 7.
    for (int32_t tag = 0; tag < menu.GetItemCount(); ++tag) {
        EXPECT_EQ(menu.GetColumnOfItem(tag), columns[tag]) << tag;
        EXPECT_EQ(menu.GetItemRect(tag).size(), QSize(tag < 14 ? 150 : 210, 50)) << tag;
    }
    // Tags 21 and -1 lie just outside the items and give sdNone with an empty name.
    const struct {
        int32_t Tag;
        TNvx4Duration Duration;
        const char16_t* Name;
    } rows[] = {{0, sd64th, u"64分"}, {6, sd8th, u"8分"}, {10, sd4th, u"4分"}, {16, sd1th, u"1分(全音符)"},
                {20, sd1thPlus4, u"7条増时线"}, {21, sdNone, u""}, {-1, sdNone, u""}};
    for (const auto& row : rows) {
        EXPECT_EQ(TNvxPopmenu_SetDuration::DurationOfTag(row.Tag), row.Duration) << row.Tag;
        EXPECT_EQ(TNvxPopmenu_SetDuration::DurationName(row.Tag), QString::fromUtf16(row.Name)) << row.Tag;
    }

    // Every item is drawn with the pitch's text and its duration's suffix.
    QStringList drawn;
    // The drawer is set outside the menu and the lambda refers to the local list, so the previous
    // drawer has to be back before this test returns.
    const TNvx4ABCTextPreviewDrawer previous = PopupMenu_SetABCTextPreviewDrawer(
        [&drawn](QPainter&, const QString& AText, const QPoint&) { drawn << AText; });
    // grab() paints the menu into a pixmap without showing it, which calls the drawer once for
    // each item in tag order.
    menu.grab();
    PopupMenu_SetABCTextPreviewDrawer(previous);
    ASSERT_EQ(drawn.size(), TNvxPopmenu_SetDuration::ItemCount);
    EXPECT_EQ(drawn.at(10), pitch.ToABCText() + Duration_ToABCText(sd4th));
    EXPECT_EQ(drawn.at(3), pitch.ToABCText() + Duration_ToABCText(sd16th));

    // Each choice closes the menu, so it is opened again every time. Space picks tag 10 (sd4th), H
    // picks tag 16 (sd1th, counting A as 9), and the click lands on tag 6 (sd8th).
    menu.Popup(QPoint(0, 0));
    QTest::keyClick(&menu, Qt::Key_Space);
    menu.Popup(QPoint(0, 0));
    QTest::keyClick(&menu, Qt::Key_H);
    menu.Popup(QPoint(0, 0));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.GetItemRect(6).center());
    EXPECT_EQ(chosen, (std::vector<TNvx4Duration>{sd4th, sd1th, sd8th}));
}

} // namespace
