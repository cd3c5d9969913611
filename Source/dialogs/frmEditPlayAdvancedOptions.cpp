/*
 * Edits a copy of the play and recording options and hands it back with the controls read into it.
 * SetHMIFromInfo keeps the incoming record in FOptions and fills the controls; GetInfoFromHMI
 * starts from that copy, so a field without a control, or a list with nothing chosen, keeps its
 * stored value. Combo boxes store their item index, and a colour is split between a colour box and
 * an alpha spin box, then joined again on reading. The FFmpeg row can search for, test and browse
 * to the program, and the defaults button refills the whole form.
 */
#include "frmEditPlayAdvancedOptions.h"

#include "MyUtils.VCL.h"
#include "Nvx4.PSC.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int FormWidth = 640;
constexpr int FormHeight = 520;
constexpr int WaterMarkMaxChars = 300;

// Turns a stored value into a valid item index: with five items, 7 gives 4 and -2 gives 0. ACount
// has to match the number of items the box was filled with, and must be at least 1.
int ItemOf(int AValue, int ACount) { return std::clamp(AValue, 0, ACount - 1); }

// A list index read back: below 0 (nothing chosen) keeps the field's default.
int32_t IndexOr(const QComboBox* ABox, int32_t ADefault)
{
    return ABox->currentIndex() >= 0 ? ABox->currentIndex() : ADefault;
}

// The box shows the colour's item, or an item of its own for a colour the list does not hold.
void ShowColor(TQkColorBox* ABox, TGPColor AColor)
{
    int index = ABox->IndexOfColor(AColor);
    if (index < 0) {
        // The item holds the colour with full alpha, because the real alpha is shown in the spin
        // box beside it. ColorWithAlpha drops the item's alpha again, so only the lower 24 bits
        // matter here.
        ABox->addItem(QStringLiteral("Custom"), QVariant::fromValue<uint>(AColor | 0xFF000000u));
        // addItem appends, so the new colour is the last item.
        index = ABox->count() - 1;
    }
    TQkMyUtilsVCL::ComboBox_SetItemIndex(ABox, index);
}

// The box's colour with the spin's alpha.
TGPColor ColorWithAlpha(const TQkColorBox* ABox, const QSpinBox* AAlpha)
{
    // Green 0xFF00FF00 with a spin value of 128 gives 0x8000FF00. The value is cast before the
    // shift because a signed int cannot hold 255 << 24. The spin boxes stop at 255, so the alpha
    // stays within its own byte.
    return (ABox->GetItemColor(ABox->currentIndex()) & 0x00FFFFFFu) | (static_cast<TGPColor>(AAlpha->value()) << 24);
}

} // namespace

TFormEditPlayAdvancedOptions::TFormEditPlayAdvancedOptions()
    : TNvx4HMIForm(QStringLiteral("TFormEditPlayAdvancedOptions"), QStringLiteral("播放录屏高级设置"), FormWidth,
                   FormHeight)
{
    // The three Create calls make the controls that SetHMIFromInfo and GetInfoFromHMI use without
    // checking for null, so they all have to run in the constructor.
    CreateEngineAndIndicator();
    CreateRecording();
    CreateFFmpeg();
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(8, FormHeight - 36, 100, 25),
              [this] { ShowDefaults(); });
    AddOKCancelRemove(QRect(FormWidth - 216, FormHeight - 36, 100, 25), QRect(FormWidth - 108, FormHeight - 36, 100, 25),
                      nullptr);
}

