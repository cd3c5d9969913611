// The title-block editor: rows, steppers, the preview and its selection,
// the keys and row menus that open the builders, and OK's offer of the
// recognised rows.

#include "frmNvx4EditTitleBlock.h"

#include "DialogTestSupport.h"
#include "Nvx4.TitleBlock.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

using EditTitleBlockTest = TDialogTest;

// Finds a row's control by its object name, which is the base name with the row number appended;
// the callers pass the item's enum value as the row. EXPECT is used because gtest's ASSERT macros
// work only in functions returning void.
template <typename T>
T* Numbered(QDialog& AWindow, const char* AName, int ARow)
{
    T* child = AWindow.findChild<T*>(QString::fromLatin1(AName) + QString::number(ARow));
    EXPECT_NE(child, nullptr) << AName << ARow;
    return child;
}
QLineEdit* Row(QDialog& AWindow, int ARow) { return Numbered<QLineEdit>(AWindow, "btnedText", ARow); }
QString SizeLabel(QDialog& AWindow, int ARow) { return Numbered<QLabel>(AWindow, "lblSize", ARow)->text(); }
QString PosLabel(QDialog& AWindow, int ARow) { return Numbered<QLabel>(AWindow, "lblPos", ARow)->text(); }
// One click on the stepper's up or down button, so one step of the row's value. The labels and the
// records tell how large that step is.
void Step(QDialog& AWindow, const char* AUpDown, int ARow, bool bUp)
{
    auto* upDown = Numbered<TQkUpDown>(AWindow, AUpDown, ARow);
    (bUp ? upDown->GetUpButton() : upDown->GetDownButton())->click();
}
// The cast is valid only for the title-block editor itself, so call it only in steps queued under
// that window's name.
TNvx4FormEditTitleBlock& Form(QDialog& AWindow) { return static_cast<TNvx4FormEditTitleBlock&>(AWindow); }

void TriggerMenuItem(QDialog& AWindow, const char* AMenu, const QString& ACaption)
{
    // The caption must match exactly, including a trailing "…". trigger() returns only when a
    // dialog opened by the item has closed, so the caller can check the row straight afterwards.
    for (QAction* item : Child<QMenu>(AWindow, AMenu)->actions())
        if (item->text() == ACaption) {
            item->trigger();
            return;
        }
    ADD_FAILURE() << "no menu item " << ACaption.toStdString();
}

// The number of red pixels of an image.
int RedPixels(const QImage& AImage)
{
    int count = 0;
    // The mask drops the alpha byte, so an opaque 0xFFFF0000 becomes 0xFF0000 and counts as one.
    // Only pure red matches; blended edge pixels are left out. The tests use the count to tell
    // whether the selection frame is drawn.
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            count += (AImage.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
    return count;
}

// Builds a record in change mode with the given texts; items that are not named keep their
// defaults. Change mode matters to the callers, since it enables the remove button.
TrecNvx4FormInfo_EditTitleBlock TitleBlock(std::initializer_list<std::pair<TNvx4SectionTitleItemType, const char16_t*>> ATexts)
{
    TrecNvx4FormInfo_EditTitleBlock info;
    info.SetToDefault();
    info.EditType = setChange;
    for (const auto& [item, text] : ATexts)
        info.Value.ABCTextArray[item] = QString::fromUtf16(text);
    return info;
}

TEST_F(EditTitleBlockTest, RowsShowTheBlockAndComeBackCutOnOK)
{
    TrecNvx4FormInfo_EditTitleBlock info = TitleBlock({{tbitTitle, u"十五的月亮"}, {tbitKeyAndMeters, u"{1=G,2/4}"}});
    // Two positions away from the defaults show that they survive OK. The one for tbitLinePos is
    // checked only in the record, not on a label.
    info.Value.LinePosArray[tbitSubTitle] = 16.0f;
    info.Value.LinePosArray[tbitLinePos] = 7.5f;
    // Starts as true so that the false found after OK must have been written by the call.
    bool bFontSizeAdjusted = true;
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置标题"));
        EXPECT_TRUE(Child<QPushButton>(d, "btnRemove")->isEnabled());
        EXPECT_EQ(Child<QLabel>(d, "lblName4")->text(), QStringLiteral("调号拍号："));
        EXPECT_EQ(Row(d, tbitTitle)->text(), QStringLiteral("十五的月亮"));
        // The show call passes -1 as the item to select, and the focus then goes to the title's
        // row.
        EXPECT_EQ(d.focusWidget(), Row(d, tbitTitle));
        EXPECT_EQ(PosLabel(d, tbitSubTitle), QStringLiteral("16.0"));
        EXPECT_EQ(SizeLabel(d, tbitTitle),
                  QString::number(MusicFont_GetFontSize(fuTitle), 'f', 2));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
        // Longer than a row may be: of the 320 characters, 300 are left in the record after OK.
        Row(d, tbitSubTitle2)->setText(QString(320, u'长'));
    });
    ASSERT_TRUE(ShowFormEditTitleBlock(info, bFontSizeAdjusted, false, -1));
    EXPECT_FALSE(bFontSizeAdjusted);
    EXPECT_EQ(info.Value.ABCTextArray[tbitSubTitle2].size(), 300);
    EXPECT_EQ(info.Value.LinePosArray[tbitSubTitle], 16.0f);
    EXPECT_EQ(info.Value.LinePosArray[tbitLinePos], 7.5f);
    EXPECT_EQ(info.EditType, setChange);
}

