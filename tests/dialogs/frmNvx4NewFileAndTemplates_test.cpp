// The new-document dialog, the save question, the template dialogs and the
// folder picker, over a temporary program folder with a template folder.

#include "DialogTestSupport.h"
#include "MyUtils.SelectFolder.h"
#include "Nvx4.Basic.AppOptions.h"
#include "TempProgramFolder.h"
#include "frmNvx4QuerySave.h"
#include "frmNvx5SelectTemplate.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace {

// Each test gets its own temporary program folder with an empty template folder in it. The default
// template is an application-wide option, so it is saved on construction and put back at the end;
// otherwise one test's choice would reach the next.
class NewFileAndTemplatesTest : public TDialogTest {
protected:
    NewFileAndTemplatesTest() : FSavedDefault(GetApplicationOptions().General.DefaultTemplate)
    {
        QDir().mkpath(Template_GetFolder());
    }
    ~NewFileAndTemplatesTest() override { GetApplicationOptions().General.DefaultTemplate = FSavedDefault; }

    void AddTemplate(const QString& AName) const
    {
        // The dialogs list templates by file name, so a single byte of content is enough to make
        // one appear. The ASSERT leaves only this helper, not the calling test.
        QFile file(Template_GetFileName(AName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    static QRadioButton* Radio(QDialog& AWindow, const char* AName) { return Child<QRadioButton>(AWindow, AName); }

    // As a member it is constructed before the constructor's body runs, so the template folder is
    // made inside the temporary folder.
    TTempProgramFolder Folder;

private:
    QString FSavedDefault;
};

TEST_F(NewFileAndTemplatesTest, TheDefaultTemplateIsTheStartingChoiceOnlyWhileItExists)
{
    // B is written before A so that the order seen in the list must come from sorting.
    AddTemplate(QStringLiteral("B"));
    AddTemplate(QStringLiteral("A"));
    GetApplicationOptions().General.DefaultTemplate = QStringLiteral("A");
    TrecNvx4FormInfo_NewFile info;
    Runner.Then(QStringLiteral("TNvx4FormNewFile"), [](QDialog& d) {
        EXPECT_TRUE(Radio(d, "rbFromTemplateFile")->isChecked());
        auto* templates = Child<QComboBox>(d, "cbbTemplateFiles");
        EXPECT_EQ(templates->currentText(), QStringLiteral("A"));
        EXPECT_EQ(templates->count(), 2);
        EXPECT_EQ(templates->itemText(1), QStringLiteral("B"));  // in name order
        EXPECT_TRUE(templates->isEnabled());
        // Only the controls of the chosen source are enabled: with a template selected, the paper
        // button and the other document's name are shut.
        EXPECT_FALSE(Child<QPushButton>(d, "btnSetupPaper")->isEnabled());
        EXPECT_FALSE(Child<QLineEdit>(d, "ledAnotherFileName")->isEnabled());
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormNewFile(info));
    EXPECT_EQ(info.Choice, 1);
    EXPECT_EQ(info.Template_FileName, Template_GetFileName(QStringLiteral("A")));

    // The option still names A, but its file is gone. The dialog then starts with a blank document
    // and no template selected, although B is still there.
    ASSERT_TRUE(QFile::remove(Template_GetFileName(QStringLiteral("A"))));
    info.SetToDefault();
    Runner.Then(QStringLiteral("TNvx4FormNewFile"), [](QDialog& d) {
        EXPECT_TRUE(Radio(d, "rbBlankFile")->isChecked());
        EXPECT_EQ(Child<QComboBox>(d, "cbbTemplateFiles")->currentIndex(), -1);
        EXPECT_TRUE(Child<QPushButton>(d, "btnSetupTitle")->isEnabled());
    });
    EXPECT_TRUE(GetDialogProvider().ShowFormNewFile(info));
    EXPECT_EQ(info.Choice, 0);
}

TEST_F(NewFileAndTemplatesTest, AMissingDocumentIsRefusedAndTheDefaultButtonSavesAtOnce)
{
    AddTemplate(QStringLiteral("练习"));
    TrecNvx4FormInfo_NewFile info;
    Runner.Then(QStringLiteral("TNvx4FormNewFile"), [](QDialog& d) {
        Radio(d, "rbFromAnotherFile")->click();
        EXPECT_FALSE(Child<QComboBox>(d, "cbbTemplateFiles")->isEnabled());
        // OK with a path that does not exist brings up the message, after which the same dialog
        // returns; that is why a second step for it follows.
        TypeInto(Child<QLineEdit>(d, "ledAnotherFileName"), QStringLiteral("/no/such.nvxabc"));
    });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormNewFile"), [](QDialog& d) {
        Radio(d, "rbFromTemplateFile")->click();
        Child<QComboBox>(d, "cbbTemplateFiles")->setCurrentIndex(0);
        // The button writes the option without waiting for OK, so the Esc that ends the dialog
        // does not undo it.
        Child<QPushButton>(d, "btnAsDefaultTemplate")->click();
    }, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormNewFile(info));
    EXPECT_TRUE(Runner.Log.at(1).endsWith(QStringLiteral("| 不存在指定的文件！")));
    // Two other sources were clicked on the way, but a cancelled dialog leaves the record's choice
    // as it was.
    EXPECT_EQ(info.Choice, 0);
    // A fresh record loaded from the file shows that the default was written to disk and not only
    // changed in memory.
    TrecNvx4ApplicationOptions saved;
    saved.LoadFromFile();
    EXPECT_EQ(saved.General.DefaultTemplate, QStringLiteral("练习"));
}

TEST_F(NewFileAndTemplatesTest, ABlankDocumentTakesThePaperAndTitleSetUpInTheDialog)
{
    TrecNvx4FormInfo_NewFile info;
    // The click opens another modal window and returns only once that has closed, so this step
    // must not end the dialog itself. The paper step comes next, and a further step for the same
    // dialog ends it.
    Runner.Then(QStringLiteral("TNvx4FormNewFile"), [](QDialog& d) {
        ButtonByCaption(d, QStringLiteral("页面设置…"))->click();
    }, TModalEnd::None);
    Runner.Then(QStringLiteral("TNvx4FormEditOptions_SetupPaper"), [](QDialog& d) {
        Child<TQkRadioGroup>(d, "rdgPaper")->GetButton(2)->click();
        Child<TQkRadioGroup>(d, "rdgOrientation")->GetButton(1)->click();
    });
    Runner.Then(QStringLiteral("TNvx4FormNewFile"), nullptr, TModalEnd::Enter);
    EXPECT_TRUE(GetDialogProvider().ShowFormNewFile(info));
    EXPECT_EQ(info.Choice, 0);
    // The third paper with the second orientation gives 420 by 297, wider than high. Only the
    // paper was set up, so the title still counts as unchanged.
    EXPECT_EQ(info.Blank_PaperSetup.Value.Width, 420);
    EXPECT_EQ(info.Blank_PaperSetup.Value.Height, 297);
    EXPECT_FALSE(info.bTitleChanged);
}

TEST_F(NewFileAndTemplatesTest, OtherSettingsSaysWhereTheyAreAndLeavesTheDialogAsItWas)
{
    TrecNvx4FormInfo_NewFile info;
    Runner.Then(QStringLiteral("TNvx4FormNewFile"), [](QDialog& d) {
        ButtonByCaption(d, QStringLiteral("其他设置…"))->click();
    }, TModalEnd::None);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx4FormNewFile"), nullptr, TModalEnd::Esc);
    EXPECT_FALSE(GetDialogProvider().ShowFormNewFile(info));
    // The dialog and the message make two entries; the dialog's return after the message adds
    // none.
    ASSERT_EQ(Runner.Log.size(), 2);
    EXPECT_TRUE(Runner.Log.at(1).contains(QStringLiteral("在“编辑”菜单当中，可以进行全面的设置，比如：")));
    EXPECT_TRUE(Runner.Log.at(1).contains(QStringLiteral("* 和弦参数")));
}

TEST_F(NewFileAndTemplatesTest, TheSaveQuestionAnswersByKeyButtonAndCloseBox)
{
    // Closing the window by its box answers cancel, like Esc, and not "don't save", so only the
    // 不保存 button gives mrNo. Enter takes the same answer as 保存.
    const struct {
        TModalEnd End;
        const char16_t* Button;
        TNvx4ModalResult Result;
    } cases[] = {{TModalEnd::Enter, u"", mrYes},
                 {TModalEnd::Esc, u"", mrCancel},
                 {TModalEnd::CloseBox, u"", mrCancel},
                 {TModalEnd::Button, u"不保存", mrNo},
                 {TModalEnd::Button, u"保存", mrYes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.End));
        // The button's caption is used only for this kind of ending; the other rows leave it
        // empty.
        if (c.End == TModalEnd::Button)
            Runner.ThenButton(QStringLiteral("TNvx4FormQuerySave"), nullptr, QString::fromUtf16(c.Button));
        else
            Runner.Then(QStringLiteral("TNvx4FormQuerySave"), nullptr, c.End);
        EXPECT_EQ(GetDialogProvider().ShowFormQuerySave(), c.Result);
    }
    EXPECT_EQ(Runner.Log.first(), QStringLiteral("TNvx4FormQuerySave: 警告"));
}

TEST_F(NewFileAndTemplatesTest, SaveAsTemplateRefusesBadNamesAndAsksBeforeReplacing)
{
    AddTemplate(QStringLiteral("练习"));
    QString fileName;
    Runner.Then(QStringLiteral("TNvx5FormSaveAsTemplate"),
                [](QDialog& d) { TypeInto(Child<QLineEdit>(d, "ledFileName"), QStringLiteral("a:b")); });
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx5FormSaveAsTemplate"), [](QDialog& d) {
        auto* list = Child<QListWidget>(d, "lbTemplateFiles");
        ASSERT_EQ(list->count(), 1);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list itself. Choosing an existing template copies its name into the edit box.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        EXPECT_EQ(Child<QLineEdit>(d, "ledFileName")->text(), QStringLiteral("练习"));
    });
    // Refusing to replace the file returns to the form with the name still filled in; the next
    // step only presses OK, and the question is asked again.
    Runner.Then(QStringLiteral("YesNoBox"), nullptr, TModalEnd::Esc);  // No
    Runner.Then(QStringLiteral("TNvx5FormSaveAsTemplate"), nullptr);
    Runner.Then(QStringLiteral("YesNoBox"), nullptr);  // Yes
    EXPECT_TRUE(GetDialogProvider().ShowFormSaveAsTemplate(fileName));
    // The caller receives the full file name in the template folder, not the bare name from the
    // edit box.
    EXPECT_EQ(fileName, Template_GetFileName(QStringLiteral("练习")));
    // The form is logged once, when it opens.
    ASSERT_EQ(Runner.Log.size(), 4);
    EXPECT_TRUE(Runner.Log.at(1).endsWith(QStringLiteral("| 文件名是空的，或者包含了无效字符.")));
    EXPECT_TRUE(Runner.Log.at(2).startsWith(QStringLiteral("YesNoBox: 警告 | 同名文件名已经存在，是否覆盖？")));
}

