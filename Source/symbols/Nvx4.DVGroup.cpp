/*
 * Turns a constant list of pattern texts into a searchable table of rhythm figures and answers
 * lookup and toggle questions about it. Building runs one way: AddRows picks the text of a row,
 * FromString parses it into an item, and the item and its durations go into two parallel vectors;
 * Check then accepts or rejects the result. The queries scan those vectors in order, so the order
 * of the rows decides which match wins. Toggle sits on top of the others: it finds the old figure
 * with IndexOf, gets the cycle from FindItems and steps one place along it. An item index has
 * meaning only for tables built with the same single-note setting.
 */
#include "Nvx4.DVGroup.h"

#include "MyUtils.Math.h"
#include "MyUtils.Windows.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.TextScan.h"

#include <algorithm>
#include <array>

namespace {

constexpr float DVEps = 0.01f;
// Passed as the second argument of each EAssertionFailed raised here, next to the message.
constexpr char UnitName[] = "Nvx4.DVGroup";

constexpr TNvx4DVGroupRowText Row(const char* AText) { return {AText, nullptr, false}; }
constexpr TNvx4DVGroupRowText SingleNoteRow(const char* AText) { return {AText, nullptr, true}; }
// A row whose priority the older toggle order changes.
constexpr TNvx4DVGroupRowText ToggleOrderRow(const char* AText, const char* AOldOrderText)
{
    // Both texts describe the same figure and differ only in the Prt field, so the row keeps its
    // place in the table under either order and only its place in the toggle cycle moves. The
    // dotted quarter plus eighth (3,1 in 1/8) is Prt2 here and Prt1 in the older order, where it
    // changes places with 3,1 in 1/16.
    return {AText, AOldOrderText, false};
}

// Every row in table order: by beat unit (eighth, dotted quarter, quarter,
// then the extra rows), inside a beat unit by note count, inside a note
// count by unit.
constexpr TNvx4DVGroupRowText BuiltInRows[] = {
    // 8th beat, 1 note, unit 1/8 (single-note rows)
    SingleNoteRow("8th,1Notes,1/8,ExtraNo,TupletNo,Prt0,1"),
    SingleNoteRow("8th,1Notes,1/8,ExtraNo,TupletNo,Prt1,3"),
    // 8th beat, 2 notes, unit 1/8
    Row("8th,2Notes,1/8,ExtraNo,TupletNo,Prt1,2,1"),
    Row("8th,2Notes,1/8,ExtraNo,TupletNo,Prt2,1,2"),
    // 8th beat, 2 notes, unit 1/16
    Row("8th,2Notes,1/16,ExtraNo,TupletNo,Prt0,1,1"),
    Row("8th,2Notes,1/16,ExtraNo,TupletNo,PPPP,3,1"),
    Row("8th,2Notes,1/16,ExtraNo,TupletNo,PPPP,1,3"),
    // 8th beat, 2 notes, unit 1/32
    Row("8th,2Notes,1/32,ExtraNo,TupletNo,PPPP,3,1"),
    Row("8th,2Notes,1/32,ExtraNo,TupletNo,PPPP,1,3"),
    // 8th beat, 3 notes, unit 1/8
    Row("8th,3Notes,1/8,ExtraNo,TupletNo,Prt0,1,1,1"),
    // 8th beat, 3 notes, unit 1/16
    Row("8th,3Notes,1/16,ExtraNo,TupletNo,Prt1,1,1,4"),
    Row("8th,3Notes,1/16,ExtraNo,TupletNo,Prt2,4,1,1"),
    Row("8th,3Notes,1/16,ExtraNo,TupletNo,PPPP,2,1,1"),
    Row("8th,3Notes,1/16,ExtraNo,TupletNo,PPPP,1,1,2"),
    // 8th beat, 3 notes, unit 1/32
    Row("8th,3Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,1"),
    Row("8th,3Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,2"),
    Row("8th,3Notes,1/32,ExtraNo,TupletNo,PPPP,1,2,1"),
    // 8th beat, 4 notes, unit 1/16
    Row("8th,4Notes,1/16,ExtraNo,TupletNo,Prt0,2,2,1,1"),
    Row("8th,4Notes,1/16,ExtraNo,TupletNo,Prt1,1,1,2,2"),
    Row("8th,4Notes,1/16,ExtraNo,TupletNo,Prt2,2,1,1,2"),
    Row("8th,4Notes,1/16,ExtraNo,TupletNo,PPPP,1,1,1,1"),
    // 8th beat, 4 notes, unit 1/32
    Row("8th,4Notes,1/32,ExtraNo,TupletNo,PPPP,4,4,3,1"),
    Row("8th,4Notes,1/32,ExtraNo,TupletNo,PPPP,4,3,1,4"),
    Row("8th,4Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,4,4"),
    Row("8th,4Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,1,1"),
    // 8th beat, 5 notes, unit 1/16
    Row("8th,5Notes,1/16,ExtraNo,TupletNo,Prt0,2,1,1,1,1"),
    Row("8th,5Notes,1/16,ExtraNo,TupletNo,Prt1,1,1,2,1,1"),
    Row("8th,5Notes,1/16,ExtraNo,TupletNo,Prt2,1,1,1,1,2"),
    // 8th beat, 5 notes, unit 1/32
    Row("8th,5Notes,1/32,ExtraNo,TupletNo,PPPP,4,2,2,3,1"),
    Row("8th,5Notes,1/32,ExtraNo,TupletNo,PPPP,4,3,1,3,1"),
    Row("8th,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,4,3,1"),
    Row("8th,5Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,4,3,1"),
    Row("8th,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,3,1,4"),
    Row("8th,5Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,2,2,4"),
    Row("8th,5Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,3,1,4"),
    // 8th beat, 6 notes, unit 1/16
    Row("8th,6Notes,1/16,ExtraNo,TupletNo,Prt0,1,1,1,1,1,1"),
    // 8th beat, 6 notes, unit 1/32
    Row("8th,6Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,1,1,4,4"),
    Row("8th,6Notes,1/32,ExtraNo,TupletNo,PPPP,4,4,1,1,1,1"),
    Row("8th,6Notes,1/32,ExtraNo,TupletNo,PPPP,4,1,1,1,1,4"),
    // 4thDot beat, 1 note, unit 1/8 (single-note rows)
    SingleNoteRow("4thDot,1Notes,1/8,ExtraNo,TupletNo,Prt0,3"),
    // 4thDot beat, 2 notes, unit 1/8
    Row("4thDot,2Notes,1/8,ExtraNo,TupletNo,Prt0,2,1"),
    Row("4thDot,2Notes,1/8,ExtraNo,TupletNo,Prt1,1,2"),
    // 4thDot beat, 2 notes, unit 1/16
    Row("4thDot,2Notes,1/16,ExtraNo,TupletNo,PPPP,3,3"),
    // 4thDot beat, 3 notes, unit 1/8
    Row("4thDot,3Notes,1/8,ExtraNo,TupletNo,Prt0,1,1,1"),
    // 4thDot beat, 3 notes, unit 1/16
    Row("4thDot,3Notes,1/16,ExtraNo,TupletNo,Prt1,3,1,2"),
    Row("4thDot,3Notes,1/16,ExtraNo,TupletNo,Prt2,2,3,1"),
    Row("4thDot,3Notes,1/16,ExtraNo,TupletNo,PPPP,3,2,1"),
    Row("4thDot,3Notes,1/16,ExtraNo,TupletNo,PPPP,2,1,3"),
    Row("4thDot,3Notes,1/16,ExtraNo,TupletNo,PPPP,1,2,3"),
    Row("4thDot,3Notes,1/16,ExtraNo,TupletNo,PPPP,1,3,2"),
    Row("4thDot,3Notes,1/16,ExtraNo,TupletNo,Prt3,4,1,1"),
    Row("4thDot,3Notes,1/16,ExtraNo,TupletNo,Prt4,1,1,4"),
    // 4thDot beat, 3 notes, unit 1/32
    Row("4thDot,3Notes,1/32,ExtraNo,TupletNo,PPPP,8,3,1"),
    Row("4thDot,3Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,8"),
    // 4thDot beat, 4 notes, unit 1/16
    Row("4thDot,4Notes,1/16,ExtraNo,TupletNo,Prt0,1,1,2,2"),
    Row("4thDot,4Notes,1/16,ExtraNo,TupletNo,Prt1,2,1,1,2"),
    Row("4thDot,4Notes,1/16,ExtraNo,TupletNo,Prt2,2,2,1,1"),
    Row("4thDot,4Notes,1/16,ExtraNo,TupletNo,PPPP,3,1,1,1"),
    Row("4thDot,4Notes,1/16,ExtraNo,TupletNo,PPPP,1,3,1,1"),
    Row("4thDot,4Notes,1/16,ExtraNo,TupletNo,PPPP,1,1,3,1"),
    // 4thDot beat, 4 notes, unit 1/32
    Row("4thDot,4Notes,1/32,ExtraNo,TupletNo,PPPP,4,4,3,1"),
    Row("4thDot,4Notes,1/32,ExtraNo,TupletNo,PPPP,4,3,1,4"),
    Row("4thDot,4Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,4,4"),
    // 4thDot beat, 5 notes, unit 1/16
    Row("4thDot,5Notes,1/16,ExtraNo,TupletNo,Prt0,2,1,1,1,1"),
    Row("4thDot,5Notes,1/16,ExtraNo,TupletNo,Prt1,1,1,2,1,1"),
    Row("4thDot,5Notes,1/16,ExtraNo,TupletNo,Prt2,1,1,1,1,2"),
    // 4thDot beat, 5 notes, unit 1/32
    Row("4thDot,5Notes,1/32,ExtraNo,TupletNo,PPPP,4,2,2,3,1"),
    Row("4thDot,5Notes,1/32,ExtraNo,TupletNo,PPPP,4,3,1,3,1"),
    Row("4thDot,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,4,3,1"),
    Row("4thDot,5Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,4,3,1"),
    Row("4thDot,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,3,1,4"),
    Row("4thDot,5Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,3,1,4"),
    // 4thDot beat, 6 notes, unit 1/16
    Row("4thDot,6Notes,1/16,ExtraNo,TupletNo,Prt0,1,1,1,1,1,1"),
    // 4thDot beat, 6 notes, unit 1/32
    Row("4thDot,6Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,2,2,2,2"),
    Row("4thDot,6Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,3,1,2,2"),
    Row("4thDot,6Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,2,2,3,1"),
    Row("4thDot,6Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,3,1,3,1"),
    Row("4thDot,6Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,2,2,3,1"),
    Row("4thDot,6Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,3,1,2,2"),
    Row("4thDot,6Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,3,1,3,1"),
    // 4th beat, 1 note, unit 1/8 (single-note rows)
    SingleNoteRow("4th,1Notes,1/8,ExtraNo,TupletNo,Prt0,2"),
    SingleNoteRow("4th,1Notes,1/8,ExtraNo,TupletNo,Prt1,4"),
    SingleNoteRow("4th,1Notes,1/8,ExtraNo,TupletNo,Prt2,6"),
    SingleNoteRow("4th,1Notes,1/8,ExtraNo,TupletNo,Prt3,8"),
    // 4th beat, 2 notes, unit 1/8
    Row("4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1"),
    ToggleOrderRow("4th,2Notes,1/8,ExtraNo,TupletNo,Prt2,3,1", "4th,2Notes,1/8,ExtraNo,TupletNo,Prt1,3,1"),
    ToggleOrderRow("4th,2Notes,1/8,ExtraNo,TupletNo,Prt3,1,3", "4th,2Notes,1/8,ExtraNo,TupletNo,Prt4,1,3"),
    // 4th beat, 2 notes, unit 1/16
    ToggleOrderRow("4th,2Notes,1/16,ExtraNo,TupletNo,Prt1,3,1", "4th,2Notes,1/16,ExtraNo,TupletNo,Prt2,3,1"),
    ToggleOrderRow("4th,2Notes,1/16,ExtraNo,TupletNo,Prt4,1,3", "4th,2Notes,1/16,ExtraNo,TupletNo,Prt3,1,3"),
    Row("4th,2Notes,1/16,ExtraNo,TupletNo,PPPP,7,1"),
    Row("4th,2Notes,1/16,ExtraNo,TupletNo,PPPP,1,7"),
    // 4th beat, 3 notes, unit 1/8
    Row("4th,3Notes,1/8,ExtraNo,TupletNo,Prt2,1,2,1"),
    // 4th beat, 3 notes, unit 1/16
    Row("4th,3Notes,1/16,ExtraNo,TupletNo,Prt0,2,1,1"),
    Row("4th,3Notes,1/16,ExtraNo,TupletNo,Prt1,1,1,2"),
    ToggleOrderRow("4th,3Notes,1/16,ExtraNo,TupletNo,Prt4,1,2,1", "4th,3Notes,1/16,ExtraNo,TupletNo,Prt3,1,2,1"),
    ToggleOrderRow("4th,3Notes,1/16,ExtraNo,TupletNo,Prt3,6,1,1", "4th,3Notes,1/16,ExtraNo,TupletNo,Prt4,6,1,1"),
    Row("4th,3Notes,1/16,ExtraNo,TupletNo,Prt5,1,1,6"),
    // 4th beat, 3 notes, unit 1/32
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,6,1,1"),
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,6"),
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,4,3,1"),
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,1,3,4"),
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,4,1,3"),
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,4"),
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,3,4,1"),
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,1,4,3"),
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,14,1,1"),
    Row("4th,3Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,14"),
    // 4th beat, 4 notes, unit 1/16
    Row("4th,4Notes,1/16,ExtraNo,TupletNo,Prt0,1,1,1,1"),
    Row("4th,4Notes,1/16,ExtraNo,TupletNo,Prt1,2,4,1,1"),
    Row("4th,4Notes,1/16,ExtraNo,TupletNo,Prt2,1,1,4,2"),
    // 4th beat, 4 notes, unit 1/32
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,2,4"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,4,1,1,2"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,4,2,1,1"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,1,4"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,2,4,1,1"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,4,2"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,Prt3,3,1,2,2"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,Prt4,2,3,1,2"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,Prt5,2,2,3,1"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,1,3"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,3,2"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,1,3,2,2"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,3,1"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,1,3,3,1"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,1,3,1,3"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,1,3"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,4,8,3,1"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,4,8,1,3"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,8,4"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,1,3,8,4"),
    Row("4th,4Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,1,12"),
    // 4th beat, 5 notes, unit 1/16
    Row("4th,5Notes,1/16,ExtraNo,TupletNo,Prt0,1,1,4,1,1"),
    // 4th beat, 5 notes, unit 1/32
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,Prt1,2,1,1,2,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,Prt2,1,1,2,2,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,Prt3,2,2,1,1,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,Prt4,2,2,2,1,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,1,2,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,2,1,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,2,1,2,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,4,1,1,1,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,4,1,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,1,1,4"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,2,1,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,1,1,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,3,1,1,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,3,1,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,2,3,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,1,3,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,3,2,1,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,3,1,1,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,3,1,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,1,3,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,2,1,3"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,1,1,3"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,3,1,8,2,2"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,8,3,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,12,1,1,1,1"),
    Row("4th,5Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,1,1,12"),
    // 4th beat, 6 notes, unit 1/32
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,Prt0,1,1,1,1,2,2"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,Prt1,2,1,1,1,1,2"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,Prt2,2,2,1,1,1,1"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,1,2,1,1"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,2,2,1,1"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,2,1,1,2"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,Prt3,1,1,1,1,3,1"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,Prt4,3,1,1,1,1,1"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,PPPP,2,1,1,8,2,2"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,PPPP,1,1,2,8,2,2"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,8,2,1,1"),
    Row("4th,6Notes,1/32,ExtraNo,TupletNo,PPPP,2,2,8,1,1,2"),
    // 4th beat, 7 notes, unit 1/32
    Row("4th,7Notes,1/32,ExtraNo,TupletNo,Prt0,1,1,1,1,1,1,2"),
    Row("4th,7Notes,1/32,ExtraNo,TupletNo,Prt1,1,1,1,1,2,1,1"),
    Row("4th,7Notes,1/32,ExtraNo,TupletNo,Prt2,1,1,2,1,1,1,1"),
    Row("4th,7Notes,1/32,ExtraNo,TupletNo,Prt3,2,1,1,1,1,1,1"),
    // 4th beat, 8 notes, unit 1/32
    Row("4th,8Notes,1/32,ExtraNo,TupletNo,Prt0,1,1,1,1,1,1,1,1"),
    // Additional figures: found by IndexOf, skipped by the _NoExtra lookups.
    Row("4th,2Notes,1/16,ExtraYes,TupletNo,PPPP,1,1"),
    Row("4th,2Notes,1/32,ExtraYes,TupletNo,PPPP,1,1"),
    Row("4th,2Notes,1/64,ExtraYes,TupletNo,PPPP,1,1"),
    Row("4th,2Notes,1/32,ExtraYes,TupletNo,PPPP,7,1"),
    Row("4th,2Notes,1/32,ExtraYes,TupletNo,PPPP,1,7"),
    Row("4th,2Notes,1/8,ExtraYes,TupletYes,PPPP,2,1"),
    Row("4th,3Notes,1/8,ExtraYes,TupletNo,PPPP,2,1,1"),
    Row("4th,3Notes,1/16,ExtraYes,TupletNo,PPPP,4,3,1"),
    Row("4th,3Notes,1/8,ExtraYes,TupletNo,PPPP,1,1,2"),
    Row("4th,3Notes,1/16,ExtraYes,TupletNo,PPPP,3,1,4"),
    Row("4th,3Notes,1/32,ExtraYes,TupletNo,PPPP,2,1,1"),
    Row("4th,3Notes,1/32,ExtraYes,TupletNo,PPPP,1,1,2"),
    Row("4th,3Notes,1/8,ExtraYes,TupletNo,PPPP,1,1,1"),
    Row("4th,3Notes,1/16,ExtraYes,TupletNo,PPPP,1,1,1"),
    Row("4th,3Notes,1/32,ExtraYes,TupletNo,PPPP,1,1,1"),
    Row("4th,3Notes,1/64,ExtraYes,TupletNo,PPPP,1,1,1"),
    Row("4th,3Notes,1/8,ExtraYes,TupletYes,PPPP,1,1,1"),
    Row("4th,3Notes,1/16,ExtraYes,TupletYes,PPPP,1,1,1"),
    Row("4th,4Notes,1/32,ExtraYes,TupletNo,PPPP,1,1,1,1"),
    Row("4th,4Notes,1/64,ExtraYes,TupletNo,PPPP,1,1,1,1"),
    Row("4th,4Notes,1/64,ExtraYes,TupletNo,PPPP,3,1,2,2"),
    Row("4th,5Notes,1/16,ExtraYes,TupletNo,PPPP,1,1,1,1,1"),
    Row("4th,5Notes,1/32,ExtraYes,TupletNo,PPPP,1,1,1,1,1"),
    Row("4th,5Notes,1/64,ExtraYes,TupletNo,PPPP,1,1,1,1,1"),
    Row("4th,5Notes,1/64,ExtraYes,TupletNo,PPPP,1,1,2,2,2"),
    Row("4th,5Notes,1/64,ExtraYes,TupletNo,PPPP,2,1,1,2,2"),
    Row("4th,5Notes,1/64,ExtraYes,TupletNo,PPPP,2,2,1,1,2"),
    Row("4th,5Notes,1/64,ExtraYes,TupletNo,PPPP,2,2,2,1,1"),
    Row("4th,5Notes,1/16,ExtraYes,TupletYes,PPPP,1,1,1,1,1"),
    Row("4th,5Notes,1/32,ExtraYes,TupletYes,PPPP,1,1,1,1,1"),
    Row("4th,6Notes,1/16,ExtraYes,TupletNo,PPPP,1,1,1,1,1,1"),
    Row("4th,6Notes,1/32,ExtraYes,TupletNo,PPPP,1,1,1,1,1,1"),
    Row("4th,6Notes,1/64,ExtraYes,TupletNo,PPPP,1,1,1,1,1,1"),
    Row("4th,6Notes,1/16,ExtraYes,TupletYes,PPPP,1,1,1,1,1,1"),
    Row("4th,6Notes,1/32,ExtraYes,TupletYes,PPPP,1,1,1,1,1,1"),
    Row("4th,7Notes,1/16,ExtraYes,TupletNo,PPPP,1,1,1,1,1,1,1"),
    Row("4th,7Notes,1/32,ExtraYes,TupletNo,PPPP,1,1,1,1,1,1,1"),
    Row("4th,7Notes,1/64,ExtraYes,TupletNo,PPPP,1,1,1,1,1,1,1"),
    Row("4th,7Notes,1/16,ExtraYes,TupletYes,PPPP,1,1,1,1,1,1,1"),
    Row("4th,7Notes,1/32,ExtraYes,TupletYes,PPPP,1,1,1,1,1,1,1"),
    Row("4th,8Notes,1/64,ExtraYes,TupletNo,PPPP,1,1,1,1,1,1,1,1"),
    Row("4th,8Notes,1/16,ExtraYes,TupletNo,PPPP,1,1,1,1,1,1,1,1"),
    Row("8th,2Notes,1/16,ExtraYes,TupletNo,PPPP,1,1"),
    Row("4thDot,2Notes,1/16,ExtraYes,TupletNo,PPPP,1,1"),
    Row("8th,2Notes,1/32,ExtraYes,TupletNo,PPPP,1,1"),
    Row("4thDot,2Notes,1/32,ExtraYes,TupletNo,PPPP,1,1"),
    Row("8th,2Notes,1/8,ExtraYes,TupletYes,PPPP,1,1"),
    Row("4thDot,2Notes,1/8,ExtraYes,TupletYes,PPPP,1,1"),
    Row("8th,2Notes,1/16,ExtraYes,TupletYes,PPPP,1,1"),
    Row("4thDot,2Notes,1/16,ExtraYes,TupletYes,PPPP,1,1"),
    Row("8th,3Notes,1/16,ExtraYes,TupletNo,PPPP,1,1,1"),
    Row("4thDot,3Notes,1/16,ExtraYes,TupletNo,PPPP,1,1,1"),
    Row("8th,3Notes,1/32,ExtraYes,TupletNo,PPPP,1,1,1"),
    Row("4thDot,3Notes,1/32,ExtraYes,TupletNo,PPPP,1,1,1"),
    Row("8th,3Notes,1/16,ExtraYes,TupletYes,PPPP,1,1,1"),
    Row("4thDot,3Notes,1/16,ExtraYes,TupletYes,PPPP,1,1,1"),
};

