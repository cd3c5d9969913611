/*
 * Two dialogs that edit the options of a paragraph mark and the data of one lyric syllable. Each
 * is filled by SetHMIFromInfo and writes its controls back in GetInfoFromHMI, while Check decides
 * whether the entries are usable. In the paragraph dialog Check also guards the up-downs, and the
 * defaults are shown through SetHMIFromInfo like another record. The lyric dialog redraws when a
 * control changes by running GetInfoFromHMI on a scratch record, so the preview is built from the
 * same data as the result.
 */
#include "frmNvx4EditReturnAndLyric.h"

#include "MyUtils.VCL.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.HMI.Common.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>

// ===========================================================================
// TNvx4FormEditReturn

TNvx4FormEditReturn::TNvx4FormEditReturn()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditReturn"), QStringLiteral("编辑段落属性"), 470, 260)
{
    cbJustifyHorz = AddCheckBox(QStringLiteral("cbJustifyHorz"), QStringLiteral("水平方向两端对齐(撑满)"),
                                QRect(12, 12, 220, 22));
    ledIndent = AddLabeledEdit(QStringLiteral("ledIndent"), QStringLiteral("缩进(mm)："), QRect(130, 42, 70, 22));
    TQkUpDown* udIndent = AddUpDown(QStringLiteral("udIndent"), QRect(202, 42, 16, 22));
    ledParagraphGapCoef = AddLabeledEdit(QStringLiteral("ledParagraphGapCoef"), QStringLiteral("段后间距(倍数)："),
                                         QRect(130, 72, 70, 22));
    TQkUpDown* udParagraphGapCoef = AddUpDown(QStringLiteral("udParagraphGapCoef"), QRect(202, 72, 16, 22));
    cbNewPage = AddCheckBox(QStringLiteral("cbNewPage"), QStringLiteral("分页"), QRect(12, 102, 220, 22));
    cbJustifyVert = AddCheckBox(QStringLiteral("cbJustifyVert"), QStringLiteral("本页垂直方向两端对齐(撑满)"),
                                QRect(30, 128, 220, 22));
    cbNewSection = AddCheckBox(QStringLiteral("cbNewSection"), QStringLiteral("分节"), QRect(12, 154, 220, 22));
    AddNote(QStringLiteral("memNote"),
            {QStringLiteral("段落标记就是俗称的“回车”，用于强"), QStringLiteral("制换行。甚至还可以换页和分节。"),
             QString(), QStringLiteral("简单的敲回车键即可插入普通的回车"), QStringLiteral("。"), QString(),
             QStringLiteral("注意：段后间距仅对相邻的两个非空"), QStringLiteral("段落起作用！")},
            QRect(250, 12, 208, 180));
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(12, 224, 75, 25), [this] { RestoreDefaults(); });
    const QRect remove(221, 224, 75, 25);
    AddOKCancelRemove(QRect(302, 224, 75, 25), QRect(383, 224, 75, 25), &remove);
    btnRemove->hide();
    // clicked is emitted for the user's clicks but not for setChecked, so SetHMIFromInfo has to
    // call UpdateEnabled itself.
    QObject::connect(cbNewPage, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
    QObject::connect(cbNewSection, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
    udIndent->OnClick = [this](bool bUp) {
        // Steps only from valid numbers, and without a message. Check looks at both edits, so a
        // bad text in the gap edit blocks the indent's up-down too.
        if (Check(false))
            TQkMyUtilsVCL::LabeledEdit_AdjustValue(ledIndent, 1.0f, 1, !bUp, -99999.0f, 99999.0f);
    };
    udParagraphGapCoef->OnClick = [this](bool bUp) {
        if (Check(false))
            TQkMyUtilsVCL::LabeledEdit_AdjustValue(ledParagraphGapCoef, 0.1f, 2, !bUp, -99999.0f, 99999.0f);
    };
}

void TNvx4FormEditReturn::SetHMIFromInfo(const TrecNvx4FormInfo_EditReturn& AInfo)
{
    SetCaptionByEditType({QStringLiteral("插入段落标记"), QStringLiteral("修改段落属性"), QStringLiteral("删除段落标记")});
    const TrecNvx4SymbolReturnPrivateOptions& o = AInfo.Value.PrivateOptions;
    TQkMyUtilsVCL::CheckBox_SetChecked(cbJustifyHorz, o.bJustifyHorz);
    // Shown with one decimal, and the gap below with two, so finer digits of the record are lost
    // when the edits are read back.
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledIndent, o.IndentValue, 1);
    TQkMyUtilsVCL::LabeledEdit_SetValue(ledParagraphGapCoef, o.ParagraphGapCoef, 2);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbNewPage, o.bPageBreak);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbJustifyVert, o.bJustifyVert);
    TQkMyUtilsVCL::CheckBox_SetChecked(cbNewSection, o.bNewSection);
    UpdateEnabled();
}

