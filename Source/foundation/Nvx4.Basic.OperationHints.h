#pragma once
// The numbered operation hints: the confirmations and notices that commands
// show before or after they act (before printing and exporting, when a
// Chinese character is typed into the score view, when a lyric verse would
// start at a rest, ...). Each hint has a fixed text, into which some splice
// a text of the caller, a set of buttons, the answer given when it is not
// shown, and a default show mode; the user's show mode per hint is kept in
// the application options. The hint window of the shell shows an entry of
// this table; the table itself has no widgets. Main thread only.

#include "Nvx4.Basic.AppOptions.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

enum TNvx4OperationHintOption_Buttons : uint8_t { ohobOK, ohobYesNo, ohobOkCancel };

// One entry of the table.
struct TrecNvx4OperationHintData {
    TNvx4OperationHintOption_ShowMode DefaultShowMode = ohosmAlways;
    bool DefaultModalResult = true;  // the answer when the hint is not shown
    TNvx4OperationHintOption_Buttons Buttons = ohobOK;
    QString strHint;
};

// The default show mode of a hint: forced for the four notices that must
// always be read, every time for the others. Needs no filled table.
TNvx4OperationHintOption_ShowMode OperationHint_GetDefaultShowMode(TNvx4OperationHintType AType);

// Fills every entry with its fixed values and its text without a caller text.
void OperationHintData_InitializeAll();
// Fills one entry, AText spliced into the hints that take a caller text (the
// others ignore it). A type outside the table leaves everything alone.
void OperationHintData_Build(TNvx4OperationHintType AType, const QString& AText);
// The entry of a type; nullptr outside the table.
TrecNvx4OperationHintData* OperationHintData_GetPtr(TNvx4OperationHintType AType);

// The hints shown so far in this run: all false when the program starts,
// never stored.
std::array<bool, OperationHintTypeCount>& OperationHintShownArray();
// Whether hint AType is shown now, by the mode the options store for it:
// always and forced ones every time, "once" only while this run has not
// shown it yet, "never" not at all, any other stored value every time.
// false outside the table.
bool OperationHint_IsToShow(TNvx4OperationHintType AType);

// Writes each hint's default show mode into the entries of AArray (at most
// one per hint type).
void OperationHintShowModes_SetToDefault(std::span<TNvx4OperationHintOption_ShowMode> AArray);
// Writes AMode into every entry of AArray that is not forced; forced ones stay.
void OperationHintShowModes_SetAll(std::span<TNvx4OperationHintOption_ShowMode> AArray,
                                   TNvx4OperationHintOption_ShowMode AMode);
