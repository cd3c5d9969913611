// The dialogs in the running program: keys of the score view open them
// through the program's provider, the scripted runner fills them in, and the
// document changes as the user's answer says.

#include "../shell/MainWindowTestSupport.h"

#include "BarNumberMarks.h"
#include "DialogTestSupport.h"
#include "BracedScoreSupport.h"
#include "ExtendSymbolGroupsScope.h"
#include "FakeClock.h"
#include "frmFloatTool.h"
#include "frmNvx4GetABCTextOfAttachExtend.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// The helpers feed key and mouse events to the score view and look up attached symbols in the
// current model. An edit may renumber symbols, so the tests look an index up again after a change
// instead of keeping it.
class DialogsEndToEndTest : public TMainWindowTest {
protected:
    // Saves the shared flags before the body clears them, so hints can appear in each test
    // whatever ran earlier.
    DialogsEndToEndTest() : FShown(OperationHintShownArray())
    {
        OperationHintData_InitializeAll();
        OperationHintShownArray().fill(false);
    }
    ~DialogsEndToEndTest() override { OperationHintShownArray() = FShown; }

    // A key pressed and released on the score view.
    void PressKey(int AQtKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString())
    {
        // sendEvent delivers straight to the view and returns after it has been handled, so the
        // keyboard focus plays no part and a dialog opened by the key has already been answered
        // when this returns.
        QWidget* view = Form->GetScorePanel();
        QKeyEvent press(QEvent::KeyPress, AQtKey, AModifiers, AText);
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, AQtKey, AModifiers, AText);
        QCoreApplication::sendEvent(view, &release);
    }

    // The centre of the attached symbol AAttach on the score view.
    QPoint AttachCentre(int32_t AAttach)
    {
        // The rectangle is taken through the view's own context, so the result is in the
        // coordinates that the mouse helpers use. It holds until the next edit or layout change.
        const TRect r =
            Model().GetDeviceRectOfSymbol(Form->GetScorePanel()->GetViewContext(), {sbtAttach, AAttach});
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // The first attached symbol of kind AKind on the basic symbol ABasic; -1.
    int32_t AttachOf(TNvx4SymbolType AKind, int32_t ABasic)
    {
        // A plain scan in attachment order, so with two of the same kind on one note the lower
        // index wins. A result of -1 must be ruled out before the index is used for a position.
        for (int32_t k = 0; k < Model().Attach_GetCount(); ++k)
            if (Model().Attach_GetSymbolType(k) == AKind && Model().Attach_GetBasicIndex(k) == ABasic)
                return k;
        return -1;
    }
    void DoubleClick(const QPoint& AAt)
    {
        // Mouse events go to the viewport, the child that shows the scrolled content, while the
        // key helper addresses the view itself.
        QTest::mouseDClick(Form->GetScorePanel()->viewport(), Qt::LeftButton, {}, AAt);
    }

    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;

private:
    std::array<bool, OperationHintTypeCount> FShown;
};

TEST_F(DialogsEndToEndTest, TheTextAndMeterKeysInsertWhatTheirDialogsAnswer)
{
    Start();
    // Qt's codes for the digit keys equal the character codes, so Key_1, 0x31, turns directly into
    // the text "1".
    for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        PressKey(key, Qt::NoModifier, QString(QChar(key)));

    Runner.Then(QStringLiteral("TNvx4FormEditText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("插入标准文字"));
        // The space and the quotes are chosen because the document cannot hold them as they are:
        // the space is stored as \s and a quote as \x0022, which leaves the outer quotes as the
        // only delimiters.
        TypeInto(Child<QLineEdit>(d, "btnedText"), QStringLiteral("前奏 \"略\""));
    });
    PressKey(Qt::Key_F5);
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("\"前奏\\s\\x0022略\\x0022\"")))
        << Doc().GetLinesText().toStdString();

    // Taken after the text was inserted, so the single undo below has to remove the meter and
    // leave the text in place.
    const QString before = Doc().GetLinesText();
    Runner.Then(QStringLiteral("TNvx4FormEditMeter"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("插入拍号"));
        auto* meters = Child<TQkRadioGroup>(d, "rdgMeters");
        // The button is found by the meter's place in the full list, which relies on the radio
        // group being filled in that same order.
        meters->GetButton(static_cast<int>(TrecNvx4Meter::AllMetersList().indexOf(QStringLiteral("3/4"))))->click();
    });
    PressKey(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("3/4"))) << Doc().GetLinesText().toStdString();
    EXPECT_TRUE(Model().Highlight_IsEmpty());

    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
    // One entry per window: the text dialog and the meter dialog. The undo must not open another.
    EXPECT_EQ(Runner.Log.size(), 2);
}

