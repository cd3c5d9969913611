// The main window's document files through their real paths (keys pressed
// offscreen, the real reads and writes): a failed open changes nothing, the
// command line's missing files and folders, files too big to be scores,
// leftovers of an interrupted save, and what the shell asks of the parts
// that live in their own windows (a recording fake stands in for them).

#include "MainWindowTestSupport.h"

#include "Nvx4.ShellServices.h"

#include <QGuiApplication>
#include <QTest>

#include <random>

namespace {

// Ctrl+S as the keyboard sends it to the (active) window.
void PressCtrlS(QWidget* AWindow)
{
    // The key goes to the window only once it is active. The ASSERT leaves just this helper when
    // activation times out, so the calling test runs on and its own checks then fail for want of a
    // save.
    AWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(AWindow, 1000));
    QTest::keyClick(AWindow, Qt::Key_S, Qt::ControlModifier);
}

// Built from the program's own OpenFileFailedText, so the tests pin which path is reported and not
// the wording; "Message: " is the prefix the scripted user puts in its log.
QString OpenFailedFor(const QString& APath) { return QStringLiteral("Message: ") + OpenFileFailedText(APath); }

// Each row puts other unreadable bytes under the same name, tries to open them over a modified
// document, then saves. The save shows which file the window still holds: had the failed open
// taken over the name, Ctrl+S would overwrite the bad file.
TEST_F(TMainWindowTest, AFailedOpenChangesNothingAndTheNextSaveLeavesTheBadFileAsItWas)
{
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(88);
    QByteArray noise(3000, 0);
    for (char& b : noise)
        b = static_cast<char>(random());
    struct TRow {
        const char* Name;
        QByteArray Bytes;
    };
    const TRow rows[] = {
        {"random bytes", noise},
        {"empty", QByteArray()},
        {"the byte-order mark only", QByteArray("\xFF\xFE", 2)},
        {"UTF-8 text without the header", QByteArray("1 2 3 4 | 5 6 7 1 |\r\n两只老虎\r\n")},
    };
    WriteDoc(PathOf("a.nvxabc"), "1 2 |");
    CommandLine = {PathOf("a.nvxabc")};
    Start();
    // Unsaved text is what makes the open ask QuerySave. The caption is then brought up to date,
    // so that the comparison in the loop starts from the modified state.
    AppendText(QStringLiteral(" 3"));
    Form->UpdateFormCaption();
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const QString bad = PathOf("bad.nvxabc");
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.Bytes);
        file.close();
        // Taken anew in each row, because the append that ends a row changes the text and the undo
        // steps.
        const QString text = Doc().GetLinesText();
        const QString caption = Form->windowTitle();
        const int32_t undoSteps = Form->GetEditor()->GetUndoRedoBuffer()->GetCount();
        User.Calls.clear();

        // "不保存", then the file does not read.
        User.QuerySaveAnswers = {mrNo};
        EXPECT_FALSE(Form->Operation_OpenFile(bad));
        // The whole log is compared, so the order counts too: the question about the unsaved text
        // comes first, the failure message second, and nothing else is said.
        EXPECT_EQ(User.Calls, (QStringList{QStringLiteral("QuerySave"), OpenFailedFor(bad)}));
        EXPECT_EQ(Form->GetFileNameOpened(), PathOf("a.nvxabc"));
        EXPECT_EQ(Doc().GetLinesText(), text);
        // Answering "no" to saving must not by itself drop the changes; they may go only when
        // another document really takes their place.
        EXPECT_TRUE(Doc().GetModified());
        EXPECT_EQ(Form->windowTitle(), caption);
        EXPECT_EQ(Form->GetEditor()->GetUndoRedoBuffer()->GetCount(), undoSteps);

        PressCtrlS(Form.get());
        EXPECT_EQ(ReadBytes(bad), row.Bytes);
        EXPECT_EQ(ReadBytes(PathOf("a.nvxabc")), ABCDocument_TextToFileBytes(text));
        EXPECT_FALSE(Doc().GetModified());
        // The save above cleared the modified flag. Without new text the next row's open would
        // have nothing to ask about, and the expected QuerySave would be absent.
        AppendText(QStringLiteral(" 4"));
    }
}

