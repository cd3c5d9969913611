/*
 * Keeps the document text, compiles it into a buffer and a model, and mirrors it in an optional
 * text view. FLinesText, with CR line ends, is the master copy: program edits go through
 * SetLinesText into the view, and typing comes back through ViewTextChanged. Compile builds the
 * buffer from that text and the model from the buffer; the syntax styles are then read from the
 * buffer and drawn by the highlighter. Whoever owns the control learns of keys, caret moves,
 * option requests and finished colouring through one event handler. While FChangeEventsOff is
 * above zero, changes in the view are not taken as the user's.
 */
#include "Nvx4.Component.ABCSynRichEdit.h"

#include "MyUtils.Clock.h"

#include "MyUtils.FineTimer.h"
#include "MyUtils.MD5.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.PureNoteStyle.h"

#include "Nvx4.ABC.RichEdit.h"

#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcCompile, "tonlet.compile")

namespace {

// The timer of a compile, which the document buffer and the model mark too.
constexpr int FineTimerIndex = 0;

// Puts the document options (and the note styles made from them) back as
// they were unless Keep is called: a compile that fails leaves the options
// of the model still in use.
class TDocOptionsRestorer {
public:
    // Takes a full copy of the options, so whatever a compile writes into the global ones can be
    // undone.
    TDocOptionsRestorer() : FSaved(GetDocOptions()) {}
    ~TDocOptionsRestorer()
    {
        if (FbKeep)
            return;
        GetDocOptions() = FSaved;
        // The note styles are derived from the options, so they are rebuilt after the options are
        // back, not before.
        RebuildPureNoteStyles();
    }
    TDocOptionsRestorer(const TDocOptionsRestorer&) = delete;
    TDocOptionsRestorer& operator=(const TDocOptionsRestorer&) = delete;
    void Keep() { FbKeep = true; }

private:
    TrecNvx4DocOptions FSaved;
    bool FbKeep = false;
};

const QString& DoubleSlash()
{
    static const QString text = QStringLiteral("//");
    return text;
}

// The text view: reports each key pressed, and pastes line breaks of any
// kind as one line break each, so that the view's lines stay the text's.
class TQkABCSynRichEditView final : public QPlainTextEdit {
public:
    explicit TQkABCSynRichEditView(QWidget* AParent) : QPlainTextEdit(AParent) {}

    std::function<void(const QKeyEvent&)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        // The handler runs before the edit acts on the key, so it sees the text and caret as they
        // were. It can't swallow the key, which goes on to the edit in any case.
        if (OnKeyDown)
            OnKeyDown(*AEvent);
        QPlainTextEdit::keyPressEvent(AEvent);
    }
    void insertFromMimeData(const QMimeData* ASource) override
    {
        if (!ASource || !ASource->hasText())
            return;
        QString text = ASource->text();
        // CR LF has to be replaced before the single CR; the other way round each pair would
        // become two line breaks. "a\r\nb\rc" becomes three lines.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        insertPlainText(text);
    }
};

