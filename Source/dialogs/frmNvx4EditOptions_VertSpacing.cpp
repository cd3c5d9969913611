/*
 * Lets the user set the gaps between title block, score lines and lyric lines as numbers held in
 * labels beside a fixed diagram. Up-downs and the two preset buttons change only the label texts;
 * the record is written when GetInfoFromHMI reads those texts back. The lyric-to-score gap stands
 * in two labels, of which lblGapCoef_Lyric_Score leads: it is stepped and read, and its text is
 * copied to the second one after a change.
 */
#include "frmNvx4EditOptions_VertSpacing.h"

#include "MyUtils.VCL.h"

#include <QLabel>
#include <QPainter>

namespace {

// The label text is the stored value, so this also sets the precision of the result: a gap of
// 1.237 is shown as 1.24 and comes back as 1.24, even when the user changes nothing.
constexpr int Decimals = 2;

float LabelValue(const QLabel* ALabel) { return TQkMyUtilsVCL::Label_GetValue_Single(ALabel, 0); }
void ShowLabelValue(QLabel* ALabel, float AValue) { TQkMyUtilsVCL::Label_SetValue(ALabel, AValue, Decimals); }

// The diagram: a title block, a score line with two lyric lines under it,
// and the next score line, each a grey bar at the height of its gap label.
void DrawDiagram(QImage& AImage)
{
    AImage.fill(Qt::white);
    QPainter painter(&AImage);
    painter.setPen(Qt::NoPen);
    // The bars are placed by hand to match the labels' Y in the constructor. The diagram starts at
    // form Y 8, so the label at 160 begins at image Y 152, beside the gap from 154 (142 + 12) to
    // 186. Moving a bar means moving its label too.
    const struct {
        int Y;
        int Height;
        QColor Color;
    } bars[] = {{10, 24, QColor(200, 200, 200)}, {60, 18, Qt::black},         {104, 12, QColor(120, 120, 120)},
                {142, 12, QColor(120, 120, 120)}, {186, 18, Qt::black}};
    for (const auto& bar : bars)
        painter.fillRect(QRect(10, bar.Y, AImage.width() - 20, bar.Height), bar.Color);
}

} // namespace

TNvx4FormEditOptions_VertSpacing::TNvx4FormEditOptions_VertSpacing()
    : TNvx4HMIForm(QStringLiteral("TNvx4FormEditOptions_VertSpacing"), QStringLiteral("设置垂直定位(全局行距)"), 480,
                   340)
{
    TQkPreviewImage* diagram = AddPreviewImage(QStringLiteral("imgDiagram"), QRect(8, 8, 200, 214));
    DrawDiagram(diagram->GetImage());
    const auto stepped = [this](const char* AName, int AY, const std::function<void(bool)>& AStep) {
        QLabel* label = AddLabel(QString::fromLatin1(AName), QString(), QRect(216, AY, 50, 22));
        TQkUpDown* upDown = AddUpDown(QStringLiteral("UpDown") + QString::fromLatin1(AName).mid(3),
                                      QRect(268, AY, 30, 22));
        upDown->OnClick = AStep;
        return label;
    };
    // Takes the address of the member, not its value: the handler is built as an argument of
    // stepped, before the returned label is assigned, so the pointer may be read only on a click.
    const auto plain = [this](QLabel** ALabel) {
        return [this, ALabel](bool bUp) {
            ShowLabelValue(*ALabel, LabelValue(*ALabel) + (bUp ? VertSpacingStep : -VertSpacingStep));
        };
    };
    lblGapCoef_TitleBlock_Score = stepped("lblGapCoef_TitleBlock_Score", 36, plain(&lblGapCoef_TitleBlock_Score));
    lblGapCoef_Score_Lyric = stepped("lblGapCoef_Score_Lyric", 82, plain(&lblGapCoef_Score_Lyric));
    lblGapCoef_Lyric_Lyric = stepped("lblGapCoef_Lyric_Lyric", 120, plain(&lblGapCoef_Lyric_Lyric));
    // Both up-downs of the lyric-to-score gap share this handler, so a click on either one moves
    // both labels.
    const auto lyricScore = [this](bool bUp) { StepLyricScore(bUp); };
    lblGapCoef_Lyric_Score = stepped("lblGapCoef_Lyric_Score", 160, lyricScore);
    lblGapCoef_Lyric_Score2 = stepped("lblGapCoef_Lyric_Score2", 200, lyricScore);

    AddButton(QStringLiteral("btnCompact"), QStringLiteral("紧凑风格"), QRect(360, 12, 110, 25), [this] {
        TrecNvx4FormInfo_EditOptions_VertSpacing_Value value;
        value.SetToCompact_Init();
        ShowValue(value.VertSpacingParam);
    });
    AddButton(QStringLiteral("btnDefault"), QStringLiteral("恢复缺省"), QRect(360, 42, 110, 25), [this] {
        TrecNvx4FormInfo_EditOptions_VertSpacing_Value value;
        value.SetToDefault_Init();
        ShowValue(value.VertSpacingParam);
    });
    AddOKCancelRemove(QRect(360, 160, 110, 25), QRect(360, 190, 110, 25), nullptr);
    QGroupBox* remark = AddGroupBox(QStringLiteral("gbRemark"), QStringLiteral("说明"), QRect(8, 236, 464, 96));
    AddNote(QStringLiteral("memRemark"),
            {QStringLiteral("通常所说的“行距”，指的是“歌词行-乐谱行”。也叫做“全局行距”。"),
             QStringLiteral("调整行距参数的快捷键是：Alt+Shift+[ 或者 Alt+Shift+]")},
            QRect(8, 18, 448, 70), remark);
}

