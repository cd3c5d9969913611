#pragma once
// The simple set-ups of the title block: five small dialogs that build the
// text of one title item from a few choices, so that a user need not know
// the codes: the key and meters, the lyricist and composer, the credits as
// free lines, the tempo and expression, and the title. Each has a record
// with its defaults and ToABCText; the title-block editor opens them from
// the records' defaults and puts ToABCText into the row on OK. Those with
// a preview draw the record's text as the title item on every change.

#include "Nvx4.HMI.Form.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QPlainTextEdit;

// The keys of the key lists: "C", "#C", "bD", ... "B" (17).
const QStringList& SimpleSetup_KeyList();
// The meters of the meter lists: "1/2", "2/2", "1/4", ... "12/8" (15).
const QStringList& SimpleSetup_MeterList();

// A key and up to two more meters; indexes into the lists, -1 for none.
struct TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters {
    int32_t Key = 0;
    int32_t ExtraKey = -1;
    bool bUseKuoHaoForExtraKey = false;
    int32_t Meter = 5;
    int32_t ExtraMeter1 = -1;
    int32_t ExtraMeter2 = -1;

    // C, 4/4, no extras.
    void SetToDefault() { *this = TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters(); }
    // "{1=C,4/4}" with the extra meters after the first; with an extra key
    // "{1=K} ( {E} )" (in brackets) or "{1=K} 或 {E}", two blanks and the
    // meters in braces. Empty without a key or a meter in the lists.
    void ToABCText(QString& AText) const;
};

struct TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy {
    QString sWordsBy;
    QString sMusicBy;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy(); }
    // "{lyricist,composer}"; empty unless both are filled in.
    void ToABCText(QString& AText) const;
};

// The credits as free lines.
struct TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2 {
    QStringList sText;
    bool bRightAlign = false;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2(); }
    // The lines joined by the line-break escape "\n", in braces when
    // right-aligned.
    void ToABCText(QString& AText) const;
};

struct TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression {
    QString sExpression;
    QString sTempo = QStringLiteral("120");
    // 0 quarter, 1 eighth, 2 dotted quarter, 3 half note.
    int32_t BeatUnit = 0;
    bool bForTempoChange = false;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression(); }
    // "{J=110.0}" (the beat unit's mark, one decimal) when the tempo is a
    // number, then two blanks when both parts are there, then the expression.
    void ToABCText(QString& AText) const;
};

struct TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title {
    QString sTitle;
    bool bScatterAlign = false;

    void SetToDefault() { *this = TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title(); }
    // The title, in braces (letter-spaced) with bScatterAlign.
    void ToABCText(QString& AText) const;
};

class TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters : public TNvx4HMIForm {
public:
    TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters& AInfo) const;

private:
    // Each extra list is enabled by its check box (the bracket box with the key's).
    void UpdateEnabled();
    void UpdatePreview();

    QComboBox* cbbKey;
    QCheckBox* chkExtraKey;
    QComboBox* cbbExtraKey;
    QCheckBox* chkUseKuoHao;
    QComboBox* cbbMeter;
    QCheckBox* chkExtraMeter1;
    QComboBox* cbbExtraMeter1;
    QCheckBox* chkExtraMeter2;
    QComboBox* cbbExtraMeter2;
    TQkPreviewImage* imgPreview;
};

class TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy : public TNvx4HMIForm {
public:
    TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy& AInfo) const;

private:
    void UpdatePreview();

    TQkLabeledEdit* ledWordsBy;
    TQkLabeledEdit* ledMusicBy;
    TQkPreviewImage* imgPreview;
};

// Plain Enter makes a new line of the memo; Ctrl+Enter is OK.
class TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2 : public TNvx4HMIForm {
public:
    TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2& AInfo);
    // One entry per memo line; nothing (and not right-aligned) for an empty memo.
    void GetInfoFromHMI(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2& AInfo) const;

private:
    QPlainTextEdit* memText;
    QCheckBox* chkRightAlign;
};

class TNvx4FormEditTitleBlock_SimpleSetup_Expression : public TNvx4HMIForm {
public:
    TNvx4FormEditTitleBlock_SimpleSetup_Expression();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression& AInfo) const;

private:
    void UpdatePreview();

    bool FbForTempoChange = false;
    TQkLabeledEdit* ledTempo;
    QComboBox* cbbBeatUnit;
    QComboBox* cbbExpression;
    TQkPreviewImage* imgPreview;
};

class TNvx4FormEditTitleBlock_SimpleSetup_Title : public TNvx4HMIForm {
public:
    TNvx4FormEditTitleBlock_SimpleSetup_Title();
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title& AInfo) const;

private:
    TQkLabeledEdit* ledTitle;
    QCheckBox* chkScatterAlign;
};

bool ShowFormEditTitleBlock_SimpleSetup_KeyAndMeters(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters& AInfo);
bool ShowFormEditTitleBlock_SimpleSetup_WordsByAndMusicBy(
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy& AInfo);
bool ShowFormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2(
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2& AInfo);
bool ShowFormEditTitleBlock_SimpleSetup_Expression(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression& AInfo);
bool ShowFormEditTitleBlock_SimpleSetup_Title(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title& AInfo);