TEST_F(DialogsEndToEndTest, F11TypesTheKeyInWordsAndTheCorrectedCodesReachTheScore)
{
    const QString path = PathOf("song.nvxabc");
    ASSERT_TRUE(ABCDocument_Save(path, ScoreDoc({".Title", "Title = 老歌", "KeyAndMeters = {1=C,2/4}", "",
                                                 ".Voice", "1 2 | 3 4 | 5 6 | 7 1 |"})));
    // The path has to be set before Start, which opens the document named there.
    CommandLine = {path};
    Start();
    const QString before = Doc().GetLinesText();

    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [](QDialog& d) {
        auto* row = d.findChild<QLineEdit*>(QStringLiteral("btnedText4"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(), QStringLiteral("{1=C,2/4}"));
        row->setFocus();
        // The selection makes the first typed character replace the old code, so the row ends with
        // just the new words.
        row->selectAll();
        TypeKeys(row, QStringLiteral("D调 3/4"));
        // The words stay as typed while the dialog is open; turning them into codes happens
        // afterwards.
        EXPECT_EQ(row->text(), QStringLiteral("D调 3/4"));
    });
    // The hint follows the title dialog and offers the correction. Answering yes is what turns the
    // words into {1=D,3/4}.
    Runner.ThenButton(QStringLiteral("TNvx4FormOperationHint"), nullptr, QStringLiteral("是"));
    PressKey(Qt::Key_F11);
    EXPECT_EQ(Runner.Log.size(), 2);
    // Lines are separated by a carriage return, and having one on both sides makes the match cover
    // the whole line, with nothing left over from the words.
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("\rKeyAndMeters = {1=D,3/4}\r")))
        << Doc().GetLinesText().toStdString();
    EXPECT_EQ(Model().GetABCBuffer().Section_Title.Buffer.ABCTextArray[tbitKeyAndMeters], QStringLiteral("{1=D,3/4}"));
    // The size is asserted first because the next line indexes the array. A non-empty area then
    // shows that the corrected entry has its place in the layout.
    ASSERT_GT(Model().Layout().TitleItemsBoundsArray.size(), size_t(tbitKeyAndMeters));
    EXPECT_FALSE(Model().Layout().TitleItemsBoundsArray[tbitKeyAndMeters].IsEmptyArea());
    TrecNvx4Meter meter;
    int32_t key = 0;
    float tempo = 0;
    // Reads the title back through the model's own parser: the codes must be understood as key 2
    // and meter 3/4, not just be present as text.
    Model().GetMelodyInfo_FromTitleBlock(meter, key, tempo);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(meter, TrecNvx4Meter::Create(3, 4));

    // The typed words and their correction count as one change, so one undo restores the original
    // line.
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
}

