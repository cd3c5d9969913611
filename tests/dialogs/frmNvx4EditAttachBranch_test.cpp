// The temporary-voice editor on its record: every field shown and read back,
// the in-place button, the leading "/" of a lyric, lists that do not hold
// the stored value, the pass menu, the check and its messages, the arrows.

#include "frmNvx4EditAttachBranch.h"

#include "DialogTestSupport.h"
#include "Nvx4.ABC.SectionAttachments.h"

#include <QCheckBox>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The name under which Runner expects the editor. A step queued for it runs once the modal call
// has opened the dialog, and its Log notes the form and any message box that follows.
const QString Form = QStringLiteral("TNvx4FormEditAttachBranch");

// The editor's checks refuse a blank melody, so the default voice "1 2" lets a test press OK
// without typing one.
TrecNvx4FormInfo_EditAttachments BranchInfo(const QString& AVoice = QStringLiteral("1 2"))
{
    TrecNvx4FormInfo_EditAttachments info;
    info.SetToDefaultForAddBranch();
    info.EditType = setChange;
    info.Value.Branch.SetABCText_Voice(AVoice);
    return info;
}

// Every field the dialog edits, then the whole item's text.
void ExpectSameBranch(const TrecNvx4FormInfo_EditAttachments& AActual, const TrecNvx4FormInfo_EditAttachments& AExpected)
{
    // References into both records. The fields are compared one by one so that a failure names the
    // field that differs.
    const TrecNvx4SymbolAttachBranchValue& a = AActual.Value.Branch;
    const TrecNvx4SymbolAttachBranchValue& e = AExpected.Value.Branch;
    EXPECT_EQ(AActual.EditType, AExpected.EditType);
    EXPECT_EQ(AActual.bWithinSymbolEdit, AExpected.bWithinSymbolEdit);
    EXPECT_EQ(AActual.Value.Header.OffsetCoef, AExpected.Value.Header.OffsetCoef);
    EXPECT_EQ(a.GetABCText_Voice(), e.GetABCText_Voice());
    EXPECT_EQ(a.GetABCText_Lyrics(), e.GetABCText_Lyrics());
    EXPECT_EQ(a.InitMeter, e.InitMeter);
    EXPECT_EQ(a.InitBeatPos_8thCount, e.InitBeatPos_8thCount);
    // Compared exactly, so the records used here need scales that survive being shown with two
    // decimals.
    EXPECT_EQ(a.Transform.Sx, e.Transform.Sx);
    EXPECT_EQ(a.Transform.Sy, e.Transform.Sy);
    EXPECT_EQ(a.bForceUseSubStyle, e.bForceUseSubStyle);
    EXPECT_EQ(a.SubStyleToForceUse, e.SubStyleToForceUse);
    EXPECT_EQ(a.FontUsageForLyric, e.FontUsageForLyric);
    EXPECT_EQ(a.bAutoAlign, e.bAutoAlign);
    EXPECT_EQ(a.Ocupy, e.Ocupy);
    EXPECT_EQ(a.bHide, e.bHide);
    EXPECT_EQ(a.bAutoColor, e.bAutoColor);
    // With automatic colour the stored colour is left out of the comparison.
    if (!e.bAutoColor)
        EXPECT_EQ(a.Color, e.Color);
    EXPECT_EQ(a.PlayMode, e.PlayMode);
    EXPECT_EQ(a.recPassIndex.Value, e.recPassIndex.Value);
    // Comes last, to catch a difference in the text form that the single fields do not explain.
    EXPECT_EQ(AActual.Value.ToABCText(), AExpected.Value.ToABCText());
}

using AttachBranchEditorTest = TDialogTest;