TEST_F(EditTitleBlockTest, SizeStepsChangeTheFontAtOnceAndCancelPutsThemBack)
{
    // The sizes belong to the shared music font and not to the record. 0.3 is chosen to lie less
    // than one step above the smallest size.
    MusicFont_SetFontSize(fuKeyAndMeters, 0.3f);
    const float title = MusicFont_GetFontSize(fuTitle);
    TrecNvx4FormInfo_EditTitleBlock info = TitleBlock({{tbitTitle, u"歌"}, {tbitKeyAndMeters, u"{1=G,2/4}"}});
    bool bFontSizeAdjusted = false;
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [](QDialog& d) {
        EXPECT_EQ(SizeLabel(d, tbitKeyAndMeters), QStringLiteral("0.30"));
        // A step is 0.25, so 0.30 would become 0.05; the size stops at 0.10 instead, and the next
        // step down leaves it there.
        Step(d, "udSize", tbitKeyAndMeters, false);
        EXPECT_EQ(SizeLabel(d, tbitKeyAndMeters), QStringLiteral("0.10"));
        EXPECT_FLOAT_EQ(MusicFont_GetFontSize(fuKeyAndMeters), 0.1f);
        Step(d, "udSize", tbitKeyAndMeters, false);
        EXPECT_EQ(SizeLabel(d, tbitKeyAndMeters), QStringLiteral("0.10"));
        // Changes a second font, so that Esc has to restore more than the last one touched.
        Step(d, "udSize", tbitTitle, true);
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditTitleBlock(info, bFontSizeAdjusted, false, -1));
    EXPECT_FLOAT_EQ(MusicFont_GetFontSize(fuKeyAndMeters), 0.3f);
    EXPECT_FLOAT_EQ(MusicFont_GetFontSize(fuTitle), title);

    // The same step again, now ended by OK: the new size stays in the font and the flag tells the
    // caller that sizes were changed.
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [](QDialog& d) { Step(d, "udSize", tbitTitle, true); });
    ASSERT_TRUE(ShowFormEditTitleBlock(info, bFontSizeAdjusted, false, -1));
    EXPECT_TRUE(bFontSizeAdjusted);
    EXPECT_FLOAT_EQ(MusicFont_GetFontSize(fuTitle), title + 0.25f);
}

