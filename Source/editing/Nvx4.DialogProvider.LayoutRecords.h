#pragma once
// The info records of the part and system layout dialogs and of the
// re-spelling of pitches copied from staff notation: the layout commands
// fill them from the selection and the options, the dialogs edit them, and
// on OK the commands change the document as the record says.

#include "Nvx4.Basic.EditRecords.h"

#include <QString>

#include <cstdint>
#include <vector>

// The multi-part layout dialog ("多声部"): how many non-empty paragraphs
// the selection holds (shown only), and how every PartsCount lines become
// one system.
struct TrecFormInfo_ReformatSystemLines {
    int32_t NonEmptyParagraphCountOfSelection = 0;
    TNvx6SystemLineLayoutParams Value;

    void SetToDefault() { *this = TrecFormInfo_ReformatSystemLines(); }
};

// The paragraphs-to-systems dialog: one paragraph per part, its measures,
// how many of them a system line holds, and whether lyrics go with their notes.
struct TrecFormInfo_ParagraphesToSystems {
    int32_t ParagraphCount = 2;
    int32_t MeasureCountPerParagraph = 4;
    int32_t MeasureCountPerLine = 4;
    bool bWithLyric = true;

    void SetToDefault() { *this = TrecFormInfo_ParagraphesToSystems(); }
};

// Fails when a paragraph has fewer measures than a line is to hold; with
// bShowMessage it says so ("指定的每行小节数量太多！") through the dialog provider.
bool FormInfo_ParagraphesToSystems_Check(const TrecFormInfo_ParagraphesToSystems& AInfo, bool bShowMessage);

// The paragraph-gap dialog ("修改选区行距"): the new gap coefficient, the
// gap after each selected paragraph (shown only) and the document's line gap.
struct TrecFormInfo_ModifyParagraphGapOfSelection {
    float NewValue = 1.0f;
    std::vector<float> OldValueArray;
    float GlobalParagraphGap = 2.0f;

    void SetToDefault() { *this = TrecFormInfo_ModifyParagraphGapOfSelection(); }
};

// The paragraph-indent dialog ("设定选区段落缩进"): the indent in
// millimetres for every selected paragraph, opened with the caret
// paragraph's, and the spacing grid step its arrows move it by.
struct TrecFormInfo_SetParagraphIndent {
    float IndentValue = 0.0f;
    float GridStep = 1.0f;

    void SetToDefault() { *this = TrecFormInfo_SetParagraphIndent(); }
};

// The staff-to-numbered helper ("线译简辅助工具"): the key signature the
// pitches were copied in C from (1..7 sharps, -1..-7 flats) and whether
// they become movable do (首调) rather than fixed do.
struct TrecFormInfo_StaffToJP {
    int32_t SharpCount = 1;
    bool bConvertToShouDiao = true;

    void SetToDefault() { *this = TrecFormInfo_StaffToJP(); }
};
