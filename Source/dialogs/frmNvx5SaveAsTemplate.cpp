/*
 * Turns a typed or clicked name into the path of a template file. The constructor fills the list
 * that Check later searches for the same name, and Check decides whether the name may be used. The
 * path is built after the form has ended with OK, and saving the document is left to the caller.
 */
#include "frmNvx5SaveAsTemplate.h"

#include "MyUtils.VCL.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.DocOptions.h"
#include "frmNvx5SelectTemplate.h"

#include <QLabel>
#include <QListWidget>

TNvx5FormSaveAsTemplate::TNvx5FormSaveAsTemplate()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormSaveAsTemplate"), QStringLiteral("存为模板"), 460, 320)
{
    AddLabel(QStringLiteral("lblTemplateFiles"), QStringLiteral("已有模板："), QRect(12, 8, 200, 20));
    lbTemplateFiles = new QListWidget(this);
    lbTemplateFiles->setObjectName(QStringLiteral("lbTemplateFiles"));
    lbTemplateFiles->setGeometry(12, 30, 220, 240);
    lbTemplateFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lbTemplateFiles->addItems(Template_GetSortedNameList());
    ledFileName = AddLabeledEdit(QStringLiteral("ledFileName"), QStringLiteral("文件名："), QRect(60, 282, 172, 22));
    // Clicking a template copies its name into the edit, as a start for a variant or to replace
    // that template.
    connect(lbTemplateFiles, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* AItem) { ledFileName->setText(AItem->text()); });
    QGroupBox* remark = AddGroupBox(QStringLiteral("gbRemark"), QStringLiteral("说明"), QRect(244, 24, 204, 150));
    AddNote(QStringLiteral("memRemark"),
            {QStringLiteral("将当前文档保存为模板。也可清空内容之后再存为模板。"), QString(),
             QStringLiteral("模板文件名应当尽量注明主要特征。")},
            QRect(8, 20, 188, 120), remark);
    AddOKCancelRemove(QRect(292, 282, 75, 25), QRect(373, 282, 75, 25), nullptr);
}

bool TNvx5FormSaveAsTemplate::Check(bool bShowMessage)
{
    const QString name = ledFileName->text();
    // Validity is tested first, so the overwrite question is asked about usable names alone.
    if (!TQkMyUtilsWindows::IsValidFileName(name)) {
        if (bShowMessage)
            GetDialogProvider().ShowMessage(QStringLiteral("文件名是空的，或者包含了无效字符."), QString());
        return false;
    }
    if (lbTemplateFiles->findItems(name, Qt::MatchExactly).isEmpty())
        return true;
    // A silent check of an existing name answers false without asking, because agreement to
    // overwrite can come only from the user.
    return bShowMessage && GetDialogProvider().MyYesNoBox(QStringLiteral("同名文件名已经存在，是否覆盖？"), QStringLiteral("警告"));
}

void TNvx5FormSaveAsTemplate::GetInfoFromHMI(TrecNvx5FormInfo_SaveAsTemplate& AInfo) const
{
    AInfo.FileName = Template_GetFileName(ledFileName->text());
}

bool ShowFormSaveAsTemplate(QString& FileName)
{
    TNvx5FormSaveAsTemplate form;
    // On any other result the caller's FileName stays untouched.
    if (form.ShowModal() != mrOk)
        return false;
    TrecNvx5FormInfo_SaveAsTemplate info;
    form.GetInfoFromHMI(info);
    FileName = info.FileName;
    return true;
}
