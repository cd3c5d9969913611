/*
 * Builds a tabbed dialog whose fields are turned into one {cpo:...} play-mark text for ABC code.
 * The constructor lays out a page per kind of mark, and the 更新 and 确定 buttons on those pages both
 * run Build for their own target. Build lets BuildText format the fields, then stores the result
 * in FInfo.ABCText and shows it in the current page's code box; 确定 also closes the dialog when
 * that succeeds. The tables at the top are shared by the page builders and the formatters, which
 * link a list position to its code by index, so their order matters.
 */
#include "frmGetComplexPlaySymbolABCText.h"

#include "MidiGloable.h"
#include "MyUtils.Format.h"
#include "MyUtils.Melody.h"
#include "MyUtils.VCL.h"
#include "Nvx4.ABC.ComplexPlay.h"
#include "Nvx4.HMI.Common.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>

namespace {

// The voice-part choices and the channel suffix each writes after the item letter.
const struct {
    const char16_t* Name;
    // Digits are a channel number, not the list position: 双音色 is item 6 but writes 11. The empty
    // suffix of the first entry leaves the item letter bare, which stands for all parts.
    const char16_t* Suffix;
} PartChoices[] = {
    {u"所有声部", u""}, {u"第1声部", u"1"}, {u"第2声部", u"2"}, {u"第3声部", u"3"},
    {u"第4声部", u"4"}, {u"过门", u"9"},    {u"双音色", u"11"}, {u"打击乐", u"10"},
};

// Keeps the order of PartChoices, because PartSuffix later reads the combo box index straight back
// into that table. Sorting or filtering the names here would attach the wrong channels.
QStringList PartNames()
{
    QStringList names;
    for (const auto& part : PartChoices)
        names << QString::fromUtf16(part.Name);
    return names;
}

// Maps the selected position to its suffix. Item 5 (过门) gives "9", so a transposition of 2 is
// written as K9=2. A box with no selection has index -1 and yields an empty string, the same as
// choosing all parts.
QString PartSuffix(const QComboBox* ABox)
{
    const int item = ABox->currentIndex();
    return item >= 0 && item < static_cast<int>(std::size(PartChoices)) ? QString::fromUtf16(PartChoices[item].Suffix)
                                                                        : QString();
}

// The volume entries in channel order: name, caption, channel.
const struct {
    const char* Name;
    const char16_t* Caption;
    // Used both in the field's note and as the number after Y in VolumeText. Items are written in
    // table order, so this order is also the order of the generated text.
    int32_t Channel;
} VolumeEntries[] = {
    {"ledVolumePart1", u"第1声部：", 1}, {"ledVolumePart2", u"第2声部：", 2},
    {"ledVolumePart3", u"第3声部：", 3}, {"ledVolumePart4", u"第4声部：", 4},
    {"ledVolumePartAccomp", u"过门：", 9}, {"ledVolumePartDrum", u"打击乐：", 10},
    {"ledVolumePartDualVoice", u"双音色：", 11},
};

// The program rows: check box, program list, caption, channel.
const struct {
    const char* CheckName;
    const char* ListName;
    const char16_t* Caption;
    // Index into the 17-element array in VoiceText, so it must lie between 1 and 16. Two rows with
    // the same channel would overwrite each other there. The rows follow the screen layout, and
    // VoiceText puts them into channel order.
    int32_t Channel;
} VoiceRows[] = {
    {"cbVoiceMelody", "cbbVoiceMelody", u"主旋律：", 1},
    {"cbVoiceAccomp", "cbbVoiceAccomp", u"过门：", 9},
    {"cbVoiceDualVoice", "cbbVoiceDualVoice", u"双音色：", 11},
    {"cbVoicePart2", "cbbVoicePart2", u"第2声部：", 2},
    {"cbVoicePart3", "cbbVoicePart3", u"第3声部：", 3},
    {"cbVoicePart4", "cbbVoicePart4", u"第4声部：", 4},
};

// The effects of the melody row and their suffixes.
const struct {
    const char16_t* Name;
    // The leading comma is part of the suffix because VoiceText appends it directly after the
    // joined V items. It is used only when the melody row is checked, so an item always precedes
    // it.
    const char16_t* Suffix;
} OctaveEffects[] = {
    {u"效果-无", u",E=O0+D0"},       {u"效果-双音色", u",E=O0+D"},      {u"效果-高8度双音", u",E=OU+D0"},
    {u"效果-低8度双音", u",E=OD+D0"}, {u"效果-高8+双音色", u",E=OU+D"}, {u"效果-低8+双音色", u",E=OD+D"},
};

// The rhythm families: display name, keyword, count.
const struct {
    const char16_t* Name;
    const char* Keyword;
    // Serves two purposes: RhythmNames lists the numbers 1 to Count, and ComplexPlay_RhythmKeyword
    // rejects numbers above it. A changed count therefore takes effect in both directions at once.
    int Count;
} RhythmFamilies[] = {
    {u"节拍器", "Metronome", 8}, {u"爵士", "Jazz", 8}, {u"流行", "Popular", 48}, {u"加花", "FillIn", 15},
};

// Builds either the fill-in list or the list of all other families, selected by comparing the
// keyword with "FillIn". The entry 无 comes first and belongs to no family, so it later converts to
// an empty keyword. With the present counts the lists hold 16 and 65 entries (1 + 15 and 1 + 8 + 8
// + 48).
QStringList RhythmNames(bool bFillIn)
{
    QStringList names{QStringLiteral("无")};
    for (const auto& family : RhythmFamilies) {
        if ((QLatin1String(family.Keyword) == QLatin1String("FillIn")) != bFillIn)
            continue;
        for (int i = 1; i <= family.Count; ++i)
            names << QString::fromUtf16(family.Name) + QString::number(i);
    }
    return names;
}

// Reference text for the "..." button on the 其他 page. The lines are only joined and shown; no code
// reads the controller numbers back out of them.
const char16_t* const ControllerLines[] = {
    u"#0 Bank MSB", u"#1 颤音深度(粗调)", u"#2 呼吸(粗调)", u"#4 踏板(粗调)", u"#5 连滑音速度(粗调)",
    u"#6 高位数据输入", u"#7 主音量(粗调)", u"#8 平衡(粗调)", u"#10 声像调整(粗调)", u"#11 表情(粗调)",
    u"#32 Bank LSB", u"#33 颤音速度(微调)", u"#34 呼吸(微调)", u"#36 踏板(微调)", u"#37 连滑音速度(微调)",
    u"#38 低位数据输入", u"#39 主音量(微调)", u"#40 平衡控制(微调)", u"#42 声像调整(微调)", u"#43 表情(微调)",
    u"#44 效果FX控制1(微调)", u"#45 效果FX控制2(微调)", u"#64 延音踏板(On/Off)", u"#65 滑音踏板(On/Off)",
    u"#66 持续音踏板(On/Off)", u"#67 弱音踏板(On/Off)", u"#68 连滑音踏板(On/Off)", u"#69 保持音踏板2(On/Off)",
    u"#70 变调", u"#71 音色", u"#72 下降时间", u"#73 上升时间", u"#74 亮音", u"#84 连滑音控制", u"#91 混响深度",
    u"#92 (Tremolo Level)", u"#93 合唱深度", u"#95 移调器深度", u"#96 数据累增", u"#97 数据递减",
    u"#98 NRPN LSB", u"#99 NRPN MSB", u"#100 RPN LSB", u"#101 RPN MSB", u"#120 关闭所有声音",
    u"#121 关闭所有控制器", u"#122 本地键盘开关", u"#123 关闭所有音符", u"#124 Omni模式关闭",
    u"#125 Omni模式开启", u"#126 单音模式", u"#127 复音模式",
};

const char16_t* const HelpLines[] = {
    u"(1) 这里的声部仅仅列出了4个。其实可以支持到13个声部。类推即可。", u"",
    u"(2) 更新ABC代码之后，还可以继续自行修改，最后按“确定”按钮。", u"",
    u"(3) 除了变速符号可以添加关联到小节线，其他符号都只能添加关联到音符，否则将会失", u"效。", u"",
    u"(4) 初始节奏，必须添加到(关联到)第一个音符上面！", u"",
    u"(5) 必须给第一个音符添加了初始节奏之后，后续的中间节奏和加花节奏才能起作用！", u"",
    u"(6) 更加详细的播放记号的说明，详见Ctrl+T对话框当中。",
};

int32_t IntegerOf(const TQkLabeledEdit* AEdit, int32_t ADefault)
{
    return TQkMyUtilsVCL::LabeledEdit_GetValue_Integer(AEdit, ADefault);
}

float NumberOf(const TQkLabeledEdit* AEdit, float ADefault)
{
    return TQkMyUtilsVCL::LabeledEdit_GetValue_Single(AEdit, ADefault);
}

} // namespace