TEST_F(EditTitleBlockTest, ClicksSelectAnItemForThePreviewArrows)
{
    TrecNvx4FormInfo_EditTitleBlock info = TitleBlock({{tbitTitle, u"十五的月亮"}, {tbitExpression, u"{J=70} 稍慢"}});
    info.Value.LinePosArray[tbitExpression] = 20.0f;
    bool bFontSizeAdjusted = false;
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [](QDialog& d) {
        TNvx4FormEditTitleBlock& form = Form(d);
        // The last argument of the show call names the item selected at opening; it also gets the
        // focus and the red frame.
        EXPECT_EQ(form.GetSelectedItem(), tbitExpression);
        EXPECT_EQ(d.focusWidget(), Row(d, tbitExpression));
        EXPECT_GT(RedPixels(PreviewOf(d)), 0);
        auto* preview = Child<TQkPreviewImage>(d, "imgPreview");
        // The bounds are in the preview's own coordinates, so their centre can be used directly as
        // the click position. They must not be empty, or the click would miss the title.
        const QRect title = form.GetItemBounds()[tbitTitle].ToQRect();
        ASSERT_FALSE(title.isEmpty());
        QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, title.center());
        EXPECT_EQ(form.GetSelectedItem(), tbitTitle);
        // Down moves the item down the page, which raises its position: one step takes the title
        // from 0 to 0.5.
        Child<TQkUpDown>(d, "UpDownPreview_Pos")->GetDownButton()->click();
        EXPECT_EQ(PosLabel(d, tbitTitle), QStringLiteral("0.5"));
        // Outside every item: nothing selected, no frame, the arrows idle.
        QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(2, preview->height() - 2));
        EXPECT_EQ(form.GetSelectedItem(), -1);
        EXPECT_EQ(RedPixels(PreviewOf(d)), 0);
        // Read after the selection was cleared, so that the comparison shows whether the idle
        // arrows still change the row selected before.
        const QString size = SizeLabel(d, tbitTitle);
        Child<TQkUpDown>(d, "UpDownPreview_Size")->GetUpButton()->click();
        Child<TQkUpDown>(d, "UpDownPreview_Pos")->GetUpButton()->click();
        EXPECT_EQ(SizeLabel(d, tbitTitle), size);
        EXPECT_EQ(PosLabel(d, tbitTitle), QStringLiteral("0.5"));
    });
    ASSERT_TRUE(ShowFormEditTitleBlock(info, bFontSizeAdjusted, false, tbitExpression));
    // Only the position step made while the title was selected reaches the record. The idle size
    // arrow must not count as a font change either, so the flag stays false.
    EXPECT_EQ(info.Value.LinePosArray[tbitTitle], 0.5f);
    EXPECT_FALSE(bFontSizeAdjusted);
}

TEST_F(EditTitleBlockTest, AlignmentKeys)
{
    struct TCase {
        const char* Name;
        const char16_t* KeyAndMeters;
        Qt::Key Key;
        // Expected places of the subtitle and the credits; nullptr: as the key row's top says.
        const char16_t* SubTitle;
        const char16_t* WordsBy;
    };
    // The rows start at 13.0 for the subtitle, 16.0 for the key row and 14.0 for the credits. F11
    // copies the key row's number, so both become 16.0 even when that row is empty. F9 lines up
    // the drawn tops, which an empty key row does not have, so 13.0 and 14.0 stay.
    const TCase cases[] = {
        {"F9, empty key row", u"", Qt::Key_F9, u"13.0", u"14.0"},
        {"F11, empty key row", u"", Qt::Key_F11, u"16.0", u"16.0"},
        {"F11", u"{1=G,2/4}", Qt::Key_F11, u"16.0", u"16.0"},
        {"F9", u"{1=G,2/4}", Qt::Key_F9, nullptr, nullptr},
        {"Ctrl+F9 does nothing", u"{1=G,2/4}", Qt::Key_F9, u"13.0", u"14.0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4FormInfo_EditTitleBlock info = TitleBlock(
            {{tbitSubTitle, u"女声独唱"}, {tbitKeyAndMeters, c.KeyAndMeters}, {tbitWordsByAndMusicBy, u"{张三,店小二}"}});
        info.Value.LinePosArray[tbitSubTitle] = 13.0f;
        info.Value.LinePosArray[tbitKeyAndMeters] = 16.0f;
        info.Value.LinePosArray[tbitWordsByAndMusicBy] = 14.0f;
        // The case's name decides whether Ctrl is held, so a renamed case must keep or avoid the
        // "Ctrl" prefix accordingly.
        const bool bCtrl = std::string(c.Name).starts_with("Ctrl");
        Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [&c, bCtrl](QDialog& d) {
            // The key goes to the title's row, which shows that the alignment does not depend on
            // the focus being in one of the rows it moves.
            QTest::keyClick(Row(d, tbitTitle), c.Key, bCtrl ? Qt::ControlModifier : Qt::NoModifier);
            if (c.SubTitle) {
                EXPECT_EQ(PosLabel(d, tbitSubTitle), QString::fromUtf16(c.SubTitle));
                EXPECT_EQ(PosLabel(d, tbitWordsByAndMusicBy), QString::fromUtf16(c.WordsBy));
                return;
            }
            // The tops of the subtitle and the credits meet the key row's.
            const auto& bounds = Form(d).GetItemBounds();
            // Items of different heights need different position numbers to share a top, so F9 is
            // checked on the drawn bounds, with one unit allowed for rounding.
            EXPECT_NEAR(bounds[tbitSubTitle].Top, bounds[tbitKeyAndMeters].Top, 1);
            EXPECT_NEAR(bounds[tbitWordsByAndMusicBy].Top, bounds[tbitKeyAndMeters].Top, 1);
        }, TModalEnd::Esc);
        bool bFontSizeAdjusted = false;
        EXPECT_FALSE(ShowFormEditTitleBlock(info, bFontSizeAdjusted, false, -1));
    }
}

