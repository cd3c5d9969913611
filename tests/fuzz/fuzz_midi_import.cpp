// area: playback
// Fuzz target: the MIDI import. Any bytes read as a MIDI file are turned
// into score text with four option sets that between them take every value
// the import dialog offers (grids, shortest rests, chords, key guessing,
// accidental modes, every channel, all but the drums, one channel) without
// a crash or sanitizer report; the every-channel text, when there is one,
// is a document that compiles into a score.
//
// (A text longer than CompileLimit is not compiled: a tiny file can name a
// note two billion quarters on, and the thousands of rest measures up to
// the import's limit would take the fuzzer's time for what a short text
// tests as well.)
#include "FuzzTarget.h"
#include "MidiImport.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.PureNoteStyle.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QGuiApplication>

#include <memory>

namespace {

constexpr qsizetype CompileLimit = 200'000;

struct TOptionSet {
    TMidiChannels Channels;
    float QuantizeRes;
    float RestRes;
    bool bNoChord;
    bool bGuessKey;
    TAccidentalModeForMidiImport AccidentalMode;
};

// The first, every channel with header and labels, is compiled.
const TOptionSet OptionSets[] = {
    {{}, 0.25f, 0.5f, false, true, ammiAuto},
    {MidiChannels_AllButDrums(), 0.5f, 1.0f, true, false, ammiAllSharp},
    {{0}, 0.125f, 0.25f, false, true, ammiAllFlat},
    {{MidiPercussionChannel}, 0.25f, 0.5f, true, false, ammiOnlySharp},
};

void CheckCompiles(const QString& AText)
{
    const QString document = ABCDocument_FileTextToText(
        TNvx4ABCBuffer::CreateNewDoc_FromTitleSectionAndVoiceSction(QStringLiteral("Title = fuzz"), AText));
    TNvx4ABCBuffer buffer(document);
    TNvx4SimpleBuffer model(buffer, {});
    FUZZ_CHECK(!model.GetBuildFailed(), AText.left(2000));
    FUZZ_CHECK(model.Basic_GetCount() > 0, AText.left(2000));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // What the start-up and a compile in the editor set up: the option
    // readers, the defaults, a music font, a target to measure with.
    Foundation_InstallOptionReaders();
    GMusicFont() = std::make_unique<TNvx4MusicFont>();
    GetDocOptions().SetToDefault();
    RebuildPureNoteStyles();
    static TNvx4DestGraphicsScope target(TGPGraphics::CreateForMeasuring(), true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
    TMidiBuffer read;
    TMidiRead reader;
    reader.MidiBuffer = &read;
    if (reader.ReadMidiData(bytes) != MidiReadError_None)
        return 0;
    for (const TOptionSet& set : OptionSets) {
        TrecOptionsForGetABCTextFromMidiFile options;
        options.chs = set.Channels;
        options.QuantizeRes = set.QuantizeRes;
        options.RestRes = set.RestRes;
        options.bNoChord = set.bNoChord;
        options.bGuessKey = set.bGuessKey;
        options.AccidentalMode = set.AccidentalMode;
        TMidiBuffer buffer = read;
        const QString text = GetABCTextFromMidiBuffer(buffer, options, QStringLiteral("fuzz.mid"));
        if (&set == &OptionSets[0] && !text.isEmpty() && text.size() <= CompileLimit)
            CheckCompiles(text);
    }
    return 0;
}
