// Lines: the arcs and ties written in the voice, the breaking of the voice
// into lines, and the systems that join the lines of several parts. The
// passes without a body here are filled by that work; their place in the
// build is fixed.

#include "Nvx4.Buffer.SimpleBuffer.h"

// Needs: the basic symbols with their arc starts and ends. Writes:
// ArcRangeArray and ArcInfoArray.
void TNvx4SimpleBuffer::GetArcInfoArray() {}

// Needs: ArcInfoArray. Writes: each symbol's CalcInfo.Arc pass types.
void TNvx4SimpleBuffer::GetCalcInfo_Arc() {}

// Needs: the lines on their pages and the braces. Writes:
// SystemLineRangeArray, SystemLineInfoArray and the measures' system meters.
void TNvx4SimpleBuffer::Process_System() {}
