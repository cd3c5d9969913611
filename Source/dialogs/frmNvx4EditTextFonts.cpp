/*
 * Fills the tabs and rows from a table of font usages and keeps the rows in step with FFonts, the
 * working copy, whose sizes are in millimetres whatever unit is shown. Typing a size, an up-down
 * click or the font dialog first changes the usage's entry in FFonts and then calls RefreshRow,
 * which rewrites that row from it. The display unit is not held in the form but read from the
 * application options when needed. SetHMIFromInfo fills FFonts and GetInfoFromHMI hands it back.
 */
#include "frmNvx4EditTextFonts.h"

#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Font.h"
#include "MyUtils.VCL.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.ModalRunner.h"

#include <QFontDialog>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>

#include <algorithm>

namespace {

// The up-down steps are in millimetres. Half a point is 0.3528 / 2, about 0.1764 mm, so a click in
// the point display moves the shown size by 0.5.
constexpr float HalfPointInMM = 0.17638889f;
constexpr float MMStep = 0.05f;
constexpr float FallbackSizeMM = 3.0f;
constexpr float FallbackSizePoint = 11.0f;
const QString PreviewSample = QStringLiteral("ABC123我们abc");

// The loaded font of the usage is of another family than the one asked for.
bool FamilyWasReplaced(TNvx4FontUsage AUsage)
{
    const TrecNvx4CachedFontInfoItem* cached = MusicFont_GetFontInfoPtr(AUsage);
    return cached && cached->IsAssigned() && !cached->Check();
}

// White, a grey dashed frame and the sample centred in the font.
void DrawSample(QImage& AImage, const TrecNvx4FontInfo& AFont)
{
    AImage.fill(Qt::white);
    QPainter painter(&AImage);
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawRect(AImage.rect().adjusted(0, 0, -1, -1));
    const IGPFont font = AFont.CreateFont();
    TRect bounds;
    // The first call, with true, yields the text's bounds for the centring; when it fails, the
    // image keeps the bare frame.
    if (!HMI_DrawFontTextToCanvas(painter, font, PreviewSample, true, bounds, aclBlack, QPoint(0, 0)))
        return;
    // The bounds' own left and top are taken off, as the text need not start at the origin: in an
    // image 180 wide, bounds from 2 to 102 give x = (180 - 100) / 2 - 2 = 38, so the text covers
    // 40 to 140.
    const QPoint at((AImage.width() - bounds.Width()) / 2 - bounds.Left, (AImage.height() - bounds.Height()) / 2 - bounds.Top);
    HMI_DrawFontTextToCanvas(painter, font, PreviewSample, false, bounds, aclBlack, at);
}

} // namespace

const std::vector<TrecNvx4TextFontsPage>& TextFonts_Pages()
{
    // A usage may stand in this table once at most: FRows has one slot per usage, and a second row
    // would take over the slot of the first.
    static const std::vector<TrecNvx4TextFontsPage> pages{
        {u"标题类", {fuIntro, fuTitle, fuSubTitle, fuSubTitle2, fuWordsByAndMusicBy, fuKeyAndMeters, fuExpression}},
        {u"歌词类", {fuLyric, fuLyricPrefix, fuLyricVerseIndex, fuLyricExtra1, fuLyricExtra2}},
        {u"标准文字类", {fuText}},
        {u"特殊文字类", {fuAttachText1, fuAttachText2, fuAttachText3, fuAttachText4}},
        {u"文本框类", {fuMemo1, fuMemo2, fuMemo3, fuMemo4}},
        {u"其他类", {fuDefault, fuDrumPitch, fuAuxInfo, fuFangZiText, fuPartName, fuWaterMark}},
    };
    return pages;
}