// The marks written in the notes' own text open their editors by a double
// click in standard mode and by Enter on the highlight in extend mode; each
// OK is one undo step.
TEST_F(DialogsEndToEndTest, VoiceArcsArticulationsAndVoltasOpenTheirEditorsByDoubleClickAndEnter)
{
    // The notes 1, 2 and 3 are basic symbols 0, 1 and 2, which is why the articulation is looked
    // up on symbol 2 below.
    StartOnDocument("(1 2) {DunYin}3 |[1. 4 :| 5 |]");
    Activate(Form.get());
    const QString original = Doc().GetLinesText();

    Runner.Then(QStringLiteral("TNvx4FormEditArc"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改弧线(标准弧线，普通弧线)"));
        // A tuplet number of 2 changes how the arc is written: the opening bracket becomes {(2}
        // while the closing one stays as it was.
        Child<QSpinBox>(d, "sedTupletNumber")->setValue(2);
    });
    DoubleClick(AttachCentre(Model().ArcInfoArray_GetAttachIndexFromItemIndex(0)));
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("{(2}1 2)"))) << Doc().GetLinesText().toStdString();

    Runner.Then(QStringLiteral("TNvx4FormEditArticulation"), [](QDialog& d) {
        // The dialog must open on the mark's present type. Buttons are addressed by enum value
        // here and below, so their order has to follow the enum.
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgType")->GetItemIndex(), int(mfsaDunYin));
        Child<TQkRadioGroup>(d, "rdgType")->GetButton(mfsaZhongYin)->click();
    });
    // The index is looked up after the arc edit, since the earlier model's numbering may no longer
    // apply.
    DoubleClick(AttachCentre(AttachOf(sbstArticulation, 2)));
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("{ZhongYin}3"))) << Doc().GetLinesText().toStdString();

    // The volta's dialog shows its text; its remove takes the volta away.
    Runner.ThenButton(
        QStringLiteral("TNvx4FormEditFangZi"),
        [](QDialog& d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("修改房子")); }, QStringLiteral("删除"));
    // The volta is reached through the layout's list, which gives its attachment index. After
    // removal both that list and the text must be free of it.
    DoubleClick(AttachCentre(Model().Layout().FangZiInfoArray[0].GetAttachIndex()));
    EXPECT_TRUE(Model().Layout().FangZiInfoArray.empty());
    EXPECT_FALSE(Doc().GetLinesText().contains(QStringLiteral("[1."))) << Doc().GetLinesText().toStdString();

    // Extend mode: a click highlights the articulation, Enter edits it.
    PressKey(Qt::Key_F1);
    ASSERT_EQ(Form->GetEditMode(), emExtend);
    // Looked up once more, because the volta's removal has changed the attachments since the last
    // search.
    const int32_t accent = AttachOf(sbstArticulation, 2);
    QTest::mouseClick(Form->GetScorePanel()->viewport(), Qt::LeftButton, {}, AttachCentre(accent));
    // Enter acts on whatever is highlighted, so the click must have hit the articulation and not
    // the note beneath it.
    ASSERT_EQ(Form->GetEditor()->GetHighlight().AttachIndex, accent);
    Runner.Then(QStringLiteral("TNvx4FormEditArticulation"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改技法记号"));
        Child<TQkRadioGroup>(d, "rdgType")->GetButton(mfsaBaoChiYin)->click();
    });
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("{BaoChiYin}3"))) << Doc().GetLinesText().toStdString();

    // Four edits, four steps back.
    for (int k = 0; k < 4; ++k)
        PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
    // Arc, articulation, volta and articulation again make four windows; neither the undo steps
    // nor the switch of mode adds to the log.
    EXPECT_EQ(Runner.Log.size(), 4);
}