// Draws each line of the view in the styles of its characters.
class TQkABCSyntaxHighlighter final : public QSyntaxHighlighter {
public:
    // Only a reference to the styles is kept: the vector must outlive the highlighter, and after a
    // change to it rehighlight() has to be called.
    TQkABCSyntaxHighlighter(QTextDocument* ADocument, const std::vector<TNvx4ABCTextStyle>& AStyles)
        : QSyntaxHighlighter(ADocument), FStyles(AStyles)
    {
    }

protected:
    void highlightBlock(const QString& AText) override
    {
        // The block's position in the document is also its index in the styles, since each line
        // break counts as one unit in both. Where the styles are shorter than the text, end is cut
        // back and the rest of the line stays unformatted.
        const size_t start = static_cast<size_t>(currentBlock().position());
        const size_t end = std::min(start + static_cast<size_t>(AText.size()), FStyles.size());
        size_t runStart = start;
        // Groups equal neighbours into one setFormat call. The loop goes one step beyond the last
        // character so that the final run is written too: a line at 10 with styles A A B B B gets
        // (0, 2) in A at k = 12 and (2, 3) in B at k = 15. The test k < end comes first, so
        // FStyles[end] is not read.
        for (size_t k = start; k <= end; ++k) {
            if (k < end && FStyles[k] == FStyles[runStart])
                continue;
            if (k > runStart && FStyles[runStart] != atsDefault)
                setFormat(static_cast<int>(runStart - start), static_cast<int>(k - runStart), Format(FStyles[runStart]));
            runStart = k;
        }
    }

private:
    static QTextCharFormat Format(TNvx4ABCTextStyle AStyle)
    {
        const TrecNvx4ABCTextStyleInfo& info = ABCTextStyle_GetInfo(AStyle);
        QTextCharFormat format;
        format.setForeground(info.Color);
        format.setFontWeight(info.bBold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(info.bItalic);
        return format;
    }

    const std::vector<TNvx4ABCTextStyle>& FStyles;
};

} // namespace

// Members are initialized in the order the class declares them, so FOwnSession has to be declared
// before FSession, which refers to the session it owns.
TQkABCSynRichEdit::TQkABCSynRichEdit(TABCSynRichEditEventHandler AABCSynRichEditEventHandler)
    : FOwnSession(std::make_unique<TrecNvx4EditSession>()), FSession(*FOwnSession),
      FABCSynRichEditEvent(std::move(AABCSynRichEditEventHandler))
{
}

// The session is borrowed here and has to outlive the control.
TQkABCSynRichEdit::TQkABCSynRichEdit(TrecNvx4EditSession& ASession,
                                     TABCSynRichEditEventHandler AABCSynRichEditEventHandler)
    : FSession(ASession), FABCSynRichEditEvent(std::move(AABCSynRichEditEventHandler))
{
}

TQkABCSynRichEdit::~TQkABCSynRichEdit()
{
    // A view that outlives the control no longer reaches it.
    for (const QMetaObject::Connection& connection : FViewConnections)
        QObject::disconnect(connection);
    // The highlighter reads FSyntaxStyles by reference, so it must be gone before the control's
    // members are.
    delete FHighlighter.data();
    // The key handler captures this and is no signal connection, so it is cleared separately.
    if (auto* view = dynamic_cast<TQkABCSynRichEditView*>(FView.data()))
        view->OnKeyDown = nullptr;
}

// Returns true only when AFileName was read as a score. A missing file gives false in each case,
// with a text made from the template, taken from it as it is (bSaveAs), or an empty document.
// Nothing is compiled here, so GetABCText still answers the last compile.
bool TQkABCSynRichEdit::LoadFile(const QString& AFileName, const QString& FileName_Template, bool bSaveAs)
{
    QString text;
    const TNvx4DocumentReadStatus status = ABCDocument_Load(AFileName, text);
    if (status != TNvx4DocumentReadStatus::Missing) {
        SetLinesText(text);  // empty when the file could not be read
        // The status comes after the text, because clearing it also records FLinesText as the
        // unmodified text.
        MyUpdateModifiedStatus(false);
        return status == TNvx4DocumentReadStatus::Score;
    }
    if (QFileInfo(FileName_Template).isFile()) {
        if (bSaveAs)
            ABCDocument_Load(FileName_Template, text);
        else
            text = ABCDocument_FileTextToText(TNvx4ABCBuffer::CreateEmptyDocFromTemplateFile(FileName_Template));
        SetLinesText(text);
        // A text taken from a template exists in no file under AFileName yet, so it counts as
        // modified.
        MyUpdateModifiedStatus(true);
    } else {
        SetLinesText(ABCDocument_FileTextToText(TNvx4ABCBuffer::CreateEmptyDoc()));
        MyUpdateModifiedStatus(false);
    }
    return false;
}

