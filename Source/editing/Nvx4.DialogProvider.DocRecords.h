#pragma once
// The info records of the document dialogs: text and note fonts, paper,
// horizontal and vertical spacing, templates. The option operations fill
// them from the current document (the music font's fonts, the global
// document options), the dialogs edit them, and on OK the operations write
// what changed back into the document text.

#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"

#include <QString>

#include <cstdint>

// The page set-up's record (a record despite its name).
struct TNvx4FormEditOptions_SetupPaper {
    TrecNvx4DocOptionsParam_Paper Value;

    // A4 portrait, margins 20.
    void SetToDefault() { Value.SetToDefault(); }
};

// The text-font dialog: one font per usage and the tab it opens at.
struct TrecNvx4FormInfo_EditTextFonts {
    TrecNvx4FontInfos Value;
    int32_t InitPageIndex = 0;
};

// The note-font dialog: the note digits' face, height and proportions.
struct TrecNvx4FormInfo_EditNoteFonts {
    TrecNvx4DocOptionsParam_Digit Value;
};

// The two groups of the horizontal-spacing dialog.
struct TrecNvx4FormInfo_EditOptions_HorzSpacing_Value {
    TrecNvx4DocOptionsParam_HorzSpacing_AWCoef AW;
    TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef Gap;

    // Both groups of the current document options.
    void SetToDefault();
    // The built-in defaults (the table computed from the parameters).
    void SetToDefault_Init();
    // One of the seven presets, from the built-in defaults; any other index
    // changes nothing.
    void SetHorzSpacingFavoriteIndex(int32_t AIndex);
    // Both groups widened by AZoomFactor, or narrowed by it with bNarrow.
    void Scale(bool bNarrow, float AZoomFactor);
};

struct TrecNvx4FormInfo_EditOptions_HorzSpacing {
    TrecNvx4FormInfo_EditOptions_HorzSpacing_Value Value;

    void SetToDefault() { Value.SetToDefault(); }
};

struct TrecNvx4FormInfo_EditOptions_VertSpacing_Value {
    TrecNvx4DocOptionsParam_VertSpacing VertSpacingParam;

    // The group of the current document options.
    void SetToDefault();
    void SetToDefault_Init() { VertSpacingParam.SetToDefault(); }
    void SetToCompact_Init() { VertSpacingParam.SetToCompactStyle(); }
};

struct TrecNvx4FormInfo_EditOptions_VertSpacing {
    TrecNvx4FormInfo_EditOptions_VertSpacing_Value Value;

    void SetToDefault() { Value.SetToDefault(); }
};

// The notation option dialogs of arcs, chords, lyrics and special meters;
// accompaniment and drum characters edit their plain group. SetToDefault
// takes the group of the current document options.
struct TrecNvx4FormInfo_EditOptions_Arc {
    TrecNvx4DocOptionsParam_Arc Value;

    void SetToDefault() { Value = GetDocOptions().Param_Arc; }
};

struct TrecNvx4FormInfo_EditOptions_Chord {
    TrecNvx4DocOptionsParam_Chord Value;

    void SetToDefault() { Value = GetDocOptions().Param_Chord; }
};

struct TrecNvx4FormInfo_EditOptions_Lyric {
    TrecNvx4DocOptionsParam_Lyric Value;

    void SetToDefault() { Value = GetDocOptions().Param_Lyric; }
};

struct TrecNvx4FormInfo_EditOptions_SpecialMeter {
    TrecNvx4DocOptionsParam_SpecialMeter Value;

    void SetToDefault() { Value = GetDocOptions().Param_SpecialMeter; }
};

// The save-as-template and template-selection dialogs: the full path of
// the template.
struct TrecNvx5FormInfo_SaveAsTemplate {
    QString FileName;
};

struct TrecNvx5FormInfo_SelectTemplate {
    QString FileName;
};

// The step of the vertical spacing's lyric-to-score gap, which never shows
// 0: a step that would end within (-0.05, 0.05) ends at -0.05 going down and
// at 0.05 going up.
constexpr float VertSpacingStep = 0.05f;
float VertSpacing_StepLyricScoreGap(float AValue, bool bUp);
