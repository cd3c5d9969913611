#pragma once
// The symbol of one attachments-section item, as the build makes it for
// every line of the section; the palettes of the editing window draw a
// favourite's line through it too.

#include "Nvx4.ABC.SectionAttachments.h"
#include "Nvx4.Symbol.Common.h"

// The symbol of the item's kind made from its record; null for an unknown
// kind or one whose symbol does not exist yet.
PNvx4Symbol AttachmentsItem_CreateSymbol(const TrecNvx4AttachmentsItemWithParseInfo& AItem);