// Writes the current text, compiled or not. On failure the modified state stays and FLastSaveError
// keeps the reason; with bChangeModifed false a successful save leaves the state alone too.
bool TQkABCSynRichEdit::SaveFile(const QString& AFileName, bool bChangeModifed)
{
    FLastSaveError.clear();
    if (!ABCDocument_Save(AFileName, FLinesText, &FLastSaveError))
        return false;
    if (bChangeModifed)
        MyUpdateModifiedStatus(false);
    return true;
}

// The text of the last good compile, which differs from FLinesText once the user has typed. GetMD5
// is taken from this text as well, so it changes with a compile and not with an edit.
QString TQkABCSynRichEdit::GetABCText() const { return ABCBuffer ? ABCBuffer->GetABCText() : QString(); }

QString TQkABCSynRichEdit::GetMD5() const { return MD5_StringToHex(GetABCText()); }

std::unique_ptr<TNvx4ABCBuffer> TQkABCSynRichEdit::CreateABCBufferFromRichEditText()
{
    TQkFineTimer::Pause_Enter(FineTimerIndex, QStringLiteral("Enter-RichEdit.CreateABCBuffer"));
    auto buffer = std::make_unique<TNvx4ABCBuffer>(GetLinesText(), &FSlabReserve);
    TQkFineTimer::Pause_Exit(FineTimerIndex, QStringLiteral("Exit-RichEdit.CreateABCBuffer"));
    return buffer;
}

// The model keeps using AABCBuffer, so the buffer has to outlive it. When the model asks for the
// document options, the request is passed on as an event, and the handler can supply them during
// that call.
std::unique_ptr<TNvx4SimpleBuffer> TQkABCSynRichEdit::CreateSimpleBufferFromABCBuffer(TNvx4ABCBuffer& AABCBuffer)
{
    TQkFineTimer::Pause_Enter(FineTimerIndex, QStringLiteral("Enter-RichEdit.CreateSimpleBuffer"));
    auto model = std::make_unique<TNvx4SimpleBuffer>(
        AABCBuffer,
        [this](TNvx4SimpleBuffer&) {
            TrecNvx4ABCSynRichEditEventInfo info;
            info.aType = asreetSimpleBufferRequestHMIDocOptions;
            RaiseEvent(info);
        },
        &FSession);
    TQkFineTimer::Pause_Exit(FineTimerIndex, QStringLiteral("Exit-RichEdit.CreateSimpleBuffer"));
    return model;
}

// Either installs a new buffer and model together and returns true, or returns false with the
// reason in FLastCompileError and the previous text built again. Pointers into the old model or
// buffer are invalid after either result.
bool TQkABCSynRichEdit::Compile()
{
    TQkFineTimer::Pause_Enter(FineTimerIndex, QStringLiteral("Enter-RichEdit.Compile"));
    FLastCompileError.clear();
    // Lives until the function returns, so on failure the options are put back only after the last
    // good model has been rebuilt.
    TDocOptionsRestorer options;
    std::unique_ptr<TNvx4ABCBuffer> buffer;
    std::unique_ptr<TNvx4SimpleBuffer> model;
    // The first model of the control starts from an empty editing state.
    if (!SimpleBuffer)
        FSession.ClearAll();
    // A long score's buffer and model take tens of megabytes: the old ones
    // go before the new ones are built, so that two never live at once. Only
    // their text stays, so that a failed compile builds the last good model
    // again from it. (The old model goes before the buffer it borrows.)
    const QString lastGoodText = GetABCText();
    SimpleBuffer.reset();
    ABCBuffer.reset();
    try {
        buffer = CreateABCBufferFromRichEditText();
        model = CreateSimpleBufferFromABCBuffer(*buffer);
        // A build can fail in two ways, by an exception or by the model's own flag; both end in
        // the same error path.
        if (!model || model->GetBuildFailed())
            FLastCompileError = QStringLiteral("the score could not be laid out");
    } catch (const std::exception& e) {
        FLastCompileError = QString::fromUtf8(e.what());
    } catch (...) {
        FLastCompileError = QStringLiteral("unknown failure");
    }
    if (!FLastCompileError.isEmpty()) {
        qCWarning(lcCompile, "compile failed, the last good model stays: %s", qUtf8Printable(FLastCompileError));
        // The failed pair is freed before the rebuild, again so that two models never exist
        // together, and the model goes first because it borrows the buffer.
        model.reset();
        buffer.reset();
        RebuildLastGoodModel(lastGoodText);
        TQkFineTimer::Pause_Exit(FineTimerIndex, QStringLiteral("Exit-RichEdit.Compile"));
        return false;
    }
    options.Keep();
    // Moving the pointers leaves the objects where they are, so the model's link to its buffer
    // stays valid.
    SimpleBuffer = std::move(model);
    ABCBuffer = std::move(buffer);
    TQkFineTimer::Pause_Exit(FineTimerIndex, QStringLiteral("Exit-RichEdit.Compile"));
    return true;
}

