#pragma once
// How tests and benchmarks reach inside a model: the passes one by one, the
// symbol store and layout facts, and the store's adders and its symbols, to
// set up by hand the score a test needs. Outside these, only the model's
// build writes them.

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Symbol.Note.h"

#include <utility>

struct TNvx4SimpleBufferTestAccess {
    static void Basic_UpdateDV(TNvx4SimpleBuffer& AModel) { AModel.Basic_UpdateDV(); }
    static bool Lyric_CheckAllOcupy(TNvx4SimpleBuffer& AModel) { return AModel.Lyric_CheckAllOcupy(); }
    static TrecNvx4SimpleBufferStore& Store(TNvx4SimpleBuffer& AModel) { return AModel.FStore; }
    static TrecNvx4SimpleBufferLayout& Layout(TNvx4SimpleBuffer& AModel) { return AModel.FLayout; }
    static TrecNvx4SimpleBufferRulesCheckResult& RulesCheckResult(TNvx4SimpleBuffer& AModel)
    {
        return AModel.FRulesCheckResult;
    }
    static int32_t Attach_AddItem(TNvx4SimpleBuffer& AModel, TrecNvx4AttachBufferItem&& AItem)
    {
        return AModel.Attach_AddItem(std::move(AItem));
    }
    static int32_t Lyric_Add(TNvx4SimpleBuffer& AModel, int32_t ABasicIndex, float ALyricsVerseVertLocation,
                             const TrecNvx4SymbolLyric* APLyricSymbolRec)
    {
        return AModel.Lyric_Add(ABasicIndex, ALyricsVerseVertLocation, APLyricSymbolRec);
    }
    static int32_t PageBuffer_AddItem(TNvx4SimpleBuffer& AModel, PNvx4Symbol AItem)
    {
        return AModel.PageBuffer_AddItem(std::move(AItem));
    }
    // Puts ASymbol in the place of basic symbol AIndex, with the kind and
    // rest flag the store keeps for it, as Basic_AddItem writes them.
    static void Basic_ReplaceSymbol(TNvx4SimpleBuffer& AModel, int32_t AIndex, PNvx4Symbol ASymbol)
    {
        AModel.FStore.BasicSymbolTypes.at(AIndex) = ASymbol->GetSymbolType();
        const auto* note = Symbol_As<TNvx4SymbolNote>(ASymbol.get());
        AModel.FStore.BasicRests.at(AIndex) = note && note->IsRest() ? 1 : 0;
        AModel.FStore.BasicBuffer.at(AIndex) = std::move(ASymbol);
    }
    static TNvx4Symbol* Basic_GetWritableSymbol(TNvx4SimpleBuffer& AModel, int32_t AIndex)
    {
        return AModel.Basic_GetWritableSymbol(AIndex);
    }
    static TNvx4Symbol* Attach_GetWritableSymbol(TNvx4SimpleBuffer& AModel, int32_t AIndex)
    {
        return AModel.Attach_GetWritableSymbol(AIndex);
    }
    static void EventArray_MeterAndKeyAndTempoChange_Update_ForCaretSong(TNvx4SimpleBuffer& AModel)
    {
        AModel.EventArray_MeterAndKeyAndTempoChange_Update_ForCaretSong();
    }
};
