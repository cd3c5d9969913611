/*
 * Tests TQkABCSynRichEdit, which holds a score as text, compiles it into a buffer and a model, and
 * can show it in a text view. Text enters through a file, SetLinesText, a replacement or typing,
 * and reaches the model at the next compile; until then GetABCText, GetMD5 and the model stay at
 * the last compiled text. A compile works on globals shared with the rest of the program, so each
 * test that compiles keeps a TCompileGlobalsScope alive around it. The tests follow files and the
 * modified flag, edits of the text, compiles that succeed or fail, and then the view with its
 * events.
 */
#include "MyUtils.Clock.h"
#include "Nvx4.Component.ABCSynRichEdit.h"

#include "ModelTestSupport.h"
#include "MyUtils.MD5.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.ABC.RichEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected bytes fails in both cases.
QByteArray ReadAll(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper, not the test
// that called it. The file is flushed and closed when f goes out of scope.
void WriteAll(const QString& APath, const QByteArray& ABytes)
{
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ABytes);
}

// A control whose text a test can set directly, and whose model build
// throws once it is built while bFailBuild is set.
class TTestRichEdit : public TQkABCSynRichEdit {
public:
    using TQkABCSynRichEdit::TQkABCSynRichEdit;
    using TQkABCSynRichEdit::AtTime_LastModified;
    using TQkABCSynRichEdit::FSlabReserve;
    using TQkABCSynRichEdit::SetLinesText;
    bool bFailBuild = false;

protected:
    std::unique_ptr<TNvx4SimpleBuffer> CreateSimpleBufferFromABCBuffer(TNvx4ABCBuffer& AABCBuffer) override
    {
        auto model = TQkABCSynRichEdit::CreateSimpleBufferFromABCBuffer(AABCBuffer);
        // Thrown after the base build has run to its end, so the changes that build made outside
        // the model, such as the paper size in the document options, are already in place and the
        // caller has to undo them. The finished model is freed as the exception leaves the method.
        if (bFailBuild)
            throw std::runtime_error("layout failed");
        return model;
    }
};

QString Header() { return NvxABCFileHeaderLine(); }

class ABCSynRichEditFileTest : public ::testing::Test {
protected:
    QString Path(const char* AName) const { return FDir.filePath(QString::fromLatin1(AName)); }

    // Each test gets a fresh fixture and with it an empty directory of its own, which is removed
    // together with its files.
    QTemporaryDir FDir;
    TTestRichEdit FEdit;
};

TEST_F(ABCSynRichEditFileTest, LoadingADocumentFile)
{
    const QString text = Header() + QString::fromUtf8("\r.Title\rTitle = 茉莉花\r.Voice\r3 3 5 6 |");
    ASSERT_TRUE(ABCDocument_Save(Path("song.nvxabc"), text));
    // Raised first, so that the check further down shows the load clearing it.
    FEdit.MyUpdateModifiedStatus(true);
    EXPECT_TRUE(FEdit.LoadFile(Path("song.nvxabc"), QString(), false));
    EXPECT_EQ(FEdit.GetLinesText(), text);
    EXPECT_FALSE(FEdit.GetModified());
    EXPECT_EQ(FEdit.GetNvxFileVersion(), 6);

    // A header that lost its first characters is put back whole.
    WriteAll(Path("damaged.nvxabc"), ABCDocument_TextToFileBytes(QStringLiteral("er 1.0 (for Tonlet v6.20f) ***\r.Voice")));
    EXPECT_TRUE(FEdit.LoadFile(Path("damaged.nvxabc"), QString(), false));
    EXPECT_EQ(FEdit.GetLinesText(), Header() + QStringLiteral("\r.Voice"));

    // No header: the text is kept, but the answer is false.
    WriteAll(Path("plain.txt"), QByteArray("1 2 3\r\n4 5 6\r\n"));
    EXPECT_FALSE(FEdit.LoadFile(Path("plain.txt"), QString(), false));
    // Each CR LF becomes one CR, and the line break at the very end adds no empty line.
    EXPECT_EQ(FEdit.GetLinesText(), QStringLiteral("1 2 3\r4 5 6"));

    // A file that cannot be read leaves no partial text.
    FEdit.MyUpdateModifiedStatus(true);
    // The path names a directory: it exists but cannot be opened as a file, which takes the load
    // past the case of a missing file into that of a failed read.
    EXPECT_FALSE(FEdit.LoadFile(FDir.path(), QString(), false));
    EXPECT_TRUE(FEdit.GetLinesText().isEmpty());
    EXPECT_FALSE(FEdit.GetModified());
}

