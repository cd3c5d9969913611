// The document dialogs in the running program: the menus and keys open
// them through the program's provider, the scripted runner answers, and
// the document text changes by one undoable step (or not at all).

#include "../shell/MainWindowTestSupport.h"

#include "DialogTestSupport.h"
#include "MyUtils.FineTimer.h"
#include "Nvx4.Editor.SettingsItems.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Adds the dialog provider and the scripted runner to the main-window fixture. A test queues its
// answers on Runner first and then triggers the command: the modal window runs inside that call,
// so the document can be checked on the next line.
class DocumentDialogsEndToEndTest : public TMainWindowTest {
protected:
    // The flags are one array shared by the process. FShown copies them in the initialiser list,
    // before the body clears them, so a hint shown in an earlier test cannot keep one from showing
    // here.
    DocumentDialogsEndToEndTest() : FShown(OperationHintShownArray())
    {
        OperationHintData_InitializeAll();
        OperationHintShownArray().fill(false);
    }
    // Puts the saved flags back, so that clearing them here does not reach tests that run later in
    // the same process.
    ~DocumentDialogsEndToEndTest() override { OperationHintShownArray() = FShown; }

    // Queue the dialog's step before calling this, since the dialog opens and closes within
    // trigger(). The asserts return from this helper alone, not from the test, and they report a
    // missing or disabled item by its name.
    void Trigger(const char* AName)
    {
        QAction* item = Form->GetAction(QString::fromLatin1(AName));
        ASSERT_NE(item, nullptr) << AName;
        ASSERT_TRUE(item->isEnabled()) << AName;
        item->trigger();
    }
    // Saves the document as the first template: the first try makes the
    // templates folder and says so, the second saves.
    void SaveFirstTemplate(const QString& AName)
    {
        // Needs a templates folder that does not exist yet. The first round uses two steps, the
        // dialog and then the message box, and the second uses the dialog alone, so three windows
        // are opened in total.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Runner.Then(QStringLiteral("TNvx5FormSaveAsTemplate"),
                        [AName](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledFileName"), AName); });
            if (attempt == 0)
                Runner.Then(QStringLiteral("MessageBox"), nullptr);
            Trigger("mnuSaveAsTemplate");
        }
    }
    // The option line of the document's current group of AType.
    static QString OptionLine(TNvx4SectionOptionItemType AType)
    {
        // Builds the line from the options now in force, so finding it in the document's text
        // shows that text and options agree without spelling out the format in the tests.
        return OptionItem_FromDocOptions(AType, GetDocOptions()).ToABCText();
    }

    // As members of the derived fixture, the provider and the runner go away before the base
    // fixture does, the runner first.
    TNvx4HMIDialogProviderScope Provider;
    TScriptedModalRunner Runner;

private:
    std::array<bool, OperationHintTypeCount> FShown;
};

TEST_F(DocumentDialogsEndToEndTest, CtrlNMakesABlankDocumentOfThePaperAndTitleChosenInItsDialog)
{
    // The new-file dialog is answered three times: its paper button and its title button each lead
    // to another dialog, after which it is run again, until the last step confirms it. The steps
    // must be queued in just this order.
    StartOnDocument("1 2 3 4 |");
    Activate(Form.get());
    Runner.ThenButton(QStringLiteral("TNvx4FormNewFile"), nullptr, QStringLiteral("页面设置…"));
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_SetupPaper"), [](QDialog& d) {
        // The second click turns the sheet chosen by the first on its side, so the width is the
        // larger figure: 420 by 297, which is A3 landscape.
        Child<TQkRadioGroup>(d, "rdgPaper")->GetButton(2)->click();
        Child<TQkRadioGroup>(d, "rdgOrientation")->GetButton(1)->click();
    });
    Runner.ThenButton(QStringLiteral("TNvx4FormNewFile"), nullptr, QStringLiteral("标题设置…"));
    Runner.Then(QStringLiteral("TNvx4FormEditTitleBlock"), [](QDialog& d) {
        auto* title = d.findChild<QLineEdit*>(QStringLiteral("btnedText1"));
        ASSERT_NE(title, nullptr);
        // Nothing is deleted before typing, so the exact match on the title further down also
        // shows that no earlier title text was left in the row.
        title->setFocus();
        TypeKeys(title, QStringLiteral("春天"));
    });
    Runner.ThenButton(QStringLiteral("TNvx4FormNewFile"), nullptr, QStringLiteral("确定"));
    QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
    // An empty queue proves that the whole chain of dialogs was opened; without this check, a
    // dialog that failed to appear could go unnoticed.
    EXPECT_TRUE(Runner.Steps.empty());
    // A new document has no file name yet, but it already counts as modified because of the
    // settings made in the dialogs.
    EXPECT_TRUE(Form->GetFileNameOpened().isEmpty());
    EXPECT_TRUE(Doc().GetModified());
    EXPECT_EQ(GetDocOptions().Param_Paper.Width, 420);
    EXPECT_EQ(GetDocOptions().Param_Paper.Height, 297);
    EXPECT_TRUE(Doc().GetLinesText().contains(OptionLine(soitPaper))) << Doc().GetLinesText().toStdString();
    EXPECT_EQ(Model().GetABCBuffer().Section_Title.Buffer.GetText(tbitTitle), QStringLiteral("春天"));
    // The paper belongs in a single options section; a second heading would mean the setting was
    // appended beside an existing one.
    EXPECT_EQ(Doc().GetLinesText().count(QStringLiteral(".Options")), 1);
}

