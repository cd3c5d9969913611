// The main window's output commands: printing a page range, the picture,
// PDF, word-processor and MIDI exports, the copy to the clipboard, the
// folder of example exports and the extraction of one part of a multi-part
// score. Each command first checks the document; the writers of the files
// are the model's (Nvx4.PageExport) and the melody driver's.

#include "frmNvx4Main.h"

#include "MyUtils.Melody.h"
#include "MyUtils.VCL.h"
#include "MyUtils.Word.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.PageExport.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>

#include <algorithm>
#include <array>

namespace {

// Each description and pattern pair is one filter, and the pair's position counted from 1 is the
// filter index. ImageFilterExtensions and TransparentPngFilterIndex rely on this order, so a pair
// added or moved here must be matched there.
constexpr char16_t ImageFilter[] = u"png文件 (*.png)|*.png|透明png文件 (*.png)|*.png|gif文件 (*.gif)|*.gif|"
                                   u"jpg文件 (*.jpg)|*.jpg|bmp文件 (*.bmp)|*.bmp|tif文件 (*.tif)|*.tif";
constexpr char ImageDialogName[] = "ExportToImageFileDialog";
// The default extensions of the picture dialog's filters 1..6.
constexpr std::array<const char*, 6> ImageFilterExtensions{"png", "png", "gif", "jpg", "bmp", "tif"};
// Filters 1 and 2 both end in "png", so the index alone tells a transparent picture from an opaque
// one.
constexpr int32_t TransparentPngFilterIndex = 2;
// The picture put on the clipboard.
constexpr float ClipboardDpi = 300.0f;

constexpr char16_t A3Warning[] =
    u"警告：本文档的页面大小是A3，超出了普通打印机的打印范围。\r\n\r\n为了避免导出Word文档操作时出现异常，建议先将默认打印机设成"
    u"虚拟打印设备, 比如说“Microsoft XPS Document Writer”。\r\n\r\n如果默认的打印机可以打印A3幅面，或者已经是虚拟打印设备，"
    u"可忽略此警告。";
constexpr char16_t OutOfPageWarning[] =
    u"警告：发现有超出页面的符号！\r\n\r\n为了避免导出Word文档操作时出现异常，建议先清除超出页面的符号。方法是：标准模式，右键"
    u"菜单，清理，清除所有超出页面的符号.”。";

constexpr char16_t ExportFolderQuestion[] =
    u"即将查看已经导出的示范乐谱文件夹. 是否打开？\r\n\r\n注意：如果被360等安全软件报告有可疑操作，请选择允许操作。";

constexpr char16_t ExtractNeedsStandardMode[] = u"此操作要求必须在标准模式下进行.";
constexpr char16_t ExtractNeedsSavedScore[] = u"在提取分谱之前，必须保存总谱文档！";
constexpr char16_t ExtractNeedsParts[] = u"必须是多声部谱才能提取分谱.";
constexpr char16_t ExtractStarting[] =
    u"即将开始分谱提取操作. \r\n要提取的是第%1声部.\r\n此操作可能较为费时. 需耐心等待. 操作完成时会有提示.";
constexpr char16_t ExtractSaveAsCancelled[] =
    u"注意：您取消了改名另存文件的操作，这可能导致总谱文件被覆盖！\r\n建议您赶紧立即改名另存！";

QString FolderOfFile(const QString& AFileName) { return QFileInfo(AFileName).absolutePath() + u'/'; }

QString WordFailedText(const QString& AError)
{
    return QStringLiteral("导出Word文档失败！错误消息是：") + AError + QStringLiteral("\r\n\r\n") +
           QStringLiteral("原因可能是没有安装Office Word或者安装不完整. 注意：WPS不是Word.\r\n") + QStringLiteral("\r\n") +
           QStringLiteral("建议改用复制粘贴的办法来间接导出Word文档。具体方法是：文件菜单-->导出-->复制到剪贴板，然后在Word当中去粘贴。");
}

// The window's painting held back while the scope lasts, on every path.
class TUpdatesLockScope {
public:
    explicit TUpdatesLockScope(QWidget& AWindow) : FWindow(AWindow) { TQkMyUtilsVCL::LockControl(&FWindow, true); }
    ~TUpdatesLockScope() { TQkMyUtilsVCL::LockControl(&FWindow, false); }
    TUpdatesLockScope(const TUpdatesLockScope&) = delete;
    TUpdatesLockScope& operator=(const TUpdatesLockScope&) = delete;

private:
    QWidget& FWindow;
};

// The stored play options put back however the export ends.
class TMakeBufferOptionsScope {
public:
    // FSaved is filled in the initializer list, before the body overwrites the application's
    // options. Changes made to those options while the scope lives are lost when it ends.
    explicit TMakeBufferOptionsScope(const TrecNvx5MakeBufferOptions& AForExport)
        : FSaved(GetApplicationOptions().MakeBufferOptions)
    {
        GetApplicationOptions().MakeBufferOptions = AForExport;
    }
    ~TMakeBufferOptionsScope() { GetApplicationOptions().MakeBufferOptions = FSaved; }
    TMakeBufferOptionsScope(const TMakeBufferOptionsScope&) = delete;
    TMakeBufferOptionsScope& operator=(const TMakeBufferOptionsScope&) = delete;

private:
    TrecNvx5MakeBufferOptions FSaved;
};

// Any overlap counts; a symbol need not lie fully inside. Page indexes are compared first because
// rectangles are given per page, and equal coordinates on two pages are different places. Both the
// basic and the attached symbols are searched, and the first hit ends the search.
bool AreaHoldsSymbols(const TNvx4SimpleBuffer& AModel, const TrecNvx4RectAtPage& AArea)
{
    const auto inside = [&AArea](const TrecNvx4RectAtPage& ABounds) {
        return ABounds.PageIndex == AArea.PageIndex && ABounds.Rect.IntersectsWith(AArea.Rect);
    };
    for (int32_t k = 0; k < AModel.Basic_GetCount(); ++k)
        if (inside(AModel.Basic_GetSymbolBounds_RectAtPage(k)))
            return true;
    for (int32_t k = 0; k < AModel.Attach_GetCount(); ++k)
        if (inside(AModel.Attach_GetSymbolBounds_RectAtPage(k)))
            return true;
    return false;
}

} // namespace