TEST_F(ABCSynRichEditFileTest, AMissingFileStartsFromTheTemplateOrTheEmptyDocument)
{
    const QString templ = Header() + QStringLiteral("\r.Options\rZoom = 2\r.Voice\r1 2 3");
    ASSERT_TRUE(ABCDocument_Save(Path("t.@nvxabc"), templ));

    // The last argument decides how much of the template is used. With false the options stay and
    // the notes give way to an empty voice; with true, as further down, the template is taken
    // whole. Both times the document counts as modified and the answer is false, because nothing
    // was read from the requested path.
    EXPECT_FALSE(FEdit.LoadFile(Path("new.nvxabc"), Path("t.@nvxabc"), false));
    EXPECT_EQ(FEdit.GetLinesText(), Header() + QStringLiteral("\r.Options\rZoom = 2\r.Voice\r $\r\r"));
    EXPECT_TRUE(FEdit.GetModified());

    EXPECT_FALSE(FEdit.LoadFile(Path("new.nvxabc"), Path("t.@nvxabc"), true));
    EXPECT_EQ(FEdit.GetLinesText(), templ);
    EXPECT_TRUE(FEdit.GetModified());

    EXPECT_FALSE(FEdit.LoadFile(Path("new.nvxabc"), Path("missing.@nvxabc"), false));
    // Without a template the text is the built-in empty document, passed through the same
    // conversion as file text so that the line breaks compare equal. This one is not marked as
    // modified.
    EXPECT_EQ(FEdit.GetLinesText(), ABCDocument_FileTextToText(TNvx4ABCBuffer::CreateEmptyDoc()));
    EXPECT_FALSE(FEdit.GetModified());
    EXPECT_FALSE(QFile::exists(Path("new.nvxabc")));
}

TEST_F(ABCSynRichEditFileTest, SavingRoundTripsAndClearsTheFlagOnlyWhenAsked)
{
    // The text has a blank line in the middle, ends in a line break and holds a character that
    // takes two UTF-16 units; all of this has to come back from the file.
    const QString text = Header() + QString::fromUtf8("\r\r.Words\rW1: 春风 \U0001D11E\r");
    FEdit.SetLinesText(text);
    FEdit.MyUpdateModifiedStatus(true);
    ASSERT_TRUE(FEdit.SaveFile(Path("a.nvxabc"), false));
    EXPECT_TRUE(FEdit.GetModified());
    const QByteArray bytes = ReadAll(Path("a.nvxabc"));
    // FF FE is the byte order mark of UTF-16 with the low byte first. The length is given for the
    // line break below because its literal contains zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));

    TTestRichEdit other;
    EXPECT_TRUE(other.LoadFile(Path("a.nvxabc"), QString(), false));
    EXPECT_EQ(other.GetLinesText(), text);
    ASSERT_TRUE(other.SaveFile(Path("b.nvxabc"), true));
    // Loading and saving again gives the same bytes, so repeated saves do not change a file.
    EXPECT_EQ(ReadAll(Path("b.nvxabc")), bytes);

    ASSERT_TRUE(FEdit.SaveFile(Path("a.nvxabc"), true));
    EXPECT_FALSE(FEdit.GetModified());
    EXPECT_FALSE(FEdit.TimeTooLong_SinceLastModified());
}

