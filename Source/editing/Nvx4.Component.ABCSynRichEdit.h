#pragma once
// TQkABCSynRichEdit: the single owner of the document text. Every other view
// of the score is derived from this text: it is loaded from and saved to the
// document file here, edits reach it only as text replacement items, and
// each compile hands it to the notation scanner. In memory the text uses CR
// alone as line separator and every offset counts its UTF-16 units; on disk
// it is UTF-16 LE with a byte-order mark and CR LF.
//
// A compile scans the text into a new document buffer and builds a new
// model from it; the pair replaces the old one only once both are built, so
// a failed compile leaves the last good model in place (and the text with
// the edit, for the next compile). Every model the control builds shares
// one editing session (selection, highlight, clipboards, in-symbol editing):
// the editor's, or the control's own; nothing is copied from model to model.
//
// The text view that shows and colours the text is optional: the document
// side works without widgets. GUI thread only; the auto-save works on
// copies of the text and its digest.

#include "MyUtils.KeyCodes.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SyntaxColors.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSyntaxHighlighter;
class QWidget;

class TQkABCSynRichEdit;

enum TNvx4ABCSynRichEditEventType : uint8_t {
    asreetSyntaxHighlightFinished,
    asreetKeyDown,
    asreetSelectionChanged,
    asreetSimpleBufferRequestHMIDocOptions,
    asreetReserved
};

// What the control tells its owner: the kind, and for a key its Windows
// key code and modifiers, for a moved text caret its column and line.
struct TrecNvx4ABCSynRichEditEventInfo {
    TNvx4ABCSynRichEditEventType aType = asreetReserved;
    uint16_t KeyDown_Key = 0;
    TShiftState KeyDown_Shift = 0;
    QPoint SelectionChanged_CaretPos;
};

using TABCSynRichEditEventHandler = std::function<void(TQkABCSynRichEdit& Sender, const TrecNvx4ABCSynRichEditEventInfo& AInfo)>;

class TQkABCSynRichEdit {
public:
    // With a session of its own.
    explicit TQkABCSynRichEdit(TABCSynRichEditEventHandler AABCSynRichEditEventHandler = {});
    // Every model it builds names ASession, which must outlive the control.
    explicit TQkABCSynRichEdit(TrecNvx4EditSession& ASession,
                               TABCSynRichEditEventHandler AABCSynRichEditEventHandler = {});
    virtual ~TQkABCSynRichEdit();
    TQkABCSynRichEdit(const TQkABCSynRichEdit&) = delete;
    TQkABCSynRichEdit& operator=(const TQkABCSynRichEdit&) = delete;

    // Reads AFileName. A missing file starts from FileName_Template (the
    // template itself with bSaveAs, else its content sections cleared; the
    // document counts as modified) or from the empty document. true only
    // when the file was read and its first line is a document header (a
    // damaged header is repaired); a file that cannot be read leaves no
    // text. Does not compile.
    bool LoadFile(const QString& AFileName, const QString& FileName_Template, bool bSaveAs);
    // Writes the text to AFileName; the old file is replaced only once the
    // new one is complete. With bChangeModifed a successful save clears the
    // modified flag. GetLastSaveError tells why a save failed.
    bool SaveFile(const QString& AFileName, bool bChangeModifed);
    const QString& GetLastSaveError() const { return FLastSaveError; }

    // The text as it stands now (CR-only).
    const QString& GetLinesText() const { return FLinesText; }
    // Replaces the whole text (CR LF and LF become CR); the modified flag
    // is not touched.
    void SetLinesText(const QString& AText);
    // The text of the last compile (what the model shows); empty before the first.
    QString GetABCText() const;
    int32_t GetTextLength() const { return static_cast<int32_t>(GetABCText().size()); }
    // 32 upper-case hex digits of the MD5 of GetABCText.
    QString GetMD5() const;
    // The scan of the last good compile; nullptr before the first.
    const TNvx4ABCBuffer* GetABCBuffer() const { return ABCBuffer.get(); }
    // The model of the last good compile; nullptr before the first.
    const TNvx4SimpleBuffer* GetSimpleBuffer() const { return SimpleBuffer.get(); }
    TNvx4SimpleBuffer* GetSimpleBuffer() { return SimpleBuffer.get(); }
    // The editing session every model of the control names.
    TrecNvx4EditSession& GetEditSession() { return FSession; }
    const TrecNvx4EditSession& GetEditSession() const { return FSession; }

