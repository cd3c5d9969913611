// Checks: the rules check of the laid-out score. The check itself is filled
// by that work; its place at the end of the build is fixed.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <cmath>

// Needs: the whole layout. Writes: the RulesCheckResult fields; bOnline
// runs the quick checks of every compile.
void TNvx4SimpleBuffer::RulesCheck(bool /*bOnline*/) {}

bool TNvx4SimpleBuffer::RulesCheck_TooFar_SingleSymbol(int32_t AAttachIndex, const TGPPointF& OffsetCoef_Delta,
                                                       TrecNvx4RulesCheckItem_TooFar& AItem) const
{
    constexpr float TooFar = 15.0f;
    AItem = TrecNvx4RulesCheckItem_TooFar();
    if (!Attach_CheckIndex(AAttachIndex) || Attach_IsLyric(AAttachIndex))
        return false;
    const int32_t anchor = Attach_GetBasicIndex(AAttachIndex);
    const TrecNvx4PagePos point = Basic_GetPagePos(anchor);
    TrecNvx4RectAtPage bounds = Attach_GetSymbolBounds_RectAtPage(AAttachIndex);
    if (!Basic_CheckIndex(anchor) || !point.IsValid() || bounds.PageIndex < 0)
        return false;
    const TGPPointF delta = DigitSizeCoefToPoint(OffsetCoef_Delta);
    const TGPRectF r(bounds.Rect.X + delta.X, bounds.Rect.Y + delta.Y, bounds.Rect.Width, bounds.Rect.Height);
    const float dx = std::max({r.X - point.PosAtPage.X, 0.0f, point.PosAtPage.X - (r.X + r.Width)});
    const float dy = std::max({r.Y - point.PosAtPage.Y, 0.0f, point.PosAtPage.Y - (r.Y + r.Height)});
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < TooFar)
        return false;
    AItem.AttachIndex = AAttachIndex;
    AItem.Distance = distance;
    return true;
}