TEST_F(DocumentDialogsEndToEndTest, EveryOptionDialogWritesOneUndoableStepAndCancelNone)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    Activate(Form.get());
    const QString original = Doc().GetLinesText();

    // Cancel and an unchanged OK leave the text and the undo steps alone.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_HorzSpacing"), nullptr, TModalEnd::Esc);
    Trigger("mnuEditHorzSpacing");
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_SetupPaper"), nullptr);
    Trigger("mnuSetupPaper");
    EXPECT_EQ(Doc().GetLinesText(), original);
    EXPECT_FALSE(Doc().GetModified());

    // The button is picked by the enum value, so the radio group's order has to follow the enum.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_HorzSpacing"),
                [](QDialog& d) { Child<TQkRadioGroup>(d, "rdgFavorites")->GetButton(hsfVeryWidely)->click(); });
    Trigger("mnuEditHorzSpacing");
    // The expected width comes from the dialog's own value type with the same favourite set, so
    // the test holds no copy of the preset's number.
    TrecNvx4FormInfo_EditOptions_HorzSpacing_Value preset;
    preset.SetHorzSpacingFavoriteIndex(hsfVeryWidely);
    EXPECT_NEAR(GetDocOptions().Param_HorzSpacing_AW.RefAWCoef, preset.AW.RefAWCoef, 0.0006);
    // One choice in this dialog sets two options, the width and the gap, and both lines have to
    // reach the text.
    EXPECT_TRUE(Doc().GetLinesText().contains(OptionLine(soitHorzSpacing_AW)));
    EXPECT_TRUE(Doc().GetLinesText().contains(OptionLine(soitHorzSpacing_Gap)));

    Runner.Then(QStringLiteral("TNvx4FormEditOptions_VertSpacing"), [](QDialog& d) {
        // This button fills in the dialog's fields and does not end it. The runner's usual OK
        // afterwards is what brings the 0.2 into the document.
        ButtonByCaption(d, QStringLiteral("紧凑风格"))->click();
    });
    Trigger("mnuEditVertSpacing");
    EXPECT_FLOAT_EQ(GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score, 0.2f);

    Runner.Then(QStringLiteral("TNvx4FormEditOptions_FitFactor"),
                [](QDialog& d) { Child<QCheckBox>(d, "cbNoFitWidthForLastLine")->click(); });
    Trigger("mnuEditFitFactorOptions");
    // Read right after its own dialog and compared again at the end, so a later font dialog that
    // reset this option would be noticed.
    const bool bFitWidthForLastLine = GetDocOptions().Param_FitFactor.bFitWidthForLastLine;

    Runner.Then(QStringLiteral("TNvx4FormEditOptions_NoteFonts"),
                [](QDialog& d) { Child<QComboBox>(d, "cbbDigitFace")->setCurrentIndex(2); });
    Trigger("mnuEditNoteFonts");
    EXPECT_EQ(GetDocOptions().Param_MainDigit.Face, dfFace2);

    Runner.Then(QStringLiteral("TNvx4FormEditOptions_TextFonts"), [](QDialog& d) {
        auto* size = d.findChild<QLineEdit*>(QStringLiteral("ledSize_Lyric"));
        ASSERT_NE(size, nullptr);
        TypeInto(size, QStringLiteral("5"));
    });
    Trigger("mnuEditTextFonts");
    EXPECT_FLOAT_EQ(GMusicFont()->GetFontInfos().Value[fuLyric].Size, 5.0f);
    // Several dialogs have written by now, yet there is one options section and one fonts section:
    // later changes join the section already there.
    EXPECT_EQ(Doc().GetLinesText().count(QStringLiteral(".Options")), 1);
    EXPECT_EQ(Doc().GetLinesText().count(QStringLiteral(".Fonts")), 1);

    EXPECT_NE(Doc().GetLinesText(), original);
    EXPECT_EQ(GetDocOptions().Param_FitFactor.bFitWidthForLastLine, bFitWidthForLastLine);
}