// Limits the size of files this process writes, as a full disk would.
class TFileSizeLimitScope {
public:
    explicit TFileSizeLimitScope(rlim_t ABytes)
    {
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // makes the write fail with an error that the code under test can handle. This has to be
        // in place before the limit is.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        // Just the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limit.rlim_cur = ABytes;
        FApplied = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit goes back first and the handler second, so there is no moment with the limit in
    // force and the default action active.
    ~TFileSizeLimitScope()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    bool Applied() const { return FApplied; }

private:
    rlimit FOld{};
    bool FApplied = false;
    void (*FOldHandler)(int) = nullptr;
};

TEST_F(ABCSynRichEditFileTest, ASaveBrokenOffMidwayLeavesTheOldFileIntact)
{
    FEdit.SetLinesText(Header() + QStringLiteral("\r.Voice\r1 2 3"));
    ASSERT_TRUE(FEdit.SaveFile(Path("song.nvxabc"), true));
    const QByteArray before = ReadAll(Path("song.nvxabc"));

    // Inserts 20000 characters at the start. At two bytes each that is about 40000 bytes, far
    // beyond the 4096 allowed below, so the write breaks off part of the way through.
    FEdit.ReplaceText(TrecNvx4ABCTextReplaceItem{TQkRange::Create(0, 0), QString(20000, u'5')});
    ASSERT_TRUE(FEdit.GetModified());
    bool saved = true;
    {
        // The limit holds for the whole process, including any test output that goes to a file, so
        // the block contains little more than the save. The result is carried out in saved and
        // checked once the limit is lifted.
        const TFileSizeLimitScope limit(4096);
        ASSERT_TRUE(limit.Applied());
        saved = FEdit.SaveFile(Path("song.nvxabc"), true);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(FEdit.GetLastSaveError().isEmpty());
    EXPECT_TRUE(FEdit.GetModified());
    EXPECT_EQ(ReadAll(Path("song.nvxabc")), before);
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{"song.nvxabc"});  // no leftover part
}

TEST(ABCSynRichEditTest, FileVersions)
{
    struct TCase {
        const char* FirstLine;
        int32_t Version;
    };
    const TCase cases[] = {{"// NVX-ABC File (for Tonlet v5.1)", 5},
                           {"// ** NVX-ABC File Ver 1.0 (for Tonlet v6.20f) **", 6},
                           {"// NVX-ABC File", 4},
                           {"1 2 3", 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.FirstLine);
        TTestRichEdit edit;
        // The third line also says "Tonlet v5", but the version is taken from the first line: the
        // case "1 2 3" still gives 4. A first line without a version counts as 4, and a control
        // without text gives 0.
        edit.SetLinesText(QString::fromLatin1(c.FirstLine) + QStringLiteral("\r.Voice\rTonlet v5"));
        EXPECT_EQ(edit.GetNvxFileVersion(), c.Version);
        EXPECT_EQ(edit.IsNewNvxFileVersion(), c.Version > 4);
        EXPECT_EQ(TQkABCSynRichEdit::GetNvxFileVersion_FromStrings({QString::fromLatin1(c.FirstLine)}), c.Version);
    }
    TTestRichEdit empty;
    EXPECT_EQ(empty.GetNvxFileVersion(), 0);
    EXPECT_FALSE(empty.IsNewNvxFileVersion());
    EXPECT_EQ(TQkABCSynRichEdit::GetNvxFileVersion_FromStrings({}), 0);
}

TrecNvx4ABCTextReplaceItem Item(int32_t AStart, int32_t ALength, const char* ANewText)
{
    return {TQkRange::Create(AStart, ALength), QString::fromLatin1(ANewText)};
}

TEST(ABCSynRichEditTest, ReplacementListsApplyFromTheEndOfTheText)
{
    const QString text = QStringLiteral("0123456789abcdefghij0123456789ABCDEFGHIJ");
    TTestRichEdit edit;
    edit.SetLinesText(text);
    // The list is not in order of position. Replacing "ab" at 10 by "<10>" makes the text two
    // longer, so working from front to back would shift the places meant by 20 and 30. From the
    // end backwards, the offsets still to come stay valid.
    edit.ReplaceText(TNvx4ABCTextReplaceItems{Item(10, 2, "<10>"), Item(30, 3, "<30>"), Item(20, 0, "<20>")});
    EXPECT_EQ(edit.GetLinesText(), QStringLiteral("0123456789<10>cdefghij<20>0123456789<30>DEFGHIJ"));
    EXPECT_TRUE(edit.GetModified());

    // Two inserts at one offset: the greater text ends up first.
    edit.SetLinesText(text);
    edit.ReplaceText(TNvx4ABCTextReplaceItems{Item(5, 0, "a"), Item(5, 0, "b")});
    EXPECT_EQ(edit.GetLinesText().mid(5, 2), QStringLiteral("ba"));
    edit.SetLinesText(text);
    edit.ReplaceText(TNvx4ABCTextReplaceItems{Item(5, 0, "b"), Item(5, 0, "a")});
    EXPECT_EQ(edit.GetLinesText().mid(5, 2), QStringLiteral("ba"));

    // A line break in a new text is one CR.
    edit.SetLinesText(text);
    // Replaces the leading 0, so the five units checked are x, CR, y, CR and the old 1.
    edit.ReplaceText(Item(0, 1, "x\r\ny\r\n"));
    EXPECT_EQ(edit.GetLinesText().left(5), QStringLiteral("x\ry\r1"));
}

TEST(ABCSynRichEditTest, InvalidItemsChangeNothingNotEvenTheFlag)
{
    TTestRichEdit edit;
    edit.SetLinesText(QStringLiteral("1 2 3"));
    // A valid place, the end of the text, but nothing to remove and nothing to insert.
    edit.ReplaceText(Item(5, 0, ""));
    // A negative start or a negative length makes an item invalid, and both are skipped without an
    // error.
    edit.ReplaceText(TNvx4ABCTextReplaceItems{Item(-1, 2, "x"), Item(2, -1, "y")});
    edit.ReplaceText(TNvx4ABCTextReplaceItems{});
    EXPECT_EQ(edit.GetLinesText(), QStringLiteral("1 2 3"));
    EXPECT_FALSE(edit.GetModified());
}

TEST(ABCSynRichEditTest, DigestIsOfTheTextOfTheLastCompile)
{
    TTestRichEdit edit;
    EXPECT_EQ(edit.GetMD5(), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));  // nothing compiled yet
    const QString text = Header() + QStringLiteral("\r.Voice\r1 2 3 |");
    edit.SetLinesText(text);
    // Declared after the control, but before the first compile, which is the call that needs it.
    TCompileGlobalsScope globals;
    ASSERT_TRUE(edit.Compile());
    EXPECT_EQ(edit.GetABCText(), text);
    EXPECT_EQ(edit.GetTextLength(), text.size());
    EXPECT_EQ(edit.GetMD5(), MD5_StringToHex(text));
    ASSERT_NE(edit.GetABCBuffer(), nullptr);
    // Lines count from 0: the header is 0, ".Voice" is 1 and the notes are 2.
    EXPECT_EQ(edit.GetABCBuffer()->GetABCTextOfLine(2), QStringLiteral("1 2 3 |"));

