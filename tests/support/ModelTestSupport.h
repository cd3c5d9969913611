#pragma once
// For the tests of the score model: document texts made of section lines,
// a score compiled from a text the way a compile in the editor makes it
// (defaults of every global option, a music font, a measuring target),
// with every global put back afterwards, and box symbols of any kind to
// hang on a score's symbols.

#include "DrawingGlobalsScope.h"
#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

#include <QString>
#include <QStringList>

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

// Places a page title block setting AValue at basic symbol ABasicIndex, as
// the page layout records one that introduces a line there.
inline void PlacePageTitleBlock(TNvx4SimpleBuffer& AModel, int32_t ABasicIndex, const TrecNvx5MeterAndKeyAndTempo& AValue)
{
    TrecNvx5PageTitleBlockInfoItem_WithAttachPos item;
    item.PageBufferIndex = 0;
    item.AttachPos_BasicIndex = ABasicIndex;
    item.MeterAndKeyAndTempo = AValue;
    AModel.PageTitleBlockInfoArray_WithAttachPos.push_back(item);
}
