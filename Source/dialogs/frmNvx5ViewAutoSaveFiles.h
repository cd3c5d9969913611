#pragma once
// The auto-save viewer (TNvx5FormViewAutoSaveFiles, "查看自动保存的文件"):
// the copies of the auto-save folder, newest first, each shown by its name
// without folder and extension ("song.03"); the selected copy's last write
// (as a date and as a time ago) and size. "打开选中的文件" answers the
// selected copy's full path and closes with OK; Enter closes with OK and
// Esc with Cancel, and an OK without the button answers the record as it
// came, so nothing is opened.

#include "Nvx4.HMI.Form.h"

#include <QStringList>

class QLabel;
class QListWidget;

class TNvx5FormViewAutoSaveFiles : public TNvx4HMIForm {
public:
    TNvx5FormViewAutoSaveFiles();
    void SetHMIFromInfo(const TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo);
    void GetInfoFromHMI(TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo) const;
    // The details of the item AIndex ("---" for none or a vanished file).
    void ShowDetails(int AIndex);
    void btnOpenClick();

private:
    TrecNvx5FormInfo_ViewAutoSaveFiles FInfo;
    // Full paths in list order.
    QStringList FFiles;
    QListWidget* lbFiles;
    QLabel* lblLastEditTime;
    QLabel* lblEditTime_Span;
    QLabel* lblFileSize;
};

bool ShowFormViewAutoSaveFiles(TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo);
