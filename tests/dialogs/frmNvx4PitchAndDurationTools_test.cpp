// The modulation mark, beam-group, zoom, respelling and drum-character
// dialogs: each opened on a record and confirmed unchanged answers it
// field for field, each closed without OK leaves the record as it was, and
// each shows what its choices make.

#include "DialogTestSupport.h"
#include "frmNvx4SetUnderlineGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

using PitchAndDurationToolsTest = TDialogTest;

// The three ways of leaving without OK.
const std::pair<const char*, TModalEnd> NotOkEnds[] = {
    {"Cancel", TModalEnd::Button}, {"Esc", TModalEnd::Esc}, {"close box", TModalEnd::CloseBox}};

// Opens the window AName through AShow on a copy of AInfo: confirmed
// unchanged it answers the same record; each way out without OK after
// AEdit leaves the copy as it was.
template <typename TInfo>
void CheckRoundTripAndCancel(TScriptedModalRunner& ARunner, const char* AName, const TInfo& AInfo,
                             const std::function<bool(TInfo&)>& AShow, const std::function<void(QDialog&)>& AEdit,
                             const std::function<bool(const TInfo&, const TInfo&)>& AEqual)
{
    // AShow writes into the record it is given, so it works on a copy and AInfo stays as the
    // yardstick.
    TInfo info = AInfo;
    // A null action touches no control, so the confirmed record shows purely how the dialog loads
    // its fields and reads them back.
    ARunner.Then(QString::fromLatin1(AName), nullptr);
    EXPECT_TRUE(AShow(info));
    EXPECT_TRUE(AEqual(info, AInfo)) << "confirmed unchanged";
    for (const auto& [end, how] : NotOkEnds) {
        SCOPED_TRACE(end);
        TInfo cancelled = AInfo;
        // Leaving by a button needs its caption as well, hence the separate call; Esc and the
        // close box are told by the end value alone.
        if (how == TModalEnd::Button)
            ARunner.ThenButton(QString::fromLatin1(AName), AEdit, QStringLiteral("取消"));
        else
            ARunner.Then(QString::fromLatin1(AName), AEdit, how);
        // AEdit has changed a control before the window closes, so an equal record means that the
        // edit was not written back.
        EXPECT_FALSE(AShow(cancelled));
        EXPECT_TRUE(AEqual(cancelled, AInfo));
    }
}

// Compares the fields the round trip has to keep. A field added to the record must be added here
// too, or its loss would go unnoticed.
bool SameKeyChange(const TrecNvx4FormInfo_AddKeyChange& A, const TrecNvx4FormInfo_AddKeyChange& B)
{
    return A.NewKey == B.NewKey && A.bIncludeZhuan == B.bIncludeZhuan && A.bIncludeNoteRemark == B.bIncludeNoteRemark &&
           A.PrevNote == B.PrevNote && A.NextNote == B.NextNote;
}

} // namespace