TEST_F(TMainWindowTest, AMissingFileOrAFolderOnTheCommandLineIsNamedAndTheStartUpDocumentOpens)
{
    WriteDoc(PathOf("a.nvxabc"), "1 2 |");
    // The folder carries a document's extension, so its name alone does not tell it from a score.
    QDir().mkpath(PathOf("songs.nvxabc"));
    struct TRow {
        const char* Name;
        QStringList Arguments;
        QString Reported;
        QString Opened;
    };
    const TRow rows[] = {
        {"a missing file", {PathOf("gone.nvxabc")}, PathOf("gone.nvxabc"), QString()},
        {"a folder", {PathOf("songs.nvxabc")}, PathOf("songs.nvxabc"), QString()},
        {"a folder and a document", {PathOf("songs.nvxabc"), PathOf("a.nvxabc")}, PathOf("songs.nvxabc"),
         PathOf("a.nvxabc")},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        CommandLine = row.Arguments;
        WriteOptionsFile();
        // Create is used here in place of Start so that the log can be emptied between making the
        // window and activating it. The messages checked below are those that come from showing
        // and activating.
        ASSERT_TRUE(Create());
        User.Calls.clear();
        Form->show();
        Form->FormActivate();
        // Exactly one message, also in the row where a good document follows the folder: the bad
        // argument is named and the next one is still opened.
        EXPECT_EQ(User.Calls, QStringList{OpenFailedFor(row.Reported)});
        EXPECT_EQ(Form->GetFileNameOpened(), row.Opened);
        // With no file opened the name stays empty, yet the model has content, which shows that
        // the start-up document was loaded.
        EXPECT_GT(Model().Basic_GetCount(), 0);
        // The window must go before the next row, which makes its own from another command line.
        Form.reset();
    }
}

TEST_F(TMainWindowTest, AFileFarTooBigForAScoreIsOpenedOnlyWhenTheUserSaysSo)
{
    WriteDoc(PathOf("a.nvxabc"), "1 2 |");
    CommandLine = {PathOf("a.nvxabc")};
    Start();
    const QString text = Doc().GetLinesText();
    const QString big = PathOf("big.nvxabc");
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Growing the file fills it with zeros without writing them from memory. One byte past the
    // limit is enough to bring up the question, and zeros are no score, which the second half of
    // the test needs.
    ASSERT_TRUE(file.resize(BigDocumentFileBytes + 1));
    file.close();

    User.Answers = {false};
    EXPECT_FALSE(Form->Operation_OpenFile(big));
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(User.Calls.size(), 1);
    EXPECT_TRUE(User.Calls[0].startsWith(QStringLiteral("YesNo: 此文件大小为 16.0 MB"))) << User.Calls[0].toStdString();
    EXPECT_TRUE(User.Calls[0].contains(big));
    EXPECT_EQ(Doc().GetLinesText(), text);

    // Agreed: read once, found to be no score, and nothing changes.
    User.Calls.clear();
    User.Answers = {true};
    EXPECT_FALSE(Form->Operation_OpenFile(big));
    ASSERT_EQ(User.Calls.size(), 2);
    EXPECT_EQ(User.Calls[1], OpenFailedFor(big));
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("a.nvxabc"));
    EXPECT_EQ(Doc().GetLinesText(), text);
    // Qt returns null here only when every override cursor that was set has been restored, so a
    // failed read that left the busy cursor behind would show.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor is gone";
    const QWidget* wait = Form->findChild<QWidget*>(QStringLiteral("pnlWait"));
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(wait->isVisible());
}