// ===========================================================================
// Checks
// ===========================================================================

bool TFormNvx4Main::CheckBeforeOutput()
{
    TQkDialogProvider& user = GetDialogProvider();
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !FEditor->CheckDocNotEmpty())
        return false;
    // Each of the three doubts below is put to the user only when its check fails. Agreeing
    // carries on with the output; refusing one ends it and skips the questions after it.
    QString report;
    if (!model->RulesCheck_Full(report) && !user.ShowOperationHint(ofhtCheckHealthWhenExport, report))
        return false;
    if (ABCSynRichEdit->GetModified() && !user.ShowOperationHint(ofhtCheckIfModifiedWhenExport, QString()))
        return false;
    return IsJustifyHorzAll() || user.ShowOperationHint(ofhtCheckJustifyHorzAllWhenExport, QString());
}

// Only warns and returns true on every path, so the Word export ignores the result.
bool TFormNvx4Main::CheckBeforeWordExport()
{
    TNvx4PaperSize size = psOther;
    bool bLandscape = false;
    GetDocOptions().Param_Paper.GetPaperSizeAndOrientation(size, bLandscape);
    if (size == psA3)
        GetDialogProvider().ShowMessage(QString::fromUtf16(A3Warning), QString());
    TNvx4ABCTextReplaceItems items;
    int32_t count = 0;
    if (TNvx4SimpleBuffer* model = GetSimpleBuffer(); model && model->CanCleanupOutOfPage_All(items, count) && count > 0)
        GetDialogProvider().ShowMessage(QString::fromUtf16(OutOfPageWarning), QString());
    return true;
}

// ===========================================================================
// Printing
// ===========================================================================

