#pragma once
// The lyric verse editor (TNvx4FormEditLyricVerse, F8): one verse added,
// changed or removed. Besides the verse's prefix fields it offers clean-up
// tools for lyrics pasted from elsewhere (the LyricText_* operations, on
// keys F1 to F9 and in the "处理歌词" menu) and previews the verse under the
// real notes of the score from the chosen start, so that the user sees
// which syllable falls on which note before confirming.

#include "Nvx4.HMI.Form.h"

class QAction;
class QCheckBox;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class TNvx4SimpleBuffer;

// Blanks (up to U+0020 but CR and LF, U+00A0, U+0085) that only pad the
// lyric: leading ones, runs, and those after an ideograph or a line break,
// outside brace groups; with bAlsoIdeographicSpace every U+3000 first.
// Blanks between Latin words and inside braces stay.
QString LyricText_RemoveBlanks(const QString& AText, bool bAlsoIdeographicSpace);
// The bare lyric: "_", "[" and "]" deleted, "{", "}" and "/" made blanks,
// then the blanks removed (ideographic spaces too).
QString LyricText_RemoveAllControlChars(const QString& AText);
// The blanks removed (ideographic spaces too), then every "/" deleted, and
// where a letter stood before it a blank put in its place.
QString LyricText_RemoveSlashes(const QString& AText);
// Each non-empty line that ends without a sentence mark gets "," (bAscii)
// or "，".
QString LyricText_AddLinePunctuation(const QString& AText, bool bAscii);

class TNvx4FormEditLyricVerse : public TNvx4HMIForm {
public:
    // AModel (borrowed, may be null) is the score the preview draws under;
    // ATextRange the part of the lyric text selected when the form shows.
    TNvx4FormEditLyricVerse(const TNvx4SimpleBuffer* AModel, const TQkRange& ATextRange);
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditLyricVerse& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditLyricVerse& AInfo) const;

    // The operations of the keys and the processing menu.
    void RemoveAllControlChars();
    void RemoveSlashes();
    void RemoveBlanks();
    // Wraps a non-empty selection in AOpen and AClose.
    void WrapSelection(const QString& AOpen, const QString& AClose);
    // The clipboard's text cleaned and punctuated, put back, and pasted over
    // everything (bAll) or the selection.
    void PasteCleaned(bool bAll);
    // The memo (bAll) or its selection without control characters onto the clipboard.
    void CopyWithoutControlChars(bool bAll);
    void ToggleRealFont();
    void ToggleZoom();
    void FillSample();
    void ShowHelp();

protected:
    bool Check(bool bShowMessage) override;
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void BuildProcessMenu();
    void BuildFontMenu();
    void SelectFontItem(TNvx4FontUsage AUsage);
    void LockChanged();
    void VerseNumberChanged();
    void StepVertLocation(bool bUp);
    void SetMemoText(const QString& AText);
    void ApplyMemoFont();
    void UpdatePreview();
    void OKClick();

    const TNvx4SimpleBuffer* FModel;
    TQkRange FTextRangeWithinVerseABCText;
    bool FbZoomInLyric = false;
    bool FbRealFont = false;
    // Filling the controls redraws the preview once at its end.
    bool FbFilling = false;

    QSpinBox* sedVerseNumber;
    QSpinBox* sedVerseCount;
    QCheckBox* cbShowVerseNumber;
    QCheckBox* cbLockVertLocation;
    TQkLabeledEdit* ledVertLocation;
    TQkUpDown* udVertLocation;
    QGroupBox* gbStartLocation;
    QSpinBox* sedBarlinePos;
    QSpinBox* sedNotePos;
    QCheckBox* cbOcupy;
    QCheckBox* cbAutoRightLocate;
    QPlainTextEdit* memLyrics;
    QMenu* PopupMenu_Process;
    QMenu* PopupMenu_Font;
    QAction* miZoom;
    std::array<QAction*, 3> FFontItems{};
    TQkColorBox* ColorBox;
    TQkPreviewImage* imgPreview;
};

bool ShowFormEditLyricVerse(TrecNvx4FormInfo_EditLyricVerse& AInfo, const TQkRange& ATextRange,
                            const TNvx4SimpleBuffer* AModel);
