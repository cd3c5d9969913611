#pragma once
// For the tests of the score model: document texts made of section lines,
// a score compiled from a text the way a compile in the editor makes it
// (defaults of every global option, a music font, a measuring target),
// with every global put back afterwards, and box symbols of any kind to
// hang on a score's symbols.

#include "DrawingGlobalsScope.h"
#include "ModelTestAccess.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Symbol.AttachText.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

// The header line and then ALines, joined with the CR separator.
inline QString ScoreDoc(std::initializer_list<const char*> ALines)
{
    QStringList lines{NvxABCFileHeaderLine()};
    for (const char* line : ALines)
        lines.append(QString::fromUtf8(line));
    return lines.join(u'\r');
}

// A document whose voice section holds AVoice.
inline QString VoiceDoc(const char* AVoice) { return ScoreDoc({".Voice", AVoice}); }

// A document of the voice AVoice and the lyrics lines AWords.
inline QString WordsDoc(const char* AVoice, std::initializer_list<const char*> AWords)
{
    QStringList lines{NvxABCFileHeaderLine(), QStringLiteral(".Voice"), QString::fromUtf8(AVoice),
                      QStringLiteral(".Words")};
    for (const char* line : AWords)
        lines.append(QString::fromUtf8(line));
    return lines.join(u'\r');
}

// The lines of the lyrics section of a document text (after ".Words").
inline QString WordsOf(const QString& AText)
{
    const qsizetype at = AText.indexOf(QStringLiteral(".Words\r"));
    return at < 0 ? QString() : AText.mid(at + 7);
}

// Each syllable of a model with the text of the note it stands on, in
// attach order ("一2 二3").
inline QString PlacedSyllables(const TNvx4SimpleBuffer& AModel)
{
    QStringList placed;
    for (int32_t k = 0; k < AModel.Attach_GetCount(); ++k)
        if (AModel.Attach_IsLyric(k))
            placed << AModel.Lyric_GetPureLyricData(k).Text +
                          AModel.GetABCTextFromBasicIndex(AModel.Attach_GetBasicIndex(k), true).trimmed();
    return placed.join(u' ');
}

// A request event that changes the document options the text set.
inline TNvx4SimpleBuffer::TRequestDocOptionsEvent ChangeDocOptions(std::function<void(TrecNvx4DocOptions&)> AChange)
{
    return [AChange = std::move(AChange)](TNvx4SimpleBuffer&) { AChange(GetDocOptions()); };
}

// The document buffer of a text and its model.
struct TCompiledScore {
    explicit TCompiledScore(const QString& AText, TNvx4SimpleBuffer::TRequestDocOptionsEvent AEvent = {})
        : Target(TGPGraphics::CreateForMeasuring(), true), Buffer(AText), Model(Buffer, std::move(AEvent))
    {
    }

    TDrawingGlobalsScope Globals;
    TNvx4DestGraphicsScope Target;
    TNvx4ABCBuffer Buffer;
    TNvx4SimpleBuffer Model;
};

// A symbol of any kind that draws and measures one rectangle: a stand-in
// for the kinds a test needs in the attach buffer.
struct TrecTestBox {
    TGPRectF Box;
};

template <TNvx4SymbolType AType>
class TTestBoxSymbol : public TNvx4SymbolOf<TrecTestBox, AType> {
public:
    explicit TTestBoxSymbol(const TGPRectF& ABox)
    {
        this->SymbolRec.Box = ABox;
        this->Create(nullptr);
        this->Update(true);
    }

protected:
    void CalcBounds(TGPRectF& ABounds) override { ABounds = this->SymbolRec.Box; }
    void CreateElements() override
    {
        IGPGraphicsPath path = TGPGraphicsPath::Create();
        path->AddRectangle(this->SymbolRec.Box);
        this->AddElement_FillPath(path);
    }
};

// An attach entry of a box symbol of kind AType hung on ASource (and ASource2).
template <TNvx4SymbolType AType>
TrecNvx4AttachBufferItem BoxEntry(int32_t ASource, int32_t ASource2, const TGPRectF& ABox, const TGPPointF& AOffset)
{
    TrecNvx4AttachBufferItem item;
    item.Symbol = std::make_unique<TTestBoxSymbol<AType>>(ABox);
    item.SourceIndex = ASource;
    item.SourceIndex2 = ASource2;
    item.AttachOffset = AOffset;
    return item;
}

