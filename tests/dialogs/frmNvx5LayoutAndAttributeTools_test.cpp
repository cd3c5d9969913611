// The part and system layout dialogs and the selection attribute dialogs:
// every form gives its record back unchanged on OK and leaves it alone on
// Esc or the close box; then each form's own rules.

#include "DialogTestSupport.h"
#include "frmNvx4EditHideLevel.h"
#include "frmNvx5SelectLyricLockMode.h"
#include "frmNvx5SetupGroupedBraces.h"
#include "frmNvx5StaffToJP.h"
#include "MyUtils.VCL.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

using LayoutAndAttributeToolsTest = TDialogTest;

// One form shown through the program's provider on a sample record: the
// record's fields as text after the show, and whether it answered OK.
struct TFormRow {
    // The window's class name, by which the runner matches the step to the form.
    const char* Form;
    QString SampleText;
    // Shows the form on a fresh copy of the sample, sets bOk to its answer and returns the fields
    // after the show, so a row can be shown again and again from the same start.
    std::function<QString(bool& bOk)> Show;
    // A change made in the open form. It has to alter the described text, or the tests with Esc
    // would prove nothing.
    std::function<void(QDialog&)> Edit;
    // False for the forms without "取消", for which the step with that button is left out.
    bool bCancelButton = true;
};

// Hides the record's type behind functions, so that forms with different records fit into one
// vector. ADescribe decides what is compared: a field it leaves out is not checked. Callers name
// TInfo explicitly, because it cannot be deduced from lambdas passed as std::function.
template <typename TInfo>
TFormRow Row(const char* AForm, const TInfo& ASample, std::function<QString(const TInfo&)> ADescribe,
             std::function<bool(TInfo&)> AShow, std::function<void(QDialog&)> AEdit)
{
    // bCancelButton is not given, so it keeps its default of true. The capture is by value because
    // the row lives on after the parameters and the locals of FormRows are gone.
    return {AForm, ADescribe(ASample),
            [=](bool& bOk) {
                // Each show starts from its own copy, so an edit accepted with OK does not carry
                // over into the next one.
                TInfo info = ASample;
                bOk = AShow(info);
                return ADescribe(info);
            },
            AEdit};
}

// The forms that only have "确定" (Esc still cancels them).
TFormRow OKOnly(TFormRow ARow)
{
    ARow.bCancelButton = false;
    return ARow;
}

// Turns the fields into one text with bars between them, so that a failure shows both whole
// records side by side. The order matters only in that both sides use the same ADescribe.
QString Fields(std::initializer_list<QVariant> AFields)
{
    QStringList texts;
    for (const QVariant& field : AFields)
        texts << field.toString();
    return texts.join(u'|');
}

void ClickItem(QDialog& AForm, const char* AGroup, int AItem) { Child<TQkRadioGroup>(AForm, AGroup)->GetButton(AItem)->click(); }