TEST_F(TMainWindowTest, ASaveRemovesTheFullCopyAnInterruptedSaveLeftButNothingElse)
{
    WriteDoc(PathOf("a.nvxabc"), "1 2 |");
    CommandLine = {PathOf("a.nvxabc")};
    Start();
    const QByteArray score = ReadBytes(PathOf("a.nvxabc"));
    // The QFile is closed when the lambda ends, so the bytes are on disk before the save looks at
    // the folder.
    const auto write = [this](const char* AName, const QByteArray& ABytes) {
        QFile f(PathOf(QString::fromLatin1(AName)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    };
    // Both the name and the content count. The suffixes Ab12Cd and note12 have six characters
    // each, so only the content keeps the notes; the other two hold a full score, so only their
    // names keep them.
    write("a.nvxabc.Ab12Cd", score);         // ours: goes
    write("a.nvxabc.note12", "my notes");    // not a score: stays
    write("a.nvxabc.Ab12Cd.txt", score);     // another name: stays
    write("b.nvxabc.Xy34Zw", score);         // another document's: stays
    AppendText(QStringLiteral(" 3"));
    PressCtrlS(Form.get());
    // Shows that the save went through, so the missing leftover below is the work of a completed
    // save.
    EXPECT_FALSE(Doc().GetModified());
    EXPECT_FALSE(QFile::exists(PathOf("a.nvxabc.Ab12Cd")));
    for (const char* name : {"a.nvxabc.note12", "a.nvxabc.Ab12Cd.txt", "b.nvxabc.Xy34Zw"})
        EXPECT_TRUE(QFile::exists(PathOf(QString::fromLatin1(name)))) << name;
    EXPECT_EQ(ReadBytes(PathOf("a.nvxabc")), ABCDocument_TextToFileBytes(Doc().GetLinesText()));
}

// The parts of the program in their own windows, as the shell calls them.
class TRecordingShellServices : public INvx4ShellServices {
public:
    // Registers itself and keeps the services that were set before, which the destructor puts
    // back. Fakes that are nested must therefore end in reverse order. Calls is declared before
    // FPrevious, so it is already built when the object becomes reachable. Copying is barred
    // because a copy's destructor would restore the old services too early.
    TRecordingShellServices() : FPrevious(ShellServices_Set(this)) {}
    ~TRecordingShellServices() override { ShellServices_Set(FPrevious); }
    TRecordingShellServices(const TRecordingShellServices&) = delete;
    TRecordingShellServices& operator=(const TRecordingShellServices&) = delete;

    QStringList Calls;

    void MissingTempoWarning_Rearm() override { Calls << QStringLiteral("TempoWarning rearmed"); }

private:
    INvx4ShellServices* FPrevious;
};

TEST_F(TMainWindowTest, TheShellTellsTheOtherPartsOfOpeningSavingAndDroppedFiles)
{
    // Made before Start so that the calls of the start-up itself are recorded.
    TRecordingShellServices services;
    WriteDoc(PathOf("a.nvxabc"), "1 2 |");
    WriteDoc(PathOf("b.nvxabc"), "3 |");
    // The temporary is destroyed at the end of the statement, which leaves an empty file for the
    // failed open.
    QFile(PathOf("song.MID")).open(QIODevice::WriteOnly);
    CommandLine = {PathOf("a.nvxabc")};
    Start();
    // The auto-save copies written since the last row.
    QStringList seen;
    // Returns the copies added since the previous call and remembers them. The wait comes first,
    // since a copy still being written would otherwise turn up in a later row. After the open, for
    // example, the folder also holds a.01, but only b.01 is returned.
    const auto newCopies = [&] {
        Form->AutoSave_WaitForDone();
        QStringList fresh;
        for (const QString& name : QDir(PathOf("autosave")).entryList(QDir::Files, QDir::Name))
            if (!seen.contains(name))
                fresh << name;
        seen << fresh;
        return fresh;
    };
    struct TRow {
        const char* Name;
        std::function<void()> Act;
        QStringList Calls;
        QStringList Copies;
    };
    // The order of the rows is part of the test, as each acts on the state the one before it left.
    // The save writes b.nvxabc because the failed open kept that document, and it makes copy 02
    // because the open made 01. The first action is empty since Start has already run.
    const TRow rows[] = {
        {"start-up on a document", [] {}, {"TempoWarning rearmed"}, {"a.01.~nvxabc"}},
        {"an open", [&] { Form->Operation_OpenFile(PathOf("b.nvxabc")); }, {"TempoWarning rearmed"},
         {"b.01.~nvxabc"}},
        {"a failed open", [&] { Form->Operation_OpenFile(PathOf("song.MID")); }, {}, {}},
        {"a save", [&] { AppendText(QStringLiteral(" 4")); PressCtrlS(Form.get()); }, {}, {"b.02.~nvxabc"}},
        {"a save of the same text", [&] { PressCtrlS(Form.get()); }, {}, {}},
        {"a new document", [&] { Form->LoadFile(QString(), QString(), true, true); }, {"TempoWarning rearmed"}, {}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        row.Act();
        EXPECT_EQ(services.Calls, row.Calls);
        EXPECT_EQ(newCopies(), row.Copies);
        services.Calls.clear();
    }
    // The newest copy of b matches the saved file byte for byte.
    EXPECT_EQ(ReadBytes(PathOf("autosave/b.02.~nvxabc")), ReadBytes(PathOf("b.nvxabc")));
}

} // namespace