// The keyword lists of the first six fields; a keyword's position is its value.
const QStringList& FieldKeywords(int32_t AField)
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The order inside each list is part of the format: FromString casts positions straight
    // to the enums, so "1/16" at position 1 must stay dvgiut16th, and "PPPP" at position 10 must
    // stay equal to DVGroupItem_LowestPriority. Inserting a keyword in the middle would shift the
    // meaning of those after it.
    static const std::array<QStringList, 6> Lists = {
        QStringList{"8th", "4th", "4thDot"},
        QStringList{"0Notes", "1Notes", "2Notes", "3Notes", "4Notes", "5Notes", "6Notes", "7Notes", "8Notes"},
        QStringList{"1/8", "1/16", "1/32", "1/64"},
        QStringList{"ExtraNo", "ExtraYes"},
        QStringList{"TupletNo", "TupletYes"},
        QStringList{"Prt0", "Prt1", "Prt2", "Prt3", "Prt4", "Prt5", "Prt6", "Prt7", "Prt8", "Prt9", "PPPP"},
    };
    // AField must lie in 0..5, since the array access does no range check; the loop in FromString
    // keeps to this through KeywordFieldCount.
    return Lists[AField];
}
// Must equal the number of lists in FieldKeywords. It is also the position of the first note
// length in a row text, so a new keyword field means changing both places and all the rows.
constexpr int32_t KeywordFieldCount = 6;

} // namespace