void TFormEditPlayAdvancedOptions::CreateEngineAndIndicator()
{
    QGroupBox* gbEngine = AddGroupBox(QStringLiteral("gbEngine"), QStringLiteral("DirectMusic引擎（重启生效）"),
                                      QRect(8, 8, 300, 110));
    // Makes one captioned combo box row inside a group; AY is measured from the top of that group.
    // The label takes the box's name with "Caption" added, which keeps the object names distinct.
    const auto combo = [this](const char* AName, const QString& ACaption, const QStringList& AItems, int AY,
                              QGroupBox* AParent) {
        AddLabel(QString::fromLatin1(AName) + QStringLiteral("Caption"), ACaption, QRect(8, AY, 90, 22), AParent)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return AddComboBox(QString::fromLatin1(AName), AItems, QRect(100, AY, 120, 22), AParent);
    };
    // The position of an item is the value that is stored, so reordering or inserting items
    // changes what saved options mean. The counts passed to ItemOf in SetHMIFromInfo must change
    // with these lists.
    cbbReverbType = combo("cbbReverbType", QStringLiteral("混响级别："),
                          {QStringLiteral("无"), QStringLiteral("较小"), QStringLiteral("标准"), QStringLiteral("较大"),
                           QStringLiteral("很大")},
                          20, gbEngine);
    cbbVolumeAdjustType = combo("cbbVolumeAdjustType", QStringLiteral("音量提升："),
                                {QStringLiteral("0"), QStringLiteral("+3dB"), QStringLiteral("+6dB"), QStringLiteral("+10dB")},
                                50, gbEngine);
    cbbLatencyType = combo("cbbLatencyType", QStringLiteral("响应延迟："),
                           {QStringLiteral("标准"), QStringLiteral("较快"), QStringLiteral("很快")}, 80, gbEngine);

    QGroupBox* gbIndicator = AddGroupBox(QStringLiteral("gbIndicator"), QStringLiteral("指示条"), QRect(316, 8, 316, 110));
    // The colour boxes are created directly instead of through an Add helper, so their object
    // names are set by hand.
    cbxIndicatorColor = new TQkColorBox(gbIndicator, QRect(10, 20, 130, 22), false, 0);
    cbxIndicatorColor->setObjectName(QStringLiteral("cbxIndicatorColor"));
    AddLabel(QStringLiteral("lblIndicatorAlpha"), QStringLiteral("透明度："), QRect(150, 20, 70, 22), gbIndicator);
    // The range is that of the alpha byte taken from the top of the colour.
    speIndicatorAlpha = AddSpinEdit(QStringLiteral("speIndicatorAlpha"), 0, 255, QRect(220, 20, 70, 22), gbIndicator);
    cbbIndicatorWidth = combo("cbbIndicatorWidth", QStringLiteral("粗细："),
                              {QStringLiteral("较粗"), QStringLiteral("中等"), QStringLiteral("较细")}, 50, gbIndicator);
    cbbIndicatorShape = combo("cbbIndicatorShape", QStringLiteral("形状："),
                              {QStringLiteral("长条形"), QStringLiteral("短条形"), QStringLiteral("上方箭头"),
                               QStringLiteral("下方箭头"), QStringLiteral("圆形")},
                              80, gbIndicator);
}

