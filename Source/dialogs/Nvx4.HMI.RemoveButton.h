#pragma once
// The show function of a tool dialog whose "删除" button closes it with
// mrAbort: the caller then only removes the marks the tool made, so the
// record keeps what it was opened with and only its bDelete is set.

#include "Nvx4.HMI.Form.h"

// true on OK (the controls read back, bDelete false) and on "删除"
// (bDelete true, the other fields as given); false on Cancel.
template <typename TForm, typename TInfo>
bool HMI_ShowFormWithRemove(TInfo& AInfo)
{
    TForm form;
    form.SetHMIFromInfo(AInfo);
    const int result = form.ShowModal();
    if (result == mrAbort) {
        AInfo.bDelete = true;
        return true;
    }
    if (result != mrOk)
        return false;
    form.GetInfoFromHMI(AInfo);
    return true;
}
