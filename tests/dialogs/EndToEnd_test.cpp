// The dialogs in the running program: keys of the score view open them
// through the program's provider, the scripted runner fills them in, and the
// document changes as the user's answer says.

#include "../shell/MainWindowTestSupport.h"

#include "DialogTestSupport.h"
#include "FakeClock.h"

#include <QKeyEvent>
#include <QSpinBox>
#include <QTest>

namespace {

class DialogsEndToEndTest : public TMainWindowTest {
protected:
    DialogsEndToEndTest() : FShown(OperationHintShownArray())
    {
        OperationHintData_InitializeAll();
        OperationHintShownArray().fill(false);
    }
    ~DialogsEndToEndTest() override { OperationHintShownArray() = FShown; }

    // A key pressed and released on the score view.
    void PressKey(int AQtKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString())
    {
        QWidget* view = Form->GetScorePanel();
        QKeyEvent press(QEvent::KeyPress, AQtKey, AModifiers, AText);
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, AQtKey, AModifiers, AText);
        QCoreApplication::sendEvent(view, &release);
    }

    // The centre of the attached symbol AAttach on the score view.
    QPoint AttachCentre(int32_t AAttach)
    {
        const TRect r =
            Model().GetDeviceRectOfSymbol(Form->GetScorePanel()->GetViewContext(), {sbtAttach, AAttach});
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // The first attached symbol of kind AKind on the basic symbol ABasic; -1.
    int32_t AttachOf(TNvx4SymbolType AKind, int32_t ABasic)
    {
        for (int32_t k = 0; k < Model().Attach_GetCount(); ++k)
            if (Model().Attach_GetSymbolType(k) == AKind && Model().Attach_GetBasicIndex(k) == ABasic)
                return k;
        return -1;
    }
    void DoubleClick(const QPoint& AAt)
    {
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
    for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        PressKey(key, Qt::NoModifier, QString(QChar(key)));

    Runner.Then(QStringLiteral("TNvx4FormEditText"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("插入标准文字"));
        TypeInto(Child<QLineEdit>(d, "btnedText"), QStringLiteral("前奏 \"略\""));
    });
    PressKey(Qt::Key_F5);
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("\"前奏\\s\\x0022略\\x0022\"")))
        << Doc().GetLinesText().toStdString();

    const QString before = Doc().GetLinesText();
    Runner.Then(QStringLiteral("TNvx4FormEditMeter"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("插入拍号"));
        auto* meters = Child<TQkRadioGroup>(d, "rdgMeters");
        meters->GetButton(static_cast<int>(TrecNvx4Meter::AllMetersList().indexOf(QStringLiteral("3/4"))))->click();
    });
    PressKey(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("3/4"))) << Doc().GetLinesText().toStdString();
    EXPECT_TRUE(Model().Highlight_IsEmpty());

    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
    EXPECT_EQ(Runner.Log.size(), 2);
}

TEST_F(DialogsEndToEndTest, F11TypesTheKeyInWordsAndTheCorrectedCodesReachTheScore)
{
    const QString path = PathOf("song.nvxabc");
    ASSERT_TRUE(ABCDocument_Save(path, ScoreDoc({".Title", "Title = 老歌", "KeyAndMeters = {1=C,2/4}", "",
                                                 ".Voice", "1 2 | 3 4 | 5 6 | 7 1 |"})));
    CommandLine = {path};
    Start();
    const QString before = Doc().GetLinesText();

    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [](QDialog& d) {
        auto* row = d.findChild<QLineEdit*>(QStringLiteral("btnedText4"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(), QStringLiteral("{1=C,2/4}"));
        row->setFocus();
        row->selectAll();
        TypeKeys(row, QStringLiteral("D调 3/4"));
        EXPECT_EQ(row->text(), QStringLiteral("D调 3/4"));
    });
    Runner.ThenButton(QStringLiteral("TNvx4FormOperationHint"), nullptr, QStringLiteral("是"));
    PressKey(Qt::Key_F11);
    EXPECT_EQ(Runner.Log.size(), 2);
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("\rKeyAndMeters = {1=D,3/4}\r")))
        << Doc().GetLinesText().toStdString();
    EXPECT_EQ(Model().GetABCBuffer().Section_Title.Buffer.ABCTextArray[tbitKeyAndMeters], QStringLiteral("{1=D,3/4}"));
    ASSERT_GT(Model().Layout().TitleItemsBoundsArray.size(), size_t(tbitKeyAndMeters));
    EXPECT_FALSE(Model().Layout().TitleItemsBoundsArray[tbitKeyAndMeters].IsEmptyArea());
    TrecNvx4Meter meter;
    int32_t key = 0;
    float tempo = 0;
    Model().GetMelodyInfo_FromTitleBlock(meter, key, tempo);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(meter, TrecNvx4Meter::Create(3, 4));

    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), before);
}

