// The bar-number dialog, the batch window, the single-part re-layout dialog
// and the custom play order editor, each driven through its controls by the
// scripted runner.

#include "DialogTestSupport.h"
#include "EditorTestSupport.h"
#include "MyUtils.Messages.h"
#include "Nvx4.Editor.h"
#include "Nvx4.ToolWindowMessages.h"
#include "frmEditCustomPlayOrder.h"
#include "frmInsertedSymbolChoices.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include <vector>

namespace {

using InsertedSymbolToolsTest = TDialogTest;

// Receives the batch window's messages as the main window would: each
// operation record copied while the send lasts.
class TMessageSink : public QObject {
public:
    // In the order of sending, so a test can match each entry to the button it clicked.
    std::vector<TrecNvx5AttachmentsOperation> Operations;

protected:
    // Messages with another number are ignored. The cast comes before the number is looked at, so
    // custom events sent here have to be TQkPostedMessageEvent.
    void customEvent(QEvent* AEvent) override
    {
        const auto* message = static_cast<TQkPostedMessageEvent*>(AEvent);
        if (message->Msg == WM_ATTACHMENTSTOOL_BUTTONCLICK)
            Operations.push_back(*reinterpret_cast<const TrecNvx5AttachmentsOperation*>(message->WParam));
    }
};

// The view references' overlay back at its defaults when a test ends.
struct TOverlayScope {
    // A destructor does the reset so that it also happens when an ASSERT leaves the test early.
    // The overlay is global state that the play order editor changes.
    ~TOverlayScope() { SongBarNumberView_SetToDefault(); }
};

// The score behind the play order editor: what the editor asked of it.
class TRecordingView : public TTestEditorView {
public:
    // One text per call, in call order; tests filter it by the leading word.
    QStringList Calls;
    void Repaint() override { Calls << QStringLiteral("Repaint"); }
    void Pan(const TGPPointF& AOffset) override { Calls << QStringLiteral("Pan %1,%2").arg(AOffset.X).arg(AOffset.Y); }
    // Four decimals make the factor comparable as text: 1/1.2 is recorded as 0.8333.
    void ZoomAtCenter(float AFactor) override { Calls << QStringLiteral("Zoom %1").arg(AFactor, 0, 'f', 4); }
};

// Uses EXPECT throughout, so one run reports all differing fields. The two coefficients are
// compared with float tolerance, since the dialog shows them as rounded text.
void ExpectSame(const TrecNvx4FormInfo_AddBarNumber& A, const TrecNvx4FormInfo_AddBarNumber& B)
{
    EXPECT_EQ(A.Mode.bEveryLine, B.Mode.bEveryLine);
    EXPECT_EQ(A.Mode.EveryCount, B.Mode.EveryCount);
    EXPECT_EQ(A.Mode.Start, B.Mode.Start);
    EXPECT_FLOAT_EQ(A.Style.PosYCoef, B.Style.PosYCoef);
    EXPECT_FLOAT_EQ(A.Style.ScaleXY, B.Style.ScaleXY);
    EXPECT_EQ(A.Style.bOcupy, B.Style.bOcupy);
    EXPECT_EQ(A.Style.FrameType, B.Style.FrameType);
    EXPECT_EQ(A.Style.DigitCount, B.Style.DigitCount);
}

// The counts go by kind of symbol: the first is special text, the second extend and the last
// dynamics. bArea chooses between a dragged area on page 0 and a plain selection, which decides
// whether copying is offered.
TrecFormInfo_ProcessAttachmentsOfSelection BatchInfo(std::array<int32_t, 5> ACounts, bool bArea)
{
    TrecFormInfo_ProcessAttachmentsOfSelection info;
    std::vector<int32_t> counts(ACounts.begin(), ACounts.end());
    if (bArea) {
        TrecNvx4RectAtPage area;
        area.Initialize(0, TGPRectF(10, 10, 50, 20));
        info.InitializeForSelectingAreaMode(counts, area);
    } else {
        info.InitializeForSelectionMode(counts);
    }
    return info;
}

} // namespace

// ---------------------------------------------------------------------------
// Bar numbers

TEST_F(InsertedSymbolToolsTest, TheBarNumberDialogReturnsItsRecordUnchangedOnOK)
{
    // The second record differs from the defaults in the fields set here, so a control that is not
    // loaded from the record shows up as a lost value.
    TrecNvx4FormInfo_AddBarNumber other;
    other.Mode = {true, 12, -5};
    other.Style = {-3.5f, 1.25f, true, 20, 3};
    for (const TrecNvx4FormInfo_AddBarNumber& record : {TrecNvx4FormInfo_AddBarNumber(), other}) {
        TrecNvx4FormInfo_AddBarNumber info = record;
        // A step without an explicit end closes the dialog with Enter, which counts as OK.
        Runner.Then(QStringLiteral("TNvx4FormAddBarNumber"), [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("批量添加小节序号"));
            // Only checks that the previews have drawn something, not what they look like.
            EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreview1")).isEmpty());
            EXPECT_FALSE(InkBounds(PreviewOf(d, "imgPreview2")).isEmpty());
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormAddBarNumber(info));
        ExpectSame(info, record);
    }
}