TQkRange TFormNvx4Main::Print_GetPageRange(const TrecNvx4FormInfo_Print& AInfo, int32_t ACaretPage)
{
    // The dialog counts pages from 1, the model from 0: pages 2 to 4 become the indexes 1 to 3.
    // prSelection means the page of the caret, and any value without its own case the whole
    // document.
    switch (AInfo.PrintRange) {
    case prSelection: return TQkRange::Create(ACaretPage, 1);
    case prPageRange: return TQkRange::Create2(AInfo.FromPage - 1, AInfo.ToPage - 1);
    default: return TQkRange::Create(0, AInfo.PageCount);
    }
}

bool TFormNvx4Main::Operation_Print()
{
    TQkDialogProvider& user = GetDialogProvider();
    if (!user.ShowOperationHint(ofhtPrint_Before, QString()) || !CheckBeforeOutput())
        return false;
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(SimpleBuffer_GetPrintJobTitle(FileNameOpened));
    TrecNvx4FormInfo_Print info;
    info.PageCount = model->GetPagesCount();
    info.ToPage = info.PageCount;
    info.Printer = &printer;
    if (!user.ShowPrintDialog(info))
        return false;
    const TQkRange range = Print_GetPageRange(info, model->GetPageIndexOfCaret());
    bool bPrinted = false;
    {
        // The block ends the lock before the failure message, so that the window paints again
        // while the message is open.
        TUpdatesLockScope locked(*this);
        bPrinted = model->Draw_AllSymbols_ToPrinter(GetViewContext(), range, FileNameOpened, printer);
    }
    // A job that did not print says so: silence would look like success.
    if (!bPrinted)
        user.ShowMessage(QStringLiteral("打印失败！"), QString());
    return bPrinted;
}

// ===========================================================================
// Pictures, PDF, word processor
// ===========================================================================

QString TFormNvx4Main::ExportImage_DefaultExtOfFilterIndex(int32_t AFilterIndex)
{
    // Index 3 gives element 2, "gif". Any index outside 1 to 6, such as the 0 of an unknown
    // filter, falls back to "png".
    if (AFilterIndex < 1 || AFilterIndex > static_cast<int32_t>(ImageFilterExtensions.size()))
        return QStringLiteral("png");
    return QString::fromLatin1(ImageFilterExtensions[AFilterIndex - 1]);
}

void TFormNvx4Main::OnExportToImageFileDialogTypeChange(QFileDialog& Sender)
{
    if (Sender.objectName() != QLatin1String(ImageDialogName))
        return;
    // indexOf gives -1 for a filter not in the list, which becomes 0 here and so "png".
    const int32_t index = static_cast<int32_t>(Sender.nameFilters().indexOf(Sender.selectedNameFilter())) + 1;
    Sender.setDefaultSuffix(ExportImage_DefaultExtOfFilterIndex(index));
}

// Asks for the picture's file name and sets both output parameters. On cancel it returns false
// with FileName empty, and leaves bTransparentPNG and the remembered folder as they were.
bool TFormNvx4Main::ShowExportToImageFileDialog(const QString& InitFileName, int32_t AFormat, QString& FileName,
                                                bool& bTransparentPNG)
{
    TrecNvx4FileDialogInfo info;
    info.Name = QString::fromLatin1(ImageDialogName);
    info.Title = QStringLiteral("导出图像文件");
    const QFileInfo init(InitFileName);
    info.InitialDir = InitFileName.contains(u'/') ? init.absolutePath() + u'/' : UserDocFolder();
    info.FileName = init.fileName();
    info.Filter = QString::fromUtf16(ImageFilter);
    // AFormat counts from 0 and the filters from 1, so format 2 preselects filter 3, gif.
    info.FilterIndex = AFormat + 1;
    info.DefaultExt = ExportImage_DefaultExtOfFilterIndex(info.FilterIndex);
    info.OnTypeChange = OnExportToImageFileDialogTypeChange;
    FileName = GetDialogProvider().ShowSaveFileDialog_WithFilterIndex(info);
    if (FileName.isEmpty())
        return false;
    // A suffix typed by the user is kept even where it differs from the chosen filter; the
    // filter's extension is added just to a name that has none.
    if (QFileInfo(FileName).suffix().isEmpty())
        FileName += u'.' + ExportImage_DefaultExtOfFilterIndex(info.FilterIndex);
    bTransparentPNG = info.FilterIndex == TransparentPngFilterIndex;
    GetReferences().FileLocationInfo.Path_Image = FolderOfFile(FileName);
    return true;
}

