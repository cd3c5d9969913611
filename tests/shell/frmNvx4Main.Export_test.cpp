// The output commands through their menu rows and keys, offscreen, with a
// scripted user: the checks before output, printing a page range into a
// PDF printer, the picture, PDF, Word and MIDI exports, the clipboard copy,
// the example folder and part extraction, which never writes one part over
// the full score.

#include "BracedScoreSupport.h"
#include "GDIPlusTestSupport.h"
#include "MainWindowTestSupport.h"
#include "MidiFile.h"
#include "MyUtils.Melody.h"
#include "Nvx4.PageExport.h"
#include "Nvx4.Shell.ProgramServices.h"
#include "RecordingMidiOut.h"

#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <set>

namespace {

// The tests drive Form and then read User, the scripted user, whose Calls list holds each
// question, dialog and message as one line of text. A line begins with its kind, such as "Hint
// 3:", "Dialog Print", "SaveAs:" or "Message: ", so the checks compare prefixes and order.
class TMainWindowExportTest : public TMainWindowTest {
protected:
    // Finds the menu item by object name. A failed ASSERT leaves this helper but not the test that
    // called it, so the test goes on to its own checks.
    void Trigger(const char* AItem)
    {
        QAction* item = Form->findChild<QAction*>(QString::fromLatin1(AItem));
        ASSERT_NE(item, nullptr) << AItem;
        // QAction::trigger does nothing on a disabled item, and without this check such a command
        // would look like one that ran and asked nothing.
        ASSERT_TRUE(item->isEnabled()) << AItem;
        item->trigger();
    }
    void Key(int AKey, Qt::KeyboardModifiers AModifiers)
    {
        // Shortcuts of a window fire when that window is active, so the form is activated before
        // the key is sent.
        Activate(Form.get());
        QTest::keyClick(Form.get(), static_cast<Qt::Key>(AKey), AModifiers);
    }
    // The calls that show a message (their texts).
    QStringList Messages() const
    {
        QStringList messages;
        // "Message: " is nine characters long, so mid(9) leaves the bare text; the order of the
        // messages is kept.
        for (const QString& call : User.Calls)
            if (call.startsWith(QStringLiteral("Message: ")))
                messages << call.mid(9);
        return messages;
    }
    bool Called(const QString& APrefix) const
    {
        // The prefix must stand at the start of a recorded call; the same words further inside a
        // line do not count.
        return std::any_of(User.Calls.begin(), User.Calls.end(), [&](const QString& c) { return c.startsWith(APrefix); });
    }
    // A print dialog that sends the job to a PDF file with the choice AChoice.
    void PrintToPdf(const QString& APdf, TNvx4PrintRange AChoice, int32_t AFrom = 1, int32_t ATo = 1)
    {
        // The lambda copies the arguments because it runs later, when the print command opens its
        // dialog and this function has long returned. AFrom and ATo count pages from 1 and matter
        // for prPageRange; the other choices leave them at 1.
        User.PrintUser = [=](TrecNvx4FormInfo_Print& AInfo) {
            AInfo.Printer->setOutputFormat(QPrinter::PdfFormat);
            AInfo.Printer->setOutputFileName(APdf);
            AInfo.PrintRange = AChoice;
            AInfo.FromPage = AFrom;
            AInfo.ToPage = ATo;
        };
    }
};

// Counts the pages with the external program pdfinfo, which must be installed. When it gives no
// "Pages:" line, for example because the PDF was not written, the result is -1, which cannot equal
// an expected count.
int PdfPages(const QString& APdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {APdf});
    info.waitForFinished(30000);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s*(\\d+)")).match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Pixels whose grey differs by more than a third between two pictures of one size.
int DifferingPixels(const QImage& A, const QImage& B)
{
    int count = 0;
    // The loops stop at the smaller height and width, so pixel() stays inside both pictures even
    // when rounding makes one a pixel larger. Grey runs from 0 to 255, a third of that is 85, and
    // a difference of exactly 85 is not counted.
    for (int y = 0; y < std::min(A.height(), B.height()); ++y)
        for (int x = 0; x < std::min(A.width(), B.width()); ++x)
            count += std::abs(qGray(A.pixel(x, y)) - qGray(B.pixel(x, y))) > 85 ? 1 : 0;
    return count;
}

// The two $(...) marks divide the text into three pages with 14, 1 and 8 notes. The unequal
// amounts of ink let a test tell the pages apart by their pictures.
const char ThreeDifferentPages[] =
    "1 2 3 4 5 6 7 1 2 3 4 5 6 7 $(False,0,1,True) 1 $(False,0,1,True) 7 7 7 7 7 7 7 7";

TEST_F(TMainWindowExportTest, EveryOutputFirstChecksTheDocument)
{
    StartOnDocument("");
    // The cases below mean something just for a document that the model itself takes as empty, so
    // this is checked first.
    ASSERT_TRUE(Model().IsEmpty_All());
    struct TCase {
        const char* Name;
        std::function<void()> Run;
    };
    // Print is started through its menu row and the other three through Ctrl+Shift+F1 to F3, so
    // both ways into the commands are covered.
    const TCase cases[] = {
        {"print", [&] { Trigger("mnuPrint"); }},
        {"pictures", [&] { Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"pdf", [&] { Key(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"word", [&] { Key(Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without clearing, the message of an earlier case would still be in the list and the
        // comparison with a single message would fail.
        User.Calls.clear();
        c.Run();
        // Comparing the whole list demands exactly one message, so a command that complained twice
        // would fail as well.
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("文档是空的.")});
        EXPECT_FALSE(Called(QStringLiteral("Dialog"))) << User.Calls.join(u'\n').toStdString();
        EXPECT_FALSE(Called(QStringLiteral("SaveAs")));
    }
}

TEST_F(TMainWindowExportTest, APoorHealthCheckAnsweredNoStopsThePrint)
{
    StartOnDocument("1 2 3 4 5_ | 1 2 3 4 |");
    // Answers are used up in the order in which the questions come, so a new question placed
    // before hint 0 would shift them and change what this test proves.
    User.Answers = {true, false};  // hint 3 yes, hint 0 no
    Trigger("mnuPrint");
    // Calls[0] and Calls[1] are read next, so the test must stop here if fewer than two calls were
    // recorded.
    ASSERT_GE(User.Calls.size(), 2);
    EXPECT_TRUE(User.Calls[0].startsWith(QStringLiteral("Hint 3:")));
    EXPECT_TRUE(User.Calls[1].startsWith(QStringLiteral("Hint 0:"))) << User.Calls[1].toStdString();
    EXPECT_TRUE(User.Calls[1].contains(QStringLiteral("问题数量: "))) << "the report goes with the hint";
    EXPECT_FALSE(Called(QStringLiteral("Dialog Print")));
}

TEST_F(TMainWindowExportTest, ThePrintDialogsChoiceGivesThePageRange)
{
    // The dialog counts pages from 1, while the expected range is a start index from 0 and a
    // length. Pages 2 to 3 therefore become start 1, length 2, and all three pages become start 0,
    // length 3.
    struct TCase {
        TNvx4PrintRange Choice;
        int32_t From, To;
        TQkRange Expected;
    };
    const TCase cases[] = {
        {prAllPages, 1, 1, TQkRange::Create(0, 3)},
        {prSelection, 1, 1, TQkRange::Create(1, 1)},  // the caret on page 2
        {prPageRange, 2, 3, TQkRange::Create(1, 2)},
    };
    for (const TCase& c : cases) {
        TrecNvx4FormInfo_Print info;
        info.PageCount = 3;
        info.PrintRange = c.Choice;
        info.FromPage = c.From;
        info.ToPage = c.To;
        // The second argument is the index of the caret's page from 0. The value 1 stands for page
        // 2 and decides the result for prSelection, where From and To play no part.
        const TQkRange range = TFormNvx4Main::Print_GetPageRange(info, 1);
        EXPECT_EQ(range.StartIndex, c.Expected.StartIndex) << int(c.Choice);
        EXPECT_EQ(range.Length, c.Expected.Length) << int(c.Choice);
    }
}

TEST_F(TMainWindowExportTest, PrintingPagesTwoToThreeGivesThoseTwoPages)
{
    StartOnDocument(ThreeDifferentPages);
    ASSERT_EQ(Model().GetPagesCount(), 3);
    const QString pdf = PathOf("printed.pdf");
    // Three pages in the score and two in the chosen range make a job that ignored the range show
    // up as a wrong page count.
    PrintToPdf(pdf, prPageRange, 2, 3);
    Trigger("mnuPrint");
    EXPECT_TRUE(User.Calls.constFirst().startsWith(QStringLiteral("Hint 3:")));
    EXPECT_EQ(User.LastPrint.PageCount, 3);
    // LastPrint holds what the dialog was offered, before the scripted choice of 2 to 3 was
    // written into it. The proposal spans the whole score, from page 1 to page 3.
    EXPECT_EQ(User.LastPrint.FromPage, 1);
    EXPECT_EQ(User.LastPrint.ToPage, 3);
    ASSERT_EQ(PdfPages(pdf), 2);
    // Painting of the window must be on again once the job is done, or the form would stay frozen
    // on the screen.
    EXPECT_TRUE(Form->updatesEnabled());

    // Its first page is the score's second: compared at low resolution
    // with the model's own drawing of pages 2 and 1.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"),
                                                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                   QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                                                   PathOf("printed")});
    // With -singlefile, pdftoppm adds no page number to the name, so the picture is found as
    // printed.png. Its 30 dpi match the resolution of the two pictures drawn below.
    const QImage printed(PathOf("printed.png"));
    ASSERT_FALSE(printed.isNull());
    const QImage page2 = PageExport_RenderPage(Model(), 1, 30, false);
    const QImage page1 = PageExport_RenderPage(Model(), 0, 30, false);
    // Two renderers do not draw identical pixels, so the test compares two distances instead of
    // asking for equality. If the print differs from page 2 in 100 pixels, it must differ from
    // page 1 in more than 400.
    EXPECT_LT(DifferingPixels(printed, page2) * 4, DifferingPixels(printed, page1));
}

TEST_F(TMainWindowExportTest, SelectionPrintsTheCaretsPageOnly)
{
    StartOnDocument(ThreeDifferentPages);
    // The last symbol lies on the third page, so the caret's page differs from the first page,
    // where a print would start by default.
    Form->LocateCaret(Model().Basic_GetCount() - 1);
    ASSERT_EQ(Model().GetPageIndexOfCaret(), 2);
    const QString pdf = PathOf("caret.pdf");
    PrintToPdf(pdf, prSelection);
    Trigger("mnuPrint");
    EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_F(TMainWindowExportTest, ThePictureFilterDecidesTransparencyAndExtension)
{
    StartOnDocument("1 2 3 | 4 5 6 |");
    User.SelectFormatAndResUser = [](TrecNvx4FormInfo_SelectFormatAndRes& AInfo) { AInfo.ResInfo.Initialize(rtLow, 72); };
    // Filter indexes count from 1. Filters 1 and 2 both stand for png, and the choice of 2 is the
    // one that gives the transparent background tested below.
    User.FilterIndexAnswers = {2};
    // The name comes without an extension on purpose: the export has to add .png according to the
    // chosen filter.
    User.FileNames = {PathOf("out/歌")};
    QDir().mkpath(PathOf("out"));
    Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(User.LastFilterDialog.Name, QStringLiteral("ExportToImageFileDialog"));
    EXPECT_EQ(User.LastFilterDialog.FilterIndex, 1);  // the default format png
    EXPECT_EQ(User.LastFilterDialog.FileName, QStringLiteral("a"));
    const QImage image(PathOf("out/歌.png"));
    ASSERT_FALSE(image.isNull()) << User.Calls.join(u'\n').toStdString();
    // A corner pixel lies on bare paper, so an alpha of 0 there shows that no white background was
    // painted.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_EQ(GetReferences().FileLocationInfo.Path_Image, PathOf("out/"));

    // Switching the filter in the dialog changes the default extension.
    TrecNvx4FileDialogInfo info = User.LastFilterDialog;
    // A real QFileDialog is built from the recorded settings, because the scripted user answers
    // without one and the filter signal would otherwise go untested.
    std::unique_ptr<QFileDialog> dialog(FileDialog_Create(info, true, false, nullptr));
    // nameFilters() counts from 0, so entry 2 is the third filter, the one with filter index 3.
    const QString gif = dialog->nameFilters().value(2);
    ASSERT_TRUE(gif.startsWith(QStringLiteral("gif文件")));
    dialog->selectNameFilter(gif);
    emit dialog->filterSelected(gif);  // as the dialog tells of the user's choice
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("gif"));
    // Another dialog is left alone.
    dialog->setObjectName(QStringLiteral("OtherDialog"));
    TFormNvx4Main::OnExportToImageFileDialogTypeChange(*dialog);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("gif"));

    const char* extensions[] = {"png", "png", "gif", "jpg", "bmp", "tif"};
    // Index 1 maps to extensions[0] and index 6 to extensions[5]. A change in the order of the
    // dialog's filters has to be matched in this table.
    for (int index = 1; index <= 6; ++index)
        EXPECT_EQ(TFormNvx4Main::ExportImage_DefaultExtOfFilterIndex(index), QString::fromLatin1(extensions[index - 1]));
}

TEST_F(TMainWindowExportTest, ThePdfExportWritesEveryPageAndRemembersTheFolder)
{
    StartOnDocument(ThreeDifferentPages);
    QDir().mkpath(PathOf("pdf"));
    User.FileNames = {PathOf("pdf/歌.pdf")};
    Key(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Called(QStringLiteral("SaveAs: 导出pdf文件|"))) << User.Calls.join(u'\n').toStdString();
    // A SaveAs record consists of caption, folder and proposed name, separated by bars, so the end
    // of the line is the proposed file name.
    EXPECT_TRUE(User.Calls.filter(QStringLiteral("SaveAs:")).constFirst().endsWith(QStringLiteral("|a.pdf")));
    EXPECT_EQ(PdfPages(PathOf("pdf/歌.pdf")), 3);
    EXPECT_EQ(GetReferences().FileLocationInfo.Path_Pdf, PathOf("pdf/"));
}

TEST_F(TMainWindowExportTest, TheWordExportPointsToTheClipboardCopy)
{
    StartOnDocument("1 2 3 |");
    Key(Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(User.Calls.constFirst().startsWith(QStringLiteral("Hint 8:")));
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("导出Word文档失败！错误消息是：")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("复制到剪贴板")));
    // The command ends with its message before a file name is asked for, so the user does not
    // choose a file that would not be written.
    EXPECT_FALSE(Called(QStringLiteral("SaveAs")));
}

TEST_F(TMainWindowExportTest, TheClipboardGetsThePageAsPictureAndPdf)
{
    StartOnDocument("1 2 3 |");
    // A picture left by an earlier copy could satisfy the checks below, so the clipboard starts
    // empty.
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(User.Calls.constFirst().startsWith(QStringLiteral("Hint 10:")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // The whole page is copied at 300 dpi, so the expected pixel size follows from the paper size
    // in the document's options.
    EXPECT_EQ(image.size(), PageExport_PixelSize({GetDocOptions().Param_Paper.Width, GetDocOptions().Param_Paper.Height}, 300));
    // A PDF file begins with the characters %PDF, which is enough to tell real PDF data from an
    // empty or wrong entry.
    EXPECT_TRUE(data->data(QStringLiteral("application/pdf")).startsWith("%PDF"));

    // An area that holds symbols goes without hint 10, cut to its size.
    User.Calls.clear();
    TrecNvx4RectAtPage area = Model().Basic_GetSymbolBounds_RectAtPage(0);
    Form->Operation_CopyCurrPageOrSelectionToWindowsClipboard(area);
    EXPECT_FALSE(Called(QStringLiteral("Hint 10:")));
    const QImage cut = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    // The width is in millimetres and an inch has 25.4 of them, so 10 mm give about 118 pixels at
    // 300 dpi. The tolerance of 2 allows for rounding at both edges.
    EXPECT_NEAR(cut.width(), area.Rect.Width * 300 / 25.4, 2);
}

TEST_F(TMainWindowExportTest, TheExampleFolderOpensOnYes)
{
    Start();
    // One answer for each of the two triggers: the first is refused and must open nothing, the
    // second is accepted.
    User.Answers = {false, true};
    Trigger("mnuRequestExportFolder");
    EXPECT_TRUE(Form->OpenedDocuments.isEmpty());
    Trigger("mnuRequestExportFolder");
    EXPECT_EQ(Form->OpenedDocuments, QStringList{QDir(Dir.path()).filePath(QStringLiteral("demo/export"))});
    EXPECT_EQ(User.Captions.constLast(), QStringLiteral("询问"));
}

// ---------------------------------------------------------------------------
// MIDI

class TMainWindowMidiExportTest : public TMainWindowExportTest {
protected:
    TRecordingMidiPlatform Device;
    TNvx4ProgramShellServices Services;
    // The scope refers to Services and so must be declared after it. Members are destroyed in
    // reverse order, which ends the scope while Services still exists.
    TNvx4ShellServicesScope ServicesScope{Services};

    // The members of this class are destroyed before those of the base class, which owns Form.
    // Without the reset, the window would outlive the device and services set up for it here.
    ~TMainWindowMidiExportTest() override { Form.reset(); }

    // The written file read back.
    std::unique_ptr<TMidiBuffer> ReadBack(const QString& AFile, TMidiRead& AReader)
    {
        auto buffer = std::make_unique<TMidiBuffer>();
        // The reader keeps a plain pointer to the buffer, so the caller has to hold the returned
        // owner for as long as it uses the reader. Handing over the unique_ptr does not move the
        // buffer itself.
        AReader.MidiBuffer = buffer.get();
        // ReadMidiFile returns 0 on success.
        EXPECT_EQ(AReader.ReadMidiFile(AFile), 0);
        return buffer;
    }
};

TEST_F(TMainWindowMidiExportTest, TheSongOfTheCaretIsNamedWhenThereAreSeveral)
{
    // The $(...) mark in the middle starts a second song, which the section count below confirms.
    // The document is opened from a named file because that name goes into the proposal.
    WriteDoc(PathOf("歌.nvxabc"), "1 2 | $(False,0,1,False,False,True)\r3 4 |");
    CommandLine = {PathOf("歌.nvxabc")};
    Start();
    ASSERT_EQ(Model().SectionInfo_GetCount(), 2);
    // The caret goes to the last symbol, which belongs to the second song; the proposed name
    // counts songs from 1 and so ends in 第2首.
    Form->LocateCaret(Model().Basic_GetCount() - 1);
    Trigger("mnuExportMidi");
    const QStringList dialogs = User.Calls.filter(QStringLiteral("SaveAs:"));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].startsWith(QStringLiteral("SaveAs: 导出midi文件|")));
    EXPECT_TRUE(dialogs[0].endsWith(QStringLiteral("|歌 - 第2首.mid"))) << dialogs[0].toStdString();
}

TEST_F(TMainWindowMidiExportTest, EachPartGetsATrackAndThePlayOptionsStayAsTheyWere)
{
    TBracedScore score("1 2 3 4 |] $ 5 6 7 1 |] $");
    QDir().mkpath(PathOf("m"));
    // The brace joins the two lines into one system of two parts. Without it they would count as
    // one part running over two lines, and there would be no second channel to find.
    ASSERT_TRUE(ABCDocument_Save(PathOf("m/a.nvxabc"), score.Doc({score.Brace(0, 0, 1)})));
    CommandLine = {PathOf("m/a.nvxabc")};
    Start();
    ASSERT_EQ(Model().GetPartsCountFormLineRange(TQkRange::Create(0, 2)), 2);
    // The starting value must differ from the 50 set in the dialog, or the later check for 100
    // could not show that the options were left alone.
    ASSERT_EQ(GetApplicationOptions().MakeBufferOptions.VelocityForMelody, 100);
    User.MidiOptionsUser = [](TrecNvx5MakeBufferOptions& AOptions) {
        AOptions.VelocityForMelody = 50;
        AOptions.bWithRepeat = false;
    };
    User.FileNames = {PathOf("m/a.mid")};
    Trigger("mnuExportMidi");
    EXPECT_TRUE(User.Calls.constFirst().startsWith(QStringLiteral("Hint 12:")));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_FALSE(Model().Melody_IsPlaying());
    EXPECT_EQ(GetReferences().FileLocationInfo.Path_Midi, PathOf("m/"));
    EXPECT_TRUE(Called(QStringLiteral("Dialog SetupMakeBufferOptionsBeforeExportMidi")));
    // The dialog's choices hold for this one export. Playback goes on with the stored velocity of
    // 100 and with repeats.
    EXPECT_EQ(GetApplicationOptions().MakeBufferOptions.VelocityForMelody, 100);
    EXPECT_TRUE(GetApplicationOptions().MakeBufferOptions.bWithRepeat);

    TMidiRead reader;
    const auto back = ReadBack(PathOf("m/a.mid"), reader);
    EXPECT_EQ(back->GetChannelNoteOnEventCount(0), 4);
    EXPECT_EQ(back->GetChannelNoteOnEventCount(1), 4);
    std::set<int32_t> trackChannels;
    int tracksWithNotes = 0;
    // Tracks whose channel is negative or above 1 carry none of the two parts and are passed over.
    // The set shows that both channels occur, and the counter that each has one track: a second
    // track for channel 0 would leave the set unchanged but raise the counter to 3.
    for (int32_t track = 0; track < back->GetTrackCount(); ++track)
        if (const int32_t channel = reader.ChannelNoVsTrackNo[track]; channel >= 0 && channel < 2) {
            trackChannels.insert(channel);
            ++tracksWithNotes;
        }
    EXPECT_EQ(trackChannels, (std::set<int32_t>{0, 1}));
    EXPECT_EQ(tracksWithNotes, 2);
}

TEST_F(TMainWindowMidiExportTest, TempoAndMeterAreTheScores)
{
    Start();
    // Creating a new document may first ask about saving the open one; this answer declines.
    User.QuerySaveAnswers = {mrNo};
    ASSERT_TRUE(Form->Operation_CreateNewDoc_FromTitleAndABCText_2(QStringLiteral("歌"), TrecNvx4KeySignature(),
                                                                   QStringLiteral("1 2 3 | 4 5 6 |"), 96,
                                                                   TrecNvx4Meter::Create(3, 4)));
    User.FileNames = {PathOf("t.mid")};
    Trigger("mnuExportMidi");
    TMidiRead reader;
    const auto back = ReadBack(PathOf("t.mid"), reader);
    EXPECT_EQ(back->GetChannelNoteOnEventCount(0), 6);
    EXPECT_EQ(back->GetInitTact().FenZi, 3);
    EXPECT_EQ(back->GetInitTact().FenMu, 4);
    ASSERT_FALSE(back->GetTempoChangeTable().empty());
    // MIDI stores tempo as whole microseconds per quarter note, 625000 for 96 beats a minute. The
    // tolerance allows for the conversion back to a decimal number.
    EXPECT_NEAR(back->GetTempoChangeTable()[0].Tempo, 96, 0.5);
}

// ---------------------------------------------------------------------------
// Part extraction

TEST_F(TMainWindowExportTest, ExtractionNeedsStandardModeASavedScoreAndParts)
{
    struct TCase {
        const char* Name;
        const char* Voice;
        std::function<void()> Prepare;
        const char16_t* Message;
    };
    // The lambdas reach Form through the fixture when they run, not when the table is built, so
    // each works on the window opened for its own case. The last voice has two lines but no brace,
    // which makes it one part.
    const TCase cases[] = {
        {"extend mode", "1 2 |", [&] { Form->SetEditMode(emExtend); }, u"此操作要求必须在标准模式下进行."},
        {"unsaved, 不保存", "1 2 |",
         [&] {
             AppendText(QStringLiteral(" 3"));
             User.QuerySaveAnswers = {mrNo};
         },
         u"在提取分谱之前，必须保存总谱文档！"},
        {"a single part", "1 2 | $ 3 4 |", [] {}, u"必须是多声部谱才能提取分谱."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs a new window, as the edit mode and unsaved changes of the case before
        // would otherwise carry over and trigger the wrong message.
        Form.reset();
        StartOnDocument(c.Voice);
        c.Prepare();
        Trigger("mnuExtractParts");
        EXPECT_EQ(Messages(), QStringList{QString::fromUtf16(c.Message)});
        EXPECT_FALSE(Called(QStringLiteral("Dialog ExtractParts")));
    }
}

TEST_F(TMainWindowExportTest, AnExtractedPartNeverOverwritesTheScore)
{
    TBracedScore score("1 2 3 4 |] $ 5 6 7 |] $");
    // The second dot is deliberate: the proposal checked at the end is built from 总谱 alone, so
    // everything from the first dot on has to be dropped, not just the last extension.
    const QString scoreFile = PathOf("总谱.v1.nvxabc");
    ASSERT_TRUE(ABCDocument_Save(scoreFile, score.Doc({score.Brace(0, 0, 1)})));
    // These bytes are the reference for the two later checks that the score's file was not
    // touched.
    const QByteArray onDisk = ReadBytes(scoreFile);
    CommandLine = {scoreFile};
    Start();
    // The index counts from 0, while messages, hint 30 and file names count from 1, so index 1
    // appears there as part 2.
    User.ExtractPartsUser = [](TrecFormInfo_ExtractParts& AInfo) { AInfo.PartIndexToExtract = 1; };
    User.Answers = {true, false};  // the dialog's OK, hint 30 not confirmed
    Trigger("mnuExtractParts");
    EXPECT_EQ(User.LastExtractParts.PartsCount, 2);
    EXPECT_TRUE(Called(QStringLiteral("Hint 30: 2")));
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("要提取的是第2声部.")));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("注意：您取消了改名另存文件的操作")));
    const QString text = Doc().GetLinesText();
    EXPECT_FALSE(text.contains(QStringLiteral("1 2 3 4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("5 6 7")));
    // Refusing to save under a new name does not undo the extraction: the part now stands in the
    // editor as an unsaved change while the file still holds the full score.
    EXPECT_TRUE(Doc().GetModified());
    // One undo step brings the score back.
    Form->Operation_Undo();
    EXPECT_TRUE(Doc().GetLinesText().contains(QStringLiteral("1 2 3 4")));
    // The part has to be back in the editor before Ctrl+S, because saving the restored full score
    // would prove nothing about the protection of its file.
    Form->Operation_Redo();

    // Ctrl+S asks for a name; cancelled, the score's file is as it was.
    User.Calls.clear();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Called(QStringLiteral("SaveAs: ")));
    EXPECT_EQ(ReadBytes(scoreFile), onDisk);

    // The save-as proposal names the part after the score's name.
    User.Calls.clear();
    // The window is closed and the score opened again from disk, so this run starts from the full
    // score and not from the part extracted above.
    Form.reset();
    CommandLine = {scoreFile};
    Start();
    User.ExtractPartsUser = [](TrecFormInfo_ExtractParts& AInfo) { AInfo.PartIndexToExtract = 1; };
    User.FileNames = {PathOf("part2.nvxabc")};
    Trigger("mnuExtractParts");
    // PathOf("") gives the folder of the score, so the dialog must open where the score lies.
    EXPECT_TRUE(Called(QStringLiteral("SaveAs: 文档另存为|") + PathOf("") + QStringLiteral("|总谱_第2声部.nvxabc")))
        << User.Calls.join(u'\n').toStdString();
    EXPECT_EQ(ReadBytes(scoreFile), onDisk);
    EXPECT_TRUE(QFileInfo(PathOf("part2.nvxabc")).isFile());
    // After the save the window belongs to the part's file, no longer to the score's.
    EXPECT_EQ(Form->GetFileNameOpened(), PathOf("part2.nvxabc"));
}

} // namespace