std::vector<TFormRow> FormRows()
{
    TrecNvx5FormInfo_SetupGroupedBraces braces;
    braces.TotalPartCount = 6;
    // The samples must be ones that OK accepts as they are. Here the group sizes 2, 1 and 3 add up
    // to the 6 parts.
    braces.sBracesInfo = QStringLiteral("213");
    TrecFormInfo_ReformatSystemLines layout;
    layout.NonEmptyParagraphCountOfSelection = 3;
    // The part names keep their CR LF line ends, also after the last name, and must come back the
    // same from an edit control that works with plain line feeds.
    layout.Value = {3, true, QStringLiteral("男高\r\n男低\r\n"), absHuaKuoHao2, true, true};
    const TrecFormInfo_ParagraphesToSystems toSystems{3, 8, 4, false};
    TrecFormInfo_ModifyParagraphGapOfSelection gap;
    gap.NewValue = 1.25f;
    gap.OldValueArray = {1.0f, 2.0f};
    const TrecFormInfo_SetParagraphIndent indent{2.5f, 1.25f};
    TrecNvx4FormInfo_HideLevel hide;
    hide.Value = shlDigitOnly2;
    TrecNvx4FormInfo_SelectLyricLockMode lock;
    lock.Value = llmNo;
    const TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch brackets{true, true, false, false};
    TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar tooFar;
    // Not the value the form proposes for a new record, which is 2, so a form that ignored the
    // record would be noticed.
    tooFar.Value = 0;
    const TrecFormInfo_StaffToJP staff{-3, false};
    return {
        Row<TrecNvx5FormInfo_SetupGroupedBraces>(
            "TFormNvx5SetupGroupedBraces", braces,
            [](const auto& i) { return Fields({i.TotalPartCount, i.sBracesInfo}); },
            [](auto& i) { return GetDialogProvider().ShowFormSetupGroupedBraces(i); },
            [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "edtBracesInfo"), QStringLiteral("2H4")); }),
        Row<TrecFormInfo_ReformatSystemLines>(
            "TFormReformatSystemLines", layout,
            [](const auto& i) {
                return Fields({i.NonEmptyParagraphCountOfSelection, i.Value.PartsCount, i.Value.bWithPartNames,
                               i.Value.PartNames, i.Value.BraceStyle, i.Value.bWithExtraLine, i.Value.bWithSolidLine});
            },
            [](auto& i) { return GetDialogProvider().ShowFormReformatSystemLines(i); },
            [](QDialog& d) {
                Child<QSpinBox>(d, "sedPartsCount")->setValue(5);
                Child<QCheckBox>(d, "chkWithSolidLine")->click();
            }),
        Row<TrecFormInfo_ParagraphesToSystems>(
            "TFormParagraphesToSystems", toSystems,
            [](const auto& i) {
                return Fields({i.ParagraphCount, i.MeasureCountPerParagraph, i.MeasureCountPerLine, i.bWithLyric});
            },
            [](auto& i) { return GetDialogProvider().ShowFormParagraphesToSystems(i); },
            [](QDialog& d) { Child<QSpinBox>(d, "sedMeasureCountPerLine")->setValue(2); }),
        Row<bool>(
            "TFormLineMiddleMultiParts", true, [](const bool& b) { return Fields({b}); },
            [](bool& b) { return GetDialogProvider().ShowFormLineMiddleMultiParts(b); },
            [](QDialog& d) { ClickItem(d, "rdgOrder", 0); }),
        Row<TrecFormInfo_ModifyParagraphGapOfSelection>(
            "TFormModifyParagraphGapOfSelection", gap,
            [](const auto& i) {
                // The old gaps are compared by their number alone; the form only displays them.
                return Fields({i.NewValue, int(i.OldValueArray.size()), i.GlobalParagraphGap});
            },
            [](auto& i) { return GetDialogProvider().ShowFormModifyParagraphGapOfSelection(i); },
            [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledNewValue"), QStringLiteral("3")); }),
        Row<TrecFormInfo_SetParagraphIndent>(
            "TFormSetParagraphIndent", indent, [](const auto& i) { return Fields({i.IndentValue, i.GridStep}); },
            [](auto& i) { return GetDialogProvider().ShowFormSetParagraphIndent(i); },
            [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledIndent"), QStringLiteral("6.5")); }),
        Row<TrecNvx4FormInfo_HideLevel>(
            "TNvx4FormEditHideLevel", hide, [](const auto& i) { return Fields({i.Value}); },
            [](auto& i) { return GetDialogProvider().ShowFormEditHideLevelForSelection(i); },
            [](QDialog& d) { ClickItem(d, "rdgNote", 0); }),
        Row<TrecNvx4FormInfo_SelectLyricLockMode>(
            "TNvx5FormSelectLyricLockMode", lock, [](const auto& i) { return Fields({i.Value}); },
            [](auto& i) { return GetDialogProvider().ShowFormSelectLyricLockMode(i); },
            [](QDialog& d) { ClickItem(d, "rdgMode", 0); }),
        OKOnly(Row<TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch>(
            "TNvx5FormSetupAccompMarkerForAttachBranch", brackets,
            [](const auto& i) { return Fields({i.bWithLeft, i.bLeftIsHide, i.bWithRight, i.bRightIsHide}); },
            [](auto& i) { return GetDialogProvider().ShowFormSetupAccompMarkerForAttachBranch(i); },
            [](QDialog& d) { Child<QCheckBox>(d, "chkWithRight")->click(); })),
        OKOnly(Row<TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar>(
            "TNvx5FormQueryWhenDraggingAttachmentsTooFar", tooFar, [](const auto& i) { return Fields({i.Value}); },
            [](auto& i) { return GetDialogProvider().ShowFormQueryWhenDraggingAttachmentsTooFar(i); },
            [](QDialog& d) { ClickItem(d, "rdgWay", 2); })),
        Row<TrecFormInfo_StaffToJP>(
            "TFormNvx5StaffToJP", staff, [](const auto& i) { return Fields({i.SharpCount, i.bConvertToShouDiao}); },
            [](auto& i) { return GetDialogProvider().ShowFormStaffToJP(i); }, [](QDialog& d) { ClickItem(d, "rdgKey", 0); }),
    };
}

} // namespace

TEST_F(LayoutAndAttributeToolsTest, EveryFormGivesItsRecordBackOnOKAndKeepsItOnEscOrTheCloseBox)
{
    for (const TFormRow& row : FormRows()) {
        SCOPED_TRACE(row.Form);
        const QString form = QString::fromLatin1(row.Form);
        bool bOk = false;
        // No edit and the default ending: OK on an untouched form must return the sample, field
        // for field.
        Runner.Then(form, nullptr);
        EXPECT_EQ(row.Show(bOk), row.SampleText);
        EXPECT_TRUE(bOk);
        for (TModalEnd end : {TModalEnd::Esc, TModalEnd::CloseBox}) {
            // The edit is made first, so that there is something to discard; both ways of
            // cancelling must leave the record alone and answer false.
            Runner.Then(form, row.Edit, end);
            EXPECT_EQ(row.Show(bOk), row.SampleText);
            EXPECT_FALSE(bOk);
        }
        // The cancel button too, where the form has one.
        if (row.bCancelButton) {
            Runner.ThenButton(form, row.Edit, QStringLiteral("取消"));
            EXPECT_EQ(row.Show(bOk), row.SampleText);
            EXPECT_FALSE(bOk);
        }
        // The edit is what OK hands back.
        Runner.Then(form, row.Edit);
        // This also backs up the checks above: it proves that row.Edit really changes the record
        // when it is accepted.
        EXPECT_NE(row.Show(bOk), row.SampleText);
        EXPECT_TRUE(bOk);
    }
}

TEST_F(LayoutAndAttributeToolsTest, TheGroupingMustBeValidAndIsRememberedForTheRun)
{
    struct TCase {
        const char* Text;
        int32_t Parts;
        bool bValid;
    };
    // The group sizes have to match the number of parts: 2 + 1 + 3 is 6 and passes, 2 + 1 + 4 is 7
    // and is refused for 6 parts. Letters that are not part of the notation are refused too.
    const TCase cases[] = {
        {"2H1E3", 6, true},
        {"2H1E4", 6, false},
        {"12E", 2, true}, // only the last braced group is measured
        {"abc", 3, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TrecNvx5FormInfo_SetupGroupedBraces info;
        info.TotalPartCount = c.Parts;
        Runner.Then(QStringLiteral("TFormNvx5SetupGroupedBraces"),
                    [&c](QDialog& d) { TypeInto(Child<QLineEdit>(d, "edtBracesInfo"), QString::fromUtf8(c.Text)); });
        // A refused text leaves the form open behind a message, so two more steps are needed: one
        // closes the message, the other leaves the form with Esc.
        if (!c.bValid)
            Runner.Then(QStringLiteral("MessageBox"), nullptr)
                .Then(QStringLiteral("TFormNvx5SetupGroupedBraces"), nullptr, TModalEnd::Esc);
        EXPECT_EQ(GetDialogProvider().ShowFormSetupGroupedBraces(info), c.bValid);
        // A refused text must not reach the record, which then still holds its empty default.
        EXPECT_EQ(info.sBracesInfo, c.bValid ? QString::fromUtf8(c.Text) : QString());
        if (!c.bValid) {
            // The form never closed, so going on with it adds no new log entry: the message is
            // last and the form's opening just before it.
            EXPECT_EQ(Runner.Log.at(Runner.Log.size() - 2), QStringLiteral("TFormNvx5SetupGroupedBraces: 设置分组连谱号"));
            EXPECT_TRUE(Runner.Log.back().endsWith(QStringLiteral("| 数据填写有误！"))) << Runner.Log.back().toStdString();
        }
    }
}

TEST_F(LayoutAndAttributeToolsTest, TheGroupingProposedIsTheDefaultUntilAnOKThenTheLastOne)
{
    // The digits of a default add up to the number of parts: 2 + 1 + 3 = 6, and 4 + 4 + 2 + 1 + 9
    // = 20. For 2 and for 21 parts there is no default and the text is empty.
    EXPECT_EQ(GroupedBraces_DefaultText(6), QStringLiteral("213"));
    EXPECT_EQ(GroupedBraces_DefaultText(20), QStringLiteral("44219"));
    EXPECT_EQ(GroupedBraces_DefaultText(2), QString());
    EXPECT_EQ(GroupedBraces_DefaultText(21), QString());
    // Opens the form with an empty grouping and returns what it proposes. AType, if not empty, is
    // then typed over the proposal, after it has been read, and the form is ended with OK.
    const auto proposed = [this](int32_t AParts, const QString& AType) {
        TrecNvx5FormInfo_SetupGroupedBraces info;
        info.TotalPartCount = AParts;
        QString shown;
        Runner.Then(QStringLiteral("TFormNvx5SetupGroupedBraces"), [&](QDialog& d) {
            shown = Child<QLineEdit>(d, "edtBracesInfo")->text();
            if (!AType.isEmpty())
                TypeInto(Child<QLineEdit>(d, "edtBracesInfo"), AType);
        });
        GetDialogProvider().ShowFormSetupGroupedBraces(info);
        return shown;
    };
    // This expects that no accepted grouping is remembered when the test starts. Its own OK then
    // stores "2H4" for the next call.
    EXPECT_EQ(proposed(6, QStringLiteral("2H4")), QStringLiteral("213"));
    // The remembered text wins over the default even for another number of parts; 2H4 was entered
    // for 6 and is now proposed for 9.
    EXPECT_EQ(proposed(9, QString()), QStringLiteral("2H4"));
}

TEST_F(LayoutAndAttributeToolsTest, TheMultiPartFormShowsItsCountBraceAndNamesAndConfirmsWithCtrlEnterInTheMemo)
{
    TrecFormInfo_ReformatSystemLines info;
    info.NonEmptyParagraphCountOfSelection = 5;
    // A style for which the box has no item: the form shows "直括号" instead, and OK writes that
    // style back, not the 7.
    info.Value.BraceStyle = static_cast<TNvx4AttachBraceStyle>(7);
    Runner.Then(QStringLiteral("TFormReformatSystemLines"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("多声部"));
        EXPECT_EQ(Child<QLabel>(d, "lblInfo")->text(), QStringLiteral("(目前选区内共有\n5个非空段落)"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbBraceStyle")->currentText(), QStringLiteral("直括号"));
        const QRect plain = InkBounds(PreviewOf(d, "imgBrace"));
        EXPECT_FALSE(plain.isEmpty());
        // The line is drawn above the brace, so the ink of the picture must become taller, not
        // just different.
        Child<QCheckBox>(d, "chkWithExtraLine")->click();
        EXPECT_GT(InkBounds(PreviewOf(d, "imgBrace")).height(), plain.height());  // the 8 mm line above
        // Puts the names back to the default four. The box ticked above is still ticked at OK, as
        // the last check shows.
        ButtonByCaption(d, QStringLiteral("恢复默认"))->click();
        auto* memo = Child<QPlainTextEdit>(d, "memPartNames");
        memo->setFocus();
        // The new line has to follow the last name, so the cursor is moved to the end before
        // typing.
        memo->moveCursor(QTextCursor::End);
        // Plain Return belongs to the memo. Confirming from inside it takes Ctrl+Enter, which is
        // how this step ends.
        QTest::keyClick(memo, Qt::Key_Return);  // a new line, the form stays open
        TypeKeys(memo, QStringLiteral("S"));
        EXPECT_TRUE(d.isVisible());
    }, TModalEnd::CtrlEnter);
    ASSERT_TRUE(GetDialogProvider().ShowFormReformatSystemLines(info));
    EXPECT_EQ(info.Value.PartNames, QStringLiteral("男高\r\n男低\r\n女高\r\n女低\r\nS\r\n"));
    EXPECT_EQ(info.Value.BraceStyle, absZhiKuoHao);
    EXPECT_TRUE(info.Value.bWithExtraLine);
}

TEST_F(LayoutAndAttributeToolsTest, TheParagraphsFormLimitsTheSpinAndEstimatesFromThePaper)
{
    TrecFormInfo_ParagraphesToSystems info{3, 6, 4, true};
    Runner.Then(QStringLiteral("TFormParagraphesToSystems"), [](QDialog& d) {
        EXPECT_EQ(Child<QLabel>(d, "lblParts")->text(), QStringLiteral("选区内共有3个段落，所以声部数量是3."));
        EXPECT_EQ(Child<QLabel>(d, "lblMeasures")->text(), QStringLiteral("每个段落有6个小节，所以每个声部有6个小节."));
        auto* spin = Child<QSpinBox>(d, "sedMeasureCountPerLine");
        // A line cannot hold more measures than a paragraph has, so the count of 6 becomes the
        // spin's upper limit.
        EXPECT_EQ(spin->maximum(), 6);
        ButtonByCaption(d, QStringLiteral("根据纸张大小自动估算"))->click();
        // The estimate from the paper may be larger than the limit, and the spin then holds it to
        // 6.
        EXPECT_EQ(spin->value(), std::min(6, GetDocOptions().Param_Paper.AutoCalc_MeasureCountPerLine()));
        // Set after the estimate, so the value checked after OK does not depend on the paper.
        spin->setValue(5);
        Child<QCheckBox>(d, "chkWithLyric")->click();
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormParagraphesToSystems(info));
    EXPECT_EQ(info.MeasureCountPerLine, 5);
    EXPECT_FALSE(info.bWithLyric);
    EXPECT_EQ(info.ParagraphCount, 3);

    // The check: a line may not hold more measures than a paragraph has.
    const TrecFormInfo_ParagraphesToSystems tooMany{2, 4, 6, true};
    // With false as second argument the check only answers. With true it also shows a message, so
    // that call needs a message box step queued before it.
    EXPECT_FALSE(FormInfo_ParagraphesToSystems_Check(tooMany, false));
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    EXPECT_FALSE(FormInfo_ParagraphesToSystems_Check(tooMany, true));
    EXPECT_TRUE(Runner.Log.back().endsWith(QStringLiteral("| 指定的每行小节数量太多！")));
    // As many measures per line as the paragraph has is still allowed, here 4 of 4; the next line
    // shows that 0 is not.
    EXPECT_TRUE(FormInfo_ParagraphesToSystems_Check({2, 4, 4, true}, true));
    EXPECT_FALSE(FormInfo_ParagraphesToSystems_Check({2, 4, 0, true}, false));
}

TEST_F(LayoutAndAttributeToolsTest, TheCountFormsTakeACountTypedButNotCommittedHeldToTheRange)
{
    // The user types into the spin edit and presses OK (or Enter) at once:
    // no arrow, no Enter inside the edit, the focus never leaves it.
    const auto showParts = [] {
        // The helper gives -1 when the form was not confirmed, which cannot be mistaken for a
        // count.
        TrecFormInfo_ReformatSystemLines info;
        info.Value.PartsCount = 3;
        return GetDialogProvider().ShowFormReformatSystemLines(info) ? info.Value.PartsCount : -1;
    };
    const auto showMeasures = [] {
        // The 6 measures per paragraph set the range 1 to 6 that the expected values below rely
        // on.
        TrecFormInfo_ParagraphesToSystems info{3, 6, 4, true};
        return GetDialogProvider().ShowFormParagraphesToSystems(info) ? info.MeasureCountPerLine : -1;
    };
    struct TCase {
        const char* Form;
        const char* Spin;
        std::function<int()> Show;
        const char* Typed;
        bool bPasted; // put in as a paste does, past the edit's key check
        bool bOKButton;
        int Expected;
    };
    // The expected value is the typed one held to the form's range: 1 becomes 2, 40 becomes 32, 0
    // becomes 1 and 9 becomes 6. The form must neither keep its old value nor refuse.
    const TCase cases[] = {
        {"TFormReformatSystemLines", "sedPartsCount", showParts, "7", false, true, 7},
        {"TFormReformatSystemLines", "sedPartsCount", showParts, "1", false, true, 2}, // below 2..32
        {"TFormReformatSystemLines", "sedPartsCount", showParts, "40", true, false, 32},
        {"TFormParagraphesToSystems", "sedMeasureCountPerLine", showMeasures, "5", false, false, 5},
        {"TFormParagraphesToSystems", "sedMeasureCountPerLine", showMeasures, "0", false, true, 1}, // below 1..6
        {"TFormParagraphesToSystems", "sedMeasureCountPerLine", showMeasures, "9", true, true, 6},  // past the measures
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Form) + " " + c.Typed);
        const auto type = [&c](QDialog& d) {
            // Works on the line edit inside the spin box. Text put there is not necessarily the
            // spin's value yet, and setValue() would skip the very step under test.
            auto* edit = Child<QSpinBox>(d, c.Spin)->findChild<QLineEdit*>();
            // The key check does not let 40 or 9 be typed where the upper limit is 32 or 6, so
            // these are set directly.
            if (c.bPasted)
                edit->setText(QString::fromLatin1(c.Typed));
            else
                TypeInto(edit, QString::fromLatin1(c.Typed));
        };
        // Both ways to confirm are used, because a click on OK and the Enter key reach the form by
        // different paths.
        if (c.bOKButton)
            Runner.ThenButton(QString::fromLatin1(c.Form), type, QStringLiteral("确定"));
        else
            Runner.Then(QString::fromLatin1(c.Form), type);
        EXPECT_EQ(c.Show(), c.Expected);
    }
}

TEST_F(LayoutAndAttributeToolsTest, TheGapFormStepsWithinItsRangeAndTakesANonNumberAsOne)
{
    TrecFormInfo_ModifyParagraphGapOfSelection info;
    // Less than one step of 0.05 below the upper limit: the first click must stop at 10.00 and not
    // reach 10.03, and the second must stay there.
    info.NewValue = 9.98f;
    info.OldValueArray = {1.0f, 2.5f};
    Runner.Then(QStringLiteral("TFormModifyParagraphGapOfSelection"), [](QDialog& d) {
        EXPECT_EQ(Child<QLabel>(d, "lblOldValues")->text(),
                  QStringLiteral("目前选区内部各个段落的段后间距为：1.00, 2.50, "));
        EXPECT_EQ(Child<QLabel>(d, "lblGlobal")->text(), QStringLiteral("目前的全局行距为：2.00"));
        auto* edit = Child<QLineEdit>(d, "ledNewValue");
        EXPECT_EQ(edit->text(), QStringLiteral("9.98"));
        auto* upDown = Child<TQkUpDown>(d, "udNewValue");
        upDown->GetUpButton()->click();
        EXPECT_EQ(edit->text(), QStringLiteral("10.00"));
        upDown->GetUpButton()->click();
        EXPECT_EQ(edit->text(), QStringLiteral("10.00"));
        // The default is 1.00, so one step down from it shows 0.95.
        ButtonByCaption(d, QStringLiteral("设成缺省"))->click();
        upDown->GetDownButton()->click();
        EXPECT_EQ(edit->text(), QStringLiteral("0.95"));
        // Leaves the edit with no number in it. OK still succeeds and gives 1, neither the 9.98
        // passed in nor the 0.95 shown last.
        TypeInto(edit, QStringLiteral("x"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormModifyParagraphGapOfSelection(info));
    EXPECT_FLOAT_EQ(info.NewValue, 1.0f);
}

TEST_F(LayoutAndAttributeToolsTest, TheIndentFormStepsByTheGridFromNoneAndKeepsItsIndentForANonNumber)
{
    TrecFormInfo_SetParagraphIndent info{0.5f, 1.5f};
    Runner.Then(QStringLiteral("TFormSetParagraphIndent"), [](QDialog& d) {
        auto* edit = Child<QLineEdit>(d, "ledIndent");
        EXPECT_EQ(edit->text(), QStringLiteral("0.5"));
        auto* upDown = Child<TQkUpDown>(d, "udIndent");
        // 0.5 - 1.5 would be -1.0 and is held at 0.0. The two steps up then start from 0 and reach
        // 3.0.
        upDown->GetDownButton()->click();
        EXPECT_EQ(edit->text(), QStringLiteral("0.0"));
        upDown->GetUpButton()->click();
        upDown->GetUpButton()->click();
        EXPECT_EQ(edit->text(), QStringLiteral("3.0"));
        TypeInto(edit, QStringLiteral("x"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormSetParagraphIndent(info));
    // A text that is no number gives the indent the form was opened with, 0.5, and not the 3.0
    // reached by stepping.
    EXPECT_FLOAT_EQ(info.IndentValue, 0.5f);
    // A typed indent past the paper is held to the widest the form takes.
    Runner.Then(QStringLiteral("TFormSetParagraphIndent"),
                [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledIndent"), QStringLiteral("250")); });
    ASSERT_TRUE(GetDialogProvider().ShowFormSetParagraphIndent(info));
    // 250 is a number, so it does not fall back to the old indent; it is cut to the upper limit of
    // 100.
    EXPECT_FLOAT_EQ(info.IndentValue, 100.0f);
}

TEST_F(LayoutAndAttributeToolsTest, TheHideLevelIsTheNoteChoiceAndTheBoxByTheTable)
{
    // Four choices for the note, each with the box for the other symbols off or on, make the eight
    // levels. The names that end in 2, shlOther and shlAll are those with the box ticked.
    const struct {
        TNvx4SymbolHideLevel Level;
        const char* Item;
        bool bBox;
    } cases[] = {
        {shlNone, "不隐藏", false},         {shlOther, "不隐藏", true},
        {shlNote, "隐藏全部", false},       {shlAll, "隐藏全部", true},
        {shlDurationExclude, "仅保留时值", false}, {shlDurationExclude2, "仅保留时值", true},
        {shlDigitOnly, "仅隐藏唱名", false}, {shlDigitOnly2, "仅隐藏唱名", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        TrecNvx4FormInfo_HideLevel info;
        info.Value = c.Level;
        // Filled inside the step and examined after the show, when the dialog's own picture may no
        // longer be at hand.
        QImage preview;
        Runner.Then(QStringLiteral("TNvx4FormEditHideLevel"), [&](QDialog& d) {
            auto* group = Child<TQkRadioGroup>(d, "rdgNote");
            EXPECT_EQ(group->GetItemText(group->GetItemIndex()), QString::fromUtf8(c.Item));
            EXPECT_EQ(Child<QCheckBox>(d, "chkHideOthers")->isChecked(), c.bBox);
            preview = PreviewOf(d);
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormEditHideLevelForSelection(info));
        // Converting the level to the two controls and back must give the same level, so no two
        // levels may share one pair of settings.
        EXPECT_EQ(info.Value, c.Level);
        // The picture is checked only where nothing is hidden, since the other levels leave out
        // parts of the sample.
        if (c.Level == shlNone) {
            EXPECT_FALSE(InkBounds(preview).isEmpty());  // the sample with its lyric
        }
    }
}

TEST_F(LayoutAndAttributeToolsTest, TheStaffKeyItemFollowsTheSignatureAndOtherCountsTakeTheFirst)
{
    // The items stand for signatures with 1 to 7 sharps or flats. 0 and 9 have no item, so the
    // first one is selected and OK writes its 1 back; -3, 7 and -7 return unchanged.
    const struct {
        int32_t SharpCount;
        const char* Item;
        int32_t Back;
    } cases[] = {{-3, "3个降号(1=bE)", -3}, {0, "1个升号(1=G)", 1}, {9, "1个升号(1=G)", 1},
                 {7, "7个升号(1=#C)", 7}, {-7, "7个降号(1=bC)", -7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SharpCount);
        TrecFormInfo_StaffToJP info;
        info.SharpCount = c.SharpCount;
        Runner.Then(QStringLiteral("TFormNvx5StaffToJP"), [&c](QDialog& d) {
            auto* keys = Child<TQkRadioGroup>(d, "rdgKey");
            EXPECT_EQ(keys->GetItemText(keys->GetItemIndex()), QString::fromUtf8(c.Item));
            EXPECT_FALSE(InkBounds(PreviewOf(d, "imgOld")).isEmpty());
            EXPECT_FALSE(InkBounds(PreviewOf(d, "imgNew")).isEmpty());
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormStaffToJP(info));
        EXPECT_EQ(info.SharpCount, c.Back);
        // The record was not given this flag, so true is its default, carried through the form.
        EXPECT_TRUE(info.bConvertToShouDiao);
    }
}

TEST_F(LayoutAndAttributeToolsTest, ABracketBoxClearsAndEnablesItsHideBox)
{
    TrecNvx5FormInfo_SetupAccompMarkerForAttachBranch info{true, true, false, false};
    Runner.Then(QStringLiteral("TNvx5FormSetupAccompMarkerForAttachBranch"), [](QDialog& d) {
        auto* left = Child<QCheckBox>(d, "chkWithLeft");
        auto* leftHide = Child<QCheckBox>(d, "chkLeftIsHide");
        EXPECT_TRUE(leftHide->isEnabled());
        // The right bracket is off, so its hide box has nothing to act on and is disabled.
        EXPECT_FALSE(Child<QCheckBox>(d, "chkRightIsHide")->isEnabled());
        EXPECT_EQ(ButtonByCaption(d, QStringLiteral("取消")), nullptr);
        // Turning the bracket off both disables and clears its hide box. Turning it on again
        // enables the box but does not bring the tick back, so the record's true for bLeftIsHide
        // ends as false.
        left->click();
        EXPECT_FALSE(leftHide->isEnabled());
        EXPECT_FALSE(leftHide->isChecked());
        left->click();
        EXPECT_TRUE(leftHide->isEnabled());
        EXPECT_FALSE(leftHide->isChecked());
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormSetupAccompMarkerForAttachBranch(info));
    EXPECT_TRUE(info.bWithLeft);
    EXPECT_FALSE(info.bLeftIsHide);
}

TEST_F(LayoutAndAttributeToolsTest, TheDraggedTooFarQuestionDefaultsToUndoingTheMove)
{
    // The value is not set here and nothing is clicked, so the 2 expected below is the record's
    // own default, taken over by OK.
    TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar info;
    Runner.Then(QStringLiteral("TNvx5FormQueryWhenDraggingAttachmentsTooFar"), nullptr);
    ASSERT_TRUE(GetDialogProvider().ShowFormQueryWhenDraggingAttachmentsTooFar(info));
    EXPECT_EQ(info.Value, 2);
}

TEST_F(LayoutAndAttributeToolsTest, TheLockModeHelpExplainsEachModeInParagraphs)
{
    const QString help = LyricLockMode_HelpText();
    for (const char* part : {"在“自动锁定”模式下：", "在“始终锁定”模式下：", "在“始终不锁定”模式下：", "快捷键是Alt+F8。"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part;
    EXPECT_TRUE(help.startsWith(QStringLiteral("----------------------------\n在“自动锁定”模式下：")));
    // Fixes the number of paragraph breaks, so that a change in the spacing of the text is noticed
    // even if the phrases above are all still there.
    EXPECT_EQ(help.count(QStringLiteral("\n\n")), 10);
    TrecNvx4FormInfo_SelectLyricLockMode info;
    // Help does not end the form: its button opens the message, and once that is closed the same
    // form takes the third step and selects item 1, which OK returns as llmYes.
    Runner.ThenButton(QStringLiteral("TNvx5FormSelectLyricLockMode"), nullptr, QStringLiteral("帮助"))
        .Then(QStringLiteral("MessageBox"), nullptr)
        .Then(QStringLiteral("TNvx5FormSelectLyricLockMode"), [](QDialog& d) { ClickItem(d, "rdgMode", 1); });
    ASSERT_TRUE(GetDialogProvider().ShowFormSelectLyricLockMode(info));
    EXPECT_EQ(info.Value, llmYes);
    EXPECT_TRUE(Runner.Log.at(1).contains(QStringLiteral("在“始终不锁定”模式下：")));
}