void TFormEditPlayAdvancedOptions::CreateRecording()
{
    // This program does not record: the settings are shown and kept only.
    gbRecord = AddGroupBox(QStringLiteral("gbRecord"), QStringLiteral("录音录屏"), QRect(8, 124, 624, 290));
    // Disabling a group box disables the controls inside it for the user only. Code can still fill
    // and read them, so the stored settings pass through SetHMIFromInfo and GetInfoFromHMI as
    // usual.
    gbRecord->setEnabled(false);
    cbWaterMark = AddCheckBox(QStringLiteral("cbWaterMark"), QStringLiteral("包含水印"), QRect(10, 20, 120, 20), gbRecord);
    ledWaterMarkText = AddLabeledEdit(QStringLiteral("ledWaterMarkText"), QStringLiteral("文字："), QRect(60, 46, 250, 22), gbRecord);
    AddLabel(QStringLiteral("lblWaterMarkColor"), QStringLiteral("颜色："), QRect(10, 74, 48, 22), gbRecord);
    cbxWaterMarkColor = new TQkColorBox(gbRecord, QRect(60, 74, 120, 22), false, 0);
    cbxWaterMarkColor->setObjectName(QStringLiteral("cbxWaterMarkColor"));
    AddLabel(QStringLiteral("lblWaterMarkAlpha"), QStringLiteral("透明度："), QRect(186, 74, 60, 22), gbRecord);
    speWaterMarkAlpha = AddSpinEdit(QStringLiteral("speWaterMarkAlpha"), 0, 255, QRect(246, 74, 64, 22), gbRecord);
    cbCover = AddCheckBox(QStringLiteral("cbCover"), QStringLiteral("包含封面"), QRect(330, 20, 120, 20), gbRecord);
    ledCoverTitle = AddLabeledEdit(QStringLiteral("ledCoverTitle"), QStringLiteral("标题："), QRect(380, 46, 230, 22), gbRecord);
    ledCoverIntro = AddLabeledEdit(QStringLiteral("ledCoverIntro"), QStringLiteral("引语："), QRect(380, 74, 230, 22), gbRecord);
    ledCoverAuthor = AddLabeledEdit(QStringLiteral("ledCoverAuthor"), QStringLiteral("落款："), QRect(380, 102, 230, 22), gbRecord);
    cbUseSongTitleAsCoverTitle = AddCheckBox(QStringLiteral("cbUseSongTitleAsCoverTitle"),
                                             QStringLiteral("固定使用曲名作为标题"), QRect(380, 130, 230, 20), gbRecord);
    AddLabel(QStringLiteral("lblScreenArea"), QStringLiteral("录屏区域："), QRect(10, 134, 80, 22), gbRecord);
    cbbScreenArea = AddComboBox(QStringLiteral("cbbScreenArea"),
                                {QStringLiteral("最小化"), QStringLiteral("乐谱区"), QStringLiteral("主窗口")},
                                QRect(90, 134, 120, 22), gbRecord);
    cbEnabledCursor = AddCheckBox(QStringLiteral("cbEnabledCursor"), QStringLiteral("鼠标指针(无指示条)"), QRect(10, 162, 200, 20), gbRecord);
    cbDrawFrameOfCaptureArea =
        AddCheckBox(QStringLiteral("cbDrawFrameOfCaptureArea"), QStringLiteral("显示录屏边框"), QRect(10, 186, 200, 20), gbRecord);
    cbNormalizeWaveVolume =
        AddCheckBox(QStringLiteral("cbNormalizeWaveVolume"), QStringLiteral("尽量调大音量"), QRect(10, 210, 200, 20), gbRecord);
    cbEnableDynamicLogo =
        AddCheckBox(QStringLiteral("cbEnableDynamicLogo"), QStringLiteral("动态标志(右上角)"), QRect(10, 234, 200, 20), gbRecord);
    // This group lies inside gbRecord and is therefore disabled along with it.
    QGroupBox* gbAVI = AddGroupBox(QStringLiteral("gbAVI"), QStringLiteral("AVI"), QRect(330, 160, 284, 120), gbRecord);
    AddLabel(QStringLiteral("lblFPS"), QStringLiteral("帧率："), QRect(10, 20, 80, 22), gbAVI);
    speFPS = AddSpinEdit(QStringLiteral("speFPS"), 1, 15, QRect(90, 20, 70, 22), gbAVI);
    AddLabel(QStringLiteral("lblVideoCodec"), QStringLiteral("编码器："), QRect(10, 50, 80, 22), gbAVI);
    // The codec list is obtained at run time and may be empty, in which case the box has no
    // current item and GetInfoFromHMI keeps the stored index.
    cbbVideoCodec = AddComboBox(QStringLiteral("cbbVideoCodec"), TNvxPSC::GetVideoCodecList(), QRect(90, 50, 180, 22), gbAVI);
    AddLabel(QStringLiteral("lblQuality"), QStringLiteral("编码质量："), QRect(10, 80, 80, 22), gbAVI);
    speQuality = AddSpinEdit(QStringLiteral("speQuality"), 0, 10, QRect(90, 80, 70, 22), gbAVI);
}

void TFormEditPlayAdvancedOptions::CreateFFmpeg()
{
    // The row is a child of the form and not of gbRecord, so it stays usable while the recording
    // group is disabled.
    QGroupBox* gbFFmpeg = AddGroupBox(QStringLiteral("gbFFmpeg"), QStringLiteral("FFmpeg"), QRect(8, 420, 624, 56));
    ledFFmpegPath = AddLabeledEdit(QStringLiteral("ledFFmpegPath"), QStringLiteral("FFmpeg.exe所在路径："),
                                   QRect(150, 22, 330, 22), gbFFmpeg);
    AddButton(QStringLiteral("btnBrowseFFmpeg"), QStringLiteral("…"), QRect(484, 22, 30, 22), [this] { BrowseFFmpeg(); },
              gbFFmpeg);
    AddButton(QStringLiteral("btnTestFFmpeg"), QStringLiteral("测试"), QRect(520, 22, 90, 22), [this] { TestFFmpeg(); },
              gbFFmpeg);
}