// Slows the last half beat of a note so that it lasts ADeltaDuration beats longer, then returns to
// ATempo. With ATempo 120, a note of 2 beats and 1.5 extra, the delay is 1.5 and the slow tempo is
// 120 / (1.5 / 0.5 + 1) = 30: half a beat at 30 takes as long as 2 beats at 120. ADeltaDuration
// must stay above -0.5, where the divisor reaches zero.
TrecComplexTempo ComplexTempo_FromFermata(float ATempo, float AOldDuration, float ADeltaDuration)
{
    TrecComplexTempo tempo;
    // A note shorter than half a beat would give a negative delay, so the slow section then starts
    // at once.
    tempo.TimeDelay = std::max(AOldDuration - 0.5f, 0.0f);
    tempo.TimeContinue = 0.5f;
    tempo.TempoStart = tempo.TempoEnd = ATempo / (ADeltaDuration / 0.5f + 1);
    tempo.TempoFinal = ATempo;
    return tempo;
}

// Reverses RhythmNames: 爵士3 becomes Jazz3. The text after the family name must be a number within
// that family's count, so 爵士9, a bare 爵士 and 无 all return an empty string. Callers treat the empty
// string as "no rhythm".
QString ComplexPlay_RhythmKeyword(const QString& ADisplayName)
{
    for (const auto& family : RhythmFamilies) {
        const QString name = QString::fromUtf16(family.Name);
        if (!ADisplayName.startsWith(name))
            continue;
        bool bNumber = false;
        const int number = ADisplayName.mid(name.size()).toInt(&bNumber);
        if (bNumber && number >= 1 && number <= family.Count)
            return QLatin1String(family.Keyword) + QString::number(number);
    }
    return {};
}

