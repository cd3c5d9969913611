/*
 * Lets the user choose one of three sources for a new document and returns the choice with the
 * data for it. The radio buttons steer the rest: ChoiceClicked sets them, then UpdateEnabled opens
 * the controls of the chosen source and closes the others. Paper and title are edited in dialogs
 * of their own, which work on copies kept in this form. GetInfoFromHMI hands back those copies and
 * both file names whatever the choice, and Check fills a record in the same way and lets it judge
 * itself.
 */
#include "frmNvx4NewFile.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "frmNvx5SelectTemplate.h"

#include <QRadioButton>

namespace {

// Longest template name kept in the options, in UTF-16 units; SetDefaultTemplate cuts the end off
// a longer one.
constexpr int DefaultTemplateMaxLength = 300;

QRadioButton* AddRadioButton(QWidget* AParent, const QString& AName, const QString& ACaption, const QRect& AGeometry)
{
    auto* button = new QRadioButton(ACaption, AParent);
    button->setObjectName(AName);
    button->setGeometry(AGeometry);
    return button;
}

} // namespace

TNvx4FormNewFile::TNvx4FormNewFile() : TNvx4HMIForm(QStringLiteral("TNvx4FormNewFile"), QStringLiteral("新建文档"), 460, 300)
{
    rbBlankFile = AddRadioButton(this, QStringLiteral("rbBlankFile"), QStringLiteral("新建空白文档"), QRect(12, 12, 300, 22));
    btnSetupPaper = AddButton(QStringLiteral("btnSetupPaper"), QStringLiteral("页面设置…"), QRect(36, 40, 100, 25),
                              [this] { SetupPaper(); });
    btnSetupTitle = AddButton(QStringLiteral("btnSetupTitle"), QStringLiteral("标题设置…"), QRect(142, 40, 100, 25),
                              [this] { SetupTitle(); });
    // Unlike its two neighbours this button changes nothing: it only lists the settings to be
    // found in the Edit menu.
    btnSetupOther = AddButton(QStringLiteral("btnSetupOther"), QStringLiteral("其他设置…"), QRect(248, 40, 100, 25), [] {
        GetDialogProvider().ShowMessage(
            QStringList{QStringLiteral("在“编辑”菜单当中，可以进行全面的设置，比如："), QStringLiteral("* 页面大小"),
                        QStringLiteral("* 音符字体"), QStringLiteral("* 文本字体"),
                        QStringLiteral("* 音符间距(水平定位)"), QStringLiteral("* 行距(垂直定位)"),
                        QStringLiteral("* 弧线参数"), QStringLiteral("* 和弦参数")}
                .join(QStringLiteral("\r\n")),
            QString());
    });
    rbFromTemplateFile =
        AddRadioButton(this, QStringLiteral("rbFromTemplateFile"), QStringLiteral("从模板文件新建"), QRect(12, 80, 300, 22));
    cbbTemplateFiles = AddComboBox(QStringLiteral("cbbTemplateFiles"), Template_GetSortedNameList(), QRect(36, 106, 200, 22));
    btnAsDefaultTemplate = AddButton(QStringLiteral("btnAsDefaultTemplate"), QStringLiteral("将选中的模板设为默认模板"),
                                     QRect(242, 104, 200, 25), [this] { SetDefaultTemplate(); });
    rbFromAnotherFile = AddRadioButton(this, QStringLiteral("rbFromAnotherFile"),
                                       QStringLiteral("从已有文件新建 ( 删除内容并保留设置)"), QRect(12, 146, 400, 22));
    ledAnotherFileName =
        AddLabeledEdit(QStringLiteral("ledAnotherFileName"), QStringLiteral("已有文件："), QRect(100, 174, 300, 22));
    sbtnOpenAnotherFile = AddButton(QStringLiteral("sbtnOpenAnotherFile"), QStringLiteral("…"), QRect(404, 174, 30, 22),
                                    [this] { BrowseAnotherFile(); });
    AddOKCancelRemove(QRect(286, 264, 75, 25), QRect(367, 264, 75, 25), nullptr);
    // Qt emits clicked for a user's click but not for setChecked, so the checks made in
    // ChoiceClicked do not lead back into it.
    for (QRadioButton* button : {rbBlankFile, rbFromTemplateFile, rbFromAnotherFile})
        connect(button, &QRadioButton::clicked, this, [this, button] { ChoiceClicked(button); });
    SelectDefaultTemplate();
}

void TNvx4FormNewFile::SelectDefaultTemplate()
{
    // findText gives -1 when the stored name is not in the list. No template is selected then,
    // which SetHMIFromInfo takes as having no default.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbTemplateFiles,
                                         cbbTemplateFiles->findText(GetApplicationOptions().General.DefaultTemplate));
}