// The attachment editors in extend mode: Ctrl+Q adds a glyph of the
// picker at the highlighted note, a double click edits it (one undo step),
// F5 adds a special text and a double click changes it.
TEST_F(DialogsEndToEndTest, ExtendedSymbolsAndSpecialTextsAreAddedAndEditedThroughTheirWindows)
{
    // The symbol groups are set up before the window starts and stay until the test ends, so the
    // picker has glyphs to offer.
    TExtendSymbolGroupsScope groups;
    StartOnDocument("1 2 3 4 |");
    Activate(Form.get());
    PressKey(Qt::Key_F1);
    ASSERT_EQ(Form->GetEditMode(), emExtend);
    // This rectangle is used for two clicks, the second after glyphs were added and an edit
    // undone, so it relies on the note keeping its place on the view.
    const TRect note = Model().GetDeviceRectOfSymbol(Form->GetScorePanel()->GetViewContext(), {sbtBasic, 1});
    QTest::mouseClick(Form->GetScorePanel()->viewport(), Qt::LeftButton, {},
                      QPoint((note.Left + note.Right) / 2, (note.Top + note.Bottom) / 2));
    ASSERT_EQ(Form->GetEditor()->GetHighlight().BasicIndex, 1);

    Runner.Then(QStringLiteral("TNvx4FormGetABCTextOfAttachExtend"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("简易添加扩展符号"));
        // The cast is unchecked and rests on the class name given to the runner in the step. It is
        // needed to reach the palette, which the plain dialog type does not offer.
        TNvx4PageControlCoreSymbol* pages = static_cast<TNvx4FormGetABCTextOfAttachExtend&>(d).GetPalette();
        pages->GetGrid(pages->currentIndex())->GetButton(0)->click();
    });
    PressKey(Qt::Key_Q, Qt::ControlModifier);
    // The new glyph must hang on symbol 1, the highlighted note; a result of -1 would mean it was
    // not added or was put elsewhere.
    const int32_t glyph = AttachOf(sbstAttachExtend, 1);
    ASSERT_GE(glyph, 0) << Doc().GetLinesText().toStdString();
    // Taken with the glyph already added, so the undo after the double click must take back the
    // offset change and keep the glyph.
    const QString added = Doc().GetLinesText();

    Runner.Then(QStringLiteral("TNvx4FormEditAttachExtend"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改扩展符号"));
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOffsetCoefX")->text(), QStringLiteral("0.00"));
        // Starting from 0.00, the plain click and the Shift click together move the glyph 0.60 to
        // the right. The -2.50 in the expected text is the vertical offset, which the test does
        // not touch.
        QTest::mouseClick(Child<QToolButton>(d, "sbtnPreview_Right"), Qt::LeftButton);
        QTest::mouseClick(Child<QToolButton>(d, "sbtnPreview_Right"), Qt::LeftButton, Qt::ShiftModifier);
        // The anchor and the glyph are drawn round the centre.
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
    });
    DoubleClick(AttachCentre(glyph));
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("(0.60,-2.50)"))) << Doc().GetLinesText().toStdString();
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), added);

    // F5 on the highlighted note: a special text; a double click changes it.
    QTest::mouseClick(Form->GetScorePanel()->viewport(), Qt::LeftButton, {},
                      QPoint((note.Left + note.Right) / 2, (note.Top + note.Bottom) / 2));
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加特殊文字"));
        TypeInto(Child<QLineEdit>(d, "btnedText"), QStringLiteral("x"));
    });
    PressKey(Qt::Key_F5);
    const int32_t text = AttachOf(sbstAttachText, 1);
    ASSERT_GE(text, 0) << Doc().GetLinesText().toStdString();
    Runner.Then(QStringLiteral("TNvx4FormEditAttachText"), [](QDialog& d) {
        // The comma is chosen because it is not stored as it is: the text keeps it as \00044, the
        // character's decimal code.
        TypeInto(Child<QLineEdit>(d, "btnedText"), QStringLiteral("a,b"));
    });
    DoubleClick(AttachCentre(text));
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("a\\00044b"))) << Doc().GetLinesText().toStdString();
    EXPECT_EQ(Runner.Log.size(), 4);
}