// ===========================================================================
// One pattern
// ===========================================================================

void TrecNvx4DVGroupItem::Initialize(TNvx4UCDV AUCDV, TNvx4DVGroupItem_MinDV AMinDV, const std::vector<int32_t>& AData,
                                     bool AbExtra, bool AbTuplet, TNvx4DVGroupItem_Priority APriority)
{
    // Plain assignment without any check: the caller answers for the lengths matching the unit and
    // for the priority being in range. AData is copied, so the caller's vector may go away
    // afterwards.
    UCDV = AUCDV;
    MinDV = AMinDV;
    Data = AData;
    bExtra = AbExtra;
    bTuplet = AbTuplet;
    Priority = APriority;
}

// Parses in two stages, six keyword fields and then one integer per note, and holds the results in
// locals until all fields have been read. Only the closing Initialize writes them to the item.
bool TrecNvx4DVGroupItem::FromString(const QString& S)
{
    // Comes before the parsing so that each early return below leaves the invalid item, even when
    // this item held a good pattern before the call.
    SetToInvalid();
    TRangeArray fields;
    // The fields are ranges within S, which is why S is passed again to the matching and parsing
    // calls. "4th,2Notes,1/8,ExtraNo,TupletNo,Prt0,1,1" gives eight of them.
    ABC_SplitRange(S, TQkRange::Create(0, static_cast<int32_t>(S.size())), u',', true, true, fields);
    // Needed before the loop, which reads fields[0] to fields[5] without a further test.
    if (fields.size() < KeywordFieldCount)
        return false;
    std::array<int32_t, KeywordFieldCount> values{};
    for (int32_t i = 0; i < KeywordFieldCount; ++i) {
        int32_t end = -1;
        // The longest match matters for the beat unit: "4th" is also the start of "4thDot", so a
        // shortest match would read a dotted quarter as a plain one.
        if (!ABC_MatchLongestKeyword(S, fields[i], FieldKeywords(i), true, false, values[i], end))
            return false;
    }
    // The keyword's position serves directly as the number because that list starts with "0Notes":
    // "2Notes" is at position 2.
    const int32_t noteCount = values[1];
    // The stated count must agree with the lengths that follow: "2Notes" needs 2 + 6 = 8 fields,
    // so one length too many or too few fails the row. "0Notes" with exactly six fields passes and
    // returns true, yet leaves an item without notes; in a table, Check then rejects it through
    // IsValid.
    if (static_cast<int32_t>(fields.size()) != noteCount + KeywordFieldCount)
        return false;
    std::vector<int32_t> data(noteCount);
    for (int32_t i = 0; i < noteCount; ++i) {
        int32_t end = -1;
        if (!ABC_ParseInteger(S, fields[KeywordFieldCount + i], data[i], end))
            return false;
    }
    // Here positions become stored values. For "4th,2Notes,1/16,ExtraNo,TupletNo,Prt1,3,1" the
    // unit is position 1 (dvgiut16th), both flags are position 0 and so false, the priority is 1
    // and the lengths are 3 and 1.
    Initialize(static_cast<TNvx4UCDV>(values[0]), static_cast<TNvx4DVGroupItem_MinDV>(values[2]), data,
               values[3] == 1, values[4] == 1, static_cast<TNvx4DVGroupItem_Priority>(values[5]));
    return true;
}

