/*
 * Moves text, selection and scroll state between a plain-text edit and the CR-only form of the
 * document. A CR and the edit's block separator each take one UTF-16 unit, so offsets agree on
 * both sides. Positions coming in are clipped to the text before they reach a cursor. A caller
 * that swaps the text saves the view state first and restores it afterwards.
 */
#include "Nvx4.ABC.RichEdit.h"

#include "MyUtils.VCL.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The document counts a closing paragraph separator too: for "ab" characterCount() is 3 and the
// last caret position is 2.
int32_t LastPosition(const QPlainTextEdit& AEdit) { return std::max(AEdit.document()->characterCount() - 1, 0); }

int32_t ClipPosition(const QPlainTextEdit& AEdit, int32_t APos) { return std::clamp(APos, 0, LastPosition(AEdit)); }

} // namespace

QString ABC_RichEdit_GetText(const QPlainTextEdit& AEdit)
{
    // Block by block: the document's plain-text form would turn
    // non-breaking spaces into blanks.
    QString text;
    for (QTextBlock block = AEdit.document()->begin(); block.isValid(); block = block.next()) {
        if (block != AEdit.document()->begin())
            text += u'\r';
        text += block.text();
    }
    return text;
}

void ABC_RichEdit_SetText(QPlainTextEdit& AEdit, const QString& AText)
{
    QString text = AText;
    text.replace(u'\r', u'\n');
    TQkMyUtilsVCL::Memo_SetText(&AEdit, text);
}

TQkRange ABC_RichEdit_GetSelection(const QPlainTextEdit& AEdit)
{
    const QTextCursor cursor = AEdit.textCursor();
    return TQkRange::Create(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
}

void ABC_RichEdit_SetSelection(QPlainTextEdit& AEdit, const TQkRange& ARange)
{
    QTextCursor cursor = AEdit.textCursor();
    // Start and end are clipped separately, so a range that runs past the text still selects the
    // part inside it.
    const int32_t start = ClipPosition(AEdit, ARange.StartIndex);
    cursor.setPosition(start);
    if (ARange.IsValid())
        cursor.setPosition(ClipPosition(AEdit, ARange.StartIndex + ARange.Length), QTextCursor::KeepAnchor);
    AEdit.setTextCursor(cursor);
}

TrecNvx4RichEditViewState ABC_RichEdit_SaveViewState(const QPlainTextEdit& AEdit)
{
    // Anchor and position are kept rather than start and length, so a selection dragged from 8
    // back to 3 returns with its caret at 3.
    const QTextCursor cursor = AEdit.textCursor();
    return {cursor.anchor(), cursor.position(), AEdit.horizontalScrollBar()->value(),
            AEdit.verticalScrollBar()->value()};
}

void ABC_RichEdit_RestoreViewState(QPlainTextEdit& AEdit, const TrecNvx4RichEditViewState& AState)
{
    QTextCursor cursor = AEdit.textCursor();
    cursor.setPosition(ClipPosition(AEdit, AState.Anchor));
    cursor.setPosition(ClipPosition(AEdit, AState.Position), QTextCursor::KeepAnchor);
    AEdit.setTextCursor(cursor);
    // Setting the cursor may scroll the view to the caret, so the scroll bars come last.
    AEdit.horizontalScrollBar()->setValue(AState.HorzScrollPos);
    AEdit.verticalScrollBar()->setValue(AState.VertScrollPos);
}

void ABC_RichEdit_BeginRedrawLock(QPlainTextEdit& AEdit) { TQkMyUtilsVCL::LockControl(&AEdit, true); }

void ABC_RichEdit_EndRedrawLock(QPlainTextEdit& AEdit)
{
    TQkMyUtilsVCL::LockControl(&AEdit, false);
    AEdit.viewport()->update();
}
