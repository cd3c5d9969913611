#pragma once
// For the tests of the editor: an Editor on a document, with the globals a
// compile needs at their defaults and a scripted dialog provider that
// records what the user would have been shown; and the document read back
// as its voice text and its basic symbols.

#include "ModelTestSupport.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Editor.h"
#include "ScriptedDialogProvider.h"

#include <QString>
#include <QStringList>

// A score view that shows nothing and answers as an empty one would: one
// page, the caret nowhere, the score tab shown. Tests derive what they record.
class TTestEditorView : public INvx4EditorView {
public:
    bool IsTextTabShown() const override { return false; }
    int32_t GetPagesCount() const override { return 1; }
    void SetPagesCount(int32_t) override {}
    bool CalcViewLocationForCaretVisible(const TrecNvx4CaretPos_PtAndSize&, TGPPointF&) const override
    {
        return false;
    }
    void SetViewLocation(const TGPPointF&) override {}
    void Repaint() override {}
    void SetCaret(const TrecNvx4CaretPos_PtAndSize&, bool) override {}
    bool GetCaretShowing() const override { return false; }
    void PaperSizeChanged() override {}
};

// An editor on a new document of AText (the empty document by default).
struct TEditorScope {
    explicit TEditorScope(const QString& AText = TNvx4ABCBuffer::CreateEmptyDoc())
    {
        GetApplicationOptions().General.bAutoInsertBarline = false;
        Ed.CreateNewDoc_FromABCText(AText);
    }

    TCompileGlobalsScope Globals;
    TScriptedDialogProvider Dialogs;
    Editor Ed;

    TNvx4SimpleBuffer& Model() { return *Ed.GetSimpleBuffer(); }
    const QString& Text() const { return Ed.GetRichEdit().GetLinesText(); }
    // The lines of the voice section joined by blanks, blanks collapsed.
    QString Voice() const
    {
        const QStringList lines = Text().split(u'\r');
        QStringList voice;
        bool bInVoice = false;
        for (const QString& line : lines) {
            if (line.startsWith(u'.')) {
                bInVoice = line.trimmed() == QStringLiteral(".Voice");
                continue;
            }
            if (bInVoice)
                voice << line;
        }
        return voice.join(u' ').simplified();
    }
    // The text of each basic symbol, joined by blanks.
    QString BasicSymbols()
    {
        QStringList texts;
        for (int32_t i = 0; i < Model().Basic_GetCount(); ++i)
            texts << Model().GetABCTextFromBasicIndex(i, true).trimmed();
        return texts.join(u' ');
    }
    // An empty selection at (ABasicIndex, bRight).
    void PutCaret(int32_t ABasicIndex, bool bRight)
    {
        TrecNvx4Selection selection;
        selection.InitializeToEmpty(ABasicIndex, bRight);
        Ed.SetSelection(selection);
    }
};
