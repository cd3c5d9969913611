/*
 * Fills a read-only memo once, in the constructor, and stretches it over the whole form on each
 * resize. ShowFormShowFineTimerResults builds the form on the stack and runs it modally.
 */
#include "frmShowFineTimerResults.h"

#include <QPlainTextEdit>

namespace {

constexpr int InitialWidth = 600;
constexpr int InitialHeight = 480;

} // namespace

TFormShowFineTimerResults::TFormShowFineTimerResults(const QStringList& AReport, int32_t ATextPathCount,
                                                     int32_t ACoreCharPathCount)
    : TNvx4HMIForm(QStringLiteral("TFormShowFineTimerResults"), QStringLiteral("FineTimer Results"), InitialWidth,
                   InitialHeight)
{
    // The report's lines can be long: the user may widen the window.
    setMinimumSize(200, 120);
    // Qt's largest widget size, which lifts any upper limit set earlier.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
    memResults = new QPlainTextEdit(this);
    memResults->setObjectName(QStringLiteral("memResults"));
    memResults->setReadOnly(true);
    // Each report line stays on one row, so columns can be compared; long lines scroll sideways.
    memResults->setLineWrapMode(QPlainTextEdit::NoWrap);
    memResults->setGeometry(rect());
    // The two counts come first and the report is appended, so a report of three lines gives a
    // memo of five.
    QStringList lines = {QStringLiteral("CachedItemCount_TextPath = %1").arg(ATextPathCount),
                         QStringLiteral("CachedItemCount_CoreCharPath = %1").arg(ACoreCharPathCount)};
    lines << AReport;
    memResults->setPlainText(lines.join(u'\n'));
}

void TFormShowFineTimerResults::resizeEvent(QResizeEvent* AEvent)
{
    TNvx4HMIForm::resizeEvent(AEvent);
    // The memo is null until the constructor has made it, and a resize before that must not touch
    // it.
    if (memResults)
        memResults->setGeometry(rect());
}

void ShowFormShowFineTimerResults(const QStringList* AReport, int32_t ATextPathCount, int32_t ACoreCharPathCount)
{
    if (!AReport)
        return;
    TFormShowFineTimerResults form(*AReport, ATextPathCount, ACoreCharPathCount);
    form.ShowModal();
}