TNvx4FormEditTextFonts::TNvx4FormEditTextFonts()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditOptions_TextFonts"), QStringLiteral("设置文本字体"), 580, 420)
{
    pcFontPages = new QTabWidget(this);
    pcFontPages->setObjectName(QStringLiteral("pcFontPages"));
    pcFontPages->setGeometry(8, 8, 564, 344);
    for (const TrecNvx4TextFontsPage& page : TextFonts_Pages()) {
        auto* sheet = new QWidget(pcFontPages);
        QGroupBox* group = AddGroupBox(QString(), QString::fromUtf16(page.Caption), QRect(4, 4, 550, 306), sheet);
        for (size_t k = 0; k < page.Usages.size(); ++k)
            AddRow(group, page.Usages[k], static_cast<int>(k));
        pcFontPages->addTab(sheet, QString::fromUtf16(page.Caption));
    }
    rdgFontSizeUnit = AddRadioGroup(QStringLiteral("rdgFontSizeUnit"), QStringLiteral("字体大小单位"),
                                    {QStringLiteral("毫米 (mm)"), QStringLiteral("点 (point)")}, 2,
                                    QRect(8, 354, 260, 50));
    rdgFontSizeUnit->OnClick = [this] { UnitClicked(); };
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(280, 372, 90, 25), [this] {
        // This resets the working copy, so Cancel still leaves the document's fonts alone.
        FFonts.SetToDefault_Init();
        RefreshAllRows();
    });
    AddOKCancelRemove(QRect(416, 372, 75, 25), QRect(497, 372, 75, 25), nullptr);
}

void TNvx4FormEditTextFonts::AddRow(QWidget* APage, TNvx4FontUsage AUsage, int AIndex)
{
    // The longest tab has seven rows: the last starts at 60 + 35 * 6 = 270 and ends at 291, inside
    // the group box of height 306. An eighth would end at 326.
    const int top = 60 + 35 * AIndex;
    const QString key = ABC_FontUsageKeywords().value(AUsage);
    TRow& row = FRows[AUsage];
    row.Name = AddLabel(QStringLiteral("lblName_") + key, ABC_FontUsageDisplayNames().value(AUsage) + QStringLiteral("："),
                        QRect(24, top, 75, 21), APage);
    row.Name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = row.Name->font();
    bold.setBold(true);
    row.Name->setFont(bold);
    row.Value = AddLabel(QStringLiteral("lblValue_") + key, QString(), QRect(110, top, 122, 21), APage);
    row.Size = AddLabeledEdit(QStringLiteral("ledSize_") + key, QString(), QRect(235, top, 41, 21), APage);
    // textEdited fires for typing but not for a text set by the program, so RefreshRow can write
    // the size field without coming back to SizeEdited.
    connect(row.Size, &QLineEdit::textEdited, this, [this, AUsage] { SizeEdited(AUsage); });
    TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDown_") + key, QRect(280, top, 26, 21), APage);
    upDown->OnClick = [this, AUsage](bool bUp) { StepSize(AUsage, bUp); };
    QPushButton* choose =
        AddButton(QStringLiteral("btnFont_") + key, QStringLiteral("…"), QRect(310, top, 30, 21), [this, AUsage] {
            ChooseFont(AUsage);
        }, APage);
    choose->setEnabled(AUsage != fuDefault);
    row.Preview = AddPreviewImage(QStringLiteral("imgPreview_") + key, QRect(350, top - 5, 180, 32), APage);
}

bool TNvx4FormEditTextFonts::UnitIsPoint() const
{
    return GetApplicationOptions().General.bFontSizeUnitIsPoint_WhenDisplay;
}

void TNvx4FormEditTextFonts::UnitClicked()
{
    // The choice is the user's preference, not the document's: it is kept
    // even when the dialog is cancelled.
    GetApplicationOptions().General.bFontSizeUnitIsPoint_WhenDisplay = rdgFontSizeUnit->GetItemIndex() == 1;
    GetApplicationOptions().SaveToFile();
    RefreshAllRows();
}

