// The paragraph-attributes and single-lyric editors: what they show and read
// back, their captions and buttons, and the checks of the lyric.

#include "frmNvx4EditReturnAndLyric.h"

#include "DialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QToolButton>

namespace {

using ReturnAndLyricEditorTest = TDialogTest;

// Builds a paragraph whose private options are set by hand on top of the defaults, so a value lost
// in the dialog shows up in a comparison. 12.5 and 1.75 are exact in binary, which keeps the edit
// texts "12.5" and "1.75" free of rounding. EditType is setChange because the caption depends on
// it: a record left at its defaults opens as an insertion.
TrecNvx4FormInfo_EditReturn ChangedReturn()
{
    TrecNvx4FormInfo_EditReturn info;
    info.SetToDefault();
    info.EditType = setChange;
    TrecNvx4SymbolReturnPrivateOptions& o = info.Value.PrivateOptions;
    o.bJustifyHorz = true;
    o.IndentValue = 12.5f;
    o.ParagraphGapCoef = 1.75f;
    o.bPageBreak = true;
    o.bJustifyVert = true;
    o.bNewSection = true;
    o.bForceColor = true;
    // The dialog has no part in the colour, so this value must come through unchanged even when
    // the defaults are restored.
    o.Color = 0xFF00FF00u;
    return info;
}

// AStart and ALength count UTF-16 units within the whole text, prefix included. In "(男)我们" the
// prefix takes units 0 to 2, so centring 我 needs start 3 and length 1. AText must end in a null
// character, since no length is passed on.
TrecNvx4SymbolPureLyricData Syllable(const char16_t* AText, int32_t AStart, int32_t ALength, int32_t AUnderlines)
{
    TrecNvx4SymbolPureLyricData data;
    data.Text = QString::fromUtf16(AText);
    data.TextCenteredRange = TQkRange::Create(AStart, ALength);
    data.SetUnderlineCount(AUnderlines);
    return data;
}

} // namespace