void TFormEditPlayAdvancedOptions::SetHMIFromInfo(const TrecApplicationOptions_PlayAdvancedOptions& AOptions)
{
    // The whole record is kept, not only what the controls show; GetInfoFromHMI uses it as its
    // base and as the fallback for empty lists.
    FOptions = AOptions;
    const TrecApplicationOptions_DirectMusic& engine = FOptions.DirectMusic;
    // The numbers passed to ItemOf are the item counts of the lists built in
    // CreateEngineAndIndicator. A stored value beyond a list shows its nearest end, and that item
    // is what is read back.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbReverbType, ItemOf(engine.ReverbType, 5));
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbVolumeAdjustType, ItemOf(engine.VolumeAdjustType, 4));
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbLatencyType, ItemOf(engine.LatencyType, 3));
    const TrecApplicationOptions_PlayIndicator& indicator = FOptions.Indicator;
    ShowColor(cbxIndicatorColor, indicator.Color);
    // The top byte of the colour is its alpha: 0x80FF0000 >> 24 gives 128. ShowColor has already
    // taken care of the other three bytes.
    TQkMyUtilsVCL::SpinEdit_SetValue(speIndicatorAlpha, static_cast<int32_t>(indicator.Color >> 24));
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbIndicatorWidth, ItemOf(indicator.WidthType, 3));
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbIndicatorShape, ItemOf(indicator.Shape, 5));
    const TrecApplicationOptions_Record& record = FOptions.aRecord;
    TQkMyUtilsVCL::CheckBox_SetChecked(cbWaterMark, record.bEnabledWaterMarkTextForMp4);
    ledWaterMarkText->setText(record.WaterMarkTextForMp4);
    ShowColor(cbxWaterMarkColor, record.ColorForWaterMarkText);
    TQkMyUtilsVCL::SpinEdit_SetValue(speWaterMarkAlpha, static_cast<int32_t>(record.ColorForWaterMarkText >> 24));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbCover, record.bEnabledCoverForMp4);
    ledCoverTitle->setText(record.Mp4CoverText_Title);
    ledCoverIntro->setText(record.Mp4CoverText_Intro);
    ledCoverAuthor->setText(record.Mp4CoverText_Author);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbUseSongTitleAsCoverTitle, record.bUseSongTitleAsCoverTitle);
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbScreenArea, ItemOf(record.ScreenAreaRangeForRecording, 3));
    TQkMyUtilsVCL::CheckBox_SetChecked(cbEnabledCursor, record.bEnabledCursor);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbDrawFrameOfCaptureArea, record.bDrawFrameOfCaptureArea);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbNormalizeWaveVolume, record.bNormalizeWaveVolume);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbEnableDynamicLogo, record.bEnableDynamicLogo);
    TQkMyUtilsVCL::SpinEdit_SetValue(speFPS, record.FPS);
    // Passed on without ItemOf, because this list's length is not fixed and ItemOf needs at least
    // one item.
    TQkMyUtilsVCL::ComboBox_SetItemIndex(cbbVideoCodec, record.VideoCodecIndex);
    TQkMyUtilsVCL::SpinEdit_SetValue(speQuality, record.RecordScreenQuality);
    ledFFmpegPath->setText(record.Path_FFmpeg);
}

void TFormEditPlayAdvancedOptions::GetInfoFromHMI(TrecApplicationOptions_PlayAdvancedOptions& AOptions) const
{
    // The copy has to come first: the IndexOr calls below read their default from the same field
    // they then overwrite.
    AOptions = FOptions;
    TrecApplicationOptions_DirectMusic& engine = AOptions.DirectMusic;
    engine.ReverbType = IndexOr(cbbReverbType, engine.ReverbType);
    engine.VolumeAdjustType = IndexOr(cbbVolumeAdjustType, engine.VolumeAdjustType);
    engine.LatencyType = IndexOr(cbbLatencyType, engine.LatencyType);
    TrecApplicationOptions_PlayIndicator& indicator = AOptions.Indicator;
    // The colour is always rebuilt from both controls, so changing only the alpha keeps red, green
    // and blue, and choosing another colour keeps the alpha.
    indicator.Color = ColorWithAlpha(cbxIndicatorColor, speIndicatorAlpha);
    indicator.WidthType = static_cast<TPlayIndicatorWidthType>(IndexOr(cbbIndicatorWidth, indicator.WidthType));
    indicator.Shape = static_cast<TPlayIndicatorShape>(IndexOr(cbbIndicatorShape, indicator.Shape));
    TrecApplicationOptions_Record& record = AOptions.aRecord;
    record.bEnabledWaterMarkTextForMp4 = cbWaterMark->isChecked();
    // Longer text is cut to its first 300 UTF-16 units; the edit itself shows no sign of the
    // limit.
    record.WaterMarkTextForMp4 = ledWaterMarkText->text().left(WaterMarkMaxChars);
    record.ColorForWaterMarkText = ColorWithAlpha(cbxWaterMarkColor, speWaterMarkAlpha);
    record.bEnabledCoverForMp4 = cbCover->isChecked();
    record.Mp4CoverText_Title = ledCoverTitle->text();
    record.Mp4CoverText_Intro = ledCoverIntro->text();
    record.Mp4CoverText_Author = ledCoverAuthor->text();
    record.bUseSongTitleAsCoverTitle = cbUseSongTitleAsCoverTitle->isChecked();
    record.ScreenAreaRangeForRecording =
        static_cast<TScreenAreaRangeForRecording>(IndexOr(cbbScreenArea, record.ScreenAreaRangeForRecording));
    record.bEnabledCursor = cbEnabledCursor->isChecked();
    record.bDrawFrameOfCaptureArea = cbDrawFrameOfCaptureArea->isChecked();
    record.bNormalizeWaveVolume = cbNormalizeWaveVolume->isChecked();
    record.bEnableDynamicLogo = cbEnableDynamicLogo->isChecked();
    record.FPS = speFPS->value();
    // Without a codec list the stored index stays.
    record.VideoCodecIndex = IndexOr(cbbVideoCodec, record.VideoCodecIndex);
    record.RecordScreenQuality = speQuality->value();
    record.Path_FFmpeg = ledFFmpegPath->text();
    // Runs last so that it works on the values just read, including those of the disabled
    // recording group.
    record.Check();
}

