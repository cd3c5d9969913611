#include "Nvx4.Basic.UnitStartup.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.GPColorItems.h"
#include "Nvx4.Basic.OperationHints.h"

#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TCalls = std::vector<std::string>;

class TRecordingSymbols : public INvx4SymbolsStartup {
public:
    explicit TRecordingSymbols(TCalls& ACalls) : FCalls(ACalls) {}
    void OftenUsedMarks_Init() override { FCalls.push_back("OftenUsedMarks"); }

private:
    // Refers to the list owned by the scope, so calls from the three recorders interleave in one
    // sequence; the list must outlive the recorder.
    TCalls& FCalls;
};

class TRecordingPlayback : public INvx4PlaybackStartup {
public:
    explicit TRecordingPlayback(TCalls& ACalls) : FCalls(ACalls) {}
    void MidiOutOptions_SetToDefault() override { FCalls.push_back("MidiOutOptions"); }
    void MidiOutStatus_Create() override { FCalls.push_back("MidiOutStatus"); }
    void AllDevCaps_Init() override { FCalls.push_back("AllDevCaps"); }
    // The one finalization step among the recorders, named apart from AllDevCaps so that a release
    // cannot pass for an initialisation.
    void AllDevCaps_Free() override { FCalls.push_back("AllDevCaps_Free"); }

private:
    TCalls& FCalls;
};

class TRecordingEditing : public INvx4EditingStartup {
public:
    explicit TRecordingEditing(TCalls& ACalls) : FCalls(ACalls) {}
    void ExtendSymbolGroupInit_General1() override { FCalls.push_back("General1"); }
    void ExtendSymbolGroupInit_General2() override { FCalls.push_back("General2"); }
    void ExtendSymbolGroupInit_General3() override { FCalls.push_back("General3"); }
    void ExtendSymbolGroupInit_Note1() override { FCalls.push_back("Note1"); }
    void ExtendSymbolGroupInit_Note2() override { FCalls.push_back("Note2"); }
    void ExtendSymbolGroupInit_Number() override { FCalls.push_back("Number"); }
    void ExtendSymbolGroupInit_ASCII() override { FCalls.push_back("ASCII"); }
    void ExtendSymbolGroupInit_Figure() override { FCalls.push_back("Figure"); }
    void ExtendSymbolGroupInit_FolkSong1() override { FCalls.push_back("FolkSong1"); }
    void ExtendSymbolGroupInit_FolkSong2() override { FCalls.push_back("FolkSong2"); }
    void ExtendSymbolGroupInit_Staff() override { FCalls.push_back("Staff"); }
    void ExtendSymbolGroupInit_Other() override { FCalls.push_back("Other"); }
    void SelectPitchMenu_Create() override { FCalls.push_back("SelectPitchMenu"); }

private:
    TCalls& FCalls;
};

// Installs the recording parts of every area and puts the previous ones back.
class TRecordingStartupScope {
public:
    // Each setter returns the pointer it replaces, which is kept for the destructor. The recorders
    // are members declared before the saved pointers, so they are fully built when their addresses
    // are handed out.
    TRecordingStartupScope()
        : FSymbols(Calls), FPlayback(Calls), FEditing(Calls),
          FSavedSymbols(UnitStartup_SetSymbolsStartup(&FSymbols)),
          FSavedPlayback(UnitStartup_SetPlaybackStartup(&FPlayback)),
          FSavedEditing(UnitStartup_SetEditingStartup(&FEditing))
    {
    }
    // The body runs before the members are destroyed, so the installed pointers are replaced while
    // the recorders still exist.
    ~TRecordingStartupScope()
    {
        UnitStartup_SetSymbolsStartup(FSavedSymbols);
        UnitStartup_SetPlaybackStartup(FSavedPlayback);
        UnitStartup_SetEditingStartup(FSavedEditing);
    }

    // Declared ahead of the recorders because members are built in declaration order and destroyed
    // in reverse, which keeps their references valid throughout.
    TCalls Calls;

private:
    TRecordingSymbols FSymbols;
    TRecordingPlayback FPlayback;
    TRecordingEditing FEditing;
    INvx4SymbolsStartup* FSavedSymbols;
    INvx4PlaybackStartup* FSavedPlayback;
    INvx4EditingStartup* FSavedEditing;
};

