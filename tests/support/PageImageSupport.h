#pragma once
// A score page as the page routine draws it on white paper at 300 DPI, and
// probes of its inked pixels by page position (mm).

#include "GDIPlusTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Symbol.Note.h"

#include <QImage>

#include <utility>

constexpr float PageImageDpi = 300;

inline int Px(float AMm) { return static_cast<int>(AMm * PageImageDpi / 25.4f); }

// Page 0 as the page routine draws it.
inline QImage DrawFirstPage(TNvx4SimpleBuffer& AModel)
{
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    QImage image(Px(paper.Width) + 1, Px(paper.Height) + 1, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    {
        IGPGraphics g = MakeMillimetreGraphics(image, PageImageDpi);
        TNvx4DestGraphicsScope target(g, true);
        TrecNvx4DrawOptions options;
        options.SetToDefault();
        AModel.Draw_AllSymbolsToPage_3(g, 0, options);
    }
    return image;
}

// The inked pixels of the image's row at Y (mm) from X0 to X1 (mm), out of all.
inline std::pair<int, int> InkAlongRow(const QImage& AImage, float AY, float AX0, float AX1)
{
    int ink = 0;
    int all = 0;
    for (int x = Px(AX0); x <= Px(AX1); ++x, ++all)
        ink += IsInk(AImage.pixel(x, Px(AY))) ? 1 : 0;
    return {ink, all};
}

// The underline of a level of a note, at its place.
inline TGPRectF NoteUnderline(const TNvx4SimpleBuffer& AModel, int32_t AIndex, int32_t ALevel)
{
    const auto* note = Symbol_As<TNvx4SymbolNote>(AModel.Basic_GetSymbol(AIndex));
    return RectF_OffsetByPoint(note->SymbolRec.GetBounds_Underline(ALevel), note->GetPos());
}
