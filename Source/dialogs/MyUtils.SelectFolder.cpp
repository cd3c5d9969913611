/*
 * Builds a directory-only file dialog, runs it through the shared modal runner, and writes the
 * caller's string last, after acceptance and a non-empty selection are both confirmed.
 */
#include "MyUtils.SelectFolder.h"

#include "Nvx4.ModalRunner.h"

#include <QFileDialog>
#include <QGuiApplication>

bool SelectFolder(QString& AFolder)
{
    QFileDialog dialog(nullptr, QStringLiteral("选择文件夹"), AFolder);
    dialog.setObjectName(QStringLiteral("SelectFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == QStringLiteral("offscreen"));
    if (ModalRunner_Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    AFolder = dialog.selectedFiles().constFirst();
    return true;
}