void TFormNvx4Main::Operation_ExportAllPagesToImageFile2()
{
    TQkDialogProvider& user = GetDialogProvider();
    if (!user.ShowOperationHint(ofhtExportToImage_Before, QString()) || !CheckBeforeOutput())
        return;
    TrecNvx4FormInfo_SelectFormatAndRes params = GetApplicationOptions().General.DefaultParamsForExportImage;
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    params.ResInfo.PageSize = {paper.Width, paper.Height};
    if (!user.ShowFormSelectFormatAndResForExportImage(params))
        return;
    // fileName() strips the folder from the automatic name. The two strings are simply joined, so
    // the export folder has to end in a slash.
    const QString proposed = GetReferences().FileLocationInfo.GetExportPath_Image(FileNameOpened) +
                             QFileInfo(AutoGetFileName(QString())).fileName();
    QString fileName;
    bool bTransparent = false;
    if (!ShowExportToImageFileDialog(proposed, params.FileFormat, fileName, bTransparent))
        return;
    QStringList files;
    QString error;
    if (!PageExport_WriteAllPageImages(*GetSimpleBuffer(), fileName, params.ResInfo.GetDPI(), bTransparent, files, error))
        user.ShowMessage(QStringLiteral("导出图像文件失败！\r\n\r\n") + error, QString());
}

// Returns the chosen path, or an empty string on cancel, in which case AFolderToRemember keeps its
// old value. An empty AFolder starts the dialog in the user's document folder.
QString TFormNvx4Main::ShowExportSaveDialog(const QString& ATitle, const QString& AFolder, const QString& AFileName,
                                            const QString& AFilter, const QString& ADefaultExt,
                                            QString& AFolderToRemember)
{
    TrecNvx4FileDialogInfo info;
    info.Title = ATitle;
    info.InitialDir = AFolder.isEmpty() ? UserDocFolder() : AFolder;
    info.FileName = AFileName;
    info.Filter = AFilter;
    info.DefaultExt = ADefaultExt;
    info.Name = QStringLiteral("ExportFileDialog");
    QString chosen = GetDialogProvider().ShowSaveFileDialog(info);
    if (chosen.isEmpty())
        return chosen;
    // "song" with "pdf" becomes "song.pdf", but "song.v2" already has the suffix "v2" and stays as
    // it is.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += u'.' + ADefaultExt;
    AFolderToRemember = FolderOfFile(chosen);
    return chosen;
}

// Returns false on every path, also after a written file; failure is reported to the user by
// message only.
bool TFormNvx4Main::Operation_ExportToPdf()
{
    TQkDialogProvider& user = GetDialogProvider();
    if (!user.ShowOperationHint(ofhtExportToPdf_Before, QString()) || !CheckBeforeOutput())
        return false;
    TrecNvx4FileLocationInfo& folders = GetReferences().FileLocationInfo;
    const QString name = ShowExportSaveDialog(QStringLiteral("导出pdf文件"), folders.GetExportPath_Pdf(FileNameOpened),
                                              QFileInfo(AutoGetFileName(QStringLiteral(".pdf"))).fileName(),
                                              QStringLiteral("pdf文件(*.pdf)|*.pdf"), QStringLiteral("pdf"),
                                              folders.Path_Pdf);
    if (name.isEmpty())
        return false;
    QString error;
    if (!PageExport_WritePdfFile(*GetSimpleBuffer(), GetViewContext(), name, error))
        user.ShowMessage(QStringLiteral("导出pdf文件失败！\r\n\r\n") + error, QString());
    return false;
}