// ===========================================================================
// TFormGetComplexPlaySymbolABCText

TFormGetComplexPlaySymbolABCText::TFormGetComplexPlaySymbolABCText()
    : TNvx4HMIForm(QStringLiteral("TFormGetComplexPlaySymbolABCText"), QStringLiteral("添加播放记号"), 640, 460)
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(8, 8, 624, 444);
    // Tabs must be added in the order of the TPage values. AddPage stores each code box under its
    // TPage value, while Build looks it up by the current tab index; a swapped pair would send the
    // text to another page's box.
    BuildTempoPage(AddPage(cpTempo, QStringLiteral("速度")));
    BuildTransposePage(AddPage(cpTranspose, QStringLiteral("移调")));
    BuildVolumePage(AddPage(cpVolume, QStringLiteral("音量")));
    BuildVoicePage(AddPage(cpVoice, QStringLiteral("音色")));
    BuildEffectPage(AddPage(cpEffect, QStringLiteral("音效")));
    BuildRhythmPage(AddPage(cpRhythm, QStringLiteral("节奏")));
    BuildOthersPage(AddPage(cpOthers, QStringLiteral("其他")));
    BuildHelpPage(AddPage(cpHelp, QStringLiteral("帮助")));
    PageControl->setCurrentIndex(0);
}

QWidget* TFormGetComplexPlaySymbolABCText::AddPage(TPage APage, const QString& ACaption)
{
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("tsPage%1").arg(APage));
    PageControl->addTab(page, ACaption);
    // The help page produces no mark, so it gets no code box and its note can use the space down
    // to the bottom.
    if (APage != cpHelp) {
        FCodeBoxes[APage] = AddLabeledEdit(QStringLiteral("ledABCText%1").arg(APage), QStringLiteral("ABC代码："),
                                           QRect(80, 380, 520, 24), page);
        FCodeBoxes[APage]->setReadOnly(true);
    }
    return page;
}

