#pragma once
// The special-text catalogue ("设置特殊文字", TNvx4FormEditAttachText_GetABCText):
// thirteen pages of ready-made texts in the score notation (phrases, key
// and tempo marks, grace notes and chords, chord names, lines, framed
// texts, circled notes, figures, arcs, polylines and curves, play marks,
// beat-drawing marks and others). The user picks one, sees its code and
// its rendering, may edit the code, and takes it; the catalogue builds
// nothing into the score itself.

#include "Nvx4.ABC.SymbolAttachTextRecord.h"
#include "Nvx4.HMI.Form.h"

#include <span>

class QPlainTextEdit;
class QTabWidget;

// One entry of the catalogue: the text a page shows and the code it gives.
struct TrecNvx4CatalogueItem {
    const char16_t* Text;
    const char16_t* Code;
};

// One page: its tab caption, the names of its sheet and its list, its entries.
struct TrecNvx4CataloguePage {
    const char16_t* Title;
    const char* SheetName;
    const char* ListName;
    std::span<const TrecNvx4CatalogueItem> Items;
};

// The thirteen pages in tab order; the play-mark page is the one whose
// list is a drop-down.
std::span<const TrecNvx4CataloguePage> AttachTextCatalogue();
constexpr int32_t CataloguePage_Play = 10;
// An attached-text record of a code: fuAttachText1, no reserved sides.
TrecNvx4SymbolAttachText AttachTextCatalogue_ToRecord(const QString& ACode);

class TNvx4FormEditAttachText_GetABCText : public TNvx4HMIForm {
public:
    TNvx4FormEditAttachText_GetABCText();
    void SetHMIFromInfo(const TrecNvx4FormInfo_GetABCTextOfAttachText& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_GetABCTextOfAttachText& AInfo) const;

private:
    QWidget* AddCataloguePage(const TrecNvx4CataloguePage& APage);
    // The code of the current page's chosen item into the code box (empty
    // when none is chosen), without its change signal, and previewed.
    void LoadCode();
    int32_t CurrentItemIndex() const;
    void UpdatePreview();
    void EditLinesAndCurves();
    void BuildPlayMark();

    QTabWidget* PageControl;
    std::vector<TQkRadioGroup*> FGroups;  // null for the play page
    QComboBox* cbbComplexPlay = nullptr;
    QGroupBox* gbTip;
    TQkLabeledEdit* ledFinalText;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditAttachText_GetABCText(TrecNvx4FormInfo_GetABCTextOfAttachText& Info);
