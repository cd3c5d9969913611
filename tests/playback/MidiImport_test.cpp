// The MIDI import: the grid, the cleaning steps on hand-made channels, the
// score text of small songs written as files, the text of a reference song
// byte for byte, the channel summary of a file, and every MIDI file of the
// system's music packages imported and compiled.
#include "MidiImport.h"
#include "MidiTestSongs.h"
#include "PlannerTestSupport.h"
#include "SmfSong.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The channel list decides the form of the text: with an empty list the expected texts below open
// with a header line and label each channel, while a list of one channel gives its bare lines.
TrecOptionsForGetABCTextFromMidiFile OptionsFor(TMidiChannels AChannels)
{
    TrecOptionsForGetABCTextFromMidiFile options;
    options.chs = AChannels;
    return options;
}

QString Convert(const QByteArray& AFile, const TrecOptionsForGetABCTextFromMidiFile& AOptions,
                const QString& AFileName = QStringLiteral("/songs/song.mid"))
{
    // Reads the bytes straight from memory, so these tests need no file on disk. AFileName is used
    // only as the name handed to the converter, which writes it into the header.
    TMidiBuffer buffer;
    // This has to be EXPECT: ASSERT returns without a value and cannot stand in a function that
    // returns a QString. After a failed read the conversion still runs, and the test is reported
    // as failed.
    EXPECT_EQ(ReadMidiBytes(AFile, buffer), MidiReadError_None);
    return GetABCTextFromMidiBuffer(buffer, AOptions, AFileName);
}

// The text with its CR line ends as LF, for readable expectations.
QString Lines(QString AText) { return AText.replace(u'\r', u'\n'); }

// A channel's items as "N60 0-1.5" (notes) and "R 1.5-3" (rests), in order.
QString ItemsOf(const TSimpleMidiEventBuffer& ABuffer, int32_t ch)
{
    QStringList items;
    for (int32_t k = 0; k < ABuffer.GetItemCount_Channel(ch); ++k) {
        const TrecSimpleMidiEvent* e = ABuffer.GetItemPtr_Channel(ch, k);
        if (!e)
            continue;
        // arg writes a float with up to six significant digits, so 1.3f reads as 1.3 and the rows
        // can be compared as plain strings.
        const QString span = QStringLiteral("%1-%2").arg(e->AtTime_4th).arg(e->GetEventEndTime());
        items << (e->IsNote_Rest() ? QStringLiteral("R ") : QStringLiteral("N%1 ").arg(e->NotePitch)) + span;
    }
    return items.join(QStringLiteral(", "));
}

// The document of an import's text, compiled as the editor compiles it.
struct TImportedScore {
    // The import gives only the voice text, so a title section is put before it to make a whole
    // document. The member initializer compiles it, which means a TImportedScore is compiled as
    // soon as it exists.
    explicit TImportedScore(const QString& AText)
        : Score(ABCDocument_FileTextToText(TNvx4ABCBuffer::CreateNewDoc_FromTitleSectionAndVoiceSction(
              QStringLiteral("Title = imported"), AText)))
    {
    }
    int32_t NoteCount() const
    {
        int32_t count = 0;
        for (int32_t i = 0; i < Score.Model.Basic_GetCount(); ++i)
            count += Score.Model.Basic_IsNote(i) ? 1 : 0;
        return count;
    }
    TCompiledScore Score;
};