// ATarget is captured by value and also forms part of the button names, which keeps them distinct
// on pages that carry several pairs, such as the three on the rhythm page.
void TFormGetComplexPlaySymbolABCText::AddBuildButtons(QWidget* APage, TTarget ATarget, int y)
{
    AddButton(QStringLiteral("btnUpdate%1").arg(ATarget), QStringLiteral("更新"), QRect(440, y, 75, 25),
              [this, ATarget] { Build(ATarget); }, APage);
    AddButton(QStringLiteral("btnOK%1").arg(ATarget), QStringLiteral("确定"), QRect(525, y, 75, 25),
              [this, ATarget] {
                  // A failed Build keeps the dialog open, so the user can correct the fields; this
                  // happens when no voice row is checked.
                  if (Build(ATarget))
                      done(mrOk);
              },
              APage);
}

TQkLabeledEdit* TFormGetComplexPlaySymbolABCText::AddNumberEdit(QWidget* APage, const char* AName,
                                                                const QString& ACaption, const QString& AText, int ARow,
                                                                const QString& ANote)
{
    // Rows are 32 pixels apart with row 0 at y = 40. Row -1 is valid and lands at y = 8, which the
    // volume page uses to fit one more field at the top.
    TQkLabeledEdit* edit = AddLabeledEdit(QString::fromLatin1(AName), ACaption, QRect(130, 40 + ARow * 32, 80, 24), APage);
    edit->setText(AText);
    if (!ANote.isEmpty())
        AddLabel(QStringLiteral("lbl") + QString::fromLatin1(AName), ANote, QRect(220, 40 + ARow * 32, 380, 24), APage);
    return edit;
}

void TFormGetComplexPlaySymbolABCText::BuildTempoPage(QWidget* APage)
{
    // The frame and the fields are siblings on the page rather than parent and child, so stacking
    // order decides which is on top. Lowering the frame puts it behind the controls that lie
    // inside its rectangle.
    AddGroupBox(QStringLiteral("gbTempo"), QStringLiteral("渐快渐慢"), QRect(8, 8, 600, 200), APage)->lower();
    ledTempoDelayTime = AddNumberEdit(APage, "ledTempoDelayTime", QStringLiteral("延迟时间："), QStringLiteral("0.0"), 0,
                                      QStringLiteral("单位是拍(4th). 通常是0"));
    ledTempoStartBPM = AddNumberEdit(APage, "ledTempoStartBPM", QStringLiteral("初始速度："), QStringLiteral("120.0"), 1,
                                     QStringLiteral("单位是每分钟多少拍(4th)，BPM"));
    ledTempoContinueTime = AddNumberEdit(APage, "ledTempoContinueTime", QStringLiteral("持续时间："),
                                         QStringLiteral("4.0"), 2, QStringLiteral("单位是拍(4th). 不能是0"));
    ledTempoEndBPM = AddNumberEdit(APage, "ledTempoEndBPM", QStringLiteral("终止速度："), QStringLiteral("60.0"), 3,
                                   QStringLiteral("单位是每分钟多少拍(4th)，BPM"));
    ledTempoOldBPM = AddNumberEdit(APage, "ledTempoOldBPM", QStringLiteral("恢复速度："), QStringLiteral("0"), 4,
                                   QStringLiteral("单位是每分钟多少拍(4th)，BPM. 通常是0（代表无效）"));
    QPushButton* fermata = AddButton(QStringLiteral("btnSimulateFermata"), QStringLiteral("模拟任意延长记号…"),
                                     QRect(16, 220, 160, 25), [this] { SimulateFermata(); }, APage);
    // The fermata dialog is not built yet: its button waits.
    fermata->setEnabled(false);
    AddBuildButtons(APage, ctTempo, 340);
}

void TFormGetComplexPlaySymbolABCText::BuildTransposePage(QWidget* APage)
{
    AddLabel(QStringLiteral("lblTransposePart"), QStringLiteral("声部："), QRect(16, 8, 100, 24), APage);
    cbbTransposePart = AddComboBox(QStringLiteral("cbbTransposePart"), PartNames(), QRect(130, 8, 120, 24), APage);
    ledTransposeValue = AddNumberEdit(APage, "ledTransposeValue", QStringLiteral("数值："), QStringLiteral("0"), 0,
                                      QStringLiteral("范围从-24到24（超范围代表无效）"));
    AddBuildButtons(APage, ctTranspose, 340);
}