    // Typing changes the live text; the digest follows at the next compile.
    const QString digest = edit.GetMD5();
    // A start equal to the text length appends.
    edit.ReplaceText(Item(text.size(), 0, " 4"));
    EXPECT_EQ(edit.GetMD5(), digest);
    ASSERT_TRUE(edit.Compile());
    EXPECT_NE(edit.GetMD5(), digest);
    EXPECT_EQ(edit.GetMD5().size(), 32);
}

TEST(ABCSynRichEditTest, ModifiedFlagAndItsTimer)
{
    TTestRichEdit edit;
    EXPECT_FALSE(edit.TimeTooLong_SinceLastModified());
    edit.MyUpdateModifiedStatus(true);
    EXPECT_TRUE(edit.GetModified());
    EXPECT_FALSE(edit.TimeTooLong_SinceLastModified());
    edit.MyUpdateModifiedStatus(false);
    EXPECT_FALSE(edit.GetModified());
    EXPECT_FALSE(edit.TimeTooLong_SinceLastModified());
}

TEST(ABCSynRichEditTest, LinesAreCommentedOutAndBack)
{
    TTestRichEdit edit;
    edit.SetLinesText(QStringLiteral(".Voice\r1 2 3\r//4 5 6\r7"));
    EXPECT_EQ(edit.GetLineCount(), 4);
    struct TCase {
        TQkRange Range;
        bool bValid;
    };
    const TCase checks[] = {{TQkRange::Create(0, 4), true},
                            {TQkRange::Create(3, 1), true},
                            {TQkRange::Create(3, 2), false},
                            {TQkRange::Create(1, 0), false},
                            {TQkRange::Create(-1, 2), false}};
    for (const TCase& c : checks) {
        SCOPED_TRACE(c.Range.StartIndex * 10 + c.Range.Length);
        EXPECT_EQ(edit.CheckLineIndex(c.Range), c.bValid);
    }
    EXPECT_TRUE(edit.LineIsStartWithDoubleSlash(2));
    EXPECT_FALSE(edit.LineIsStartWithDoubleSlash(TQkRange::Create(1, 2)));

    EXPECT_TRUE(edit.InsertDoubleSlashToLineStart(TQkRange::Create(1, 2)));
    EXPECT_EQ(edit.GetLinesText(), QStringLiteral(".Voice\r//1 2 3\r////4 5 6\r7"));
    EXPECT_TRUE(edit.GetModified());
    EXPECT_TRUE(edit.LineIsStartWithDoubleSlash(TQkRange::Create(1, 2)));

    EXPECT_TRUE(edit.RemoveDoubleSlashAtLineStart(TQkRange::Create(1, 3)));
    EXPECT_EQ(edit.GetLinesText(), QStringLiteral(".Voice\r1 2 3\r//4 5 6\r7"));
    EXPECT_FALSE(edit.InsertDoubleSlashToLineStart(4));
    EXPECT_FALSE(edit.RemoveDoubleSlashAtLineStart(TQkRange::Create(2, 3)));
    EXPECT_EQ(edit.GetLinesText(), QStringLiteral(".Voice\r1 2 3\r//4 5 6\r7"));
}

// ---------------------------------------------------------------------------
// Compiling

// A compiled control over a three-line voice with an editing state set on
// its model: a selection, a highlight, a clipboard and in-symbol editing.
class ABCSynRichEditCompileTest : public ::testing::Test {
protected:
    // The editing state lives in the model, so it can be set after the compile that creates the
    // model. The voice gives eight symbols, with the two $ counted, at indexes 0 to 7; the
    // positions set below lie within them.
    void SetUp() override
    {
        FEdit.SetLinesText(VoiceDoc("1 2 3 $ 4 5 $ 6"));
        ASSERT_TRUE(FEdit.Compile());
        TrecNvx4SimpleBufferInternalStatus& status = FEdit.GetSimpleBuffer()->InternalStatus;
        status.Selection.Initialize(TrecNvx4CaretPos_Index::Create(1, true), TrecNvx4CaretPos_Index::Create(5, true));
        status.Highlight.InitializeToBasic(2);
        status.ClipBoardData_ExtendMode.Initialize(QStringLiteral("Text = \"x\""));
        status.WithinSymbolEditStatusInfo.bEnable = true;
        status.WithinSymbolEditStatusInfo.BufferIndex_NoteWithRighline = 4;
    }