TEST_F(InsertedSymbolToolsTest, TheBarNumberDialogReadsItsControlsAndCancelKeepsTheRecord)
{
    // The same edits are used for both cancelled runs and the confirmed one, so the difference in
    // the records can come only from how the dialog ended.
    const auto edit = [](QDialog& d) {
        Child<QRadioButton>(d, "rbEveryLine")->click();
        Child<QSpinBox>(d, "sedStart")->setValue(-5);
        Child<QSpinBox>(d, "sedDigitCount")->setValue(3);
        Child<TQkUpDown>(d, "UpDownPosY")->GetDownButton()->click();
        Child<TQkUpDown>(d, "UpDownScaleXY")->GetUpButton()->click();
        // One press of each arrow is enough: the labels follow at once, and the same values are
        // expected in the record after OK.
        EXPECT_EQ(Child<QLabel>(d, "lblPosY")->text(), QStringLiteral("-2.05"));
        EXPECT_EQ(Child<QLabel>(d, "lblScaleXY")->text(), QStringLiteral("1.05"));
        // The two counting modes exclude each other, so choosing every line has to clear this one.
        EXPECT_FALSE(Child<QRadioButton>(d, "rbEveryCount")->isChecked());
    };
    // Esc and the title bar's close box must both count as cancelling; each gets a fresh record.
    for (TModalEnd end : {TModalEnd::Esc, TModalEnd::CloseBox}) {
        TrecNvx4FormInfo_AddBarNumber info;
        Runner.Then(QStringLiteral("TNvx4FormAddBarNumber"), edit, end);
        EXPECT_FALSE(GetDialogProvider().ShowFormAddBarNumber(info));
        ExpectSame(info, TrecNvx4FormInfo_AddBarNumber());
    }
    TrecNvx4FormInfo_AddBarNumber info;
    Runner.Then(QStringLiteral("TNvx4FormAddBarNumber"), edit);
    ASSERT_TRUE(GetDialogProvider().ShowFormAddBarNumber(info));
    EXPECT_TRUE(info.Mode.bEveryLine);
    EXPECT_EQ(info.Mode.Start, -5);
    EXPECT_EQ(info.Style.DigitCount, 3);
    EXPECT_FLOAT_EQ(info.Style.PosYCoef, -2.05f);
    EXPECT_FLOAT_EQ(info.Style.ScaleXY, 1.05f);
}

TEST_F(InsertedSymbolToolsTest, RemoveAnswersTheDefaultsWithTheRemoveCount)
{
    TrecNvx4FormInfo_AddBarNumber info;
    // Values away from the defaults, so that the reset made by the remove button can be seen.
    info.Mode = {true, 3, 7};
    info.Style.DigitCount = 3;
    Runner.ThenButton(QStringLiteral("TNvx4FormAddBarNumber"), nullptr, QStringLiteral("删除"));
    ASSERT_TRUE(GetDialogProvider().ShowFormAddBarNumber(info));
    // Removal has no flag of its own in the checks below: it shows as an every-count of 9999 with
    // the other fields back at their defaults, start 1 and two digits.
    EXPECT_TRUE(info.IsRemoveOnly());
    EXPECT_FALSE(info.Mode.bEveryLine);
    EXPECT_EQ(info.Mode.EveryCount, 9999);
    EXPECT_EQ(info.Mode.Start, 1);
    EXPECT_EQ(info.Style.DigitCount, 2);
}

// ---------------------------------------------------------------------------
// The batch window