bool TrecNvx4DVGroupItem::IsSpecial3Tuplet() const
{
    // This figure fills three eighth units with two notes, so its note count can't serve as its
    // tuplet number. The order counts: an eighth followed by a quarter, (1, 2), is not recognised.
    return bTuplet && MinDV == dvgiut8th && Data == std::vector<int32_t>{2, 1};
}

int32_t TrecNvx4DVGroupItem::GetTupletNumber() const
{
    // Must come before the general rule, which would give 2 for the two notes of (2, 1). Other
    // tuplets use their note count: (1, 1, 1) gives 3 and the pair (1, 1) gives 2.
    if (IsSpecial3Tuplet())
        return 3;
    return bTuplet ? GetNoteCount() : 0;
}

float TrecNvx4DVGroupItem::GetDV_MinDV() const
{
    // A quarter is 1.0. The four values are powers of two, so multiplying them by small whole note
    // lengths is exact in float: 3 * 0.25 is exactly 0.75. There is no default label, which lets a
    // compiler that checks enum switches warn when a new unit has no case.
    switch (MinDV) {
    case dvgiut8th: return 0.5f;
    case dvgiut16th: return 0.25f;
    case dvgiut32th: return 0.125f;
    case dvgiut64th: return 0.0625f;
    }
    return 0;
}

