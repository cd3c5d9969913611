#pragma once
// The title-block editor (TNvx4FormEditTitleBlock, "编辑标题框"): the seven
// texts of a song's title block (introduction, title, two subtitles, key
// and meters, credits, tempo and expression) with their line places and
// the sizes of their fonts, and a preview laid out exactly as the score
// lays out its title block. A click on the preview selects the item under
// it (framed in dotted red); the preview's arrows then move or size it.
//
// Size steps change the document's title fonts in the music font at once,
// so that the preview shows them; the show function tells the caller on OK
// that they were stepped and puts them back on Cancel. Positions and texts
// change only in the controls until OK. Row menus and F keys open the
// simple set-ups, the format builders and the auto-correct dialog for the
// structured rows; OK first offers the recognised forms of the key-and-
// meters and expression rows (hint 28) and closes whatever the answer.
//
// Keys: Enter OK, Esc Cancel; F1 the title's letter-spacing, F2/F3/F4 the
// simple set-ups and Shift+F2/F3/F4 the builders of the key, credits and
// expression rows, F6/F8 the auto-correct dialog on the key and expression
// rows, F9 and F11 align the subtitle and the credits with the key row's
// top or middle. An F key acts only without modifiers, a Shift+F key only
// with Shift alone, and both go on to the focused control.

#include "Nvx4.ABC.DetectText.h"
#include "Nvx4.Basic.Types.h"
#include "Nvx4.HMI.Form.h"

#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class TQkButtonedEdit;

class TNvx4FormEditTitleBlock : public TNvx4HMIForm {
public:
    static constexpr int RowCount = SectionTitleTextItemCount;

    // The form, AInitItem selected (-1: none).
    explicit TNvx4FormEditTitleBlock(int32_t AInitItem);
    ~TNvx4FormEditTitleBlock() override;

    // The recogniser of the key-and-meters (and, with bForExpression, the
    // expression) row; no form needed.
    static QString DetectABCText(const QString& ABCText, bool bForExpression)
    {
        return ::DetectABCText(ABCText, bForExpression);
    }
    // The font usage of a row (fuDefault outside the seven).
    static TNvx4FontUsage RowFontUsage(int32_t ARow);

    // In page-symbol mode the sizes cannot be stepped.
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditTitleBlock& AInfo, bool bForPageSymbol);
    // The texts cut to 300 characters, the places (0 for one that is no
    // number); the eighth place is carried through.
    void GetInfoFromHMI(TrecNvx4FormInfo_EditTitleBlock& AInfo) const;
    // Some font size was stepped.
    bool GetFontSizeAdjusted() const { return bFontSizeAdjusted; }
    // Offers the recognised key-and-meters and expression rows through
    // hint 28 and writes both into their rows on yes; true when neither
    // row needed a change.
    bool CheckAndCorrectABCText();
    // Lays the block out from the controls, fills it into the preview and
    // frames the selected item.
    void UpdatePreview();
    int32_t GetSelectedItem() const { return FSelectedItem; }
    // The pixel rectangle of each item in the preview (empty when not drawn).
    const std::array<TRect, RowCount>& GetItemBounds() const { return BoundsArray_Items_Scaled_Device; }

protected:
    // OK's check: the recognised rows are offered, and OK goes on.
    bool Check(bool bShowMessage) override;
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    // Focuses the selected row's text, or the title's.
    void showEvent(QShowEvent* AEvent) override;

private:
    void CreateRows(QGroupBox* AContent);
    void BuildRowMenus();
    void imgPreviewMouseDown(const QPoint& APt);
    void UpDownPreview_PosClick(bool bUp);
    void UpDownPreview_SizeClick(bool bUp);
    void StepPos(int32_t ARow, bool bUp);
    void StepSize(int32_t ARow, bool bUp);
    void RefreshSizeLabels();
    // A builder's or menu's text into the row (the preview follows).
    void SetRowText(int32_t ARow, const QString& AText);
    // A builder's text on OK; nothing when it was cancelled.
    void SetRowText(int32_t ARow, const std::optional<QString>& AText);

    // ---- What the keys, buttons and menus run ----
    void ToggleTitleScatterAlign();
    void SimpleSetup_Title();
    void SimpleSetup_KeyAndMeters();
    void SimpleSetup_WordsByAndMusicBy();
    void miSimpleSetup_WordsByAndMusicBy_2Click();
    void SimpleSetup_Expression();
    void Builder_KeyAndMeters();
    void Builder_WordsByAndMusicBy();
    void Builder_WordsByAndMusicBy_New();
    void Builder_Expression();
    void DetectRow(int32_t ARow, bool bForExpression);
    void Detect_KeyAndMeters() { DetectRow(tbitKeyAndMeters, false); }
    void Detect_Expression() { DetectRow(tbitExpression, true); }
    void AlignTops();
    void AlignMiddles();
    void FillSample();
    void ShowHelp();
    void ShowFontHint();

    std::array<QLabel*, RowCount> Array_Name{};
    std::array<TQkButtonedEdit*, RowCount> Array_Text{};
    std::array<QLabel*, RowCount> Array_Size_Label{};
    std::array<TQkUpDown*, RowCount> Array_Size_Updown{};
    std::array<QLabel*, RowCount> Array_Pos_Label{};
    std::array<TQkUpDown*, RowCount> Array_Pos_Updown{};
    bool bFontSizeAdjusted = false;
    std::array<TRect, RowCount> BoundsArray_Items_Scaled_Device{};
    int32_t FSelectedItem;
    // The block as it came, for what the form does not edit.
    TrecNvx4SectionTitleBuffer FValue;
    TQkPreviewImage* imgPreview;
    TQkUpDown* UpDownPreview_Pos;
    TQkUpDown* UpDownPreview_Size;
    QAction* miTitle_ScatterAlign = nullptr;
};

// The title-block editor on AInfo, AInitItem selected; on OK the record
// read back and bFontSizeAdjusted set when a size was stepped. On Cancel
// every stepped size is put back.
bool ShowFormEditTitleBlock(TrecNvx4FormInfo_EditTitleBlock& AInfo, bool& bFontSizeAdjusted, bool bForPageSymbol,
                            int32_t AInitItem);