// Works on what the edit holds now, before OK is pressed. Blanks alone count as an empty path and
// start the automatic search, whose result is only reported; the edit stays empty.
void TFormEditPlayAdvancedOptions::TestFFmpeg()
{
    const QString path = ledFFmpegPath->text().trimmed();
    if (path.isEmpty()) {
        const QString found = TNvxPSC::AutoSearchFFmpegPath();
        GetDialogProvider().ShowMessage(found.isEmpty() ? QStringLiteral("测试失败！没有找到FFmpeg.exe.")
                                                        : QStringLiteral("测试成功！在如下路径下找到了FFmpeg.exe:\r\n") + found,
                                        QString());
        return;
    }
    // A temporary record borrows the options' own rule for turning a path into the program's file
    // name, leaving FOptions untouched.
    TrecApplicationOptions_Record record;
    record.Path_FFmpeg = path;
    const QString program = record.GetFFmpegFileNameWithPath();
    // isFile is false for a directory, so a folder that happens to carry the program's name does
    // not pass the test.
    if (QFileInfo(program).isFile()) {
        // Takes the path from the record, so blanks typed around it disappear from the edit once
        // the test has succeeded.
        ledFFmpegPath->setText(record.Path_FFmpeg);
        GetDialogProvider().ShowMessage(QStringLiteral("测试成功！找到了:\r\n") + program, QString());
    } else {
        GetDialogProvider().ShowMessage(QStringLiteral("测试失败！没有找到:\r\n") + record.Path_FFmpeg, QString());
    }
}

void TFormEditPlayAdvancedOptions::BrowseFFmpeg()
{
    TrecNvx4FileDialogInfo info;
    info.Name = QStringLiteral("OpenFileDialog");
    // The pattern accepts the name with and without the extension, since the program has none on
    // systems other than Windows.
    info.Filter = QStringLiteral("FFmpeg|ffmpeg;ffmpeg.exe");
    info.InitialDir = ledFFmpegPath->text();
    const QString chosen = GetDialogProvider().ShowOpenFileDialog(info);
    // An empty result or a name that is no existing file leaves the edit as it was. The chosen
    // file goes through FFmpegPath_Normalize, because the edit holds the path in the form the
    // options store.
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        ledFFmpegPath->setText(TrecApplicationOptions_Record::FFmpegPath_Normalize(chosen));
}

// Puts default values on the form without closing it; the caller's record is not written here.
// SetHMIFromInfo also replaces FOptions, so fields that have no control of their own are reset
// together with the visible ones.
void TFormEditPlayAdvancedOptions::ShowDefaults()
{
    TrecApplicationOptions_PlayAdvancedOptions defaults;
    defaults.SetToDefault();
    // Set after SetToDefault, which could otherwise overwrite it; the default codec depends on
    // what is found on this machine.
    defaults.aRecord.VideoCodecIndex = TNvxPSC::AutoGetVideoCodec();
    if (ledFFmpegPath->text().trimmed().isEmpty())
        defaults.aRecord.Path_FFmpeg = TrecApplicationOptions_Record::FFmpegPath_Normalize(TNvxPSC::AutoSearchFFmpegPath());
    SetHMIFromInfo(defaults);
}

bool ShowFormEditPlayAdvancedOptions(TrecApplicationOptions_PlayAdvancedOptions& AOptions)
{
    return HMI_ShowForm<TFormEditPlayAdvancedOptions>(AOptions);
}
