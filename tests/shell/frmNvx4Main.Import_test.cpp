// The main window's MIDI import through its real paths (files written to
// disk, the dialog scripted, drops and the command item as the window gets
// them): where each insert mode puts the text and what paper a new document
// gets, the key correction and the channels-as-paragraphs messages, and
// the failures that leave the open document as it was.

#include "MainWindowTestSupport.h"

#include "SmfSong.h"

#include <QAction>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// Adds to the main window fixture what the import tests share: writing files, scripting the
// dialog's answer, and reading back title items, note counts and undo steps. The window and the
// scripted user come from the base class.
class TMidiImportTest : public TMainWindowTest {
protected:
    QString WriteFile(const char* AName, const QByteArray& ABytes)
    {
        // Closing happens when the QFile goes out of scope, so the bytes are on disk by the time
        // the caller uses the returned path. The check is an EXPECT because an ASSERT cannot be
        // used in a function that returns a value.
        QFile file(PathOf(QString::fromUtf8(AName)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return file.fileName();
    }
    // The dialog answers OK with this insert mode, channel set and key guess.
    void Choose(TInsertModeForImportMidi AInsertPos, TChannelSelectModeForImportMidi AMode, TMidiChannels AChannels,
                bool bGuessKey = true)
    {
        // Captures by value, since the function runs later, inside the import, when the parameters
        // of Choose are gone. It sets four fields and leaves the rest of AInfo as the window
        // filled them. The choice stays in place for later imports until it is replaced.
        User.ImportMidiFileChoice = [=](TrecFormInfo_ImportMidiFile& AInfo) {
            AInfo.InsertPos = AInsertPos;
            AInfo.ChannelMode = AMode;
            AInfo.OptionsForGetABCText.chs = AChannels;
            AInfo.OptionsForGetABCText.bGuessKey = bGuessKey;
        };
    }
    QString TitleItem(TNvx4SectionTitleItemType AItem)
    {
        return Doc().GetABCBuffer()->Section_Title.Buffer.GetText(AItem);
    }
    int32_t NoteCount()
    {
        // Walks all basic items and counts those the model calls notes, so "5 6 |" gives 2,
        // whatever else the model holds.
        int32_t count = 0;
        for (int32_t i = 0; i < Model().Basic_GetCount(); ++i)
            count += Model().Basic_IsNote(i) ? 1 : 0;
        return count;
    }
    int32_t UndoCount() { return Form->GetEditor()->GetUndoRedoBuffer()->GetCount(); }

    // Two notes in D major on channel 1, one on channel 2.
    static QByteArray TwoChannelSong()
    {
        // Key(2) means two sharps, D major. Notes 62 and 66 are D and F sharp, the first and third
        // degrees, so the import is expected to write them as 1 and 3. Channels are counted from 0
        // here, so Notes(1, ...) is channel 2.
        TSmfSong song;
        song.Tempo(80).Meter(2, 4).Key(2).Name(0, QStringLiteral("Flute")).Notes(0, {62, 66}, 0, 1).Notes(1, {50}, 0, 2);
        return song.File();
    }
};

const QString ImportFailed = QStringLiteral("Message: 导入midi文件操作失败！");

// Each row starts a fresh window on the same document, imports channel 1 with one insert mode,
// then cuts the resulting text around the imported piece to see what stands before and after it.
TEST_F(TMidiImportTest, EachInsertModePutsTheTextWhereItSaysAndANewDocumentGetsItsPaper)
{
    WriteDoc(PathOf("a.nvxabc"), "5 6 |");
    const QString midi = WriteFile("flute song.mid", TwoChannelSong());
    CommandLine = {PathOf("a.nvxabc")};
    struct TRow {
        const char* Name;
        TInsertModeForImportMidi InsertPos;
        float PaperWidth, PaperHeight;
        // The voice text before the import's, after it (as written).
        const char* Before;
        const char* After;
    };
    // The last three modes keep the open document, so their paper stays at 210 by 297 and its own
    // "5 6 |" must turn up before the import, after it, or split around it.
    const TRow rows[] = {
        {"a new A4 document", imimNewNormalDoc, 210, 297, "", ""},
        {"a new long vertical document", imimNewLargeDoc_Vert, 210, 2000, "", ""},
        {"a new long horizontal document", imimNewLargeDoc_Horz, 1500, 297, "", ""},
        {"the start of this document", imimInsertToStartOfCurrentDoc, 210, 297, "", "5 6 |"},
        {"its end", imimInsertToEndOfCurrentDoc, 210, 297, "5 6 |", ""},
        {"its caret, after the first note", imimInsertToCaretOfCurrentDoc, 210, 297, "5", "6 |"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        Start();
        // Set in every row, though only the caret mode should heed it: the start and end rows show
        // that those modes do not follow the caret.
        Form->GetEditor()->SetCaretPos(TrecNvx4CaretPos_Index::Create(0, true));
        Choose(row.InsertPos, csmimSingle, {0});
        ASSERT_TRUE(Form->Operation_ImportFromMidiFile_FromFile(midi));
        // One entry only. The document is unmodified, so nothing asks about saving, and although
        // the key guess is on, no correction is announced, because the file's own key is kept.
        EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Dialog ImportMidiFile")});

        const QString imported = QStringLiteral("  2/4  1 3 |]  \r $ \r");
        const QString text = Doc().GetLinesText();
        const qsizetype at = text.indexOf(imported);
        // indexOf gives -1 when the text is absent, and the cuts below need a real position.
        ASSERT_GE(at, 0) << text.toStdString();
        // Drops everything up to the first voice heading, then evens out the white space, so only
        // the notes that stand before the import are compared.
        EXPECT_EQ(text.left(at).section(QStringLiteral(".Voice\r"), 1).simplified(), QString::fromUtf8(row.Before));
        // Ends at the next full stop, where another section's heading would begin, and takes out
        // the "$" marks. For the caret row this leaves "6 |", the rest of the original "5 6 |".
        EXPECT_EQ(text.mid(at + imported.size()).section(u'.', 0, 0).simplified().remove(QStringLiteral("$")).trimmed(),
                  QString::fromUtf8(row.After));
        EXPECT_FLOAT_EQ(GetDocOptions().Param_Paper.Width, row.PaperWidth);
        EXPECT_FLOAT_EQ(GetDocOptions().Param_Paper.Height, row.PaperHeight);
        EXPECT_FLOAT_EQ(GetDocOptions().Param_Paper.MarginLeft, 20);
        EXPECT_TRUE(Doc().GetModified());
        // Relies on the order of the enum: the three modes that make a new document must come
        // first, up to imimNewLargeDoc_Horz. A mode added among them would change which branch is
        // checked.
        if (row.InsertPos <= imimNewLargeDoc_Horz) {
            // A new document has no file yet, so a later save cannot overwrite a.nvxabc. Its title
            // is the MIDI file's name without the extension, and its key, meter and tempo come
            // from the song.
            EXPECT_EQ(Form->GetFileNameOpened(), QString());
            EXPECT_EQ(TitleItem(tbitTitle), QStringLiteral("flute song"));
            EXPECT_EQ(TitleItem(tbitKeyAndMeters), QStringLiteral("{1=D,2/4}"));
            EXPECT_EQ(TitleItem(tbitExpression), QStringLiteral("{J=80}"));
            EXPECT_EQ(NoteCount(), 2);
            // The document as made, then its paper: undoing the paper keeps the music.
            EXPECT_EQ(UndoCount(), 2);
            // Takes back one step only. In the two long modes the paper returns to 210 by 297; in
            // the A4 row the size is the same before and after.
            Form->GetEditor()->Operation_Undo();
            EXPECT_FLOAT_EQ(GetDocOptions().Param_Paper.Width, 210);
            EXPECT_FLOAT_EQ(GetDocOptions().Param_Paper.Height, 297);
            EXPECT_EQ(NoteCount(), 2);
        } else {
            EXPECT_EQ(Form->GetFileNameOpened(), PathOf("a.nvxabc"));
            // The document's two notes and the two imported ones.
            EXPECT_EQ(NoteCount(), 4);
            EXPECT_EQ(UndoCount(), 2);
        }
        Form.reset();
    }
}

// All rows run on one window with unsaved text, and after each the text, name, modified flag and
// undo steps must be what they were before the first.
TEST_F(TMidiImportTest, TheDialogShowsTheFilesChannelsAndAFailureLeavesTheDocumentAsItWas)
{
    WriteDoc(PathOf("a.nvxabc"), "5 6 |");
    TSmfSong drums;
    drums.Notes(MidiPercussionChannel, {36, 38, 36, 38}, 0, 1);
    const QString drumsOnly = WriteFile("drums.mid", drums.File());
    // It begins with the tag of a real MIDI header, so looking at the first four bytes alone would
    // not be enough to turn it down.
    const QString noise = WriteFile("noise.mid", "MThd and then nothing of a MIDI file");
    const QString song = WriteFile("song.mid", TwoChannelSong());
    const TMidiChannels allButDrums = MidiChannels_AllButDrums();
    struct TRow {
        const char* Name;
        QString File;
        std::function<void()> Choice;
        QStringList Calls;
    };
    // The log shows how far each import gets. Drum notes alone still open the dialog and fail
    // after it, noise is reported without a dialog, and a missing file ends without a word. The
    // first row asks for a new document over unsaved text, yet no save question is logged, as the
    // import fails before that.
    const TRow rows[] = {
        {"only drum notes, every channel but 10", drumsOnly, [&] { Choose(imimNewNormalDoc, csmimAll, allButDrums); },
         {"Dialog ImportMidiFile", ImportFailed}},
        {"only drum notes, the four fullest channels", drumsOnly,
         [&] { Choose(imimInsertToEndOfCurrentDoc, csmimMaxFour, {0, 1, 2, 3}); },
         {"Dialog ImportMidiFile", ImportFailed}},
        {"a file that is no MIDI file", noise, [] {}, {ImportFailed}},
        {"a missing file", PathOf("gone.mid"), [] {}, {}},
        {"the dialog cancelled", song, [&] { User.Answers = {false}; }, {"Dialog ImportMidiFile"}},
    };
    CommandLine = {PathOf("a.nvxabc")};
    Start();
    // Makes the document modified, so that a failure which cleared the flag would be seen.
    AppendText(QStringLiteral(" 7"));
    // Taken once, before the loop, since no row may change anything.
    const QString text = Doc().GetLinesText();
    const int32_t undoSteps = UndoCount();
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        User.Calls.clear();
        row.Choice();
        EXPECT_FALSE(Form->Operation_ImportFromMidiFile_FromFile(row.File));
        EXPECT_EQ(User.Calls, row.Calls);
        EXPECT_EQ(Doc().GetLinesText(), text);
        EXPECT_EQ(Form->GetFileNameOpened(), PathOf("a.nvxabc"));
        EXPECT_TRUE(Doc().GetModified());
        EXPECT_EQ(UndoCount(), undoSteps);
    }

    // What the dialog was opened with: the file, its channels' note counts
    // and names, and the defaults.
    const TrecFormInfo_ImportMidiFile& shown = User.LastImportMidiFile;
    // The cancelled row was the last to open the dialog, so this record is about song.mid: two
    // notes on the first channel, one on the second, none on the third.
    EXPECT_EQ(shown.MidiFileName, song);
    EXPECT_EQ(shown.ChannelNoteCountArray[0], 2);
    EXPECT_EQ(shown.ChannelNoteCountArray[1], 1);
    EXPECT_EQ(shown.ChannelNoteCountArray[2], 0);
    EXPECT_EQ(shown.ChannelNameArray[0], QStringLiteral("Flute"));
    // An earlier row chose the end of the current document, yet the dialog is back at its default:
    // a failed import's choice is not carried over.
    EXPECT_EQ(shown.InsertPos, imimNewNormalDoc);
    EXPECT_EQ(shown.ChannelMode, csmimMaxFour);
    EXPECT_FLOAT_EQ(shown.OptionsForGetABCText.QuantizeRes, 0.25f);
}

// Two messages can follow the dialog: one naming the old and new key, and one saying that each
// channel became a paragraph. The rows cover both together and each one alone.
TEST_F(TMidiImportTest, AGuessedKeyIsSaidAndChannelsMadeParagraphsAreSelectedForTheScore)
{
    TSmfSong inG; // G major without a key event, on two channels
    // With no key event the file counts as C major, hence 1=C in the message. Note 78 is an F
    // sharp, which belongs to G major and not to C major.
    inG.Meter(3, 4).Notes(0, {67, 71, 74, 78, 79, 72}, 0, 1).Notes(1, {55, 62}, 0, 3);
    const QString midi = WriteFile("in_g.mid", inG.File());
    const QString keyMessage = QStringLiteral(
        "Message: 已经修正了调号：原调是1=C, 新调是1=G.\r\n\r\n"
        "如果想原调，应当重新导入，并且在导入时去掉“必要时自动修正调号”的勾选。");
    const QString paragraphsMessage =
        QStringLiteral("Message: 已经成功导入midi文件，并且每个通道(分谱)独立成段.\r\n\r\n下面还需合成多声部谱(分谱合成总谱).");
    struct TRow {
        const char* Name;
        TChannelSelectModeForImportMidi Mode;
        TMidiChannels Channels;
        bool bGuessKey;
        QStringList Messages;
        const char* Key;
    };
    // The row with the empty channel set still expects the paragraphs message, so an empty set
    // does not mean that nothing is imported. The last row takes channel 2 alone, only a G and a
    // D, and is still corrected to G.
    const TRow rows[] = {
        {"the four fullest channels with the key guessed", csmimMaxFour, {0, 1, 2, 3}, true,
         {keyMessage, paragraphsMessage}, "{1=G,3/4}"},
        {"every channel (Shift at OK), the file's own key", csmimMaxFour, {}, false, {paragraphsMessage}, "{1=C,3/4}"},
        {"a single channel", csmimSingle, {1}, true, {keyMessage}, "{1=G,3/4}"},
    };
    Start();
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        Doc().MyUpdateModifiedStatus(false); // no question about the last import
        User.Calls.clear();
        Choose(imimNewNormalDoc, row.Mode, row.Channels, row.bGuessKey);
        ASSERT_TRUE(Form->Operation_ImportFromMidiFile_FromFile(midi));
        const QStringList calls = QStringList{QStringLiteral("Dialog ImportMidiFile")} + row.Messages;
        // Only the head of the log is compared here; what the joining adds after it is checked
        // separately below.
        EXPECT_EQ(User.Calls.mid(0, calls.size()), calls) << User.Calls.join(u'|').toStdString();
        // The joining into systems follows; these parts differ in their
        // measures, so it says why it cannot, and opens no dialog.
        if (row.Messages.contains(paragraphsMessage)) {
            // An ASSERT, so that back() is not read from a log without the joining's message.
            ASSERT_EQ(User.Calls.size(), calls.size() + 1);
            EXPECT_TRUE(User.Calls.back().endsWith(QStringLiteral("每个分谱(声部)为一段."))) << User.Calls.back().toStdString();
        } else {
            EXPECT_EQ(User.Calls.size(), calls.size());
        }
        EXPECT_EQ(TitleItem(tbitKeyAndMeters), QString::fromUtf8(row.Key));
        const TQkRange selected = Form->GetEditor()->GetSelection().GetBasicIndexRange();
        // Everything is selected when the range starts at 0 and is as long as the model. Comparing
        // it with the expected message works both ways: a single channel must not leave the whole
        // score selected.
        const bool bSelectedAll = selected.StartIndex == 0 && selected.Length == Model().Basic_GetCount();
        EXPECT_EQ(bSelectedAll, row.Messages.contains(paragraphsMessage));
    }
}

TEST_F(TMidiImportTest, ADroppedMidiFileOrTheCommandItemImportsItAndADocumentDroppedFirstOnlyOpens)
{
    WriteDoc(PathOf("B.nvxabc"), "3 |");
    const QString midi = WriteFile("A.MID", TwoChannelSong());
    Start();
    // Serves both drops that import below, as the scripted choice stays set.
    Choose(imimNewNormalDoc, csmimSingle, {0});
    // Sends the two events straight to the work area. They hold only a pointer to data, and the
    // window acts after the drop event has returned, so the wait belongs inside the lambda: data
    // is still alive then, and the checks that follow see the finished work.
    const auto drop = [this](const QStringList& APaths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : APaths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        // A drag enters the work area, then drops there.
        QWidget* area = Form->GetPageControlWorkArea();
        QDragEnterEvent enter(area->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &enter);
        QDropEvent event(QPointF(area->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &event);
        QTest::qWait(20); // the drop is handled after it has ended
    };

    // The first path decides. Here it is the document, so B opens and the MIDI file beside it
    // brings up no dialog; in the next drop the order is reversed, and B is left alone.
    drop({PathOf("B.nvxabc"), midi});
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("B.nvxabc"));
    EXPECT_EQ(User.Calls, QStringList());

    drop({midi, PathOf("B.nvxabc")});
    EXPECT_EQ(User.Calls, QStringList{QStringLiteral("Dialog ImportMidiFile")});
    // The import made a new document, so the name of B is gone and the title comes from A.MID.
    EXPECT_EQ(Form->GetFileNameOpened(), QString());
    EXPECT_EQ(TitleItem(tbitTitle), QStringLiteral("A"));

    // A path longer than 255 characters is taken whole.
    const QString deep = PathOf(QString(120, u'a') + u'/' + QString(120, u'b'));
    // Each folder name stays at 120 characters, within the usual limit for one name. The two with
    // their separator make 241, the file name and its slash add 13, and the test folder's own path
    // takes the whole past 255.
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString far = deep + QStringLiteral("/far away.mid");
    ASSERT_TRUE(QFile::copy(midi, far));
    // Guards the setup: with a shorter path the drop below would prove nothing about long ones.
    ASSERT_GT(far.size(), 255);
    // The last import left a new document with unsaved changes; clearing the flag keeps a save
    // question from coming between.
    Doc().MyUpdateModifiedStatus(false);
    drop({far});
    EXPECT_EQ(TitleItem(tbitTitle), QStringLiteral("far away"));

    // The command item asks for a MIDI file in the last MIDI folder, a
    // name typed without extension taken as a MIDI file.
    User.Calls.clear();
    User.FileNames = {midi};
    // Channel 2 has one note, so adding it at the end of the two-note document from the long path
    // gives the 3 checked below.
    Choose(imimInsertToEndOfCurrentDoc, csmimSingle, {1});
    Form->GetAction(QStringLiteral("mnuImportMidi"))->trigger();
    // The file dialog comes first, then the import dialog, with no message after them.
    ASSERT_EQ(User.Calls.size(), 2);
    EXPECT_TRUE(User.Calls[0].startsWith(QStringLiteral("Open: 选择Midi文件|"))) << User.Calls[0].toStdString();
    EXPECT_EQ(User.LastOpenFileDialog.DefaultExt, QStringLiteral("mid"));
    EXPECT_EQ(User.Calls[1], QStringLiteral("Dialog ImportMidiFile"));
    EXPECT_EQ(NoteCount(), 3);
    // The folder of the file just chosen is kept, with a closing slash, and not the deep folder of
    // the earlier drop.
    EXPECT_EQ(GetReferences().FileLocationInfo.Path_Midi, Dir.path() + u'/');
}

} // namespace
