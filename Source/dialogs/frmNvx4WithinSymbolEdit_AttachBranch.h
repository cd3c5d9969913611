#pragma once
// The tool window of in-place branch editing (TNvx4FormWithinSymbolEdit_AttachBranch,
// "在线编辑临时声部"): a pad of buttons, each known by its tag, and the keys
// typed into it, both handed to the editing window as queued calls of the
// info record; Enter, Esc and the close box close it (with OK), and its
// closing is reported the same way. It places itself below the branch's
// rectangle on the screen.

#include "Nvx4.HMI.Form.h"

#include <cstdint>
#include <utility>
#include <vector>

// One button of the pad: its tag and caption.
struct TrecNvx4BranchToolButton {
    int32_t Tag;
    const char16_t* Caption;
};

// The pad's buttons in their order: the 21 notes (tags 0 to 20), then the
// commands by tag.
const std::vector<TrecNvx4BranchToolButton>& WithinSymbolEdit_AttachBranch_Buttons();

class TNvx4FormWithinSymbolEdit_AttachBranch : public TNvx4HMIForm {
public:
    explicit TNvx4FormWithinSymbolEdit_AttachBranch(const TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo);
    ~TNvx4FormWithinSymbolEdit_AttachBranch() override;

    // The button of a tag; nullptr for none.
    QPushButton* ButtonOfTag(int32_t ATag) const;

protected:
    // Enter and Esc close; every other key goes to the editing window.
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;
    // Placed by the branch instead of centred on the main window.
    void showEvent(QShowEvent* AEvent) override;

private:
    void PlaceBelow(const TRect& ARect);

    TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch FInfo;
    std::vector<std::pair<int32_t, QPushButton*>> FButtons;
};

bool ShowFormWithinSymbolEdit_AttachBranch(TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo);
