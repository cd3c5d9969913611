#pragma once
// The bar-number dialog (TNvx4FormAddBarNumber, "批量添加小节序号"): which
// measures of the selected lines get a number (the start of every line, or
// every few measures), the number of the first line's first measure, and
// how the number is drawn: its height, scale, sides, frame and digits,
// previewed alone and over a sample line. "删除" asks for the old numbers
// to be removed only.

#include "Nvx4.HMI.Form.h"

#include <memory>

class QLabel;
class TNvx4SymbolAttachText;

// The bar number AValue in AStyle's frame and digits as the special text
// the score shows (black, not occupying).
std::unique_ptr<TNvx4SymbolAttachText> BarNumber_GetSymbol(int32_t AValue, const TrecNvx4BarNumberStyle& AStyle);

class TNvx4FormAddBarNumber : public TNvx4HMIForm {
public:
    // The modal result of "删除".
    static constexpr int ModalResult_Remove = 123;

    TNvx4FormAddBarNumber();
    void SetHMIFromInfo(const TrecNvx4FormInfo_AddBarNumber& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_AddBarNumber& AInfo) const;

private:
    void UpdatePreviews();

    QRadioButton* rbEveryLine;
    QRadioButton* rbEveryCount;
    QSpinBox* sedEveryCount;
    QSpinBox* sedStart;
    QLabel* lblPosY;
    QLabel* lblScaleXY;
    QCheckBox* cbOcupy;
    QComboBox* cbbFrameType;
    QSpinBox* sedDigitCount;
    TQkPreviewImage* imgPreview1;
    TQkPreviewImage* imgPreview2;
};

// true on OK with the controls read back, and on "删除" with the defaults
// but bEveryLine false and EveryCount 9999; false on Cancel.
bool ShowFormAddBarNumber(TrecNvx4FormInfo_AddBarNumber& AInfo);