void TNvx4FormEditReturn::GetInfoFromHMI(TrecNvx4FormInfo_EditReturn& AInfo) const
{
    AInfo.EditType = FEditType;
    TrecNvx4SymbolReturnPrivateOptions& o = AInfo.Value.PrivateOptions;
    o.bJustifyHorz = cbJustifyHorz->isChecked();
    o.IndentValue = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledIndent, o.IndentValue);
    o.ParagraphGapCoef = TQkMyUtilsVCL::LabeledEdit_GetValue_Single(ledParagraphGapCoef, o.ParagraphGapCoef);
    o.bPageBreak = cbNewPage->isChecked();
    // Read even while the box is disabled, so a tick survives when the page break is taken off.
    o.bJustifyVert = cbJustifyVert->isChecked();
    o.bNewSection = cbNewSection->isChecked();
}

bool TNvx4FormEditReturn::Check(bool bShowMessage) { return CheckNumbers(bShowMessage, {ledIndent, ledParagraphGapCoef}); }

void TNvx4FormEditReturn::UpdateEnabled() { cbJustifyVert->setEnabled(cbNewPage->isChecked()); }

void TNvx4FormEditReturn::RestoreDefaults()
{
    // Only the controls change here. Going through SetHMIFromInfo also brings the enabled state of
    // the vertical justification in line with the default page break.
    TrecNvx4FormInfo_EditReturn defaults;
    defaults.SetToDefault();
    defaults.EditType = FEditType;
    SetHMIFromInfo(defaults);
}

bool ShowFormEditReturn(TrecNvx4FormInfo_EditReturn& AInfo) { return HMI_ShowSymbolEditor<TNvx4FormEditReturn>(AInfo); }

// ===========================================================================
// TNvx4FormEditLyric

