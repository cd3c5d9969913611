#pragma once
// For the tests that build or draw notes: installs the option readers as the
// start-up does, keeps the document options, the application options and the
// per-run record as they were, starts the test from their defaults with the
// note styles built from them, gives the test a music font of its own, and on
// leaving puts all of them back (the note styles rebuilt from the restored
// options).

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "OptionReadersScope.h"

#include <memory>

class TDrawingGlobalsScope {
public:
    TDrawingGlobalsScope()
        : FDocOptions(GetDocOptions()), FApplicationOptions(GetApplicationOptions()), FReferences(GetReferences()),
          FMusicFont(std::move(GMusicFont()))
    {
        GMusicFont() = std::make_unique<TNvx4MusicFont>();
        GetDocOptions().SetToDefault();
        GetApplicationOptions().SetToDefault();
        GetReferences().SetToDefault();
        RebuildPureNoteStyles();
    }
    ~TDrawingGlobalsScope()
    {
        GMusicFont() = std::move(FMusicFont);
        GetDocOptions() = FDocOptions;
        GetApplicationOptions() = FApplicationOptions;
        GetReferences() = FReferences;
        RebuildPureNoteStyles();
    }
    TDrawingGlobalsScope(const TDrawingGlobalsScope&) = delete;
    TDrawingGlobalsScope& operator=(const TDrawingGlobalsScope&) = delete;

private:
    TOptionReadersScope FReaders;
    TrecNvx4DocOptions FDocOptions;
    TrecNvx4ApplicationOptions FApplicationOptions;
    TrecNvx4References FReferences;
    std::unique_ptr<TNvx4MusicFont> FMusicFont;
};
