#pragma once
// The format builders of the title block: dialogs that build the text of a
// structured title item by example. Three show a list of ready formats of
// the key and meters, the credits or the tempo and expression; picking one
// puts its model text into the "ABC代码：" edit for the user to change. The
// fourth composes the credits from up to four rows of names and roles
// ("标准格式") or from four free lines ("其他格式"). Each hands back the edit's
// text on OK; the title-block editor puts it into the row. OK checks
// nothing, and Enter (OK) and Esc (Cancel) go on to the focused control.
// Every text change redraws the preview as the title item.

#include "Nvx4.HMI.Form.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

class QCheckBox;
class QMenu;
class QRadioButton;

// The exchange record of every format builder: the text shown first and
// the text built.
struct TrecNvx4FormInfo_GetABCText {
    QString ABCText;

    void SetToDefault() { *this = TrecNvx4FormInfo_GetABCText(); }
};
using TrecNvx4FormInfo_GetABCTextOfKeyAndMeters = TrecNvx4FormInfo_GetABCText;
using TrecNvx4FormInfo_GetABCTextOfWordsByAndMusicBy = TrecNvx4FormInfo_GetABCText;
using TrecNvx4FormInfo_GetABCTextOfExpression = TrecNvx4FormInfo_GetABCText;
using TrecNvx4FormInfo_GetABCTextOfWordsByAndMusicBy_New = TrecNvx4FormInfo_GetABCText;

// One ready format: its caption in the list and its model text.
struct TrecNvx4TitleTextFormat {
    const char16_t* Caption;
    const char16_t* ABCText;
};

// The ready formats of the key and meters (12), the credits (15) and the
// tempo and expression (8).
std::span<const TrecNvx4TitleTextFormat> TitleTextFormats_KeyAndMeters();
std::span<const TrecNvx4TitleTextFormat> TitleTextFormats_WordsByAndMusicBy();
std::span<const TrecNvx4TitleTextFormat> TitleTextFormats_Expression();

// The four rows of the credits builder.
constexpr int WordsByRowCount = 4;
using TNvx4WordsByRows = std::array<QString, WordsByRowCount>;

// The credits of the standard format: each row with names and a role gives
// "{names}role" (full-width commas made ASCII, braces dropped); the rows
// filled one after another from row 1, when two or more, give
// "{row,row,...}" (the rows after a gap are left out). Row 1 alone gives
// "names  role" as typed, or "{row,{　}　}" when its names hold a comma;
// otherwise the text is empty.
QString WordsByAndMusicBy_BuildStandard(const TNvx4WordsByRows& APersons, const TNvx4WordsByRows& ARoles);
// The credits of the other format from the lines (braces dropped) by
// AAlign: 0 lines joined by the escape "\n", 1 the same in braces (right
// aligned), 2 letter-spaced "{{line,line,...}　,{}　}". Only lines 1 to 4,
// 1 to 3 or 1 and 2 filled count; otherwise line 1 alone ("{line 1}"
// right-aligned).
QString WordsByAndMusicBy_BuildOther(const TNvx4WordsByRows& ALines, int32_t AAlign);

// What the format builders share: the edit "ABC代码：" whose text they hand
// back, its preview as the title item, and Enter and Esc left to the
// controls after OK and Cancel.
class TNvx4FormEditTitleBlock_GetABCTextBase : public TNvx4HMIForm {
public:
    void GetInfoFromHMI(TrecNvx4FormInfo_GetABCText& AInfo) const;

protected:
    TNvx4FormEditTitleBlock_GetABCTextBase(const QString& AFormClass, const QString& ACaption, int AWidth,
                                           int AHeight, TNvx4SectionTitleItemType AItemType);
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    // The edit at AGeometry with its caption above it; its changes redraw the preview.
    void AddABCTextEdit(const QRect& AGeometry);
    void UpdatePreview();

    TNvx4SectionTitleItemType FItemType;
    TQkLabeledEdit* ledABCText = nullptr;
    TQkPreviewImage* imgPreview = nullptr;
};

// A dialog of a format list.
class TNvx4FormEditTitleBlock_GetABCText : public TNvx4FormEditTitleBlock_GetABCTextBase {
public:
    // AFormClass and ACaption name the dialog, AItemType the title item its
    // preview draws; with bF1InsertsSpace F1 puts "　" at the caret.
    TNvx4FormEditTitleBlock_GetABCText(const QString& AFormClass, const QString& ACaption,
                                       TNvx4SectionTitleItemType AItemType,
                                       std::span<const TrecNvx4TitleTextFormat> AFormats, bool bF1InsertsSpace);
    // The text is shown, then the selected format's model text replaces it.
    void SetHMIFromInfo(const TrecNvx4FormInfo_GetABCText& AInfo);

private:
    void ApplySelectedFormat();

    std::span<const TrecNvx4TitleTextFormat> FFormats;
    TQkRadioGroup* rdgFormat;
};

// The four-row credits builder.
class TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New : public TNvx4FormEditTitleBlock_GetABCTextBase {
public:
    TNvx5FormEditTitleBlock_WordsByAndMusicBy_GetABCText_New();
    // Shows the text until the first change of a row.
    void SetHMIFromInfo(const TrecNvx4FormInfo_GetABCText& AInfo);

private:
    void BuildMenus();
    void UpdateFormatEnabled();
    // The text of the chosen format into the edit, and the preview.
    void Rebuild();
    void CopyFromOther();
    void CopyFromStandard();
    TNvx4WordsByRows Persons() const;
    TNvx4WordsByRows Roles() const;
    TNvx4WordsByRows Lines() const;

    QRadioButton* rbStandard;
    QRadioButton* rbOther;
    QGroupBox* gbStandard;
    QGroupBox* gbOther;
    std::array<QLineEdit*, WordsByRowCount> edtPerson{};
    std::array<QComboBox*, WordsByRowCount> cbbRole{};
    std::array<QLineEdit*, WordsByRowCount> edtLine{};
    QComboBox* cbbAlign;
    QMenu* PopupMenu_SampleStandard;
    QMenu* PopupMenu_SampleOther;
};

bool ShowFormEditTitleBlock_KeyAndMeters_GetABCText(TrecNvx4FormInfo_GetABCTextOfKeyAndMeters& AInfo);
bool ShowFormEditTitleBlock_WordsByAndMusicBy_GetABCText(TrecNvx4FormInfo_GetABCTextOfWordsByAndMusicBy& AInfo);
bool ShowFormEditTitleBlock_Expression_GetABCText(TrecNvx4FormInfo_GetABCTextOfExpression& AInfo);
bool ShowFormEditTitleBlock_WordsByAndMusicBy_GetABCText_New(TrecNvx4FormInfo_GetABCTextOfWordsByAndMusicBy_New& AInfo);
