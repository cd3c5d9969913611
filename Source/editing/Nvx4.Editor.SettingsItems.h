#pragma once
// The option and font lines that the document dialogs and the template
// commands write: an option line made from a set of document options, for
// comparing what a dialog answers with what the document holds.

#include "Nvx4.ABC.SectionFonts.h"
#include "Nvx4.ABC.SectionOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <vector>

using TNvx4OptionItems = std::vector<TrecNvx4ABCParseInfo_OptionItem>;
using TNvx4FontItems = std::vector<TrecNvx4ABCParseInfo_FontInfo>;

// The line of group AType holding the group of AOptions.
TrecNvx4ABCParseInfo_OptionItem OptionItem_FromDocOptions(TNvx4SectionOptionItemType AType,
                                                          const TrecNvx4DocOptions& AOptions);
// The lines of AItems whose text differs from that of the current
// document options' group.
TNvx4OptionItems OptionItems_Changed(const TNvx4OptionItems& AItems);
// The font lines of the usages whose font in AFonts differs from the music
// font's current one.
TNvx4FontItems FontItems_Changed(const TrecNvx4FontInfos& AFonts);
