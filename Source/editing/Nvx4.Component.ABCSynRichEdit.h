#pragma once
// TQkABCSynRichEdit: the single owner of the document text. Every other view
// of the score is derived from this text: it is loaded from and saved to the
// document file here, edits reach it only as text replacement items, and
// each compile hands it to the notation scanner. In memory the text uses CR
// alone as line separator and every offset counts its UTF-16 units; on disk
// it is UTF-16 LE with a byte-order mark and CR LF.
//
// This part of the class holds the document side only; the text view that
// shows and colours the text, and the model built from it, come on top of it.
// GUI thread only; the auto-save works on copies of the text and its digest.

#include "MyUtils.Range.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.Common.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TQkABCSynRichEdit {
public:
    TQkABCSynRichEdit();
    virtual ~TQkABCSynRichEdit();
    TQkABCSynRichEdit(const TQkABCSynRichEdit&) = delete;
    TQkABCSynRichEdit& operator=(const TQkABCSynRichEdit&) = delete;

    // Reads AFileName. A missing file starts from FileName_Template (the
    // template itself with bSaveAs, else its content sections cleared; the
    // document counts as modified) or from the empty document. True only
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
    // The text of the last compile (what the model shows); empty before the first.
    QString GetABCText() const;
    int32_t GetTextLength() const { return static_cast<int32_t>(GetABCText().size()); }
    // 32 upper-case hex digits of the MD5 of GetABCText.
    QString GetMD5() const;
    // The scan of the last compile; nullptr before the first.
    const TNvx4ABCBuffer* GetABCBuffer() const { return ABCBuffer.get(); }
    // The first step of a compile: scans the current text into a new buffer.
    void CreateABCBufferFromRichEditText();

    // Applies one item; an invalid item changes nothing, not even the flag.
    void ReplaceText(const TrecNvx4ABCTextReplaceItem& ATextReplaceItem);
    // Applies a list whose ranges all refer to the unedited text, from the
    // highest start down (equal starts by NewText ascending), so two inserts
    // at one offset end up with the greater text first. Sets the modified
    // flag when any item was valid.
    void ReplaceText(const TNvx4ABCTextReplaceItems& ATextReplaceItems);

    bool GetModified() const { return MyModified; }
    // Sets the flag; the time of the change from off to on is kept, and
    // turning it off forgets that time.
    void MyUpdateModifiedStatus(bool NewValue);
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

protected:
    // Replaces the whole text (CR LF and LF become CR).
    void SetLinesText(const QString& AText);

    std::unique_ptr<TNvx4ABCBuffer> ABCBuffer;
    bool MyModified = false;
    // Tick count (ms) when the flag last turned on; 0 while not modified.
    uint32_t AtTime_LastModified = 0;

private:
    // Applies AChange to each line of a valid range; the text and the flag
    // change when any line did. False for a bad range.
    bool ChangeLines(const TQkRange& ALineIndexRange, const std::function<bool(QString&)>& AChange);

    QString FLinesText;
    QString FLastSaveError;
};
