// The demo songs: every song the demo list names has its document in the
// build's demo folder, and every document of resources/demo reads without a
// syntax error, round-trips through the document text control unchanged,
// lays out on pages with every line as wide as the layout, and draws.

#include "MyUtils.GDIPlus.Transform.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Component.ABCSynRichEdit.h"
#include "Nvx4.Symbol.Note.h"

#include "ModelTestSupport.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

QString SourceDemoFolder() { return QStringLiteral(TONLET_SOURCE_DIR "/resources/demo/"); }

QStringList DemoFiles()
{
    return QDir(SourceDemoFolder()).entryList({QStringLiteral("*.nvxabc")}, QDir::Files, QDir::Name);
}

QByteArray ReadAll(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool IsBlank(QChar C) { return C.unicode() <= 32; }

// The lines that read as no item of their section, or lie outside every
// section, named by their line number.
QStringList UnreadLines(const TNvx4ABCBuffer& ABuffer)
{
    QStringList errors;
    for (int32_t i = 0; i < ABuffer.GetABCLinesCount(); ++i) {
        switch (ABuffer.LineTypeArray[i]) {
        case altSectionOptions_Continue:
        case altSectionFonts_Continue:
        case altSectionTitle_Continue:
        case altSectionAttachments_Continue:
        case altSectionPage_Continue:
        case altSectionUnknown_Start:
        case altSectionUnknown_Continue:
        case altSectionNone:
        case altSectionNone_LyricsPrefix_Start:
        case altSectionNone_PrefixVoice_Start:
            errors.append(QStringLiteral("line %1 reads as nothing: %2").arg(i + 1).arg(ABuffer.GetABCTextOfLine(i)));
            break;
        default:
            break;
        }
    }
    return errors;
}

// The non-blank characters of ALineTypes' lines (outside comments) that no
// range of ARead covers: what the voice or the lyrics readers skipped.
QStringList UnreadCharacters(const TNvx4ABCBuffer& ABuffer, std::set<TNvx4ABCLineType> ALineTypes,
                             const std::vector<TQkRange>& ARead)
{
    const QString& text = ABuffer.GetABCText();
    std::vector<bool> read(text.size(), false);
    for (const TQkRange& range : ARead)
        for (int32_t k = std::max(range.StartIndex, 0); range.IsValid() && k <= range.GetEndIndex(); ++k)
            read[k] = true;
    QStringList errors;
    for (int32_t i = 0; i < ABuffer.GetABCLinesCount(); ++i) {
        if (!ALineTypes.count(ABuffer.LineTypeArray[i]))
            continue;
        for (const TQkRange& piece : ABuffer.NonCommentRangesArrayArray[i])
            for (int32_t k = piece.StartIndex; k <= piece.GetEndIndex(); ++k)
                if (!read[k] && !IsBlank(text[k])) {
                    errors.append(QStringLiteral("line %1 skips \"%2\"").arg(i + 1).arg(text.mid(k, 12)));
                    break;
                }
    }
    return errors;
}

// What a reader of the document would call a syntax error: a line that
// reads as nothing, a voice token or lyric that does not read, an
// attachment or a verse that the model cannot place.
QStringList SyntaxErrors(const TNvx4ABCBuffer& ABuffer, const TNvx4SimpleBuffer& AModel)
{
    QStringList errors = UnreadLines(ABuffer);
    std::vector<TQkRange> voice{ABuffer.Section_Voice.ABCTextRange_SectionName, ABuffer.Section_Voice.PrefixRange};
    for (const auto& symbol : ABuffer.Section_Voice.Buffer)
        voice.push_back(symbol->Header.ABCTextRange);
    errors += UnreadCharacters(ABuffer, {altSectionVoice_Continue, altSectionVoice_Prefix_Start,
                                         altSectionVoice_Prefix_Continue}, voice);
    std::vector<TQkRange> lyrics;
    for (const TrecNvx4ABCParseInfo_Lyrics_Verse& verse : ABuffer.Section_Lyrics.VerseBuffer) {
        lyrics.push_back(verse.VersePrefix.Header.ABCTextRange);
        for (const TrecNvx4ABCParseInfo_Lyric& lyric : verse.LyricsArray)
            lyrics.push_back(lyric.Header.ABCTextRange);
        if (verse.AttachIndexRange.Length != static_cast<int32_t>(verse.LyricsArray.size()))
            errors.append(QStringLiteral("a verse places %1 of its %2 lyrics")
                              .arg(verse.AttachIndexRange.Length)
                              .arg(verse.LyricsArray.size()));
    }
    errors += UnreadCharacters(ABuffer, {altSectionLyrics_Continue, altSectionLyrics_Prefix_Start,
                                         altSectionLyrics_Prefix_Continue}, lyrics);
    for (int32_t k = 0; k < AModel.Attachments_GetCount(); ++k)
        if (AModel.Attachments_GetAttachIndexFromAttachmentsIndex(k) < 0)
            errors.append(QStringLiteral("attachment %1 hangs on nothing").arg(k + 1));
    return errors;
}

// The dark pixels of page 0 drawn at a low resolution.
int DarkPixelsOfFirstPage(TNvx4SimpleBuffer& AModel)
{
    constexpr float Dpi = 40;
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    QImage image(int(paper.Width * Dpi / 25.4f), int(paper.Height * Dpi / 25.4f), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        IGPGraphics g = TGPGraphics::FromImage(&image, Dpi, Dpi);
        TQkGDIPlusTransform::SetPageTransform(g, UnitMillimeter, 1.0f);
        TNvx4DestGraphicsScope target(g, true);
        TrecNvx4DrawOptions options;
        options.SetToDefault();
        AModel.Draw_AllSymbolsToPage_3(g, 0, options);
    }
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// A song is printed as a musician sets it: every paragraph is justified,
// so that each line of music ends at the right margin, where the title
// block's right-hand texts end; only a line too short to stretch that far
// (a round's last two bars, a paragraph's last bar) keeps its own width.
void ExpectEveryLineReachesTheRightMargin(const TNvx4SimpleBuffer& AModel)
{
    EXPECT_TRUE(AModel.AllParagraphJustifyHorzIsTrue(false));
    const TrecNvx4DocOptions& options = GetDocOptions();
    const float width = options.GetLayoutWidth();
    for (int32_t line = 0; line < AModel.Line_GetCount(); ++line) {
        if (!AModel.Layout().LineInfoArray[line].MeasureIndexRange.IsValid())
            continue;
        SCOPED_TRACE(line);
        if (AModel.Layout_GetLineGapX_Line(line) < 0.05f)
            continue;
        const float fixed = AModel.Layout_GetFixedWidth(line);
        const float stretch = (width - fixed) / (AModel.Layout_GetTotalWidth(line) - fixed);
        EXPECT_GT(stretch, options.Param_FitFactor.MaxFactorForFitWidth - 0.01f) << "a ragged line that could stretch";
    }
}

// A chord's name as the songs write it above the melody: C, Dm, G7, Bb.
const QRegularExpression& ChordName()
{
    static const QRegularExpression name(QStringLiteral("^[A-G][b#]?m?7?$"));
    return name;
}

// What the set of songs shows between them.
struct TDemoFeatures {
    bool bSecondVerse = false;
    bool bChordName = false;
    bool bStackedChord = false;
    bool bGrace = false;
    bool bRepeat = false;
    bool bVolta = false;
    bool bBrace = false;
    bool bVoiceText = false;
    bool bPageMemo = false;

    void Add(const TNvx4ABCBuffer& ABuffer, const TNvx4SimpleBuffer& AModel)
    {
        for (const TrecNvx4ABCParseInfo_Lyrics_Verse& verse : ABuffer.Section_Lyrics.VerseBuffer)
            bSecondVerse |= verse.VersePrefix.Value.VertInfo.VerseNumber == 1 && !verse.LyricsArray.empty();
        for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i) {
            const TNvx4Symbol* symbol = AModel.Basic_GetSymbol(i);
            if (const auto* note = Symbol_As<TNvx4SymbolNote>(symbol)) {
                bStackedChord |= note->IsChord();
                bGrace |= note->WithGrace();
            }
            bVoiceText |= symbol->GetSymbolType() == sbstText;
            bVolta |= symbol->BasicInfo().ABCAttachmentsInfo.FangZiInfo.bWithFangZi;
        }
        for (const auto& symbol : ABuffer.Section_Voice.Buffer)
            bRepeat |= ABuffer.GetABCTextFromRange(symbol->Header.ABCTextRange).startsWith(u':');
        for (const TrecNvx4AttachmentsItemWithParseInfo& item : ABuffer.Section_Attachments.Buffer) {
            bBrace |= item.Value.IsBrace();
            bChordName |= item.Value.IsText() && ChordName().match(item.Value.GetText().GetABCText()).hasMatch();
        }
        bPageMemo |= ABuffer.Section_Page.GetCount() > 0;
    }
};

} // namespace

