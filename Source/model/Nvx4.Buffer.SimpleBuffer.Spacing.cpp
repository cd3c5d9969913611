// Spacing: the bounds every basic symbol takes up with what hangs on it,
// and the horizontal spacing of the voice.

#include "Nvx4.Buffer.SimpleBuffer.h"

// Needs: each basic symbol's own bounds and its attached symbols' lists.
// Writes: each basic symbol's total bounds. Whether a lyric takes up width
// was decided when it was hung on its note (its bounds join the list only
// vertically when it does not), so the lists join here in both directions.
void TNvx4SimpleBuffer::GetAllSymbolBoundsInfo()
{
    for (const PNvx4Symbol& symbol : BasicBuffer)
        symbol->CalcInfo.Update_Bounds_Total(true, symbol->IsReturn());
}

// Needs: the symbols' records and coefficients. Writes: the elements of
// every basic symbol that needs them (all with bForce), in index order.
void TNvx4SimpleBuffer::Basic_UpdateSymbols(bool bForce)
{
    for (const PNvx4Symbol& symbol : BasicBuffer)
        symbol->Update(bForce);
}
