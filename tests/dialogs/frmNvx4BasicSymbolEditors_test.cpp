// The five basic-symbol editors: what each returns for what the user does.

#include "frmNvx4EditMeter.h"
#include "frmNvx4EditNote.h"

#include "DialogTestSupport.h"
#include "Nvx4.ABC.SymbolNote.h"

#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {

using BasicSymbolEditorsTest = TDialogTest;

// Scripts the runner first and opens the editor second, because the Show call returns only when
// the dialog has closed. The step names no ending, and the default one accepts the dialog, hence
// the expected true. The edit type has to come back as setChange, since callers read a removal
// from that field.
QString EditNote(TScriptedModalRunner& ARunner, const QString& AText, std::function<void(QDialog&)> AAction)
{
    TrecNvx4FormInfo_EditNote info;
    info.EditType = setChange;
    info.Value.ABCText = AText;
    ARunner.Then(QStringLiteral("TNvx4FormEditNote"), std::move(AAction));
    EXPECT_TRUE(GetDialogProvider().ShowFormEditNote(info));
    EXPECT_EQ(info.EditType, setChange);
    return info.Value.ABCText;
}

TEST_F(BasicSymbolEditorsTest, TheNoteEditorRewritesOnlyThePitchAndTheDuration)
{
    // The expected text of the last case comes from ToABCText, so the test doesn't depend on how
    // the ABC form spells a drum character.
    TrecNvx4Pitch coreChar;
    coreChar.Initialize_ToDrumPitch(QString(QChar(0xF523)), true);
    struct TCase {
        const char* Text;
        std::function<void(QDialog&)> Action;
        QString Expected;
    };
    // Makes an action that picks one combo item. The inner lambda copies both arguments because it
    // runs later, inside the dialog, when this call is long over.
    const auto select = [](const char* AName, int AIndex) {
        return [AName, AIndex](QDialog& d) { Child<QComboBox>(d, AName)->setCurrentIndex(AIndex); };
    };
    // Each text carries parts the dialog must not touch: in the first case digit index 6 turns 5
    // into 6 while {34} and the trailing dash stay. A longer duration is written as a dash, so 3
    // becomes 3-, and octave 1 adds a g.
    const TCase cases[] = {
        {"{34}5-", select("cbbDigit", 6), QStringLiteral("{34}6-")},
        {"(5_{C:1.2})", select("cbbAccidental", 1), QStringLiteral("(#5_{C:1.2})")},
        {"3", select("cbbDuration", sd2th), QStringLiteral("3-")},
        {"2", [](QDialog& d) { Child<QSpinBox>(d, "sedOctave")->setValue(1); }, QStringLiteral("2g")},
        {"1", select("cbbDigit", 8), QStringLiteral("X")},
        {"5",
         [](QDialog& d) {
             // Index 8 alone gives X, as in the case above. The font and the character code then
             // turn that X into a drum pitch, and the code is typed as a backslash, an x and four
             // hex digits.
             Child<QComboBox>(d, "cbbDigit")->setCurrentIndex(8);
             Child<QComboBox>(d, "cbbFont")->setCurrentIndex(1);
             TypeInto(Child<TQkLabeledEdit>(d, "ledDrumChar"), QStringLiteral("\\xF523"));
         },
         coreChar.ToABCText()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(EditNote(Runner, QString::fromUtf8(c.Text), c.Action), c.Expected);
    }
}

TEST_F(BasicSymbolEditorsTest, TheNoteEditorLeavesAChordAsItIsAndShowsADrumCharacter)
{
    // A chord can't have its pitch edited here, so the pitch group is disabled. The preview must
    // still draw it, and accepting must return the same text.
    EXPECT_EQ(EditNote(Runner, QStringLiteral("[135]-"),
                       [](QDialog& d) {
                           EXPECT_FALSE(Child<QGroupBox>(d, "gbPitch")->isEnabled());
                           EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
                       }),
              QStringLiteral("[135]-"));
    TrecNvx4Pitch drum;
    drum.Initialize_ToDrumPitch(QString(QChar(0xF523)), true);
    // Goes the other way from the last case above: the drum pitch is given as ABC text and the
    // controls must show its code and font. The returned text is ignored because only the display
    // matters here.
    EditNote(Runner, drum.ToABCText(), [](QDialog& d) {
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledDrumChar")->text(), QStringLiteral("\\xF523"));
        EXPECT_EQ(Child<QComboBox>(d, "cbbFont")->currentText(), QStringLiteral("内部字体"));
        EXPECT_TRUE(Child<TQkLabeledEdit>(d, "ledDrumChar")->isEnabled());
        EXPECT_FALSE(Child<QSpinBox>(d, "sedOctave")->isEnabled());
    });
}

TEST_F(BasicSymbolEditorsTest, TheMeterListFollowsTheSpinEditsAndTheRecordComesBackAtItsDefaults)
{
    struct TCase {
        int FenZi, FenMu;
        QString Selected;
    };
    // 5/4 is in the list and gets selected, while 11/8 is not, so the group must drop its
    // selection and give an empty item text.
    for (const TCase& c : {TCase{5, 4, QStringLiteral("5/4")}, TCase{11, 8, QString()}}) {
        SCOPED_TRACE(c.FenZi);
        TrecNvx4FormInfo_EditMeter info;
        info.EditType = setChange;
        // Set to something other than 1 so that the reset to 1.0 after the dialog can be seen. The
        // barline editor further down keeps its scale instead.
        info.Value.Scale = 1.5f;
        Runner.Then(QStringLiteral("TNvx4FormEditMeter"), [&c](QDialog& d) {
            auto* group = Child<TQkRadioGroup>(d, "rdgMeters");
            EXPECT_EQ(group->GetItemText(group->GetItemIndex()), QStringLiteral("4/4"));
            // For 11/8 the pair passes through 4/8 on the way, so the selection is compared only
            // after both values are set.
            Child<QSpinBox>(d, "speFenMu")->setValue(c.FenMu);
            Child<QSpinBox>(d, "speFenZi")->setValue(c.FenZi);
            EXPECT_EQ(group->GetItemText(group->GetItemIndex()), c.Selected);
        });
        EXPECT_TRUE(GetDialogProvider().ShowFormEditMeter(info));
        EXPECT_EQ(info.Value.Meter, TrecNvx4Meter::Create(c.FenZi, c.FenMu));
        EXPECT_EQ(info.Value.Scale, 1.0f);
    }
    // Picking an item sets both spin edits.
    TrecNvx4FormInfo_EditMeter info;
    Runner.Then(QStringLiteral("TNvx4FormEditMeter"), [](QDialog& d) {
        auto* group = Child<TQkRadioGroup>(d, "rdgMeters");
        // The index is looked up in AllMetersList, which works only while the buttons keep the
        // order of that list. A real click is used so that the group's own handler fills the spin
        // edits.
        group->GetButton(static_cast<int>(TrecNvx4Meter::AllMetersList().indexOf(QStringLiteral("6/8"))))->click();
        EXPECT_EQ(Child<QSpinBox>(d, "speFenZi")->value(), 6);
        EXPECT_EQ(Child<QSpinBox>(d, "speFenMu")->value(), 8);
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditMeter(info));
    EXPECT_EQ(info.Value.Meter, TrecNvx4Meter::Create(6, 8));
}

TEST_F(BasicSymbolEditorsTest, BarlineMarkerAndArticulationEditorsReturnTheirChoice)
{
    TrecNvx4FormInfo_EditBarline barline;
    barline.Value.Scale = 1.5f;
    Runner.Then(QStringLiteral("TNvx4FormEditBarline"), [](QDialog& d) {
        EXPECT_TRUE(Child<QPushButton>(d, "btnRemove")->isHidden());
        // The enum value serves as the button index, so the order of the radio items has to match
        // the order of the barline styles.
        Child<TQkRadioGroup>(d, "rdgStyle")->GetButton(blsFinal)->click();
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditBarline(barline));
    EXPECT_EQ(barline.Value.BarlineStyle, blsFinal);
    EXPECT_EQ(barline.Value.Scale, 1.5f);  // a barline keeps its other fields

    TrecNvx4FormInfo_EditAccompMarker marker;
    // Starts at sctEnd so that the sctStart expected below can only come from the cleared
    // selection, not from a value left in the record.
    marker.Value.aType = sctEnd;
    Runner.Then(QStringLiteral("TNvx4FormEditAccompMarker"),
                [](QDialog& d) { Child<TQkRadioGroup>(d, "rdgType")->SetItemIndex(-1); });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditAccompMarker(marker));
    EXPECT_EQ(marker.Value.aType, sctStart);

    TrecNvx4FormInfo_EditArticulation articulation;
    // A fresh record opens the editor in its adding state: the title says so and there is nothing
    // to remove yet.
    Runner.Then(QStringLiteral("TNvx4FormEditArticulation"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加技法记号"));
        EXPECT_FALSE(Child<QPushButton>(d, "btnRemove")->isEnabled());
        Child<TQkRadioGroup>(d, "rdgType")->GetButton(mfsaChanYin)->click();
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormEditArticulation(articulation));
    EXPECT_EQ(articulation.Value.Articulation, mfsaChanYin);
    articulation.EditType = setChange;
    // Presses the remove button with no action before it. The call still answers true, so a caller
    // has to look at EditType to tell a removal from a change.
    Runner.ThenButton(QStringLiteral("TNvx4FormEditArticulation"), nullptr, QStringLiteral("删除"));
    EXPECT_TRUE(GetDialogProvider().ShowFormEditArticulation(articulation));
    EXPECT_EQ(articulation.EditType, setRemove);
}

} // namespace