bool TFormNvx4Main::Operation_ExportToWordDoc()
{
    TQkDialogProvider& user = GetDialogProvider();
    if (!user.ShowOperationHint(ofhtExportToWord_Before, QString()) || !CheckBeforeOutput())
        return false;
    CheckBeforeWordExport();
    QString error;
    // Word must be running before the save dialog appears, because its version decides between
    // .docx and .doc as the proposed extension. When it cannot be opened, the command ends here.
    if (!TQkMyUtilsWord::OpenApplication(false, error)) {
        user.ShowMessage(WordFailedText(error), QString());
        return false;
    }
    bool bIsDocx = false;
    TQkMyUtilsWord::GetVersion(bIsDocx);
    const QString extension = bIsDocx ? QStringLiteral(".docx") : QStringLiteral(".doc");
    TrecNvx4FileLocationInfo& folders = GetReferences().FileLocationInfo;
    ShowExportSaveDialog(QStringLiteral("导出Word文档"), folders.GetExportPath_Word(FileNameOpened),
                         QFileInfo(AutoGetFileName(extension)).fileName(),
                         QStringLiteral("Word文件(*%1)|*%1").arg(extension), extension.mid(1), folders.Path_Word);
    return false;
}

// ===========================================================================
// MIDI
// ===========================================================================

bool TFormNvx4Main::Operation_ExportToMidi()
{
    // CheckBeforeOutput is not called here; of its questions only the one about modified text is
    // repeated, so rule violations and unjustified lines do not hold up a MIDI export.
    TQkDialogProvider& user = GetDialogProvider();
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model || !user.ShowOperationHint(ofhtExportToMidi_Before, QString()))
        return false;
    if (ABCSynRichEdit->GetModified() && !user.ShowOperationHint(ofhtCheckIfModifiedWhenExport, QString()))
        return false;
    QString proposed = QFileInfo(AutoGetFileName(QString())).fileName();
    // With several songs the name carries the song of the caret counted from 1: index 1 gives " -
    // 第2首.mid". For a single song the name goes in without an extension, and ShowExportSaveDialog
    // adds "mid" if it is still missing.
    if (model->SectionInfo_GetCount() > 1)
        proposed += QStringLiteral(" - 第%1首.mid").arg(model->GetSongOfCaret() + 1);
    TrecNvx4FileLocationInfo& folders = GetReferences().FileLocationInfo;
    const QString name = ShowExportSaveDialog(QStringLiteral("导出midi文件"), folders.GetExportPath_Midi(FileNameOpened),
                                              proposed, QStringLiteral("mid文件(*.mid)|*.mid"), QStringLiteral("mid"),
                                              folders.Path_Midi);
    if (name.isEmpty())
        return false;
    TrecNvx5MakeBufferOptions options = GetApplicationOptions().MakeBufferOptions;
    if (!user.ShowFormSetupMakeBufferOptionsBeforeExportMidi(options))
        return false;
    // The play buffer is the file's source: a song playing now is stopped first.
    StopPlaying();
    TNvx4Melody* melody = GlobalMelody();
    bool bWritten = false;
    {
        // The options go into the application's settings for as long as the play buffer is made
        // and written. The block ends before the message, so the stored ones are back by then.
        TMakeBufferOptionsScope forExport(options);
        // The order of the operands matters: the file is written from the buffer that
        // MakeBufferAndPlay has just built, and a missing melody driver or a failed build skips
        // the writing.
        bWritten = melody && model->MakeBufferAndPlay(options, true, 1.0f, false) &&
                   melody->GetMidiWrite().WriteMidiFile(name);
    }
    if (!bWritten)
        user.ShowMessage(QStringLiteral("导出midi文件失败！\r\n\r\n") + QDir::toNativeSeparators(name), QString());
    return false;
}

// ===========================================================================
// Clipboard and the example folder
// ===========================================================================