    // The state of the current model in a comparable form.
    QString StatusText() const
    {
        const TrecNvx4SimpleBufferInternalStatus& s = FEdit.GetSimpleBuffer()->InternalStatus;
        // The state from SetUp reads: 1R-5R h2,-1,-1 clip[Text = "x"] edit1,4. The arguments are
        // filled in one after another, so clipboard text containing %9 or %10 would itself be
        // filled in by the last two calls.
        return QStringLiteral("%1%2-%3%4 h%5,%6,%7 clip[%8] edit%9,%10")
            .arg(s.Selection.CaretPos_Start.BasicIndex)
            .arg(s.Selection.CaretPos_Start.bRight ? 'R' : 'L')
            .arg(s.Selection.CaretPos_End.BasicIndex)
            .arg(s.Selection.CaretPos_End.bRight ? 'R' : 'L')
            .arg(s.Highlight.BasicIndex)
            .arg(s.Highlight.AttachIndex)
            .arg(s.Highlight.PageSymbolIndex)
            .arg(s.ClipBoardData_ExtendMode.ABCText)
            .arg(s.WithinSymbolEditStatusInfo.bEnable)
            .arg(s.WithinSymbolEditStatusInfo.BufferIndex_NoteWithRighline);
    }

    // Declared before the control and therefore destroyed after it.
    TCompileGlobalsScope FGlobals;
    TTestRichEdit FEdit;
};

TEST_F(ABCSynRichEditCompileTest, TheFirstCompileStartsFromAClearedState)
{
    // The control of the fixture already has a model with a selection and a clipboard. A second
    // control under the same globals must take over none of it.
    TTestRichEdit fresh;
    EXPECT_EQ(fresh.GetSimpleBuffer(), nullptr);
    fresh.SetLinesText(VoiceDoc("1 2 3"));
    ASSERT_TRUE(fresh.Compile());
    ASSERT_NE(fresh.GetSimpleBuffer(), nullptr);
    const TrecNvx4SimpleBufferInternalStatus& status = fresh.GetSimpleBuffer()->InternalStatus;
    EXPECT_TRUE(status.IsEmpty_SelectionAndHighlight());
    EXPECT_EQ(status.Selection.GetCaretEditPos(), 0);
    EXPECT_TRUE(status.ClipBoardData_StandardMode.IsEmpty());
    EXPECT_TRUE(status.ClipBoardData_ExtendMode.IsEmpty());
    EXPECT_FALSE(status.WithinSymbolEditStatusInfo.bEnable);
    // Compares addresses: the model refers to the control's own buffer, not to a copy of it.
    EXPECT_EQ(&fresh.GetSimpleBuffer()->GetABCBuffer(), fresh.GetABCBuffer());
}

TEST_F(ABCSynRichEditCompileTest, ARecompileCarriesTheEditingState)
{
    const QString before = StatusText();
    EXPECT_EQ(before, QStringLiteral("1R-5R h2,-1,-1 clip[Text = \"x\"] edit1,4"));
    // Appended at the end, so the indexes in the saved state still name the same symbols. The note
    // added raises the count from 8 to 9.
    FEdit.ReplaceText(TrecNvx4ABCTextReplaceItem{TQkRange::Create(FEdit.GetLinesText().size(), 0), QStringLiteral(" 7")});
    ASSERT_TRUE(FEdit.Compile());
    EXPECT_EQ(StatusText(), before);
    EXPECT_EQ(FEdit.GetSimpleBuffer()->Basic_GetCount(), 9);
    EXPECT_TRUE(FEdit.GetLastCompileError().isEmpty());
}

// Each compile carves its records and symbols from the memory the one
// before it left: editing a score asks the system for no more.
TEST_F(ABCSynRichEditCompileTest, ARecompileRecyclesThePreviousModelsMemory)
{
    QString voice;
    // 200 bars replace the short voice of SetUp, so the model compiled next is the one whose
    // memory is measured.
    for (int bar = 0; bar < 200; ++bar)
        voice += QStringLiteral("1_ 2_ 3 (5 6) 1g | ");
    FEdit.SetLinesText(VoiceDoc(voice.toUtf8().constData()));
    ASSERT_TRUE(FEdit.Compile());
    const std::size_t mapped = FEdit.FSlabReserve.GetMappedBytes();
    EXPECT_GT(mapped, 0u);
    for (int edit = 0; edit < 3; ++edit) {
        FEdit.ReplaceText(TrecNvx4ABCTextReplaceItem{TQkRange::Create(FEdit.GetLinesText().size(), 0), QStringLiteral(" 7")});
        ASSERT_TRUE(FEdit.Compile());
        // Each round makes the model one note larger, and that growth has to fit into what is
        // already mapped.
        EXPECT_EQ(FEdit.FSlabReserve.GetMappedBytes(), mapped);
    }
}

