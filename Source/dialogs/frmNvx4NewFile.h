#pragma once
// The new-document dialog (TNvx4FormNewFile, "新建文档"): a blank document
// with its own paper and title block, a document from a template (the
// default template chosen when it exists), or another document's settings
// with its contents removed. The form keeps its own copies of paper and
// title; the default-template button saves the application options at once.

#include "Nvx4.HMI.Form.h"

class QRadioButton;

class TNvx4FormNewFile : public TNvx4HMIForm {
public:
    TNvx4FormNewFile();
    void SetHMIFromInfo(const TrecNvx4FormInfo_NewFile& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_NewFile& AInfo) const;

protected:
    // The chosen template or other document must exist: "不存在指定的文件！".
    bool Check(bool bShowMessage) override;

private:
    void SelectDefaultTemplate();
    void ChoiceClicked(QRadioButton* AButton);
    void UpdateEnabled();
    void SetupTitle();
    void SetupPaper();
    void BrowseAnotherFile();
    void SetDefaultTemplate();

    QRadioButton* rbBlankFile;
    QRadioButton* rbFromTemplateFile;
    QRadioButton* rbFromAnotherFile;
    QPushButton* btnSetupPaper;
    QPushButton* btnSetupTitle;
    QPushButton* btnSetupOther;
    QComboBox* cbbTemplateFiles;
    QPushButton* btnAsDefaultTemplate;
    TQkLabeledEdit* ledAnotherFileName;
    QPushButton* sbtnOpenAnotherFile;
    TNvx4FormEditOptions_SetupPaper FPaper;
    TrecNvx4SectionTitleBuffer FTitle;
    bool FbTitleChanged = false;
};

bool ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo);