// Ends with both the buffer and the model or with neither. FLastCompileError is not touched, so it
// still tells why the new text failed.
void TQkABCSynRichEdit::RebuildLastGoodModel(const QString& ALastGoodText)
{
    // No text means that there was no good compile to return to.
    if (ALastGoodText.isEmpty())
        return;
    // The last good text built once; should it fail now, there is no model.
    try {
        ABCBuffer = std::make_unique<TNvx4ABCBuffer>(ALastGoodText, &FSlabReserve);
        SimpleBuffer = TQkABCSynRichEdit::CreateSimpleBufferFromABCBuffer(*ABCBuffer);
        if (SimpleBuffer && SimpleBuffer->GetBuildFailed())
            SimpleBuffer.reset();
    } catch (...) {
        SimpleBuffer.reset();
    }
    if (!SimpleBuffer)
        ABCBuffer.reset();
}

// Compiles for either Value; Value decides whether the view becomes read-only and coloured or
// editable and plain. The view is locked outermost and change events are off inside, so the user
// sees one repaint and the colouring is not taken for an edit.
void TQkABCSynRichEdit::SetCompiled(bool Value)
{
    TQkFineTimer::Pause_Enter(FineTimerIndex, QStringLiteral("Enter-RichEdit.SetCompiled"));
    TrecNvx4RichEditViewState viewState;
    if (FView) {
        ABC_RichEdit_BeginRedrawLock(*FView);
        viewState = ABC_RichEdit_SaveViewState(*FView);
    }
    DisableChangeEvent();
    Compile();
    TQkFineTimer::Pause(FineTimerIndex, QStringLiteral("SyntaxHighlight"));
    FCompiled = Value;
    if (Value)
        SyntaxHighlight_Full();
    else
        SyntaxHighlight_Reset();
    // FView is tested again because event handlers run during the compile and the colouring, and
    // one of them could have destroyed the view.
    if (FView) {
        FView->setReadOnly(Value);
        // Done while change events are still off, so putting the cursor back raises no selection
        // event.
        ABC_RichEdit_RestoreViewState(*FView, viewState);
    }
    EnableChangeEvent();
    if (FView)
        ABC_RichEdit_EndRedrawLock(*FView);
    TQkFineTimer::Pause_Exit(FineTimerIndex, QStringLiteral("Exit-RichEdit.SetCompiled"));
}