TEST_F(ABCSynRichEditCompileTest, AFailedBuildKeepsTheLastGoodModel)
{
    // The voice text names no paper, so 210 set here is still in force after the compile. The
    // failed build then sets 220, which makes a missing restore visible.
    GetDocOptions().Param_Paper.Width = 210;
    ASSERT_TRUE(FEdit.Compile());
    const QString goodText = FEdit.GetABCText();
    const QString status = StatusText();
    // The edit also changes the paper, which the failed build applied.
    const QString edited = ScoreDoc({".Options", "Paper = 220, 300", ".Voice", "1 2 3 $ 4 5 $ 6 7"});
    FEdit.SetLinesText(edited);
    // SetLinesText does not raise the flag, so it is raised by hand and has to survive the failed
    // compile.
    FEdit.MyUpdateModifiedStatus(true);
    FEdit.bFailBuild = true;
    EXPECT_FALSE(FEdit.Compile());
    EXPECT_EQ(FEdit.GetLastCompileError(), QStringLiteral("layout failed"));
    // The model of the last good text, built again with its buffer.
    const TNvx4SimpleBuffer* good = FEdit.GetSimpleBuffer();
    ASSERT_NE(good, nullptr);
    // Model and buffer have to belong together: the model must refer to the buffer the control now
    // holds, not to the one of the failed build.
    EXPECT_EQ(&good->GetABCBuffer(), FEdit.GetABCBuffer());
    EXPECT_EQ(FEdit.GetABCText(), goodText);
    // Eight symbols are those of the good text; the edited one has nine because of the added 7.
    EXPECT_EQ(FEdit.GetSimpleBuffer()->Basic_GetCount(), 8);
    EXPECT_EQ(FEdit.GetSimpleBuffer()->Basic_GetSymbolType(7), sbstNote);
    // The current group items are a global that a build moves to its own model. It has to point
    // back at the kept model, since the failed one no longer exists.
    EXPECT_EQ(DVGroupItems_GetCurrent().get(), &good->GetDVGroupItems());
    EXPECT_EQ(GetDocOptions().Param_Paper.Width, 210);
    EXPECT_EQ(StatusText(), status);
    // The failure rolls back the model and the options but not what the user typed.
    EXPECT_EQ(FEdit.GetLinesText(), edited);
    EXPECT_TRUE(FEdit.GetModified());

    // The next compile takes the edit.
    FEdit.bFailBuild = false;
    ASSERT_TRUE(FEdit.Compile());
    EXPECT_EQ(FEdit.GetABCText(), edited);
    EXPECT_EQ(FEdit.GetSimpleBuffer()->Basic_GetCount(), 9);
    EXPECT_EQ(GetDocOptions().Param_Paper.Width, 220);
    EXPECT_EQ(StatusText(), status);
}

TEST_F(ABCSynRichEditCompileTest, AFailedFirstCompileLeavesNoModel)
{
    TTestRichEdit fresh;
    fresh.SetLinesText(VoiceDoc("1 2 3"));
    fresh.bFailBuild = true;
    // There is no earlier model to return to here, so model and buffer both stay null, and callers
    // have to check for that even after asking for a compile.
    fresh.SetCompiled(true);
    EXPECT_EQ(fresh.GetSimpleBuffer(), nullptr);
    EXPECT_EQ(fresh.GetABCBuffer(), nullptr);
    EXPECT_TRUE(fresh.GetABCText().isEmpty());
    fresh.bFailBuild = false;
    fresh.SetCompiled(true);
    ASSERT_NE(fresh.GetSimpleBuffer(), nullptr);
    EXPECT_TRUE(fresh.GetCompiled());
}