TEST_F(DocumentDialogsEndToEndTest, TheSpacingButtonsStepTheSpacingAndTheStatisticsShowTheModel)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    Activate(Form.get());
    // The edit mode is set before the buttons are used. A disabled QToolButton ignores click(),
    // hence the check on the wide button before it is pressed.
    Form->Operation_SetEditMode(emLayout);
    const float width = GetDocOptions().Param_HorzSpacing_AW.RefAWCoef;
    auto* wider = Form->findChild<QToolButton*>(QStringLiteral("tbtnHorzSpacingWide"));
    ASSERT_NE(wider, nullptr);
    ASSERT_TRUE(wider->isEnabled());
    wider->click();
    // The step scales the part above 1, not the whole coefficient: from 1.2 it goes to 0.2 * 1.05
    // + 1 = 1.21. The narrow button must then come back to the start within 0.001.
    EXPECT_NEAR(GetDocOptions().Param_HorzSpacing_AW.RefAWCoef, (width - 1) * 1.05f + 1, 1e-3);
    Form->findChild<QToolButton*>(QStringLiteral("tbtnHorzSpacingNarrow"))->click();
    EXPECT_NEAR(GetDocOptions().Param_HorzSpacing_AW.RefAWCoef, width, 1e-3);

    const float gap = GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score;
    Form->findChild<QToolButton*>(QStringLiteral("tbtnVertSpacingNarrow"))->click();
    // The vertical step is a plain subtraction, so a gap of 0.5 would become 0.45.
    EXPECT_NEAR(GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score, gap - 0.05f, 1e-4);

    // The comparison runs while the window is open, with the page count asked afresh from the
    // model, and the window is then ended by its close box.
    Runner.Then(QStringLiteral("TNvx4FormDocInfo"), [this](QDialog& d) {
        const QString first = d.findChild<QPlainTextEdit*>(QStringLiteral("memDocInfo"))->toPlainText().section(u'\n', 0, 0);
        TNvx4DocInfo info;
        Model().GetDocInfo(info);
        EXPECT_EQ(first, QStringLiteral("总页数：%1").arg(info.PageCount));
    }, TModalEnd::CloseBox);
    Trigger("mnuShowDocInfo");
}

TEST_F(DocumentDialogsEndToEndTest, ATemplateSavedFromADocumentMakesTheNextNewDocument)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    Activate(Form.get());
    const QString text = Doc().GetLinesText();
    SaveFirstTemplate(QStringLiteral("练习"));
    // Entry 0 of the log is the save dialog and entry 1 the message box that reports the new
    // folder.
    EXPECT_TRUE(Runner.Log.at(1).contains(QStringLiteral("已经成功创建了新路径. 再次操作即可成功.")));
    ASSERT_TRUE(QFileInfo(Template_GetFileName(QStringLiteral("练习"))).isFile());

    // Row 0 is the template just saved, because the folder was made by this test and holds no
    // other.
    Runner.Then(QStringLiteral("TNvx5FormSelectTemplate"),
                [](QDialog& d) { Child<QListWidget>(d, "lbTemplateFiles")->setCurrentRow(0); });
    Trigger("mnuNewFileFromTemplate");
    EXPECT_TRUE(Form->GetFileNameOpened().isEmpty());
    EXPECT_EQ(Doc().GetLinesText(), text);

    // Cleared for a template: the notes go, only the paragraph mark stays.
    Runner.Then(QStringLiteral("YesNoBox"), nullptr);
    Trigger("mnuCleanupForMakeTemplate");
    EXPECT_EQ(Model().Basic_GetCount(), 1) << Doc().GetLinesText().toStdString();
}

