#pragma once
// The save-as-template dialog (TNvx5FormSaveAsTemplate, "存为模板"): the
// existing templates listed by name, and the name of the new one, which
// must be a valid file name; an existing name is replaced only when the
// user agrees.

#include "Nvx4.HMI.Form.h"

class QListWidget;

class TNvx5FormSaveAsTemplate : public TNvx4HMIForm {
public:
    TNvx5FormSaveAsTemplate();
    // The template path of the typed name.
    void GetInfoFromHMI(TrecNvx5FormInfo_SaveAsTemplate& AInfo) const;

protected:
    bool Check(bool bShowMessage) override;

private:
    QListWidget* lbTemplateFiles;
    TQkLabeledEdit* ledFileName;
};

bool ShowFormSaveAsTemplate(QString& FileName);