TEST(DemoSongDocumentsTest, EverySongOfTheListIsInTheBuildsDemoFolder)
{
    TFixedProgramFolder folder(QStringLiteral(TONLET_PROGRAM_DIR));
    std::set<QString> listed;
    int32_t songs = 0;
    for (int32_t i = 0; DemoSongs_SongIndexToListIndex(i) >= 0; ++i, ++songs) {
        const QString file = DemoSongs_GetFileName(i);
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_TRUE(DemoSongs_IsDemoFile(file));
        listed.insert(QFileInfo(file).fileName());
    }
    EXPECT_GE(songs, 10);
    // The list holds exactly the documents there are.
    const QStringList files = DemoFiles();
    EXPECT_EQ(listed, std::set<QString>(files.begin(), files.end()));
}

TEST(DemoSongDocumentsTest, TheSyntaxCheckFindsWhatDoesNotRead)
{
    TCompileGlobalsScope globals;
    const struct {
        const char* Name;
        QString Text;
    } cases[] = {
        {"a voice token", ScoreDoc({".Voice", "1 2 xyz 3 $"})},
        {"an attachment line", ScoreDoc({".Voice", "1 2 $", ".Attachments", "Often@1,1(0,0) = HuanQi"})},
        {"an attachment on no note", ScoreDoc({".Voice", "1 2 $", ".Attachments", "Often@9,1(0,0) = HuanQi, {}"})},
        {"a title line", ScoreDoc({".Title", "Titel = x", ".Voice", "1 2 $"})},
        {"a lyric past the last note", ScoreDoc({".Voice", "1 2 $", ".Words", "W1:a b c"})},
        {"a lyric that does not read", ScoreDoc({".Voice", "1 2 $", ".Words", "W1:a {b"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCompiledScore score(c.Text);
        EXPECT_EQ(SyntaxErrors(score.Buffer, score.Model).size(), 1);
    }
    TCompiledScore good(ScoreDoc({".Voice", "V:", "1 2 /* a comment */ | 3 $", ".Words", "W1:a b c",
                                  ".Attachments", "Often@1,1(0,0) = HuanQi, {}"}));
    EXPECT_EQ(SyntaxErrors(good.Buffer, good.Model), QStringList());
}

TEST(DemoSongDocumentsTest, EachSongReadsRoundTripsAndDraws)
{
    TCompileGlobalsScope globals;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TDemoFeatures features;
    const QStringList files = DemoFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = SourceDemoFolder() + name;
        TQkABCSynRichEdit edit;
        ASSERT_TRUE(edit.LoadFile(path, QString(), false));
        ASSERT_TRUE(edit.Compile()) << edit.GetLastCompileError().toStdString();
        const QString saved = dir.filePath(name);
        ASSERT_TRUE(edit.SaveFile(saved, true));
        EXPECT_EQ(ReadAll(saved), ReadAll(path));

        const TNvx4ABCBuffer& buffer = *edit.GetABCBuffer();
        TNvx4SimpleBuffer& model = *edit.GetSimpleBuffer();
        EXPECT_EQ(SyntaxErrors(buffer, model), QStringList());
        EXPECT_TRUE(model.Layout().bWithTitleBlock);
        EXPECT_FALSE(model.Layout().PageRangeArray.empty());
        EXPECT_GT(DarkPixelsOfFirstPage(model), 500);
        ExpectEveryLineReachesTheRightMargin(model);
        features.Add(buffer, model);
    }
    EXPECT_TRUE(features.bSecondVerse);
    EXPECT_TRUE(features.bChordName);
    EXPECT_TRUE(features.bStackedChord);
    EXPECT_TRUE(features.bGrace);
    EXPECT_TRUE(features.bRepeat);
    EXPECT_TRUE(features.bVolta);
    EXPECT_TRUE(features.bBrace);
    EXPECT_TRUE(features.bVoiceText);
    EXPECT_TRUE(features.bPageMemo);
}

// No low octave dot and no underline of a note reaches into a lyric: the
// ink of each note below its digits (where both are drawn) and the ink of
// each lyric on the same page never overlap.
TEST(DemoSongDocumentsTest, NoLowOctaveDotOrUnderlineMeetsALyric)
{
    TCompileGlobalsScope globals;
    int32_t checked = 0;
    for (const QString& name : DemoFiles()) {
        SCOPED_TRACE(name.toStdString());
        TQkABCSynRichEdit edit;
        ASSERT_TRUE(edit.LoadFile(SourceDemoFolder() + name, QString(), false));
        ASSERT_TRUE(edit.Compile());
        const TNvx4SimpleBuffer& model = *edit.GetSimpleBuffer();
        for (int32_t i = 0; i < model.Basic_GetCount(); ++i) {
            const auto* note = Symbol_As<TNvx4SymbolNote>(model.Basic_GetSymbol(i));
            if (!note || (note->SymbolRec.MainNote.GetOctaveDotLowCount() == 0 && note->GetUnderlineCount() == 0))
                continue;
            TGPRectF low = note->GetBlackBoxWithPos();
            const float digitBottom = note->GetPos().Y;
            low.Height = low.GetBottom() - digitBottom;
            low.Y = digitBottom;
            const int32_t page = model.GetPageIndexFromBasicIndex(i);
            for (int32_t k = 0; k < model.Attach_GetCount(); ++k) {
                if (!model.Attach_IsLyric(k) || model.Attach_GetPageIndex(k) != page)
                    continue;
                const TGPRectF lyric = model.Attach_GetSymbol(k)->GetBlackBoxWithPos();
                const bool bMeet = std::min(low.GetRight(), lyric.GetRight()) > std::max(low.X, lyric.X) &&
                                   std::min(low.GetBottom(), lyric.GetBottom()) > std::max(low.Y, lyric.Y);
                EXPECT_FALSE(bMeet) << "note " << i << " " << model.GetABCTextFromBasicIndex(i, true).toStdString()
                                    << " meets lyric " << model.Lyric_GetPureLyricData(k).Text.toStdString();
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}
