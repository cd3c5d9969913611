#pragma once
// The standard-text editor (TNvx4FormEditText): a text that stands among
// the notes. The edit shows the text plainly (blanks and double quotes as
// themselves); it is stored with "\s" for a blank and "\x0022" for a
// double quote, other escapes ("\n" among them) unchanged. A menu of
// samples and insertions, keys for line breaks and a multi-line paste help
// to fill it; the preview shows the text where it starts on the page,
// between the page's margins, after the symbols to its left.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.HMI.Form.h"

#include <QString>

class QMenu;
class TQkButtonedEdit;

// The edit's plain form of a stored text and back.
QString EditText_FromStored(const QString& AStoredText);
QString EditText_ToStored(const QString& AEditText);

class TNvx4FormEditText : public TNvx4HMIForm {
public:
    TNvx4FormEditText();
    ~TNvx4FormEditText() override;
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditText& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditText& AInfo) const;

    // F1: "\n" inserted where the text would pass the layout right, each
    // line keeping at least one character, never inside an escape or a
    // brace group; a text that fits is left as it is.
    void InsertAutoLineBreaks();
    // F3: every "\n" removed.
    void RemoveAllLineBreaks();
    // F5: the clipboard's lines joined by "\n" replace the whole text.
    void PasteMultiLineText();
    // F8: the auto-correct dialog on the text; its new text on "接 受".
    void AutoCorrect();
    // Shift+F1 and "帮助".
    void ShowHelp();
    void UpdatePreview();

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    void BuildMenu();
    // The width of a stretch of the edit's text as a stored text in quotes; 0
    // when it cannot be measured.
    float MeasureText(const QString& AText) const;

    float FX_Left = 0;
    QString FABCText_Left;
    TGPPointF FFirstSymbolRefPt;
    TQkButtonedEdit* btnedText;
    QMenu* PopupMenu_Sample;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditText(TrecNvx4FormInfo_EditText& AInfo);