// The steps are queued before the call because ShowFormEditReturn returns after its dialog has
// closed; the lambda runs while the window is open. Nothing is edited in the first run, so
// accepting must write back exactly the values that were loaded.
TEST_F(ReturnAndLyricEditorTest, TheParagraphIsReadBackAndCancelKeepsIt)
{
    const TrecNvx4FormInfo_EditReturn original = ChangedReturn();
    TrecNvx4FormInfo_EditReturn info = original;
    Runner.Then(QStringLiteral("TNvx4FormEditReturn"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改段落属性"));
        EXPECT_TRUE(Child<QPushButton>(d, "btnRemove")->isHidden());
        EXPECT_EQ(Child<QLineEdit>(d, "ledIndent")->text(), QStringLiteral("12.5"));
        EXPECT_EQ(Child<QLineEdit>(d, "ledParagraphGapCoef")->text(), QStringLiteral("1.75"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditReturn(info));
    EXPECT_EQ(info.Value, original.Value);
    EXPECT_EQ(info.EditType, setChange);

    // Both ways of cancelling are tried after a real change to a check box. The record must still
    // equal the original after the first pass, which also gives the second pass the same start.
    for (const TModalEnd end : {TModalEnd::Esc, TModalEnd::CloseBox}) {
        Runner.Then(QStringLiteral("TNvx4FormEditReturn"),
                    [](QDialog& d) { Child<QCheckBox>(d, "cbJustifyHorz")->click(); }, end);
        EXPECT_FALSE(GetDialogProvider().ShowFormEditReturn(info));
        EXPECT_EQ(info.Value, original.Value);
    }
}

// Runs the dialog twice on one record: the second run starts from what the first wrote back, with
// the page break off and the colour still set.
TEST_F(ReturnAndLyricEditorTest, PageBreakGovernsVerticalJustifyAndDefaultsKeepTheCaption)
{
    TrecNvx4FormInfo_EditReturn info = ChangedReturn();
    Runner.Then(QStringLiteral("TNvx4FormEditReturn"), [](QDialog& d) {
        QCheckBox* newPage = Child<QCheckBox>(d, "cbNewPage");
        QCheckBox* vert = Child<QCheckBox>(d, "cbJustifyVert");
        EXPECT_TRUE(vert->isEnabled());
        // The page break starts ticked, so this click clears it. Vertical justify is then disabled
        // but keeps its tick, and the tick is still stored on accepting, as the check of
        // bJustifyVert after the call shows.
        newPage->click();
        EXPECT_FALSE(vert->isEnabled());
        EXPECT_TRUE(vert->isChecked()) << "the tick stays";
        // One press of the indent button adds 1 (12.5 to 13.5), while one press of the paragraph
        // gap button takes off 0.1 (1.75 to 1.65).
        Child<TQkUpDown>(d, "udIndent")->GetUpButton()->click();
        EXPECT_EQ(Child<QLineEdit>(d, "ledIndent")->text(), QStringLiteral("13.5"));
        Child<TQkUpDown>(d, "udParagraphGapCoef")->GetDownButton()->click();
        EXPECT_EQ(Child<QLineEdit>(d, "ledParagraphGapCoef")->text(), QStringLiteral("1.65"));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditReturn(info));
    EXPECT_FALSE(info.Value.PrivateOptions.bPageBreak);
    EXPECT_TRUE(info.Value.PrivateOptions.bJustifyVert);
    EXPECT_FLOAT_EQ(info.Value.PrivateOptions.IndentValue, 13.5f);

    Runner.Then(QStringLiteral("TNvx4FormEditReturn"), [](QDialog& d) {
        ButtonByCaption(d, QStringLiteral("恢复缺省"))->click();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改段落属性"));
        // The default has no page break, so restoring the defaults must also bring the dependent
        // check box to its disabled state.
        EXPECT_FALSE(Child<QCheckBox>(d, "cbJustifyVert")->isEnabled());
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormEditReturn(info));
    // The expected value is a default record with the two colour fields of ChangedReturn put back,
    // because restoring the defaults leaves those fields alone.
    TrecNvx4SymbolReturnPrivateOptions defaults;
    defaults.bForceColor = true;
    defaults.Color = 0xFF00FF00u;
    EXPECT_EQ(info.Value.PrivateOptions, defaults) << "the colour is not the dialog's";
}

// Accepting "1,5" brings up a message box and then returns to the same dialog, hence three queued
// steps for one call. The last step leaves with Esc, as the bad number would otherwise stop the
// dialog from closing again.
TEST_F(ReturnAndLyricEditorTest, ANumberThatDoesNotReadKeepsTheParagraphDialogOpen)
{
    TrecNvx4FormInfo_EditReturn info;
    info.SetToDefault();
    Runner.Then(QStringLiteral("TNvx4FormEditReturn"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("插入段落标记"));
        Child<QLineEdit>(d, "ledIndent")->setText(QStringLiteral("1,5"));
    });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditReturn"), nullptr, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormEditReturn(info));
    // Entry 0 of the log belongs to the dialog, entry 1 to the message box.
    EXPECT_TRUE(Runner.Log[1].endsWith(QStringLiteral("存在非法数值！")));
}

TEST_F(ReturnAndLyricEditorTest, TheSyllableIsBuiltFromPrefixLyricAndCounts)
{
    // Prefix and Lyric are left untouched when null, Centred when 0 and Underlines when negative.
    // Underlines needs -1 for this because 0 is a real count, set in the first case. In the last
    // case the blanks round both parts are dropped, giving "(女)美丽" with the centred range starting
    // at 3, right after the prefix.
    const struct {
        const char* Name;
        TrecNvx4SymbolPureLyricData Shown;
        const char16_t* Prefix;
        const char16_t* Lyric;
        int Centred;
        int Underlines;
        TrecNvx4SymbolPureLyricData Expected;
    } cases[] = {
        {"prefix and two characters", Syllable(u"我", 0, 1, 0), u"(男)", u"我们", 1, 0, Syllable(u"(男)我们", 3, 1, 0)},
        {"unchanged", Syllable(u"1.啊_", 2, 1, 1), nullptr, nullptr, 0, -1, Syllable(u"1.啊_", 2, 1, 1)},
        {"trimmed", Syllable(u"啊", 0, 1, 0), u" (女) ", u" 美丽 ", 2, 2, Syllable(u"(女)美丽", 3, 2, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4FormInfo_EditLyric info;
        info.SetToDefault();
        info.Value = c.Shown;
        Runner.Then(QStringLiteral("TNvx4FormEditLyric"), [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("修改单个歌词"));
            EXPECT_TRUE(Child<QPushButton>(d, "btnRemove")->isEnabled());
            // The lyric has to go in before the centred count, which is cut to the lyric's length.
            // In the last case a count of 2 would become 1 while the lyric is still 啊.
            if (c.Lyric)
                TypeInto(Child<QLineEdit>(d, "ledLyricText"), QString::fromUtf16(c.Lyric));
            if (c.Prefix)
                Child<QComboBox>(d, "cbbPrefixText")->setEditText(QString::fromUtf16(c.Prefix));
            if (c.Centred > 0)
                Child<QSpinBox>(d, "sedCenteredCharCount")->setValue(c.Centred);
            if (c.Underlines >= 0)
                Child<QSpinBox>(d, "sedUnderlineCount")->setValue(c.Underlines);
            EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormEditLyric(info, nullptr));
        EXPECT_EQ(info.EditType, setChange);
        EXPECT_EQ(info.Value.Text, c.Expected.Text);
        EXPECT_EQ(info.Value.TextCenteredRange.StartIndex, c.Expected.TextCenteredRange.StartIndex);
        EXPECT_EQ(info.Value.TextCenteredRange.Length, c.Expected.TextCenteredRange.Length);
        EXPECT_EQ(info.Value.GetUnderlineMaxCount(), c.Expected.GetUnderlineMaxCount());
    }
}

// One call passes through two refusals and ends with the remove button. The dialog is queued again
// after each message box because it stays open with its contents.
TEST_F(ReturnAndLyricEditorTest, TheLyricChecksCountAndBlankAndRemoveWorks)
{
    TrecNvx4FormInfo_EditLyric info;
    info.SetToDefault();
    info.Value = Syllable(u"我们", 0, 2, 0);
    Runner.Then(QStringLiteral("TNvx4FormEditLyric"), [](QDialog& d) {
        QSpinBox* centred = Child<QSpinBox>(d, "sedCenteredCharCount");
        centred->setValue(5);
        EXPECT_EQ(centred->value(), 2) << "cut to the lyric's length";
        // Shortening the lyric does not lower the count already set: 2 centred characters now face
        // a lyric of one, which the check on accepting refuses.
        TypeInto(Child<QLineEdit>(d, "ledLyricText"), QStringLiteral("我"));
    });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormEditLyric"),
                [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledLyricText"), QStringLiteral(" ")); });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    // The lyric is still blank here, yet removing goes through, since the text is of no use for a
    // syllable that is to be deleted.
    Runner.ThenButton(QStringLiteral("TNvx4FormEditLyric"), nullptr, QStringLiteral("删除"));
    ASSERT_TRUE(GetDialogProvider().ShowFormEditLyric(info, nullptr));
    EXPECT_EQ(info.EditType, setRemove);
    // Five steps leave three log entries: the dialog once and the two message boxes. Going back to
    // the open dialog adds none, so the messages stand at 1 and 2.
    ASSERT_EQ(Runner.Log.size(), 3) << Runner.Log.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(Runner.Log[1].endsWith(QStringLiteral("居中字符数量超出范围！")));
    EXPECT_TRUE(Runner.Log[2].endsWith(QStringLiteral("歌词文本不能是空的！")));
}