bool TFormNvx4Main::Operation_CopyCurrPageOrSelectionToWindowsClipboard(const TrecNvx4RectAtPage& ASelectingArea)
{
    TQkDialogProvider& user = GetDialogProvider();
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    // The selected area counts only if it is valid, lies on an existing page and touches at least
    // one symbol. Otherwise the whole page of the caret is copied, after a hint the user can
    // refuse.
    const bool bArea = ASelectingArea.IsValid() && ASelectingArea.PageIndex < model->GetPagesCount() &&
                       AreaHoldsSymbols(*model, ASelectingArea);
    if (!bArea && !user.ShowOperationHint(ofhtExportToClipboard_Before, QString()))
        return false;
    if (!IsJustifyHorzAll() && !user.ShowOperationHint(ofhtCheckJustifyHorzAllWhenExport, QString()))
        return false;
    // A negative caret page is raised to 0, the first page.
    const int32_t page = bArea ? ASelectingArea.PageIndex : std::max(model->GetPageIndexOfCaret(), 0);
    QImage image = PageExport_RenderPage(*model, page, ClipboardDpi, false);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (bArea) {
        const TGPRectF& r = ASelectingArea.Rect;
        // Area coordinates are millimetres and an inch has 25.4 of them: 300 / 25.4 is about 11.81
        // pixels per millimetre, so 20 mm become about 236 pixels. toAlignedRect rounds outwards,
        // so no edge is cut off.
        const float k = ClipboardDpi / 25.4f;
        image = image.copy(QRectF(r.X * k, r.Y * k, r.Width * k, r.Height * k).toAlignedRect());
        PageExport_WritePdfOfArea(*model, ASelectingArea, pdf);
    } else {
        PageExport_WritePdf(*model, TrecNvx4ViewContext(), TQkRange::Create(page, 1), FileNameOpened, pdf);
    }
    // Offers the same content as a picture and as PDF, so that the receiving program can take
    // whichever it understands. The clipboard takes ownership of the object in setMimeData, so it
    // must not be deleted here.
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("application/pdf"), pdf.data());
    QGuiApplication::clipboard()->setMimeData(data);
    return false;
}

bool TFormNvx4Main::RequestExportFolder()
{
    if (!GetDialogProvider().MyYesNoBox(QString::fromUtf16(ExportFolderQuestion), QStringLiteral("询问")))
        return false;
    return ShellOpenDocument(QDir(GetProgramFolder()).filePath(QStringLiteral("demo/export")));
}

// ===========================================================================
// Part extraction
// ===========================================================================

bool TFormNvx4Main::Operation_ExtractParts_Method2()
{
    TQkDialogProvider& user = GetDialogProvider();
    TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    if (GetEditMode() != emStandard) {
        user.ShowMessage(QString::fromUtf16(ExtractNeedsStandardMode), QString());
        return false;
    }
    if (!CheckIfOpenFileIsModified() || ABCSynRichEdit->GetModified()) {
        user.ShowMessage(QString::fromUtf16(ExtractNeedsSavedScore), QString());
        return false;
    }
    model = GetSimpleBuffer();
    // Without a selection all lines are worked on; a selection limits the extraction to its lines,
    // and the number of parts is counted in those.
    const TQkRange lines = model->Selection_Get().IsEmpty() ? TQkRange::Create(0, model->Line_GetCount())
                                                            : model->Selection_GetLineRange();
    TrecFormInfo_ExtractParts info;
    info.PartsCount = model->GetPartsCountFormLineRange(lines);
    if (!info.CheckPartsCount()) {
        user.ShowMessage(QString::fromUtf16(ExtractNeedsParts), QString());
        return false;
    }
    // Valid part indexes run from 0 to PartsCount - 1; anything else is treated like a cancelled
    // form, before the document is touched.
    if (!user.ShowFormExtractParts(info) || info.PartIndexToExtract < 0 || info.PartIndexToExtract >= info.PartsCount)
        return false;
    user.ShowMessage(QString::fromUtf16(ExtractStarting).arg(info.PartIndexToExtract + 1), QString());
    // From here the document no longer is the score: it is detached from the
    // score's file, so no save (Ctrl+S, the question at close) can write one
    // part over the full score; the score's name stays the save-as proposal.
    const QString scoreFileName = FileNameOpened;
    FileNameOpened.clear();
    RecentFiles_UncheckAll();
    UpdateFormCaption();
    const bool bDeleted = ExtractParts_DeleteOtherParts(info, lines);
    // Save-as is offered even when nothing was deleted; the method's result tells of the deletion,
    // not of the saving.
    ExtractParts_SaveAs(info.PartIndexToExtract, scoreFileName);
    return bDeleted;
}

