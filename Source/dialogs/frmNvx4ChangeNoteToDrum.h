#pragma once
// The gong-and-drum dialog (TNvx4FormChangeNoteToDrum): a string of drum
// characters ("X" a beat, "0" a rest), either inserted at the caret as
// quarter notes ("从光标处插入锣鼓经") or written over the selected notes,
// one character per note ("转换选区为锣鼓经", "/" skipping a note). The
// preview shows the inserted notes, or the selection's voice converted.

#include "Nvx4.HMI.Form.h"

class QLabel;

// The strings the dialog offers.
const QStringList& ChangeNoteToDrum_Samples();

class TNvx4FormChangeNoteToDrum : public TNvx4HMIForm {
public:
    TNvx4FormChangeNoteToDrum();
    void SetHMIFromInfo(const TrecNvx4FormInfo_ChangeNoteToDrum& AInfo);
    // The chosen string with every blank removed.
    void GetInfoFromHMI(TrecNvx4FormInfo_ChangeNoteToDrum& AInfo) const;
    void UpdatePreview();

private:
    TrecNvx4FormInfo_ChangeNoteToDrum FInfo;
    QLabel* lblDrumStr;
    QComboBox* cbbDrumStr;
    QPlainTextEdit* memTips;
    TQkPreviewImage* imgPreview;
};

bool ShowFormChangeNoteToDrum(TrecNvx4FormInfo_ChangeNoteToDrum& AInfo);