// What a score plays, paragraph by paragraph: "start:pitches" of each note
// in quarters from the paragraph's start, a note tied from the one before
// (written "(" before it) sounding on.
QStringList NoteOnsOf(const TNvx4SimpleBuffer& AModel)
{
    QStringList paragraphs;
    QString notes;
    float time = 0;
    // Says whether the previous note symbol was tied onward. It is read before it is set for the
    // current note, so the order of the last steps in the loop matters.
    bool bTied = false;
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i) {
        // A return closes a paragraph and restarts its clock at 0. Paragraphs without sounding
        // notes, such as the header and the channel labels, add no entry. Notes after the last
        // return are not reported, so a paragraph counts only once a return follows it.
        if (AModel.Basic_IsReturn(i)) {
            if (!notes.isEmpty())
                paragraphs << notes.trimmed();
            notes.clear();
            time = 0;
            continue;
        }
        // Symbols that are no notes take no time here and leave bTied as it is, so a tie survives
        // the barline between its two halves.
        if (!AModel.Basic_IsNote(i))
            continue;
        const TNvx4Symbol* note = AModel.Basic_GetSymbol(i);
        QStringList pitches;
        for (uint8_t pitch : note->BasicInfo().MidiNotes)
            if (pitch != 0) // a rest
                pitches << QString::number(pitch);
        // A rest or the second half of a tie writes nothing but still moves the time on below. In
        // the reference song pitch 69 lasts from 2 to 4 over the barline at 3: it is listed once,
        // at 2, and after the rest from 4 to 4.5 the next entry is 4.5:72.
        if (!pitches.isEmpty() && !bTied)
            notes += QStringLiteral(" %1:%2").arg(time).arg(pitches.join(u','));
        // Looks at the symbol's own text, so in a chain such as (2_(2)2_) the first two notes are
        // both tied onward and only the first is listed.
        bTied = AModel.GetABCTextFromBasicIndex(i, true).trimmed().startsWith(u'(');
        time += note->CalcInfo.DV.DV;
    }
    return paragraphs;
}

// ---------------------------------------------------------------- grid

TEST(MidiImportEventTest, QuantizeMovesStartAndEndToTheGridAndNeverToOnePoint)
{
    struct TRow {
        const char* Name;
        float Start, Length, Res;
        float NewStart, NewEnd;
    };
    // With a step of 0.25, start 0.98 and end 1.48 go to 1 and 1.5. When both ends round to one
    // point, the end nearer to it keeps it: 1.02 to 1.1 meets at 1 and the end moves to 1.25,
    // while 1.2 to 1.22 meets at 1.25 and the start moves back to 1. A start of 0.125 is half a
    // step and goes up to 0.25. A step of 0 leaves the times alone.
    const TRow rows[] = {
        {"a start just before a beat", 0.98f, 0.5f, 0.25f, 1.0f, 1.5f},
        {"a short note stretched to one step", 1.02f, 0.08f, 0.25f, 1.0f, 1.25f},
        {"a short note nearer its end's point starts a step earlier", 1.2f, 0.02f, 0.25f, 1.0f, 1.25f},
        {"halves go up", 0.125f, 0.25f, 0.25f, 0.25f, 0.5f},
        {"no grid", 0.3f, 0.7f, 0, 0.3f, 1.0f},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TrecSimpleMidiEvent e;
        e.InitialzeToNote(row.Start, 0, 60, row.Length);
        e.Quantize(row.Res);
        EXPECT_FLOAT_EQ(e.AtTime_4th, row.NewStart);
        EXPECT_FLOAT_EQ(e.GetEventEndTime(), row.NewEnd);
    }
}

// ---------------------------------------------------------------- steps

