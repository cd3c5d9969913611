// Solfège names over the notes of a range: the names already there are
// removed and "do re mi fa sol la si" written over each shown note of a
// pitch (none for rests, drum notes and hidden notes), all in one
// replacement list, so the command is one undo step.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Symbol.Note.h"

#include <array>

namespace {

constexpr std::array<const char16_t*, 7> DoReMiNames{u"do", u"re", u"mi", u"fa", u"sol", u"la", u"si"};

const TNvx4SymbolNote* AsNote(const TNvx4Symbol* ASymbol)
{
    return ASymbol && ASymbol->GetSymbolType() == sbstNote ? static_cast<const TNvx4SymbolNote*>(ASymbol) : nullptr;
}

// The name of a digit 1..7; empty for any other.
QString DoReMi_NameOfDigit(int32_t ADigit)
{
    return ADigit >= Digit1 && ADigit <= Digit7 ? QString::fromUtf16(DoReMiNames[ADigit - Digit1]) : QString();
}

bool DoReMi_IsName(const QString& AText)
{
    for (const char16_t* name : DoReMiNames)
        if (AText == QString::fromUtf16(name))
            return true;
    return false;
}

} // namespace

TrecNvx4SectionItem_Attachments TNvx4SimpleBuffer::DoReMi_GetItem(const QString& AName,
                                                                  const TrecDoReMiOperationInfo& AInfo)
{
    TNvx4AttachmentsOcupyTypes ocupy;
    if (AInfo.bOcupyHorz) {
        ocupy.Include(atotLeft);
        ocupy.Include(atotRight);
    }
    if (AInfo.bOcupyVert) {
        ocupy.Include(atotUp);
        ocupy.Include(atotDown);
    }
    TrecNvx4SectionItem_Attachments item;
    item.InitializeToText(AName, fuAttachText1, 0, AInfo.PosCoefY, AInfo.ScaleX, AInfo.ScaleY, ocupy);
    item.Text.bAutoColor = false;
    item.Text.Color = AInfo.Color;
    return item;
}

bool TNvx4SimpleBuffer::CanAddDoReMi_Range(const TQkRange& ABasicIndexRange, const TrecDoReMiOperationInfo& AInfo,
                                           bool bOnlyRemove, TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Basic_CheckIndex(ABasicIndexRange))
        return false;
    PlanRemoveAttachments_Range(ABasicIndexRange, [this](int32_t AAttach) {
        QString text;
        return Attach_IsAttachText_NormalText(AAttach, text) && DoReMi_IsName(text);
    }, TextReplaceItems);
    QStringList added;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        const TNvx4SymbolNote* note = AsNote(Basic_GetSymbol(i));
        if (bOnlyRemove || !note || note->IsDrumOrRest() || Basic_IsHided(i))
            continue;
        const QString name = DoReMi_NameOfDigit(note->GetMainNotePitch().Digit);
        if (name.isEmpty())
            continue;
        TrecNvx4SectionItem_Attachments item = DoReMi_GetItem(name, AInfo);
        item.Header.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(i);
        if (item.Header.HorzLocation.IsValid())
            added << item.ToABCText();
    }
    PlanAppendAttachments(added, TextReplaceItems);
    return !TextReplaceItems.empty();
}