TEST_F(InsertedSymbolToolsTest, TheBatchWindowShowsItsCountsAndSendsNothingWithoutAKind)
{
    TMessageSink sink;
    // Two kinds have a count of zero, and the extend box among them has to be disabled. No box is
    // ticked at the start, which the clicks below rely on.
    TrecFormInfo_ProcessAttachmentsOfSelection info = BatchInfo({2, 0, 1, 0, 3}, false);
    const char* const buttons[] = {"上移", "下移", "左移", "右移", "设定X位置", "设定Y位置", "放大",
                                   "缩小", "设定XY比例", "设定颜色", "垂直对齐", "删除"};
    Runner.Then(QStringLiteral("TFormProcessAttachmentsOfSelection"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("批量修改选区符号"));
        EXPECT_EQ(Child<QCheckBox>(d, "cbAttachText")->text(), QStringLiteral("特殊文字  (2个)"));
        EXPECT_TRUE(Child<QCheckBox>(d, "cbAttachText")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(d, "cbAttachExtend")->isEnabled());
        EXPECT_EQ(Child<QCheckBox>(d, "cbAttachDynamic")->text(), QStringLiteral("渐强渐弱  (3个)"));
        EXPECT_EQ(Child<QLineEdit>(d, "edtPosY")->text(), QStringLiteral("-2.50"));
        EXPECT_EQ(Child<QComboBox>(d, "cbColor")->currentText(), QStringLiteral("Auto"));
        // The copy needs a dragged area.
        EXPECT_FALSE(Child<QPushButton>(d, "btnCopyToClipboard")->isEnabled());
    }, TModalEnd::None);
    // TModalEnd::None leaves the window open, so the next step finds the same one. The click
    // brings up a message box, which needs a step of its own before the next button can be tried.
    for (const char* caption : buttons) {
        Runner.Then(QStringLiteral("TFormProcessAttachmentsOfSelection"), [caption](QDialog& d) {
            ButtonByCaption(d, QString::fromUtf8(caption))->click();
        }, TModalEnd::None);
        Runner.Then(QStringLiteral("MessageBox"), nullptr);
    }
    Runner.ThenButton(QStringLiteral("TFormProcessAttachmentsOfSelection"), nullptr, QStringLiteral("关闭"));
    // The close button answers true as well; the real results of this window are the messages it
    // sends while open.
    EXPECT_TRUE(GetDialogProvider().ShowFormProcessAttachmentsOfSelection(info, &sink));
    EXPECT_TRUE(sink.Operations.empty());
    // One refusal for each of the twelve captions, which shows that no button skips the check.
    EXPECT_EQ(Runner.Log.filter(QStringLiteral("未选择任何操作对象.")).size(), 12);
}

TEST_F(InsertedSymbolToolsTest, EachBatchButtonSendsOneRecordWhileTheWindowStays)
{
    TMessageSink sink;
    // The area mode enables the copy button used below. Two kinds have symbols, but just the first
    // gets ticked.
    TrecFormInfo_ProcessAttachmentsOfSelection info = BatchInfo({2, 1, 0, 0, 0}, true);
    Runner.Then(QStringLiteral("TFormProcessAttachmentsOfSelection"), [](QDialog& d) {
        Child<QCheckBox>(d, "cbAttachText")->click();
        // Text that is no number does not stop the operation: the record sent carries -2.5, the
        // value the field showed on opening.
        TypeInto(Child<QLineEdit>(d, "edtPosY"), QStringLiteral("abc"));
        ButtonByCaption(d, QStringLiteral("设定Y位置"))->click();
        // More presses than needed to reach the lower bound, so the field has to stop at 0.10
        // rather than go to zero or below.
        for (int i = 0; i < 25; ++i)
            Child<TQkUpDown>(d, "UpDownScale")->GetDownButton()->click();
        EXPECT_EQ(Child<QLineEdit>(d, "edtScale")->text(), QStringLiteral("0.10"));
        ButtonByCaption(d, QStringLiteral("缩小"))->click();
        Child<QComboBox>(d, "cbColor")->setCurrentText(QStringLiteral("Red"));
        ButtonByCaption(d, QStringLiteral("设定颜色"))->click();
        ButtonByCaption(d, QStringLiteral("复制到剪贴板"))->click();
        ButtonByCaption(d, QStringLiteral("删除"))->click();
        // The sink sends nothing back, so the window itself sets the count to zero after a
        // deletion, then unticks and disables the box.
        EXPECT_EQ(Child<QCheckBox>(d, "cbAttachText")->text(), QStringLiteral("特殊文字  (0个)"));
        EXPECT_FALSE(Child<QCheckBox>(d, "cbAttachText")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(d, "cbAttachText")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(d, "cbAttachExtend")->isEnabled());  // not ticked, not deleted
    });  // Enter closes the window
    EXPECT_TRUE(GetDialogProvider().ShowFormProcessAttachmentsOfSelection(info, &sink));
    // Setting Y, shrinking, coloring, copying and deleting give one record each, in click order;
    // ticking the box and typing send none.
    ASSERT_EQ(sink.Operations.size(), 5u);
    const std::vector<TrecNvx5AttachmentsOperation>& ops = sink.Operations;
    EXPECT_EQ(ops[0].AType, aotSetPosY);
    EXPECT_FLOAT_EQ(ops[0].Data.GetValue_Single(), -2.5f);
    // Objects carries the ticked kinds alone, although the extend kind also has a symbol in the
    // area.
    EXPECT_TRUE(ops[0].Objects.Contains(aooAttachText));
    EXPECT_FALSE(ops[0].Objects.Contains(aooAttachExtend));
    EXPECT_TRUE(ops[0].bSelectingAreaMode);
    EXPECT_EQ(ops[0].SelectingArea.PageIndex, 0);
    EXPECT_EQ(ops[1].AType, aotNarrow);
    EXPECT_FLOAT_EQ(ops[1].Data.GetValue_Single(), 0.1f);
    EXPECT_EQ(ops[2].AType, aotSetColor);
    // Opaque red, with alpha in the top byte.
    EXPECT_EQ(ops[2].Data.GetValue_Color(), 0xFFFF0000u);
    EXPECT_EQ(ops[3].AType, aotCopyToClipboard);
    EXPECT_EQ(ops[4].AType, aotDelete);
}

