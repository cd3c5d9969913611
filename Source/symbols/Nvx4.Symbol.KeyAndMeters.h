#pragma once
// The path of a key-and-meters element of a text (such as 1=C 2/4 3/4): the
// key and the meters in one row at the normal note style, a digit width
// apart, the row's centre line on the given point's height.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Common.h"

// The valid key (if any) from Pos.X, then each meter, centred on Pos.Y, the
// whole scaled by the application's key-and-meter scale about Pos. The path
// is cleared first; with bOnlyCalc only the bounds are computed.
void KeyAndMeters_CreatePath(const TrecNvx4KeyAndMeters& AKeyAndMeters, const TGPPointF& Pos, TGPRectF& Bounds,
                             IGPGraphicsPath& Path, bool bOnlyCalc);