TEST_F(EditTitleBlockTest, PageSymbolModeKeepsTheSizes)
{
    struct TCase {
        TNvx4SymbolEditType EditType;
        bool bForPageSymbol;
        const char16_t* Caption;
        bool bRemoveEnabled;
    };
    // In page-symbol mode each edit type has its own caption; outside it, adding shows the general
    // 设置标题 and removing has a caption of its own. The remove button is disabled only while adding.
    const TCase cases[] = {
        {setAdd, true, u"添加特殊标题", false}, {setChange, true, u"修改特殊标题", true},
        {setRemove, true, u"删除特殊标题", true}, {setAdd, false, u"设置标题", false},
        {setRemove, false, u"删除标题", true},
    };
    for (const TCase& c : cases) {
        TrecNvx4FormInfo_EditTitleBlock info = TitleBlock({{tbitTitle, u"歌"}});
        info.EditType = c.EditType;
        Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf16(c.Caption));
            EXPECT_EQ(Child<QPushButton>(d, "btnRemove")->isEnabled(), c.bRemoveEnabled);
            // In page-symbol mode both ways to change a size are shut, the row's stepper and the
            // preview's, while the position steps below still work.
            EXPECT_EQ(Numbered<TQkUpDown>(d, "udSize", tbitTitle)->isEnabled(), !c.bForPageSymbol);
            EXPECT_EQ(Child<TQkUpDown>(d, "UpDownPreview_Size")->isEnabled(), !c.bForPageSymbol);
            Step(d, "udPos", tbitTitle, false);
            EXPECT_EQ(PosLabel(d, tbitTitle), QStringLiteral("0.5"));
        }, TModalEnd::Esc);
        bool bFontSizeAdjusted = false;
        EXPECT_FALSE(ShowFormEditTitleBlock(info, bFontSizeAdjusted, c.bForPageSymbol, -1));
    }

    // The remove button answers OK with setRemove.
    TrecNvx4FormInfo_EditTitleBlock info = TitleBlock({{tbitTitle, u"歌"}});
    // The record enters in change mode, so the setRemove found afterwards can only come from the
    // button.
    Runner.ThenButton(QStringLiteral("TNvx4FormEditTitleBlock"), nullptr, QStringLiteral("删除"));
    bool bFontSizeAdjusted = false;
    ASSERT_TRUE(ShowFormEditTitleBlock(info, bFontSizeAdjusted, true, -1));
    EXPECT_EQ(info.EditType, setRemove);
}