// ---------------------------------------------------------------------------
// Single-part re-layout

TEST_F(InsertedSymbolToolsTest, TheReformatDialogHoldsTheCountToItsRange)
{
    // This record is passed to all the runs below, so each run opens with what the one before
    // returned.
    TrecNvx4FormInfo_SinglePartReformat info;
    info.TotalMeasureCount = 17;
    info.MeasureCountPerLine = 6;
    info.bAlignBarlines = true;
    Runner.Then(QStringLiteral("TFormNvx5SinglePartReformat"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("单声部重排"));
        EXPECT_EQ(Child<QLabel>(d, "lblTotalMeasureCount")->text(), QStringLiteral("目前选区行内总共有17个小节"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormSinglePartReformat(info));
    EXPECT_EQ(info.TotalMeasureCount, 17);
    EXPECT_EQ(info.MeasureCountPerLine, 6);
    EXPECT_TRUE(info.bAlignBarlines);
    EXPECT_FALSE(info.bFillWithHidedRestMeasures);

    struct TCase {
        const char* Typed;
        int Expected;
    };
    // The allowed count is 2 to 32: a typed 1 is raised to 2 and a typed 40 lowered to 32.
    for (const TCase c : {TCase{"1", 2}, TCase{"40", 32}}) {
        SCOPED_TRACE(c.Typed);
        Runner.Then(QStringLiteral("TFormNvx5SinglePartReformat"), [&c](QDialog& d) {
            // What the spin edit shows while it is typed in.
            auto* spin = Child<QSpinBox>(d, "sedMeasureCountPerLine");
            // QLineEdit does not validate text given to setText, so this puts an out-of-range
            // number in the field which the spin box's own setValue would have clamped at once.
            spin->findChild<QLineEdit*>()->setText(QString::fromLatin1(c.Typed));
            Child<QCheckBox>(d, "cbInsertRestMeasures")->click();
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormSinglePartReformat(info));
        EXPECT_EQ(info.MeasureCountPerLine, c.Expected);
    }
    // Each of the two cases clicked the box once and the record carried the first result into the
    // second run, so the flag is back at false.
    EXPECT_TRUE(info.bFillWithHidedRestMeasures == false);  // ticked twice
    const TrecNvx4FormInfo_SinglePartReformat kept = info;
    Runner.Then(QStringLiteral("TFormNvx5SinglePartReformat"), [](QDialog& d) {
        Child<QCheckBox>(d, "cbScatterBarlines")->click();
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormSinglePartReformat(info));
    EXPECT_EQ(info.bAlignBarlines, kept.bAlignBarlines);
}

// ---------------------------------------------------------------------------
// The custom play order editor

TEST_F(InsertedSymbolToolsTest, PiecesOutsideTheSongOrEmptyAreRefused)
{
    const TOverlayScope overlay;
    TRecordingView view;
    TrecNvx5FormInfo_EditCustomPlayOrder info;
    // Ranges are a zero-based start and a length, while the fields show first and last bar counted
    // from 1. Here the song has bars 1 to 16.
    info.MaxDataRange = TQkRange::Create(0, 16);
    const auto piece = [](QDialog& d, const char* AStart, const char* AEnd) {
        TypeInto(Child<QLineEdit>(d, "edtStart"), QString::fromLatin1(AStart));
        TypeInto(Child<QLineEdit>(d, "edtEnd"), QString::fromLatin1(AEnd));
        ButtonByCaption(d, QStringLiteral("追加"))->click();
    };
    // The first piece ends past bar 16, the second ends before it starts. Both leave the editor
    // open behind a message, hence TModalEnd::None and a message step after each.
    Runner.Then(QStringLiteral("TFormEditCustomPlayOrder"), [&](QDialog& d) { piece(d, "5", "20"); }, TModalEnd::None)
        .Then(QStringLiteral("MessageBox"), nullptr)
        .Then(QStringLiteral("TFormEditCustomPlayOrder"), [&](QDialog& d) { piece(d, "9", "3"); }, TModalEnd::None)
        .Then(QStringLiteral("MessageBox"), nullptr)
        .Then(QStringLiteral("TFormEditCustomPlayOrder"), [&](QDialog& d) {
            // The shortest piece at the very end of the song is still accepted: start and end may
            // be the same bar.
            piece(d, "16", "16");
            auto* list = Child<QListWidget>(d, "lbPieces");
            ASSERT_EQ(list->count(), 1);
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("片段01# = 16-->16"));
            // The appended piece becomes the selected one, which is why the overlay range checked
            // after closing is this piece.
            EXPECT_EQ(list->currentRow(), 0);
        });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditCustomPlayOrder(info, &view));
    EXPECT_EQ(Runner.Log.filter(QStringLiteral("片段数据错误或者超出范围！")).size(), 2);
    ASSERT_EQ(info.Data.size(), 1u);
    // Bar 16 to 16 on screen becomes start 15 with length 1.
    EXPECT_EQ(info.Data[0], TQkRange::Create(15, 1));
    // The selected piece lights up in the score behind.
    EXPECT_EQ(GetReferences().SongBarNumberView.SystemMeasureRange, TQkRange::Create(15, 1));
    EXPECT_TRUE(view.Calls.contains(QStringLiteral("Repaint")));
}

TEST_F(InsertedSymbolToolsTest, TheListButtonsKeepASensibleSelection)
{
    const TOverlayScope overlay;
    TRecordingView view;
    TrecNvx5FormInfo_EditCustomPlayOrder info;
    info.MaxDataRange = TQkRange::Create(0, 16);
    // Shown as bars 1 to 4, 5 to 8 and 9 to 16. The automatic order is a single piece over the
    // whole song, so it can be told apart from these.
    info.Data = {TQkRange::Create(0, 4), TQkRange::Create(4, 4), TQkRange::Create(8, 8)};
    info.Data_Auto = {TQkRange::Create(0, 16)};
    Runner.Then(QStringLiteral("TFormEditCustomPlayOrder"), [](QDialog& d) {
        auto* list = Child<QListWidget>(d, "lbPieces");
        EXPECT_EQ(list->currentRow(), -1);
        const auto click = [&d](const char* ACaption) { ButtonByCaption(d, QString::fromUtf8(ACaption))->click(); };
        // Selecting a row fills both fields: start 8 with length 8 reads 9 and 16.
        list->setCurrentRow(2);
        EXPECT_EQ(Child<QLineEdit>(d, "edtStart")->text(), QStringLiteral("9"));
        EXPECT_EQ(Child<QLineEdit>(d, "edtEnd")->text(), QStringLiteral("16"));
        click("下移");  // the last one stays
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("片段03# = 09-->16"));
        click("删除");
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 1);  // the new last one
        list->setCurrentRow(0);
        click("上移");  // the first one stays
        // The selection moves along with the piece, so pressing the button again would move the
        // same piece on.
        click("下移");
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("片段02# = 01-->04"));
        EXPECT_EQ(list->currentRow(), 1);
        click("清空所有");
        TypeInto(Child<QLineEdit>(d, "edtStart"), QStringLiteral("3"));
        TypeInto(Child<QLineEdit>(d, "edtEnd"), QStringLiteral("4"));
        click("追加");
        // Replaces the list with Data_Auto and leaves nothing selected. The fields still hold 3
        // and 4, which the insert below uses.
        click("自动识别反复");
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->currentRow(), -1);
        click("插入");  // nothing selected: first
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("片段01# = 03-->04"));
        Child<TQkUpDown>(d, "UpDownEnd")->GetUpButton()->click();
        // Writes the fields over the selected piece. The inserted piece must be selected for this,
        // so 03-->04 turns into 03-->05 in place.
        click("修改");
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("片段01# = 03-->05"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditCustomPlayOrder(info, &view));
    // The edited piece, bars 3 to 5, comes back as start 2 with length 3, ahead of the automatic
    // piece that the insert pushed down.
    ASSERT_EQ(info.Data.size(), 2u);
    EXPECT_EQ(info.Data[0], TQkRange::Create(2, 3));
    EXPECT_EQ(info.Data[1], TQkRange::Create(0, 16));
}

