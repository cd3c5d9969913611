#pragma once
// The page-number format dialog (TFormEditPageNumber, "选择页码格式"): the
// template of the page header or footer text, typed or taken from twelve
// examples, with a preview of the first page's text drawn at twice its size.

#include "Nvx4.HMI.Form.h"

class TQkLabeledEdit;

// The twelve examples in order; the eleventh names AProductWebAddress in
// parentheses when there is one.
QStringList PageNumberFormat_Examples(const QString& AProductWebAddress);

class TFormEditPageNumber : public TNvx4HMIForm {
public:
    TFormEditPageNumber();
    void SetHMIFromInfo(const TrecFormInfo_EditPageNumber& AInfo);
    // Value := what the edit holds; the rest as it came.
    void GetInfoFromHMI(TrecFormInfo_EditPageNumber& AInfo) const;

private:
    void ExampleClicked();
    void Preview();

    TrecFormInfo_EditPageNumber FInfo;
    TQkLabeledEdit* ledPageNumberFormat;
    TQkRadioGroup* rdgExamples;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditPageNumber(TrecFormInfo_EditPageNumber& AInfo);