// The brace editor reads the part lines its bracket covers from the page
// and sets length and place from a part count.
TEST_F(DialogsEndToEndTest, TheBraceEditorCountsThePartsAndCorrectsTheBracket)
{
    const TBracedScore score("1 2 | $ 3 4 | $ 5 6 | $ 7 1 |");
    const QString path = PathOf(QStringLiteral("braced.nvxabc"));
    ASSERT_TRUE(ABCDocument_Save(path, score.Doc({score.Brace(0, 0, 2)})));
    CommandLine = {path};
    Start();
    Activate(Form.get());
    const int32_t brace = AttachOf(sbstAttachBrace, score.LineStarts[0]);
    ASSERT_GE(brace, 0);
    Runner.Then(QStringLiteral("TNvx4FormEditAttachBrace"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改连谱号"));
        // The dialog works the count out from the bracket's length and place on the page, and the
        // brace built above reads as three parts with no extra ones.
        EXPECT_EQ(Child<QSpinBox>(d, "sedTotalPartsCount")->value(), 3);
        EXPECT_EQ(Child<QSpinBox>(d, "sedExtralinePartsCount")->value(), 0);
        EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreview2")).isEmpty());
        const float before = Child<TQkLabeledEdit>(d, "ledBracketLength")->text().toFloat();
        Child<QSpinBox>(d, "sedTotalPartsCount")->setValue(2);
        // Setting the count alone does not alter the bracket; this button does. Going from three
        // parts to two must shorten it, and the count must then still read 2.
        Child<QPushButton>(d, "btnCorrectLengthAndPos")->click();
        EXPECT_LT(Child<TQkLabeledEdit>(d, "ledBracketLength")->text().toFloat(), before);
        EXPECT_EQ(Child<QSpinBox>(d, "sedTotalPartsCount")->value(), 2);
    });
    DoubleClick(AttachCentre(brace));
    TrecNvx4SectionItem_Attachments value;
    // The brace is searched for again after the edit, and its values are copied out so that the
    // length and the offset can be used on their own.
    Model().Attachments_GetItemPtr_FromAttachIndex(AttachOf(sbstAttachBrace, score.LineStarts[0]))->CopyTo(value);
    int32_t total = 0;
    int32_t extra = 0;
    // The bracket's top on the page is the position of the line's first symbol plus the stored
    // offset, converted from digit-size units to points.
    const TGPPointF top = Model().Basic_GetPagePos(score.LineStarts[0]).PosAtPage +
                          DigitSizeCoefToPoint(value.Header.OffsetCoef);
    // Repeats the count outside the dialog, from the stored length and position, so it checks what
    // was written to the document and not what the window displayed.
    ASSERT_TRUE(Model().SystemBrace_GetLineInfoFromYInfo(0, value.Brace.BracketLength, 0, top.Y, true, total, extra));
    EXPECT_EQ(total, 2);
}

TEST_F(DialogsEndToEndTest, AChineseCharacterHintSetToOnceShowsOnceInTheRun)
{
    // The fake clock is in place before the program starts, so the time between the two characters
    // is set by the test alone.
    TFakeClockScope clock;
    Start();
    GetApplicationOptions().OperationHintShowModeArray[ofhtChineseCharEntered] = ohosmOnce;
    // One answer is queued for two characters, because the second must not bring up the hint
    // again.
    Runner.Then(QStringLiteral("TNvx4FormOperationHint"), nullptr);
    PressKey(0, Qt::NoModifier, QStringLiteral("中"));
    // A whole second passes, so the second character is not lumped together with the first; the
    // hint stays away because it has already been shown in this run.
    clock.Clock().Advance(1000);
    PressKey(0, Qt::NoModifier, QStringLiteral("中"));
    EXPECT_EQ(Runner.Log, QStringList{QStringLiteral("TNvx4FormOperationHint: 操作提示")});
    // The mode itself stays at once: that the hint has been shown is not recorded by changing the
    // user's setting.
    EXPECT_EQ(GetApplicationOptions().OperationHintShowModeArray[ofhtChineseCharEntered], ohosmOnce);
}

} // namespace

