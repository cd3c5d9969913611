// Pages: the layout driver, the title block at the top of page 0, the page
// symbols of the page section and the page buffer.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"

namespace {

// The memo or title-block symbol of a page item and its page position; null
// for other kinds (and, until the page kinds exist, for every item).
PNvx4Symbol PageItem_CreateSymbol(const TrecNvx4SectiontItemWithParseInfo_Page& AItem, TrecNvx4PagePos& APagePos)
{
    APagePos.SetToInvalid();
    return nullptr;
}

} // namespace

// ===========================================================================
// The layout
// ===========================================================================

// Needs: every symbol of the three section steps. Writes: the bounds,
// spacing, lines, arcs, voltas, pages and positions of every symbol; the
// steps of horizontal spacing, line breaking, paragraphs and pages join
// here in their order.
void TNvx4SimpleBuffer::LocateAllSymbols() { GetAllSymbolBoundsInfo(); }

// ===========================================================================
// Title block
// ===========================================================================

// Needs: the document options. Writes: the title block's paths and bounds,
// bWithTitleBlock and FirstLineTop_Min. The title texts are laid out in the
// title-block rectangle once the title section is read into a layout.
void TNvx4SimpleBuffer::CreateTitleBlock()
{
    TitleItemsBoundsArray.clear();
    TitleBlockPathes.clear();
    TitleBlockBounds = TGPRectF();
    bWithTitleBlock = !TitleBlockBounds.IsEmptyArea();

    const TrecNvx4DocOptions& options = GetDocOptions();
    const float top = options.Param_Paper.MarginTop;
    const float gap = options.Param_VertSpacing.GapCoef_TitleBlock_Score * GetNormalDigitSize().Height;
    float height = options.TitleBlock_HeightForLayout;
    float below = gap;
    if (height == 0) {
        height = bWithTitleBlock ? TitleBlockBounds.GetBottom() - top : 0;
        below = bWithTitleBlock ? gap : 0;
    }
    FirstLineTop_Min = top + height + below;
}

// Needs: the page section. Writes: the page buffer, each symbol at its page
// position with its buffer index and text origin.
void TNvx4SimpleBuffer::PageBuffer_CreateAll()
{
    const auto& items = FABCBuffer->Section_Page.Buffer;
    for (int32_t k = 0; k < static_cast<int32_t>(items.size()); ++k) {
        TrecNvx4PagePos pagePos;
        PNvx4Symbol symbol = PageItem_CreateSymbol(items[k], pagePos);
        if (!symbol)
            continue;
        symbol->Update(true);
        symbol->SetPos(pagePos.PosAtPage);
        TNvx4Symbol& added = *symbol;
        const int32_t index = PageBuffer_AddItem(std::move(symbol));
        added.CalcInfo.SymbolBufferIndex.InitializeToPage(index);
        added.CalcInfo.SymbolABCTextInfo.InitializeForPage(k);
    }
}

// Needs: the pages laid out. Writes: the page title blocks that introduce a
// line, with the meter, key and tempo they set.
void TNvx4SimpleBuffer::Update_PageTitleBlockInfoArray_WithAttachPos() { PageTitleBlockInfoArray_WithAttachPos.clear(); }

// ===========================================================================
// Page buffer
// ===========================================================================

int32_t TNvx4SimpleBuffer::PageBuffer_AddItem(PNvx4Symbol AItem)
{
    PageBuffer.push_back(std::move(AItem));
    return PageBuffer_GetLast();
}

void TNvx4SimpleBuffer::PageBuffer_Clear() { PageBuffer.clear(); }

bool TNvx4SimpleBuffer::PageBuffer_CheckIndex(int32_t AIndex) const
{
    return AIndex >= 0 && AIndex < PageBuffer_GetCount();
}

const TNvx4Symbol* TNvx4SimpleBuffer::PageBuffer_GetSymbol(int32_t AIndex) const
{
    return PageBuffer_CheckIndex(AIndex) ? PageBuffer[AIndex].get() : nullptr;
}

TNvx4SymbolType TNvx4SimpleBuffer::PageBuffer_GetSymbolType(int32_t AIndex) const
{
    const TNvx4Symbol* symbol = PageBuffer_GetSymbol(AIndex);
    return symbol ? symbol->GetSymbolType() : sbstNone;
}

// ===========================================================================
// The title block's meter, key and tempo
// ===========================================================================

// The title section's meters, key and tempo join here when the title
// section reads its items; until then a score has none of its own.
TrecNvx4Meter TNvx4SimpleBuffer::GetFirstMeterFromTitleBlock() const { return TrecNvx4Meter::Create(0, 0); }

TrecNvx5MeterAndKeyAndTempo TNvx4SimpleBuffer::GetMeterAndKeyAndTempo_FromTitleBlock() const
{
    TrecNvx5MeterAndKeyAndTempo value;
    value.SetToInvalid();
    return value;
}
