#pragma once
// For the tests of attached branches: a branch's compiled voice read back
// symbol by symbol, so that a test states the symbols an edit leaves and not
// the blanks the writers put between them.

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Symbol.AttachBranch.h"

#include <QString>
#include <QStringList>

// The text of each basic symbol of the branch at attach index AAttach,
// joined by blanks; "?" when that is no compiled branch.
inline QString BranchSymbols(const TNvx4SimpleBuffer& AModel, int32_t AAttach)
{
    const TrecNvx4AttachBranchData* data = AModel.AttachBranch_GetDataPtr(AAttach);
    if (!data)
        return QStringLiteral("?");
    QStringList symbols;
    for (int32_t i = 0; i < data->Basic_GetCount(); ++i) {
        const TQkRange range = data->GetABCTextRangeFromBasicIndex(i, true);
        symbols << data->ABCText_Voice.mid(range.StartIndex, range.Length).trimmed();
    }
    return symbols.join(u' ');
}