    // Compiles the current text into a new buffer and model. They replace
    // the old pair only when both were built; the new model names the
    // session as it stands (its internal status cleared first when there is
    // no old model). On failure the old pair and the session stay, the
    // reason is logged and kept in GetLastCompileError.
    // The modified flag is not changed. true when the new pair is in place.
    bool Compile();
    // Why the last compile failed; empty after a good one.
    const QString& GetLastCompileError() const { return FLastCompileError; }
    // Whether the text is shown coloured and read-only.
    bool GetCompiled() const { return FCompiled; }
    // Compiles, then colours the text view and makes it read-only (Value)
    // or shows it plain and writable; the view keeps its selection and
    // scroll position. Every rebuild of the model goes through here.
    void SetCompiled(bool Value);

    // ---- The text view ----
    // Creates the view inside AParent, which owns it: one line per CR of
    // the text, "Courier New" 14, no undo of its own. From then on the
    // control keeps the view's text, colours and read-only state in step,
    // and what the user types there becomes the text. A second call answers
    // the view that exists.
    QPlainTextEdit* CreateView(QWidget* AParent);
    // The view; nullptr without one (or once its parent freed it).
    QPlainTextEdit* GetView() const { return FView; }
    // The view's selection as start and length; invalid without a view.
    TQkRange GetSelection() const;
    // Selects a range of the view; an invalid range collapses the selection to its start.
    void SetSelection(const TQkRange& ARange);
    // Stop and restart the reports of the view's text and selection changes.
    void DisableChangeEvent() { ++FChangeEventsOff; }
    void EnableChangeEvent() { --FChangeEventsOff; }
    // Colours the text from the last compile, silver where no step colours
    // it, and reports asreetSyntaxHighlightFinished; nothing before the
    // first compile. A text that is no longer the compiled one (its compile
    // failed) stays uncoloured.
    void SyntaxHighlight_Full();
    // Shows the whole text uncoloured.
    void SyntaxHighlight_Reset();
    // The style of each UTF-16 unit as the view shows it; empty while uncoloured.
    const std::vector<TNvx4ABCTextStyle>& GetSyntaxStyles() const { return FSyntaxStyles; }

    // Applies one item; an invalid item changes nothing, not even the flag.
    void ReplaceText(const TrecNvx4ABCTextReplaceItem& ATextReplaceItem);
    // Applies a list whose ranges all refer to the unedited text, from the
    // highest start down (ABCTextReplaceItems_ApplyToText): at one offset a
    // replacement keeps the inserts made there, and two inserts end up with
    // the greater text first. Sets the modified flag when any item was valid.
    void ReplaceText(const TNvx4ABCTextReplaceItems& ATextReplaceItems);

    bool GetModified() const { return MyModified; }
    // Sets the flag; the time of the change from off to on is kept, and
    // turning it off forgets that time and takes the text as the one loaded
    // or saved.
    void MyUpdateModifiedStatus(bool NewValue);
    // Modified exactly when the text differs from the one last loaded or
    // saved (after an undo or redo).
    void MyUpdateModifiedStatus_FromText() { MyUpdateModifiedStatus(FLinesText != FUnmodifiedText); }
    // Modified more than 300 seconds ago and not saved since.
    bool TimeTooLong_SinceLastModified() const;
    void ResetLastModifiedTimer() { AtTime_LastModified = 0; }

