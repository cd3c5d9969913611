/*
 * Puts the shared symbol groups into a known state for one test: the constructor clears them and
 * runs their fill functions, the destructor clears them.
 */
#pragma once
// The twelve extend-symbol groups filled as the start-up fills them, for the
// scope's lifetime, and emptied again.

#include "Nvx4.ExtendSymbols.h"

// The groups belong to no object, so scopes must not overlap: the first one to end empties them
// for the other as well.
class TExtendSymbolGroupsScope {
public:
    TExtendSymbolGroupsScope()
    {
        // Clearing first keeps entries left by earlier code out of the groups.
        TNvx4ExtendSymbols::ClearAll();
        for (auto init : {&TNvx4ExtendSymbols::ExtendSymbolGroupInit_General1,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_General2,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_General3,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_Note1,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_Note2,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_Number,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_ASCII,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_Figure,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_FolkSong1,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_FolkSong2,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_Staff,
                          &TNvx4ExtendSymbols::ExtendSymbolGroupInit_Other})
            init();
    }
    // Leaves the groups empty; what they held before the scope is not brought back.
    ~TExtendSymbolGroupsScope() { TNvx4ExtendSymbols::ClearAll(); }
};