void TFormGetComplexPlaySymbolABCText::BuildVolumePage(QWidget* APage)
{
    // FVolumes and VolumeEntries run in parallel, so the table needs an entry for each array
    // element. Rows start at -1, placing the seven table entries from y = 8 to y = 200.
    for (size_t i = 0; i < FVolumes.size(); ++i)
        FVolumes[i] = AddNumberEdit(APage, VolumeEntries[i].Name, QString::fromUtf16(VolumeEntries[i].Caption),
                                    QStringLiteral("100"), static_cast<int>(i) - 1,
                                    Format("范围从0到127（-1代表无效）。通道%d", VolumeEntries[i].Channel));
    AddBuildButtons(APage, ctVolume, 340);
}

void TFormGetComplexPlaySymbolABCText::BuildVoicePage(QWidget* APage)
{
    QStringList programs;
    // Programs are added in order from 0 to 127, so a list index is the zero-based program number.
    // TestProgram and VoiceText both depend on this.
    for (int32_t program = 0; program < 128; ++program)
        programs << GetGMProgramName(program, true);
    // Row i of the checks, the program lists and VoiceRows belong together. Row 0 has to remain
    // the melody, because VoiceText looks at FVoiceChecks[0] to decide whether the octave effect
    // applies.
    for (size_t i = 0; i < FVoiceChecks.size(); ++i) {
        const int y = 8 + static_cast<int>(i) * 34;
        FVoiceChecks[i] = AddCheckBox(QString::fromLatin1(VoiceRows[i].CheckName),
                                      QString::fromUtf16(VoiceRows[i].Caption), QRect(16, y, 100, 24), APage);
        FVoicePrograms[i] = AddComboBox(QString::fromLatin1(VoiceRows[i].ListName), programs, QRect(120, y, 220, 24), APage);
        // No click handler is given, since the test note has to sound for as long as the button is
        // held; that needs the separate pressed and released signals connected below.
        QPushButton* test = AddButton(QStringLiteral("btnTest%1").arg(i), QStringLiteral("测试"), QRect(350, y, 60, 24),
                                      nullptr, APage);
        const int row = static_cast<int>(i);
        QObject::connect(test, &QPushButton::pressed, this, [this, row] { TestProgram(row, true); });
        QObject::connect(test, &QPushButton::released, this, [this, row] { TestProgram(row, false); });
    }
    QStringList effects;
    for (const auto& effect : OctaveEffects)
        effects << QString::fromUtf16(effect.Name);
    cbbOctave = AddComboBox(QStringLiteral("cbbOctave"), effects, QRect(120, 216, 220, 24), APage);
    AddLabel(QStringLiteral("lblVoiceRemark"), QStringLiteral("这里的“主旋律”，\r\n其实就是第1声部."),
             QRect(430, 8, 170, 40), APage);
    AddBuildButtons(APage, ctVoice, 340);
}

void TFormGetComplexPlaySymbolABCText::BuildEffectPage(QWidget* APage)
{
    AddGroupBox(QStringLiteral("gbEffect"), QStringLiteral("渐强渐弱"), QRect(8, 8, 600, 140), APage)->lower();
    ledEffectStartValue = AddNumberEdit(APage, "ledEffectStartValue", QStringLiteral("初始音量："), QStringLiteral("127"),
                                        0, QStringLiteral("范围0到127"));
    ledEffectEndValue = AddNumberEdit(APage, "ledEffectEndValue", QStringLiteral("终止音量："), QStringLiteral("30"), 1,
                                      QStringLiteral("范围0到127"));
    ledEffectContinueTime = AddNumberEdit(APage, "ledEffectContinueTime", QStringLiteral("持续时间："),
                                          QStringLiteral("4.0"), 2, QStringLiteral("单位是拍(4th)。不能是0"));
    AddBuildButtons(APage, ctEffect, 340);
}