TEST_F(EditTitleBlockTest, OKOffersTheRecognisedRows)
{
    struct TCase {
        const char16_t* KeyAndMeters;
        const char16_t* Expression;
        bool bAnswer;  // the hint's answer, when it asks
        const char16_t* StoredKeyAndMeters;
        const char16_t* StoredExpression;
        const char16_t* Findings;  // nullptr: no hint
    };
    // In the first case only the key row is listed, because {J=96} already has the proper form. In
    // the second nothing is listed and no hint appears, so its bAnswer has no effect. In the third
    // both rows are listed, and answering 否 stores them as typed.
    const TCase cases[] = {
        {u"升C调 2/4", u"{J=96}", true, u"{1=#C,2/4}", u"{J=96}", u"“升C调 2/4”应为\"{1=#C,2/4}\".\r\n"},
        {u"{1=#C,2/4}", u"{J=96}", true, u"{1=#C,2/4}", u"{J=96}", nullptr},
        {u"D调", u"每分钟72拍 稍快", false, u"D调", u"每分钟72拍 稍快",
         u"“D调”应为\"{1=D}\".\r\n“每分钟72拍 稍快”应为\"{J=72} 稍快\".\r\n"},
    };
    for (const TCase& c : cases) {
        TrecNvx4FormInfo_EditTitleBlock info =
            TitleBlock({{tbitKeyAndMeters, c.KeyAndMeters}, {tbitExpression, c.Expression}});
        // The number of opened windows is checked for each case, so entries of the previous one
        // must go.
        Runner.Log.clear();
        Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), nullptr);
        // The hint is queued only where it is expected; the log size below confirms it, with two
        // windows when there are findings and one when there are none.
        if (c.Findings)
            Runner.ThenButton(QStringLiteral("TNvx4FormOperationHint"), nullptr,
                              c.bAnswer ? QStringLiteral("是") : QStringLiteral("否"));
        bool bFontSizeAdjusted = false;
        // True is expected for either answer: refusing the corrections keeps the texts but does
        // not cancel OK.
        ASSERT_TRUE(ShowFormEditTitleBlock(info, bFontSizeAdjusted, false, -1));
        EXPECT_EQ(info.Value.ABCTextArray[tbitKeyAndMeters], QString::fromUtf16(c.StoredKeyAndMeters));
        EXPECT_EQ(info.Value.ABCTextArray[tbitExpression], QString::fromUtf16(c.StoredExpression));
        EXPECT_EQ(Runner.Log.size(), c.Findings ? 2 : 1);
        if (c.Findings) {
            // The hint's text is still in the shared hint data after the window has closed.
            // Matching the blank line before the findings and the sentence after them makes the
            // list exact, so an extra or missing row would fail.
            EXPECT_TRUE(OperationHintData_GetPtr(ofhtCorrectABCText)
                            ->strHint.contains(QStringLiteral("\r\n\r\n") + QString::fromUtf16(c.Findings) +
                                               QStringLiteral("\r\n不规范的填写")));
        }
    }
}

