/*
 * Turns a few simple choices into the ABC text of one title item, through five small dialogs: key
 * and meters, credits as two names, credits as free lines, tempo with expression, and the title.
 * Each dialog works on a plain record: SetHMIFromInfo puts it into the controls, GetInfoFromHMI
 * reads the controls back, and the record's own ToABCText builds the text. The dialogs with a
 * preview run those last two steps on a temporary record at each change. Keys and meters travel as
 * indexes into two fixed lists that the records and the combo boxes share, and an index outside
 * its list means "not set". The Show functions take the caller's record, not the text.
 */
#include "frmNvx4EditTitleBlock_SimpleSetup.h"

#include "MyUtils.Format.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.TextScan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include <cmath>

namespace {

// A backslash and the letter n, two characters and not a real line break, so a text of several
// lines stays on one line.
const QString LineBreakEscape = QStringLiteral("\\n");

// An index outside the list gives an empty string, which ToABCText reads as "not set"; -1 from a
// combo box without a selection therefore needs no special case.
QString ListEntry(const QStringList& AList, int32_t AIndex)
{
    return AIndex >= 0 && AIndex < AList.size() ? AList[AIndex] : QString();
}

bool IsListIndex(const QStringList& AList, int32_t AIndex) { return AIndex >= 0 && AIndex < AList.size(); }

} // namespace

// The position in the list is what the records store as Key and ExtraKey, so reordering or
// inserting entries changes the meaning of indexes already held: 0 is "C", 3 is "D", 10 is "G".
// The list is built on the first call and lives to the end of the program, so references to it may
// be kept.
const QStringList& SimpleSetup_KeyList()
{
    static const QStringList list{
        QStringLiteral("C"),  QStringLiteral("#C"), QStringLiteral("bD"), QStringLiteral("D"),  QStringLiteral("#D"),
        QStringLiteral("bE"), QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("#F"), QStringLiteral("bG"),
        QStringLiteral("G"),  QStringLiteral("#G"), QStringLiteral("bA"), QStringLiteral("A"),  QStringLiteral("#A"),
        QStringLiteral("bB"), QStringLiteral("B"),
    };
    return list;
}

// Stored by position like the keys. SetHMIFromInfo relies on index 5 being "4/4", so that number
// must follow any change of the order.
const QStringList& SimpleSetup_MeterList()
{
    static const QStringList list{
        QStringLiteral("1/2"), QStringLiteral("2/2"), QStringLiteral("1/4"), QStringLiteral("2/4"),
        QStringLiteral("3/4"), QStringLiteral("4/4"), QStringLiteral("5/4"), QStringLiteral("6/4"),
        QStringLiteral("7/4"), QStringLiteral("3/8"), QStringLiteral("5/8"), QStringLiteral("6/8"),
        QStringLiteral("7/8"), QStringLiteral("9/8"), QStringLiteral("12/8"),
    };
    return list;
}

// ===========================================================================
// The records' texts

void TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters::ToABCText(QString& AText) const
{
    // Cleared before anything else, because the early return below must leave an empty text and
    // not the caller's old one.
    AText.clear();
    const QString k = ListEntry(SimpleSetup_KeyList(), Key);
    const QString e = ListEntry(SimpleSetup_KeyList(), ExtraKey);
    const QString m = ListEntry(SimpleSetup_MeterList(), Meter);
    QStringList meters{m};
    // An extra meter outside the list is skipped, so ExtraMeter2 alone simply comes second.
    // Repeated meters are kept as chosen.
    for (int32_t extra : {ExtraMeter1, ExtraMeter2})
        if (IsListIndex(SimpleSetup_MeterList(), extra))
            meters << SimpleSetup_MeterList()[extra];
    // The main key and the main meter are both required; without either the text stays empty,
    // whatever the extras hold. This check also covers the list above, which would otherwise begin
    // with an empty meter.
    if (k.isEmpty() || m.isEmpty())
        return;
    if (e.isEmpty()) {
        // Without an extra key the key and meters share one pair of braces: Key 3, Meter 4 and
        // ExtraMeter1 3 give "{1=D,3/4,2/4}".
        AText = Format("{1=%s,%s}", k, meters.join(u','));
        return;
    }
    // With an extra key the meters move into braces of their own. Key 0, ExtraKey 10 and Meter 5
    // give "{1=C} ( {G} )  {4/4}" with brackets and "{1=C} 或 {G}  {4/4}" without.
    const QString keyPart = bUseKuoHaoForExtraKey ? Format("{1=%s} ( {%s} )", k, e) : Format("{1=%s} 或 {%s}", k, e);
    AText = Format("%s  {%s}", keyPart, meters.join(u','));
}

void TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy::ToABCText(QString& AText) const
{
    // Both names are needed: if either is blank the whole text is empty, not half a pair. "张三" and
    // "店小二" give "{张三,店小二}"; the names go in as typed, without trimming.
    AText = ABC_IsBlankText(sWordsBy) || ABC_IsBlankText(sMusicBy) ? QString() : Format("{%s,%s}", sWordsBy, sMusicBy);
}

void TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2::ToABCText(QString& AText) const
{
    // The lines "A" and "B" become A\nB with the escape written out, and the braces around the
    // whole mark right alignment. An empty list with bRightAlign set would give "{}";
    // GetInfoFromHMI avoids taking over the tick when the memo is empty.
    AText = sText.join(LineBreakEscape);
    if (bRightAlign)
        AText = u'{' + AText + u'}';
}

void TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression::ToABCText(QString& AText) const
{
    // The order must match the entries of cbbBeatUnit: 4th, 8th, 4thdot, 2th. Any other index,
    // such as -1 for no selection, falls back to "J=".
    static const char* const Prefixes[] = {"J=", "J_=", "J.=", "J2="};
    const char* prefix = BeatUnit >= 0 && BeatUnit < 4 ? Prefixes[BeatUnit] : Prefixes[0];
    double tempo = 0;
    // A tempo that does not parse, or parses to infinity or NaN, is dropped and the expression
    // stands alone. One decimal is always written, so "110" with beat unit 0 gives "{J=110.0}".
    const QString tempoPart =
        StrToFloatC(sTempo, tempo) && std::isfinite(tempo) ? Format("{%s%.1f}", prefix, tempo) : QString();
    // The two spaces only separate two existing parts, so neither part alone gets a stray gap:
    // "{J=110.0}  欢快地", but just "欢快地" without a tempo.
    const QString gap = !tempoPart.isEmpty() && !sExpression.isEmpty() ? QStringLiteral("  ") : QString();
    AText = tempoPart + gap + sExpression;
}

void TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title::ToABCText(QString& AText) const
{
    // The braces ask for the scattered alignment. The title is not checked, so an empty one with
    // the box ticked gives "{}".
    AText = bScatterAlign ? u'{' + sTitle + u'}' : sTitle;
}

// ===========================================================================
// Key and meters

TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters::TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters"),
                   QStringLiteral("简易设定调号拍号"), 520, 250)
{
    const QStringList& keys = SimpleSetup_KeyList();
    const QStringList& meters = SimpleSetup_MeterList();
    AddLabel(QStringLiteral("lblKey"), QStringLiteral("调号："), QRect(16, 16, 90, 22));
    cbbKey = AddComboBox(QStringLiteral("cbbKey"), keys, QRect(110, 16, 80, 22));
    chkExtraKey = AddCheckBox(QStringLiteral("chkExtraKey"), QStringLiteral("附加调号："), QRect(16, 46, 90, 22));
    cbbExtraKey = AddComboBox(QStringLiteral("cbbExtraKey"), keys, QRect(110, 46, 80, 22));
    chkUseKuoHao =
        AddCheckBox(QStringLiteral("chkUseKuoHao"), QStringLiteral("附加调号使用括号"), QRect(110, 74, 150, 22));
    AddLabel(QStringLiteral("lblMeter"), QStringLiteral("拍号："), QRect(16, 110, 90, 22));
    cbbMeter = AddComboBox(QStringLiteral("cbbMeter"), meters, QRect(110, 110, 80, 22));
    chkExtraMeter1 =
        AddCheckBox(QStringLiteral("chkExtraMeter1"), QStringLiteral("附加拍号1："), QRect(16, 140, 90, 22));
    cbbExtraMeter1 = AddComboBox(QStringLiteral("cbbExtraMeter1"), meters, QRect(110, 140, 80, 22));
    chkExtraMeter2 =
        AddCheckBox(QStringLiteral("chkExtraMeter2"), QStringLiteral("附加拍号2："), QRect(16, 170, 90, 22));
    cbbExtraMeter2 = AddComboBox(QStringLiteral("cbbExtraMeter2"), meters, QRect(110, 170, 80, 22));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(270, 16, 238, 180));
    AddOKCancelRemove(QRect(352, 212, 75, 25), QRect(433, 212, 75, 25), nullptr);

    // Connected last, when all the controls and the preview exist, because UpdatePreview reads
    // every one of them.
    for (QComboBox* combo : {cbbKey, cbbExtraKey, cbbMeter, cbbExtraMeter1, cbbExtraMeter2})
        QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    for (QCheckBox* box : {chkExtraKey, chkUseKuoHao, chkExtraMeter1, chkExtraMeter2})
        QObject::connect(box, &QCheckBox::toggled, this, [this] {
            // Enabling comes along with the redraw, since a tick decides both whether its combo
            // box can be used and whether its value counts.
            UpdateEnabled();
            UpdatePreview();
        });
}

void TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters::SetHMIFromInfo(
    const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters& AInfo)
{
    const QStringList& keys = SimpleSetup_KeyList();
    const QStringList& meters = SimpleSetup_MeterList();
    // An invalid main key or meter leaves its combo box without a selection, and the preview text
    // is then empty until the user picks one.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbKey, IsListIndex(keys, AInfo.Key) ? AInfo.Key : -1);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbMeter, IsListIndex(meters, AInfo.Meter) ? AInfo.Meter : -1);
    // One optional entry: its check box, its combo box, the list its index refers to, the index
    // from the record, and the index to show while it is not set.
    struct TExtra {
        QCheckBox* Box;
        QComboBox* Combo;
        const QStringList& List;
        int32_t Index;
        int32_t Shown;
    };
    // The unset entries show "C" (0) and "4/4" (5), so ticking a box starts from a usable value.
    const TExtra extras[] = {{chkExtraKey, cbbExtraKey, keys, AInfo.ExtraKey, 0},
                             {chkExtraMeter1, cbbExtraMeter1, meters, AInfo.ExtraMeter1, 5},
                             {chkExtraMeter2, cbbExtraMeter2, meters, AInfo.ExtraMeter2, 5}};
    for (const TExtra& e : extras) {
        // The tick is derived from the index. ExtraMeter1 = -1 gives an unticked box with "4/4"
        // beside it, and GetInfoFromHMI still returns -1 for it.
        const bool bSet = IsListIndex(e.List, e.Index);
        TQkMyUtilsVCL::CheckBox_SetChecked(e.Box, bSet);
        TQkMyUtilsVCL::ComboBox_SetItemIndex(e.Combo, bSet ? e.Index : e.Shown);
    }
    TQkMyUtilsVCL::CheckBox_SetChecked(chkUseKuoHao, AInfo.bUseKuoHaoForExtraKey);
    // Called directly because toggled fires only when a state changes: a box that was already
    // unticked would otherwise leave its combo box enabled, as the constructor made it.
    UpdateEnabled();
    UpdatePreview();
}

void TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters::GetInfoFromHMI(
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters& AInfo) const
{
    // An unticked box gives -1, so the value merely shown in a disabled combo box does not reach
    // the record.
    const auto extra = [](const QCheckBox* ABox, const QComboBox* ACombo) {
        return ABox->isChecked() ? ACombo->currentIndex() : -1;
    };
    AInfo.Key = cbbKey->currentIndex();
    AInfo.ExtraKey = extra(chkExtraKey, cbbExtraKey);
    // Kept even when the extra key is off; ToABCText looks at it only when there is an extra key.
    AInfo.bUseKuoHaoForExtraKey = chkUseKuoHao->isChecked();
    AInfo.Meter = cbbMeter->currentIndex();
    AInfo.ExtraMeter1 = extra(chkExtraMeter1, cbbExtraMeter1);
    AInfo.ExtraMeter2 = extra(chkExtraMeter2, cbbExtraMeter2);
}

void TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters::UpdateEnabled()
{
    // The brackets choice depends on the extra key too, having nothing to enclose without one.
    // Disabling does not clear a tick or a selection, so both return when the box is ticked again.
    cbbExtraKey->setEnabled(chkExtraKey->isChecked());
    chkUseKuoHao->setEnabled(chkExtraKey->isChecked());
    cbbExtraMeter1->setEnabled(chkExtraMeter1->isChecked());
    cbbExtraMeter2->setEnabled(chkExtraMeter2->isChecked());
}

void TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters::UpdatePreview()
{
    // A fresh record read from the controls, so drawing the preview leaves the caller's record
    // alone and shows the text that ToABCText gives for the present choices.
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters info;
    GetInfoFromHMI(info);
    QString text;
    info.ToABCText(text);
    imgPreview->ShowTitleItem(tbitKeyAndMeters, text);
}

// ===========================================================================
// Lyricist and composer

TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy::TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy"),
                   QStringLiteral("简易设定词曲作者"), 520, 230)
{
    ledWordsBy = AddLabeledEdit(QStringLiteral("ledWordsBy"), QStringLiteral("词作者："), QRect(80, 20, 170, 22));
    ledMusicBy = AddLabeledEdit(QStringLiteral("ledMusicBy"), QStringLiteral("曲作者："), QRect(80, 52, 170, 22));
    AddLabel(QStringLiteral("lblNote"), QStringLiteral("注意：两行都要填写，否则无效！"), QRect(16, 88, 240, 20));
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(270, 16, 238, 160));
    // Setting the texts fires textChanged, so the sample needs no redraw of its own.
    AddButton(QStringLiteral("btnSample"), QStringLiteral("示范填写"), QRect(16, 192, 75, 25), [this] {
        ledWordsBy->setText(QStringLiteral("张三"));
        ledMusicBy->setText(QStringLiteral("店小二"));
    });
    AddOKCancelRemove(QRect(352, 192, 75, 25), QRect(433, 192, 75, 25), nullptr);
    // textChanged, unlike textEdited, also reports texts set by code, which the sample button
    // depends on.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(ledWordsBy), static_cast<QLineEdit*>(ledMusicBy)})
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
}

void TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy::SetHMIFromInfo(
    const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy& AInfo)
{
    TQkMyUtilsVCL::LabeledEdit_SetText(ledWordsBy, AInfo.sWordsBy);
    TQkMyUtilsVCL::LabeledEdit_SetText(ledMusicBy, AInfo.sMusicBy);
    // Needed when the record's texts equal what the edits already hold, as with two empty names in
    // a new form: textChanged stays silent then.
    UpdatePreview();
}

void TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy::GetInfoFromHMI(
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy& AInfo) const
{
    // Blank names are passed on as they are; ToABCText decides that they make the text empty.
    AInfo.sWordsBy = ledWordsBy->text();
    AInfo.sMusicBy = ledMusicBy->text();
}

void TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy::UpdatePreview()
{
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy info;
    GetInfoFromHMI(info);
    QString text;
    info.ToABCText(text);
    imgPreview->ShowTitleItem(tbitWordsByAndMusicBy, text);
}

// ===========================================================================
// Credits as free lines

TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2::TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2"),
                   QStringLiteral("简易设定词曲作者2(任意多行)"), 360, 250)
{
    // The memo needs the plain Enter key for its own new lines, hence this setting of the base
    // form.
    FbCtrlEnterIsOK = true;
    AddLabel(QStringLiteral("lblText"), QStringLiteral("词曲作者(可多行)："), QRect(16, 12, 200, 18));
    // The form is the parent and deletes the memo with itself. This dialog has no preview, so no
    // change signals are connected.
    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setGeometry(16, 32, 328, 140);
    chkRightAlign = AddCheckBox(QStringLiteral("chkRightAlign"), QStringLiteral("右对齐"), QRect(16, 180, 100, 22));
    AddButton(QStringLiteral("btnSample"), QStringLiteral("示范填写"), QRect(16, 212, 75, 25), [this] {
        // Real line breaks here, as the memo expects; they become the written escape only in
        // ToABCText.
        memText->setPlainText(QStringLiteral("作词：XXX、XX\n作曲：XX\n译配：XXX"));
    });
    AddOKCancelRemove(QRect(188, 212, 75, 25), QRect(269, 212, 75, 25), nullptr);
}

void TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2::SetHMIFromInfo(
    const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2& AInfo)
{
    // The reverse of the split in GetInfoFromHMI, so the lines come back unchanged when the dialog
    // is opened again.
    TQkMyUtilsVCL::Memo_SetText(memText, AInfo.sText.join(u'\n'));
    TQkMyUtilsVCL::CheckBox_SetChecked(chkRightAlign, AInfo.bRightAlign);
}

void TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2::GetInfoFromHMI(
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2& AInfo) const
{
    // Reset first, so that an empty memo returns a default record: splitting an empty text would
    // give one empty line instead of none, and the tick for right alignment would count without
    // any text.
    AInfo.SetToDefault();
    const QString text = memText->toPlainText();
    if (text.isEmpty())
        return;
    // Empty lines are kept, also one after a final line break: "A", an empty line and "B" give
    // three entries.
    AInfo.sText = text.split(u'\n');
    AInfo.bRightAlign = chkRightAlign->isChecked();
}

// ===========================================================================
// Tempo and expression

TNvx4FormEditTitleBlock_SimpleSetup_Expression::TNvx4FormEditTitleBlock_SimpleSetup_Expression()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_Expression"),
                   QStringLiteral("简易设定速度表情"), 520, 230)
{
    ledTempo = AddLabeledEdit(QStringLiteral("ledTempo"), QStringLiteral("速度："), QRect(70, 20, 80, 22));
    TQkUpDown* udTempo = AddUpDown(QStringLiteral("udTempo"), QRect(152, 20, 17, 22));
    AddLabel(QStringLiteral("lblBeatUnit"), QStringLiteral("拍："), QRect(16, 54, 50, 22));
    // The index of the entry is stored as BeatUnit and picks the prefix in ToABCText, so both
    // orders must change together.
    cbbBeatUnit = AddComboBox(QStringLiteral("cbbBeatUnit"),
                              {QStringLiteral("4th"), QStringLiteral("8th"), QStringLiteral("4thdot"),
                               QStringLiteral("2th")},
                              QRect(70, 54, 100, 22));
    AddLabel(QStringLiteral("lblExpression"), QStringLiteral("表情："), QRect(16, 88, 50, 22));
    cbbExpression = AddComboBox(QStringLiteral("cbbExpression"),
                                {QStringLiteral("欢快地"), QStringLiteral("激动地"), QStringLiteral("庄严地"),
                                 QStringLiteral("雄壮地"), QStringLiteral("中速"), QStringLiteral("慢速")},
                                QRect(70, 88, 180, 22));
    // The entries are only suggestions, any expression can be typed. NoInsert keeps Enter from
    // adding the typed text to the list.
    cbbExpression->setEditable(true);
    cbbExpression->setInsertPolicy(QComboBox::NoInsert);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(270, 16, 238, 160));
    AddButton(QStringLiteral("btnSample"), QStringLiteral("示范填写"), QRect(16, 192, 75, 25), [this] {
        ledTempo->setText(QStringLiteral("110"));
        cbbExpression->setCurrentIndex(0);
        cbbBeatUnit->setCurrentIndex(0);
    });
    AddOKCancelRemove(QRect(352, 192, 75, 25), QRect(433, 192, 75, 25), nullptr);

    udTempo->OnClick = [this](bool bUp) {
        TQkMyUtilsVCL::LabeledEdit_AdjustValue(ledTempo, 5, 0, !bUp, -9999.9f, 9999.9f);
        UpdatePreview();
    };
    QObject::connect(ledTempo, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    QObject::connect(cbbBeatUnit, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    // Follows the text and not the index, because typing a free expression changes the text
    // without selecting an entry.
    QObject::connect(cbbExpression, &QComboBox::currentTextChanged, this, [this] { UpdatePreview(); });
}

void TNvx4FormEditTitleBlock_SimpleSetup_Expression::SetHMIFromInfo(
    const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression& AInfo)
{
    // No control shows this flag, so the form holds it until GetInfoFromHMI writes it back;
    // otherwise the caller's value would be lost. Besides that it only chooses the window title.
    FbForTempoChange = AInfo.bForTempoChange;
    setWindowTitle(AInfo.bForTempoChange ? QStringLiteral("添加速度表情") : QStringLiteral("简易设定速度表情"));
    TQkMyUtilsVCL::LabeledEdit_SetText(ledTempo, AInfo.sTempo);
    // Not checked against the list here; ToABCText treats any index outside 0 to 3 as the first
    // beat unit.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbBeatUnit, AInfo.BeatUnit);
    TQkMyUtilsVCL::ComboBox_SetText(cbbExpression, AInfo.sExpression);
    UpdatePreview();
}

void TNvx4FormEditTitleBlock_SimpleSetup_Expression::GetInfoFromHMI(
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression& AInfo) const
{
    // The tempo stays text and is not validated here. Unreadable input is handed back as typed and
    // only drops out when ToABCText parses it.
    AInfo.sTempo = ledTempo->text();
    AInfo.BeatUnit = cbbBeatUnit->currentIndex();
    AInfo.sExpression = cbbExpression->currentText();
    AInfo.bForTempoChange = FbForTempoChange;
}

void TNvx4FormEditTitleBlock_SimpleSetup_Expression::UpdatePreview()
{
    // The tempo change flag comes along in this record, but ToABCText does not use it, so the
    // preview is the same in both uses of the dialog.
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression info;
    GetInfoFromHMI(info);
    QString text;
    info.ToABCText(text);
    imgPreview->ShowTitleItem(tbitExpression, text);
}

// ===========================================================================
// Title

TNvx4FormEditTitleBlock_SimpleSetup_Title::TNvx4FormEditTitleBlock_SimpleSetup_Title()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditTitleBlock_SimpleSetup_Title"), QStringLiteral("简易设定标题"), 330,
                   130)
{
    // No preview here either, so the controls are read only through GetInfoFromHMI and need no
    // signals.
    ledTitle = AddLabeledEdit(QStringLiteral("ledTitle"), QStringLiteral("标题："), QRect(60, 20, 250, 22));
    chkScatterAlign = AddCheckBox(QStringLiteral("chkScatterAlign"), QStringLiteral("分散对齐"), QRect(60, 52, 120, 22));
    AddOKCancelRemove(QRect(154, 92, 75, 25), QRect(235, 92, 75, 25), nullptr);
}

