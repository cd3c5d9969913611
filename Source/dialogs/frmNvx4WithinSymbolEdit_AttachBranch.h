#pragma once
// The tool window of in-place branch editing (TNvx4FormWithinSymbolEdit_AttachBranch,
// "在线编辑临时声部"): a pad of buttons, each known by its tag, and the keys
// typed into it, both handed to the editing window as queued calls of the
// info record (Tab as the code 126, so that it moves no focus); Enter and
// Esc close it with OK, the close box without, and its closing is reported
// the same way either way. It places itself centred 50 pixels below the
// branch's rectangle on the screen, or above it where below would leave
// the screen.

#include "Nvx4.HMI.Form.h"

#include <cstdint>
#include <utility>
#include <vector>

// One button of the pad: its tag, caption and hint (the notes' captions
// and hints are made from their tags).
struct TrecNvx4BranchToolButton {
    int32_t Tag;
    const char16_t* Caption;
    const char16_t* Hint;
};

// The hint of a note button (tags 0 to 20: high, middle, low 1 to 7).
QString WithinSymbolEdit_AttachBranch_NoteHint(int32_t ATag);

// The pad's buttons in their order: the 21 notes (tags 0 to 20), then the
// commands by tag (29 to 32 and 58 are no commands).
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
    // The note buttons' pictures: the note drawn as the score draws it.
    void DrawNoteButtonPictures();

    TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch FInfo;
    std::vector<std::pair<int32_t, QPushButton*>> FButtons;
};

bool ShowFormWithinSymbolEdit_AttachBranch(TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo);
