#pragma once
// The lyric lock dialog (TNvx5FormSelectLyricLockMode, "设置歌词锁定模式"):
// whether typing and deleting notes moves the following lyrics; "帮助"
// explains the three modes.

#include "Nvx4.HMI.Form.h"

// The help text of the three modes, paragraphs apart by empty lines.
QString LyricLockMode_HelpText();

class TNvx5FormSelectLyricLockMode : public TNvx4HMIForm {
public:
    TNvx5FormSelectLyricLockMode();
    void SetHMIFromInfo(const TrecNvx4FormInfo_SelectLyricLockMode& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_SelectLyricLockMode& AInfo) const;

private:
    TQkRadioGroup* rdgMode;
};

bool ShowFormSelectLyricLockMode(TrecNvx4FormInfo_SelectLyricLockMode& AInfo);
