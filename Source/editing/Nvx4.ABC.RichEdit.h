#pragma once
// Free routines on the text view of the document (a plain-text edit): its
// whole text and its selection in the document's terms, and the state a
// recompile must keep (selection and scroll positions). The view shows one
// line per CR of the document text, so a position in the view is the same
// UTF-16 offset in the CR-only text; no routine here knows the document.

#include "MyUtils.Range.h"

#include <QString>

#include <cstdint>

class QPlainTextEdit;

// What a recompile keeps of the view: the selection with its direction and
// both scroll positions.
struct TrecNvx4RichEditViewState {
    int32_t Anchor = 0;
    int32_t Position = 0;
    int32_t HorzScrollPos = 0;
    int32_t VertScrollPos = 0;
};

// The view's text with CR between its lines.
QString ABC_RichEdit_GetText(const QPlainTextEdit& AEdit);
// Shows a CR-only text (one line per CR), without change signals.
void ABC_RichEdit_SetText(QPlainTextEdit& AEdit, const QString& AText);
// The selection as start and length.
TQkRange ABC_RichEdit_GetSelection(const QPlainTextEdit& AEdit);
// Selects the range (clipped to the text); an invalid range collapses the
// selection to its start.
void ABC_RichEdit_SetSelection(QPlainTextEdit& AEdit, const TQkRange& ARange);
TrecNvx4RichEditViewState ABC_RichEdit_SaveViewState(const QPlainTextEdit& AEdit);
// The selection first, then the horizontal and the vertical position.
void ABC_RichEdit_RestoreViewState(QPlainTextEdit& AEdit, const TrecNvx4RichEditViewState& AState);
// Stops painting the view; the end paints it anew.
void ABC_RichEdit_BeginRedrawLock(QPlainTextEdit& AEdit);
void ABC_RichEdit_EndRedrawLock(QPlainTextEdit& AEdit);