// Adds up the written lengths and does not shrink them for a tuplet. The row 2,1,1 in 1/16 gives 4
// * 0.25 = 1.0, while a triplet of three eighths gives 3 * 0.5 = 1.5 although it is played in the
// time of one quarter. An item without notes gives 0.
float TrecNvx4DVGroupItem::GetDV_TotalDV() const
{
    // Summed in 64 bits so that adding 32-bit lengths does not overflow before the conversion to
    // float.
    int64_t sum = 0;
    for (int32_t n : Data)
        sum += n;
    return GetDV_MinDV() * static_cast<float>(sum);
}

float TrecNvx4DVGroupItem::GetDV_FromIndex(int32_t AIndex) const
{
    // Covers the item without notes too: its count is 0, so no index passes. The 1.0 is a quarter,
    // the same fallback that GetDuration_FromIndex uses for a length it can't name.
    if (AIndex < 0 || AIndex >= GetNoteCount())
        return 1.0f;
    return GetDV_MinDV() * static_cast<float>(Data[AIndex]);
}

TNvx4Duration TrecNvx4DVGroupItem::GetDuration_FromIndex(int32_t AIndex) const
{
    TNvx4Duration d = sdNone;
    // The fallback gives each note some duration, so ToDurationArray keeps one entry per note. The
    // result does not tell a real quarter from a length that could not be converted; use
    // GetDV_FromIndex where that matters.
    if (!Duration_FromDV(d, GetDV_FromIndex(AIndex)))
        return sd4th;
    return d;
}