// A control has one view at most: a second call returns the existing one and ignores AParent.
QPlainTextEdit* TQkABCSynRichEdit::CreateView(QWidget* AParent)
{
    if (FView)
        return FView;
    auto* view = new TQkABCSynRichEditView(AParent);
    view->setObjectName(QStringLiteral("ABCSynRichEdit"));
    view->setUndoRedoEnabled(false);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setTabChangesFocus(false);
    view->setFont(QFont(QStringLiteral("Courier New"), 14));
    // A view created after SetCompiled(true) starts read-only like one that was there before.
    view->setReadOnly(FCompiled);
    FView = view;
    DisableChangeEvent();
    ABC_RichEdit_SetText(*view, FLinesText);
    EnableChangeEvent();
    FHighlighter = new TQkABCSyntaxHighlighter(view->document(), FSyntaxStyles);
    view->OnKeyDown = [this](const QKeyEvent& AEvent) {
        TrecNvx4ABCSynRichEditEventInfo info;
        info.aType = asreetKeyDown;
        info.KeyDown_Key = VirtualKeyFromKeyEvent(&AEvent).Key;
        info.KeyDown_Shift = ShiftStateFromQtModifiers(AEvent.modifiers());
        RaiseEvent(info);
    };
    // These connections have no receiver object, so Qt would not end them with the control. They
    // are stored for the destructor to disconnect.
    FViewConnections.push_back(
        QObject::connect(view->document(), &QTextDocument::contentsChange, [this](int, int, int) { ViewTextChanged(); }));
    FViewConnections.push_back(
        QObject::connect(view, &QPlainTextEdit::cursorPositionChanged, [this] { ViewSelectionChanged(); }));
    if (FCompiled)
        SyntaxHighlight_Full();
    return view;
}

TQkRange TQkABCSynRichEdit::GetSelection() const
{
    return FView ? ABC_RichEdit_GetSelection(*FView) : TQkRange::Invalid();
}

void TQkABCSynRichEdit::SetSelection(const TQkRange& ARange)
{
    if (FView)
        ABC_RichEdit_SetSelection(*FView, ARange);
}

void TQkABCSynRichEdit::SyntaxHighlight_Full()
{
    if (!ABCBuffer)
        return;
    // The ranges in the buffer are offsets in the compiled text. After a failed compile the buffer
    // holds the last good text while the view shows the new one, and the colours would land on the
    // wrong characters, so none are used.
    if (ABCBuffer->GetABCText() == FLinesText)
        FSyntaxStyles = ABC_GetSyntaxStyles(*ABCBuffer, true);
    else
        FSyntaxStyles.clear();
    if (FHighlighter)
        FHighlighter->rehighlight();
    TrecNvx4ABCSynRichEditEventInfo info;
    info.aType = asreetSyntaxHighlightFinished;
    RaiseEvent(info);
}

void TQkABCSynRichEdit::SyntaxHighlight_Reset()
{
    // With no styles the highlighter sets no format, and the rehighlight takes the old colours
    // away.
    FSyntaxStyles.clear();
    if (FHighlighter)
        FHighlighter->rehighlight();
}

void TQkABCSynRichEdit::ViewTextChanged()
{
    if (FChangeEventsOff > 0 || !FView)
        return;
    // Colouring marks the text as changed too; only a real change counts.
    QString text = ABC_RichEdit_GetText(*FView);
    // FLinesText is compared in its CR form, which is also what ABC_RichEdit_GetText returns.
    if (text == FLinesText)
        return;
    FLinesText = std::move(text);
    MyUpdateModifiedStatus(true);
}

void TQkABCSynRichEdit::ViewSelectionChanged()
{
    if (FChangeEventsOff > 0 || !FView)
        return;
    const QTextCursor cursor = FView->textCursor();
    TrecNvx4ABCSynRichEditEventInfo info;
    info.aType = asreetSelectionChanged;
    // Column in x and line in y, both counted from 0: in "ab\rcd" a caret before the d gives (1,
    // 1).
    info.SelectionChanged_CaretPos = QPoint(cursor.positionInBlock(), cursor.blockNumber());
    RaiseEvent(info);
}

void TQkABCSynRichEdit::RaiseEvent(const TrecNvx4ABCSynRichEditEventInfo& AInfo)
{
    if (FABCSynRichEditEvent)
        FABCSynRichEditEvent(*this, AInfo);
}