// Each block gives the shared check one dialog, a record, one edit and a comparison. The edit
// should lead to a value other than the record's, since otherwise an edit written back on Cancel
// would compare equal.
TEST_F(PitchAndDurationToolsTest, EveryToolAnswersItsRecordUnchangedAndCancelKeepsIt)
{
    {
        SCOPED_TRACE("key change");
        TrecNvx4FormInfo_AddKeyChange info;
        info.NewKey = 13;
        info.bIncludeZhuan = false;
        info.bIncludeNoteRemark = true;
        info.PrevNote = 2;
        info.NextNote = 18;
        // The record type is spelled out because the lambdas are not std::function objects, so the
        // compiler could not deduce the template argument from them.
        CheckRoundTripAndCancel<TrecNvx4FormInfo_AddKeyChange>(
            Runner, "TNvx4FormAddKeyChange", info,
            [](auto& AInfo) { return GetDialogProvider().ShowFormAddKeyChange(AInfo); },
            [](QDialog& d) { Child<QComboBox>(d, "cbbNewKey")->setCurrentIndex(1); }, SameKeyChange);
    }
    {
        SCOPED_TRACE("beam groups");
        TrecNvx4FormInfo_SetUnderlineGroup info;
        // The groups must match one of the dialog's patterns: an array it does not know is
        // answered empty, as {2, 2, 2} shows further down, and the round trip would fail.
        info.AUnderlineGroup = {3, 2};
        CheckRoundTripAndCancel<TrecNvx4FormInfo_SetUnderlineGroup>(
            Runner, "TFormNvx4SetUnderlineGroup", info,
            [](auto& AInfo) { return GetDialogProvider().ShowFormSetUnderlineGroup(AInfo); },
            [](QDialog& d) { Child<TQkRadioGroup>(d, "rdgMeter")->GetButton(0)->click(); },
            [](const auto& A, const auto& B) { return A.AUnderlineGroup == B.AUnderlineGroup; });
    }
    // Both start values are tried, since a dialog that ignored its input would still pass with one
    // of them. The edit clicks the same button in both passes, so an edit written back by mistake
    // shows in the pass that starts at false.
    for (const bool bDecrease : {false, true}) {
        SCOPED_TRACE(bDecrease ? "halve" : "double");
        CheckRoundTripAndCancel<bool>(
            Runner, "TNvx4FormZoomDuration", bDecrease, [](bool& AInfo) { return GetDialogProvider().ShowFormZoomDuration(AInfo); },
            [](QDialog& d) { Child<QRadioButton>(d, "rbDecrease")->click(); },
            [](bool A, bool B) { return A == B; });
    }
    {
        SCOPED_TRACE("respelling");
        // Mode stays at its default but is compared too. The dialog answers rmCustom on OK, so the
        // round trip holds only while that default is rmCustom.
        TrecNvx4RewriteAccidentAttr info;
        // One entry for each pair, in the order of the rdgPair groups. The first is aditSharp and
        // the edit clicks button 2 of rdgPair0, the flat, so an edit written back would change
        // Data[0].
        info.Data = {aditSharp, aditNoChange, aditFlat, aditFlat, aditSharp};
        CheckRoundTripAndCancel<TrecNvx4RewriteAccidentAttr>(
            Runner, "TNvx4FormSetupRewriteAccidentalAttr", info,
            [](auto& AInfo) { return GetDialogProvider().ShowFormSetupRewriteAccidentalAttr(AInfo); },
            [](QDialog& d) { Child<TQkRadioGroup>(d, "rdgPair0")->GetButton(2)->click(); },
            [](const auto& A, const auto& B) { return A.Mode == B.Mode && A.Data == B.Data; });
    }
    {
        SCOPED_TRACE("drum characters");
        TrecNvx4FormInfo_ChangeNoteToDrum info;
        info.bInsertChar = true;
        // The text has no blanks because the dialog removes them on OK; with blanks it would not
        // come back equal.
        info.Value = QStringLiteral("仓台");
        CheckRoundTripAndCancel<TrecNvx4FormInfo_ChangeNoteToDrum>(
            Runner, "TNvx4FormChangeNoteToDrum", info,
            [](auto& AInfo) { return GetDialogProvider().ShowFormChangeNoteToDrum(AInfo); },
            [](QDialog& d) { Child<QComboBox>(d, "cbbDrumStr")->setEditText(QStringLiteral("X")); },
            [](const auto& A, const auto& B) { return A.Value == B.Value && A.bInsertChar == B.bInsertChar; });
    }
    {
        SCOPED_TRACE("external drum character");
        TrecFormInfo_InputDrumChar info;
        info.Value = QStringLiteral("Am");
        CheckRoundTripAndCancel<TrecFormInfo_InputDrumChar>(
            Runner, "TFormNvx5InputDrumChar", info,
            [](auto& AInfo) { return GetDialogProvider().ShowFormInputDrumChar(AInfo); },
            [](QDialog& d) { Child<QComboBox>(d, "cbbValue")->setEditText(QStringLiteral("冬")); },
            [](const auto& A, const auto& B) { return A.Value == B.Value; });
    }
}