// Converts note by note in the order of Data. The result holds written durations only, without
// unit or tuplet flag, so three plain eighths and an eighth triplet give equal arrays.
TNvx4DurationArray TrecNvx4DVGroupItem::ToDurationArray() const
{
    TNvx4DurationArray durations;
    durations.reserve(Data.size());
    for (int32_t i = 0; i < GetNoteCount(); ++i)
        durations.push_back(GetDuration_FromIndex(i));
    return durations;
}

bool TrecNvx4DVGroupItem::SameWith(TNvx4UCDV AUCDV, const TNvx4DurationArray& ADurationArray) const
{
    // The beat unit is compared first, so the array is built only when that matches. It is rebuilt
    // on each call; the table's own lookups use the stored FDurations instead.
    return UCDV == AUCDV && ToDurationArray() == ADurationArray;
}

bool TrecNvx4DVGroupItem::SameWith(TNvx4UCDV AUCDV, int32_t ANoteCount) const
{
    // The test behind FindItems. It looks at neither unit nor flags, so extra and tuplet rows
    // match as well.
    return UCDV == AUCDV && GetNoteCount() == ANoteCount;
}

bool TrecNvx4DVGroupItem::SameWith(const TrecNvx4DVGroupItem& Another) const
{
    // Since the priority is left out, Check treats one figure listed twice with two priorities as
    // a duplicate. The tuplet flag does count, so plain and triplet versions of the same lengths
    // can both be in a table.
    return UCDV == Another.UCDV && MinDV == Another.MinDV && bExtra == Another.bExtra &&
           bTuplet == Another.bTuplet && Data == Another.Data;
}

TrecNvx4DVGroupItem DVGroupItem_FromRowText(const QString& ARowText)
{
    TrecNvx4DVGroupItem item;
    // A bad row text is an error in the table itself. The exception leaves the constructor that
    // was adding the row, so no caller gets a partly filled table.
    if (!item.FromString(ARowText))
        throw EAssertionFailed("TNvx4DVGroupItem.FromString Failed.", UnitName);
    return item;
}

// ===========================================================================
// The table
// ===========================================================================

TNvx4DVGroupItems::TNvx4DVGroupItems(bool AbIncludeSingleNoteItems, bool AbOldToggleOrder)
    : TNvx4DVGroupItems(AbIncludeSingleNoteItems, AbOldToggleOrder, BuiltInRows)
{
}