void TQkABCSynRichEdit::ReplaceText(const TrecNvx4ABCTextReplaceItem& ATextReplaceItem)
{
    ReplaceText(TNvx4ABCTextReplaceItems{ATextReplaceItem});
}

void TQkABCSynRichEdit::ReplaceText(const TNvx4ABCTextReplaceItems& ATextReplaceItems)
{
    // Also true for an empty list, so a call with nothing to replace leaves the modified state
    // alone.
    if (std::all_of(ATextReplaceItems.begin(), ATextReplaceItems.end(), [](const auto& item) { return item.IsInvalid(); }))
        return;
    SetLinesText(ABCTextReplaceItems_ApplyToText(FLinesText, ATextReplaceItems));
    MyUpdateModifiedStatus(true);
}

// The time is stamped only on the step from unmodified to modified, so it tells the age of the
// oldest unsaved change, not of the latest. Zero stands for no time.
void TQkABCSynRichEdit::MyUpdateModifiedStatus(bool NewValue)
{
    // The program's clock (the system's unless a test installed its own).
    if (NewValue && !MyModified)
        AtTime_LastModified = static_cast<uint32_t>(Clock().NowMs());
    MyModified = NewValue;
    if (!NewValue) {
        AtTime_LastModified = 0;
        FUnmodifiedText = FLinesText;
    }
}

bool TQkABCSynRichEdit::TimeTooLong_SinceLastModified() const
{
    if (AtTime_LastModified == 0)
        return false;
    // Both times are cut to 32 bits, and the unsigned difference stays right when the counter
    // wraps: a stamp of 4294967000 and a clock at 704 give 1000 ms.
    const uint32_t elapsed = static_cast<uint32_t>(Clock().NowMs()) - AtTime_LastModified;
    // Whole seconds are compared, so 300999 ms is still within the limit and 301000 ms is over it.
    return elapsed / 1000 > 300;
}

int32_t TQkABCSynRichEdit::GetNvxFileVersion_FromText(const QString& sFirstLine)
{
    // The leading :: picks the free function; without it the method would call itself.
    return ::GetNvxFileVersion_FromText(sFirstLine);
}

int32_t TQkABCSynRichEdit::GetNvxFileVersion_FromStrings(const QStringList& strList)
{
    return strList.isEmpty() ? 0 : ::GetNvxFileVersion_FromText(strList.first());
}

int32_t TQkABCSynRichEdit::GetNvxFileVersion() const { return ::GetNvxFileVersion(FLinesText); }

int32_t TQkABCSynRichEdit::GetLineCount() const
{
    // A CR at the end opens one more line, so "a\r" has two lines, while an empty text has none.
    return FLinesText.isEmpty() ? 0 : static_cast<int32_t>(FLinesText.count(u'\r')) + 1;
}

bool TQkABCSynRichEdit::CheckLineIndex(int32_t ALineIndex) const
{
    return ALineIndex >= 0 && ALineIndex < GetLineCount();
}

bool TQkABCSynRichEdit::CheckLineIndex(const TQkRange& ALineIndexRange) const
{
    // An empty range is refused. The end index is the last line included, so checking both ends
    // covers the lines between.
    return ALineIndexRange.Length > 0 && CheckLineIndex(ALineIndexRange.StartIndex) &&
           CheckLineIndex(ALineIndexRange.GetEndIndex());
}

bool TQkABCSynRichEdit::LineIsStartWithDoubleSlash(int32_t ALineIndex) const
{
    return LineIsStartWithDoubleSlash(TQkRange::Create(ALineIndex, 1));
}

bool TQkABCSynRichEdit::LineIsStartWithDoubleSlash(const TQkRange& ALineIndexRange) const
{
    if (!CheckLineIndex(ALineIndexRange))
        return false;
    // The range check above makes the indexing valid: for a text that is not empty, split gives
    // exactly GetLineCount() entries.
    const QStringList lines = FLinesText.split(u'\r');
    for (int32_t i = ALineIndexRange.StartIndex; i <= ALineIndexRange.GetEndIndex(); ++i)
        if (!lines[i].startsWith(DoubleSlash()))
            return false;
    return true;
}