void TNvx4FormEditTextFonts::RefreshRow(TNvx4FontUsage AUsage, bool bSizeEdit)
{
    const TRow& row = FRows[AUsage];
    // A usage without a row on a tab has an empty slot in FRows; RefreshAllRows runs over the
    // whole range and relies on this test.
    if (!row.Name)
        return;
    const TrecNvx4FontInfo& font = FFonts.Value[AUsage];
    // SizeEdited passes false: while the user types, the field is left alone, or the reformatted
    // number would replace a half-typed one.
    if (bSizeEdit)
        TQkMyUtilsVCL::LabeledEdit_SetValue(row.Size, font.GetSizeForDisplay(UnitIsPoint()), 2);
    row.Value->setText(font.ToABCText(UnitIsPoint()));
    row.Name->setStyleSheet(FamilyWasReplaced(AUsage) ? QStringLiteral("color: red") : QString());
    DrawSample(row.Preview->GetImage(), font);
    row.Preview->Changed();
}

void TNvx4FormEditTextFonts::RefreshAllRows()
{
    for (int usage = fuDefault; usage < FontUsageCount; ++usage)
        RefreshRow(static_cast<TNvx4FontUsage>(usage), true);
}

void TNvx4FormEditTextFonts::SizeEdited(TNvx4FontUsage AUsage)
{
    const bool bPoint = UnitIsPoint();
    const float value =
        TQkMyUtilsVCL::LabeledEdit_GetValue_Single(FRows[AUsage].Size, bPoint ? FallbackSizePoint : FallbackSizeMM);
    TrecNvx4FontInfo& font = FFonts.Value[AUsage];
    font.SetSize(value, bPoint);
    // A zero or negative entry becomes 3 mm in either unit, while the field still shows what was
    // typed.
    if (font.Size <= 0)
        font.Size = FallbackSizeMM;
    RefreshRow(AUsage, false);
}

void TNvx4FormEditTextFonts::StepSize(TNvx4FontUsage AUsage, bool bUp)
{
    // The stored size is in millimetres for both displays: 3 mm goes up to 3.05, and 11 points
    // (3.881 mm) go up to 4.057 mm, shown as 11.5.
    const float step = UnitIsPoint() ? HalfPointInMM : MMStep;
    TrecNvx4FontInfo& font = FFonts.Value[AUsage];
    const float size = font.Size + (bUp ? step : -step);
    // A step that would leave no size keeps the one there is.
    if (size > 0)
        font.Size = size;
    RefreshRow(AUsage, true);
}

void TNvx4FormEditTextFonts::ChooseFont(TNvx4FontUsage AUsage)
{
    // The conversion may give no font; the dialog then starts on Qt's default font.
    const std::optional<QFont> current = TQkGDIPlusFont::CreateGDIFontFromGDIPlusFont(FFonts.Value[AUsage].CreateFont());
    QFontDialog dialog(current.value_or(QFont()));
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOptions(QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    if (ModalRunner_Run(dialog) != QDialog::Accepted)
        return;
    // The chosen font brings its own size, so the size field is rewritten along with the rest of
    // the row.
    FFonts.Value[AUsage].Initialize(TQkGDIPlusFont::CreateGDIPLusFontFromGDIFont(dialog.selectedFont()));
    RefreshRow(AUsage, true);
}

void TNvx4FormEditTextFonts::SetHMIFromInfo(const TrecNvx4FormInfo_EditTextFonts& AInfo)
{
    FFonts = AInfo.Value;
    RefreshAllRows();
    // An index outside the tabs is brought to the nearest one: with six tabs, 9 becomes 5 and -1
    // becomes 0.
    TQkMyUtilsVCL::PageControl_SetActiveIndex(pcFontPages, std::clamp(AInfo.InitPageIndex, 0, pcFontPages->count() - 1));
    rdgFontSizeUnit->SetItemIndex(UnitIsPoint() ? 1 : 0);
}

void TNvx4FormEditTextFonts::GetInfoFromHMI(TrecNvx4FormInfo_EditTextFonts& AInfo) const { AInfo.Value = FFonts; }

bool ShowFormEditOptions_TextFonts(TrecNvx4FormInfo_EditTextFonts& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditTextFonts>(AInfo);
}
