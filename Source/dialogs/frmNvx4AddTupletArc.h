#pragma once
// The tuplet dialog (TNvx4FormAddTupletArc, "设置多连音"): the number of
// underlines (0 to 4) and of notes (2 to 32) of a tuplet over the selected
// notes, with the tuplet's total duration in quarter notes in the selection's
// meter and a preview of the selection's text as the tuplet would write it.

#include "Nvx4.Basic.Common.h"
#include "Nvx4.HMI.Form.h"

class QLabel;
class QSpinBox;

class TNvx4FormAddTupletArc : public TNvx4HMIForm {
public:
    TNvx4FormAddTupletArc();
    void SetHMIFromInfo(const TrecNvx4FormInfo_AddTupletArc& AInfo);
    // The record at its defaults with the two counts.
    void GetInfoFromHMI(TrecNvx4FormInfo_AddTupletArc& AInfo) const;

private:
    void UpdateTotalAndPreview();

    QString FABCText;
    TrecNvx4Meter FMeter;
    QSpinBox* sedUnderlineCount;
    QSpinBox* sedTupletNumber;
    QLabel* lblMeter;
    QLabel* lblTotalDuration;
    TQkPreviewImage* imgPreview;
};

bool ShowFormAddTupletArc(TrecNvx4FormInfo_AddTupletArc& AInfo);