TEST_F(NewFileAndTemplatesTest, DeletingATemplateIsAtOnceEvenWhenTheSelectionIsCancelled)
{
    AddTemplate(QStringLiteral("甲"));
    AddTemplate(QStringLiteral("乙"));
    TrecNvx5FormInfo_SelectTemplate info;
    // OK without a selection is refused with a message, and the dialog returns.
    Runner.Then(QStringLiteral("TNvx5FormSelectTemplate"), nullptr);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx5FormSelectTemplate"), [](QDialog& d) {
        auto* list = Child<QListWidget>(d, "lbTemplateFiles");
        // The row is looked up by name, so nothing here depends on how the two characters sort.
        list->setCurrentRow(list->findItems(QStringLiteral("甲"), Qt::MatchExactly).first() == list->item(0) ? 0 : 1);
        ButtonByCaption(d, QStringLiteral("删除选择的模板"))->click();
        // The row is gone straight after the click, with no question in between. The selection
        // goes with it, so the second click brings up the "choose one" message queued below.
        EXPECT_EQ(list->count(), 1);
        ButtonByCaption(d, QStringLiteral("删除选择的模板"))->click();  // nothing chosen now
    }, TModalEnd::None);
    Runner.Then(QStringLiteral("MessageBox"), nullptr);
    Runner.Then(QStringLiteral("TNvx5FormSelectTemplate"), nullptr, TModalEnd::Esc);
    // Esc cancels only the selection; the deleted file stays deleted, and 乙 is the one name left.
    EXPECT_FALSE(GetDialogProvider().ShowFormSelectTemplate(info));
    EXPECT_TRUE(Runner.Log.at(1).endsWith(QStringLiteral("| 必须选择一个模板.")));
    EXPECT_EQ(Template_GetSortedNameList(), QStringList{QStringLiteral("乙")});

    Runner.Then(QStringLiteral("TNvx5FormSelectTemplate"),
                [](QDialog& d) { Child<QListWidget>(d, "lbTemplateFiles")->setCurrentRow(0); });
    EXPECT_TRUE(GetDialogProvider().ShowFormSelectTemplate(info));
    EXPECT_EQ(info.FileName, Template_GetFileName(QStringLiteral("乙")));
}

TEST_F(NewFileAndTemplatesTest, TheFolderPickerKeepsTheFolderOnCancel)
{
    const QString start = Template_GetFolder();
    // The folder is passed in as the starting place and serves as the result too, so it is
    // compared with a copy after the cancel.
    QString folder = start;
    Runner.Then(QStringLiteral("SelectFolderDialog"), [](QDialog& d) {
        // The cast relies on the picker being Qt's own file dialog, limited here to directories.
        auto& dialog = static_cast<QFileDialog&>(d);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择文件夹"));
    }, TModalEnd::Esc);
    EXPECT_FALSE(SelectFolder(folder));
    EXPECT_EQ(folder, start);
}

} // namespace