void TFormGetComplexPlaySymbolABCText::BuildRhythmPage(QWidget* APage)
{
    const QStringList rhythms = RhythmNames(false);
    AddGroupBox(QStringLiteral("gbRhythmInit"), QStringLiteral("初始节奏"), QRect(8, 8, 600, 70), APage);
    cbbMetronomeInit = AddComboBox(QStringLiteral("cbbMetronomeInit"), rhythms, QRect(24, 30, 160, 24), APage);
    // The text must match an entry made by RhythmNames, that is a family name followed directly by
    // its number. Renaming a family in the table means changing this preset too.
    cbbMetronomeInit->setCurrentText(QStringLiteral("节拍器1"));
    AddLabel(QStringLiteral("lblRhythmInit"), QStringLiteral("注意：必须关联到第一个音符才有效！"), QRect(200, 30, 380, 24),
             APage);
    AddGroupBox(QStringLiteral("gbRhythmNew"), QStringLiteral("中间节奏"), QRect(8, 86, 600, 70), APage);
    cbbMetronomeNew = AddComboBox(QStringLiteral("cbbMetronomeNew"), rhythms, QRect(24, 108, 160, 24), APage);
    cbbMetronomeNew->setCurrentText(QStringLiteral("爵士1"));
    AddGroupBox(QStringLiteral("gbRhythmFillIn"), QStringLiteral("加花节奏"), QRect(8, 164, 600, 70), APage);
    cbbMetronomeFillIn = AddComboBox(QStringLiteral("cbbMetronomeFillIn"), RhythmNames(true), QRect(24, 186, 160, 24), APage);
    // Puts the lists in front of the group boxes, which here are not lowered as on the other
    // pages.
    for (QComboBox* box : {cbbMetronomeInit, cbbMetronomeNew, cbbMetronomeFillIn})
        box->raise();
    AddBuildButtons(APage, ctRhythmInit, 30);
    AddBuildButtons(APage, ctRhythmNew, 108);
    AddBuildButtons(APage, ctRhythmFillIn, 186);
}

void TFormGetComplexPlaySymbolABCText::BuildOthersPage(QWidget* APage)
{
    AddGroupBox(QStringLiteral("gbExpression"), QStringLiteral("表情"), QRect(8, 8, 600, 110), APage)->lower();
    cbbOtherExpressionPart = AddComboBox(QStringLiteral("cbbOtherExpressionPart"), PartNames(), QRect(130, 30, 120, 24), APage);
    ledOtherExpression = AddLabeledEdit(QStringLiteral("ledOtherExpression"), QStringLiteral("数值："), QRect(130, 62, 80, 24), APage);
    ledOtherExpression->setText(QStringLiteral("127"));
    AddLabel(QStringLiteral("lblOtherExpression"), QStringLiteral("范围：0到127."), QRect(220, 62, 200, 24), APage);
    AddGroupBox(QStringLiteral("gbController"), QStringLiteral("控制器"), QRect(8, 126, 600, 140), APage)->lower();
    cbbOtherControllerPart = AddComboBox(QStringLiteral("cbbOtherControllerPart"), PartNames(), QRect(130, 148, 120, 24), APage);
    // Preselects the first part, so the untouched controller fields (ID 1, value 64) produce
    // {cpo:PV={C1=1/64}}.
    cbbOtherControllerPart->setCurrentIndex(1);
    ledOtherControllerID = AddLabeledEdit(QStringLiteral("ledOtherControllerID"), QStringLiteral("ID："), QRect(130, 180, 80, 24), APage);
    ledOtherControllerID->setText(QStringLiteral("1"));
    // Only displays the list of controllers; the handler captures nothing and leaves the ID field
    // alone, so the number is typed by hand.
    AddButton(QStringLiteral("btnControllerList"), QStringLiteral("..."), QRect(216, 180, 30, 24),
              [] { GetDialogProvider().ShowMessage(HMI_LinesOf(ControllerLines).join(u'\n'), QString()); }, APage);
    ledOtherControllerValue =
        AddLabeledEdit(QStringLiteral("ledOtherControllerValue"), QStringLiteral("数值："), QRect(130, 212, 80, 24), APage);
    ledOtherControllerValue->setText(QStringLiteral("64"));
    AddLabel(QStringLiteral("lblOtherController"), QStringLiteral("范围：0到127."), QRect(220, 212, 200, 24), APage);
    AddBuildButtons(APage, ctExpression, 62);
    AddBuildButtons(APage, ctController, 212);
}

void TFormGetComplexPlaySymbolABCText::BuildHelpPage(QWidget* APage)
{
    AddNote(QStringLiteral("memHelp"), HMI_LinesOf(HelpLines), QRect(8, 8, 600, 400), APage);
}

// Return accepts the dialog with the text stored by the last successful Build; it does not run
// Build itself. Clearing Key marks the keystroke as used, and the base class handles the remaining
// keys.
void TFormGetComplexPlaySymbolABCText::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_RETURN) {
        Key = 0;
        done(mrOk);
        return;
    }
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

