/*
 * Keeps one replaceable runner pointer, null at first, and sends each dialog to it or to exec().
 */
#include "Nvx4.ModalRunner.h"

#include <QDialog>

namespace {

INvx4ModalRunner*& InstalledRunner()
{
    static INvx4ModalRunner* runner = nullptr;
    return runner;
}

} // namespace

int ModalRunner_Run(QDialog& ADialog)
{
    if (INvx4ModalRunner* runner = InstalledRunner())
        return runner->RunModal(ADialog);
    return ADialog.exec();
}

INvx4ModalRunner* SetModalRunner(INvx4ModalRunner* ARunner)
{
    // Returned so that the caller can put it back afterwards.
    INvx4ModalRunner* previous = InstalledRunner();
    InstalledRunner() = ARunner;
    return previous;
}