TEST_F(DocumentDialogsEndToEndTest, ApplyingATemplateTakesItsPaperAndKeepsTheNotesInOneUndoableStep)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    Activate(Form.get());
    const int32_t notes = Model().Basic_GetCount();
    // The template is this document as it is now, on A4 upright paper.
    SaveFirstTemplate(QStringLiteral("竖排"));
    ASSERT_TRUE(QFileInfo(Template_GetFileName(QStringLiteral("竖排"))).isFile());
    // Kept as the template's own paper width, for comparison after the document has been turned
    // and turned back.
    const float width = GetDocOptions().Param_Paper.Width;

    // The document turns to landscape; the template turns it back.
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_SetupPaper"),
                [](QDialog& d) { Child<TQkRadioGroup>(d, "rdgOrientation")->GetButton(1)->click(); });
    Trigger("mnuSetupPaper");
    const QString landscape = Doc().GetLinesText();
    // Without a real change of width here, the check after applying the template would pass even
    // if the template did nothing.
    ASSERT_NE(GetDocOptions().Param_Paper.Width, width);

    // The question comes before the template list, so its answer is queued first.
    Runner.Then(QStringLiteral("YesNoBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx5FormSelectTemplate"),
                [](QDialog& d) { Child<QListWidget>(d, "lbTemplateFiles")->setCurrentRow(0); });
    Trigger("mnuApplyTemplate");
    EXPECT_EQ(GetDocOptions().Param_Paper.Width, width);
    EXPECT_EQ(Model().Basic_GetCount(), notes);
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("1 2 3 4 | 5 6 7 1 |")));

    // A single Ctrl+Z has to bring back the landscape text exactly, which shows that paper and
    // sections were replaced in one step.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), landscape);

    // Declining the question changes nothing.
    Runner.Then(QStringLiteral("YesNoBox"), nullptr, TModalEnd::Esc);
    Trigger("mnuApplyTemplate");
    EXPECT_EQ(Doc().GetLinesText(), landscape);
}

TEST_F(DocumentDialogsEndToEndTest, TheArcOptionsFromTheMenuWriteOneUndoableLineAndTheOtherNotationDialogsOpen)
{
    StartOnDocument("(1 2) 3 4 | 5 6 7 1 |");
    Activate(Form.get());
    const QString original = Doc().GetLinesText();
    // Kept as an address to compare with and not to be dereferenced after the edit, when the model
    // may be a different object.
    const TNvx4SimpleBuffer* compiled = &Model();
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_Arc"), [](QDialog& d) {
        auto* box = Child<QComboBox>(d, "cbbDefaultShape");
        box->setFocus();
        // The shape is found by its caption, so the order of the list does not matter. A caption
        // that is missing gives -1, which selects no entry.
        box->setCurrentIndex(box->findText(QStringLiteral("平顶,尖头")));
    });
    Trigger("mnuEditArcOptions");
    EXPECT_EQ(GetDocOptions().Param_Arc.DefaultShape, assFlatFill);
    EXPECT_TRUE(Doc().GetLinesText().contains(OptionLine(soitArc))) << Doc().GetLinesText().toStdString();
    EXPECT_NE(&Model(), compiled) << "the score is compiled again";
    // The undo is checked on the text and on the option, since the options in force must follow
    // the text back.
    QTest::keyClick(Form->GetScorePanel(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetLinesText(), original);
    EXPECT_EQ(GetDocOptions().Param_Arc.DefaultShape, assEllipseFill);

    // An unchanged OK and Esc leave the text as it is.
    const struct {
        const char* Item;
        const char* Form;
    } dialogs[] = {{"mnuEditArcOptions", "TNvx4FormEditOptions_Arc"},
                   {"mnuEditChordOptions", "TNvx4FormEditOptions_Chord"},
                   {"mnuEditAccompOptions", "TNvx4FormEditOptions_Accomp"},
                   {"mnuEditDrumPitchCharOptions", "TNvx4FormEditOptions_DrumPitchChar"},
                   {"mnuEditLyricOptions", "TNvx4FormEditOptions_Lyric"},
                   {"mnuEditSpecialMeterOptions", "TNvx4FormEditOptions_SpecialMeter"}};
    // Two runs per dialog: an OK with nothing changed, then the defaults button followed by Esc.
    // The one comparison after both covers them together, so a failure may come from either run.
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.Item);
        Runner.Then(QString::fromLatin1(dialog.Form), nullptr);
        Trigger(dialog.Item);
        // The defaults button alters the fields of the open dialog, and Esc must then discard
        // them.
        Runner.Then(QString::fromLatin1(dialog.Form), [](QDialog& d) {
            ButtonByCaption(d, QStringLiteral("恢复缺省"))->click();
        }, TModalEnd::Esc);
        Trigger(dialog.Item);
        EXPECT_EQ(Doc().GetLinesText(), original);
    }
}