TNvx4FormEditLyric::TNvx4FormEditLyric(const TNvx4Symbol* ABasicSymbol)
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditLyric"), QStringLiteral("修改单个歌词"), 470, 330),
      FBasicSymbol(ABasicSymbol)
{
    ledLyricText = AddLabeledEdit(QStringLiteral("ledLyricText"), QStringLiteral("歌词(可一音多字)："), QRect(150, 12, 150, 22));
    AddLabel(QStringLiteral("lblPrefixText"), QStringLiteral("前缀(比如“(男)”)："), QRect(12, 42, 136, 22));
    cbbPrefixText = AddComboBox(QStringLiteral("cbbPrefixText"),
                                {QStringLiteral("(男)"), QStringLiteral("(女)"), QStringLiteral("(合)"),
                                 QStringLiteral("(伴)"), QStringLiteral("(独)"), QStringLiteral("(齐)"),
                                 QStringLiteral("(领)"), QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3."),
                                 QStringLiteral("4."), QStringLiteral("1.2."), QStringLiteral("1.3."),
                                 QStringLiteral("2.3."), QStringLiteral("1-3."), QStringLiteral("1-4.")},
                                QRect(150, 42, 150, 22));
    cbbPrefixText->setEditable(true);
    AddLabel(QStringLiteral("lblCenteredCharCount"), QStringLiteral("居中字符的数量："), QRect(12, 72, 136, 22));
    sedCenteredCharCount = AddSpinEdit(QStringLiteral("sedCenteredCharCount"), 1, 20, QRect(150, 72, 60, 22));
    AddLabel(QStringLiteral("lblUnderlineCount"), QStringLiteral("节奏线(底部横线)的数量："), QRect(12, 102, 136, 22));
    sedUnderlineCount = AddSpinEdit(QStringLiteral("sedUnderlineCount"), 0, 3, QRect(150, 102, 60, 22));
    cbZoom = AddCheckBox(QStringLiteral("cbZoom"), QStringLiteral("放大"), QRect(320, 12, 80, 22));
    // Ticked before the signals are connected: the toggled handler runs UpdatePreview, which needs
    // imgPreview, and that does not exist yet at this point.
    cbZoom->setChecked(true);
    imgPreview = AddPreviewImage(QStringLiteral("imgPreview"), QRect(12, 132, 446, 150));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 294, 75, 25), [this] { UpdatePreview(); });
    const QRect remove(221, 294, 75, 25);
    AddOKCancelRemove(QRect(302, 294, 75, 25), QRect(383, 294, 75, 25), &remove);

    QObject::connect(ledLyricText, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    QObject::connect(cbbPrefixText, &QComboBox::currentTextChanged, this, [this] { UpdatePreview(); });
    // A count above the lyric's length is lowered before drawing. If that emits valueChanged
    // again, the nested call changes nothing further and the chain ends.
    QObject::connect(sedCenteredCharCount, &QSpinBox::valueChanged, this, [this] {
        LimitCenteredCount();
        UpdatePreview();
    });
    QObject::connect(sedUnderlineCount, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    QObject::connect(cbZoom, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
}

void TNvx4FormEditLyric::SetHMIFromInfo(const TrecNvx4FormInfo_EditLyric& AInfo)
{
    const TrecNvx4SymbolPureLyricData& data = AInfo.Value;
    // The lyric is set before the centred count, because the count's handler limits it to the
    // length of the text then in the edit: a count of 2 arriving at an empty edit could be
    // lowered.
    TQkMyUtilsVCL::LabeledEdit_SetText(ledLyricText, data.GetLyricText());
    TQkMyUtilsVCL::ComboBox_SetText(cbbPrefixText, data.GetPrefixText());
    TQkMyUtilsVCL::SpinEdit_SetValue(sedCenteredCharCount, data.GetCenteredTextCharCount());
    TQkMyUtilsVCL::SpinEdit_SetValue(sedUnderlineCount, data.GetUnderlineMaxCount());
    UpdatePreview();
}

void TNvx4FormEditLyric::GetInfoFromHMI(TrecNvx4FormInfo_EditLyric& AInfo) const
{
    AInfo.EditType = FEditType;
    const QString prefix = cbbPrefixText->currentText().trimmed();
    const QString lyric = ledLyricText->text().trimmed();
    TrecNvx4SymbolPureLyricData& data = AInfo.Value;
    data.Text = prefix + lyric;
    // The range counts from the start of the joined text, behind the prefix: "(男)" and "春天" with
    // one centred character give start 3 and length 1 in "(男)春天". The minimum is needed because
    // the preview calls this without Check, when the count may exceed the lyric, and because
    // trimming can shorten a lyric that Check measured with its spaces.
    data.TextCenteredRange = TQkRange::Create(static_cast<int32_t>(prefix.size()),
                                              std::min(sedCenteredCharCount->value(), static_cast<int>(lyric.size())));
    // Emptied first, so that counts of the former text do not outlive the single number this
    // dialog offers.
    data.TextUnderlineCountArray.clear();
    data.SetUnderlineCount(sedUnderlineCount->value());
}

bool TNvx4FormEditLyric::Check(bool bShowMessage)
{
    QString message;
    // The count is not lowered when the lyric gets shorter, so the second test is what stops, for
    // example, 3 centred characters with a lyric cut down to 1.
    if (ABC_IsBlankText(ledLyricText->text()))
        message = QStringLiteral("歌词文本不能是空的！");
    else if (ledLyricText->text().size() < sedCenteredCharCount->value())
        message = QStringLiteral("居中字符数量超出范围！");
    if (!message.isEmpty() && bShowMessage)
        GetDialogProvider().ShowMessage(message, QString());
    return message.isEmpty();
}

void TNvx4FormEditLyric::LimitCenteredCount()
{
    // Measured on the lyric alone, without the prefix. An empty edit gives 0, below the box's
    // minimum of 1; Check refuses that case as blank.
    const int length = static_cast<int>(ledLyricText->text().size());
    if (sedCenteredCharCount->value() > length)
        TQkMyUtilsVCL::SpinEdit_SetValue(sedCenteredCharCount, length);
}

void TNvx4FormEditLyric::UpdatePreview()
{
    QImage& image = imgPreview->GetImage();
    image.fill(Qt::white);
    TrecNvx4FormInfo_EditLyric info;
    GetInfoFromHMI(info);
    // Invalid data leaves the image white, and Changed below still runs, so an old picture does
    // not stay on screen.
    if (info.Value.IsValid()) {
        TrecNvx4SymbolLyric record;
        record.SetToDefault();
        record.Data = info.Value;
        // Lives only in this block, so painting on the image has ended before Changed is called.
        QPainter painter(&image);
        TRect bounds;
        // The note is only drawn, in grey, and left as it was.
        HMI_DrawLyricPreview(painter, record, false, cbZoom->isChecked() ? 2.0f : 1.0f, true, bounds,
                             const_cast<TNvx4Symbol*>(FBasicSymbol), QPoint(image.width() / 2, image.height() / 2));
    }
    imgPreview->Changed();
}

bool ShowFormEditLyric(TrecNvx4FormInfo_EditLyric& AInfo, const TNvx4Symbol* ABasicSymbol)
{
    // ABasicSymbol goes on to the dialog's constructor, which keeps the bare pointer, so the note
    // has to live until this call returns.
    return HMI_ShowSymbolEditor<TNvx4FormEditLyric>(AInfo, ABasicSymbol);
}