    // 5 for "Tonlet v5", 6 for "Tonlet v6", else 4.
    static int32_t GetNvxFileVersion_FromText(const QString& sFirstLine);
    // 0 for an empty list, else the version of its first line.
    static int32_t GetNvxFileVersion_FromStrings(const QStringList& strList);
    // The version of the text's first line; 0 for an empty text.
    int32_t GetNvxFileVersion() const;
    bool IsNewNvxFileVersion() const { return GetNvxFileVersion() > 4; }

    int32_t GetLineCount() const;
    // The index lies in 0 .. line count - 1; a range must be non-empty and
    // both of its ends must pass.
    bool CheckLineIndex(int32_t ALineIndex) const;
    bool CheckLineIndex(const TQkRange& ALineIndexRange) const;
    // The line begins with "//"; for a range, every line does.
    bool LineIsStartWithDoubleSlash(int32_t ALineIndex) const;
    bool LineIsStartWithDoubleSlash(const TQkRange& ALineIndexRange) const;
    // Puts "//" before the line or each line of the range; false for a bad index.
    bool InsertDoubleSlashToLineStart(int32_t ALineIndex);
    bool InsertDoubleSlashToLineStart(const TQkRange& ALineIndexRange);
    // Takes "//" away from the line or each line of the range that begins
    // with it; false for a bad index.
    bool RemoveDoubleSlashAtLineStart(int32_t ALineIndex);
    bool RemoveDoubleSlashAtLineStart(const TQkRange& ALineIndexRange);
    // Deletes blank lines so that no more than two follow each other
    // anywhere, the end of the text included.
    void RemoveContinueBlankLines();

protected:
    // The two steps of a compile, each making a new object: the scan of the
    // current text, and the model of a scan. Either may throw.
    std::unique_ptr<TNvx4ABCBuffer> CreateABCBufferFromRichEditText();
    virtual std::unique_ptr<TNvx4SimpleBuffer> CreateSimpleBufferFromABCBuffer(TNvx4ABCBuffer& AABCBuffer);
    // Builds the buffer and model of the last text that compiled (after a
    // failed compile); none when that text is empty or fails now.
    void RebuildLastGoodModel(const QString& ALastGoodText);
    // Calls the owner's handler, when there is one.
    void RaiseEvent(const TrecNvx4ABCSynRichEditEventInfo& AInfo);

    // The session of a control without an editor, and the one the models
    // name; declared before the models, which name it, so it goes last.
    std::unique_ptr<TrecNvx4EditSession> FOwnSession;
    TrecNvx4EditSession& FSession;
    // The memory each compile's buffer and model carve their records and
    // symbols from, handed on from one compile to the next; declared before
    // them, so it outlives them.
    THeapSlabReserve FSlabReserve;
    // The pair of the last good compile; the model borrows the buffer, so
    // the model is declared after it and goes first.
    std::unique_ptr<TNvx4ABCBuffer> ABCBuffer;
    std::unique_ptr<TNvx4SimpleBuffer> SimpleBuffer;
    bool FCompiled = false;
    bool MyModified = false;
    // The text as last loaded or saved.
    QString FUnmodifiedText;
    // Tick count (ms) when the flag last turned on; 0 while not modified.
    uint32_t AtTime_LastModified = 0;

private:
    // Applies AChange to each line of a valid range; the text and the flag
    // change when any line did. false for a bad range.
    bool ChangeLines(const TQkRange& ALineIndexRange, const std::function<bool(QString&)>& AChange);

    // Takes the text the user changed in the view.
    void ViewTextChanged();
    void ViewSelectionChanged();

    QString FLinesText;
    QString FLastSaveError;
    QString FLastCompileError;
    TABCSynRichEditEventHandler FABCSynRichEditEvent;
    std::vector<TNvx4ABCTextStyle> FSyntaxStyles;
    QPointer<QPlainTextEdit> FView;
    QPointer<QSyntaxHighlighter> FHighlighter;
    std::vector<QMetaObject::Connection> FViewConnections;
    int32_t FChangeEventsOff = 0;
};