TEST_F(EditTitleBlockTest, KeysAndRowMenusOpenTheBuilders)
{

    TrecNvx4FormInfo_EditTitleBlock info = TitleBlock({{tbitTitle, u"十五 的 月亮"}});
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [](QDialog& d) {
        QLineEdit* title = Row(d, tbitTitle);
        QAction* spaced = nullptr;
        // The action is looked up once and kept, because its tick is checked after the key, after
        // the trigger and after the menu opens.
        for (QAction* item : Child<QMenu>(d, "PopupMenu_Title")->actions())
            if (item->text() == QStringLiteral("分散对齐"))
                spaced = item;
        ASSERT_NE(spaced, nullptr);
        // F1 removes the blanks between the characters and adds the braces. Triggering the ticked
        // item then takes the braces off again but does not bring the blanks back.
        QTest::keyClick(title, Qt::Key_F1);
        EXPECT_EQ(title->text(), QStringLiteral("{十五的月亮}"));
        EXPECT_TRUE(spaced->isChecked());
        spaced->trigger();
        EXPECT_EQ(title->text(), QStringLiteral("十五的月亮"));
        EXPECT_FALSE(spaced->isChecked());
        // Opening the menu ticks the item by the title's form.
        title->setText(QStringLiteral("{歌}"));
        // The signal is emitted by hand, which runs the menu's preparation without popping it up.
        emit Child<QMenu>(d, "PopupMenu_Title")->aboutToShow();
        EXPECT_TRUE(spaced->isChecked());
        title->setText(QStringLiteral("十五的月亮"));
        TriggerMenuItem(d, "PopupMenu_Intro", QStringLiteral("本谱使用Tonlet简谱编辑软件制作"));
        EXPECT_EQ(Row(d, tbitIntro)->text(), QStringLiteral("本谱使用Tonlet简谱编辑软件制作"));
        // A modifier the row does not name: nothing opens.
        QTest::keyClick(title, Qt::Key_F2, Qt::ControlModifier);
        QTest::keyClick(title, Qt::Key_F2);                      // simple key and meters: OK
        EXPECT_EQ(Row(d, tbitKeyAndMeters)->text(), QStringLiteral("{1=C,4/4}"));
        // The chosen format replaces the whole key row, so the {1=C,4/4} from the simple set-up is
        // gone.
        QTest::keyClick(title, Qt::Key_F2, Qt::ShiftModifier);   // format list: format 01
        EXPECT_EQ(Row(d, tbitKeyAndMeters)->text(), QStringLiteral("{1=bE,2/4}"));
        Row(d, tbitKeyAndMeters)->setText(QStringLiteral("D调"));
        QTest::keyClick(title, Qt::Key_F6);                      // auto-correct, accepted
        EXPECT_EQ(Row(d, tbitKeyAndMeters)->text(), QStringLiteral("{1=D}"));
        QTest::keyClick(title, Qt::Key_F3, Qt::ShiftModifier);   // four-row builder, cancelled
        QTest::keyClick(title, Qt::Key_F4);                      // simple tempo
        EXPECT_EQ(Row(d, tbitExpression)->text(), QStringLiteral("{J=120.0}"));
        // The step queued for this builder fills in the demonstration and ticks the right
        // alignment, hence the braces around the three lines.
        TriggerMenuItem(d, "PopupMenu_WordsBy", QStringLiteral("简易设定词曲作者2(任意多行)…"));
        EXPECT_EQ(Row(d, tbitWordsByAndMusicBy)->text(), QStringLiteral("{作词：XXX、XX\\n作曲：XX\\n译配：XXX}"));
        // The editor's own demonstration button opens no window; it overwrites the rows, including
        // the credits and the tempo just built.
        QTest::mouseClick(ButtonByCaption(d, QStringLiteral("示范填写")), Qt::LeftButton);
        EXPECT_EQ(Row(d, tbitWordsByAndMusicBy)->text(), QStringLiteral("{张三,店小二、王二麻子}"));
        EXPECT_EQ(Row(d, tbitExpression)->text(), QStringLiteral("{J=70}  稍慢，真挚、深情地"));
        QTest::mouseClick(ButtonByCaption(d, QStringLiteral("帮助")), Qt::LeftButton);
        QTest::mouseClick(ButtonByCaption(d, QStringLiteral("设置字体")), Qt::LeftButton);
    }, TModalEnd::Esc);
    // These steps must stand in the order in which the first step opens the windows: F2, Shift+F2,
    // F6, Shift+F3, F4, the credits menu, help, fonts. F1, the intro item and the demonstration
    // button open nothing and have no step.
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_KeyAndMeters_GetABCText"), nullptr);
    Runner.Then(QStringLiteral("TNvx5FormDetectABCText"), nullptr);
    Runner.Then(QStringLiteral("TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New"), nullptr, TModalEnd::Esc);
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_Expression"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2"), [](QDialog& d) {
        QTest::mouseClick(ButtonByCaption(d, QStringLiteral("示范填写")), Qt::LeftButton);
        Child<QCheckBox>(d, "chkRightAlign")->click();
    }, TModalEnd::CtrlEnter);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    bool bFontSizeAdjusted = false;
    EXPECT_FALSE(ShowFormEditTitleBlock(info, bFontSizeAdjusted, false, -1));
    // Guards the two indexes below. Entry 0 is the editor, 1 to 6 are the builders, 7 is the help
    // and 8 the font message.
    ASSERT_GE(Runner.Log.size(), 9);
    EXPECT_TRUE(Runner.Log[7].startsWith(QStringLiteral("MessageBox: 帮助 | “标题”编辑窗口帮助\r\n----")));
    EXPECT_TRUE(Runner.Log[7].endsWith(QStringLiteral("\r\n为获得标准效果，经常需要使用大括号、ABC代码以及转义字符.")));
    EXPECT_TRUE(Runner.Log[8].endsWith(QStringLiteral("相应的快捷键是Ctrl+F5.")));
}

} // namespace
