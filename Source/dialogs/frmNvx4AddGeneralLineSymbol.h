#pragma once
// The general line dialog (TNvx4FormAddGeneralLineSymbol, "添加通用线条符号"):
// the kind of line (lines, arrows, waves, voltas, a brace), its length in
// millimetres and rotation in degrees, and for the volta kinds their text,
// its place and the side the volta opens to; previewed as the special text
// it becomes.

#include "Nvx4.HMI.Form.h"

class QMenu;

class TNvx4FormAddGeneralLineSymbol : public TNvx4HMIForm {
public:
    TNvx4FormAddGeneralLineSymbol();
    void SetHMIFromInfo(const TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo);
    // From the defaults: the controls, 20.0 for a length and 0 for an
    // angle that is no number, "(无)" read as no text.
    void GetInfoFromHMI(TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo) const;

protected:
    // Both edits must hold numbers.
    bool Check(bool bShowMessage) override;

private:
    void TypeChanged();
    void UpdatePreview();

    QComboBox* cbbType;
    TQkLabeledEdit* edtLength;
    TQkLabeledEdit* edtAngle;
    QMenu* pmAngles;
    QGroupBox* gbFangZi;
    QComboBox* cbbText;
    QComboBox* cbbTextPos;
    QCheckBox* cbFangZiIsDown;
    TQkPreviewImage* imgPreview;
};

bool ShowFormAddGeneralLineSymbol(TrecNvx4FormInfo_AddGeneralLineSymbol& AInfo);
