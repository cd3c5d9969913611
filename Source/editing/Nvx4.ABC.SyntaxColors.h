#pragma once
// The colours of the document text by its syntax, read from the scan of the
// last compile: comments, section names, and the tokens of each section's
// items in the colours of their kinds. Steps run in a fixed order and a
// later step paints over an earlier one, so the result is one style per
// UTF-16 unit of the text; the text view draws its lines from it. No
// widgets here.

#include "Nvx4.ABC.Buffer.h"

#include <QColor>

#include <cstdint>
#include <vector>

// The styles the colouring uses. atsDefault is the uncoloured text.
enum TNvx4ABCTextStyle : uint8_t {
    atsDefault,
    atsSilver,
    atsComment,
    atsSectionName,
    atsBlack,
    atsBlue,
    atsBlueBold,
    atsFuchsia,
    atsFuchsiaBold,
    atsNavy,
    atsGreen,
    atsGreenBold,
    atsPurple,
    atsPurpleBold,
    atsMaroon,
    atsMaroonBold,
    atsSkyBlueBold
};

struct TrecNvx4ABCTextStyleInfo {
    QColor Color;
    bool bBold = false;
    bool bItalic = false;
};

// The colour and font style of a style.
const TrecNvx4ABCTextStyleInfo& ABCTextStyle_GetInfo(TNvx4ABCTextStyle AStyle);

// The style of every UTF-16 unit of the buffer's text. With
// bFirstChangeAllToDefaultTextAttribute the text that no step colours is
// silver, else it keeps the default.
std::vector<TNvx4ABCTextStyle> ABC_GetSyntaxStyles(const TNvx4ABCBuffer& ABuffer,
                                                   bool bFirstChangeAllToDefaultTextAttribute);