bool TQkABCSynRichEdit::InsertDoubleSlashToLineStart(int32_t ALineIndex)
{
    return InsertDoubleSlashToLineStart(TQkRange::Create(ALineIndex, 1));
}

// A further "//" is added even where a line has one, so "//a" becomes "////a" and one removal
// restores it.
bool TQkABCSynRichEdit::InsertDoubleSlashToLineStart(const TQkRange& ALineIndexRange)
{
    return ChangeLines(ALineIndexRange, [](QString& ALine) {
        ALine.prepend(DoubleSlash());
        return true;
    });
}

bool TQkABCSynRichEdit::RemoveDoubleSlashAtLineStart(int32_t ALineIndex)
{
    return RemoveDoubleSlashAtLineStart(TQkRange::Create(ALineIndex, 1));
}

bool TQkABCSynRichEdit::RemoveDoubleSlashAtLineStart(const TQkRange& ALineIndexRange)
{
    return ChangeLines(ALineIndexRange, [](QString& ALine) {
        if (!ALine.startsWith(DoubleSlash()))
            return false;
        ALine.remove(0, DoubleSlash().size());
        return true;
    });
}

void TQkABCSynRichEdit::RemoveContinueBlankLines()
{
    QStringList lines = FLinesText.split(u'\r');
    int32_t blankRun = 0;
    bool bChanged = false;
    // Runs from the last line up, so removing a line does not shift those still to visit. In a run
    // of three blank lines the upper one is the third counted and goes; at most two stay.
    for (int32_t i = static_cast<int32_t>(lines.size()) - 1; i >= 0; --i) {
        if (!ABC_TrimBlanks(lines[i]).isEmpty()) {
            blankRun = 0;
        } else if (++blankRun > 2) {
            lines.removeAt(i);
            bChanged = true;
        }
    }
    if (bChanged) {
        SetLinesText(lines.join(u'\r'));
        MyUpdateModifiedStatus(true);
    }
}

// The result tells whether the range was valid, not whether a line changed. The text is written
// back and marked modified only when AChange reported a change for some line.
bool TQkABCSynRichEdit::ChangeLines(const TQkRange& ALineIndexRange, const std::function<bool(QString&)>& AChange)
{
    if (!CheckLineIndex(ALineIndexRange))
        return false;
    QStringList lines = FLinesText.split(u'\r');
    bool bChanged = false;
    // AChange stands left of the || so that it runs for each line; the other way round the loop
    // would stop changing lines after the first success.
    for (int32_t i = ALineIndexRange.StartIndex; i <= ALineIndexRange.GetEndIndex(); ++i)
        bChanged = AChange(lines[i]) || bChanged;
    if (bChanged) {
        SetLinesText(lines.join(u'\r'));
        MyUpdateModifiedStatus(true);
    }
    return true;
}

// Replaces the text in the control and the view but leaves the modified state to the caller.
void TQkABCSynRichEdit::SetLinesText(const QString& AText)
{
    FLinesText = AText;
    // CR LF goes first, or "a\r\nb" would end up with an empty line between a and b.
    FLinesText.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    FLinesText.replace(u'\n', u'\r');
    if (!FView)
        return;
    // The view keeps its selection and scroll position as far as the new text allows.
    const TrecNvx4RichEditViewState viewState = ABC_RichEdit_SaveViewState(*FView);
    // Keeps ViewTextChanged and ViewSelectionChanged from answering a change the program makes
    // itself. The switch is a counter, so this also works inside SetCompiled or another caller
    // that has turned events off.
    DisableChangeEvent();
    ABC_RichEdit_SetText(*FView, FLinesText);
    ABC_RichEdit_RestoreViewState(*FView, viewState);
    EnableChangeEvent();
}