TEST(UnitStartupTest, RunsOnceInTheUnitOrderAndFinalizesInReverse)
{
    TTempProgramFolder folder;
    TRecordingStartupScope startup;
    UnitStartup_RunAll();
    const TCalls expected{"OftenUsedMarks", "MidiOutOptions", "MidiOutStatus", "AllDevCaps", "General1", "General2",
                          "General3", "Note1", "Note2", "Number", "ASCII", "Figure", "FolkSong1", "FolkSong2",
                          "Staff", "Other", "SelectPitchMenu"};
    EXPECT_EQ(startup.Calls, expected);
    EXPECT_EQ(GPColorItems_GetCount(), GPColorItemCount);
    EXPECT_EQ(GPColorItems_GetItem(0)->Name, QStringLiteral("RosyBrown"));  // sorted
    EXPECT_FALSE(OperationHintData_GetPtr(ofhtBigDoc)->strHint.isEmpty());

    // A second start-up changes nothing: no call, no table filled again.
    OperationHintData_Build(ofhtAudioInputDeviceWaringWhenMp3Mp4, QStringLiteral("kept"));
    // Refilling unsorted puts AliceBlue first instead of RosyBrown. If the second start-up filled
    // the table again, the sorted order would return and the check below would fail.
    GPColorItems_Init(false);
    startup.Calls.clear();
    UnitStartup_RunAll();
    EXPECT_TRUE(startup.Calls.empty());
    EXPECT_EQ(OperationHintData_GetPtr(ofhtAudioInputDeviceWaringWhenMp3Mp4)->strHint, QStringLiteral("kept"));
    EXPECT_EQ(GPColorItems_GetItem(0)->Name, QStringLiteral("AliceBlue"));

    // Finalisations count back up; only the one that reaches 0 works.
    UnitFinalization_RunAll();
    // Two start-ups have run, so this finalization only lowers the count from 2 to 1 and the
    // program folder stays set.
    EXPECT_TRUE(startup.Calls.empty());
    EXPECT_FALSE(GetProgramFolder().isEmpty());
    UnitFinalization_RunAll();
    EXPECT_EQ(startup.Calls, TCalls{"AllDevCaps_Free"});
    EXPECT_TRUE(GetProgramFolder().isEmpty());
    // The hint and colour tables are process-wide and were changed above, so they are set up again
    // for later tests, the colours sorted.
    OperationHintData_InitializeAll();
    GPColorItems_Init(true);
}

TEST(UnitStartupTest, OptionReadersAreInstalledFirstAndRemovedLast)
{
    TTempProgramFolder folder;
    // Starts with no readers at all, so those used below must come from the start-up; the previous
    // set is kept for the end.
    const TrecNvx4OptionReaders saved = Foundation_SetOptionReaders({});
    UnitStartup_RunAll();
    GetApplicationOptions().General.GapForTitleBlock = 4;
    const TrecNvx4DocOptions& options = GetDocOptions();
    // The document options get the gap through an installed reader. It counts twice in the width,
    // so a gap of 4 takes off 8.
    EXPECT_FLOAT_EQ(options.GetLayoutRectForTitleBlock().Width, options.GetLayoutRect().Width - 8);
    GetApplicationOptions().General.GapForTitleBlock = 0;
    UnitFinalization_RunAll();
    // One call puts the earlier readers back and returns what finalization left, which must be
    // four empty entries.
    const TrecNvx4OptionReaders left = Foundation_SetOptionReaders(saved);
    EXPECT_FALSE(left.UCDVIs4thDotForMeter38 || left.DrumCharPlacement || left.TitleBlockGap || left.AWGridCoef);
}

TEST(UnitStartupTest, AreasThatInstalledNothingAreSkipped)
{
    TTempProgramFolder folder;
    UnitStartup_RunAll();
    EXPECT_EQ(GPColorItems_GetCount(), GPColorItemCount);
    // Balances the start-up above, so that a later test's start-up is again a first one.
    UnitFinalization_RunAll();
}

} // namespace
