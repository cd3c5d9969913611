/*
 * Builds option and font lines and filters them down to the ones that would change something. An
 * option line is judged by its text, against a line of the same type built from the current
 * document options; a font is judged by its value, usage by usage, against the music font. Both
 * filters return an empty list when nothing differs.
 */
#include "Nvx4.Editor.SettingsItems.h"

#include "Nvx4.Basic.MusicFont.h"

TrecNvx4ABCParseInfo_OptionItem OptionItem_FromDocOptions(TNvx4SectionOptionItemType AType,
                                                          const TrecNvx4DocOptions& AOptions)
{
    TrecNvx4ABCParseInfo_OptionItem item;
    item.Initialize(AType);
    // Every group is copied; the line writes only the one of its type.
    item.Param_Paper = AOptions.Param_Paper;
    // The one group whose name differs between the two types: the line's Param_Digit is the
    // document's Param_MainDigit.
    item.Param_Digit = AOptions.Param_MainDigit;
    item.Param_HorzSpacing_AW = AOptions.Param_HorzSpacing_AW;
    item.Param_HorzSpacing_Gap = AOptions.Param_HorzSpacing_Gap;
    item.Param_VertSpacing = AOptions.Param_VertSpacing;
    item.Param_FitFactor = AOptions.Param_FitFactor;
    item.Param_Arc = AOptions.Param_Arc;
    item.Param_Accomp = AOptions.Param_Accomp;
    item.Param_Chord = AOptions.Param_Chord;
    item.Param_DrumPitchChar = AOptions.Param_DrumPitchChar;
    item.Param_Lyric = AOptions.Param_Lyric;
    item.Param_SpecialMeter = AOptions.Param_SpecialMeter;
    return item;
}

TNvx4OptionItems OptionItems_Changed(const TNvx4OptionItems& AItems)
{
    TNvx4OptionItems changed;
    // Since texts are compared, a difference in a group the line doesn't write, or one that its
    // text doesn't show, leaves the item out.
    for (const TrecNvx4ABCParseInfo_OptionItem& item : AItems)
        if (item.ToABCText() != OptionItem_FromDocOptions(item.ItemType, GetDocOptions()).ToABCText())
            changed.push_back(item);
    return changed;
}

TNvx4FontItems FontItems_Changed(const TrecNvx4FontInfos& AFonts)
{
    // Without a music font the comparison falls back to default-constructed infos, so the result
    // then holds the usages that differ from those defaults.
    const TrecNvx4FontInfos current = GMusicFont() ? GMusicFont()->GetFontInfos() : TrecNvx4FontInfos();
    TNvx4FontItems items;
    for (int usage = fuDefault; usage < FontUsageCount; ++usage) {
        if (AFonts.Value[usage] == current.Value[usage])
            continue;
        TrecNvx4ABCParseInfo_FontInfo item;
        item.FontUsage = static_cast<TNvx4FontUsage>(usage);
        item.FontInfo = AFonts.Value[usage];
        items.push_back(item);
    }
    return items;
}
