#pragma once
// The text-font dialog (TNvx4FormEditOptions_TextFonts, "设置文本字体"): the
// font of every text usage of the document (all but the music font), one
// row per usage on six tabs. A row shows the font as text, its size in the
// display unit (millimetres or points, an application option saved at once
// when switched), an up-down, a font-dialog button and a sample. The fonts
// are edited in the form's working copy and read back on OK.

#include "Nvx4.HMI.Form.h"

#include <array>
#include <vector>

class QLabel;
class QTabWidget;

// The usages of each tab, in row order, and the tabs' captions.
struct TrecNvx4TextFontsPage {
    const char16_t* Caption;
    std::vector<TNvx4FontUsage> Usages;
};
const std::vector<TrecNvx4TextFontsPage>& TextFonts_Pages();

class TNvx4FormEditTextFonts : public TNvx4HMIForm {
public:
    TNvx4FormEditTextFonts();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditTextFonts& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditTextFonts& AInfo) const;

private:
    struct TRow {
        QLabel* Name = nullptr;
        QLabel* Value = nullptr;
        TQkLabeledEdit* Size = nullptr;
        TQkPreviewImage* Preview = nullptr;
    };
    void AddRow(QWidget* APage, TNvx4FontUsage AUsage, int AIndex);
    bool UnitIsPoint() const;
    void UnitClicked();
    void RefreshRow(TNvx4FontUsage AUsage, bool bSizeEdit);
    void RefreshAllRows();
    void SizeEdited(TNvx4FontUsage AUsage);
    void StepSize(TNvx4FontUsage AUsage, bool bUp);
    void ChooseFont(TNvx4FontUsage AUsage);

    TrecNvx4FontInfos FFonts;
    std::array<TRow, FontUsageCount> FRows{};
    QTabWidget* pcFontPages;
    TQkRadioGroup* rdgFontSizeUnit;
};

bool ShowFormEditOptions_TextFonts(TrecNvx4FormInfo_EditTextFonts& AInfo);