// FInfo.ABCText and the code box change only after BuildText succeeds, so a failed attempt keeps
// the earlier text. The box is chosen by the visible tab, which is the tab holding the button that
// was pressed.
bool TFormGetComplexPlaySymbolABCText::Build(TTarget ATarget)
{
    QString text;
    if (!BuildText(ATarget, text))
        return false;
    FInfo.ABCText = text;
    if (TQkLabeledEdit* box = FCodeBoxes[static_cast<size_t>(PageControl->currentIndex())])
        TQkMyUtilsVCL::LabeledEdit_SetText(box, text);
    return true;
}

// Formats the fields for one target without changing the form. Of the listed targets only ctVoice
// can return false. Transposition, expression and controller values are written as read, with no
// range check here.
bool TFormGetComplexPlaySymbolABCText::BuildText(TTarget ATarget, QString& AText) const
{
    switch (ATarget) {
    case ctTempo: AText = TempoText(); return true;
    case ctTranspose:
        AText = Format("{cpo:PV={K%s=%d}}", PartSuffix(cbbTransposePart), IntegerOf(ledTransposeValue, 0));
        return true;
    case ctVolume: AText = VolumeText(); return true;
    case ctVoice: return VoiceText(AText);
    case ctEffect: AText = EffectText(); return true;
    case ctRhythmInit:
    case ctRhythmNew:
    case ctRhythmFillIn: AText = RhythmText(ATarget); return true;
    case ctExpression:
        AText = Format("{cpo:PV={B%s=%d}}", PartSuffix(cbbOtherExpressionPart), IntegerOf(ledOtherExpression, 127));
        return true;
    case ctController:
        AText = Format("{cpo:PV={C%s=%d/%d}}", PartSuffix(cbbOtherControllerPart), IntegerOf(ledOtherControllerID, 1),
                       IntegerOf(ledOtherControllerValue, 0));
        return true;
    }
    return false;
}

QString TFormGetComplexPlaySymbolABCText::TempoText() const
{
    TrecComplexTempo tempo;
    tempo.TimeDelay = NumberOf(ledTempoDelayTime, 0);
    tempo.TempoStart = NumberOf(ledTempoStartBPM, 110);
    tempo.TimeContinue = NumberOf(ledTempoContinueTime, 4);
    tempo.TempoEnd = NumberOf(ledTempoEndBPM, 60);
    tempo.TempoFinal = NumberOf(ledTempoOldBPM, 0);
    // The five values are judged together: if IsInvalid rejects the combination, the whole record
    // is reset rather than a single field.
    if (tempo.IsInvalid())
        tempo.SetToDefault();
    return Format("{cpo:PT=%s}", tempo.ToABCText());
}

QString TFormGetComplexPlaySymbolABCText::VolumeText() const
{
    QStringList items;
    for (size_t i = 0; i < FVolumes.size(); ++i) {
        const int32_t value = IntegerOf(FVolumes[i], 100);
        // A value outside 0 to 127 leaves its channel out, which is how -1 switches an entry off.
        // With 100 for part 1, 90 for part 2 and -1 elsewhere the result is
        // {cpo:PV={Y1=100,Y2=90}}.
        if (value >= 0 && value <= 127)
            items << Format("Y%d=%d", VolumeEntries[i].Channel, value);
    }
    return Format("{cpo:PV={%s}}", items.join(u','));
}