void TNvx4FormEditOptions_VertSpacing::SetHMIFromInfo(const TrecNvx4FormInfo_EditOptions_VertSpacing& AInfo)
{
    ShowValue(AInfo.Value.VertSpacingParam);
}

void TNvx4FormEditOptions_VertSpacing::ShowValue(const TrecNvx4DocOptionsParam_VertSpacing& AValue)
{
    ShowLabelValue(lblGapCoef_TitleBlock_Score, AValue.GapCoef_TitleBlock_Score);
    ShowLabelValue(lblGapCoef_Score_Lyric, AValue.GapCoef_Score_Lyric);
    ShowLabelValue(lblGapCoef_Lyric_Lyric, AValue.GapCoef_Lyric_Lyric);
    ShowLabelValue(lblGapCoef_Lyric_Score, AValue.GapCoef_Lyric_Score);
    lblGapCoef_Lyric_Score2->setText(lblGapCoef_Lyric_Score->text());
}

void TNvx4FormEditOptions_VertSpacing::StepLyricScore(bool bUp)
{
    // Uses its own step function instead of adding VertSpacingStep, and starts from the first
    // label whichever up-down was clicked.
    ShowLabelValue(lblGapCoef_Lyric_Score, VertSpacing_StepLyricScoreGap(LabelValue(lblGapCoef_Lyric_Score), bUp));
    lblGapCoef_Lyric_Score2->setText(lblGapCoef_Lyric_Score->text());
}

void TNvx4FormEditOptions_VertSpacing::GetInfoFromHMI(TrecNvx4FormInfo_EditOptions_VertSpacing& AInfo) const
{
    // Must come before the assignments, which it would otherwise overwrite. Fields of the group
    // without a label take what SetToDefault gives, not what the caller's record held.
    AInfo.Value.SetToDefault();
    TrecNvx4DocOptionsParam_VertSpacing& value = AInfo.Value.VertSpacingParam;
    value.GapCoef_TitleBlock_Score = LabelValue(lblGapCoef_TitleBlock_Score);
    value.GapCoef_Score_Lyric = LabelValue(lblGapCoef_Score_Lyric);
    value.GapCoef_Lyric_Lyric = LabelValue(lblGapCoef_Lyric_Lyric);
    value.GapCoef_Lyric_Score = LabelValue(lblGapCoef_Lyric_Score);
}

bool ShowFormEditOptions_VertSpacing(TrecNvx4FormInfo_EditOptions_VertSpacing& AInfo)
{
    return HMI_ShowForm<TNvx4FormEditOptions_VertSpacing>(AInfo);
}