// An attach entry of an attached text of AText_ABC hung on ASource that
// claims the sides AOcupy. (The box symbols must not stand in for a kind
// whose own class the model asks for its fields.)
inline TrecNvx4AttachBufferItem AttachTextEntry(int32_t ASource, const char* AText_ABC, const TGPPointF& AOffset,
                                                TNvx4AttachmentsOcupyTypes AOcupy = {})
{
    TrecNvx4SymbolAttachText rec;
    rec.SetToDefault();
    rec.SetABCText(QString::fromUtf8(AText_ABC));
    rec.Ocupy = AOcupy;
    TrecNvx4AttachBufferItem item;
    item.Symbol = std::make_unique<TNvx4SymbolAttachText>(&rec);
    item.Symbol->Update(true);
    item.SourceIndex = ASource;
    item.SourceIndex2 = -1;
    item.AttachOffset = AOffset;
    return item;
}

// Places a page title block setting AValue at basic symbol ABasicIndex, as
// the page layout records one that introduces a line there.
inline void PlacePageTitleBlock(TNvx4SimpleBuffer& AModel, int32_t ABasicIndex, const TrecNvx5MeterAndKeyAndTempo& AValue)
{
    TrecNvx5PageTitleBlockInfoItem_WithAttachPos item;
    item.PageBufferIndex = 0;
    item.AttachPos_BasicIndex = ABasicIndex;
    item.MeterAndKeyAndTempo = AValue;
    TNvx4SimpleBufferTestAccess::Layout(AModel).PageTitleBlockInfoArray_WithAttachPos.push_back(item);
}

// The lines a layout would make of a voice: one ending at each return and one for the rest.
inline void SetLinesAtReturns(TNvx4SimpleBuffer& AModel)
{
    int32_t start = 0;
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i) {
        if (!AModel.Basic_IsReturn(i) && i < AModel.Basic_GetLast())
            continue;
        TrecNvx4LineInfoItem line;
        line.BasicIndexRange = TQkRange::Create2(start, i);
        line.bWithReturn = AModel.Basic_IsReturn(i);
        line.MeasureIndexRange = AModel.GetMeasureRangeFromBasicIndexRange(line.BasicIndexRange);
        TNvx4SimpleBufferTestAccess::Layout(AModel).LineInfoArray.push_back(line);
        start = i + 1;
    }
}

// The globals a compile reads, at their defaults, and a measuring target,
// for the time of a test that compiles documents itself.
struct TCompileGlobalsScope {
    TDrawingGlobalsScope Globals;
    TNvx4DestGraphicsScope Target{TGPGraphics::CreateForMeasuring(), true};
};

// Lays the voice out the way the caret and the highlight read a layout: a
// line ends at each return (the rest forms a last line), all lines on page
// 0, each symbol 10 mm right of the one before it on its line, lines 20 mm
// apart. So the tests of the editing state do not hang on the spacing and
// the line breaking.
inline void LayOutAtReturns(TNvx4SimpleBuffer& AModel)
{
    TNvx4SimpleBufferTestAccess::Layout(AModel).LineInfoArray.clear();
    int32_t start = 0;
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i) {
        if (!AModel.Basic_IsReturn(i) && i < AModel.Basic_GetLast())
            continue;
        const int32_t line = AModel.Line_GetCount();
        TrecNvx4LineInfoItem item;
        item.BasicIndexRange = TQkRange::Create2(start, i);
        item.bWithReturn = AModel.Basic_IsReturn(i);
        item.MeasureIndexRange = AModel.GetMeasureRangeFromBasicIndexRange(item.BasicIndexRange);
        TNvx4SimpleBufferTestAccess::Layout(AModel).LineInfoArray.push_back(item);
        for (int32_t k = start; k <= i; ++k) {
            TNvx4Symbol* symbol = TNvx4SimpleBufferTestAccess::Basic_GetWritableSymbol(AModel, k);
            symbol->SetPos(TGPPointF(20.0f + 10.0f * (k - start), 40.0f + 20.0f * line));
        }
        start = i + 1;
    }
    TNvx4SimpleBufferTestAccess::Layout(AModel).PageRangeArray.assign(1, TQkRange::Create(0, AModel.Line_GetCount()));
}

// The length of an attachments line's solid or general line; -1 for any other text.
inline float LineTextLength(const TrecNvx4SectionItem_Attachments& AItem)
{
    bool bVert = false;
    float length = 0;
    TNvx4GeneralLineType type;
    QString text;
    TNvx4FangZiTextPos textPos;
    bool bDashed = false;
    return AItem.Text.IsSolidLine(bVert, length) ||
                   AItem.Text.IsGeneralLine(type, bVert, length, text, textPos, bDashed)
               ? length
               : -1.0f;
}