TEST(ABCSynRichEditTest, RunsOfBlankLinesAreCutToTwo)
{
    struct TCase {
        const char* Name;
        const char* Text;
        const char* Expected;
    };
    // Five CR in a row after ".Voice" make four blank lines, and the three left make two. In the
    // third case the blank lines are " ", a tab and two blanks: the first one goes, and the last
    // two stay with their contents unchanged.
    const TCase cases[] = {
        {"four in the middle", ".Voice\r\r\r\r\r1 2", ".Voice\r\r\r1 2"},
        {"four at the end", ".Voice\r1 2\r\r\r\r", ".Voice\r1 2\r\r"},
        {"blanks count as blank", ".Voice\r \r\t\r  \r1", ".Voice\r\t\r  \r1"},
        {"two stay", "a\r\r\rb", "a\r\r\rb"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestRichEdit edit;
        edit.SetLinesText(QString::fromUtf8(c.Text));
        edit.RemoveContinueBlankLines();
        EXPECT_EQ(edit.GetLinesText(), QString::fromUtf8(c.Expected));
        // The flag is raised just when the text really changed, so the case with two blank lines
        // stays unmodified.
        EXPECT_EQ(edit.GetModified(), qstrcmp(c.Text, c.Expected) != 0);
    }
}

TEST(ABCSynRichEditTest, OnlyAModifiedDocumentGetsTooLongUnsaved)
{
    TTestRichEdit edit;
    // The clock is cut to 32 bits, and the unsigned subtraction wraps around, so the stamp is also
    // right shortly after the counter has passed zero.
    const auto ticksAgo = [](uint32_t ASeconds) { return static_cast<uint32_t>(Clock().NowMs()) - ASeconds * 1000; };
    edit.MyUpdateModifiedStatus(true);
    // Written after the flag is raised, so that raising it cannot replace the stamp. The limit
    // lies between the two times tried, 290 and 302 seconds.
    edit.AtTime_LastModified = ticksAgo(290);
    EXPECT_FALSE(edit.TimeTooLong_SinceLastModified());
    edit.AtTime_LastModified = ticksAgo(302);
    EXPECT_TRUE(edit.TimeTooLong_SinceLastModified());
    // Saved: however long it then stays open, it is not too long.
    edit.MyUpdateModifiedStatus(false);
    EXPECT_EQ(edit.AtTime_LastModified, 0u);
    EXPECT_FALSE(edit.TimeTooLong_SinceLastModified());
}

// ---------------------------------------------------------------------------
// The text view

// A control with a view over a document with a Chinese title and a voice
// long enough to scroll, recording what it reports.
class ABCSynRichEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStringList voice;
        for (int i = 0; i < 40; ++i)
            voice.append(QStringLiteral("1 2 3 4 | 5 6 7 1 $"));
        FText = ScoreDoc({".Title", "Title = 茉莉花", ".Voice"}) + u'\r' + voice.join(u'\r');
        // The handler stores each event in FEvents, which is declared before the control and so
        // still exists while the control is being destroyed.
        FEdit = std::make_unique<TTestRichEdit>([this](TQkABCSynRichEdit&, const TrecNvx4ABCSynRichEditEventInfo& AInfo) {
            FEvents.push_back(AInfo);
        });
        FEdit->SetLinesText(FText);
        // The view becomes a child of FParent and is deleted with it; FView just points to it.
        FView = FEdit->CreateView(&FParent);
        FParent.resize(300, 200);
        FView->resize(300, 200);
        FParent.show();
    }

    int32_t Count(TNvx4ABCSynRichEditEventType AType) const
    {
        return static_cast<int32_t>(std::count_if(FEvents.begin(), FEvents.end(), [AType](const auto& e) { return e.aType == AType; }));
    }

    TCompileGlobalsScope FGlobals;
    QWidget FParent;
    QString FText;
    std::vector<TrecNvx4ABCSynRichEditEventInfo> FEvents;
    // Freed before the parent that owns the view.
    std::unique_ptr<TTestRichEdit> FEdit;
    QPlainTextEdit* FView = nullptr;
};

TEST_F(ABCSynRichEditViewTest, ViewPositionsAreTextOffsets)
{
    ASSERT_NE(FView, nullptr);
    EXPECT_EQ(FView->document()->blockCount(), FEdit->GetLineCount());
    EXPECT_EQ(ABC_RichEdit_GetText(*FView), FText);
    const int32_t at = static_cast<int32_t>(FText.indexOf(QStringLiteral("莉花")));
    FEdit->SetSelection(TQkRange::Create(at, 2));
    EXPECT_EQ(FView->textCursor().selectedText(), QStringLiteral("莉花"));
    EXPECT_EQ(FEdit->GetSelection(), TQkRange::Create(at, 2));
    // A position on a later line counts every line break as one unit.
    const int32_t note = static_cast<int32_t>(FText.indexOf(QStringLiteral("5 6 7")));
    // The first "5 6 7" stands in the first voice line, behind "1 2 3 4 | ", so the block found
    // there must begin with 1.
    FEdit->SetSelection(TQkRange::Create(note, 0));
    EXPECT_EQ(FView->textCursor().position(), note);
    EXPECT_EQ(FView->textCursor().block().text().left(1), QStringLiteral("1"));
    FEdit->SetSelection(TQkRange::Invalid());  // collapses to the start
    EXPECT_EQ(FEdit->GetSelection(), TQkRange::Create(0, 0));
}

TEST_F(ABCSynRichEditViewTest, CompiledTextIsColouredAndReadOnly)
{
    FEdit->SetCompiled(true);
    EXPECT_TRUE(FView->isReadOnly());
    EXPECT_EQ(Count(asreetSyntaxHighlightFinished), 1);
    EXPECT_EQ(Count(asreetSimpleBufferRequestHMIDocOptions), 1);  // the model asked during its build
    // One style per UTF-16 unit, the same unit in which the view counts its positions.
    ASSERT_EQ(FEdit->GetSyntaxStyles().size(), static_cast<size_t>(FText.size()));
    // The drawn formats of the first voice line: its first note in blue bold.
    const int32_t note = static_cast<int32_t>(FText.indexOf(QStringLiteral("1 2 3 4")));
    const QTextBlock block = FView->document()->findBlock(note);
    bool bBlueBoldNote = false;
    // The formats of a layout count from the start of their block, so the offset in the text is
    // made relative before it is compared.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (range.start == note - block.position() && range.format.foreground().color() == QColor(0, 0, 0xFF))
            bBlueBoldNote = range.format.fontWeight() == QFont::Bold;
    EXPECT_TRUE(bBlueBoldNote);

    FEdit->SetCompiled(false);
    EXPECT_FALSE(FView->isReadOnly());
    EXPECT_TRUE(FEdit->GetSyntaxStyles().empty());
    // The colours sit in the layout of the block and not in the document, so they can be removed
    // without touching the text.
    EXPECT_TRUE(block.layout()->formats().isEmpty());
}