void TNvx4FormNewFile::SetHMIFromInfo(const TrecNvx4FormInfo_NewFile& AInfo)
{
    QRadioButton* choice = AInfo.Choice == 1 ? rbFromTemplateFile : AInfo.Choice == 2 ? rbFromAnotherFile : rbBlankFile;
    ChoiceClicked(choice);
    FPaper = AInfo.Blank_PaperSetup;
    FTitle = AInfo.Blank_TitleSetup;
    FbTitleChanged = AInfo.bTitleChanged;
    SelectDefaultTemplate();
    TQkMyUtilsVCL::LabeledEdit_SetText(ledAnotherFileName, AInfo.Another_FileName);
    // A present default template makes the template the starting choice.
    ChoiceClicked(cbbTemplateFiles->currentIndex() >= 0 ? rbFromTemplateFile : rbBlankFile);
}

// Serves both a user's click and the loading of a record. UpdateEnabled has to come after the
// loop, as it reads the checked states that the loop sets.
void TNvx4FormNewFile::ChoiceClicked(QRadioButton* AButton)
{
    for (QRadioButton* button : {rbBlankFile, rbFromTemplateFile, rbFromAnotherFile})
        TQkMyUtilsVCL::RadioButton_SetChecked(button, button == AButton);
    UpdateEnabled();
}

void TNvx4FormNewFile::UpdateEnabled()
{
    const bool bBlank = rbBlankFile->isChecked();
    const bool bTemplate = rbFromTemplateFile->isChecked();
    const bool bAnother = rbFromAnotherFile->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(btnSetupPaper), static_cast<QWidget*>(btnSetupTitle),
                             static_cast<QWidget*>(btnSetupOther)})
        control->setEnabled(bBlank);
    cbbTemplateFiles->setEnabled(bTemplate);
    btnAsDefaultTemplate->setEnabled(bTemplate);
    ledAnotherFileName->setEnabled(bAnother);
    sbtnOpenAnotherFile->setEnabled(bAnother);
}

void TNvx4FormNewFile::SetupTitle()
{
    TrecNvx4FormInfo_EditTitleBlock info;
    info.EditType = setAdd;
    info.Value = FTitle;
    bool bFontSizeAdjusted = false;
    if (!GetDialogProvider().ShowFormEditTitleBlock(info, bFontSizeAdjusted, false, -1))
        return;
    // The title dialog reports a deletion by turning EditType into setRemove; an empty title then
    // replaces the copy. Both outcomes count as a change, while a cancelled dialog has returned
    // above and leaves copy and flag alone.
    FTitle = info.EditType == setRemove ? TrecNvx4SectionTitleBuffer() : info.Value;
    FbTitleChanged = true;
}

void TNvx4FormNewFile::SetupPaper()
{
    // The dialog works on a local copy, so FPaper keeps its old values when it is cancelled.
    TNvx4FormEditOptions_SetupPaper paper = FPaper;
    if (GetDialogProvider().ShowFormSetupPaper(paper))
        FPaper = paper;
}

void TNvx4FormNewFile::BrowseAnotherFile()
{
    TrecNvx4FileDialogInfo info;
    info.Title = QStringLiteral("打开文档");
    info.InitialDir = GetReferences().FileLocationInfo.Path_Nvxabc;
    info.Filter = QStringLiteral("Tonlet文档 (*.nvxabc)|*.nvxabc");
    info.DefaultExt = QStringLiteral("nvxabc");
    info.Name = QStringLiteral("OpenFileDialog");
    const QString chosen = GetDialogProvider().ShowOpenFileDialog(info);
    // An empty name means that no file was chosen; the name already in the box then stays.
    if (!chosen.isEmpty())
        TQkMyUtilsVCL::LabeledEdit_SetText(ledAnotherFileName, chosen);
}

// Works on the application options directly and not through the form's record, so the new default
// stays in force even when this dialog is cancelled afterwards.
void TNvx4FormNewFile::SetDefaultTemplate()
{
    GetApplicationOptions().General.DefaultTemplate = cbbTemplateFiles->currentText().left(DefaultTemplateMaxLength);
    GetApplicationOptions().SaveToFile();
}

void TNvx4FormNewFile::GetInfoFromHMI(TrecNvx4FormInfo_NewFile& AInfo) const
{
    // The numbers are those that SetHMIFromInfo reads: 1 for the template, 2 for the other file, 0
    // for the blank document.
    AInfo.Choice = rbFromTemplateFile->isChecked() ? 1 : rbFromAnotherFile->isChecked() ? 2 : 0;
    AInfo.Blank_PaperSetup = FPaper;
    AInfo.Blank_TitleSetup = FTitle;
    // Both names are filled in even when their source is not chosen, so a reader of the record
    // must go by Choice.
    AInfo.Template_FileName = Template_GetFileName(cbbTemplateFiles->currentText());
    AInfo.Another_FileName = ledAnotherFileName->text();
    AInfo.bTitleChanged = FbTitleChanged;
}

bool TNvx4FormNewFile::Check(bool bShowMessage)
{
    // The form is read into a scratch record, so a failed check leaves the caller's record
    // untouched. With bShowMessage false the answer is the same but no message box appears.
    TrecNvx4FormInfo_NewFile info;
    GetInfoFromHMI(info);
    if (info.Check())
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QStringLiteral("不存在指定的文件！"), QString());
    return false;
}

bool ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo) { return HMI_ShowForm<TNvx4FormNewFile>(AInfo); }
