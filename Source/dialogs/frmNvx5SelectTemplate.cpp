/*
 * Offers the stored templates in a list and answers the path of the chosen one, or deletes its
 * file on request. Deleting, checking and reading the result all get the choice from SelectedName,
 * where an empty string means that nothing is chosen.
 */
#include "frmNvx5SelectTemplate.h"

#include "Nvx4.Basic.DocOptions.h"

#include <QFile>
#include <QListWidget>

namespace {

const QString NoTemplateChosenMessage = QStringLiteral("必须选择一个模板.");

QString SelectedName(const QListWidget* AList)
{
    // Qt keeps the current item apart from the selection, so an item can be current without being
    // highlighted; such an item doesn't count as chosen.
    const QListWidgetItem* item = AList->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

QStringList Template_GetSortedNameList()
{
    QStringList names = Template_GetNameList();
    names.sort();
    return names;
}

TNvx5FormSelectTemplate::TNvx5FormSelectTemplate()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormSelectTemplate"), QStringLiteral("从模板新建"), 360, 320)
{
    AddLabel(QStringLiteral("lblTemplateFiles"), QStringLiteral("选择模板："), QRect(12, 8, 200, 20));
    lbTemplateFiles = new QListWidget(this);
    lbTemplateFiles->setObjectName(QStringLiteral("lbTemplateFiles"));
    lbTemplateFiles->setGeometry(12, 30, 336, 240);
    lbTemplateFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lbTemplateFiles->addItems(Template_GetSortedNameList());
    AddButton(QStringLiteral("btnDelete"), QStringLiteral("删除选择的模板"), QRect(12, 282, 120, 25),
              [this] { DeleteSelected(); });
    AddOKCancelRemove(QRect(192, 282, 75, 25), QRect(273, 282, 75, 25), nullptr);
}

// Nothing is taken from the record, so no template is preselected.
void TNvx5FormSelectTemplate::SetHMIFromInfo(const TrecNvx5FormInfo_SelectTemplate& /*AInfo*/) {}

void TNvx5FormSelectTemplate::DeleteSelected()
{
    const QString name = SelectedName(lbTemplateFiles);
    if (name.isEmpty()) {
        GetDialogProvider().ShowMessage(NoTemplateChosenMessage, QString());
        return;
    }
    // If the file can't be removed, its entry stays in the list.
    if (!QFile::remove(Template_GetFileName(name)))
        return;
    // Deleting a QListWidgetItem also takes it out of its list.
    delete lbTemplateFiles->currentItem();
    // Qt may make a neighbour current after the removal. Clearing both states forces a new choice,
    // so a second click on the button can't delete the next template.
    lbTemplateFiles->setCurrentItem(nullptr);
    lbTemplateFiles->clearSelection();
}

bool TNvx5FormSelectTemplate::Check(bool bShowMessage)
{
    if (!SelectedName(lbTemplateFiles).isEmpty())
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(NoTemplateChosenMessage, QString());
    return false;
}

void TNvx5FormSelectTemplate::GetInfoFromHMI(TrecNvx5FormInfo_SelectTemplate& AInfo) const
{
    // Relies on Check having passed, as otherwise the path would be built from an empty name.
    AInfo.FileName = Template_GetFileName(SelectedName(lbTemplateFiles));
}

bool ShowFormSelectTemplate(TrecNvx5FormInfo_SelectTemplate& AInfo)
{
    return HMI_ShowForm<TNvx5FormSelectTemplate>(AInfo);
}