TEST_F(PitchAndDurationToolsTest, TheKeyChangePreviewFollowsTheChoices)
{
    TrecNvx4FormInfo_AddKeyChange info;
    Runner.Then(QStringLiteral("TNvx4FormAddKeyChange"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加转调标记"));
        // The extent of the ink before any choice is the base for the comparison below.
        const QRect plain = InkBounds(PreviewOf(d));
        EXPECT_FALSE(plain.isEmpty());
        Child<QComboBox>(d, "cbbNewKey")->setCurrentIndex(3);
        Child<QComboBox>(d, "cbbPrevNote")->setCurrentIndex(11);
        Child<QCheckBox>(d, "cbIncludeNoteRemark")->click();
        // Only the bounding rectangles are compared, so the choices must change the extent of the
        // drawing; a change inside the same rectangle would not count.
        EXPECT_NE(InkBounds(PreviewOf(d)), plain);
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormAddKeyChange(info));
    QString text;
    info.ToABCText(text);
    // Traces the choices into the text: key index 3 gives {1=D}, previous note index 11 gives {5},
    // and the next note, left at its default, gives {1}. The part in brackets depends on the box
    // clicked above.
    EXPECT_EQ(text, QStringLiteral("转 {1=D} (前{5}=后{1})"));
}

TEST_F(PitchAndDurationToolsTest, TheBeamGroupDialogFindsThePatternOfItsArray)
{
    // Index is the button expected to be selected when the dialog opens, -1 for none, and Answer
    // is the array after OK.
    struct TCase {
        const char* Name;
        std::vector<int32_t> Groups;
        int32_t Index;
        std::vector<int32_t> Answer;
    };
    // In the last row the round brackets matter: they build eight elements of value 3, where
    // braces would build the two elements 8 and 3.
    const TCase cases[] = {
        {"2+2+3", {2, 2, 3}, 14, {2, 2, 3}},
        {"2+2+2 selects none and answers empty", {2, 2, 2}, -1, {}},
        {"eight 3s", std::vector<int32_t>(8, 3), 2, std::vector<int32_t>(8, 3)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4FormInfo_SetUnderlineGroup info;
        info.AUnderlineGroup = c.Groups;
        Runner.Then(QStringLiteral("TFormNvx4SetUnderlineGroup"), [&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("设置特殊拍子的减时线连接"));
            auto* group = Child<TQkRadioGroup>(d, "rdgMeter");
            EXPECT_EQ(group->GetItemIndex(), c.Index);
            if (c.Index >= 0) {
                EXPECT_EQ(group->GetItemText(c.Index), UnderlineGroup_Caption(c.Index));
            }
            // The preview draws something exactly when a pattern is selected; without one it stays
            // blank.
            EXPECT_EQ(InkBounds(PreviewOf(d)).isEmpty(), c.Index < 0);
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormSetUnderlineGroup(info));
        // OK with nothing selected still returns true but empties the array, so {2, 2, 2} is lost.
        // A caller cannot take a true result to mean that there are groups.
        EXPECT_EQ(info.AUnderlineGroup, c.Answer);
    }
    // A click previews the pattern's literal connections.
    EXPECT_EQ(TFormNvx4SetUnderlineGroup::PreviewText(5),
              QStringLiteral("| X_{C:2.0,All,Connect}X_{C:2.0,All,Connect}X_{C:2.0,All,Unconnect}"
                             "X_{C:2.0,All,Connect}X__{C:2.0,All,Connect}X__{C:2.0,All,Unconnect}"
                             "X__{C:2.0,All,Connect}X__{C:2.0,All,Connect}X__{C:2.0,All,Connect}"
                             "X__{C:2.0,All,Connect} |"));
}

TEST_F(PitchAndDurationToolsTest, TheRespellingDialogAnswersTheCustomMode)
{
    TrecNvx4RewriteAccidentAttr info;
    // Starts from a mode other than rmCustom, so the mode expected below must have been set by the
    // dialog.
    info.Mode = ramAllSharp;
    Runner.Then(QStringLiteral("TNvx4FormSetupRewriteAccidentalAttr"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("改写升降记号"));
        // The group number is the index into Data, and button 0 leaves the pair unchanged while
        // button 2 takes the flat spelling. Clicking button 2 of rdgPair2 therefore sets Data[2]
        // to aditFlat.
        auto* pair = Child<TQkRadioGroup>(d, "rdgPair2");
        EXPECT_EQ(pair->title(), QStringLiteral("#4 / b5"));
        EXPECT_EQ(pair->GetItemText(0), QStringLiteral("不变"));
        EXPECT_EQ(pair->GetItemText(2), QStringLiteral("b5"));
        pair->GetButton(2)->click();
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormSetupRewriteAccidentalAttr(info));
    EXPECT_EQ(info.Mode, rmCustom);
    // The four pairs not clicked come back as aditNoChange; the earlier ramAllSharp is not spread
    // over them as sharps.
    EXPECT_EQ(info.Data, (TNvx4RewriteAccidentData{aditNoChange, aditNoChange, aditFlat, aditNoChange, aditNoChange}));
}

TEST_F(PitchAndDurationToolsTest, TheDrumDialogsTakeTheirTextWithoutBlanks)
{
    // bInsertChar switches the same dialog between inserting at the cursor and converting a
    // selection, which shows in its caption and in the label above the input.
    struct TCase {
        bool bInsertChar;
        const char* Caption;
        const char* Label;
    };
    const TCase cases[] = {
        {true, "从光标处插入锣鼓经", "连续的锣鼓经字符 (X节奏，0休止)："},
        {false, "转换选区为锣鼓经", "连续的锣鼓经字符 (每个字符对应一个音符，X节奏，0休止，/跳过)："},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        TrecNvx4FormInfo_ChangeNoteToDrum info;
        info.bInsertChar = c.bInsertChar;
        info.ABCText_Voice = QStringLiteral("1 2 3 4");
        Runner.Then(QStringLiteral("TNvx4FormChangeNoteToDrum"), [&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.Caption));
            EXPECT_EQ(Child<QLabel>(d, "lblDrumStr")->text(), QString::fromUtf8(c.Label));
            EXPECT_TRUE(Child<QPlainTextEdit>(d, "memTips")->toPlainText().contains(QStringLiteral("锣鼓经常用于戏曲当中")));
            // The button fills in a sample, which must give a visible preview. The text set
            // afterwards replaces it, so the sample does not reach the answer.
            ButtonByCaption(d, QStringLiteral("示范填写"))->click();
            EXPECT_EQ(Child<QComboBox>(d, "cbbDrumStr")->currentText(), QStringLiteral("仓台乙台0X"));
            EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
            Child<QComboBox>(d, "cbbDrumStr")->setEditText(QStringLiteral(" 仓 / 0台 "));
        });
        ASSERT_TRUE(GetDialogProvider().ShowFormChangeNoteToDrum(info));
        // Blanks inside the text go as well as those at its ends: " 仓 / 0台 " becomes "仓/0台". The
        // slash stays, since it is a character of the input and not a separator to be dropped.
        EXPECT_EQ(info.Value, QStringLiteral("仓/0台"));
    }

    TrecFormInfo_InputDrumChar drum;
    Runner.Then(QStringLiteral("TFormNvx5InputDrumChar"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("输入外部锣鼓经字符"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbValue")->count(), 11);
        Child<QComboBox>(d, "cbbValue")->setEditText(QStringLiteral(" 冬 "));
    });
    ASSERT_TRUE(GetDialogProvider().ShowFormInputDrumChar(drum));
    EXPECT_EQ(drum.Value, QStringLiteral("冬"));
    // The record still holds "冬" from the call before, so an empty value afterwards shows that it
    // was overwritten and not merely left alone.
    Runner.Then(QStringLiteral("TFormNvx5InputDrumChar"),
                [](QDialog& d) { Child<QComboBox>(d, "cbbValue")->setEditText(QStringLiteral("   ")); });
    // Text made only of blanks does not stop OK: the call returns true with an empty value, which
    // the caller has to expect.
    ASSERT_TRUE(GetDialogProvider().ShowFormInputDrumChar(drum));
    EXPECT_EQ(drum.Value, QString());
}