// Ctrl+F12 opens the finder: a clicked G named as degree 1 gives the key,
// four taps on the space bar the tempo; F9 and F11 write them into the
// title at once, one undo step each, and Esc closes the window.
TEST_F(DialogsEndToEndTest, CtrlF12FindsKeyAndTempoAndWritesThemIntoTheTitle)
{
    const QString path = PathOf("song.nvxabc");
    ASSERT_TRUE(ABCDocument_Save(path, ScoreDoc({".Title", "Title = 老歌", "KeyAndMeters = {1=C,2/4}", "",
                                                 ".Voice", "1 2 | 3 4 |"})));
    CommandLine = {path};
    Start();
    TFakeClockScope clock;
    const QString before = Doc().GetLinesText();
    // The clock is captured by reference because the taps inside the window have to move the same
    // clock that the program reads.
    Runner.Then(QStringLiteral("TNvx4FormCalcKeyAndTempo"), [&clock](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("测调和测速"));
        d.activateWindow();
        // The window must be active before keys are sent to it. If that fails, the assert leaves
        // the script, and the checks after the dialog fail as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 1000));
        auto* keyboard = d.findChild<QWidget*>(QStringLiteral("imgKeyboard"));
        ASSERT_NE(keyboard, nullptr);
        // White keys are 24 pixels wide and counted from C, so G has index 4 and its middle is at
        // 4 * 24 + 12 = 108.
        QTest::mousePress(keyboard, Qt::LeftButton, {}, QPoint(4 * 24 + 12, 90));  // G
        QTest::mouseRelease(keyboard, Qt::LeftButton, {}, QPoint(4 * 24 + 12, 90));
        QTest::keyClick(&d, Qt::Key_F1);
        EXPECT_EQ(Child<QLabel>(d, "lblTranspose")->text(), QStringLiteral("移调：7 --> G"));
        QTest::keyClick(&d, Qt::Key_F9);
        for (int tap = 0; tap < 4; ++tap) {
            // The clock moves before each tap, so neighbouring taps are 500 ms apart and 60000 /
            // 500 gives 120 beats a minute.
            clock.Clock().Advance(500);
            QTest::keyClick(&d, Qt::Key_Space);
        }
        EXPECT_EQ(Child<QLabel>(d, "lblTempo")->text(), QStringLiteral("速度(拍/分)：120.0"));
        QTest::keyClick(&d, Qt::Key_F11);
        // The script closes the window itself, which is why the step ends with None: the runner
        // has nothing left to press.
        QTest::keyClick(&d, Qt::Key_Escape);
    }, TModalEnd::None);
    PressKey(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(Runner.Log.size(), 1);
    // This is a reference into the current model, so it may be used only up to the next change of
    // the document; the undo keys come after its last use.
    const QString& title = Model().GetABCBuffer().Section_Title.Buffer.ABCTextArray[tbitKeyAndMeters];
    EXPECT_TRUE(title.startsWith(QStringLiteral("{1=G"))) << title.toStdString();
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("{J=120}"))) << Doc().GetLinesText().toStdString();

    // Key and tempo were written by separate keys, so two undo steps are needed to reach the
    // original title.
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
}

namespace {

// The drop-down row of a toolbar button captioned ACaption (its key label aside).
QAction* DropdownRow(QWidget& AForm, const QString& ACaption)
{
    // Actions whose names begin with mnu are skipped, as a main-menu item may carry the same
    // caption. The text before the tab is compared, which drops the shortcut; the first match is
    // returned, or null if there is none.
    for (QAction* item : AForm.findChildren<QAction*>())
        if (!item->objectName().startsWith(QStringLiteral("mnu")) && item->text().section(u'\t', 0, 0) == ACaption)
            return item;
    return nullptr;
}

} // namespace

