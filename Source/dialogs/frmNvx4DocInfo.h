#pragma once
// The statistics window (TNvx4FormDocInfo, "文档统计"): the 31 counters of
// the compiled document, one per line of a read-only memo. It has no
// buttons: Enter closes it with OK, Esc and the close box without.

#include "Nvx4.HMI.Form.h"

// The 31 lines, in their order.
QStringList DocInfo_GetLines(const TNvx4DocInfo& AInfo);

class TNvx4FormDocInfo : public TNvx4HMIForm {
public:
    TNvx4FormDocInfo();
    void SetHMIFromInfo(const TNvx4DocInfo& AInfo);

private:
    QPlainTextEdit* memDocInfo;
};

// true only when the window was closed with Enter.
bool ShowFormDocInfo(const TNvx4DocInfo& AInfo);