TEST_F(AttachBranchEditorTest, ConfirmedUnchangedEveryRecordComesBackFieldForField)
{
    // Each case is a complete record that OK must return unchanged: one near the defaults, one
    // with many fields set, and one with the special values for meter, occupied sides and passes.
    std::vector<std::pair<const char*, TrecNvx4FormInfo_EditAttachments>> cases;
    cases.emplace_back("the defaults with a melody", BranchInfo());
    {
        TrecNvx4FormInfo_EditAttachments info = BranchInfo(QStringLiteral("3_5_ 6 | 1"));
        TrecNvx4SymbolAttachBranchValue& b = info.Value.Branch;
        // As stored: the leading "/" kept as an ideographic space.
        b.SetABCText_Lyrics(QStringLiteral("\u3000跑马"));
        b.InitMeter = TrecNvx4Meter::Create(6, 8);
        b.InitBeatPos_8thCount = 3;
        // Two decimals hold these offsets exactly, so reading them back from the edits gives the
        // same numbers.
        info.Value.Header.OffsetCoef = {-1.25f, 2.5f};
        b.Transform.Sx = 0.75f;
        b.Transform.Sy = 1.5f;
        b.bForceUseSubStyle = true;
        b.SubStyleToForceUse = nssItalicZip;
        b.FontUsageForLyric = fuLyricExtra2;
        b.bAutoAlign = true;
        b.bHide = true;
        b.bAutoColor = false;
        b.Color = 0xFFFF0000u;
        b.PlayMode = abpmPlayAsCh16;
        b.recPassIndex.FromABCText(QStringLiteral("247"));
        cases.emplace_back("every field set", std::move(info));
    }
    {
        TrecNvx4FormInfo_EditAttachments info = BranchInfo(QStringLiteral("5 6 7"));
        TrecNvx4SymbolAttachBranchValue& b = info.Value.Branch;
        // Index 0 is the first entry of the meter list, "散板". It is a real choice, unlike index
        // -1, which stands for no entry.
        b.InitMeter = TrecNvx4Meter::FromIndex(0);
        b.Ocupy = {};
        b.bForceUseSubStyle = true;
        b.SubStyleToForceUse = nssGrace;
        b.FontUsageForLyric = fuLyricExtra1;
        b.PlayMode = abpmPlayAsDrum;
        b.recPassIndex.SetToAny();
        // The kind of edit has to come back too: confirming an addition must not turn it into a
        // change.
        info.EditType = setAdd;
        cases.emplace_back("free meter, drums, every pass, an addition", std::move(info));
    }
    for (auto& [name, original] : cases) {
        SCOPED_TRACE(name);
        // A copy goes into the dialog, so that the original stays as the value to compare with.
        TrecNvx4FormInfo_EditAttachments info = original;
        Runner.Then(Form, nullptr);
        ASSERT_TRUE(ShowFormEditAttachBranch(info));
        ExpectSameBranch(info, original);
    }
}

TEST_F(AttachBranchEditorTest, CancelEscAndTheCloseBoxAfterEditsLeaveTheRecord)
{
    const struct {
        const char* Name;
        TModalEnd End;
    } cases[] = {{"Esc", TModalEnd::Esc}, {"close box", TModalEnd::CloseBox}, {"取消", TModalEnd::Button}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TrecNvx4FormInfo_EditAttachments original = BranchInfo();
        TrecNvx4FormInfo_EditAttachments info = original;
        // The sample button comes last and replaces the melody just typed, so its effect too must
        // stay inside the dialog.
        const auto edit = [](QDialog& d) {
            TypeInto(Child<TQkLabeledEdit>(d, "ledABCText_Voice"), QStringLiteral("5 6"));
            QTest::mouseClick(Child<QCheckBox>(d, "cbHide"), Qt::LeftButton);
            Child<QComboBox>(d, "cbbPlayMode")->setCurrentIndex(3);
            Child<QPushButton>(d, "btnSample")->click();
        };
        // The button is found by its caption, which needs ThenButton; in this table
        // TModalEnd::Button only marks that row.
        if (c.End == TModalEnd::Button)
            Runner.ThenButton(Form, edit, QStringLiteral("取消"));
        else
            Runner.Then(Form, edit, c.End);
        EXPECT_FALSE(ShowFormEditAttachBranch(info));
        ExpectSameBranch(info, original);
    }
}

