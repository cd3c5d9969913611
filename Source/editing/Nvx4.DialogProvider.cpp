#include "Nvx4.DialogProvider.h"

#include "Nvx4.Basic.OperationHints.h"

#include <QApplication>
#include <QMessageBox>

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
