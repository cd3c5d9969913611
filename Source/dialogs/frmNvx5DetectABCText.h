#pragma once
// The auto-correct dialog (TNvx5FormDetectABCText, "自动更正"): the old text
// in an editable list of samples, the text the recogniser makes of it
// (DetectABCText) and a preview of each as a special text. The recogniser
// runs once before the dialog shows, and again on "自动更正(F1)" or F1;
// "接 受" answers true with both texts read back, "不 接 受" false. The
// title-block editor opens it on its key-and-meters and expression rows,
// the text editors on their texts.

#include "Nvx4.ABC.DetectText.h"
#include "Nvx4.HMI.Form.h"

#include <memory>

class QLabel;
class TQkButtonedEdit;
class TNvx4SymbolAttachText;

// A preview symbol of the old (bOld) or new text: a special text in the
// usage fuAttachText1 occupying no side, updated; nullptr when it cannot
// be built.
std::unique_ptr<TNvx4SymbolAttachText> DetectABCText_GetSymbol(const TrecNvx5FormInfo_DetectABCText& AInfo,
                                                               bool bOld);

class TNvx5FormDetectABCText : public TNvx4HMIForm {
public:
    TNvx5FormDetectABCText();
    void SetHMIFromInfo(const TrecNvx5FormInfo_DetectABCText& AInfo);
    void GetInfoFromHMI(TrecNvx5FormInfo_DetectABCText& AInfo) const;
    // The recogniser on the old text: the new text, whether it changed
    // ("更正之后" / "没有变化") and the new preview.
    void AutoCorrect();

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    void UpdatePreview(bool bOld);

    bool FbForExpression = false;
    QComboBox* cbbOldText;
    TQkLabeledEdit* ledNewText;
    QLabel* lblDetectResult;
    TQkPreviewImage* imgPreviewOld;
    TQkPreviewImage* imgPreviewNew;
};

bool ShowFormDetectABCText(TrecNvx5FormInfo_DetectABCText& AInfo);
// The auto-correct dialog on the text of an edit; on OK the edit takes the
// corrected text (its change events detached) and true is answered.
bool ShowFormDetectABCText_ForEdit(TQkButtonedEdit* AEdit);