// The pitch and duration tools from their menu rows and drop-down rows:
// each dialog answers and the voice changes as one undo step.
TEST_F(DialogsEndToEndTest, ThePitchAndDurationToolsRunFromTheirMenus)
{
    StartOnDocument("#1_ 2_ 3_ #4_ 5_");
    const QString original = Doc().GetLinesText();
    // Selects symbols 0 to 4, the five notes of the document.
    auto selectAll = [this] { Form->GetEditor()->SetSelectionFromBasicIndexRange(TQkRange::Create2(0, 4)); };
    // Returns a closure, so the table below can name its command now and run it later. The name is
    // captured by value because the outer call has ended by then.
    auto menu = [this](const char* AName) { return [this, AName] { Form->GetAction(QString::fromLatin1(AName))->trigger(); }; };
    auto row = [this](const char16_t* ACaption) {
        return [this, ACaption] {
            QAction* item = DropdownRow(*Form, QString::fromUtf16(ACaption));
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isEnabled());
            item->trigger();
        };
    };
    // A row holds a name for failure messages, the way to open the tool, the window expected, the
    // answer and a piece of the resulting text. The rows build on one another: each tool works on
    // the voice as the previous one left it.
    const std::tuple<const char*, std::function<void()>, const char*, std::function<void(QDialog&)>, const char*> steps[] = {
        {"respell", menu("mnuRewriteAccidental"), "TNvx4FormSetupRewriteAccidentalAttr",
         [](QDialog& d) {
             // Pair 0 is the one between degrees 1 and 2, and pair 2 the one between 4 and 5. The
             // button picked writes them as flats, so #1 becomes b2 and #4 becomes b5.
             Child<TQkRadioGroup>(d, "rdgPair0")->GetButton(2)->click();
             Child<TQkRadioGroup>(d, "rdgPair2")->GetButton(2)->click();
         },
         "b2_ 2_ 3_ b5_ 5_"},
        {"beam groups", row(u"特殊拍子…"), "TFormNvx4SetUnderlineGroup",
         [](QDialog& d) { Child<TQkRadioGroup>(d, "rdgMeter")->GetButton(5)->click(); }, "{C:0,All,Unconnect}"},
        {"drum", row(u"锣鼓经…"), "TNvx4FormChangeNoteToDrum",
         [](QDialog& d) { Child<QComboBox>(d, "cbbDrumStr")->setEditText(QStringLiteral("仓/0")); }, "X仓"},
    };
    int32_t done = 0;
    for (const auto& [name, open, window, fill, expected] : steps) {
        SCOPED_TRACE(name);
        // The selection is made anew in each round, since the tool before it has changed the
        // voice, and the answer is queued before the command opens its window.
        selectAll();
        Runner.Then(QString::fromLatin1(window), fill);
        open();
        EXPECT_TRUE(Doc().GetLinesText().contains(QString::fromUtf8(expected))) << Doc().GetLinesText().toStdString();
        ++done;
    }
    // The chord dialog from its row, on the note left of the caret.
    Form->GetEditor()->SetSelectionFromBasicIndexRange(TQkRange::Create2(0, 0));
    // An empty selection turns the highlight into a caret after symbol 0, so the chord tool takes
    // the note to its left.
    TrecNvx4Selection caret;
    caret.InitializeToEmpty(0, true);
    Form->GetEditor()->SetSelection(caret);
    Runner.Then(QStringLiteral("TNvx4FormSelectPitches"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置和弦音"));
        // Backspace removes the pitch the note came with; without it, the chord would hold more
        // than the 1 and 3 typed next.
        QTest::keyClick(&d, Qt::Key_Backspace);
        QTest::keyClick(&d, Qt::Key_1);
        QTest::keyClick(&d, Qt::Key_3);
    });
    row(u"设置和弦音…")();
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("[13]"))) << Doc().GetLinesText().toStdString();
    // The modulation mark from the standard-mode context menu.
    Runner.Then(QStringLiteral("TNvx4FormAddKeyChange"),
                [](QDialog& d) { Child<QComboBox>(d, "cbbNewKey")->setCurrentIndex(3); });
    menu("mnuPopStandard_AddKeyChange")();
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("{1=D}"))) << Doc().GetLinesText().toStdString();
    // The three rows of the table plus the chord and the key change make five windows, and the
    // same number of undo steps must bring back the original voice.
    EXPECT_EQ(Runner.Log.size(), done + 2);
    for (int32_t i = 0; i < done + 2; ++i)
        PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
}