TEST_F(AttachBranchEditorTest, EditInPlaceClosesWithoutACheckAndGivesABlankMelodyABracketPair)
{
    // An empty melody and one of blanks both become a pair of brackets with two spaces between
    // them. "abc" goes through as it is, although OK would refuse it.
    const struct {
        const char* Voice;
        const char* Answered;
    } cases[] = {{"", "(  )"}, {"  ", "(  )"}, {"abc", "abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Voice);
        TrecNvx4FormInfo_EditAttachments info = BranchInfo(QString::fromLatin1(c.Voice));
        info.EditType = setAdd;
        // This button confirms the dialog: the call returns true, and bWithinSymbolEdit tells the
        // caller that the editing goes on in place.
        Runner.ThenButton(Form, nullptr, QStringLiteral("在线编辑"));
        ASSERT_TRUE(ShowFormEditAttachBranch(info));
        EXPECT_TRUE(info.bWithinSymbolEdit);
        EXPECT_EQ(info.EditType, setAdd);
        EXPECT_EQ(info.Value.Branch.GetABCText_Voice(), QString::fromLatin1(c.Answered));
    }
    // The log has grown over all three rounds, so this one check shows that none of them brought
    // up a message.
    EXPECT_TRUE(Runner.Log.filter(QStringLiteral("MessageBox")).isEmpty());
    // OK clears the flag again; the remove button answers a removal unchecked.
    TrecNvx4FormInfo_EditAttachments info = BranchInfo(QStringLiteral("abc"));
    // Set beforehand, so that the removal has something to clear.
    info.bWithinSymbolEdit = true;
    Runner.ThenButton(Form, nullptr, QStringLiteral("删除"));
    ASSERT_TRUE(ShowFormEditAttachBranch(info));
    EXPECT_EQ(info.EditType, setRemove);
    EXPECT_FALSE(info.bWithinSymbolEdit);
}

TEST_F(AttachBranchEditorTest, LeadingSlashesOfALyricAreKeptAndValuesOutsideTheListsAreNotShown)
{
    TrecNvx4FormInfo_EditAttachments info = BranchInfo();
    // Not in the list of play modes. It is shown as "自动识别", and OK then stores abpmAuto in place
    // of the 30.
    info.Value.Branch.PlayMode = static_cast<TNvxAttachBranchPlayMode>(30);
    // A meter of 5/2 is not in the list either, but here nothing is selected: the index is -1, and
    // OK stores the meter of index -1.
    info.Value.Branch.InitMeter = TrecNvx4Meter::Create(5, 2);
    Runner.Then(Form, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改临时声部"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbPlayMode")->currentText(), QStringLiteral("自动识别"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbPlayMode")->count(), 21);
        EXPECT_EQ(Child<QComboBox>(d, "cbbPlayMode")->itemText(14), QStringLiteral("在鼓通道播放"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbInitMeter")->currentIndex(), -1);
        EXPECT_EQ(Child<QComboBox>(d, "cbbInitMeter")->count(), 20);
        EXPECT_EQ(Child<QComboBox>(d, "cbbInitMeter")->itemText(0), QStringLiteral("散板"));
        // Each leading slash is stored as an ideographic space (U+3000) and shown as a slash again
        // when the record is reopened.
        TypeInto(Child<TQkLabeledEdit>(d, "ledABCText_Lyrics"), QStringLiteral("//跑马"));
        // The entry is looked up by its caption, so its place in the menu does not matter here.
        for (QAction* item : Child<QMenu>(d, "PopupMenu_Pass")->actions())
            if (item->text() == QStringLiteral("任意"))
                item->trigger();
        // Every pass is written as -1 in the edit, and OK turns that into the "any" value checked
        // below.
        EXPECT_EQ(Child<QLineEdit>(d, "edPass")->text(), QStringLiteral("-1"));
    });
    ASSERT_TRUE(ShowFormEditAttachBranch(info));
    EXPECT_EQ(info.Value.Branch.GetABCText_Lyrics(), QStringLiteral("\u3000\u3000跑马"));
    EXPECT_EQ(info.Value.Branch.PlayMode, abpmAuto);
    EXPECT_TRUE(info.Value.Branch.recPassIndex.IsAny());
    EXPECT_EQ(info.Value.Branch.InitMeter, TrecNvx4Meter::FromIndex(-1));
    // Opened again on the stored record, to see the ideographic spaces turned back into slashes.
    Runner.Then(Form, [](QDialog& d) {
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledABCText_Lyrics")->text(), QStringLiteral("//跑马"));
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditAttachBranch(info));
}

TEST_F(AttachBranchEditorTest, ThePassMenuWritesItsTexts)
{
    // The text each entry writes into the edit, in the order of the menu. "247" stands for the
    // passes 2, 4 and 7.
    const char* const texts[] = {"", "-1", "1", "2", "3", "4", "5", "6", "7", "8", "9", "23", "247"};
    TrecNvx4FormInfo_EditAttachments info = BranchInfo();
    Runner.Then(Form, [&texts](QDialog& d) {
        const QList<QAction*> items = Child<QMenu>(d, "PopupMenu_Pass")->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(texts)));
        EXPECT_EQ(items[0]->text(), QStringLiteral("无效"));
        EXPECT_EQ(items[12]->text(), QStringLiteral("第2、4、7遍"));
        // Backwards, so that entry 0, "无效", is the last one triggered and its empty text is what
        // OK reads.
        for (int i = static_cast<int>(std::size(texts)) - 1; i >= 0; --i) {
            SCOPED_TRACE(items[i]->text().toStdString());
            // A text that no entry writes, so an entry that left the edit alone would be noticed.
            Child<QLineEdit>(d, "edPass")->setText(QStringLiteral("x"));
            items[i]->trigger();
            EXPECT_EQ(Child<QLineEdit>(d, "edPass")->text(), QString::fromLatin1(texts[i]));
        }
    });
    ASSERT_TRUE(ShowFormEditAttachBranch(info));
    // The last item chosen was "无效": no pass.
    EXPECT_FALSE(info.Value.Branch.recPassIndex.IsValid());
}

// The offsets are checked before the melody: when both are wrong, only the message about the
// number appears. Each row ends with the record unchanged.
TEST_F(AttachBranchEditorTest, TheCheckRefusesOffsetsFirstThenAMelodyWithoutSymbols)
{
    // "nan" can be read as a floating-point number but is not finite, and it is refused like a
    // letter. "abc" contains no symbol, so for the melody it counts the same as blanks.
    const struct {
        const char* Name;
        const char* OffsetX;
        const char* OffsetY;
        const char* Voice;
        const char16_t* Message;
    } cases[] = {
        {"offset x", "x", "0", "1 2", u"存在非法数值！"},
        {"offset y not finite", "0", "nan", "1 2", u"存在非法数值！"},
        {"both wrong: offsets first", "0", "?", "abc", u"存在非法数值！"},
        {"letters only", "0", "0", "abc", u"ABC代码不正确!"},
        {"blank", "0", "0", "   ", u"ABC代码不正确!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The size of the log is checked for each row, so the entries of the row before have to
        // go.
        Runner.Log.clear();
        TrecNvx4FormInfo_EditAttachments info = BranchInfo();
        const TrecNvx4FormInfo_EditAttachments original = info;
        Runner.Then(Form, [&c](QDialog& d) {
            TypeInto(Child<TQkLabeledEdit>(d, "ledOffsetCoefX"), QString::fromLatin1(c.OffsetX));
            TypeInto(Child<TQkLabeledEdit>(d, "ledOffsetCoefY"), QString::fromLatin1(c.OffsetY));
            TypeInto(Child<TQkLabeledEdit>(d, "ledABCText_Voice"), QString::fromLatin1(c.Voice));
        });
        Runner.Then(QStringLiteral("MessageBox"), nullptr);
        // The editor must still be open after the message. Esc then ends the call, which would
        // otherwise keep waiting.
        Runner.Then(Form, [](QDialog& d) { EXPECT_TRUE(d.isVisible()); }, TModalEnd::Esc);
        EXPECT_FALSE(ShowFormEditAttachBranch(info));
        // One entry for the editor and one for the message. The editor that stayed open is not
        // logged a second time.
        ASSERT_EQ(Runner.Log.size(), 2);
        // An entry for a message holds its title and its text with a bar between them.
        EXPECT_EQ(Runner.Log[1], QStringLiteral("MessageBox: Tonlet | ") + QString::fromUtf16(c.Message));
        ExpectSameBranch(info, original);
    }
}

TEST_F(AttachBranchEditorTest, AScaleThatIsNoNumberKeepsItsValueAndTheArrowsStayAboveATenth)
{
    TrecNvx4FormInfo_EditAttachments info = BranchInfo();
    info.Value.Branch.Transform.Sx = 0.8f;
    info.Value.Branch.Transform.Sy = 1.2f;
    Runner.Then(Form, [](QDialog& d) {
        auto* scaleX = Child<TQkLabeledEdit>(d, "ledScaleX");
        EXPECT_EQ(scaleX->text(), QStringLiteral("0.80"));
        // The arrows move by 0.05 and refuse a result below 0.1: 0.15 goes down to 0.10, but 0.12
        // would become 0.07 and stays. A text that is no number is left as it is.
        const struct {
            const char* From;
            bool bUp;
            const char* To;
        } steps[] = {{"0.15", false, "0.10"}, {"0.12", false, "0.12"}, {"1.00", true, "1.05"}, {"abc", true, "abc"}};
        for (const auto& s : steps) {
            SCOPED_TRACE(s.From);
            TypeInto(scaleX, QString::fromLatin1(s.From));
            auto* arrows = Child<TQkUpDown>(d, "UpDownScaleX");
            (s.bUp ? arrows->GetUpButton() : arrows->GetDownButton())->click();
            EXPECT_EQ(scaleX->text(), QString::fromLatin1(s.To));
        }
        // "inf" is not finite and counts as no number. The X edit still holds "abc" from the last
        // step, so OK finds neither scale usable.
        TypeInto(Child<TQkLabeledEdit>(d, "ledScaleY"), QStringLiteral("inf"));
        // An offset arrow does nothing while an offset is no number.
        TypeInto(Child<TQkLabeledEdit>(d, "ledOffsetCoefY"), QStringLiteral("y"));
        Child<TQkUpDown>(d, "UpDownOffsetX")->GetUpButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOffsetCoefX")->text(), QStringLiteral("0.00"));
        // With both offsets readable again the arrow works: 0.00 goes down to -0.05.
        TypeInto(Child<TQkLabeledEdit>(d, "ledOffsetCoefY"), QStringLiteral("0.5"));
        Child<TQkUpDown>(d, "UpDownOffsetX")->GetDownButton()->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledOffsetCoefX")->text(), QStringLiteral("-0.05"));
    });
    ASSERT_TRUE(ShowFormEditAttachBranch(info));
    // An unusable scale brings no message, unlike an offset; the old value stays, untouched and
    // therefore exactly equal.
    EXPECT_EQ(info.Value.Branch.Transform.Sx, 0.8f);
    EXPECT_EQ(info.Value.Branch.Transform.Sy, 1.2f);
    EXPECT_FLOAT_EQ(info.Value.Header.OffsetCoef.X, -0.05f);
    EXPECT_FLOAT_EQ(info.Value.Header.OffsetCoef.Y, 0.5f);
}

TEST_F(AttachBranchEditorTest, AutoAlignFreezesTheHorizontalOffsetAndTheSampleFillsAPreview)
{
    // An empty voice instead of the default one, so that the preview starts without ink.
    TrecNvx4FormInfo_EditAttachments info = BranchInfo(QString());
    info.Value.Branch.bAutoAlign = true;
    Runner.Then(Form, [](QDialog& d) {
        EXPECT_FALSE(Child<TQkLabeledEdit>(d, "ledOffsetCoefX")->isEnabled());
        EXPECT_TRUE(InkBounds(PreviewOf(d)).isEmpty());
        // Automatic alignment decides the horizontal position, so its offset can be edited only
        // once the tick is gone.
        QTest::mouseClick(Child<QCheckBox>(d, "cbAutoAlign"), Qt::LeftButton);
        EXPECT_TRUE(Child<TQkLabeledEdit>(d, "ledOffsetCoefX")->isEnabled());
        // Fills in the melody and the lyric together; the lyric is checked on the record after OK.
        Child<QPushButton>(d, "btnSample")->click();
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledABCText_Voice")->text(), QStringLiteral("3_5_ 6_6__5__ | (6_3_) 2 | "));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
        // Opens a message box and waits for it. The step queued after this one closes it, and then
        // the action comes to its end.
        Child<QPushButton>(d, "btnHelp")->click();
    });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    ASSERT_TRUE(ShowFormEditAttachBranch(info));
    EXPECT_FALSE(info.Value.Branch.bAutoAlign);
    // Only the slash at the start becomes an ideographic space; the two in the middle stay as they
    // are.
    EXPECT_EQ(info.Value.Branch.GetABCText_Lyrics(), QStringLiteral("\u3000跑马溜//溜的山上，"));
    // value(1) gives an empty string when there is no such entry, so a missing help message fails
    // the check instead of reading past the end of the list.
    EXPECT_TRUE(Runner.Log.value(1).startsWith(QStringLiteral("MessageBox: 帮助 | 临时声部的编辑要点：\r\n")));
    EXPECT_TRUE(Runner.Log.value(1).endsWith(QStringLiteral("或者全角空格补上。")));
}

} // namespace