TEST_F(InsertedSymbolToolsTest, AnEmptyListIsNotConfirmedAndCancelKeepsTheOrder)
{
    const TOverlayScope overlay;
    TRecordingView view;
    TrecNvx5FormInfo_EditCustomPlayOrder info;
    info.MaxDataRange = TQkRange::Create(0, 8);
    info.Data = {TQkRange::Create(0, 8)};
    // Enter on the cleared list brings a message instead of closing, so a third step has to act on
    // the editor that is still open.
    Runner.Then(QStringLiteral("TFormEditCustomPlayOrder"), [](QDialog& d) {
        ButtonByCaption(d, QStringLiteral("清空所有"))->click();
    })  // Enter on the empty list
        .Then(QStringLiteral("MessageBox"), nullptr)
        .Then(QStringLiteral("TFormEditCustomPlayOrder"), [](QDialog& d) {
            EXPECT_TRUE(d.isVisible());
            Child<QCheckBox>(d, "cbTranslucent")->click();
            // Qt stores the opacity in 8 bits, so 0.5 reads back as about 0.498; hence the
            // tolerance.
            EXPECT_NEAR(d.windowOpacity(), 0.5, 0.01);
            Child<QCheckBox>(d, "cbShowBarNumbers")->click();
            // The overlay changes at once, while the editor is open. TOverlayScope undoes it for
            // later tests.
            EXPECT_FALSE(GetReferences().SongBarNumberView.bShow);
            ButtonByCaption(d, QStringLiteral("放大乐谱"))->click();
            ButtonByCaption(d, QStringLiteral("缩小乐谱"))->click();
            Child<QPushButton>(d, "btnPanUp")->click();
            Child<QPushButton>(d, "btnPanLeft")->click();
        }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditCustomPlayOrder(info, &view));
    // The list was cleared in the editor, but Esc leaves the caller's single piece in place.
    ASSERT_EQ(info.Data.size(), 1u);
    EXPECT_TRUE(Runner.Log.filter(QStringLiteral("没有指定任何播放片段！")).size() == 1);
    // The two factors are reciprocal, so zooming in and then out returns to the starting size.
    // Panning up and left uses negative offsets of 20.
    EXPECT_EQ(view.Calls.filter(QStringLiteral("Zoom")), (QStringList{"Zoom 1.2000", "Zoom 0.8333"}));
    EXPECT_EQ(view.Calls.filter(QStringLiteral("Pan")), (QStringList{"Pan 0,-20", "Pan -20,0"}));
}

