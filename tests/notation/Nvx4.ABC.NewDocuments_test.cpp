/*
 * Checks how new documents come about: the built-in empty document, the lookup of sections in raw
 * lines, and templates made by emptying the music out of an existing document. New documents are
 * produced as file text with CR LF line ends, which is converted before a buffer scans it.
 */
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList FileLines(const QString& AFileText)
{
    // Splitting text that ends with CR LF yields one empty piece at the end, which is not a line
    // and is dropped.
    QStringList lines = AFileText.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "every line ends with CR LF";
    lines.removeLast();
    return lines;
}

TEST(NewDocumentsTest, EmptyDocumentHasEverySectionAndScans)
{
    const QString doc = TNvx4ABCBuffer::CreateEmptyDoc();
    const QStringList lines = FileLines(doc);
    ASSERT_EQ(lines.size(), 32);
    EXPECT_EQ(lines[0], NvxABCFileHeaderLine());
    EXPECT_EQ(lines[3], QStringLiteral(".Options"));
    EXPECT_EQ(lines[10], QStringLiteral("Intro = "));
    EXPECT_EQ(lines[16], QStringLiteral("Expression = "));
    EXPECT_EQ(lines[19], QStringLiteral(".Voice"));
    EXPECT_EQ(lines[20], QStringLiteral(" $ "));
    EXPECT_EQ(lines[29], QStringLiteral(".Page"));
    EXPECT_TRUE(lines[31].isEmpty());

    const TNvx4ABCBuffer buffer(ABCDocument_FileTextToText(doc));
    EXPECT_FALSE(buffer.NoKeyWord());
    // Stepping through the enumerators by number needs the section types from astOptions to
    // astPage to have consecutive values.
    for (int section = astOptions; section <= astPage; ++section) {
        SCOPED_TRACE(section);
        EXPECT_TRUE(buffer.GetSectionLineIndexRange(static_cast<TNvx4ABCSectionType>(section)).IsNonEmpty());
    }
    EXPECT_TRUE(IsNewNvxFileVersion(ABCDocument_FileTextToText(doc)));
}

TEST(NewDocumentsTest, SectionNamesAndRangesInRawLines)
{
    struct TCase {
        const char* Line;
        const char* Name;
    };
    // A name counts only at the very start of a line. Case is ignored in matching, but the name
    // comes back as spelled, without what follows it.
    const TCase cases[] = {{".Voice", ".Voice"},       {".voice  // x", ".voice"}, {".Page", ".Page"},
                           {".Pag", ""},               {" .Voice", ""},            {".Words2 x", ".Words2"},
                           {"Title = .Voice", ""}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(TNvx4ABCBuffer::GetSectionName(QString::fromLatin1(c.Line)), QString::fromLatin1(c.Name));
    }
    // The range is a start and a count that includes the name line. ".VOICE" at 3 ends before
    // ".Voice2", giving 3 and 2; a missing section gives -1 and 0.
    const QStringList lines{"header", ".Options", "x", ".VOICE", "1 2", ".Voice2", "3", ".Words", "a"};
    EXPECT_EQ(TNvx4ABCBuffer::GetSectionLineRange(lines, astVoice), TQkRange::Create(3, 2));
    EXPECT_EQ(TNvx4ABCBuffer::GetSectionLineRange(lines, astWords), TQkRange::Create(7, 2));
    EXPECT_EQ(TNvx4ABCBuffer::GetSectionLineRange(lines, astPage), TQkRange::Create(-1, 0));
}

TEST(NewDocumentsTest, TemplatesKeepOptionsFontsAndTheTitleLinePosition)
{
    QStringList lines{NvxABCFileHeaderLine(),
                      ".Options",
                      "PaperSize = A4",
                      ".Fonts",
                      "Lyric = SimSun, 5.00",
                      ".Title",
                      "Title = Song",
                      "LinePos = 10, 20",
                      ".Voice",
                      "1 2 3 | 4 5 6 |",
                      ".Words",
                      "a b c",
                      ".Attachments",
                      "@1 = x",
                      ".Page"};
    TNvx4ABCBuffer::ClearSectionsForMakeTemplate(lines);
    // Options and fonts stay as they were, the title keeps just LinePos, and the voice gets a lone
    // " $". The emptied sections end in two blank lines.
    const QStringList expected{NvxABCFileHeaderLine(), ".Options", "PaperSize = A4", ".Fonts", "Lyric = SimSun, 5.00",
                               ".Title", "LinePos = 10, 20", "", "", ".Voice", " $", "", "", ".Words", "", "",
                               ".Attachments", "", "", ".Page", "", ""};
    EXPECT_EQ(lines, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("t.@nvxabc");
    // Saved from text with bare CR separators; the template comes back with CR LF.
    ASSERT_TRUE(ABCDocument_Save(path, QStringLiteral("// NVX-ABC\r.Options\rZoom = 2\r.Voice\r5 5 |")));
    EXPECT_EQ(TNvx4ABCBuffer::CreateEmptyDocFromTemplateFile(path),
              QStringLiteral("// NVX-ABC\r\n.Options\r\nZoom = 2\r\n.Voice\r\n $\r\n\r\n\r\n"));
    // A path that cannot be read falls back to the built-in empty document.
    EXPECT_EQ(TNvx4ABCBuffer::CreateEmptyDocFromTemplateFile(dir.filePath("none")), TNvx4ABCBuffer::CreateEmptyDoc());
}

} // namespace