// The flags are set in the initializer list because AddRows reads them to choose rows and texts.
// Check can only run after all rows are in, as it compares them with each other.
TNvx4DVGroupItems::TNvx4DVGroupItems(bool AbIncludeSingleNoteItems, bool AbOldToggleOrder,
                                     std::span<const TNvx4DVGroupRowText> ARows)
    : FbIncludeSingleNoteItems(AbIncludeSingleNoteItems), FbOldToggleOrder(AbOldToggleOrder)
{
    AddRows(ARows);
    if (!Check())
        throw EAssertionFailed("TNvx4DVGroupItems.Check failed.", UnitName);
}

// Appends one entry to FItems and one to FDurations per accepted row, so that position i means the
// same row in both. IndexOfDurations depends on this and reads both with one index.
void TNvx4DVGroupItems::AddRows(std::span<const TNvx4DVGroupRowText> ARows)
{
    for (const TNvx4DVGroupRowText& row : ARows) {
        // Leaving out rows shifts the indexes of those behind them. The table opens with two
        // single-note rows, so the first two-note row has index 2 with them and index 0 without
        // them.
        if (row.bSingleNote && !FbIncludeSingleNoteItems)
            continue;
        // The condition reads as (FbOldToggleOrder && row.OldOrderText) ? old : new. Rows without
        // an older text therefore use Text under both orders, and the null pointer is not passed
        // on.
        const char* text = FbOldToggleOrder && row.OldOrderText ? row.OldOrderText : row.Text;
        FItems.push_back(DVGroupItem_FromRowText(QString::fromLatin1(text)));
        FDurations.push_back(FItems.back().ToDurationArray());
    }
}

TrecNvx4DVGroupItem TNvx4DVGroupItems::GetItem(int32_t AItemIndex) const
{
    // The -1 that the lookups and Toggle use for "none" may be passed straight in; the caller then
    // gets an item whose IsValid is false.
    if (AItemIndex < 0 || AItemIndex >= GetItemsCount_All())
        return TrecNvx4DVGroupItem();
    return FItems[AItemIndex];
}

// A linear scan where the first match wins, which matters when rows differ only in the tuplet
// flag. Three eighths on a quarter beat match both a plain row and a triplet row; the plain one
// stands first and is returned. Both are extra rows, so with bSkipExtra the same call gives -1.
int32_t TNvx4DVGroupItems::IndexOfDurations(TNvx4UCDV AUCDV, const TNvx4DurationArray& ADurationArray,
                                            bool bSkipExtra) const
{
    for (int32_t i = 0; i < GetItemsCount_All(); ++i)
        if (!(bSkipExtra && FItems[i].bExtra) && FItems[i].UCDV == AUCDV && FDurations[i] == ADurationArray)
            return i;
    return -1;
}

int32_t TNvx4DVGroupItems::IndexOf(TNvx4UCDV AUCDV, const TNvx4DurationArray& ADurationArray) const
{
    return IndexOfDurations(AUCDV, ADurationArray, false);
}

int32_t TNvx4DVGroupItems::IndexOf_NoExtra(TNvx4UCDV AUCDV, const TNvx4DurationArray& ADurationArray) const
{
    return IndexOfDurations(AUCDV, ADurationArray, true);
}

int32_t TNvx4DVGroupItems::IndexOf_Invert_NoExtra(TNvx4UCDV AUCDV,
                                                  const TNvx4DurationArray& ADurationArray_Invert) const
{
    // The rows are stored first note first, so the argument is turned round rather than the table.
    // A sixteenth followed by a dotted eighth in backward order finds the row 3,1 in 1/16.
    return IndexOf_NoExtra(AUCDV, DurationArray_Reverse(ADurationArray_Invert));
}

// Sorts matching rows into two lists and joins them, extra rows included. A quarter beat with two
// notes gives five often rows, Prt0 to Prt4, then eight lowest ones in table order: 13 indexes,
// with OftenItemCount 5. An unknown combination gives an empty list and 0.
std::vector<int32_t> TNvx4DVGroupItems::FindItems(TNvx4UCDV AUCDV, int32_t ANoteCount, int32_t& OftenItemCount) const
{
    std::vector<int32_t> often;
    std::vector<int32_t> lowest;
    for (int32_t i = 0; i < GetItemsCount_All(); ++i) {
        if (!FItems[i].SameWith(AUCDV, ANoteCount))
            continue;
        (FItems[i].PriorityIsLowest() ? lowest : often).push_back(i);
    }
    // Has to be taken before the lowest rows are appended below, or it would count the whole
    // cycle.
    OftenItemCount = static_cast<int32_t>(often.size());
    // Table order is not priority order: for two notes on an eighth beat the Prt0 row stands after
    // Prt1 and Prt2 and is moved to the front here. The sort is stable so that rows of equal
    // priority keep their table order and the cycle stays predictable.
    std::stable_sort(often.begin(), often.end(),
                     [this](int32_t a, int32_t b) { return FItems[a].Priority < FItems[b].Priority; });
    often.insert(often.end(), lowest.begin(), lowest.end());
    return often;
}

int32_t TNvx4DVGroupItems::GetDefaultItemIndexWhenToggle(TNvx4UCDV AUCDV, int32_t ANoteCount) const
{
    int32_t oftenCount = 0;
    const std::vector<int32_t> items = FindItems(AUCDV, ANoteCount, oftenCount);
    // The often rows lead the list, so front() is the one with the lowest priority number. The
    // count test also keeps front() from being called on an empty list, and yields -1 when only
    // lowest rows exist.
    return oftenCount > 0 ? items.front() : -1;
}

