#pragma once
// The template selection (TNvx5FormSelectTemplate, "从模板新建"): the
// templates listed by name; one must be chosen for OK. "删除选择的模板"
// deletes the chosen template's file at once, without a question.

#include "Nvx4.HMI.Form.h"

class QListWidget;

// The template names in name order, as the template lists show them.
QStringList Template_GetSortedNameList();

class TNvx5FormSelectTemplate : public TNvx4HMIForm {
public:
    TNvx5FormSelectTemplate();
    void SetHMIFromInfo(const TrecNvx5FormInfo_SelectTemplate& AInfo);
    void GetInfoFromHMI(TrecNvx5FormInfo_SelectTemplate& AInfo) const;

protected:
    // A template is chosen: "必须选择一个模板.".
    bool Check(bool bShowMessage) override;

private:
    void DeleteSelected();

    QListWidget* lbTemplateFiles;
};

bool ShowFormSelectTemplate(TrecNvx5FormInfo_SelectTemplate& AInfo);
