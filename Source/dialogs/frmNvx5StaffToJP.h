#pragma once
// The staff-to-numbered helper (TFormNvx5StaffToJP, "线译简辅助工具"):
// pitches copied from staff notation as if in C are re-spelled for the key
// signature chosen here, as fixed do or movable do; two previews show the
// seven digits before and after.

#include "Nvx4.HMI.Form.h"

// The key item (0..13) of a key signature: n sharps item n - 1, n flats
// item 6 + n, any other count item 0; and back.
int32_t StaffToJP_ItemFromSharpCount(int32_t ASharpCount);
int32_t StaffToJP_SharpCountFromItem(int32_t AItem);

class TFormNvx5StaffToJP : public TNvx4HMIForm {
public:
    TFormNvx5StaffToJP();
    void SetHMIFromInfo(const TrecFormInfo_StaffToJP& AInfo);
    // A group without a choice leaves its field as it was.
    void GetInfoFromHMI(TrecFormInfo_StaffToJP& AInfo) const;

private:
    void UpdatePreview();

    TQkRadioGroup* rdgKey;
    TQkRadioGroup* rdgDoMode;
    TQkPreviewImage* imgOld;
    TQkPreviewImage* imgNew;
    TrecFormInfo_StaffToJP FInfo;
};

bool ShowFormStaffToJP(TrecFormInfo_StaffToJP& AInfo);
