/*
 * Checks the static helpers of TQkMyUtilsVCL against live Qt widgets that each test builds for
 * itself. The first test sets control values and counts the change signals that come out; the next
 * one reads and steps numbers in edits and labels. The rest covers the caret and the selection,
 * menus built from strings or from other menus, a file filter text and drawing on an image. Some
 * helpers are also called with a null control and must then do nothing or answer with a default.
 * The widgets need a QApplication to exist before the tests run.
 */
#include "MyUtils.VCL.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "NonEnglishLocale.h"

namespace {

TEST(MyUtilsVCLTest, ValuesAreSetWithoutChangeSignals)
{
    // One counter serves every control below, so the single check for 0 near the end covers them
    // all. It is declared before the widgets and so outlives the connections that hold a reference
    // to it.
    int changes = 0;
    const auto count = [&changes] { ++changes; };
    QWidget form;
    TQkLabeledEdit edit(QStringLiteral("长度："), &form);
    QObject::connect(&edit, &QLineEdit::textChanged, count);
    TQkMyUtilsVCL::LabeledEdit_SetText(&edit, QStringLiteral("12"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    TQkButtonedEdit buttoned(&form);
    QObject::connect(&buttoned, &QLineEdit::textChanged, count);
    TQkMyUtilsVCL::ButtonedEdit_SetText(&buttoned, QStringLiteral("文字"));
    EXPECT_EQ(buttoned.text(), QStringLiteral("文字"));

    QComboBox combo;
    combo.addItems({"a", "b", "c"});
    QObject::connect(&combo, &QComboBox::currentIndexChanged, count);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(&combo, 2);
    EXPECT_EQ(combo.currentIndex(), 2);
    // The text is looked up among the items: "b" is item 1, so the index moves from 2 to 1.
    TQkMyUtilsVCL::ComboBox_SetText(&combo, QStringLiteral("b"));
    EXPECT_EQ(combo.currentIndex(), 1);

    QCheckBox check;
    QObject::connect(&check, &QCheckBox::toggled, count);
    TQkMyUtilsVCL::CheckBox_SetChecked(&check, true);
    EXPECT_TRUE(check.isChecked());

    QRadioButton single;
    QObject::connect(&single, &QRadioButton::toggled, count);
    TQkMyUtilsVCL::RadioButton_SetChecked(&single, true);
    EXPECT_TRUE(single.isChecked());

    QButtonGroup group;
    QRadioButton r0, r1;
    group.addButton(&r0, 0);
    group.addButton(&r1, 1);
    // Checked before the signal is connected, so this step is not counted. With button 0 checked,
    // the move to button 1 changes two buttons, and either change would emit idToggled if signals
    // were let through.
    r0.setChecked(true);
    QObject::connect(&group, &QButtonGroup::idToggled, count);
    TQkMyUtilsVCL::RadioGroup_SetItemIndex(&group, 1);
    EXPECT_EQ(group.checkedId(), 1);
    // -1 leaves no button checked. An exclusive QButtonGroup does not let its checked button be
    // cleared by setChecked(false), so that call alone would not get the group into this state.
    TQkMyUtilsVCL::RadioGroup_SetItemIndex(&group, -1);
    EXPECT_EQ(group.checkedId(), -1);

    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("1"));
    tabs.addTab(new QWidget, QStringLiteral("2"));
    // Connected after the tabs are added, because the first tab added to an empty QTabWidget moves
    // the current index from -1 to 0 and emits currentChanged.
    QObject::connect(&tabs, &QTabWidget::currentChanged, count);
    TQkMyUtilsVCL::PageControl_SetActiveIndex(&tabs, 1);
    EXPECT_EQ(tabs.currentIndex(), 1);

    QSpinBox spin;
    QObject::connect(&spin, &QSpinBox::valueChanged, count);
    TQkMyUtilsVCL::SpinEdit_SetValue(&spin, 7);
    EXPECT_EQ(spin.value(), 7);

    QSlider slider;
    QObject::connect(&slider, &QSlider::valueChanged, count);
    TQkMyUtilsVCL::Trackbar_SetPos(&slider, 9);
    EXPECT_EQ(slider.value(), 9);

    QPlainTextEdit memo;
    QObject::connect(&memo, &QPlainTextEdit::textChanged, count);
    TQkMyUtilsVCL::Memo_SetText(&memo, QStringLiteral("a\nb"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("a\nb"));

    QGroupBox panel;
    auto* inside = new QLabel(QStringLiteral("x"), &panel);
    QObject::connect(&panel, &QGroupBox::toggled, count);
    // isVisible() is false for a child whose parent is not shown, so without this line the
    // expanded panel could not be told from the collapsed one.
    panel.show();
    TQkMyUtilsVCL::CategoryPanel_SetCollapsed(&panel, true);
    EXPECT_FALSE(inside->isVisible());
    TQkMyUtilsVCL::CategoryPanel_SetCollapsed(&panel, false);
    EXPECT_TRUE(inside->isVisible());
    EXPECT_TRUE(panel.isChecked());

    EXPECT_EQ(changes, 0);
    edit.setText(QStringLiteral("13"));  // the signals themselves are connected
    EXPECT_EQ(changes, 1);
    // A missing control is no error.
    TQkMyUtilsVCL::LabeledEdit_SetText(nullptr, QStringLiteral("x"));
    TQkMyUtilsVCL::RadioGroup_SetItemIndex(nullptr, 1);
}

TEST(MyUtilsVCLTest, ALabelledEditsLabelFollowsItsEditAndItsNumbersUseThePointWhateverTheLocale)
{
    // Lives to the end of the test, so every conversion below runs under it.
    const TNonEnglishLocale locale;
    QWidget form;
    TQkLabeledEdit edit(QStringLiteral("附加偏移(系数)："), &form);
    form.show();
    edit.setEnabled(false);
    EXPECT_FALSE(edit.GetEditLabel()->isEnabled());
    edit.setEnabled(true);
    edit.hide();
    EXPECT_FALSE(edit.GetEditLabel()->isVisible());
    edit.show();
    EXPECT_TRUE(edit.GetEditLabel()->isVisible());

    // The call in the loop passes a step of 1, two decimals and the limits 0 and 10; bDec
    // subtracts the step instead of adding it. "9.5" goes to 10.5 and is cut to 10, "2.25" goes
    // down to 1.25. "1,5" does not count as a number, because the decimal separator is the point.
    struct TCase {
        const char* Text;
        bool bDec;
        const char* Result;
    };
    const TCase cases[] = {
        {"9.5", false, "10.00"},  // clamped to the maximum
        {"0.5", true, "0.00"},    // clamped to the minimum
        {"3", false, "4.00"},
        {"2.25", true, "1.25"},
        {"abc", false, "abc"},  // no number: unchanged
        {"1,5", false, "1,5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        edit.setText(QString::fromLatin1(c.Text));
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(&edit, 1, 2, c.bDec, 0, 10);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.Result));
    }
    // The whole text has to be a number: "12x" gives the default -5 rather than 12, while blanks
    // around the digits are accepted.
    edit.setText(QStringLiteral("12x"));
    EXPECT_EQ(TQkMyUtilsVCL::LabeledEdit_GetValue_Integer(&edit, -5), -5);
    edit.setText(QStringLiteral(" 12 "));
    EXPECT_EQ(TQkMyUtilsVCL::LabeledEdit_GetValue_Integer(&edit, -5), 12);
    EXPECT_EQ(TQkMyUtilsVCL::LabeledEdit_GetValue_Integer(nullptr, -5), -5);
    edit.setText(QStringLiteral("2.5"));
    EXPECT_FLOAT_EQ(TQkMyUtilsVCL::LabeledEdit_GetValue_Single(&edit, 0), 2.5f);

    QLabel label(QStringLiteral("1.5"));
    // The step is added to the number in the text and written back with one decimal: 1.5 + 100 =
    // 101.5.
    TQkMyUtilsVCL::Label_AdjustValue(&label, 100, 1);
    EXPECT_EQ(label.text(), QStringLiteral("101.5"));
    EXPECT_FLOAT_EQ(TQkMyUtilsVCL::Label_GetValue_Single(&label, 0), 101.5f);
    // With no decimals 0.125 becomes 0, and the text has no point.
    TQkMyUtilsVCL::Label_SetValue(&label, 0.125f, 0);
    EXPECT_EQ(label.text(), QStringLiteral("0"));
}

TEST(MyUtilsVCLTest, TextIsInsertedAtTheCaretOfTheActiveEdit)
{
    QWidget form;
    auto* edit = new QLineEdit(QStringLiteral("1=C"), &form);
    form.show();
    edit->setFocus();
    edit->setSelection(1, 2);  // "=C" selected: inserted before it, nothing replaced
    ASSERT_EQ(TQkMyUtilsVCL::GetActiveEdit(&form), edit);
    EXPECT_TRUE(TQkMyUtilsVCL::InsertTextToCaret_OfActiveEdit(&form, QStringLiteral("#")));
    EXPECT_EQ(edit->text(), QStringLiteral("1#=C"));
    // The caret ends just behind the inserted text: offset 1 plus a length of 1.
    EXPECT_EQ(edit->cursorPosition(), 2);
    QWidget other;
    EXPECT_FALSE(TQkMyUtilsVCL::InsertTextToCaret_OfActiveEdit(&other, QStringLiteral("#")));

    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("a\nbc\nd"));
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(3);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    EXPECT_EQ(TQkMyUtilsVCL::Memo_GetCaretLineIndex(&memo), 1);
    EXPECT_EQ(TQkMyUtilsVCL::Memo_GetSelectionText(&memo), QStringLiteral("c\r\nd"));
    EXPECT_EQ(TQkMyUtilsVCL::Memo_GetCaretLineIndex(nullptr), -1);

    QListWidget list;
    // With no current row the answer is an empty text.
    EXPECT_TRUE(TQkMyUtilsVCL::ListBox_GetText(&list).isEmpty());
    list.addItems({"x", "y"});
    list.setCurrentRow(1);
    EXPECT_EQ(TQkMyUtilsVCL::ListBox_GetText(&list), QStringLiteral("y"));
}

TEST(MyUtilsVCLTest, MenusFromStrings)
{
    std::vector<int32_t> clicked;
    // An item's tag is its index in the array, and the separator uses up an index too, so "b" has
    // tag 2 and not 1. The caller owns the returned menu.
    std::unique_ptr<QMenu> menu(TQkMyUtilsVCL::CreateMenuFromStringArray(
        {"a", "---", "b"}, [&](QAction* Sender) { clicked.push_back(TQkMyUtilsVCL::MenuItem_GetTag(Sender)); }));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(TQkMyUtilsVCL::MenuItem_GetTag(items[0]), 0);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("b"));
    items[2]->trigger();
    items[0]->trigger();
    EXPECT_EQ(clicked, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(TQkMyUtilsVCL::CreateMenuFromStringArray({}, nullptr), nullptr);

    TQkMyUtilsVCL::InsertMenuItemToStart(menu.get(), QStringLiteral("Title"));
    // The three items from before, plus the title and a separator below it.
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Title"));
    EXPECT_TRUE(menu->actions()[1]->isSeparator());

    // A popup of a menu's sub-items shares the items themselves.
    QMenu main;
    QMenu* sub = main.addMenu(QStringLiteral("Edit"));
    QAction* copy = TQkMyUtilsVCL::AddMenuItem(sub, QStringLiteral("Copy"), nullptr, 7);
    copy->setCheckable(true);
    std::unique_ptr<QMenu> popup(TQkMyUtilsVCL::CreatePopupMenuFromMenuSubItems(sub->menuAction()));
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_EQ(popup->actions()[0], copy);
    QMenu plain;
    TQkMyUtilsVCL::AddMenu_MenuItemToMenu(&plain, copy);
    // This adds the items of main, not main as a submenu: its one item "Edit" lands behind copy,
    // so the entry at index 1 opens sub.
    TQkMyUtilsVCL::AddMenu_MenuToMenuItem(&plain, &main);
    ASSERT_EQ(plain.actions().size(), 2);
    EXPECT_EQ(plain.actions()[1]->menu(), sub);

    // A clone is an item of its own that runs the source's handler.
    int copies = 0;
    QObject::connect(copy, &QAction::triggered, [&copies] { ++copies; });
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    copy->setEnabled(false);
    copy->setObjectName(QStringLiteral("mnuCopy"));
    // Created without a parent, so the unique_ptr is its owner.
    std::unique_ptr<QAction> clone(TQkMyUtilsVCL::CloneMenuItem(copy, nullptr));
    ASSERT_NE(clone.get(), copy);
    EXPECT_EQ(clone->text(), QStringLiteral("Copy"));
    EXPECT_EQ(clone->shortcut(), copy->shortcut());
    EXPECT_FALSE(clone->isEnabled());
    EXPECT_EQ(clone->objectName(), QStringLiteral("mnuCopy"));
    EXPECT_EQ(TQkMyUtilsVCL::MenuItem_GetTag(clone.get()), 7);
    // The clone took over the disabled state and has to be enabled before it is triggered. The
    // source stays disabled, yet its handler runs once.
    clone->setEnabled(true);
    clone->trigger();
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(TQkMyUtilsVCL::CloneMenuItem(nullptr, nullptr), nullptr);
}

TEST(MyUtilsVCLTest, FileFilterAndPointIndicator)
{
    EXPECT_EQ(TQkMyUtilsVCL::FileFilterOfExtName(QStringLiteral("nvxabc")), QString::fromUtf8("nvxabc文件 (*.nvxabc)"));

    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The painter is destroyed at the end of the block, so it has finished before the pixels
        // are read and before the next painter opens on the same image.
        QPainter painter(&image);
        TQkMyUtilsVCL::Canvas_DrawPointIndicator(painter, QPoint(10, 10), 8);
    }
    const auto whitePixels = [&image] {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        return n;
    };
    EXPECT_GT(whitePixels(), 4);
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0));  // the inside stays
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));    // and the outside
    {
        QPainter painter(&image);
        // The second call must use the same centre and size: it turns the white pixels of the
        // first mark back to black, which is how a caller removes a mark.
        TQkMyUtilsVCL::Canvas_DrawPointIndicator(painter, QPoint(10, 10), 8);
    }
    EXPECT_EQ(whitePixels(), 0);  // drawn twice: gone
}

} // namespace