// The marks written in the notes' own text open their editors by a double
// click in standard mode and by Enter on the highlight in extend mode; each
// OK is one undo step.
TEST_F(DialogsEndToEndTest, VoiceArcsArticulationsAndVoltasOpenTheirEditorsByDoubleClickAndEnter)
{
    StartOnDocument("(1 2) {DunYin}3 |[1. 4 :| 5 |]");
    Activate(Form.get());
    const QString original = Doc().GetLinesText();

    Runner.Then(QStringLiteral("TNvx4FormEditArc"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改弧线(标准弧线，普通弧线)"));
        Child<QSpinBox>(d, "sedTupletNumber")->setValue(2);
    });
    DoubleClick(AttachCentre(Model().ArcInfoArray_GetAttachIndexFromItemIndex(0)));
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("{(2}1 2)"))) << Doc().GetLinesText().toStdString();

    Runner.Then(QStringLiteral("TNvx4FormEditArticulation"), [](QDialog& d) {
        EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgType")->GetItemIndex(), int(mfsaDunYin));
        Child<TQkRadioGroup>(d, "rdgType")->GetButton(mfsaZhongYin)->click();
    });
    DoubleClick(AttachCentre(AttachOf(sbstArticulation, 2)));
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("{ZhongYin}3"))) << Doc().GetLinesText().toStdString();

    // The volta's dialog shows its text; its remove takes the volta away.
    Runner.ThenButton(
        QStringLiteral("TNvx4FormEditFangZi"),
        [](QDialog& d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("修改房子")); }, QStringLiteral("删除"));
    DoubleClick(AttachCentre(Model().Layout().FangZiInfoArray[0].GetAttachIndex()));
    EXPECT_TRUE(Model().Layout().FangZiInfoArray.empty());
    EXPECT_FALSE(Doc().GetLinesText().contains(QStringLiteral("[1."))) << Doc().GetLinesText().toStdString();

    // Extend mode: a click highlights the articulation, Enter edits it.
    PressKey(Qt::Key_F1);
    ASSERT_EQ(Form->GetEditMode(), emExtend);
    const int32_t accent = AttachOf(sbstArticulation, 2);
    QTest::mouseClick(Form->GetScorePanel()->viewport(), Qt::LeftButton, {}, AttachCentre(accent));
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
    EXPECT_EQ(Runner.Log.size(), 4);
}

TEST_F(DialogsEndToEndTest, AChineseCharacterHintSetToOnceShowsOnceInTheRun)
{
    TFakeClockScope clock;
    Start();
    GetApplicationOptions().OperationHintShowModeArray[ofhtChineseCharEntered] = ohosmOnce;
    Runner.Then(QStringLiteral("TNvx4FormOperationHint"), nullptr);
    PressKey(0, Qt::NoModifier, QStringLiteral("中"));
    clock.Clock().Advance(1000);
    PressKey(0, Qt::NoModifier, QStringLiteral("中"));
    EXPECT_EQ(Runner.Log, QStringList{QStringLiteral("TNvx4FormOperationHint: 操作提示")});
    EXPECT_EQ(GetApplicationOptions().OperationHintShowModeArray[ofhtChineseCharEntered], ohosmOnce);
}

} // namespace
