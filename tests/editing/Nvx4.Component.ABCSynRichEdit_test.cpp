#include "Nvx4.Component.ABCSynRichEdit.h"

#include "MyUtils.MD5.h"
#include "Nvx4.ABC.DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray ReadAll(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& APath, const QByteArray& ABytes)
{
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ABytes);
}

// A control whose text a test can set directly.
class TTestRichEdit : public TQkABCSynRichEdit {
public:
    using TQkABCSynRichEdit::SetLinesText;
};

QString Header() { return NvxABCFileHeaderLine(); }

class ABCSynRichEditFileTest : public ::testing::Test {
protected:
    QString Path(const char* AName) const { return FDir.filePath(QString::fromLatin1(AName)); }

    QTemporaryDir FDir;
    TTestRichEdit FEdit;
};

TEST_F(ABCSynRichEditFileTest, LoadingADocumentFile)
{
    const QString text = Header() + QString::fromUtf8("\r.Title\rTitle = 茉莉花\r.Voice\r3 3 5 6 |");
    ASSERT_TRUE(ABCDocument_Save(Path("song.nvxabc"), text));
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
    EXPECT_EQ(FEdit.GetLinesText(), QStringLiteral("1 2 3\r4 5 6"));

    // A file that cannot be read leaves no partial text.
    FEdit.MyUpdateModifiedStatus(true);
    EXPECT_FALSE(FEdit.LoadFile(FDir.path(), QString(), false));
    EXPECT_TRUE(FEdit.GetLinesText().isEmpty());
    EXPECT_FALSE(FEdit.GetModified());
}

TEST_F(ABCSynRichEditFileTest, AMissingFileStartsFromTheTemplateOrTheEmptyDocument)
{
    const QString templ = Header() + QStringLiteral("\r.Options\rZoom = 2\r.Voice\r1 2 3");
    ASSERT_TRUE(ABCDocument_Save(Path("t.@nvxabc"), templ));

    EXPECT_FALSE(FEdit.LoadFile(Path("new.nvxabc"), Path("t.@nvxabc"), false));
    EXPECT_EQ(FEdit.GetLinesText(), Header() + QStringLiteral("\r.Options\rZoom = 2\r.Voice\r $\r\r"));
    EXPECT_TRUE(FEdit.GetModified());

    EXPECT_FALSE(FEdit.LoadFile(Path("new.nvxabc"), Path("t.@nvxabc"), true));
    EXPECT_EQ(FEdit.GetLinesText(), templ);
    EXPECT_TRUE(FEdit.GetModified());

    EXPECT_FALSE(FEdit.LoadFile(Path("new.nvxabc"), Path("missing.@nvxabc"), false));
    EXPECT_EQ(FEdit.GetLinesText(), ABCDocument_FileTextToText(TNvx4ABCBuffer::CreateEmptyDoc()));
    EXPECT_FALSE(FEdit.GetModified());
    EXPECT_FALSE(QFile::exists(Path("new.nvxabc")));
}

TEST_F(ABCSynRichEditFileTest, SavingRoundTripsAndClearsTheFlagOnlyWhenAsked)
{
    const QString text = Header() + QString::fromUtf8("\r\r.Words\rW1: 春风 \U0001D11E\r");
    FEdit.SetLinesText(text);
    FEdit.MyUpdateModifiedStatus(true);
    ASSERT_TRUE(FEdit.SaveFile(Path("a.nvxabc"), false));
    EXPECT_TRUE(FEdit.GetModified());
    const QByteArray bytes = ReadAll(Path("a.nvxabc"));
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));

    TTestRichEdit other;
    EXPECT_TRUE(other.LoadFile(Path("a.nvxabc"), QString(), false));
    EXPECT_EQ(other.GetLinesText(), text);
    ASSERT_TRUE(other.SaveFile(Path("b.nvxabc"), true));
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
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        limit.rlim_cur = ABytes;
        FApplied = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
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

    FEdit.ReplaceText(TrecNvx4ABCTextReplaceItem{TQkRange::Create(0, 0), QString(20000, u'5')});
    ASSERT_TRUE(FEdit.GetModified());
    bool saved = true;
    {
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
    edit.ReplaceText(Item(0, 1, "x\r\ny\r\n"));
    EXPECT_EQ(edit.GetLinesText().left(5), QStringLiteral("x\ry\r1"));
}

TEST(ABCSynRichEditTest, InvalidItemsChangeNothingNotEvenTheFlag)
{
    TTestRichEdit edit;
    edit.SetLinesText(QStringLiteral("1 2 3"));
    edit.ReplaceText(Item(5, 0, ""));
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
    edit.CreateABCBufferFromRichEditText();
    EXPECT_EQ(edit.GetABCText(), text);
    EXPECT_EQ(edit.GetTextLength(), text.size());
    EXPECT_EQ(edit.GetMD5(), MD5_StringToHex(text));
    ASSERT_NE(edit.GetABCBuffer(), nullptr);
    EXPECT_EQ(edit.GetABCBuffer()->GetABCTextOfLine(2), QStringLiteral("1 2 3 |"));

    // Typing changes the live text; the digest follows at the next compile.
    const QString digest = edit.GetMD5();
    edit.ReplaceText(Item(text.size(), 0, " 4"));
    EXPECT_EQ(edit.GetMD5(), digest);
    edit.CreateABCBufferFromRichEditText();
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

} // namespace
