/*
 * Builds the health-check window and fills it from the model's last rules check.
 * HealthCheckup_UpdateReportIfShown runs the check and then SetHMIFromInfo, while a change of
 * check type calls SetHMIFromInfo alone and so only reads the held result again. The model is
 * fetched through the getter at each use and is not kept, because the document can change or be
 * absent. A list row's number is the key ResultLineDoubleClicked hands back to the model, so the
 * list must keep the order in which the model returned the lines.
 */
#include "frmNvx4HealthCheckup.h"

#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The index is the button id and also the check type passed to the model, so the order here may
// not change on its own.
constexpr const char16_t* CheckTypeCaptions[] = {u"标题", u"旋律", u"歌词", u"排版"};

QLabel* AddTotalRow(QVBoxLayout& ALayout, const char16_t* ACaption, QWidget* AParent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf16(ACaption), AParent));
    auto* value = new QLabel(AParent);
    row->addWidget(value, 1);
    ALayout.addLayout(row);
    return value;
}

} // namespace

TFormNvx4HealthCheckup::TFormNvx4HealthCheckup(QWidget* AParent, QObject* AMainWindow, TModelGetter AModel)
    : QWidget(AParent), FMainWindow(AMainWindow), FModel(std::move(AModel))
{
    setObjectName(QStringLiteral("HealthCheckupForm"));
    setWindowTitle(QStringLiteral("健康体检"));
    resize(256, 420);
    auto* layout = new QVBoxLayout(this);

    auto* types = new QGroupBox(QStringLiteral("明细"), this);
    auto* typesLayout = new QHBoxLayout(types);
    rgCheckType = new QButtonGroup(this);
    for (int32_t i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QString::fromUtf16(CheckTypeCaptions[i]), types);
        rgCheckType->addButton(button, i);
        typesLayout->addWidget(button);
    }
    // Done before the connect, and idClicked answers clicks only, not setChecked; the constructor
    // therefore leaves the report empty, and SetCheckType has to refill it itself.
    rgCheckType->button(0)->setChecked(true);
    connect(rgCheckType, &QButtonGroup::idClicked, this, [this] { SetHMIFromInfo(); });
    layout->addWidget(types);

    auto* report = new QGroupBox(QStringLiteral("报告 (双击可跳转)"), this);
    auto* reportLayout = new QVBoxLayout(report);
    lbResult = new QListWidget(report);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    connect(lbResult, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* AItem) { ResultLineDoubleClicked(lbResult->row(AItem)); });
    reportLayout->addWidget(lbResult);
    layout->addWidget(report, 1);

    auto* totals = new QGroupBox(QStringLiteral("结果 (仅供参考)"), this);
    auto* totalsLayout = new QVBoxLayout(totals);
    lblScores = AddTotalRow(*totalsLayout, u"疾病指数：", totals);
    lblItemCount = AddTotalRow(*totalsLayout, u"问题数量：", totals);
    lblShortDesctription = new QLabel(totals);
    lblShortDesctription->setWordWrap(true);
    totalsLayout->addWidget(lblShortDesctription);
    layout->addWidget(totals);
}

int32_t TFormNvx4HealthCheckup::GetCheckType() const { return rgCheckType->checkedId(); }

void TFormNvx4HealthCheckup::SetCheckType(int32_t ACheckType)
{
    // An id outside 0 .. 3 has no button: the old choice and the old report stay.
    if (QAbstractButton* button = rgCheckType->button(ACheckType)) {
        button->setChecked(true);
        SetHMIFromInfo();
    }
}

void TFormNvx4HealthCheckup::SetHMIFromInfo()
{
    lbResult->clear();
    // An unset getter counts as no model; the old texts are cleared so that they are not taken for
    // results.
    const TNvx4SimpleBuffer* model = FModel ? FModel() : nullptr;
    if (!model) {
        lblScores->clear();
        lblItemCount->clear();
        lblShortDesctription->clear();
        return;
    }
    lbResult->addItems(model->HealthCheckup_GetResultStringsFromType(GetCheckType()));
    int32_t count = 0, scores = 0;
    QString verdict;
    model->HealthCheckup_GetAllItemsCountAndScores(count, scores, verdict);
    lblScores->setText(QString::number(scores));
    lblItemCount->setText(QString::number(count));
    lblShortDesctription->setText(verdict);
}

QString TFormNvx4HealthCheckup::GetScoresText() const { return lblScores->text(); }
QString TFormNvx4HealthCheckup::GetItemCountText() const { return lblItemCount->text(); }
QString TFormNvx4HealthCheckup::GetShortDescription() const { return lblShortDesctription->text(); }

void TFormNvx4HealthCheckup::ResultLineDoubleClicked(int32_t ALine)
{
    const TNvx4SimpleBuffer* model = FModel ? FModel() : nullptr;
    if (!model || ALine < 0)
        return;
    // These start values mean "no finding"; a line for which the model leaves them posts nothing.
    TNvx4RulesCheckResult_ErrorID id = rcreNone;
    int32_t index = -1;
    model->HealthCheckup_GetItemClickedInfoFromType(GetCheckType(), ALine, id, index);
    if (id != rcreNone && index >= 0)
        PostMessage(FMainWindow, WM_MY_HEALTHCHECKUP_ITEMCLICKED, id, index);
}

void TFormNvx4HealthCheckup::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    // FbOutOfDate starts false, so a first show runs no check unless SetOutOfDate(true) came
    // before it.
    if (FbOutOfDate)
        HealthCheckup_UpdateReportIfShown(this, FModel);
}

void HealthCheckup_UpdateReportIfShown(TFormNvx4HealthCheckup* AReport, const std::function<TNvx4SimpleBuffer*()>& AModel)
{
    if (!AReport)
        return;
    // Cleared even when there is no model; the report is then simply emptied.
    AReport->SetOutOfDate(false);
    if (TNvx4SimpleBuffer* model = AModel ? AModel() : nullptr)
        model->RulesCheck(false);
    AReport->SetHMIFromInfo();
    AReport->update();
}