void TNvx4FormEditTitleBlock_SimpleSetup_Title::SetHMIFromInfo(const TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title& AInfo)
{
    TQkMyUtilsVCL::LabeledEdit_SetText(ledTitle, AInfo.sTitle);
    TQkMyUtilsVCL::CheckBox_SetChecked(chkScatterAlign, AInfo.bScatterAlign);
}

void TNvx4FormEditTitleBlock_SimpleSetup_Title::GetInfoFromHMI(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title& AInfo) const
{
    // Taken as typed, without trimming or a check for an empty title.
    AInfo.sTitle = ledTitle->text();
    AInfo.bScatterAlign = chkScatterAlign->isChecked();
}

// ===========================================================================
// Show functions

bool ShowFormEditTitleBlock_SimpleSetup_KeyAndMeters(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_KeyAndMeters& AInfo)
{
    // The form class named here must be the one whose SetHMIFromInfo and GetInfoFromHMI take this
    // record type; the same pairing holds for the functions below.
    return HMI_ShowForm<TNvx4FormEditTitleBlock_SimpleSetup_KeyAndMeters>(AInfo);
}

bool ShowFormEditTitleBlock_SimpleSetup_WordsByAndMusicBy(
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy>(AInfo);
}

bool ShowFormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2(
    TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_WordsByAndMusicBy_2& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditTitleBlock_SimpleSetup_WordsByAndMusicBy_2>(AInfo);
}

bool ShowFormEditTitleBlock_SimpleSetup_Expression(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Expression& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditTitleBlock_SimpleSetup_Expression>(AInfo);
}

bool ShowFormEditTitleBlock_SimpleSetup_Title(TrecNvx4FormInfo_EditTitleBlock_SimpleSetup_Title& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditTitleBlock_SimpleSetup_Title>(AInfo);
}
