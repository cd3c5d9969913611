#pragma once
// TFormNvx4HealthCheckup ("健康体检"): the health-check report as a window of
// the operation panel. It lists the report lines of one check type (标题,
// 旋律, 歌词, 排版) of the model's last rules check, the totals over all four
// types and the verdict; a double-click on a line with a finding posts
// WM_USER+600 (the error id, the item index) to the main window, which shows
// the place. The report is what the model held at the last refresh: editing
// the score does not refresh it. GUI thread only.

#include "MyUtils.Messages.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QButtonGroup;
class QLabel;
class QListWidget;
class TNvx4SimpleBuffer;

// Posted by the report on a double-click on a line with a finding: the
// error id in wParam, the item index in lParam.
constexpr uint32_t WM_MY_HEALTHCHECKUP_ITEMCLICKED = WM_USER + 600;

class TFormNvx4HealthCheckup : public QWidget {
    Q_OBJECT

public:
    // The model of the main window's document (nullptr while there is
    // none); AMainWindow receives the clicked findings.
    using TModelGetter = std::function<TNvx4SimpleBuffer*()>;
    TFormNvx4HealthCheckup(QWidget* AParent, QObject* AMainWindow, TModelGetter AModel);

    // The list of the chosen check type and the totals of all types.
    void SetHMIFromInfo();
    int32_t GetCheckType() const;
    // Chooses check type 0 .. 3 as a click on its button does.
    void SetCheckType(int32_t ACheckType);
    QListWidget* GetResultList() const { return lbResult; }
    QString GetScoresText() const;
    QString GetItemCountText() const;
    QString GetShortDescription() const;
    // A double-click on line ALine: WM_USER+600 for a line with a finding.
    void ResultLineDoubleClicked(int32_t ALine);
    // The report no longer tells the document's findings: it is checked
    // again when it is next shown.
    void SetOutOfDate(bool Value) { FbOutOfDate = Value; }
    bool IsOutOfDate() const { return FbOutOfDate; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    bool FbOutOfDate = false;
    QPointer<QObject> FMainWindow;
    TModelGetter FModel;
    QButtonGroup* rgCheckType = nullptr;
    QListWidget* lbResult = nullptr;
    QLabel* lblScores = nullptr;
    QLabel* lblItemCount = nullptr;
    QLabel* lblShortDesctription = nullptr;
};

// When AReport exists: the full rules check on the model, the report
// refilled (no longer out of date) and repainted; without a report nothing,
// no check.
void HealthCheckup_UpdateReportIfShown(TFormNvx4HealthCheckup* AReport, const std::function<TNvx4SimpleBuffer*()>& AModel);