// Collects the checked rows by channel and writes them in ascending channel order. Melody with
// list item 0 and part 3 with item 40, without an octave effect, give
// {cpo:PV={V1=1,V3=41,E=O0+D0}}. With nothing checked it shows a message, leaves AText untouched
// and returns false.
bool TFormGetComplexPlaySymbolABCText::VoiceText(QString& AText) const
{
    // Indexed by channel number, so element 0 stays unused. The fill value -1 marks a channel
    // without a program, as 0 is a real program.
    std::array<int32_t, 17> programs;
    programs.fill(-1);
    bool bAny = false;
    for (size_t i = 0; i < FVoiceChecks.size(); ++i)
        if (FVoiceChecks[i]->isChecked()) {
            // A list without a selection reports -1, which would look like an unused channel; it
            // is raised to program 0 instead.
            programs[static_cast<size_t>(VoiceRows[i].Channel)] = std::max(FVoicePrograms[i]->currentIndex(), 0);
            bAny = true;
        }
    if (!bAny) {
        GetDialogProvider().ShowMessage(QStringLiteral("未勾选任何声部！"), QString());
        return false;
    }
    QStringList items;
    for (int32_t channel = 1; channel <= 16; ++channel)
        if (programs[static_cast<size_t>(channel)] >= 0)
            items << Format("V%d=%d", channel, programs[static_cast<size_t>(channel)] + 1);
    // The effect belongs to the melody row, so it is dropped when that row is unchecked, whatever
    // the list shows.
    const int effect = cbbOctave->currentIndex();
    const QString suffix = FVoiceChecks[0]->isChecked() && effect >= 0 && effect < static_cast<int>(std::size(OctaveEffects))
                               ? QString::fromUtf16(OctaveEffects[effect].Suffix)
                               : QString();
    AText = Format("{cpo:PV={%s%s}}", items.join(u','), suffix);
    return true;
}

QString TFormGetComplexPlaySymbolABCText::EffectText() const
{
    // Start and end are held in one byte each, as the mark stores them.
    uint8_t start = static_cast<uint8_t>(IntegerOf(ledEffectStartValue, 127));
    uint8_t end = static_cast<uint8_t>(IntegerOf(ledEffectEndValue, 127));
    float duration = NumberOf(ledEffectContinueTime, 4.0f);
    // The test sees the narrowed bytes: a typed -1 has become 255 and is caught here. One bad
    // value resets all three fields, giving a steady 127 over 4 beats. Durations from 0.1 to 12
    // beats are accepted.
    if (start > 127 || end > 127 || duration < 0.1f || duration > 12.0f) {
        start = end = 127;
        duration = 4.0f;
    }
    // The duration is written with one decimal; the preset fields give {cpo:PV={E=J127/30/4.0}}.
    return Format("{cpo:PV={E=J%d/%d/%.1f}}", static_cast<int32_t>(start), static_cast<int32_t>(end), duration);
}

// The three targets treat 无 differently: the initial rhythm writes InitNone, the fill-in writes
// FillIn,None, and the middle rhythm returns an empty string. A chosen rhythm follows its keyword,
// as in {cpo:PR=InitDefault,Metronome1}.
QString TFormGetComplexPlaySymbolABCText::RhythmText(TTarget ATarget) const
{
    if (ATarget == ctRhythmInit) {
        const QString keyword = ComplexPlay_RhythmKeyword(cbbMetronomeInit->currentText());
        return keyword.isEmpty() ? QStringLiteral("{cpo:PR=InitNone}") : Format("{cpo:PR=InitDefault,%s}", keyword);
    }
    if (ATarget == ctRhythmFillIn) {
        const QString keyword = ComplexPlay_RhythmKeyword(cbbMetronomeFillIn->currentText());
        return Format("{cpo:PR=FillIn,%s}", keyword.isEmpty() ? QStringLiteral("None") : keyword);
    }
    const QString keyword = ComplexPlay_RhythmKeyword(cbbMetronomeNew->currentText());
    return keyword.isEmpty() ? QString() : Format("{cpo:PR=NewDefault,%s}", keyword);
}

void TFormGetComplexPlaySymbolABCText::SimulateFermata() {}

// Called with bDown true when a test button is pressed and false when it is released. Without a
// global melody object it does nothing.
void TFormGetComplexPlaySymbolABCText::TestProgram(int ARow, bool bDown)
{
    TNvx4Melody* melody = GlobalMelody();
    if (!melody)
        return;
    if (!bDown) {
        // Release silences all of channel 0 instead of one note, so it needs no record of what was
        // started.
        melody->MuteChannel(0);
        return;
    }
    // The program is set before the note, because a MIDI program change applies to notes that
    // start after it.
    melody->ChangeProgram(0, std::max(FVoicePrograms[static_cast<size_t>(ARow)]->currentIndex(), 0));
    melody->NoteOn(0, 60, 100);
}

bool ShowFormGetComplexPlaySymbolABCText(TrecFormInfo_GetComplexPlaySymbolABCText& Info)
{
    return HMI_ShowForm<TFormGetComplexPlaySymbolABCText>(Info);
}