// ---------------------------------------------------------------------------
// In-measure symbols

TEST_F(InsertedSymbolToolsTest, TheInMeasureDialogReadsACountThatIsNoNumberAsFour)
{
    struct TCase {
        int32_t Type;
        const char* Text;
        const char* Shown;
    };
    // The fallback is written back on OK, too: the record's text goes from "abc" to "4", while
    // "12" passes unchanged. The type survives in both cases.
    for (const TCase c : {TCase{0, "abc", "4"}, TCase{2, "12", "12"}}) {
        SCOPED_TRACE(c.Text);
        TrecNvx4FormInfo_AddInsideMeasureSymbol info;
        info.AType = c.Type;
        info.AText = QString::fromLatin1(c.Text);
        Runner.Then(QStringLiteral("TNvx4FormAddInsideMeasureSymbol"), [&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("转换成小节内部符号"));
            EXPECT_EQ(Child<QSpinBox>(d, "sedCount")->text(), QString::fromLatin1(c.Shown));
            EXPECT_EQ(Child<TQkRadioGroup>(d, "rdgSelectType")->GetItemIndex(), c.Type);
            EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormAddInsideMeasureSymbol(info));
        EXPECT_EQ(info.AType, c.Type);
        EXPECT_EQ(info.AText, QString::fromLatin1(c.Shown));
    }
    TrecNvx4FormInfo_AddInsideMeasureSymbol info;
    info.AType = 1;
    info.AText = QStringLiteral("7");
    // The text form holds the type first and the count last, so a type of 1 with text 7 gives 1
    // and 7 at its ends.
    EXPECT_EQ(info.ToABCText(), QStringLiteral("{ims:1,20.0,7}"));
    Runner.Then(QStringLiteral("TNvx4FormAddInsideMeasureSymbol"), [](QDialog& d) {
        // Another type is chosen and then the close box is used, so the type must still be 1
        // afterwards.
        Child<TQkRadioGroup>(d, "rdgSelectType")->GetButton(2)->click();
    }, TModalEnd::CloseBox);
    EXPECT_FALSE(GetDialogProvider().ShowFormAddInsideMeasureSymbol(info));
    EXPECT_EQ(info.AType, 1);
}

// ---------------------------------------------------------------------------
// General lines

