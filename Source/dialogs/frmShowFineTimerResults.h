#pragma once
// The timing-results window ("FineTimer Results"): after a timed redraw, the
// music font's two cache counts and the lines of the timing report in one
// memo, for diagnosis. Resizable, no buttons; Esc or the close box end it.

#include "Nvx4.HMI.Form.h"

class TFormShowFineTimerResults : public TNvx4HMIForm {
public:
    // The memo holds "CachedItemCount_TextPath = %d",
    // "CachedItemCount_CoreCharPath = %d", then the report's lines.
    TFormShowFineTimerResults(const QStringList& AReport, int32_t ATextPathCount, int32_t ACoreCharPathCount);

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    QPlainTextEdit* memResults = nullptr;
};

// Shows the window modally; nothing without a report.
void ShowFormShowFineTimerResults(const QStringList* AReport, int32_t ATextPathCount, int32_t ACoreCharPathCount);