TEST(MidiImportStepsTest, RestsFillTheGapsChordsAlignAndShortRestsGoIntoTheNoteBefore)
{
    struct TNote {
        int32_t Pitch;
        float Start, Length;
    };
    struct TRow {
        const char* Name;
        std::vector<TNote> Notes; // -1 a rest
        bool bNoChord;
        QString Items;
    };
    // Rests also fill the last measure, here up to 4. In the first row the gap from 1 to 1.3 is
    // too short for a rest, so 60 is lengthened to 1.3. In the second the rest start moves from
    // 1.25 to 1.5 and 60 grows to meet it. In the chord row 64 moves from 0.05 to 0, 60 is cut
    // from 2 to 1 where 64 ends, and a rest fills 1 to 2.
    const TRow rows[] = {
        {"a rest shorter than the minimum goes into the note before",
         {{60, 0, 1}, {62, 1.3f, 0.7f}}, false, "N60 0-1.3, N62 1.3-2, R 2-4"},
        {"a longer rest starts on the minimum's grid", {{60, 0, 1.25f}, {62, 3, 1}}, false, "N60 0-1.5, R 1.5-3, N62 3-4"},
        {"a rest before the first note", {{60, 1, 3}}, false, "R 0-1, N60 1-4"},
        {"with bNoChord a chord keeps its first note", {{60, 0, 1}, {64, 0, 1}, {67, 0, 1}}, true, "N60 0-1, R 1-4"},
        {"without it only a repeated pitch goes", {{60, 0, 1}, {64, 0, 1}, {60, 0, 1}}, false,
         "N60 0-1, N64 0-1, R 1-4"},
        {"the items of a chord end where the next item starts", {{60, 0, 2}, {64, 0.05f, 0.95f}, {62, 2, 2}}, false,
         "N60 0-1, N64 0-1, R 1-2, N62 2-4"},
        {"a channel of rests only is left alone", {{-1, 0.5f, 1}}, false, "R 0.5-1.5"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TSimpleMidiEventBuffer buffer;
        for (const TNote& n : row.Notes) {
            TrecSimpleMidiEvent e;
            e.InitialzeToNote(n.Start, 0, n.Pitch, n.Length);
            buffer.AddItem_Channel(0, e);
        }
        buffer.UpdateAll();
        TrecOptionsForGetABCTextFromMidiFile options;
        // A grid of 0.25 would itself move 0.05 to 0 and 1.3 to 1.25, and so hide what the chord
        // and rest steps do.
        options.QuantizeRes = 0; // the times as given
        options.bNoChord = row.bNoChord;
        buffer.Process_AllSteps(options);
        EXPECT_EQ(ItemsOf(buffer, 0), row.Items);
    }
}

// ---------------------------------------------------------------- text

TEST(MidiImportTextTest, SongsBecomeMeasureLinesOfGroupsTiesAndAccidentals)
{
    struct TRow {
        const char* Name;
        std::function<void(TSmfSong&)> Song;
        std::function<void(TrecOptionsForGetABCTextFromMidiFile&)> Options;
        const char* Text;
    };
    const auto keep = [](TrecOptionsForGetABCTextFromMidiFile&) {};
    // The inner lambda captures the mode by value because it runs long after this call has
    // returned.
    const auto accidentals = [](TAccidentalModeForMidiImport AMode) {
        return [AMode](TrecOptionsForGetABCTextFromMidiFile& o) { o.AccidentalMode = AMode; };
    };
    // In the text _ halves a note, - adds a quarter and 0 is a rest. Triplets without a bracket
    // fall on the sixteenth grid: starts 0, 0.333 and 0.667 become 0, 0.25 and 0.75, so the
    // lengths are a sixteenth, an eighth and a sixteenth. The half note from 0.5 to 2.5 is cut at
    // beats 1 and 2 into three tied pieces. In 6/8 the beat is 1.5 quarters, so 1 to 2.5 is cut at
    // 1.5. An accidental holds within its measure: the second F sharp is a plain 4 and the F needs
    // #b, the natural.
    const TRow rows[] = {
        {"triplet eighths and a note a quarter later: a bracket of three eighths",
         [](TSmfSong& s) { s.Notes(0, {60, 62, 64}, 0, 1.0 / 3).Note(0, 65, 1, 3); }, keep,
         "  4/4  {(3}1_2_3_) 4-- |]  \n $ \n"},
        {"the same triplets ending the song: no bracket",
         [](TSmfSong& s) { s.Notes(0, {60, 62, 64}, 0, 1.0 / 3); }, keep,
         "  4/4  1__ 2_ 3__ 000 |]  \n $ \n"},
        {"a chord, and with bNoChord its first note",
         [](TSmfSong& s) { s.Note(0, 60, 0, 4).Note(0, 64, 0, 4).Note(0, 67, 0, 4); }, keep,
         "  4/4  [135]--- |]  \n $ \n"},
        {"", [](TSmfSong& s) { s.Note(0, 60, 0, 4).Note(0, 64, 0, 4).Note(0, 67, 0, 4); },
         [](TrecOptionsForGetABCTextFromMidiFile& o) { o.bNoChord = true; }, "  4/4  1--- |]  \n $ \n"},
        {"4/4: a half note off the beat is cut at the beats",
         [](TSmfSong& s) { s.Note(0, 60, 0, 0.5).Note(0, 62, 0.5, 2).Note(0, 64, 2.5, 0.5).Note(0, 65, 3, 1); }, keep,
         "  4/4  1_ (2_(2)2_) 3_ 4 |]  \n $ \n"},
        {"4/4: an eighth and a dotted quarter make one stretch",
         [](TSmfSong& s) { s.Note(0, 60, 0, 0.5).Note(0, 62, 0.5, 1.5).Note(0, 64, 2, 2); }, keep,
         "  4/4  1_2. 3- |]  \n $ \n"},
        {"6/8: the beat is a dotted quarter and every chord its own group",
         [](TSmfSong& s) { s.Meter(6, 8).Note(0, 60, 0, 1).Note(0, 62, 1, 1.5).Note(0, 64, 2.5, 0.5); }, keep,
         "  6/8  1 (2_2) 3_ |]  \n $ \n"},
        {"a note over the barline is tied",
         [](TSmfSong& s) { s.Meter(2, 4).Note(0, 60, 0, 1).Note(0, 62, 1, 2).Note(0, 64, 3, 1); }, keep,
         "  2/4  1 (2 |  \n  2) 3 |]  \n $ \n"},
        {"F sharp, F sharp, F: sharp, plain, natural",
         [](TSmfSong& s) { s.Notes(0, {66, 66, 65, 67}, 0, 1); }, accidentals(ammiAuto),
         "  4/4  #4 4 #b4 5 |]  \n $ \n"},
        {"the key's tonic is 1", [](TSmfSong& s) { s.Key(2).Notes(0, {62, 66, 69, 74}, 0, 1); }, keep,
         "  4/4  1 3 5 1g |]  \n $ \n"},
        {"automatic spelling", [](TSmfSong& s) { s.Notes(0, {61, 63, 70, 68}, 0, 1); }, accidentals(ammiAuto),
         "  4/4  #1 b3 b7 #5 |]  \n $ \n"},
        {"all flats", [](TSmfSong& s) { s.Notes(0, {61, 63, 70, 68}, 0, 1); }, accidentals(ammiAllFlat),
         "  4/4  b2 b3 b7 b6 |]  \n $ \n"},
        {"all sharps", [](TSmfSong& s) { s.Notes(0, {61, 63, 61, 60}, 0, 1); }, accidentals(ammiAllSharp),
         "  4/4  #1 #2 1 #b1 |]  \n $ \n"},
        {"only sharps, each written", [](TSmfSong& s) { s.Notes(0, {61, 63, 61, 60}, 0, 1); },
         accidentals(ammiOnlySharp), "  4/4  #1 #2 #1 1 |]  \n $ \n"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TSmfSong song;
        row.Song(song);
        TrecOptionsForGetABCTextFromMidiFile options;
        // With guessing on, a handful of notes could suggest another key, and the digits would
        // then count from another tonic. The row's own options come after this, so a row can still
        // override it.
        options.bGuessKey = false;
        row.Options(options);
        EXPECT_EQ(Lines(Convert(song.File(), options)), QString::fromUtf8(row.Text));
    }
}

// Channels are numbered from 0 in the code and from 1 in the labels, so channel 2 is labelled 3#.
// Channel 1 has no notes and gets no label.
TEST(MidiImportTextTest, EveryChannelComesWithAHeaderAndLabelsAndDrumsAloneGiveNoText)
{
    TSmfSong song;
    song.Tempo(90).Meter(3, 4).Notes(0, {60, 62, 64}, 0, 1).Notes(2, {48}, 0, 3);
    // Only the file name without its folder goes into the header. Its quotes and braces are
    // written as \x codes and its spaces as \s, since the header uses quotes and braces for its
    // own syntax.
    EXPECT_EQ(Lines(Convert(song.File(), OptionsFor({}), QStringLiteral("/a/my \"best\" {song}.mid"))),
              QStringLiteral(" $ \"{1=C,3/4}\\s\\s{J=90}\"  \"my\\s\\x0022best\\x0022\\s\\x007bsong\\x007d.mid\"  $ \n"
                             " \"ChannelNo=1#\" $ \n  3/4  1 2 3 |]  \n $ \n"
                             " \"ChannelNo=3#\" $ \n  3/4  1d-- |]  \n $ \n"));

    TSmfSong drums;
    drums.Notes(MidiPercussionChannel, {36, 38, 36, 38}, 0, 1);
    // A song with nothing but drums gives an empty text unless the drum channel itself is asked
    // for. Its notes are then written as ordinary pitches: 36 is two octaves below 60 and becomes
    // 1dd.
    EXPECT_TRUE(Convert(drums.File(), OptionsFor(MidiChannels_AllButDrums())).isEmpty());
    EXPECT_TRUE(Convert(drums.File(), OptionsFor({0, 1, 2, 3})).isEmpty());
    EXPECT_EQ(Lines(Convert(drums.File(), OptionsFor({MidiPercussionChannel}))),
              QStringLiteral("  4/4  1dd 2dd 1dd 2dd |]  \n $ \n"));
}

// Violin and viola in D major, 3/4, at 100: a triplet, a tie over the
// barline, a rest, a note outside the key, chords.
TSmfSong GoldenSong()
{
    // Starts and lengths are in quarters, and Notes places its pitches one after another, each
    // lasting the given step. Three expectations depend on this song: the checked-in text, the
    // list of note starts and the summary's nine notes in each of the two channels. A change here
    // needs all three changed.
    TSmfSong song;
    song.Tempo(100).Meter(3, 4).Key(2).Name(0, QStringLiteral("Violin")).Name(1, QStringLiteral("Viola"));
    song.Notes(0, {62, 64, 66}, 0, 1.0 / 3).Note(0, 67, 1, 1).Note(0, 69, 2, 2);
    song.Note(0, 72, 4.5, 0.5).Note(0, 71, 5, 1).Note(0, 74, 6, 2).Note(0, 73, 8, 1);
    song.Note(1, 50, 0, 3).Note(1, 54, 0, 3).Note(1, 57, 0, 3).Notes(1, {50, 52, 54}, 3, 0.5).Note(1, 55, 4.5, 1.5);
    song.Note(1, 50, 6, 3).Note(1, 57, 6, 3);
    return song;
}

// Checks the text twice: against the checked-in file, and by compiling it and comparing what it
// plays with the song's own notes. The second check still means something when the checked-in text
// is replaced.
TEST(MidiImportTextTest, TheReferenceSongGivesTheCheckedInTextAndReadsBackAsItsNotes)
{
    QFile golden(QStringLiteral(TONLET_TEST_DATA_DIR "/midi_import/violin_viola.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QString text = Convert(GoldenSong().File(), OptionsFor({}), QStringLiteral("/music/violin_viola.mid"));
    EXPECT_EQ(Lines(text), QString::fromUtf8(golden.readAll()));

    const TImportedScore score(text);
    // The notes of a failed build would say nothing, so the test stops here.
    ASSERT_FALSE(score.Score.Model.GetBuildFailed());
    // One entry for each channel's paragraph. The starts 0.333333 and 0.666667 show that the
    // triplet came through as real thirds and not on the sixteenth grid, and 72 is the C natural
    // outside D major.
    EXPECT_EQ(NoteOnsOf(score.Score.Model),
              (QStringList{"0:62 0.333333:64 0.666667:66 1:67 2:69 4.5:72 5:71 6:74 8:73",
                           "0:50,54,57 3:50 3.5:52 4:54 4.5:55 6:50,57"}));
}

TEST(MidiImportFileTest, TheSummaryGivesCountsNamesTheFilesKeyAndTheKeyToUse)
{
    QTemporaryDir dir;
    // The file object is closed when the lambda returns, so the bytes are on disk before the
    // importer opens the path. The folder is removed with dir, which therefore has to outlive the
    // rows.
    const auto write = [&](const char* AName, const QByteArray& ABytes) {
        QFile file(dir.filePath(QString::fromUtf8(AName)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return file.fileName();
    };
    TSmfSong inG; // G major without a key event
    inG.Tempo(75).Meter(6, 8).Name(3, QStringLiteral("笛子")).Notes(3, {67, 69, 71, 72, 74, 76, 78, 79}, 0, 0.5);
    struct TRow {
        const char* Name;
        QString File;
        bool bRead;
        // The fields from here on have defaults, so rows for unreadable files can stop after
        // bRead. Counts covers only the first four channels, which hold all the notes of these
        // songs.
        std::array<int32_t, 4> Counts = {};
        QString Name3 = {};
        float Tempo = 0;
        TTact Tact = {};
        QString FileKey = {}, Key = {};
    };
    // Without a key event the file's key is reported as 1=C. The scale from 67 to 79 contains 78,
    // an F sharp, and the key to use becomes 1=G.
    const TRow rows[] = {
        {"a file with its key", write("golden.mid", GoldenSong().File()), true, {9, 9, 0, 0}, "", 100, {3, 4},
         "1=D", "1=D"},
        {"a file without a key: the key its notes suggest", write("g.mid", inG.File()), true, {0, 0, 0, 8}, "笛子",
         75, {6, 8}, "1=C", "1=G"},
        {"bytes that are no MIDI file", write("noise.mid", "MThd, or so it says"), false},
        {"a missing file", dir.filePath(QStringLiteral("missing.mid")), false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        std::array<int32_t, MidiChannelCount> counts{};
        std::array<QString, MidiChannelCount> names;
        float tempo = 0;
        TTact tact;
        TrecNvx4KeySignature key, fileKey;
        ASSERT_EQ(GetMidiFileInfoForImport(row.File, counts, names, tempo, tact, key, fileKey), row.bRead);
        QString text;
        // Both entry points have to agree on which files can be read: where the summary fails, the
        // text must stay empty.
        GetABCTextFromMidiFile(row.File, OptionsFor({}), text);
        EXPECT_EQ(text.isEmpty(), !row.bRead);
        if (!row.bRead)
            continue;
        EXPECT_EQ(std::vector<int32_t>(counts.begin(), counts.begin() + 4),
                  std::vector<int32_t>(row.Counts.begin(), row.Counts.end()));
        EXPECT_EQ(names[3], row.Name3);
        EXPECT_FLOAT_EQ(tempo, row.Tempo);
        EXPECT_EQ(std::pair(tact.FenZi, tact.FenMu), std::pair(row.Tact.FenZi, row.Tact.FenMu));
        EXPECT_EQ(fileKey.ToABCString(false), row.FileKey);
        EXPECT_EQ(key.ToABCString(false), row.Key);
        // The text is written in the key to use.
        EXPECT_TRUE(text.startsWith(QStringLiteral(" $ \"{") + row.Key)) << text.left(40).toStdString();
    }
}

// Every MIDI file of the Debian packages planetblupi-music-midi and
// openttd-openmsx (scripts/setup.sh installs them): with the dialog's
// defaults and with every channel, no crash and no sanitizer report, and
// the every-channel text compiles into a score with notes.
TEST(MidiImportFileTest, EveryPackagedMidiFileImportsAndCompiles)
{
    const QStringList folders = {QStringLiteral("/usr/share/planetblupi/music"),
                                 QStringLiteral("/usr/share/games/openttd/baseset/openmsx")};
    QStringList files;
    for (const QString& folder : folders) {
        const QStringList names = QDir(folder).entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
        // One missing package is fine, as the other folder's files are still tested. Only when
        // both give nothing is the test skipped, so that it does not pass without having read a
        // file.
        if (names.isEmpty())
            continue;
        std::printf("reading %lld files of %s\n", static_cast<long long>(names.size()), qPrintable(folder));
        for (const QString& name : names)
            files << folder + u'/' + name;
    }
    if (files.isEmpty())
        GTEST_SKIP() << "neither package is installed (scripts/setup.sh installs them)";
    // Takes the options from the dialog's own defaults, so a changed default is tested here
    // without an edit. The channel list is then set to all but the drums.
    TrecFormInfo_ImportMidiFile defaults;
    defaults.SetToDefault();
    TrecOptionsForGetABCTextFromMidiFile dialogDefaults = defaults.OptionsForGetABCText;
    dialogDefaults.chs = MidiChannels_AllButDrums();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString text;
        GetABCTextFromMidiFile(file, dialogDefaults, text);
        // Expects each packaged file to have notes outside the drum channel, since a file of drums
        // alone would give an empty text with these options.
        EXPECT_FALSE(text.isEmpty());
        // The second import reuses the same string, and only this text with every channel is
        // compiled below.
        GetABCTextFromMidiFile(file, OptionsFor({}), text);
        const TImportedScore score(text);
        EXPECT_FALSE(score.Score.Model.GetBuildFailed());
        EXPECT_GT(score.NoteCount(), 0);
    }
}

} // namespace