TEST_F(DocumentDialogsEndToEndTest, ShiftWithRedrawShowsTheTimingOfTheRedraw)
{
    StartOnDocument("1 2 3 4 | 5 6 7 1 |");
    Activate(Form.get());
    QStringList lines;
    // The text is copied out while the window is open, because the window's controls are not to be
    // relied on once it has closed.
    Runner.Then(QStringLiteral("TFormShowFineTimerResults"), [&](QDialog& d) {
        lines = d.findChild<QPlainTextEdit*>(QStringLiteral("memResults"))->toPlainText().split(u'\n');
    }, TModalEnd::Esc);
    Form->mnuRedrawClick(Qt::ShiftModifier);
    // Two lines hold cache counts, so more than two means there is at least one timing line; the
    // assert also guards the indexing that follows.
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("CachedItemCount_TextPath = %1").arg(GMusicFont()->CachedTextPathArray_GetItemCount()));
    EXPECT_EQ(lines[1],
              QStringLiteral("CachedItemCount_CoreCharPath = %1").arg(GMusicFont()->CachedCoreCharPathArray_GetItemCount()));
    EXPECT_EQ(lines.mid(2), TQkFineTimer::GetResults(0));
    // Without Shift no window opens.
    Form->mnuRedrawClick(Qt::NoModifier);
    // Shift together with Alt is not taken as Shift alone: no answer is queued, so no window may
    // open here either.
    Form->mnuRedrawClick(Qt::ShiftModifier | Qt::AltModifier);
}

TEST_F(DocumentDialogsEndToEndTest, ThePartNamesTypedInTheProgramOptionsAreInTheOptionsFile)
{
    StartOnDocument("1 2 3 4 |");
    Activate(Form.get());
    Runner.Then(QStringLiteral("TNvx4FormEditApplicationOptions"), [](QDialog& d) {
        auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("memPartNameList"));
        ASSERT_NE(memo, nullptr);
        ASSERT_TRUE(memo->isVisible()) << "opened on the 多声部 tab";
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        TypeKeys(memo, QStringLiteral("Tenor"));
        // Return makes the line break that separates the two names, so the memo's lines become two
        // list entries.
        QTest::keyClick(memo, Qt::Key_Return);
        TypeKeys(memo, QStringLiteral("Bass"));
        // Takes the focus out of the memo before the dialog is ended, so that work tied to leaving
        // the field is done by then.
        ButtonByCaption(d, QStringLiteral("确定"))->setFocus();
    });
    // The argument chooses the tab to open on; the memo's visibility check above depends on it.
    EXPECT_TRUE(Form->Operation_EditApplicationOptions(4));
    // A fresh object read from the file shows that the names were saved, not merely changed in the
    // running program's options.
    TrecNvx4ApplicationOptions loaded;
    loaded.LoadFromFile();
    EXPECT_EQ(loaded.System.GetPartNameStrings(), (QStringList{QStringLiteral("Tenor"), QStringLiteral("Bass")}));
}

} // namespace