TEST_F(DialogsEndToEndTest, TheBatchWindowMovesAndColoursTheSelectedTextsOneUndoStepPerButton)
{
    // Texts on notes 0 and 1, a third on note 3.
    TrecNvx4SectionItem_Attachments item;
    // One item serves as the pattern for all three texts; only its place is changed in the loop,
    // so their offsets start equal and can be compared with it later.
    item.SetToDefaultForText();
    item.Text.SetABCText(QStringLiteral("p"));
    QString doc = VoiceDoc("1 2 3 4 |") + QStringLiteral("\r.Attachments");
    for (int32_t basic : {0, 1, 3}) {
        item.Header.HorzLocation.InitializeToAbsLocate_BasicIndex(basic);
        doc += u'\r' + item.ToABCText();
    }
    const QString path = PathOf("texts.nvxabc");
    ASSERT_TRUE(ABCDocument_Save(path, doc));
    CommandLine = {path};
    Start();
    const QString before = Doc().GetLinesText();
    // The range covers notes 0 and 1 and leaves out the text on note 3, which serves as the
    // control: it must come out unchanged.
    Form->GetEditor()->SetSelectionFromBasicIndexRange(TQkRange::Create(0, 2));
    const auto click = [](QDialog& d, const char* ACaption) {
        ButtonByCaption(d, QString::fromUtf8(ACaption))->click();
    };
    Runner.ThenButton(QStringLiteral("TFormProcessAttachmentsOfSelection"), [&](QDialog& d) {
        // The caption carries the number of texts found in the selection, so it must say 2 and not
        // 3.
        EXPECT_EQ(Child<QCheckBox>(d, "cbAttachText")->text(), QStringLiteral("特殊文字  (2个)"));
        Child<QCheckBox>(d, "cbAttachText")->click();
        // The buttons act on the document while the window stays open. Two moves and one colour
        // make three undo steps, matching the three undo keys at the end.
        click(d, "上移");
        click(d, "上移");
        Child<QComboBox>(d, "cbColor")->setCurrentText(QStringLiteral("Red"));
        click(d, "设定颜色");
    }, QStringLiteral("关闭"));
    Form->findChild<QAction*>(QStringLiteral("mnuProcessAttachments"))->trigger();
    int32_t changed = 0;
    for (int32_t k = 0; k < Model().Attach_GetCount(); ++k) {
        const TrecNvx4AttachmentsItem* found = Model().Attachments_GetItemPtr_FromAttachIndex(k);
        ASSERT_NE(found, nullptr);
        TrecNvx4SectionItem_Attachments mark;
        found->CopyTo(mark);
        const bool bSelected = Model().Attach_GetBasicIndex(k) < 2;
        // Two steps of 0.1 up from where the texts were written.
        EXPECT_NEAR(mark.Header.OffsetCoef.Y, item.Header.OffsetCoef.Y - (bSelected ? 0.2f : 0.0f), 1e-4) << k;
        // Setting a colour also switches the automatic colour off, so the flag must differ between
        // the selected texts and the third one.
        EXPECT_EQ(mark.Text.bAutoColor, !bSelected) << k;
        // Red is fully opaque, 0xFFFF0000 with alpha in the top byte. The count must reach 2,
        // which also proves that the loop met both selected texts.
        changed += bSelected && mark.Text.Color == 0xFFFF0000u ? 1 : 0;
    }
    EXPECT_EQ(changed, 2);
    for (int i = 0; i < 3; ++i)
        PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
}

TEST_F(DialogsEndToEndTest, CtrlBNumbersTheSelectedLinesInOneUndoStep)
{
    StartOnDocument("1 2 3 4 | 1 2 3 4 | $ 5 6 7 1 | 5 6 7 1 | $ 2 3 4 5 | 2 3 4 5 |");
    // The expected numbers rest on the two dollar signs giving three lines of two bars each.
    ASSERT_EQ(Model().Line_GetCount(), 3);
    const QString before = Doc().GetLinesText();
    // Runs from the first symbol to the end of the last line, so all three lines are selected.
    Form->GetEditor()->SetSelectionFromBasicIndexRange(
        TQkRange::Create2(0, Model().Line_GetBasicIndexRange_NoReturn(2).GetEndIndex()));
    Runner.Then(QStringLiteral("TNvx4FormAddBarNumber"), [](QDialog& d) {
        Child<QRadioButton>(d, "rbEveryLine")->click();
        Child<QSpinBox>(d, "sedStart")->setValue(1);
    });
    PressKey(Qt::Key_B, Qt::ControlModifier);
    const QStringList numbers =
        BarNumbersAt(Model(), [this](int32_t ABasic) { return Model().GetLineIndexFromBasicIndex(ABasic); });
    // An entry is the number, an @ and the line index. Counting starts at 1 with two bars a line,
    // so the lines begin with bars 1, 3 and 5, written with two digits.
    EXPECT_EQ(numbers, (QStringList{"01@0", "03@1", "05@2"}));
    // Three numbers were added by one command, so one undo must remove them together.
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
}
