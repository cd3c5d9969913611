// Fuzz target: the note reader and the basic-symbol reader. Whatever reads
// as a note stays within its range, and what the writers write of it reads
// back: every pitch (drum characters included) is written so that it reads
// as the same text again, and the drum characters of any text do too.
#include "FuzzTarget.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.ABC.ValueWriters.h"

#include <QCoreApplication>

namespace {

TQkRange Whole(const QString& AText) { return TQkRange::Create(0, static_cast<int32_t>(AText.size())); }

// A pitch written reads back as one pitch written the same.
void CheckPitchReadsBack(const TrecNvx4Pitch& APitch, const QString& AInput)
{
    const QString written = Pitch_ToABCText(APitch);
    TrecNvx4Pitch back;
    int32_t end = -1;
    FUZZ_CHECK(ABC_Parse_Pitch(written, Whole(written), back, end), AInput + " -> " + written);
    FUZZ_CHECK(end == written.size() - 1, AInput + " -> " + written);
    FUZZ_CHECK(Pitch_ToABCText(back) == written, AInput + " -> " + written);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const QString text = FuzzInputText(AData, ASize);
    TrecNvx4ABCParseInfo_Note info;
    int32_t end = -1;
    if (ABC_Parse_Note(text, Whole(text), info, end)) {
        FUZZ_CHECK(end >= 0 && end < text.size(), text);
        FUZZ_CHECK(info.Header.ABCTextRange == TQkRange::Create2(0, end), text);
        for (const TrecNvx4Pitch& pitch : info.Pitches.Value)
            CheckPitchReadsBack(pitch, text);
        for (const TrecNvx4Pitch& pitch : info.Grace.Value)
            CheckPitchReadsBack(pitch, text);
        TrecNvx4SymbolNote rec;
        info.ToSymbolRecNote(rec);
        SymbolNote_PitchToABCText(rec);
    }
    int32_t basicEnd = -1;
    if (PNvx4ABCParseInfo_BasicSymbol record = ABC_ParseBasicSymbol(text, Whole(text), basicEnd))
        FUZZ_CHECK(basicEnd >= 0 && basicEnd < text.size(), text);

    QStringList items;
    std::vector<TrecNvx4DrumPitch> drums;
    QString normalized;
    if (ABC_ParseDrumPitches(text, items, drums, normalized)) {
        for (const TrecNvx4DrumPitch& drum : drums) {
            TrecNvx4Pitch pitch;
            pitch.Initialize_ToDrumPitch(drum.DrumChar, drum.bUseCoreFont);
            CheckPitchReadsBack(pitch, text);
        }
    }
    return 0;
}