// The caller must have detached the document from its file first. Returns true if at least one
// range was deleted; with no parts to delete it returns false and makes no edit.
bool TFormNvx4Main::ExtractParts_DeleteOtherParts(const TrecFormInfo_ExtractParts& AInfo, const TQkRange& ALines)
{
    TrecNvx4Selection start;
    start.SetToDocStart();
    // Moved to the start before the edits, so the selection does not sit in lines that are about
    // to go.
    FEditor->SetSelection(start);
    const std::vector<int32_t> parts = AInfo.GetPartsToDelete();
    if (parts.empty())
        return false;
    // The ranges are worked out before the first edit, so the two steps that follow must not
    // change the line numbering.
    const std::vector<TQkRange> ranges =
        GetSimpleBuffer()->ExtractParts_GetLineRangeArrayToDelete(ALines, parts, AInfo.bDeleteEmptyLine);
    TrecNvx4EditOptions options;
    // No step makes its own undo entry; UndoRedo_AddItem at the end adds one for all of them.
    options.bNoUndoStep = true;
    // A planner fills the list of text changes and RunEdit carries them out; true comes back only
    // when RunEdit reports them as applied.
    const auto step = [&](auto APlanner) {
        return FEditor->RunEdit(true, [&](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
                   return APlanner(AModel, APlan.Items);
               }, options) == erApplied;
    };
    // A score without such lines or braces is no reason to stop, so the results of this step and
    // the next are not looked at.
    step([&](TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
        return AModel.DeleteAllSolidLines_LineRange(ALines, AItems);
    });
    step([&](TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
        return AModel.DeleteAllBraces_LineRange(ALines, AItems);
    });
    bool bDeleted = false;
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        bDeleted = step([&](TNvx4SimpleBuffer& AModel, TNvx4ABCTextReplaceItems& AItems) {
            return AModel.DeleteLines_Range(*it, AItems);
        }) || bDeleted;
    FEditor->UndoRedo_AddItem();
    return bDeleted;
}

void TFormNvx4Main::ExtractParts_SaveAs(int32_t APartIndex, const QString& AScoreFileName)
{
    TQkDialogProvider& user = GetDialogProvider();
    // Refusing leaves the document without a file name, so the warning urges the user to save it
    // under a new one.
    if (!user.ShowOperationHint(ofhtAfterExtractPart, QString::number(APartIndex + 1))) {
        user.ShowMessage(QString::fromUtf16(ExtractSaveAsCancelled), QString());
        return;
    }
    const QFileInfo score(AScoreFileName);
    // Keeps the text before the first dot: "Song.v2.nvxabc" gives "Song", and part index 1 then
    // proposes "Song_第2声部.nvxabc" in the score's folder.
    const QString baseName = score.fileName().section(u'.', 0, 0);
    const QString proposed =
        QStringLiteral("%1%2_第%3声部.nvxabc").arg(FolderOfFile(AScoreFileName), baseName).arg(APartIndex + 1);
    bool bSaved = false;
    if (!Operation_SaveAs(proposed, bSaved))
        user.ShowMessage(QString::fromUtf16(ExtractSaveAsCancelled), QString());
}

bool TFormNvx4Main::ForXStudio_ExtractSingNameAndLyrics_WithDialog()
{
    TrecExtractSingNameAndLyricsForXStudio info;
    info.SetToDefault();
    info.LoadFromFile();
    if (!GetDialogProvider().ShowFormXStudioTools(info))
        return false;
    // A failed save is only reported; the method still returns true, since true means the dialog
    // was confirmed.
    if (!info.SaveToFile())
        GetDialogProvider().ShowMessage(QStringLiteral("无法保存唱名文字：\r\n\r\n") +
                                            QDir::toNativeSeparators(ProgramFolder_GetFileName(
                                                QLatin1String(SingNameFileName))),
                                        QString());
    return true;
}