int32_t TNvx4DVGroupItems::GetMinNoteCount(TNvx4UCDV AUCDV) const
{
    // Larger than any note count in the rows. For a beat unit without rows this 999 and the 0 of
    // GetMaxNoteCount form an empty range, so Toggle's range test turns down any note count.
    // Single-note rows lower the result: a quarter beat gives 2 without them and 1 with them.
    int32_t result = 999;
    for (const TrecNvx4DVGroupItem& item : FItems)
        if (item.UCDV == AUCDV)
            result = std::min(result, item.GetNoteCount());
    return result;
}

int32_t TNvx4DVGroupItems::GetMaxNoteCount(TNvx4UCDV AUCDV) const
{
    // Extra rows count as well. The built-in rows give 8 for a quarter beat and 6 for both an
    // eighth and a dotted quarter beat.
    int32_t result = 0;
    for (const TrecNvx4DVGroupItem& item : FItems)
        if (item.UCDV == AUCDV)
            result = std::max(result, item.GetNoteCount());
    return result;
}

bool TNvx4DVGroupItems::Toggle(TNvx4UCDV AUCDV, const TNvx4DurationArray& OldDurationArray,
                               bool bToggleBetweenOfenItemsOnly, bool bForce, int32_t& OldItemIndex,
                               int32_t& NewItemIndex) const
{
    // Set before the first return so that the caller reads -1 rather than old contents when the
    // call fails early.
    OldItemIndex = -1;
    NewItemIndex = -1;
    const int32_t n = static_cast<int32_t>(OldDurationArray.size());
    if (n < GetMinNoteCount(AUCDV) || n > GetMaxNoteCount(AUCDV))
        return false;
    // Extra rows are searched too, so a run that forms one has an index and can be toggled onward
    // without bForce.
    OldItemIndex = IndexOf(AUCDV, OldDurationArray);
    TNvx4Duration same = sdNone;
    // Lets a run of plain quarters start a cycle although it may form no row. Two quarters on a
    // quarter beat have no index, yet they pass the next test and get the first figure, two
    // eighths.
    const bool bAllQuarters = DurationArray_AllSame(OldDurationArray, same) && same == sd4th;
    if (OldItemIndex < 0 && !bForce && !bAllQuarters)
        return false;
    int32_t oftenCount = 0;
    const std::vector<int32_t> cycle = FindItems(AUCDV, n, oftenCount);
    // The range test above checks only the smallest and largest counts; this catches a count
    // between them that has no rows. OldItemIndex is still -1 here, because a row found for this
    // run would itself be in the cycle.
    if (cycle.empty())
        return false;
    const int32_t first = GetDefaultItemIndexWhenToggle(AUCDV, n);
    // There are rows for this count but no often-used one. The result is true with NewItemIndex
    // still -1, so a caller must test the index as well as the result.
    if (first < 0)
        return true;
    // Stored ahead of the search as the answer for both cases that have no place in the cycle: no
    // old row, or an old row outside the part being searched.
    NewItemIndex = first;
    if (OldItemIndex < 0)
        return true;
    // At least 1 at this point, since a default row exists only when oftenCount is above 0; the
    // modulo below therefore can't divide by zero. The often rows come first in the cycle, so
    // cutting it to this length leaves exactly those.
    const int32_t count = bToggleBetweenOfenItemsOnly ? oftenCount : static_cast<int32_t>(cycle.size());
    const auto end = cycle.begin() + count;
    const auto it = std::find(cycle.begin(), end, OldItemIndex);
    // Steps one place and wraps round. With five often rows, position 4 leads to (4 + 1) % 5 = 0,
    // the first row again; with a single row it returns the same one. A lowest row such as 7,1
    // isn't among the five, so when only often rows are asked for, the first row stands.
    if (it != end)
        NewItemIndex = cycle[(it - cycle.begin() + 1) % count];
    return true;
}

// Compares each pair once by starting j behind i. The work grows with the square of the row count,
// but the constructor runs it just once per table. A table with no rows passes.
bool TNvx4DVGroupItems::Check() const
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (!FItems[i].IsValid())
            return false;
        for (size_t j = i + 1; j < FItems.size(); ++j)
            if (FItems[i].SameWith(FItems[j]))
                return false;
    }
    return true;
}

// The local static is initialised once even when several threads make the first call together. If
// building one of the tables throws, the exception reaches the caller, nothing is kept and the
// next call tries again. The order of the entries must follow the index formula below.
std::shared_ptr<const TNvx4DVGroupItems> DVGroupItems_GetShared(bool AbIncludeSingleNoteItems, bool AbOldToggleOrder)
{
    // Indexed by single-note rows * 2 + old toggle order.
    static const std::array<std::shared_ptr<const TNvx4DVGroupItems>, 4> Tables = {
        std::make_shared<const TNvx4DVGroupItems>(false, false),
        std::make_shared<const TNvx4DVGroupItems>(false, true),
        std::make_shared<const TNvx4DVGroupItems>(true, false),
        std::make_shared<const TNvx4DVGroupItems>(true, true),
    };
    // The pair (false, true) gives 0 + 1 = 1 and (true, false) gives 2 + 0 = 2. The caller gets
    // its own shared pointer to a const table, so holding it does not copy the rows.
    return Tables[(AbIncludeSingleNoteItems ? 2 : 0) + (AbOldToggleOrder ? 1 : 0)];
}
