#include "Nvx4.DialogProvider.h"

#include "Nvx4.Basic.OperationHints.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

const QString& ProgramCaption()
{
    static const QString caption = QStringLiteral("Tonlet");
    return caption;
}

TQkDialogProvider*& InstalledProvider()
{
    static TQkDialogProvider* provider = nullptr;
    return provider;
}

} // namespace

void TQkMessageBoxDialogProvider::ShowMessage(const QString& AText, const QString& ACaption)
{
    QMessageBox::information(QApplication::activeWindow(), ACaption.isEmpty() ? ProgramCaption() : ACaption, AText);
}

bool TQkMessageBoxDialogProvider::MyYesNoBox(const QString& AText, const QString& ACaption)
{
    return QMessageBox::question(QApplication::activeWindow(), ACaption.isEmpty() ? ProgramCaption() : ACaption,
                                 AText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TQkMessageBoxDialogProvider::ShowOperationHint(TNvx4OperationHintType AType, const QString& AText)
{
    OperationHintData_Build(AType, AText);
    const TrecNvx4OperationHintData* data = OperationHintData_GetPtr(AType);
    auto& modes = GetApplicationOptions().OperationHintShowModeArray;
    if (!data || AType >= modes.size())
        return true;
    TNvx4OperationHintOption_ShowMode& mode = modes[AType];
    if (mode == ohosmNever)
        return data->DefaultModalResult;
    if (mode == ohosmOnce)
        mode = ohosmNever;
    switch (data->Buttons) {
    case ohobYesNo: return MyYesNoBox(data->strHint, ProgramCaption());
    case ohobOkCancel:
        return QMessageBox::question(QApplication::activeWindow(), ProgramCaption(), data->strHint,
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    default: ShowMessage(data->strHint, ProgramCaption()); return true;
    }
}

void TQkMessageBoxDialogProvider::ShowOperationFailedHint(const QString& AText) { ShowMessage(AText, ProgramCaption()); }

TNvx4ModalResult TQkMessageBoxDialogProvider::ShowFormQuerySave()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), QStringLiteral("文件已修改。是否保存？"),
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::YesRole);
    QPushButton* dontSave = box.addButton(QStringLiteral("不保存"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return mrYes;
    return box.clickedButton() == dontSave ? mrNo : mrCancel;
}

namespace {

// "A (*.x)|*.x|B (*.y)|*.y" as Qt's name filters: the descriptions, which
// carry their patterns in brackets.
QStringList NameFilters(const QString& AFilter)
{
    const QStringList parts = AFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + parts[i + 1] + u')');
    return filters;
}

QString RunFileDialog(const TrecNvx4FileDialogInfo& AInfo, bool bSave)
{
    std::unique_ptr<QFileDialog> dialog(FileDialog_Create(AInfo, bSave, true, QApplication::activeWindow()));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

} // namespace

QFileDialog* FileDialog_Create(const TrecNvx4FileDialogInfo& AInfo, bool bSave, bool bNative, QWidget* AParent)
{
    auto* dialog = new QFileDialog(AParent, AInfo.Title, AInfo.InitialDir);
    dialog->setObjectName(AInfo.Name);
    dialog->setOption(QFileDialog::DontUseNativeDialog, !bNative);
    dialog->setNameFilters(NameFilters(AInfo.Filter));
    dialog->setDefaultSuffix(AInfo.DefaultExt);
    dialog->setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open: the file must exist; save: the folder must, and a file of that
    // name is replaced only after the question.
    dialog->setFileMode(bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!AInfo.FileName.isEmpty())
        dialog->selectFile(AInfo.FileName);
    return dialog;
}

QString TQkMessageBoxDialogProvider::ShowOpenFileDialog(const TrecNvx4FileDialogInfo& AInfo)
{
    return RunFileDialog(AInfo, false);
}

QString TQkMessageBoxDialogProvider::ShowSaveFileDialog(const TrecNvx4FileDialogInfo& AInfo)
{
    return RunFileDialog(AInfo, true);
}

bool TQkMessageBoxDialogProvider::ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo)
{
    AInfo.SetToDefault();
    return true;
}

bool TrecNvx4FormInfo_NewFile::Check() const
{
    if (Choice == 1)
        return QFileInfo(Template_FileName).isFile();
    if (Choice == 2)
        return QFileInfo(Another_FileName).isFile();
    return true;
}

TQkDialogProvider& GetDialogProvider()
{
    static TQkMessageBoxDialogProvider messageBoxes;
    TQkDialogProvider* provider = InstalledProvider();
    return provider ? *provider : messageBoxes;
}

TQkDialogProvider* SetDialogProvider(TQkDialogProvider* AProvider)
{
    TQkDialogProvider* previous = InstalledProvider();
    InstalledProvider() = AProvider;
    return previous;
}