TEST_F(ABCSynRichEditViewTest, SelectionAndScrollSurviveARecompile)
{
    FEdit->SetCompiled(true);
    // The last match is at the bottom of the text, far from where the scroll bar is put below, so
    // the restored selection and the restored scroll position are told apart.
    const int32_t at = static_cast<int32_t>(FText.lastIndexOf(QStringLiteral("5 6 7")));
    FEdit->SetSelection(TQkRange::Create(at, 5));
    // Guards the next step: with a smaller maximum setValue(10) would be clamped, and the
    // comparison at the end would not mean what it says.
    ASSERT_GT(FView->verticalScrollBar()->maximum(), 10);
    // Set after the selection, because moving the caret can scroll the view.
    FView->verticalScrollBar()->setValue(10);
    FEdit->ReplaceText(TrecNvx4ABCTextReplaceItem{TQkRange::Create(FText.size(), 0), QStringLiteral(" 2")});
    FEdit->SetCompiled(true);
    EXPECT_EQ(FEdit->GetSelection(), TQkRange::Create(at, 5));
    EXPECT_EQ(FView->verticalScrollBar()->value(), 10);
    EXPECT_EQ(FEdit->GetABCText(), FText + QStringLiteral(" 2"));
    EXPECT_EQ(ABC_RichEdit_GetText(*FView), FEdit->GetABCText());
}

TEST_F(ABCSynRichEditViewTest, TypedTextCompilesAtTheNextRedraw)
{
    FEdit->SetCompiled(false);
    const int32_t basicCount = FEdit->GetSimpleBuffer()->Basic_GetCount();
    QTextCursor cursor(FView->document());
    cursor.movePosition(QTextCursor::End);
    // Inserted through the document, as typing would be. The \n starts a new block in the view and
    // comes out of GetLinesText as one CR.
    cursor.insertText(QStringLiteral(" 3\n4"));
    EXPECT_EQ(FEdit->GetLinesText(), FText + QStringLiteral(" 3\r4"));
    EXPECT_TRUE(FEdit->GetModified());
    EXPECT_EQ(FEdit->GetABCText(), FText);  // the model still shows the last compile

    // A build that fails leaves the typed text uncoloured and the old model in place.
    FEdit->bFailBuild = true;
    FEdit->SetCompiled(true);
    ASSERT_NE(FEdit->GetSimpleBuffer(), nullptr);
    EXPECT_EQ(FEdit->GetABCText(), FText);
    EXPECT_TRUE(FEdit->GetSyntaxStyles().empty());
    EXPECT_EQ(ABC_RichEdit_GetText(*FView), FText + QStringLiteral(" 3\r4"));

    FEdit->bFailBuild = false;
    FEdit->SetCompiled(true);
    // The typed text holds two notes, 3 and 4; the line break between them adds no symbol.
    EXPECT_EQ(FEdit->GetSimpleBuffer()->Basic_GetCount(), basicCount + 2);
}

TEST_F(ABCSynRichEditViewTest, KeysAndCaretMovesAreReported)
{
    FEdit->SetCompiled(true);  // read-only: the key types nothing
    // Drops the events reported by the compile, so the counts below belong to the key press alone.
    FEvents.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    // sendEvent delivers at once, so the report is already in FEvents on the next line.
    QCoreApplication::sendEvent(FView, &press);
    ASSERT_EQ(Count(asreetKeyDown), 1);
    const auto key = std::find_if(FEvents.begin(), FEvents.end(), [](const auto& e) { return e.aType == asreetKeyDown; });
    EXPECT_EQ(key->KeyDown_Key, 0x41);
    EXPECT_EQ(key->KeyDown_Shift, ssShift);

    FEvents.clear();
    const int32_t at = static_cast<int32_t>(FText.indexOf(QStringLiteral("莉")));
    FEdit->SetSelection(TQkRange::Create(at, 0));
    ASSERT_EQ(Count(asreetSelectionChanged), 1);
    // x is the column and y the line, both from 0. In "Title = 茉莉花" the word and " = " take
    // columns 0 to 7, 茉 is 8 and 莉 is 9.
    EXPECT_EQ(FEvents.back().SelectionChanged_CaretPos, QPoint(9, 2));  // « Title = 茉莉花» is line 2
}

} // namespace
