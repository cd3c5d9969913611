#pragma once
// The text box editor (TNvx4FormEditMemo): a block of text placed freely on
// a page, with its font, width, alignment, line spacing, frame and colour.
// It shows the box alone and on a miniature of the page (with the corners
// of the layout area marked), and places it at the page's edges or centre
// by buttons.
//
// The text is shown as typed: its escapes decoded. It is stored with its
// blanks as "\s", its line breaks as "\n" and each typed backslash as the
// code escape "\x005c", so that a backslash a user types reads back as a
// backslash and never starts an escape of its own.

#include "Nvx4.HMI.Form.h"

#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QSpinBox;
class TNvx4SymbolMemo;

// The stored form of a typed text box text (not cut).
QString EditMemo_ToStored(const QString& ATypedText);
// The typed form of a stored text box text.
QString EditMemo_FromStored(const QString& AStoredText);

class TNvx4FormEditMemo : public TNvx4HMIForm {
public:
    TNvx4FormEditMemo();
    ~TNvx4FormEditMemo() override;
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditPageSymbol& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditPageSymbol& AInfo) const;
    // OK warns before an overlong text is cut, whether by the button or by Ctrl+Enter.
    void btnOKClick() override;

protected:
    bool Check(bool bShowMessage) override;

private:
    // The symbol of the controls placed on its page; nullptr for a blank text.
    std::unique_ptr<TNvx4SymbolMemo> CreateSymbol() const;
    void UpdatePreviews();
    void DrawPagePreview(TNvx4SymbolMemo* ASymbol);
    void AdjustPos(bool bHorz);
    void Step(TQkLabeledEdit* AEdit, bool bUp);

    QPlainTextEdit* memRealText;
    QSpinBox* sedPageIndex;
    TQkLabeledEdit* ledOffsetX;
    TQkLabeledEdit* ledOffsetY;
    TQkLabeledEdit* ledLayoutWidth;
    TQkLabeledEdit* ledLineSpacingCoef;
    QComboBox* cbbFontUsage;
    TQkRadioGroup* rdgAlign;
    QCheckBox* cbWithFrame;
    TQkColorBox* ColorBox;
    TQkRadioGroup* rdgAdjustPos_Horz;
    TQkRadioGroup* rdgAdjustPos_Vert;
    TQkPreviewImage* imgPreview_Text;
    TQkPreviewImage* imgPreview_Page;
};

bool ShowFormEditMemo(TrecNvx4FormInfo_EditPageSymbol& AInfo);