TEST_F(InsertedSymbolToolsTest, TheGeneralLineDialogOffersTheVoltaGroupOnlyForVoltas)
{
    TrecNvx4FormInfo_AddGeneralLineSymbol info;
    // The cast picks the line type by its number, the same number that the type box uses as index
    // and that the text form writes after "glh:".
    info.AType = static_cast<TNvx4GeneralLineType>(3);
    Runner.Then(QStringLiteral("TNvx4FormAddGeneralLineSymbol"), [](QDialog& d) {
        EXPECT_FALSE(Child<QGroupBox>(d, "gbFangZi")->isEnabled());  // a wave line
        EXPECT_EQ(Child<QComboBox>(d, "cbbText")->currentText(), QStringLiteral("(无)"));
        EXPECT_EQ(Child<QLineEdit>(d, "edtLength")->text(), QStringLiteral("20.0"));
        // Type 10 is a volta, so the group must become enabled as soon as the type changes,
        // without reopening the dialog.
        Child<QComboBox>(d, "cbbType")->setCurrentIndex(10);
        EXPECT_TRUE(Child<QGroupBox>(d, "gbFangZi")->isEnabled());
        Child<QComboBox>(d, "cbbText")->setCurrentText(QStringLiteral("1."));
        Child<QCheckBox>(d, "cbFangZiIsDown")->click();
        // The menu sets 45 and one press of the arrow adds 5, giving the 50 that is read back
        // below.
        Child<QMenu>(d, "pmAngles")->actions().at(11)->trigger();  // 45
        Child<TQkUpDown>(d, "UpDownAngle")->GetUpButton()->click();
        EXPECT_EQ(Child<QLineEdit>(d, "edtAngle")->text(), QStringLiteral("50"));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormAddGeneralLineSymbol(info));
    // The angle is not part of this text; it is checked through ARotateAngle and the transform of
    // the attached text.
    EXPECT_EQ(info.ToABCText(), QStringLiteral("{glh:10,20.0,1.,2,True}"));
    EXPECT_FLOAT_EQ(info.ARotateAngle, 50);
    EXPECT_FLOAT_EQ(info.ToRecNvx4SymbolAttachText().Transform.Rotate.ToAngle(), 50);

    // A length that is no number keeps the dialog open with the message.
    const TrecNvx4FormInfo_AddGeneralLineSymbol kept = info;
    // Enter is refused because of the length, and Esc then leaves. The changed text is dropped as
    // well, so the record has to give the same text form as before.
    Runner.Then(QStringLiteral("TNvx4FormAddGeneralLineSymbol"), [](QDialog& d) {
        TypeInto(Child<QLineEdit>(d, "edtLength"), QStringLiteral("x"));
        Child<QComboBox>(d, "cbbText")->setCurrentText(QStringLiteral("(无)"));
    })
        .Then(QStringLiteral("MessageBox"), nullptr)
        .Then(QStringLiteral("TNvx4FormAddGeneralLineSymbol"), nullptr, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormAddGeneralLineSymbol(info));
    EXPECT_EQ(info.ToABCText(), kept.ToABCText());
    EXPECT_EQ(Runner.Log.filter(QStringLiteral("存在非法数值！")).size(), 1);
}

// ---------------------------------------------------------------------------
// Zither marks and hidden rest measures

TEST_F(InsertedSymbolToolsTest, TheChoiceDialogsAnswerTheirIndexes)
{
    struct TCase {
        uint8_t Opened;
        const char* Shown;
        int Clicked;  // -1: none
        uint8_t Answer;
    };
    // 9 lies beyond the items, so the first one is shown and 0 is answered on OK. The last case
    // opens at 5 and answers the clicked item 2.
    const TCase cases[] = {{1, "正板花", -1, 1}, {9, "板前花", -1, 0}, {5, "下波浪", 2, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        uint8_t value = c.Opened;
        Runner.Then(QStringLiteral("TNvx5FormAddGuZhengSymbol"), [&c](QDialog& d) {
            auto* group = Child<TQkRadioGroup>(d, "rdgSymbol");
            EXPECT_EQ(group->GetItemText(group->GetItemIndex()), QString::fromUtf8(c.Shown));
            if (c.Clicked >= 0)
                group->GetButton(c.Clicked)->click();
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormAddGuZhengHuaZhiSymbol(value));
        EXPECT_EQ(value, c.Answer);
    }
    const QStringList usages = InsertRestMeasures_UsageItems();
    ASSERT_EQ(usages.size(), 7);
    // The names padded with ideographic spaces: the descriptions line up.
    EXPECT_TRUE(usages[1].startsWith(QStringLiteral("对齐小节线　")));
    // The phrase has to start at the same character position in all the items. Comparing positions
    // with the first item avoids fixing a column number here.
    for (const QString& usage : usages)
        EXPECT_EQ(usage.indexOf(QStringLiteral("在光标")), usages[0].indexOf(QStringLiteral("在光标"))) << qPrintable(usage);
    TrecFormInfo_InsertRestMeasures info;
    Runner.Then(QStringLiteral("TFormInsertRestMeasures"), [](QDialog& d) {
        auto* group = Child<TQkRadioGroup>(d, "rdgUsage");
        // A fresh record selects no usage, so the 5 read back below can come only from the click.
        EXPECT_EQ(group->GetItemIndex(), -1);
        group->GetButton(5)->click();
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormInsertRestMeasures(info));
    EXPECT_EQ(info.Value, 5);
    Runner.Then(QStringLiteral("TFormInsertRestMeasures"), [](QDialog& d) {
        Child<TQkRadioGroup>(d, "rdgUsage")->GetButton(0)->click();
    }, TModalEnd::Esc);
    // Button 0 was clicked before Esc, so a value of 5 shows that the choice was dropped.
    EXPECT_FALSE(GetDialogProvider().ShowFormInsertRestMeasures(info));
    EXPECT_EQ(info.Value, 5);
}

// ---------------------------------------------------------------------------
// Solfège names

TEST_F(InsertedSymbolToolsTest, TheSolfegeRatioIsShownAsWidthOverHeightAndReadBackTimesTheSize)
{
    TrecFormInfo_AddDoReMi info;
    // The ratio field shows ScaleX / ScaleY, 0.8 / 2.0 = 0.40, and the size field shows ScaleY.
    // Reading back multiplies them again: 0.40 * 2.00 = 0.8.
    info.Value.ScaleX = 0.8f;
    info.Value.ScaleY = 2.0f;
    Runner.Then(QStringLiteral("TFormAddDoReMi"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加唱名"));
        EXPECT_EQ(Child<QLineEdit>(d, "edtRatio")->text(), QStringLiteral("0.40"));
        EXPECT_EQ(Child<QLineEdit>(d, "edtSize")->text(), QStringLiteral("2.00"));
        EXPECT_EQ(Child<QComboBox>(d, "cbColor")->currentText(), QStringLiteral("Green"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormAddDoReMi(info));
    EXPECT_FLOAT_EQ(info.Value.ScaleX, 0.8f);
    EXPECT_FLOAT_EQ(info.Value.ScaleY, 2.0f);
    // Not set by the test, so this and the color are the record's defaults passing through the
    // dialog; the color is opaque green.
    EXPECT_FLOAT_EQ(info.Value.PosCoefY, -2.0f);
    EXPECT_EQ(info.Value.Color, 0xFF008000u);
    EXPECT_FALSE(info.bDelete);

    // "删除" answers true with bDelete and the rest as given, edits or not.
    Runner.ThenButton(QStringLiteral("TFormAddDoReMi"), [](QDialog& d) {
        // If this edit were read, ScaleY would become 3 and ScaleX 0.40 * 3 = 1.2. Both must keep
        // their old values.
        TypeInto(Child<QLineEdit>(d, "edtSize"), QStringLiteral("3"));
    }, QStringLiteral("删除"));
    ASSERT_TRUE(GetDialogProvider().ShowFormAddDoReMi(info));
    EXPECT_TRUE(info.bDelete);
    EXPECT_FLOAT_EQ(info.Value.ScaleY, 2.0f);
    EXPECT_FLOAT_EQ(info.Value.ScaleX, 0.8f);
}

// ---------------------------------------------------------------------------
// Conducting figures

TEST_F(InsertedSymbolToolsTest, TheBeatDrawingDialogReturnsItsRecordAndRemoveKeepsIt)
{
    TrecFormInfo_AddBeatDrawing info;
    // Both fields are set before opening so that the plain OK has something to carry through
    // besides the defaults.
    info.Value.DivideType = bddtByHalfBeat;
    info.Value.bOcupy = false;
    Runner.Then(QStringLiteral("TFormAddBeatDrawing"), [](QDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, "edtGapY")->text(), QStringLiteral("3.0"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbDivideType")->currentText(), QStringLiteral("半拍"));
        EXPECT_EQ(Child<QComboBox>(d, "cbColor")->currentText(), QStringLiteral("Maroon"));
        // The only edit in this run: the height has to come back as 5.0, while the gap, type and
        // color stay as shown.
        Child<TQkUpDown>(d, "UpDownHeight")->GetUpButton()->click();
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormAddBeatDrawing(info));
    EXPECT_FLOAT_EQ(info.Value.Height_mm, 5.0f);
    EXPECT_FLOAT_EQ(info.Value.GapY_mm, 3.0f);
    EXPECT_EQ(info.Value.DivideType, bddtByHalfBeat);
    EXPECT_FALSE(info.Value.bOcupy);
    EXPECT_EQ(info.Value.Color, 0xFF800000u);
    EXPECT_FALSE(info.bDelete);
    Runner.ThenButton(QStringLiteral("TFormAddBeatDrawing"), [](QDialog& d) {
        // The box is ticked just before the remove button is pressed, so bOcupy still being false
        // shows that the edit was not read.
        Child<QCheckBox>(d, "cbOcupy")->click();
    }, QStringLiteral("删除"));
    ASSERT_TRUE(GetDialogProvider().ShowFormAddBeatDrawing(info));
    EXPECT_TRUE(info.bDelete);
    EXPECT_FALSE(info.Value.bOcupy);
    // The height from the confirmed first run is still in the record, as removing sets bDelete and
    // leaves the values alone.
    EXPECT_FLOAT_EQ(info.Value.Height_mm, 5.0f);
}
